/*
 * Fills the entry window of the boss chase and runs the path from the records popup to the
 * collected rewards. OnOpen draws every slot from the client's irregular data and the tables, then
 * starts coroutines for the intro, the season countdown and the room counts, which arrive later.
 * The records popup hands control back through its close action, which gathers the finished hunts,
 * asks the server for their rewards and refreshes the counts and red dots. Slots are indexed from
 * 0 while chase groups and their asset types start at 1, so the order of m_bossinfo has to follow
 * the groups.
 */
#include "ui/chase/chase_boss.h"

#include "assets/sound_manager.h"
#include "base/numeric.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/irregular_tables.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/irregular/chase_board_data.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "features/progression/missions/feature_missions.h"
#include "foundation/data_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "ui/chase/chase_board.h"
#include "ui/chase/irregular_main.h"
#include "ui/controls/tween.h"
#include "ui/display/reward_info.h"
#include "ui/display/time_texts.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/clear_deck_history.h"
#include "ui/thumbnails/character_slots.h"
#include "ui/thumbnails/user_frame.h"

namespace {

// The row looked up with 1 as its second key stands for the whole group on the entry window. A
// group without such a row gives null, and the callers skip its slot.
Row<CIrregularChaseTemplet> FirstOfGroup(int group) {
    return IrregularTables::Instance().GetIrregularChaseTemplet(group, 1);
}

// Any one of the three ends a hunt: no health left, the clear flag, or the time run out. A boss
// with health left but a past ExpiryDate is therefore finished too.
bool IsFinished(const WSChaseBossData& boss) {
    return boss.BossHP == 0 || boss.IsClear != 0 || !CExtension::IsRemainTime(boss.ExpiryDate);
}

}  // namespace

// Serves both the entry slots and the record cells. An unknown chase ID leaves the slot showing
// what it had before, which matters for cells that are reused.
void ShowChaseBoss(Handle<CUICharacterThumbnailSlot> slot, int chaseID) {
    const auto chase = IrregularTables::Instance().GetIrregularChaseTemplet(chaseID);
    if (!slot || !chase) return;
    // The boss as its field sends it into battle, at its level there; the row's own boss when the field names none.
    const auto boss = ClearDeckHistory::FindBoss(StageTables::Instance().GetDungeonTemplet(chase->DungeonID));
    if (boss)
        slot->SetData(boss->MonsterId, boss->MonsterLevel, chase->DungeonID);
    else
        slot->SetData(chase->BossID, 1, chase->DungeonID);
}

// The window opens with no cool time pending, but OnOpen starts CoUpdateRoomCountUI, which sets a
// new one.
void CUIChaseBoss::Open() {
    m_NextRefresh = DateTime();
    OpenUI();
}

void CUIChaseBoss::RefreshUI() { Run(CoRefresh()); }

// Both requests are awaited before the top bar and the window are drawn, so that they show the
// answers rather than the values from before the refresh.
Routine CUIChaseBoss::CoRefresh() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) co_return;
    co_await irregular->RequestIrregularInfo();
    co_await irregular->RequestIrregularRestoreTicket();
    AnswerSteps::RefreshTopBar();
    OpenUI();
}

TextHash CUIChaseBoss::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_IRR_CHASE_NAME_01"); }

void CUIChaseBoss::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TICKET_IRREGULAR_CHASE, TT_ALL_MENU, TT_TITLE, TT_STAMINA};
    if (const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu)
        top->BringForward(CUITopMenu::PLAYER_PROPERTY_UI::PPU_TICKET_IRREGULAR_CHASE);
}

// Builds twelve lines: four consecutive asset types from AT_IRREGULAR_CHASE_1 with amounts 11 to
// 14, then eight gold lines with 11 to 18. Nothing is asked of the server.
void CUIChaseBoss::TestResult() {
    RewardInfoList lines;
    for (int k = 0; k < 4; ++k)
        lines.push_back(
            CUIRewardInfo::OfType(UI_REWARD_ITEM_TYPE::UIT_ASSET, int(ASSET_TYPE::AT_IRREGULAR_CHASE_1) + k, 11 + k));
    for (int k = 0; k < 8; ++k)
        lines.push_back(CUIRewardInfo::OfType(UI_REWARD_ITEM_TYPE::UIT_ASSET, int(ASSET_TYPE::AT_GOLD), 11 + k));
    if (const auto popup = CUIManager::Instance().GetUI<CUIIrregularChaseRewardPopup>()) popup->Open(lines);
}

