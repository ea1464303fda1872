/*
 * Runs the hub of the irregular contents, from the information request that opens it to its ways
 * into the chase, the infiltrate board and the point exchange. Opening is in two steps: the
 * server's answer sets the completed flag, then the window opens and its setup reads that flag.
 * The setup stores the season's end and starts the countdown, which sends the player to the lobby
 * when time is up. The ways into the infiltrate and the chase are coroutines that await the server
 * before they change windows. The rewards popup at the end sorts chase points from other rewards,
 * then fits the list to the room left.
 */
#include "ui/chase/irregular_main.h"

#include "data/modes/irregular_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "ui/battle/result_reward.h"
#include "ui/chase/chase_boss.h"
#include "ui/controls/button.h"
#include "ui/display/reward_info.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

#include <algorithm>

// The season's end is read once at the start, so a later change of it does not move a countdown
// under way. If the end has already passed, the loop is skipped and the message opens at once.
// Without irregular data the label stays untouched and nobody is moved.
Routine ChaseSeasonCountdown(Handle<Text> label, std::string key) {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) co_return;
    // Every chase window counts to the same end, whichever way the player came in.
    const DateTime end = irregular->ResetDateTime();
    while (CPlayer::ServerTime_RealTime() < end) {
        CExtension::SetText(label, GetML(key, CUtilUI::GetRemainTimeText(end - CPlayer::ServerTime_RealTime())));
        co_await WaitSeconds(1);
    }
    const auto box = CUIMessageBox::OpenMessage(std::string(), GetML("SYS_IRR_INFILTREATE_25"));
    // The move to the lobby waits until the player has answered the box.
    co_await box->ResultButton();
    CUIManager::MoveWindow(MENU_STATE::LOBBY);
}

// --- The day's bonus

void CUIIrregularMainScheduleItem::Init(const CIrregularRewardBonusTemplet& bonus) {
    const bool lit = std::ranges::count(bonus.AssetTypeList, m_AssetType) > 0;
    CExtension::SetActive(m_Arrow, lit);
    // A kind missing from today's bonus list stays visible but dimmed to 0.4, with its arrow off.
    if (m_Icon) m_Icon->SetAlpha(lit ? 1.0f : 0.4f);
}

// The description starts closed and opens through OnClickDetailDesc. On a day without a bonus the
// items keep the state they already had.
void CUIIrregularMainSchedule::Init() {
    CExtension::SetActive(m_DescObj, false);
    const auto bonus = IrregularTables::Instance().GetCurrentEventBonus();
    if (!bonus) return;
    for (const auto& item : m_IrregularMainScheduleItem) {
        if (!item) continue;
        item->GetNode()->SetActive(true);
        item->Init(*bonus);
    }
    CExtension::SetText(m_Desc, GetML(bonus->BonusText));
}

void CUIIrregularMainSchedule::OnClickDetailDesc(bool shown) { CExtension::SetActive(m_DescObj, shown); }

// --- The hub

void CUIIrregularMain::Open() {
    CWebREQ_IrregularInfo request;
    request.UseRequestLock = false;
    CNetwork::Request(
        request, Guard([this](Shared<CWebRES_IrregularInfo> answer) {
            if (answer->InfiltrateInfo && answer->InfiltrateInfo->FloorID != 0) {
                const auto floor =
                    IrregularTables::Instance().GetInfiltrateFloorTemplet(answer->InfiltrateInfo->FloorID);
                // Completed needs both the highest level and the floor's clearing node among the
                // answered nodes. A floor cleared at a lower level does not count, because
                // CoRequestInfiltrate begins that one afresh.
                m_IsInfiltrateCompleted = floor && floor->IsMaxLevel() &&
                                          std::ranges::any_of(answer->InfiltrateNodeList, [&](const auto& node) {
                                              return node.NodeID == floor->ClearFloorNodeID;
                                          });
            }
            if (const auto irregular = CDataManager::IrregularData())
                irregular->SetShowDatemTime(CPlayer::ServerTime_RealTime());
            // Opened only here, inside the answer, so that OnOpen finds m_IsInfiltrateCompleted
            // already set.
            OpenUI();
        }));
}

