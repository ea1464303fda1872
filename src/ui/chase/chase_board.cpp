/*
 * Runs the chase board of one group: the list of bosses, the choice of difficulty with its
 * preview, and the popups and requests for posting, entering, sorting and giving up. Open asks the
 * server first and opens the window from the answer; OnOpen then fills it from the irregular data,
 * which is the shared source for the list, the locks and the checks. A list cell knows only its
 * index, which the scroll view turns into a boss UID for the board. The group, tab and difficulty
 * kept in the board decide what is shown, so they are set before the methods that draw.
 */
#include "ui/chase/chase_board.h"

#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "data/modes/irregular_tables.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/irregular/irregular_data.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "ui/chase/chase_boss.h"
#include "ui/chase/chase_detail.h"
#include "ui/controls/toggle.h"
#include "ui/display/reward_slots.h"
#include "ui/display/time_texts.h"
#include "ui/filters/filter_rows.h"
#include "ui/framework/reward_info_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_slots.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>

namespace {

void SayOnBoard(std::string_view key) { CUIManager::Instance().SimpleMessage(GetML(key), 2); }

/// The health line of a boss as the board, the give-up popup and the detail all show it.
void ShowHealth(const CUIChaseBoardData& boss, int64_t hp, Handle<Text> percent, Handle<Text> text,
                Handle<Slider> bar) {
    CExtension::SetText(percent, GetML("SYS_IRR_CHASE_15", boss.HPPercent(hp)));
    CExtension::SetText(text, boss.FormatBossHPString(int(hp)));
    if (bar) bar->SetValue(boss.GetBossHPNormalized(int(hp)));
}

}  // namespace

// Fills the slots in order from the chase's winning reward and hides the ones left over: with five
// slots and three rewards the last two go dark. Without a chase the reward list stays empty and
// the slots are hidden.
void ShowChaseRewards(const std::vector<Handle<CUIItemThumbnailSlot>>& slots, Row<CIrregularChaseTemplet> chase) {
    RewardSlotList rewards;
    if (chase) CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(chase->Reward_Win), rewards);
    const auto bonus = IrregularTables::Instance().GetCurrentEventBonus();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        const bool shown = i < rewards.size() && rewards[i];
        slots[i]->GetNode()->SetActive(shown);
        if (!shown) continue;
        slots[i]->SetData(rewards[i]);
        if (!bonus) continue;
        // The first asset type of the event that matches the reward decides its bonus. The two
        // lists of the event run in parallel, so the percentage is taken at the same index, and
        // only if that list reaches so far.
        for (size_t a = 0; a < bonus->AssetTypeList.size(); ++a) {
            if (CExtension::ConvertToRewardItemType(bonus->AssetTypeList[a]) != rewards[i]->ItemType) continue;
            if (a < bonus->BonusPercentList.size()) slots[i]->SetBonus(bonus->BonusPercentList[a]);
            break;
        }
    }
}

// --- A boss of the board

void CUIChaseBoardScrollCell::UpdateContent(const Shared<CUIChaseBoardData>& boss) {
    // An empty entry leaves the cell as it was.
    if (!boss) return;
    const auto irregular = CDataManager::IrregularData();
    CExtension::SetActive(m_Mine, boss->IsMine());
    CExtension::SetActive(m_GiveUp, boss->Visible == 0);
    CExtension::SetText(m_textPostName, boss->OwnerName());
    // The limit of attackers comes from the table row, so a boss without one shows 0 there.
    CExtension::SetText(m_textAttacker, GetML("SYS_IRR_CHASE_13", boss->AttackerCount,
                                              boss->m_Templet ? boss->m_Templet->MaxJoinUser : 0));
    if (irregular) {
        CExtension::SetText(m_textProgress, irregular->GetOpenLevelString(boss->BossUID));
        CExtension::SetText(m_textDifficulty,
                            irregular->GetDifficultyStringByBossUID(boss->BossUID, m_DifficultyColors));
    }
    ShowHealth(*boss, boss->BossHP, m_textRemainHP, m_textProgressHP, m_SliderHP);
    CExtension::SetText(m_textRemainTime,
                        GetML("SYS_GUILD_RAID_TIME_INFO", CUtilUI::GetRemainTimeText(boss->RemainTime())));
    if (boss->UserProfile && m_UserFrameItem) {
        // The frame is filled only when the tables know the owner's favourite hero; an unknown one
        // is logged and the frame is left alone.
        if (CharacterTables::Instance().GetCharacterTemplet(boss->UserProfile->FavoriteCharID))
            m_UserFrameItem->SetData(*boss->UserProfile);
        else
            CDebug::LogErrorFormat("a chase owner's favourite hero is unknown: {0}", boss->UserProfile->FavoriteCharID);
    }
}