// With no irregular data both dots are switched off, not left as they were.
void CUIChaseBoss::RefreshRedDots() {
    const auto irregular = CDataManager::IrregularData();
    CExtension::SetActive(m_objRedDotExchange, irregular && !irregular->GetAllRewardablePointExchange().empty());
    CExtension::SetActive(m_objRedDotChaseLog, irregular && irregular->ExistsAllRewardableChaseRecord());
}

void CUIChaseBoss::OnOpen() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) return;
    RefreshRedDots();
    RefreshCubeCount();
    if (const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu)
        top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_IRREGULAR_CHASE, 0);

    const auto restore = DungeonGroupTables::Instance().GetTicketRestoreTemplet(TICKET_TYPE::TICKET_IRREGULAR_CHASE);
    const int tickets = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_IRREGULAR_CHASE);
    const int64_t spent =
        CStandaloneTaskManager::Instance().GetTaskValue(CONTENT_TASK_TYPE::CTT_STAMINA_USE_IRREGULAR_CHASE);
    if (restore) {
        // With 30 spent and a RestoreTypeValue of 120 the text reads "30/120" and the slider
        // stands at 0.25. A RestoreTypeValue of 0 gives an empty slider instead of a division by
        // zero.
        CExtension::SetText(m_textStaminaProgress, Format("{0}/{1}", spent, restore->RestoreTypeValue));
        if (m_sliderStemina)
            m_sliderStemina->SetValue(restore->RestoreTypeValue > 0 ? float(spent) / float(restore->RestoreTypeValue)
                                                                    : 0.0f);
        const bool full = tickets >= restore->MaxQuantity;
        // The node at index 1 shows when the tickets are at their maximum, and the others show
        // while they are below it. With two nodes exactly one is visible.
        for (size_t i = 0; i < m_objStaminaProgressTooltipText.size(); ++i)
            CExtension::SetActive(m_objStaminaProgressTooltipText[i], (i == 1) == full);
    }

    for (size_t k = 0; k < m_bossinfo.size(); ++k) {
        const auto& slot = m_bossinfo[k];
        const int group = int(k) + 1;
        const auto chase = FirstOfGroup(group);
        // An empty slot or a group without a row is passed over, and the later slots keep their
        // group numbers because these come from k.
        if (!slot || !chase) continue;
        ShowChaseBoss(slot->m_thumbnail, chase->ID);
        const bool access =
            tickets >= chase->RequireChaseTicket && irregular->GetChaseLogByGroupID(group) < m_MaxLogAllowEntrance - 1;
        CExtension::SetText(slot->m_textAccess, GetML(access ? "SYS_IRR_CHASE_34" : "SYS_IRR_CHASE_35"));
        // The access line always reads; it pulses only while the board may be entered.
        if (const auto pulse = slot->m_objAccessTooltip ? slot->m_objAccessTooltip->GetComponent<CTween>() : nullptr)
            pulse->SetEnabled(access);
        CExtension::SetText(slot->m_textJoinCount, GetML("SYS_IRR_CHASE_36", irregular->ChaseCountByGroup(group)));
        // Zero holds the place until CoUpdateRoomCountUI, started at the end of this method,
        // writes the count for this group.
        CExtension::SetText(slot->m_textRoomCount, GetML("SYS_IRREGULAR_CHASE_RECRUIT_INFO", 0));
    }
    for (const auto& slot : m_bossinfo)
        if (slot) CExtension::SetActive(slot->m_SlotFX, false);

    // The flag is cleared as soon as its message is shown, so the next opening does not repeat it.
    if (irregular->CompleteMessage) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_CHASE_49"), 2);
        irregular->ClearCompleteMessage();
    }
    // The intro plays until it has been marked as watched, or at each opening when
    // m_AlwaysShowBossFx is set. Both branches start the season countdown, CoIntroChaseBoss doing
    // so itself; starting it outside them as well would run it twice.
    if (!irregular->WatchedChaseIntro || m_AlwaysShowBossFx) {
        Run(CoIntroChaseBoss());
    } else {
        for (const auto& slot : m_bossinfo)
            if (slot) CExtension::SetActive(slot->m_Body, true);
        Run(ResetTimeSetter());
    }
    Run(CoUpdateRoomCountUI());
}

