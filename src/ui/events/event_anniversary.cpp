/*
 * Runs the anniversary event's hub page, its costume collection and the mission list of its rhythm
 * game. Cells report clicks by index, the scroll view turns the index into a mission, and the
 * popup claims or moves. Both popups claim alike: a flag bars a second request until the answer
 * arrives, the reward is shown, and a window that is still open redraws and tells its opener
 * through a stored callback. The collection also plays a sequence after a costume is claimed, in
 * which the lobby picture brightens from its old progress to the new.
 */
#include "ui/events/event_anniversary.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/strings.h"
#include "data/characters/character_tables.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "data/items/item_tables.h"
#include "data/items/reward_records.h"
#include "data/items/reward_tables.h"
#include "data/missions/mission_records.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/events/rhythm.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/support_events/anniversary.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_lists.h"
#include "ui/display/reward_lines.h"
#include "ui/events/event_pages.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/missions/mission_main.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>

namespace {

void ShowNode(const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

/// The shared reward popup cannot draw a lobby background, so one is announced the way the inventory announces it.
void ShowReward(const RewardInfoList& lines) {
    if (lines.empty()) return;
    // Finds the first lobby background among the lines; its presence decides between the shared
    // popup and a plain notice.
    const auto background = std::ranges::find(lines, UI_REWARD_ITEM_TYPE::UIT_LOBBY_CUSTOM_RESOURCE,
                                              [](const auto& line) { return line->m_eType; });
    if (background == lines.end()) {
        // The top bar is refreshed when the popup completes, so the new amounts appear after the
        // player has seen the reward. The notice further down refreshes it straight away.
        CUIManager::Instance().OpenReward(lines)->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"))->OnComplete([] {
            EventPageDraw::RefreshTopBar();
        });
        return;
    }
    const auto record = ItemTables::Instance().GetLobbyCustomResourceTemplet((*background)->m_nItemID);
    // Backgrounds and specials take the picture wording, other types the music wording. Without a
    // record there is no name to fill in, so an empty one is used.
    const bool picture = record && (record->Type == LobbyCustomResourceType::LRT_BACKGROUND ||
                                    record->Type == LobbyCustomResourceType::LRT_SPECIAL);
    CUIMessageBox::NotifyMessage(Format(GetML(picture ? "LOBBY_CUSTOM_GET_BACKGROUND" : "LOBBY_CUSTOM_GET_BGM"),
                                        record ? GetML(record->NAME) : ""));
    EventPageDraw::RefreshTopBar();
}

/// The lobby background that a reward gives. The display list of a reward has no entry for one, so the reward's
/// fixed groups are read as well.
Row<CLobbyCustomResourceTemplet> LobbyResourceOf(int rewardID) {
    // Searches in two passes: the display list first, then the rows of the reward's static groups.
    // An ID without a record does not end the search, and the first record found wins. Null means
    // that neither pass found one.
    const ItemTables& items = ItemTables::Instance();
    for (const auto& item : CUtilUI::GetDisplayItemListFromRewardID(rewardID)) {
        if (!item || item->m_eRewardItemType != UI_REWARD_ITEM_TYPE::UIT_LOBBY_CUSTOM_RESOURCE) continue;
        if (const auto record = items.GetLobbyCustomResourceTemplet(item->m_nTempletID)) return record;
    }
    const auto reward = RewardTables::Instance().GetRewardTemplet(rewardID);
    if (!reward) return nullptr;
    for (const int group : reward->StaticGroupIDList)
        for (const auto& row : CRewardGroupData::Instance().GetAllRewardItems(group)) {
            if (!row || row->Type != REWARD_ITEM_TYPE::RIT_BACKGROUND) continue;
            if (const auto record = items.GetLobbyCustomResourceTemplet(row->TypeID)) return record;
        }
    return nullptr;
}

/// Shows an effect from its start: hidden and shown again.
void Restart(const Handle<Node>& effect) {
    // Switching on a node that is already active changes nothing, so the effect has to be switched
    // off first to begin again.
    if (!effect) return;
    effect->SetActive(false);
    effect->SetActive(true);
}

}  // namespace