void CUIChaseBoardScrollCell::OnClickGiveUp() {
    if (OnClickGiveUpAction) OnClickGiveUpAction(DataIndex);
}

void CUIChaseBoardScrollCell::OnClickEntry() {
    if (OnClickEntryAction) OnClickEntryAction(DataIndex);
}

// Connects a cell's two buttons to the view's own callbacks. The base class prepares the cell
// first, and a cell of another type gets no more than that.
void CUIChaseBoardScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CUIChaseBoardData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto row = cell.As<CUIChaseBoardScrollCell>();
    if (!row) return;
    // The index is looked up at the moment of the tap, so a cell that has since been given another
    // row, or a list that has been replaced, yields the boss now at that place. An index outside
    // the list or an empty entry gives 0.
    const auto uidAt = [this](int index) -> int64_t {
        const auto& entries = *CellData();
        return index >= 0 && size_t(index) < entries.size() && entries[size_t(index)] ? entries[size_t(index)]->BossUID
                                                                                      : 0;
    };
    row->OnClickGiveUpAction = Guard([this, uidAt](int index) {
        if (OnClickGiveUp) OnClickGiveUp(uidAt(index));
    });
    row->OnClickEntryAction = Guard([this, uidAt](int index) {
        if (OnClickEntry) OnClickEntry(uidAt(index));
    });
}

// --- The sort popup

void CUIChaseSortPopup::Open(std::function<void(int, bool)> onChange) {
    m_SortChangeAction = std::move(onChange);
    OpenUI();
}

// Either toggle of a row, going on or off, reports that row's choice with its own direction. Within the choices'
// group the row switched off reports before the one switched on, so the board ends sorted by the new choice.
void CUIChaseSortPopup::OnAwake() {
    // The first choice stands chosen before anything listens, so that opening the popup sorts nothing.
    if (!m_Sorts.empty()) m_Sorts.front()->m_Toggle->SetIsOnWithoutNotify(true);
    for (const auto& sort : m_Sorts) {
        // The handle is captured by value because the loop's reference ends with its round. The
        // new state passed in is ignored: ReportSort reads both toggles itself, whichever of them
        // changed.
        const auto report = [this, sort](bool) {
            if (sort) ReportSort(*sort);
        };
        sort->m_Toggle->OnValueChanged.Add(report);
        sort->m_OrderToggle->OnValueChanged.Add(report);
    }
}

// The index of the toggle is the type number that SortBosses switches on, so the two must agree.
// Index 1 with its order toggle on, for example, reports (1, true), and the board lists the
// highest health first.
void CUIChaseSortPopup::ReportSort(const CUIToggleSort& sort) {
    if (m_SortChangeAction) m_SortChangeAction(sort.m_Toggle->m_nIndex, sort.m_OrderToggle->IsOn());
}

// The callback is dropped first, so a released popup no longer reports to the board.
void CUIChaseSortPopup::Release() {
    m_SortChangeAction = nullptr;
    PopupWindow::Release();
}

// --- The give-up popup