void CUIChaseBoss::OnClose() {
    for (const auto& slot : m_bossinfo)
        if (slot) CExtension::SetActive(slot->m_SlotFX, false);
    if (const auto irregular = CDataManager::IrregularData()) irregular->WatchChaseIntroAnimation();
}

void CUIChaseBoss::RefreshCubeCount() {
    const auto bonus = IrregularTables::Instance().GetCurrentEventBonus();
    if (!bonus) return;
    for (size_t k = 0; k < m_bossinfo.size(); ++k) {
        const auto& slot = m_bossinfo[k];
        if (!slot) continue;
        const auto asset = ASSET_TYPE(int(ASSET_TYPE::AT_IRREGULAR_CHASE_1) + int(k));
        CExtension::SetText(slot->m_textCubeCount, Format("{0:N0}", CPlayer::GetAssetQuantity(asset)));
        // AssetTypeList and BonusPercentList run in parallel: an asset found at position 2 takes
        // the percent at position 2. If the percent list is shorter, the bonus mark still shows
        // but its text is left alone.
        const auto at = std::ranges::find(bonus->AssetTypeList, asset);
        const bool boosted = at != bonus->AssetTypeList.end();
        CExtension::SetActive(slot->m_BonusObj, boosted);
        const size_t index = size_t(at - bonus->AssetTypeList.begin());
        if (boosted && index < bonus->BonusPercentList.size())
            CExtension::SetText(slot->m_BonusCount, Format("{0}%", bonus->BonusPercentList[index]));
    }
}

Routine CUIChaseBoss::CoIntroChaseBoss() {
    Run(ResetTimeSetter());
    for (const auto& slot : m_bossinfo)
        if (slot) CExtension::SetActive(slot->m_Body, false);
    // Marked at the start and not after the last slot, so leaving midway still counts as having
    // watched it. OnClose marks it too, for openings that did not play it.
    if (const auto irregular = CDataManager::IrregularData()) irregular->WatchChaseIntroAnimation();
    for (size_t k = 0; k < m_bossinfo.size(); ++k) {
        // Each wait comes before its slot, so the delays add up: intervals of 0.5 and 0.2 with
        // three slots reveal them after about 0.5, 0.7 and 0.8 seconds, the third using the
        // default 0.1. A null slot still takes its wait.
        co_await WaitSeconds(k < m_BossShowDelayIntervalTimes.size() ? m_BossShowDelayIntervalTimes[k] : 0.1f);
        if (!m_bossinfo[k]) continue;
        CExtension::SetActive(m_bossinfo[k]->m_SlotFX, true);
        CExtension::SetActive(m_bossinfo[k]->m_Body, true);
        if (k == 0) CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Infiltrate_BossThumbnail");
    }
}

Routine CUIChaseBoss::CoUpdateRoomCountUI() {
    // The cool time starts before the first request, so a press on the update button while the
    // loop is still waiting for answers gets the message and not a second loop.
    m_NextRefresh = CPlayer::ServerTime_RealTime() + TimeSpan::FromSeconds(CIrregularData::REFRESH_COOL_TIME);
    for (size_t k = 0; k < m_bossinfo.size(); ++k) {
        const int group = int(k) + 1;
        if (!FirstOfGroup(group)) continue;
        CWebREQ_IrregularChaseBossList request;
        request.GroupID = uint8_t(group);
        request.UseRequestLock = false;
        // The groups are asked one after another, and each count appears as its own answer comes
        // in. The count is read from the irregular data, not from the request's result, so the
        // data is fetched again after the wait.
        co_await CNetwork::Request(request);
        const auto irregular = CDataManager::IrregularData();
        const size_t open = irregular ? irregular->GetChaseInOpen(group).size() : 0;
        if (m_bossinfo[k])
            CExtension::SetText(m_bossinfo[k]->m_textRoomCount, GetML("SYS_IRREGULAR_CHASE_RECRUIT_INFO", open));
    }
}

