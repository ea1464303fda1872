/*
 * Plays out the end of a route and settles it with the server. Open stores the node, the reward
 * preview and the closing callback; OnOpen then fills the views from them while the panels are
 * still transparent and starts coPlayStep, which fades the panels in one after another around the
 * report count. OnClickFinish hands the same preview to the closing question, whose yes or no
 * comes back through a callback into CoComplete; that sends the request and closes the window once
 * an answer arrives. The level arithmetic sits apart in MonadGateFinishRules and works on plain
 * arguments, without the window's state.
 */
#include "ui/monad_gate/monad_gate_finish.h"

#include "assets/bundle_names.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/missions/mission_data.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/battle/result_reward.h"
#include "ui/controls/button.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/display/reward_info.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/monad_gate/monad_gate_artifact_nodes.h"
#include "ui/monad_gate/monad_gate_node_map.h"

#include <algorithm>

namespace {

Handle<CMonadGateData> FinishGate() { return CDataManager::MonadGateData(); }

void PlaySound(SOUND_TYPE type, const std::string& name) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(type, name);
}

// An artifact whose id has no row in the table is left out, so the list can be shorter than
// SavedArtifact.
std::vector<Shared<CUIMonadGateArtifactListScrollCellData>> KeptArtifacts(
    const CWebRES_MonadGateRouteRewardPreview& preview) {
    std::vector<Shared<CUIMonadGateArtifactListScrollCellData>> cells;
    for (const auto& saved : preview.SavedArtifact)
        if (const auto row = MonadGateTables::Instance().m_dicMonadGateArtifactTemplet.Find(saved.ArtifactID))
            cells.push_back(MakeShared<CUIMonadGateArtifactListScrollCellData>(
                CUIMonadGateArtifactListScrollCellData{.m_Templete = row, .m_Dim = false}));
    return cells;
}

// Both popups share this. Without a tooltip node or an artifact row it returns and leaves the
// tooltip as it was; the name and description texts are each optional.
void ShowTooltip(Handle<Node> tooltip, Handle<Text> name, Handle<Text> desc,
                 const Shared<CUIMonadGateArtifactListScrollCellData>& data) {
    if (!tooltip || !data || !data->m_Templete) return;
    tooltip->SetActive(true);
    if (name) name->SetText(GetML(data->m_Templete->NameID));
    if (desc) desc->SetText(Format("Lv.{0} : {1}", data->m_Templete->ArtifactLevel, GetML(data->m_Templete->DescID)));
    // Comes after both texts are set, so the tooltip is laid out for this artifact's words and not
    // for the previous one's.
    RebuildLayoutNow(RectTransform::Of(tooltip));
}

}  // namespace

// The closing question

void CUIMonadGateNodeFinishPopupClose::Init(const CWebRES_MonadGateRouteRewardPreview& preview,
                                            std::function<void(bool)> result) {
    m_Result = std::move(result);
    // Init can run again on the same popup, so the views go back to hidden and the button to
    // enabled before the preview decides. Otherwise the state of an earlier call would stay on
    // screen.
    for (const auto& view : {m_ScrollReward, m_ScrollArtifact, m_ItemEmptyText, m_objArtifactTooltip})
        if (view) view->SetActive(false);
    m_RewardButton->SetInteractable(true);
    if (!preview.ResultInfoList.empty()) {
        m_ScrollReward->SetActive(true);
        m_ScrollViewReward->SetData(preview.ResultInfoList);
    }
    if (!preview.SavedArtifact.empty()) {
        m_ScrollArtifact->SetActive(true);
        m_ScrollViewArtifact->OnClickAction =
            Guard([this](const Shared<CUIMonadGateArtifactListScrollCellData>& data) { OnClickArtifact(data); });
        m_ScrollViewArtifact->SetData(KeptArtifacts(preview));
    }
    // The test looks at the saved ids, not at the rows KeptArtifacts found for them. With nothing
    // to take, the reward button is disabled.
    if (preview.ResultInfoList.empty() && preview.SavedArtifact.empty()) {
        m_ItemEmptyText->SetActive(true);
        m_RewardButton->SetInteractable(false);
    }
    const auto theme = FinishGate()->GetCurrentThemeTemplet();
    m_Count->SetText(GetML("SYS_MONADGATE_WEEKLY_REWARD_COUNT", std::to_string(FinishGate()->GetRemainPlayCount()),
                           std::to_string(theme ? theme->MonadGateRoutePlayCount : 0)));
}