void CUIChaseGiveUpPopUp::Open(int64_t bossUID, std::function<void(int64_t)> onConfirm) {
    m_BossUID = bossUID;
    m_OnClickConfirm = std::move(onConfirm);
    const auto irregular = CDataManager::IrregularData();
    const auto boss = irregular ? irregular->GetChaseBossData(bossUID) : std::nullopt;
    // A boss that is no longer in the data leaves the popup closed. Past this point the irregular
    // data is known to exist, since the boss could only come from it.
    if (!boss) return;
    // The record is wrapped as a board entry so that its health and remaining time are worked out
    // the same way as in the list.
    const CUIChaseBoardData board(*boss);
    ShowChaseBoss(m_thumbnailBoss, board.ChaseID);
    CExtension::SetText(m_textBossDifficulty, irregular->GetDifficultyStringByBossUID(bossUID, m_DifficultyColors));
    ShowHealth(board, board.BossHP, m_textRemainHP, m_textProgressHP, m_SliderHP);
    CExtension::SetText(m_textRemainTime,
                        GetML("SYS_GUILD_RAID_TIME_INFO", CUtilUI::GetRemainTimeText(board.RemainTime())));
    OpenUI();
}

void CUIChaseGiveUpPopUp::OnClickConfirm() {
    // The callback is taken out before the popup closes, so closing cannot clear it too early, and
    // a second tap finds nothing left to confirm.
    const auto confirm = std::exchange(m_OnClickConfirm, nullptr);
    Close();
    if (confirm) confirm(m_BossUID);
}

// --- The board

void CUIChaseBoard::Open(int groupID) {
    if (!m_isInit) {
        m_isInit = true;
        // The first refresh needs no waiting: it is allowed as soon as the server time has moved
        // past this moment.
        m_NextRefresh = CPlayer::ServerTime_RealTime();
        if (m_ScrollView) {
            m_ScrollView->OnClickAction = Guard([this](const Shared<CUIChaseBoardData>& boss) { OnClickCell(boss); });
            m_ScrollView->OnClickGiveUp = Guard([this](int64_t uid) { OnClickGiveUp(uid); });
            m_ScrollView->OnClickEntry = Guard([this](int64_t uid) { OnClickEntry(uid); });
        }
    }
    // The group has to be stored before the request goes out, because OnOpen and the methods it
    // calls read it once the window opens.
    m_GroupID = groupID;
    if (const auto irregular = CDataManager::IrregularData()) irregular->m_nCurrentGroupID = groupID;
    CWebREQ_IrregularChaseBossList request;
    request.GroupID = uint8_t(groupID);
    request.UseRequestLock = false;
    CNetwork::Request(request, Guard([this](Shared<CWebRES_IrregularChaseBossList> answer) {
                          m_BossList = std::move(answer);
                          OpenUI();
                      }));
}

TextHash CUIChaseBoard::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_IRR_CHASE_NAME_01"); }

void CUIChaseBoard::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TICKET_IRREGULAR_CHASE, TT_ALL_MENU, TT_TITLE, TT_STAMINA};
    if (const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu)
        top->BringForward(CUITopMenu::PLAYER_PROPERTY_UI::PPU_TICKET_IRREGULAR_CHASE);
}

// Starts on the first tab and on the hardest difficulty open to the player. The toggles are set
// without notifying, as the list and the preview are drawn directly here.
void CUIChaseBoard::OnOpen() {
    m_SelectedBattleOpenTab = 0;
    SetDifficultyLocks();
    UpdateBossList();
    if (m_ToggleGroupBattle) m_ToggleGroupBattle->SetIsOnWithoutNotify(0);
    const auto irregular = CDataManager::IrregularData();
    // Turns a grade counted from 1 into a toggle index counted from 0. A highest grade of 2 gives
    // index 1 and so difficulty 2 below; a grade of 0 or missing data ends at the first toggle,
    // and anything above 3 at the last.
    const int top = std::clamp((irregular ? irregular->GetMaxGrade(m_GroupID) : 1) - 1, 0, 2);
    if (m_ToggleGroupDifficulty) m_ToggleGroupDifficulty->SetIsOnWithoutNotify(top);
    m_SelectedDifficulty = top + 1;
    ShowDifficulty();
}