// Fetches the information and the tickets and redraws the top bar; the hub's own buttons, red dots
// and texts are set in OnOpen and not here.
void CUIIrregularMain::RefreshUI() { Run(CoRequestUpdateIrregularInfoAndTicket()); }

TextHash CUIIrregularMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_IRREGULAR_EXTERMINATION"); }

void CUIIrregularMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TICKET_IRREGULAR_CHASE, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
    if (const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu)
        top->BringForward(CUITopMenu::PLAYER_PROPERTY_UI::PPU_TICKET_IRREGULAR_CHASE);
}

void CUIIrregularMain::OnOpen() {
    const auto irregular = CDataManager::IrregularData();
    if (m_IrregularMainSchedule) m_IrregularMainSchedule->Init();
    if (const auto top = CUIManager::Instance().m_UITopMenu)
        top->InitHotTimeByDungeonMode({DUNGEON_MODE::DM_IRREGULAR_INFILTRATE, DUNGEON_MODE::DM_IRREGULAR_CHASE}, 0);
    UpdateBackGround();
    CExtension::SetActive(m_buttonChase, false);
    CExtension::SetActive(m_objChaseButtonLock, false);
    CExtension::SetActive(m_objChaseUnlock, false);
    CExtension::SetActive(m_RedDotIconExchange, irregular && irregular->ExistsAllRewardablePointExchange());
    CExtension::SetActive(m_RedDotIconChase, irregular && irregular->ExistsAllRewardableChaseRecord());
    CExtension::SetActive(m_RedDotIconInfiltrate, false);
    // Stored before the countdown starts on the next line, since the countdown reads its end only
    // once.
    if (irregular) irregular->m_ResetDateTime = CPlayer::m_ResetTimeMonthly.AddMonths(1);
    Run(ResetTiemSetter());
    if (irregular) irregular->NotifyTicketRefresh();
    if (CPlayer::Infiltrate().IsOpenIrregularChase())
        CTutorialManager::Instance().CheckCustomTutorialStart(m_nChaseTutorialID);

    const auto condition = CNoticeManager::Instance()->GetConditionLockCondition(CONTENT_LOCK_TYPE::IRREGULAR_CHASE);
    bool changed = false;
    const bool unlocked = CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::IRREGULAR_CHASE, changed);
    // Hiding wins over unlocking: a hidden chase shows neither button nor lock, while any other
    // condition shows exactly one of the two, by the unlock state.
    const bool hidden = condition == SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide;
    CExtension::SetActive(m_buttonChase, !hidden && unlocked);
    CExtension::SetActive(m_objChaseButtonLock, !hidden && !unlocked);
    CDebug::Log(Format("isHide={0}, unlock={1}", hidden, unlocked));

    CExtension::SetActive(m_objInfiltrateCompleted, m_IsInfiltrateCompleted);
    // Without irregular data the end falls back to the present, so the remaining time comes out as
    // about zero.
    const DateTime end = irregular ? irregular->ResetDateTime() : CPlayer::ServerTime_RealTime();
    CExtension::SetText(m_Desc, m_IsInfiltrateCompleted
                                    ? GetML("SYS_IRREGULAR_INFILTREATE_CLEAR_WAIT",
                                            CUtilUI::GetRemainTimeText(end - CPlayer::ServerTime_RealTime()))
                                    : GetML("SYS_IRR_CHASE_46"));
}

// Only makes the routine; it is OnOpen that hands it to Run.
Routine CUIIrregularMain::ResetTiemSetter() {
    return ChaseSeasonCountdown(m_TextRemainTime, "SYS_TOWER_VERY_HARD_RESET_COUNT");
}