void CUIChaseBoss::OnClickRoomUpdate() {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // The comparison is strict: at exactly m_NextRefresh the player still gets the message.
    if (now > m_NextRefresh) return void(Run(CoUpdateRoomCountUI()));
    CUIManager::Instance().SimpleCommonMessage(
        GetML("SYS_IRR_CHASE_33", CUtilUI::GetRemainTimeText(m_NextRefresh - now)), {}, 2, SIMPLE_MESSAGE_POS::CENTER);
}

void CUIChaseBoss::OnClickBoss(int slot) {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) return;
    if (irregular->GetChaseLogByGroupID(slot + 1) > m_MaxLogAllowEntrance)
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_CHASE_61"), 2));
    if (const auto board = CUIManager::Instance().GetUI<CUIChaseBoard>()) board->Open(slot + 1);
}

void CUIChaseBoss::OnClickShop() { CUIManager::MoveWindow(MENU_STATE::IRREGULAR_POINT_EXCHANGE); }

void CUIChaseBoss::OnClickRecord() { Run(CoRecord()); }

Routine CUIChaseBoss::CoRecord() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) co_return;
    // The popup fills its list from m_ChaseLogList when it opens, so the info has to be requested
    // and awaited first.
    co_await irregular->RequestIrregularInfo();
    if (const auto popup = CUIManager::Instance().GetUI<CUIChaseRecordPopUp>())
        popup->Open(Guard([this] { OnCloseRecord(); }));
}

void CUIChaseBoss::OnCloseRecord() { Run(CoRequestRewardIrregular()); }

// Not a coroutine itself: it hands on the countdown's routine, which the caller has to run.
Routine CUIChaseBoss::ResetTimeSetter() {
    return ChaseSeasonCountdown(m_textRemainTime, "SYS_TOWER_VERY_HARD_RESET_COUNT");
}

// Without irregular data the list is empty, which CoRequestRewardIrregular takes as nothing to ask
// for. The three sources can name the same boss, so add keeps the first mention only.
std::vector<std::string> CUIChaseBoss::CollectFinishedChases() {
    const auto irregular = CDataManager::IrregularData();
    std::vector<std::string> uids;
    if (!irregular) return uids;
    const auto add = [&](const std::string& uid) {
        if (std::ranges::count(uids, uid) == 0) uids.push_back(uid);
    };
    // Every finished boss of the board is named; the server pays only the player's own hunts among them.
    for (const auto& [uid, boss] : irregular->m_dicChaseBoss)
        if (IsFinished(boss)) add(boss.BossUID);
    for (const WSChaseBossData& boss : irregular->m_ChaseProgressBossList) {
        // The own hunts are keyed by number while the boss carries its UID as text. A text that
        // does not parse is skipped, and the check on uid must stand before it is dereferenced.
        const auto uid = ParseInt64(boss.BossUID);
        if (IsFinished(boss) && uid && irregular->m_dicChaseInfo.contains(*uid)) add(boss.BossUID);
    }
    // A hunt given up counts whatever the boss's health or time, so IsFinished is not asked here.
    for (const auto& [uid, chase] : irregular->m_dicChaseInfo)
        if (chase.IsGiveUp != 0) add(chase.BossUID);
    return uids;
}

