/*
 * Decides at a battle's result whether a repeat run goes on, waits out a countdown, and then
 * requests the next battle and loads its scene. CheckRepeatBattle counts the battle, raises the
 * manager's end flag with a reason text when the run has to stop, and picks one of three routines:
 * the closing reward popup, the same dungeon again, or its successor. The flag can also be raised
 * during a countdown, so both start routines read it again after their wait. Run state sits in
 * static members of the manager, while the reason text and the toggle belong to this window.
 */
#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/layout_groups.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/dungeon_modes.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/request_builders.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/battle/repeat_auto_continue.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/repeat_battle_windows.h"
#include "ui/battle/repeat_power_saving.h"
#include "ui/battle/result_window.h"
#include "ui/controls/text.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

// How a result carries a repeat run on to its next battle, or ends it.

namespace {

using RM = CRepeatBattleManager;

// The row can be empty, which is why the two mode tests below check it before reading the mode.
Row<CDungeonTemplet> CurrentDungeon() { return StageTables::Instance().GetDungeonTemplet(CPlayer::CurrentDungeonID); }

bool IsTowerRun(Row<CDungeonTemplet> dungeon) { return dungeon && CExtension::IsTowerModes(dungeon->DungeonMode); }

bool IsContinuingRun(Row<CDungeonTemplet> dungeon) {
    return dungeon && CExtension::IsStoryAutoContinueModes(dungeon->DungeonMode);
}

// Reads the row without a test, so callers must pass one that exists. Holding exactly the price is
// enough: 10 tickets against a price of 10 pass, 9 do not.
bool CanPay(Row<CDungeonTemplet> dungeon) {
    return CPlayer::GetTicketQuantity(dungeon->RequireTicket) >= dungeon->GetRequireValue();
}

/// Sends the start of a battle and loads its scene when the answer comes.
void StartBattle(Row<CDungeonTemplet> dungeon, bool becomeCurrent) {
    // The callback runs after this function has returned, so it captures these values by copy and
    // needs neither the row nor the locals.
    const int id = dungeon->ID;
    const int sideStory = dungeon->SideStoryID;
    const std::string scene = std::to_string(dungeon->SceneID);
    RequestBuilders::ReqDungeonStart(
        id,
        [id, sideStory, scene, becomeCurrent](Shared<CWebRES_DungeonStart>) {
            // The ids move only when the answer is here; until then CurrentDungeon still gives the
            // battle just finished. Callers that have already moved them pass false.
            if (becomeCurrent) {
                CPlayer::CurrentDungeonID = id;
                CPlayer::CurrentSideStoryID = sideStory;
            }
            CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, scene);
        },
        false, false, 0, true);
}

}  // namespace

// Adds one battle's rewards to the run's list. The list is made on first use and handed on to
// later battles, and the reward popups show it at the end of the run.
void CUIResultWindow::SaveRepeatBattleReward(const std::vector<Shared<CUIRewardInfo>>& lines) {
    if (!RM::RepeatRewardInfosList) RM::RepeatRewardInfosList = MakeShared<RewardInfoList>();
    RewardInfoList kept;
    for (const auto& line : lines)
        if (line && !IsAnyOf(line->m_eType, UI_REWARD_ITEM_TYPE::UIT_CHAR_EXP, UI_REWARD_ITEM_TYPE::UIT_ACC_EXP,
                             UI_REWARD_ITEM_TYPE::UIT_ETC))
            kept.push_back(line);
    // Puts first rewards in front and keeps the order inside both groups: a, B, c, D with B and D
    // as first rewards becomes B, D, a, c.
    std::ranges::stable_partition(kept, [](const auto& line) { return line->m_bFirstReward; });
    CUtilUI::GetSumRewardDataList(kept, *RM::RepeatRewardInfosList);
}