// Splits at the first line break and trims the spaces around it: "Happy \n Year" gives "Happy" and
// "Year". Further breaks stay in the bottom line. A title without a break goes whole into the
// bottom line, with the top left empty.
AnniversaryRules::TitleLines AnniversaryRules::SplitTitle(std::string_view title) {
    const size_t lineBreak = title.find('\n');
    if (lineBreak == std::string_view::npos) return {{}, std::string(title)};
    return {std::string(TrimEnd(title.substr(0, lineBreak))), std::string(TrimStart(title.substr(lineBreak + 1)))};
}

float AnniversaryRules::ThumbnailRatio(int collected, int needed, bool canClaim, bool claimed) {
    // A claimed or claimable reward counts as full whatever the counts say. A need below 1 also
    // ends here, which keeps the division below from meeting zero. Otherwise 3 of 12 gives 0.25,
    // and 15 of 12 is clamped to 1.
    if (claimed || needed < 1 || canClaim) return 1;
    return std::clamp(float(collected) / float(needed), 0.0f, 1.0f);
}

Color AnniversaryRules::ThumbnailTint(float ratio) {
    const float b = std::clamp(ratio, 0.0f, 1.0f);
    // The picture is darkened, not faded: alpha stays 1 and the three channels are equal, so the
    // hue holds. Ratio 0 gives 0.35, 0.5 gives 0.675 and 1 gives the full colour.
    const float channel = 0.35f + 0.65f * b;
    return {channel, channel, channel, 1};
}

// ---- The hub's page ----

void CUIEventAnniversaryItem::Open(const TotalEventEntry& entry, std::function<void()> onLobbyCollect,
                                   std::function<void()> onMiniGame, std::function<void()> onMission) {
    // Without an entry or its table row the page is not shown, and the callbacks of an earlier
    // opening stay in place.
    const auto row = entry ? EventTables::Instance().GetEventUITemplet(entry->m_nID) : nullptr;
    if (!row) return;

    m_OnClickLobbyCollectAction = std::move(onLobbyCollect);
    m_OnClickMiniGameAction = std::move(onMiniGame);
    m_OnClickMissionAction = std::move(onMission);

    const std::string name = row->EventName();
    const auto title = AnniversaryRules::SplitTitle(name);
    // The test is made on the raw name: a title without a break has no top line, and its node is
    // hidden.
    m_TitleTopText->GetNode()->SetActive(name.find('\n') != std::string::npos);
    m_TitleTopText->SetText(title.Top);
    m_TitleBottomText->SetText(title.Bottom);
    m_DateText->SetText(entry->GetRemainTimeText());

    const auto rhythm = CEventGameData_Rhythm::Get();
    m_MiniGameButtonObject->SetActive(CEventGameData_Rhythm::IsOpen());
    // Must be set before UpdateRedDot, which reads this button's active state to decide on the
    // mission dot.
    m_MissionButtonObject->SetActive(rhythm && rhythm->HasMission());
    UpdateRedDot();
    Show();
}

void CUIEventAnniversaryItem::UpdateRedDot() {
    CAnniversaryEvent& event = CPlayer::AnniversaryEvent();
    // The collection's dot and count come from the anniversary event, the mission dot from the
    // rhythm game. The dots and the count text may be unbound.
    ShowNode(m_LobbyCollectRedDotObject, event.IsNoti());
    if (m_LobbyCollectCountText)
        m_LobbyCollectCountText->SetText(Format("{0}/{1}", event.GetCollectedCount(), event.GetNeedCount()));
    const auto rhythm = CEventGameData_Rhythm::Get();
    // A hidden mission button gets no dot, even if a mission has news.
    ShowNode(m_MissionRedDotObject, rhythm && m_MissionButtonObject->IsActive() && rhythm->IsMissionNoti());
}

// ---- A costume of the collection ----

void CUIAnniversaryMissionScrollCell::OnCreated() {
    CUIReuseCell::OnCreated();
    ShowNode(m_CompleteFXObject, false);
}