void CUIMonadGateNodeFinishPopupClose::OnClickClose() {
    // The callback is copied first, so it stays alive while it runs even if the call leads to
    // m_Result being replaced.
    if (const auto result = m_Result) result(false);
}

void CUIMonadGateNodeFinishPopupClose::OnClickRewardClose() {
    if (const auto result = m_Result) result(true);
}

void CUIMonadGateNodeFinishPopupClose::OnClickArtifact(const Shared<CUIMonadGateArtifactListScrollCellData>& data) {
    ShowTooltip(m_objArtifactTooltip, m_textArtifactName, m_textArtifactDesc, data);
}

void CUIMonadGateNodeFinishPopupClose::OnClickHideArtifactDesc() {
    if (m_objArtifactTooltip) m_objArtifactTooltip->SetActive(false);
}

// The finish

void CUIMonadGateNodeFinishPopup::Open(Handle<CUIMonadGateNode> node,
                                       Shared<CWebRES_MonadGateRouteRewardPreview> response,
                                       std::function<void()> onClose, bool giveup) {
    m_Node = node;
    m_Response = std::move(response);
    m_ActionOnClose = std::move(onClose);
    m_giveup = giveup;
    OpenUI();
}

// Takes the first line of the kind and does not add up several. An empty RewardList means a gain
// of 0, whatever ResultInfoList holds.
int64_t CUIMonadGateNodeFinishPopup::GainOf(UI_REWARD_ITEM_TYPE type) const {
    if (!m_Response || m_Response->RewardList.empty()) return 0;
    for (const auto& line : m_Response->ResultInfoList)
        if (line && line->m_eType == type) return line->m_nValue;
    return 0;
}

// Takes the depth's ratio, in thousandths, back out of a report value: 300 at a ratio of 1500
// gives a base of 200, and GetGetBonusReportValue gets the other 100. With no depth or a zero
// ratio the base is 0 and the whole value counts as bonus. The product is formed in 64 bits so
// that a large value does not overflow before the division.
int CUIMonadGateNodeFinishPopup::GetGetBaseReportValue(int raw) const {
    const auto depth = m_Response ? m_Response->m_DepthTemplet : nullptr;
    const int ratio = depth ? depth->DepthRewardRatio : 0;
    return ratio == 0 ? 0 : int(int64_t(raw) * 1000 / ratio);
}

void CUIMonadGateNodeFinishPopup::OnOpen() {
    PopupWindow::OnOpen();
    m_FinishPopup->GetNode()->SetActive(false);
    if (m_objArtifactTooltip) m_objArtifactTooltip->SetActive(false);
    const auto stage = m_Node && m_Node->m_data ? m_Node->m_data->m_stageTemplet : nullptr;
    if (const auto sounds = CSoundManager::Instance()) {
        // Giving up has its own piece. A reached ending uses the stage's, and an empty name, as
        // when the node has no stage, leaves the current music alone.
        const std::string music = m_giveup ? "Monadgate_Ending_Fail" : (stage ? stage->EnddingBGM : std::string());
        if (!music.empty()) sounds->PlayBGM(music, false, true, true);
    }
    PlaySound(SOUND_TYPE::EFFECT, "SK_Common_Glass_04");
    // A node without a stage has no ending to tell, so it shows the failure texts and image even
    // if the route was not given up.
    if (m_giveup || !stage) {
        m_textNodeName->SetText(GetML("SYS_POPUP_MONAD_GATE_FAIL"));
        m_textNodeDesc->SetText(GetML("SYS_POPUP_MONAD_GATE_FAIL_DESC"));
        if (m_RawImageEnding) CExtension::SetTexture(m_RawImageEnding, BundleNames::Tex_MonadGate, m_GiveUpImageName);
    } else {
        m_textNodeName->SetText(GetML(stage->NodeName));
        m_textNodeDesc->SetText(GetML(stage->EndingText));
        if (m_RawImageEnding && !stage->EndingImage.empty())
            CExtension::SetTexture(m_RawImageEnding, BundleNames::Tex_MonadGate, stage->EndingImage);
    }
    // The panels must be transparent before coPlayStep starts, because it raises their alpha from
    // 0 one by one.
    for (const auto& group : {m_CanvasReport, m_CanvasReward, m_CanvasArtifact, m_CanvasRight, m_CanvasOK})
        group->SetAlpha(0);
    m_textAsset1->SetText("+" + CExtension::ToCurrency(GetGainAsset1()));
    m_textAsset2->SetText("+" + CExtension::ToCurrency(GetGainAsset2()));

    m_DataArtifact = m_Response ? KeptArtifacts(*m_Response) : decltype(m_DataArtifact){};
    m_ScrollViewArtifact->OnClickAction =
        Guard([this](const Shared<CUIMonadGateArtifactListScrollCellData>& data) { OnClickArtifact(data); });
    m_ScrollViewArtifact->SetData(m_DataArtifact);

    // RewardList decides whether the list shows at all, while its lines come from ResultInfoList.
    // The two gate assets are filtered out because they have their own texts above.
    const bool rewards = m_Response && !m_Response->RewardList.empty();
    m_ScrollViewReward->GetNode()->SetActive(rewards);
    if (rewards) {
        RewardInfoList lines;
        for (const auto& line : m_Response->ResultInfoList)
            if (line && line->m_eType != UI_REWARD_ITEM_TYPE::UIT_AT_MONAD_GATE_ARTIFACT_ASSET_1 &&
                line->m_eType != UI_REWARD_ITEM_TYPE::UIT_AT_MONAD_GATE_ENHANCE_ASSET_1)
                lines.push_back(line);
        m_ScrollViewReward->SetData(lines);
    }
    Run(coPlayStep());
}