// Each check is skipped once the end flag is up, so the earliest reason found is the one the
// player reads.
void CUIResultWindow::CheckRepeatBattle(bool won) {
    const Row<CDungeonTemplet> current = CurrentDungeon();
    // Counted before the limit is compared. With a limit of 3, the third battle raises the count
    // from 2 to 3, and 3 >= 3 ends the run.
    ++RM::CurrentRepeatCount;
    const Row<CDungeonTemplet> next = CExtension::GetAutoContinueNextDungeonTemplet(current);
    const auto requestEnd = [this](std::string_view reason) {
        RM::IsRepeatBattleEndCall = true;
        m_RepeatRewardInfoString = GetML(reason);
    };
    if (!RM::IsRepeatBattleEndCall && current && CPlayer::ItemInventory().IsInventoryFull(true) &&
        current->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL)
        requestEnd("SYS_AUTO_BATTLE_END_02");
    if (!RM::IsRepeatBattleEndCall &&
        (!next || RM::CurrentRepeatCount >= RM::RepeatMaxCount || (current && current->MoveToField)))
        requestEnd(current && current->IsPVE() ? "SYS_AUTO_BATTLE_END_05" : "SYS_AUTO_BATTLE_END_03");
    // The price tested is that of the dungeon to come, not of the one just finished.
    if (!RM::IsRepeatBattleEndCall && next && !CanPay(next))
        requestEnd(next->RequireTicket != TICKET_TYPE::TICKET_STAMINA ? "SYS_AUTO_BATTLE_END_06"
                                                                      : "SYS_AUTO_BATTLE_END_01");

    const bool longRun = IsTowerRun(current) || IsContinuingRun(current);
    const bool keepOnAfterDefeat = RM::GetDevicePref(RM::KEY_DEFEAT_RESTART) == 1;
    // A defeat ends the run unless the device preference is 1, and in a tower or story run it ends
    // it regardless of the preference. A defeat alone sets neither the flag nor a reason text.
    if (RM::IsRepeatBattleEndCall || (!won && !keepOnAfterDefeat) || RM::CurrentRepeatCount >= RM::RepeatMaxCount ||
        (!won && longRun))
        Run(SetRepeatBattleEndReward());
    else if (longRun)
        Run(RepeatBattleNextStartCount());
    else
        Run(RepeatBattleStartCount());
}

void CUIResultWindow::RepeatBattleEnd() { RM::CloseRunScreens(); }

// Closes the run's screens before the popup opens. The run is cleared only when the popup answers
// true; the toggle is redrawn in both cases.
Routine CUIResultWindow::SetRepeatBattleEndReward() {
    RepeatBattleEnd();
    const bool cleared = co_await CUIManager::Instance().GetUI<CUIRepeatBattleRewardPopup>()->Open(
        true, RM::RepeatRewardInfosList, nullptr, m_RepeatRewardInfoString);
    if (cleared) RM::ClearRepeatBattle();
    UpdateAutoContinue();
}

void CUIResultWindow::SetBannerBlock(bool block) {
    if (CDungeonScene* scene = CDungeonScene::Instance(); scene && scene->RepeatBattleInfo)
        scene->RepeatBattleInfo->SetBlock(block);
}

// Starts the same dungeon again after the count popup. A false answer from that popup leaves the
// routine before any request is sent.
Routine CUIResultWindow::RepeatBattleStartCount() {
    SetBannerBlock(true);
    const bool go = co_await CUIManager::Instance().GetUI<CUIRepeatBattleCount>()->Open();
    if (!go) co_return;
    SetBannerBlock(false);
    // The flag may have gone up while the count was open. Both flags are lowered before the reward
    // popup is awaited, so code that runs while it is open no longer sees a run.
    if (RM::IsRepeatBattle && RM::IsRepeatBattleEndCall) {
        RM::IsRepeatBattle = false;
        RM::IsRepeatBattleEndCall = false;
        const bool closed = co_await CUIManager::Instance().GetUI<CUIRepeatBattleRewardPopup>()->Open(
            true, RM::RepeatRewardInfosList, nullptr, "");
        if (closed && RM::RepeatRewardInfosList) RM::RepeatRewardInfosList->clear();
        co_return;
    }
    if (const Row<CDungeonTemplet> current = CurrentDungeon()) StartBattle(current, false);
}