Routine CUIChaseBoss::CoRequestRewardIrregular() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) co_return;
    CWebREQ_IrregularChaseReward request;
    request.BossUIDList = CollectFinishedChases();
    Shared<CWebRES_IrregularChaseReward> answer;
    // An empty list sends no request. That case and a failed request both leave answer null and
    // lead to the plain info refresh below, with the windows locked while it runs.
    if (!request.BossUIDList.empty())
        if (const auto sent = co_await CNetwork::Request(request)) answer = sent.Result();
    if (!answer) {
        CUIManager::Instance().LockWindows(true);
        co_await irregular->RequestIrregularInfo();
        CUIManager::Instance().LockWindows(false);
    } else {
        // The info is renewed before the popup opens, so the data behind it already reflects the
        // collected hunts.
        co_await irregular->RequestIrregularInfo();
        if (!answer->ResultInfoList.empty())
            if (const auto popup = CUIManager::Instance().GetUI<CUIIrregularChaseRewardPopup>())
                popup->Open(answer->ResultInfoList);
    }
    RefreshCubeCount();
    RefreshRedDots();
}

// --- The records

CUIChaseRecordData::CUIChaseRecordData(const WSIrregularChaseLogData& log)
    : ChaseID(log.ChaseID),
      MyRanking(log.MyRanking),
      MyDamage(log.MyDamage),
      UserUID_0(log.UserUID_0),
      UserUID_1(log.UserUID_1),
      UserUID_2(log.UserUID_2),
      UserProfile_0(log.UserProfile_0),
      UserProfile_1(log.UserProfile_1),
      UserProfile_2(log.UserProfile_2),
      IsClear(log.IsClear) {}

void CUIChaseRecordScrollCell::UpdateContent(const Shared<CUIChaseRecordData>& record) {
    if (!record) return;
    CExtension::SetText(m_textDifficulty,
                        CIrregularData::GetDifficultyStringByChaseID(record->ChaseID, m_DifficultyColors));
    ShowChaseBoss(m_ThumbnailBoss, record->ChaseID);
    CExtension::SetText(m_textMyRank, GetML("SYS_IRR_CHASE_27", record->MyRanking));
    CExtension::SetText(m_textMyDamage, Format("{0:N0}", record->MyDamage));
    // Pointers let the loop treat the three separate fields as a list without copying the
    // profiles.
    const std::optional<WSUserProfileData>* profiles[] = {&record->UserProfile_0, &record->UserProfile_1,
                                                          &record->UserProfile_2};
    for (size_t i = 0; i < 3; ++i) {
        if (i < m_textPlayerRank.size()) CExtension::SetText(m_textPlayerRank[i], GetML("SYS_PVP_RANK", i + 1));
        const auto& profile = *profiles[i];
        const Handle<CUIUserFrameItem> frame = i < m_UserFrameItem.size() ? m_UserFrameItem[i] : nullptr;
        // The frame's parent is switched, hiding all that sits under it when the place has no
        // player. It is set both ways because a reused cell may come from a record with fewer
        // players.
        if (frame && frame->GetNode()->Parent()) frame->GetNode()->Parent()->SetActive(profile.has_value());
        if (!profile) continue;
        if (i < m_textPlayerName.size())
            CExtension::SetText(m_textPlayerName[i], CUIChaseBoardData::PlayerName(profile->HeroName));
        if (frame) frame->SetData(*profile);
    }
    CExtension::SetActive(m_textSuccess, record->IsClear != 0);
    CExtension::SetActive(m_textFail, record->IsClear == 0);
}

void CUIChaseRecordPopUp::Open(std::function<void()> onClose) {
    // Stored before OpenUI, so the action is in place however soon the popup closes.
    m_ActionClose = std::move(onClose);
    OpenUI();
}

void CUIChaseRecordPopUp::OnOpen() {
    PopupWindow::OnOpen();
    const auto irregular = CDataManager::IrregularData();
    std::vector<Shared<CUIChaseRecordData>> records;
    if (irregular)
        for (const auto& log : irregular->m_ChaseLogList) records.push_back(MakeShared<CUIChaseRecordData>(log));
    if (m_ScrollView) m_ScrollView->SetData(records);
}

void CUIChaseRecordPopUp::OnClose() {
    PopupWindow::OnClose();
    // The action is taken out of the member before it is called, so it runs once for each Open,
    // and a new action set during the call is not wiped.
    if (auto action = std::exchange(m_ActionClose, nullptr)) action();
}