// The scroll view reuses its cells, so the effect is switched off here; otherwise the next mission
// drawn in this cell could appear with it.
void CUIAnniversaryMissionScrollCell::OnDisable() {
    CUIReuseCell::OnDisable();
    ShowNode(m_CompleteFXObject, false);
}

// Draws one of three states: not released, still to be claimed, or collected. A null mission
// leaves the cell as it was.
void CUIAnniversaryMissionScrollCell::UpdateContent(const Shared<CMissionTaskData>& mission) {
    if (!mission) return;
    m_CurrentData = mission;
    m_MissionNameText->SetText(mission->MissionName());
    SetThumbnail(*mission);

    CAnniversaryEvent& event = CPlayer::AnniversaryEvent();
    // A complete collection overrides the mission's own state: the cell counts as done, and
    // neither the unreleased nor the claimable state applies.
    const bool all = event.IsCollectComplete();
    m_bNotReleased = !all && CAnniversaryEvent::IsNotReleasedCostume(*mission);
    const bool can = !all && mission->CanGetRewardNow();
    const bool done = all || mission->IsGetReward();

    m_Button->GetNode()->SetActive(true);
    // The collected tag and the button's text are opposites, so one of them is on show. An
    // unreleased costume does not count as collected even if its mission's reward was taken.
    const bool collected = done && !m_bNotReleased;
    m_CompleteTagObject->SetActive(collected);
    m_CollectionText->SetActive(collected);
    m_LobbyText->GetNode()->SetActive(!collected);
    m_RedDotObject->SetActive(!done && !m_bNotReleased && can);

    if (m_bNotReleased) {
        SetButtonEnabled(false);
        m_LobbyText->SetText(GetML(NOT_RELEASED_TEXT_KEY));
    } else if (!done) {
        // An unclaimed costume keeps its text in either case, but the button answers only when the
        // reward can be taken now.
        SetButtonEnabled(can);
        m_LobbyText->SetText(GetML(COMPLETE_TEXT_KEY));
    } else {
        SetButtonEnabled(false);
    }
}

void CUIAnniversaryMissionScrollCell::SetThumbnail(const CMissionTaskData& mission) {
    // The mission's condition value is read as a costume ID, and the costume leads to its
    // character. If either is missing the thumbnail is hidden, so a reused cell does not show the
    // last character.
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(mission.Templet->ConditionValue());
    const auto hero = costume ? CharacterTables::Instance().GetCharacterTemplet(costume->CharacterID) : nullptr;
    m_Thumbnail->GetNode()->SetActive(bool(hero));
    if (!hero) return;
    m_Thumbnail->SetData(hero, costume->ID, 0, 0, 0, 0);
    m_Thumbnail->SetVisbleLevel(false);
}

// The seal is a picture that stays until it is hidden: a costume drawn again after its claim leaves it.
void CUIAnniversaryMissionScrollCell::SetButtonEnabled(bool enabled) {
    m_Button->SetInteractable(enabled);
    if (!enabled) ShowNode(m_CompleteFXObject, false);
}

void CUIAnniversaryMissionScrollCell::OnClickButton() {
    const auto& mission = m_CurrentData;
    // The mission is asked again at the click, since its state may have changed after the cell was
    // drawn.
    if (!mission || m_bNotReleased || mission->IsGetReward() || !mission->CanGetRewardNow()) return;
    if (CPlayer::AnniversaryEvent().IsCollectComplete()) return;
    // Calls a copy, so the function survives if the handler replaces the action while it runs. The
    // button's node goes along so that the popup can find this cell again.
    if (const auto complete = OnClickCompleteAction) complete(DataIndex, m_Button->GetNode());
}

void CUIAnniversaryMissionScrollCell::PlayCompleteEffect() { Restart(m_CompleteFXObject); }

void CUIAnniversaryMissionScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CMissionTaskData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // A cell of another type gets the base set-up alone and no click actions.
    auto* costume = dynamic_cast<CUIAnniversaryMissionScrollCell*>(cell.Get());
    if (!costume) return;
    // The index is looked up in the list as it stands at the click, not at set-up, because cells
    // are reused and the list is replaced after claims. An index outside the list gives null,
    // which the popup's handlers ignore.
    const auto at = [this](int index) -> Shared<CMissionTaskData> {
        const auto& entries = *CellData();
        return index >= 0 && index < int(entries.size()) ? entries[size_t(index)] : nullptr;
    };
    costume->OnClickMoveAction = Guard([this, at](int index) {
        if (const auto move = OnClickMove) move(at(index));
    });
    costume->OnClickCompleteAction = Guard([this, at](int index, Handle<Node> button) {
        if (const auto complete = OnClickComplete) complete(at(index), button);
    });
}

// ---- The collection ----

void CUIAnniversaryLobbyCollectPopup::Open(std::function<void()> onChangeData, std::function<void()> onClose) {
    // The callbacks are stored before the window opens and last for this one showing: OnClose
    // clears both.
    m_OnChangeDataAction = std::move(onChangeData);
    m_OnCloseAction = std::move(onClose);
    OpenUI(false);
}

void CUIAnniversaryLobbyCollectPopup::OnAwake() {
    m_MissionScrollView->OnClickMove = Guard([this](Shared<CMissionTaskData> mission) { OnClickMissionMove(mission); });
    m_MissionScrollView->OnClickComplete = Guard(
        [this](Shared<CMissionTaskData> mission, Handle<Node> button) { OnClickMissionComplete(mission, button); });
    ShowNode(m_LobbyFXObject, false);
}

void CUIAnniversaryLobbyCollectPopup::OnOpen() {
    PopupWindow::OnOpen();
    // Clears away a sequence left from before, then draws from current data with the list scrolled
    // back to its start.
    StopCollectDirecting();
    LoadThumbnail();
    UpdateUI(true);
}

void CUIAnniversaryLobbyCollectPopup::LoadThumbnail() {
    const auto mission = CPlayer::AnniversaryEvent().GetLobbyRewardMissionData();
    if (!m_LobbyThumbnailRawImage || !mission) return;
    const int rewardID = mission->Templet->RewardID;
    // The picture is kept between openings and loaded again only when the reward's ID changes.
    if (m_bThumbnailLoaded && m_nLoadedRewardID == rewardID) return;

    const auto resource = LobbyResourceOf(rewardID);
    // Nothing is marked as loaded here, so the next opening tries again.
    if (!resource) return;
    m_LobbyThumbnailRawImage->SetTexture(
        CResourceManager::Instance()->GetTexture("texture/lobbycustom", resource->Thumbnail));
    m_bThumbnailLoaded = true;
    m_nLoadedRewardID = rewardID;
}

// Reads the progress as it stands at the moment of the call. The claim sequence relies on that: it
// asks once before the request and once after the answer. A missing mission counts as not claimed.
float CUIAnniversaryLobbyCollectPopup::CurrentRatio() {
    CAnniversaryEvent& event = CPlayer::AnniversaryEvent();
    const auto mission = event.GetLobbyRewardMissionData();
    return AnniversaryRules::ThumbnailRatio(event.GetCollectedCount(), event.GetNeedCount(), event.CanGetLobbyReward(),
                                            mission && mission->IsGetReward());
}

void CUIAnniversaryLobbyCollectPopup::ApplyRatio(float ratio) {
    if (m_LobbyThumbnailRawImage) m_LobbyThumbnailRawImage->SetColor(AnniversaryRules::ThumbnailTint(ratio));
}

// Opening passes true to reset the scroll; redraws after a claim pass false, so the player keeps
// their place in the list.
void CUIAnniversaryLobbyCollectPopup::UpdateUI(bool resetScroll) {
    CAnniversaryEvent& event = CPlayer::AnniversaryEvent();
    if (m_NoticeText) m_NoticeText->SetText(GetML(NOTICE_TEXT_KEY, event.GetCollectedCount(), event.GetNeedCount()));
    ApplyRatio(CurrentRatio());
    ShowNode(m_LobbyThumbnailRedDotObject, event.CanGetLobbyReward());
    m_MissionScrollView->SetData(event.GetCostumeMissionDatas(), false, resetScroll);
}