Routine CUIResultWindow::RepeatBattleNextStartCount() {
    SetBannerBlock(true);
    // The window's own dungeon picks the kind of countdown here and later the team, while the
    // successor is looked up from the player's current dungeon.
    const Row<CDungeonTemplet> windowDungeon =
        m_CurrentDungeonData ? StageTables::Instance().GetDungeonTemplet(m_CurrentDungeonData->DungeonID) : nullptr;
    if (IsContinuingRun(windowDungeon)) {
        // Kept in a member so that UpdateAutoContinue can stop the countdown from outside this
        // routine.
        m_CoAutoContinueCount = Run(AutoContinueCount());
        co_await m_CoAutoContinueCount;
    } else {
        const bool go = co_await CUIManager::Instance().GetUI<CUIRepeatBattleCount>()->Open();
        if (!go) co_return;
    }
    SetBannerBlock(false);
    if (RM::IsRepeatBattle && RM::IsRepeatBattleEndCall) {
        // A run started from this result has tallied nothing yet, and may have no list at all.
        if ((RM::RepeatRewardInfosList && !RM::RepeatRewardInfosList->empty()) || !m_RepeatRewardInfoString.empty()) {
            const bool closed = co_await CUIManager::Instance().GetUI<CUIRepeatBattleRewardPopup>()->Open(
                true, RM::RepeatRewardInfosList, nullptr, m_RepeatRewardInfoString);
            if (!closed) co_return;
        }
        RM::ClearRepeatBattle();
        // Comes after the clear because it reads the run's flags to choose between the on and off
        // looks.
        UpdateAutoContinue();
        co_return;
    }

    const Row<CDungeonTemplet> next = CExtension::GetAutoContinueNextDungeonTemplet(CurrentDungeon());
    if (!next) co_return;
    // A successor that cannot be made present stops here; the result stays open with its exits.
    const Shared<bool> ready = MakeShared<bool>(false);
    // The flag is shared with the callback, so a late call still writes to live memory even if
    // this routine is gone.
    co_await CUtils::EnsureDungeonSceneAsync(next->ID, [ready](bool isReady) { *ready = isReady; });
    if (!*ready) co_return;
    *ready = false;
    co_await CUtils::EnsureDungeonTestBundlesAsync(next->ID, [ready](bool isReady) { *ready = isReady; });
    if (!*ready) co_return;

    CDeck& decks = CPlayer::Deck();
    // A scenario battle takes no supporter and skips the team choice below. Its ids move with the
    // answer, hence the true.
    if (next->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        decks.SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
        if (const Shared<CCharacterDeck> deck = decks.GetDeck()) deck->RemoveSupporter();
        StartBattle(next, true);
        co_return;
    }
    CPlayer::CurrentDungeonID = next->ID;
    CPlayer::CurrentSideStoryID = next->SideStoryID;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // A dungeon without a progress entry gets a blank one with no missions cleared, so the lookup
    // that follows can find it.
    if (!dungeons.GetDungeonData(next->ID))
        dungeons.SetDungeonNextData(next->ID, WSDungeonData{.DungeonID = next->ID, .MissionClear = {0, 0, 0}});
    const Shared<CDungeonData> progress = dungeons.GetDungeonData(next->ID);
    // The story team needs a story run and a spawn list that is not empty. A tutorial uses it even
    // when already cleared; other modes use it only until the first clear.
    const bool storyTeam = IsContinuingRun(windowDungeon) && progress && !progress->StoryTeamSpawnList.empty() &&
                           (next->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_TUTORIAL || !progress->IsClear());
    if (storyTeam) {
        decks.MakeSideStoryDeck(next->StoryTeamSpawnList);
        decks.SetTeamType(DUNGEON_TEAM_TYPE::SideStory);
    } else {
        decks.SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
    }
    StartBattle(next, false);
}

// With COUNT_NUM at 3 the text shows 3, 2, 1, a second each. The end flag is read before each
// number; if it goes up during the last second, the caller's own check catches it.
Routine CUIResultWindow::AutoContinueCount() {
    for (int count = COUNT_NUM; count >= 1; --count) {
        if (RM::IsRepeatBattleEndCall) co_return;
        m_AutoContinueCountText->SetText(GetML("SYS_AUTO_BATTLE_INSEC", count));
        co_await WaitSeconds(1);
    }
}