// Keeps the order of GetReportTasks, which must be ascending for LevelByValue to work.
std::vector<int> CUIMonadGateNodeFinishPopup::Thresholds() const {
    std::vector<int> values;
    for (const auto& task : FinishGate()->GetReportTasks()) values.push_back(int(task->Templet->Value));
    return values;
}

// Searches from the highest threshold down, once per status. With 100 done, 300 completed and 600
// in progress at 450, the result is 450; were the 600 task in none of the three states, it would
// be 300, the completed threshold. No matching task gives 0.
int MonadGateFinishRules::CurrentExp(const std::vector<Shared<CMissionTaskData>>& tasks) {
    const auto last = [&](MISSION_TASK_STATUS status) -> Shared<CMissionTaskData> {
        for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
            if ((*it)->TaskStatus == status) return *it;
        return nullptr;
    };
    if (const auto progress = last(MISSION_TASK_STATUS::MST_PROGRESS)) return int(progress->CurrentValue);
    if (const auto completed = last(MISSION_TASK_STATUS::MST_COMPLETED)) return int(completed->Templet->Value);
    if (const auto done = last(MISSION_TASK_STATUS::MST_DONE)) return int(done->Templet->Value);
    return 0;
}

// With thresholds 100, 300 and 600, a value of 150 falls between 100 and 300: level 2, gauge 50 /
// 200 = 0.25. Exactly 100 is already level 2 with an empty gauge, and 600 or more gives level 4
// with a full one. No thresholds give level 1 and an empty gauge.
MonadGateFinishRules::ReportStand MonadGateFinishRules::LevelByValue(const std::vector<int>& thresholds, int value) {
    if (thresholds.empty()) return {};
    // A negative value stays in level 1 with a negative gauge; the check on the first threshold
    // avoids a division by zero.
    if (value < 0) return {1, thresholds.front() == 0 ? 0 : float(value) / float(thresholds.front())};
    int previous = 0;
    for (size_t k = 0; k < thresholds.size(); ++k) {
        // Two equal thresholds leave no value that passes both tests, so the divisor here is above
        // zero.
        if (value >= previous && value < thresholds[k])
            return {int(k) + 1, float(value - previous) / float(thresholds[k] - previous)};
        previous = thresholds[k];
    }
    return {int(thresholds.size()) + 1, 1};
}

int CUIMonadGateNodeFinishPopup::CalcCurrentExp() const {
    return MonadGateFinishRules::CurrentExp(FinishGate()->GetReportTasks());
}

// Leaves its result in the two members that coPlayStep, Level and Gauge read.
void CUIMonadGateNodeFinishPopup::CalcLevelByValue(int value) {
    const auto stand = MonadGateFinishRules::LevelByValue(Thresholds(), value);
    m_currentReportLevel = stand.Level;
    m_currentReportGuageValue = stand.Gauge;
}