void CUIIrregularMain::UpdateBackGround() {
    // The scenery covers the screen: a screen wider or taller than the picture scales it up evenly, a little past
    // the edge so that no seam shows.
    if (!m_BGRootRectTransform) return;
    const Handle<RectTransform> background = RectTransform::Of(m_BGRootRectTransform);
    const Handle<CUIRoot> root = CUIManager::UIRoot();
    const Handle<RectTransform> canvas = root ? RectTransform::Of(root->GetNode()) : nullptr;
    if (!background || !canvas) return;
    const Vec2 picture = background->Size();
    // A picture without a size would make the divisions below meaningless, so its scale is left
    // alone.
    if (picture.x <= 0 || picture.y <= 0) return;
    const float rw = canvas->Size().x / picture.x;
    const float rh = canvas->Size().y / picture.y;
    if (rw <= 1 && rh <= 1) return;
    // The larger ratio covers both sides. A 2000x1000 picture on a 2400x1080 canvas gives 1.2 and
    // 1.08, so the scale is 1.25.
    const float scale = std::max(rw, rh) + 0.05f;
    m_BGRootRectTransform->SetLocalScale(Vec3(scale, scale, 1));
}

void CUIIrregularMain::OnClickInfiltrate() { Run(CoRequestInfiltrate()); }

// The board is taken as the server has it: a floor cleared at its highest level waits for the reset, a floor
// cleared below it (or no floor at all) is begun afresh, and a floor under way is entered as it stands.
Routine CUIIrregularMain::CoRequestInfiltrate() {
    CWebREQ_IrregularInfo request;
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;

    // No infiltrate record and floor 0 both mean that no floor has been begun.
    bool reset = !answer->InfiltrateInfo || answer->InfiltrateInfo->FloorID == 0;
    if (!reset) {
        const auto floor = IrregularTables::Instance().GetInfiltrateFloorTemplet(answer->InfiltrateInfo->FloorID);
        // A floor without a template counts as not cleared, and so is entered as it stands.
        const bool cleared = floor && std::ranges::any_of(answer->InfiltrateNodeList, [&](const auto& node) {
                                 return node.NodeID == floor->ClearFloorNodeID;
                             });
        if (cleared && floor->IsMaxLevel()) {
            CUIMessageBox::OpenMessage(std::string(), GetML("SYS_IRR_INFILTREATE_35"));
            co_return;
        }
        reset = cleared;
        // Only a floor under way is filled from this answer; a reset fills the board from its own
        // answer below.
        if (!reset) CPlayer::Infiltrate().Init(*answer.operator->());
    }
    if (reset) {
        CWebREQ_IrregularInfiltrateReset resetRequest;
        resetRequest.UseRequestLock = false;
        const auto fresh = co_await CNetwork::Request(resetRequest);
        if (!fresh) co_return;
        CPlayer::Infiltrate().m_bShowComplete = false;
        CPlayer::Infiltrate().Init(*fresh.operator->());
    }
    // Reached only after one of the two answers has filled the infiltrate board; a failed request
    // ends the routine earlier and the player stays on the hub.
    CUIManager::MoveWindow(MENU_STATE::INFILTRATE);
}

// Stricter than the button's display: OnOpen hides the button only for Hide, while here every
// condition except Normal is refused with a message. A visible button can therefore still be
// turned down.
void CUIIrregularMain::OnClickChase() {
    const auto condition = CNoticeManager::Instance()->GetConditionLockCondition(CONTENT_LOCK_TYPE::IRREGULAR_CHASE);
    if (condition != SEVER_CONTENT_LOCK_CONDITION_TYPE::Normal)
        return void(CUIManager::Instance().SimpleMessage(GetML("MATCH_ERROR_MESSAGE_1222"), 2));
    bool changed = false;
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::IRREGULAR_CHASE, changed))
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_CHASE_65"), 2));
    Run(CoRequestUpdateIrregularInfo());
}

Routine CUIIrregularMain::CoRequestUpdateIrregularInfo() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) co_return;
    // Awaited before the boss window opens, so the ticket request has finished by then.
    co_await irregular->RequestIrregularRestoreTicket();
    irregular->ClearCompleteMessage();
    if (const auto boss = CUIManager::Instance().GetUI<CUIChaseBoss>()) boss->Open();
}

Routine CUIIrregularMain::CoRequestUpdateIrregularInfoAndTicket() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) co_return;
    co_await irregular->RequestIrregularInfo();
    co_await irregular->RequestIrregularRestoreTicket();
    // Comes last so that the top bar is redrawn after both requests.
    AnswerSteps::RefreshTopBar();
}