void CUIChaseBoard::SetDifficultyLocks() {
    const auto irregular = CDataManager::IrregularData();
    // Grade 1 has no lock, so the lock and text lists begin with grade 2, while the toggle group
    // begins with grade 1. Grade 3 is therefore entry 1 of the lists but toggle 2 of the group.
    for (int grade = 2; grade <= 3; ++grade) {
        const bool open = irregular && irregular->IsAvailGrade(m_GroupID, grade);
        const size_t i = size_t(grade - 2);
        if (i < m_objLockDifficulty.size()) CExtension::SetActive(m_objLockDifficulty[i], !open);
        if (i < m_textDifficulty.size()) CExtension::SetActive(m_textDifficulty[i], open);
        if (m_ToggleGroupDifficulty) m_ToggleGroupDifficulty->SetInteractable(grade - 1, open);
    }
}

void CUIChaseBoard::OnClickLockedDifficulty() { SayOnBoard("SYS_IRR_CHASE_32"); }

void CUIChaseBoard::OnToggleDifficulty(int index) {
    // Three toggles stand for difficulties 1 to 3; any other index leaves the choice unchanged.
    if (index < 0 || index > 2) return;
    m_SelectedDifficulty = index + 1;
    ShowDifficulty();
}

// Looks up the chase row for the group and difficulty and draws the preview from it. Without a row
// the numbers show 0 and the reward slots are hidden, while the boss picture stays as it was. The
// row is kept, because posting and the reward popup use it as well.
void CUIChaseBoard::ShowDifficulty() {
    m_ChaseTemplet = IrregularTables::Instance().GetIrregularChaseTemplet(m_GroupID, m_SelectedDifficulty);
    const auto dungeon =
        m_ChaseTemplet ? StageTables::Instance().GetDungeonTemplet(m_ChaseTemplet->DungeonID) : nullptr;
    if (m_ChaseTemplet) ShowChaseBoss(m_thumbnailBoss, m_ChaseTemplet->ID);
    CExtension::SetText(m_textBossRecommendBattlePower, Format("{0} : {1}", GetML("SYS_RECOMMEND_BATTLEPOWER"),
                                                               dungeon ? dungeon->RecommendBattlePower : 0));
    CExtension::SetText(m_textTryCount, GetML("SYS_IRR_CHASE_37", m_ChaseTemplet ? m_ChaseTemplet->MaxJoinCnt : 0));
    CExtension::SetText(m_textTrackerCount, Format("-{0}", m_ChaseTemplet ? m_ChaseTemplet->RequireChaseTicket : 0));
    ShowChaseRewards(m_RewardItemSlots, m_ChaseTemplet);
}

void CUIChaseBoard::OnToggleBattle(int index) {
    m_SelectedBattleOpenTab = index;
    UpdateBossList();
}

void CUIChaseBoard::UpdateBossList() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) return;
    // Both lists are fetched whichever tab is open, since the headers show both counts.
    const auto progress = irregular->GetChaseInProgress(m_GroupID);
    const auto open = irregular->GetChaseInOpen(m_GroupID);
    // Tab 1 shows the open bosses and any other index those in progress. The list is taken anew,
    // in the order the data gives it, so an order set by OnChangeSort lasts only until the next
    // call.
    m_Datas = m_SelectedBattleOpenTab == 1 ? open : progress;
    if (m_ScrollView) m_ScrollView->SetData(m_Datas);
    CExtension::SetActive(m_objEmpty, m_Datas.empty());
    for (const auto& text : m_toggleHeaderLeft)
        CExtension::SetText(text, GetML("SYS_IRR_CHASE_20", progress.size(), m_maxProgress));
    for (const auto& text : m_toggleHeaderRight) CExtension::SetText(text, GetML("SYS_IRR_CHASE_21", open.size()));
}

void CUIChaseBoard::OnClickSort() {
    if (const auto popup = CUIManager::Instance().GetUI<CUIChaseSortPopup>())
        popup->Open(Guard([this](int type, bool descending) { OnChangeSort(type, descending); }));
}