void CUIAnniversaryLobbyCollectPopup::OnClickMissionComplete(Shared<CMissionTaskData> mission, Handle<Node> button) {
    if (!mission || m_bRequesting) return;
    // Must be read before the request, because the claim changes the counts and the fade needs the
    // old ratio to start from.
    const float previous = CurrentRatio();
    // The cell is found through the button's parents. It may be null, in which case the sequence
    // runs without the cell's own effect.
    const Handle<CUIAnniversaryMissionScrollCell> cell =
        button ? button->GetComponentInParent<CUIAnniversaryMissionScrollCell>() : nullptr;
    Run(CoReward(mission, Guard([this, cell, previous] { PlayCollectDirecting(cell, previous); })));
}

void CUIAnniversaryLobbyCollectPopup::OnClickLobbyThumbnail() {
    CAnniversaryEvent& event = CPlayer::AnniversaryEvent();
    const auto mission = event.GetLobbyRewardMissionData();
    // The picture doubles as the claim button for the lobby reward. While a request is running, or
    // before the reward can be taken, a click does nothing.
    if (!mission || !event.CanGetLobbyReward() || m_bRequesting) return;
    // No fade is needed here: a claimable reward already stands at ratio 1, and so does a claimed
    // one. A plain redraw is enough.
    Run(CoReward(mission, Guard([this] { UpdateUI(false); })));
}

void CUIAnniversaryLobbyCollectPopup::OnClickMissionMove(Shared<CMissionTaskData> mission) {
    if (!mission) return;
    CUIManager::Instance().CloseAllNotification();
    CMissionManager::MissionMove(mission);
}

Routine CUIAnniversaryLobbyCollectPopup::CoReward(Shared<CMissionTaskData> mission, std::function<void()> then) {
    // Set before the first wait, so a second click during the request is turned away by the
    // handlers that check this flag.
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = mission->Templet->MissionCategoryType;
    request.TaskIDList = {mission->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(request);
    // Cleared before the answer is tested; otherwise a failed request would leave the popup
    // refusing further claims.
    m_bRequesting = false;
    if (!answer) co_return;
    // The reward is shown even if the popup was closed during the request, because the claim has
    // gone through. What follows touches this window and its opener, so it needs the window open.
    ShowReward(answer->ResultInfoList);
    if (!IsOpen) co_return;
    // The opener hears of the change first, then the popup redraws or starts its sequence. A copy
    // is called because closing the window clears the member.
    if (const auto change = m_OnChangeDataAction) change();
    if (then) then();
}

// A stopped routine does not reach its own last lines, so the effect is hidden here as well.
// Calling this with nothing running is harmless to the next sequence.
void CUIAnniversaryLobbyCollectPopup::StopCollectDirecting() {
    m_CollectCoroutine.Stop();
    m_CollectCoroutine = {};
    ShowNode(m_LobbyFXObject, false);
}

void CUIAnniversaryLobbyCollectPopup::PlayCollectDirecting(Handle<CUIAnniversaryMissionScrollCell> cell,
                                                           float previousRatio) {
    // The order matters. Redrawing the claimed cell disables its button, which hides the cell's
    // effect, so the list has to be redrawn before the new sequence plays that effect. The scroll
    // position is kept.
    m_MissionScrollView->SetData(CPlayer::AnniversaryEvent().GetCostumeMissionDatas(), false, false);
    StopCollectDirecting();
    m_CollectCoroutine = Run(CoCollectDirecting(cell, previousRatio));
}

Routine CUIAnniversaryLobbyCollectPopup::CoCollectDirecting(Handle<CUIAnniversaryMissionScrollCell> cell,
                                                            float previousRatio) {
    if (cell) cell->PlayCompleteEffect();
    if (m_LobbyFXDelay > 0) co_await WaitSeconds(m_LobbyFXDelay);
    Restart(m_LobbyFXObject);

    // The thumbnail clears up from where it stood to where the claim has brought it.
    const float target = CurrentRatio();
    // With no fade time or no gain the loop is skipped, which also avoids dividing by zero;
    // UpdateUI at the end then sets the final tint.
    if (m_BlurFadeDuration > 0 && target > previousRatio) {
        for (float elapsed = 0; elapsed < m_BlurFadeDuration;) {
            elapsed += Time::Delta();
            // The clamp stops the last frame from overshooting. For a fade of 0.5 seconds from 0.2
            // to 0.4, 0.25 seconds in gives t 0.5 and a ratio of 0.3.
            const float t = std::clamp(elapsed / m_BlurFadeDuration, 0.0f, 1.0f);
            ApplyRatio(previousRatio + (target - previousRatio) * t);
            co_await NextFrame();
        }
    }
    // The effect is a picture, not a burst that ends by itself: the thumbnail is left clear of it.
    ShowNode(m_LobbyFXObject, false);
    // The routine drops its own handle as it ends, so a later stop has no finished routine to deal
    // with.
    m_CollectCoroutine = {};
    UpdateUI(false);
}

void CUIAnniversaryLobbyCollectPopup::Close() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    CloseUI();
}