void CUIResultWindow::UpdateAutoContinue() {
    m_CoAutoContinueCount.Stop();
    m_CoAutoContinueCount = {};
    const Row<CDungeonTemplet> next = CExtension::GetAutoContinueNextDungeonTemplet(m_DungeonTemplet);
    // Outside the level modes the successor must lie in the same area: a stage of area 3 that
    // leads into area 4 hides the toggle.
    const bool shown = m_DungeonTemplet && CExtension::IsStoryAutoContinueModes(m_DungeonTemplet->DungeonMode) &&
                       next &&
                       (CExtension::IsLevelAutoContinueModes(m_DungeonTemplet->DungeonMode) ||
                        next->AreaID == m_DungeonTemplet->AreaID) &&
                       CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_AUTO_CONTINUE);
    CExtension::SetActive(m_AutoContinueObject, shown);
    if (!shown) return;
    const bool on = RM::IsRepeatBattle && !RM::IsRepeatBattleEndCall;
    CExtension::SetActive(m_AutoContinueOn, on);
    CExtension::SetActive(m_AutoContinueOff, !on);
    // The countdown overwrites this text, so it is put back to the full number.
    if (on) m_AutoContinueCountText->SetText(GetML("SYS_AUTO_BATTLE_INSEC", COUNT_NUM));
}

void CUIResultWindow::PlaceAutoContinue(bool onRewardPage) {
    if (!m_AutoContinueObject) return;
    // The first parent is remembered before any move, since it is the place to return to.
    if (!m_AutoContinueInfoPlace) m_AutoContinueInfoPlace = m_AutoContinueObject->Parent();
    const Handle<Node> rewardPlace = m_ResultReward ? m_ResultReward->GetNode()->FindByName("RewardButtons") : nullptr;
    const Handle<Node> place = onRewardPage && rewardPlace ? rewardPlace : m_AutoContinueInfoPlace;
    if (!place || m_AutoContinueObject->Parent() == place) return;
    m_AutoContinueObject->SetParent(place, false);
    // Over the reward page's buttons and flush with them, or at the end of the information's column as it was laid.
    const Handle<RowLayoutGroup> row = m_AutoContinueObject->GetComponent<RowLayoutGroup>();
    // Read once, on the first move, while the row still has its original alignment.
    if (row && !m_AutoContinueInfoAlignment) m_AutoContinueInfoAlignment = row->ChildAlignment();
    if (place == rewardPlace) {
        m_AutoContinueObject->SetAsFirstSibling();
        if (row) row->SetChildAlignment(Alignment::MiddleRight);
    } else {
        m_AutoContinueObject->SetAsLastSibling();
        if (row && m_AutoContinueInfoAlignment) row->SetChildAlignment(*m_AutoContinueInfoAlignment);
    }
}

void CUIResultWindow::OnClickAutoContinue() {
    const Row<CDungeonTemplet> next = CExtension::GetAutoContinueNextDungeonTemplet(m_DungeonTemplet);
    if (!next) return;
    if (CPlayer::ItemInventory().IsInventoryFull(true) && next->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL)
        return;
    if (!CanPay(next)) {
        CUIManager::Instance().GetUI<CUIBuyTicketPopup>()->Open(next->RequireTicket);
        return;
    }
    // One button serves both ways: it ends a run in progress, or opens the settings when there is
    // none.
    if (RM::IsRepeatBattle) {
        Run(SetRepeatBattleEndReward());
        return;
    }
    Run(OpenPopup());
}

Routine CUIResultWindow::OpenPopup() {
    if (!m_DungeonTemplet) co_return;
    const Row<CDungeonTemplet> dungeon = m_DungeonTemplet;
    if (!co_await CUIManager::Instance().GetUI<CUIAutoContinueBattleSettingPopup>()->Open(dungeon->ID, true)) co_return;
    // In a level mode the battle just won counts as the first of the run; its rewards were shown by this result.
    if (CExtension::IsLevelAutoContinueModes(dungeon->DungeonMode)) RM::CurrentRepeatCount = 1;
    if (CDungeonScene* scene = CDungeonScene::Instance()) scene->CheckRepeatBattle();
    // Must come before the new countdown starts, because it stops whatever countdown the member
    // holds.
    UpdateAutoContinue();
    Run(RepeatBattleNextStartCount());
}