// Sorts by one numeric key and then brings the player's own bosses to the front. The entries must
// not be null, because both steps read them.
void CUIChaseBoard::SortBosses(std::vector<Shared<CUIChaseBoardData>>& bosses, int type, bool descending) {
    const auto key = [type](const Shared<CUIChaseBoardData>& boss) -> int64_t {
        switch (type) {
            case 0: return boss->m_Templet ? boss->m_Templet->DungeonDifficult : 0;
            case 1: return boss->BossHP;
            case 2: return boss->RemainTime().Ticks();
            default: return 0;
        }
    };
    // The direction is chosen inside the comparison, so equal bosses keep their order both ways,
    // which turning round a sorted list would not do. An unknown type skips the sort but still
    // puts the player's bosses first.
    if (type >= 0 && type <= 2)
        std::ranges::stable_sort(
            bosses, [&](const auto& a, const auto& b) { return descending ? key(a) > key(b) : key(a) < key(b); });
    // The partition is stable, so both halves stay sorted. With health 30 for another player's
    // boss and 50 and 10 for the player's own, rising order ends as 10, 50, 30.
    std::ranges::stable_partition(bosses, [](const auto& boss) { return boss->IsMine(); });
}

void CUIChaseBoard::OnChangeSort(int type, bool descending) {
    if (m_Datas.empty()) return;
    SortBosses(m_Datas, type, descending);
    if (m_ScrollView) m_ScrollView->SetData(m_Datas);
}

void CUIChaseBoard::OnClickPost() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular || !m_ChaseTemplet) return;
    // A log count equal to the limit still passes; only one above it is refused, here and in
    // OnClickEntry alike. The checks run in turn, so the player is told just the first reason that
    // applies.
    if (irregular->GetChaseLogByGroupID(m_GroupID) > m_MaxLogAllowPostAndJoin) return SayOnBoard("SYS_IRR_CHASE_61");
    if (!irregular->AvailPostChaseByGroup(m_GroupID, m_maxProgress))
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_CHASE_31", m_maxProgress), 2));
    if (CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_IRREGULAR_CHASE) < m_ChaseTemplet->RequireChaseTicket)
        return SayOnBoard("SYS_NOT_ENOUGH_DUNGEON_TICKET");
    Run(CoPost());
}

Routine CUIChaseBoard::CoPost() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular || !m_ChaseTemplet) co_return;
    // The player's bosses are noted before the request, because the new one is recognised
    // afterwards only by being absent from this list.
    const std::vector<std::string> before = irregular->GetMyBossUIDs();
    CWebREQ_IrregularChasePost request;
    request.ChaseID = m_ChaseTemplet->ID;
    if (co_await CNetwork::Request(request)) AnswerSteps::RefreshTopBar();
    // The lists must be loaded again before the comparison below, and this is done even when the
    // post failed; with no new boss nothing is entered.
    co_await irregular->RequestIrregularInfo();
    UpdateBossList();
    // If the list held 11 before and holds 11 and 12 now, 12 is entered. The UIDs are text here,
    // so one that does not read as a number is passed over, and the search ends at the first new
    // one.
    for (const std::string& uid : irregular->GetMyBossUIDs()) {
        if (std::ranges::count(before, uid) > 0) continue;
        // A boss posted a moment ago is entered at once.
        if (const auto number = ParseInt64(uid)) OnClickEntry(*number);
        break;
    }
}

void CUIChaseBoard::OnClickEntry(int64_t bossUID) {
    const auto irregular = CDataManager::IrregularData();
    const auto boss = irregular ? irregular->GetChaseBossData(bossUID) : std::nullopt;
    // This also covers missing irregular data, so the calls on it further down need no test of
    // their own.
    if (!boss) return CDebug::LogErrorFormat("chase boss not found {0}", bossUID);
    const auto chase = IrregularTables::Instance().GetIrregularChaseTemplet(boss->ChaseID);
    if (!chase) return CDebug::LogErrorFormat("CIrregularChaseTemplet not found {0}", boss->ChaseID);
    // The check uses the boss's own chase row and not the difficulty chosen on the board, which
    // may differ. A boss of difficulty 3 is refused while the highest grade in its group is 2.
    if (irregular->GetMaxGrade(chase->GroupID) < chase->DungeonDifficult) return SayOnBoard("SYS_IRR_CHASE_32");
    if (irregular->GetChaseLogByGroupID(chase->GroupID) > m_MaxLogAllowPostAndJoin)
        return SayOnBoard("SYS_IRR_CHASE_61");
    if (const auto detail = CUIManager::Instance().GetUI<CUIChaseDetail>()) detail->Open(bossUID);
}