void CUIAnniversaryLobbyCollectPopup::OnClose() {
    StopCollectDirecting();
    m_OnChangeDataAction = nullptr;
    // The callback is moved out and the member cleared before the call, so a callback that opens
    // this popup again can store new ones without having them wiped. A moved-from function has no
    // guaranteed state, hence the explicit null.
    auto onClose = std::move(m_OnCloseAction);
    m_OnCloseAction = nullptr;
    if (onClose) onClose();
}

// ---- The rhythm game's missions ----

void CUIAnniversaryMiniGameMissionPopup::Open(std::function<void()> onChangeData) {
    m_OnChangeDataAction = std::move(onChangeData);
    OpenUI(false);
}

void CUIAnniversaryMiniGameMissionPopup::OnAwake() {
    m_Scroll->OnClickMove = Guard([this](Shared<CMissionTaskData> mission) { OnClickMove(mission); });
    m_Scroll->OnClickReward = Guard([this](Shared<CMissionTaskData> mission) { OnClickReward(mission); });
    // This cell stands outside the scroll list, so the index it reports is ignored and its own
    // mission is used.
    m_AllCompleteMission->OnClickMoveAction =
        Guard([this](int) { OnClickMove(m_AllCompleteMission->GetMissionTaskData()); });
    m_AllCompleteMission->OnClickRewardAction = Guard([this](int) { OnClickAllCompleteMission(); });
}

void CUIAnniversaryMiniGameMissionPopup::OnOpen() {
    CUIWindow::OnOpen();
    // Resets what a cut-off closing may have left: the flag would make Close do nothing, and a
    // running close tween would work against the opening one. Groups are looked up before use,
    // since the player may lack them.
    m_bClosing = false;
    if (m_TweenGroupPlayer) {
        if (m_TweenGroupPlayer->GetTweenGroup(CLOSE_TWEEN_KEY)) m_TweenGroupPlayer->Stop(CLOSE_TWEEN_KEY);
        if (m_TweenGroupPlayer->GetTweenGroup(OPEN_TWEEN_KEY)) m_TweenGroupPlayer->Play(OPEN_TWEEN_KEY);
    }
    UpdateUI();
}

void CUIAnniversaryMiniGameMissionPopup::Close() {
    // While the closing tween runs, further presses are ignored, so the sound and tween do not
    // start over.
    if (m_bClosing) return;
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // The tween is used only if its group exists and the node is active in the tree. Otherwise the
    // window closes at once.
    const bool tweened =
        m_TweenGroupPlayer && m_TweenGroupPlayer->GetTweenGroup(CLOSE_TWEEN_KEY) && GetNode()->IsActiveInTree();
    if (tweened) {
        if (m_TweenGroupPlayer->GetTweenGroup(OPEN_TWEEN_KEY)) m_TweenGroupPlayer->Stop(OPEN_TWEEN_KEY);
        m_TweenGroupPlayer->Stop(CLOSE_TWEEN_KEY);
        // Play may give nothing back. The flag is then not set, and the code falls through to
        // CloseUI, so the window still closes.
        if (const auto closing = m_TweenGroupPlayer->Play(CLOSE_TWEEN_KEY)) {
            m_bClosing = true;
            closing->OnComplete(Guard([this] {
                m_bClosing = false;
                CloseUI();
            }));
            return;
        }
    }
    CloseUI();
}