void CUIIrregularMain::OnClickPointExchange() { CUIManager::MoveWindow(MENU_STATE::IRREGULAR_POINT_EXCHANGE); }

// --- The chase's rewards

void CUIIrregularChaseRewardPopup::Open(const RewardInfoList& rewards) {
    // With nothing to show, the popup does not open at all.
    if (rewards.empty()) return;
    OpenUI();
    // Clears the cells of an earlier opening, so that only kinds paid this time are shown.
    for (const auto& cell : m_PointCell) CExtension::SetActive(cell, false);
    std::vector<Shared<CUIRewardInfo>> others;
    for (const auto& reward : rewards) {
        if (!reward) continue;
        // The distance from the first chase point gives the cell: the first kind is 0, the fourth
        // is 3. This relies on the four kinds standing in a row in the enum. Anything outside 0 to
        // 3, or without a cell, goes to the list.
        const int point = int(reward->m_eType) - int(UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_CHASE_1);
        if (point >= 0 && point < 4 && size_t(point) < m_PointCell.size() && m_PointCell[size_t(point)]) {
            CDebug::Log(Format("IRREGULAR_CHASE_{0} = {1}", point + 1, reward->m_nValue));
            m_PointCell[size_t(point)]->GetNode()->SetActive(true);
            m_PointCell[size_t(point)]->UpdateContent(reward);
            continue;
        }
        others.push_back(reward);
    }
    if (!m_ScrollView) return;
    // Must follow the loop above, because LayRewards counts the point cells that are switched on.
    LayRewards(others.size());
    m_ScrollView->SetData(others);
    m_ScrollView->SetLayoutGroupAnchorMiddle();
}

// The caller has already checked m_ScrollView, which is used here without a test. The reward line
// is optional in the layout; without it the arrangement stays as it was.
void CUIIrregularChaseRewardPopup::LayRewards(size_t others) {
    if (!m_RewardLine || m_PointCell.empty()) return;
    const Handle<Node> list = m_ScrollView->GetNode();
    const Handle<Node> points = m_PointCell.front()->GetNode()->Parent();
    const auto shownPoints =
        std::ranges::count_if(m_PointCell, [](const auto& cell) { return cell && cell->GetNode()->IsActive(); });
    CExtension::SetActive(points, shownPoints > 0);
    list->SetActive(others > 0);

    // Measured on the screen as it is laid out now: a popup opened for the first time has not been yet. The list's
    // cells are as wide as the point cells, and stand as far apart.
    const Handle<Node> lines = m_RewardLine->Parent();
    UpdateCanvasLayouts();
    const float cell = RectTransform::Of(m_PointCell.front()->GetNode())->Size().x;
    const float gap = m_RewardLine->GetComponent<RowLayoutGroup>()->Spacing();
    // Gaps stand only between cells, so one is taken off: with cells of 100 and a gap of 10, three
    // cells take 320, and none take 0.
    const auto length = [cell, gap](size_t cells) { return cells ? float(cells) * (cell + gap) - gap : 0.f; };
    const float room = RectTransform::Of(lines)->Size().x;
    // With those sizes and a room of 600, two points and three others need 540 and share the line;
    // a fourth other makes it 650 and sends the list below.
    const bool oneLine = length(size_t(shownPoints) + others) <= room;

    // The parent is chosen on every opening, so a list once moved below returns to the line when
    // it fits again.
    list->SetParent(oneLine ? m_RewardLine : lines, false);
    // On the shared line the list is just as wide as its cells; on its own it takes the full room.
    const float width = oneLine ? length(others) : room;
    RectTransform::Of(list)->SetSize(RectAxis::Horizontal, width);
    const auto wishes = list->GetOrAddComponent<LayoutElement>();
    // Equal minimum and preferred widths with no flexible share hold the list to the measured
    // width when the layout group divides its space.
    wishes->SetMinWidth(width);
    wishes->SetPreferredWidth(width);
    wishes->SetFlexibleWidth(0);
    // The new parent and widths are laid out at once, before the caller fills the list.
    RebuildLayoutNow(RectTransform::Of(GetNode()));
}