// Asks the server for the boss before offering to give it up, as the ranking in the answer
// decides. An empty ranking ends in a message; otherwise the popup opens, and its confirmation
// leads through OnClickGiveUpConfirm to CoGiveUp.
void CUIChaseBoard::OnClickGiveUp(int64_t bossUID) {
    CWebREQ_IrregularChaseBossInfo request;
    request.BossUID = std::to_string(bossUID);
    request.UseRequestLock = false;
    CNetwork::Request(request, Guard([this, bossUID](Shared<CWebRES_IrregularChaseBossInfo> answer) {
                          if (answer->RankingList.empty()) return SayOnBoard("SYS_IRR_CHASE_50");
                          if (const auto popup = CUIManager::Instance().GetUI<CUIChaseGiveUpPopUp>())
                              popup->Open(bossUID, Guard([this](int64_t uid) { OnClickGiveUpConfirm(uid); }));
                      }));
}

void CUIChaseBoard::OnClickGiveUpConfirm(int64_t bossUID) { Run(CoGiveUp(bossUID)); }

Routine CUIChaseBoard::CoGiveUp(int64_t bossUID) {
    CWebREQ_IrregularChaseBossGiveUp request;
    request.BossUID = std::to_string(bossUID);
    // The list is drawn again only after a successful answer; after a failed one it stays as it
    // was.
    if (co_await CNetwork::Request(request)) UpdateBossList();
}

void CUIChaseBoard::OnClickRefresh() {
    const DateTime now = CPlayer::ServerTime_RealTime();
    if (now <= m_NextRefresh)
        return CUIManager::Instance().SimpleCommonMessage(
            GetML("SYS_IRR_CHASE_33", CUtilUI::GetRemainTimeText(m_NextRefresh - now)), {}, 2,
            SIMPLE_MESSAGE_POS::CENTER);
    // The next time is set before the request starts, so tapping again during the wait is refused,
    // and a failed request uses up the wait too. With a cool time of 10 seconds, a tap at second
    // 100 allows the next after 110, and one at 104 is told that 6 remain.
    m_NextRefresh = now + TimeSpan::FromSeconds(CIrregularData::REFRESH_COOL_TIME);
    Run(CoRefresh());
}

Routine CUIChaseBoard::CoRefresh() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) co_return;
    // The list is read from the irregular data, so the request has to finish before it is drawn.
    co_await irregular->RequestIrregularInfo();
    UpdateBossList();
}

void CUIChaseBoard::RefreshUI() { Run(CoRefreshAll()); }

Routine CUIChaseBoard::CoRefreshAll() {
    const auto irregular = CDataManager::IrregularData();
    if (!irregular) co_return;
    co_await irregular->RequestIrregularInfo();
    co_await irregular->RequestIrregularRestoreTicket();
    // The top bar comes last, once the request to restore tickets has finished, so that it does
    // not show the count from before.
    AnswerSteps::RefreshTopBar();
}

// Opens the detail straight from a chase ID, without the checks and the post request that
// OnClickPost and CoPost go through.
void CUIChaseBoard::TutorialPost(int chaseID) {
    if (const auto detail = CUIManager::Instance().GetUI<CUIChaseDetail>()) detail->OpenTutorial(chaseID);
}

void CUIChaseBoard::OnClickRewardInfo() {
    if (!m_ChaseTemplet) return;
    // The popup gets the same reward ID that fills the slots of the preview, so both describe the
    // chosen difficulty.
    if (const auto popup = CUIManager::Instance().GetUI<CUIRewardInfoPopup>()) popup->Open(m_ChaseTemplet->Reward_Win);
}

void CUIChaseBoard::OnClickShop() { CUIManager::MoveWindow(MENU_STATE::IRREGULAR_POINT_EXCHANGE); }