void CUIAnniversaryMiniGameMissionPopup::UpdateUI() {
    const auto rhythm = CEventGameData_Rhythm::Get();
    // Without the rhythm game's data the list is empty, the completion cell is hidden, and the
    // button for claiming everything is disabled, because any_of is false on an empty range.
    const MissionTasks missions = rhythm ? rhythm->GetMissionDatas() : MissionTasks{};
    m_Scroll->SetData(missions, false, true);
    const auto complete = rhythm ? rhythm->GetCompleteMissionData() : nullptr;
    m_AllCompleteMission->GetNode()->SetActive(bool(complete));
    if (complete) m_AllCompleteMission->UpdateContent(complete);
    m_AllReward->SetInteractable(std::ranges::any_of(missions, &CMissionTaskData::CanGetRewardNow));
}

void CUIAnniversaryMiniGameMissionPopup::OnClickReward(Shared<CMissionTaskData> mission) {
    // Single missions and the completion mission are claimed under different categories, so the
    // latter has its own handler.
    if (mission && !m_bRequesting) Run(CoReward(MISSION_CATEGORY_TYPE::MCT_MINIGAME, {mission->MissionTaskID()}));
}

void CUIAnniversaryMiniGameMissionPopup::OnClickMove(Shared<CMissionTaskData> mission) {
    if (!mission) return;
    CUIManager::Instance().CloseAllNotification();
    CMissionManager::MissionMove(mission);
}

// The list's missions leave the claimable check to their cells and the request, but this handler
// makes it itself before asking.
void CUIAnniversaryMiniGameMissionPopup::OnClickAllCompleteMission() {
    const auto mission = m_AllCompleteMission->GetMissionTaskData();
    if (!mission || !mission->CanGetRewardNow() || m_bRequesting) return;
    Run(CoReward(MISSION_CATEGORY_TYPE::MCT_MINIGAME_COMPLETE, {mission->MissionTaskID()}));
}

void CUIAnniversaryMiniGameMissionPopup::OnClickAllReward() {
    const auto rhythm = CEventGameData_Rhythm::Get();
    if (!rhythm || m_bRequesting) return;
    // Gathers the claimable missions of the list into one request. The completion mission is not
    // among them, as it belongs to another category. With nothing to claim, no request is sent.
    std::vector<int> ids;
    for (const auto& mission : rhythm->GetMissionDatas())
        if (mission->CanGetRewardNow()) ids.push_back(mission->MissionTaskID());
    if (!ids.empty()) Run(CoReward(MISSION_CATEGORY_TYPE::MCT_MINIGAME, std::move(ids)));
}

// Takes the IDs by value, since the routine outlives the click that started it. A failed request
// just reopens the way for another try.
Routine CUIAnniversaryMiniGameMissionPopup::CoReward(MISSION_CATEGORY_TYPE category, std::vector<int> ids) {
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    request.TaskIDList = std::move(ids);
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer) co_return;
    CUIManager::Instance().OpenReward(answer->ResultInfoList);
    EventPageDraw::RefreshTopBar();
    // The reward and the top bar do not depend on this window and come first; the redraw and the
    // opener's callback are skipped if it was closed meanwhile.
    if (!IsOpen) co_return;
    UpdateUI();
    if (const auto change = m_OnChangeDataAction) change();
}

void CUIAnniversaryMiniGameMissionPopup::OnClose() {
    m_bClosing = false;
    // The opener is told once more on closing, whether or not anything was claimed. The member is
    // emptied first, so a callback that opens the popup again can store a new one.
    auto change = std::move(m_OnChangeDataAction);
    m_OnChangeDataAction = nullptr;
    if (change) change();
}