Routine CUIMonadGateNodeFinishPopup::coPlayStep() {
    const auto fadeIn = [this](const Handle<CanvasGroup>& group) {
        // The tween runs on after this call returns, so its callback holds a copy of the group's
        // handle and not the reference.
        Tweens::Value(group->GetNode(), 0, 1, m_fadeDuration, [group](float alpha) { group->SetAlpha(alpha); });
    };
    m_textLevel->SetText({});
    m_sliderReport->SetValue(0);
    fadeIn(m_CanvasReport);
    co_await WaitSeconds(m_fadeDuration);
    const int gain = m_Response ? m_Response->ResultReportExp : 0;
    // The tasks are taken to stand where they did before this route, so the gain is added on top
    // to find where the count ends.
    const int begin = CalcCurrentExp();
    const int end = begin + gain;
    CDebug::Log(Format("reportValueBegin={0} reportValueEnd={1}", begin, end));
    PlaySound(SOUND_TYPE::UI, "UI_Infiltrate_BossThumbnail");
    // Counts for half a second in steps of a sixtieth. Halfway, at t = 0.25, a gain of 600 shows
    // as 300, while level and gauge follow the total including begin.
    for (float t = 0; t < 0.5f; t += 1.0f / 60) {
        const int value = int(float(begin) + float(end - begin) * std::clamp(t / 0.5f, 0.0f, 1.0f));
        CalcLevelByValue(value);
        m_textLevel->SetText(GetML("SYS_COMMON_LEVELTXT", std::to_string(m_currentReportLevel)));
        m_sliderReport->SetValue(m_currentReportGuageValue);
        m_textProgress->SetText(GetML("SYS_MONAD_GATE_PROGRESS", std::to_string(value - begin)));
        co_await WaitSeconds(1.0f / 60);
    }
    // The loop ends with t still below half a second on its last pass, so the full gain is written
    // here.
    m_textProgress->SetText(GetML("SYS_MONAD_GATE_PROGRESS", std::to_string(gain)));
    // Each panel waits for the one before to finish its fade; the OK panel follows last and
    // without the sound.
    for (const auto& group : {m_CanvasReward, m_CanvasArtifact, m_CanvasRight}) {
        PlaySound(SOUND_TYPE::UI, "Ui_PVP_Count");
        fadeIn(group);
        co_await WaitSeconds(m_fadeDuration);
    }
    fadeIn(m_CanvasOK);
    co_await WaitSeconds(m_fadeDuration);
}

// Without a preview there is nothing to ask about, so the click does nothing.
void CUIMonadGateNodeFinishPopup::OnClickFinish() {
    if (!m_Response) return;
    m_FinishPopup->GetNode()->SetActive(true);
    m_FinishPopup->Init(*m_Response, Guard([this](bool take) { Run(CoComplete(take)); }));
}

Routine CUIMonadGateNodeFinishPopup::CoComplete(bool take) {
    CWebREQ_MonadGateRouteComplete request;
    request.IsGetReward = take;
    LockWindow(true);
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Unlocked before the answer is looked at, so a failed request leaves the popup open and
    // usable for another try.
    LockWindow(false);
    if (!answer) co_return;
    // Runs only after the server has answered, and before Close.
    if (const auto action = m_ActionOnClose) action();
    Close();
}

void CUIMonadGateNodeFinishPopup::OnClickArtifact(const Shared<CUIMonadGateArtifactListScrollCellData>& data) {
    ShowTooltip(m_objArtifactTooltip, m_textArtifactName, m_textArtifactDesc, data);
}

void CUIMonadGateNodeFinishPopup::HideArtifactDesc() {
    if (m_objArtifactTooltip) m_objArtifactTooltip->SetActive(false);
}

void CUIMonadGateNodeFinishPopup::OnClose() { PlaySound(SOUND_TYPE::UI, "UI_Effect_ScenarioClear"); }

// The kind and the flag must name the same asset: the kind picks the card, the flag picks which of
// the theme's assets is counted. Without a theme the count is 0.
void CUIMonadGateNodeFinishPopup::ShowAsset(UI_REWARD_ITEM_TYPE type, bool enchant) {
    const auto gate = CDataManager::MonadGateData();
    const auto theme = gate ? gate->GetCurrentThemeTemplet() : nullptr;
    const auto popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    // The card of the gate's coins or pieces is that of their reward kind, which names them and draws their icon.
    int64_t held = 0;
    if (theme) held = CPlayer::GetAssetQuantity(enchant ? theme->MonadGateAsset_02 : theme->MonadGateAsset_01);
    const auto item = CUtilUI::DisplayItemFromAssetRewardItemTypeWithCount(type, held);
    // If no display item can be made from the kind, a plain one of that kind is opened in its
    // place.
    popup->Open(item ? item : CUIDisplayItem::OfType(type, 0, held));
}
