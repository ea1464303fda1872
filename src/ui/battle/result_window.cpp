/*
 * Builds the information page that follows a dungeon battle, or the defeat page in its place after
 * a loss. Open stores the outcome and the scene's dungeon and opens the window; OnOpen then resets
 * the page, fills it and updates the player's dungeon progress. The filling goes from general to
 * particular: common texts, a common layout, a switch on the dungeon mode that shows or hides
 * panels and buttons, and last the ticket badges, which depend on the buttons still in sight. The
 * reward lists and the dungeon-complete answer are read from members, so they have to be filled
 * before the window opens, and they last until OnClose.
 */
#include "ui/battle/result_window.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/battle/hud_mission_info.h"

#include "assets/sound_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/collections.h"
#include "foundation/dungeon_modes.h"
#include "foundation/node_helpers.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "ui/battle/contribution_window.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/result_defeat_info.h"
#include "ui/battle/result_mode_panels.h"
#include "ui/battle/result_reward.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/reward_info.h"
#include "ui/display/time_texts.h"
#include "ui/team/guide_quest_banner.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>
#include <utility>
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "features/tutorial/tutorial_manager.h"

// The result window: what it holds, how it opens and the information page of each mode.

namespace {

using enum DUNGEON_MODE;

// Initialize keeps the answer in m_IsAdventure, which selects the labelled name block in
// SetDungeonNameTexts. DM_IRREGULAR_INFILTRATE uses that block too but is added there, not here.
bool IsAdventureStyle(DUNGEON_MODE mode) {
    return IsAnyOf(mode, DM_NORMAL, DM_SIDESTORY, DM_RAID_1, DM_RAID_2, DM_EVENT, DM_TUTORIAL, DM_EXPLORATION_NORMAL,
                   DM_EXPLORATION_SPOT_BOSS, DM_EXPLORATION_MAIN_BOSS, DM_ADVENTURE_MISSION, DM_ADVENTURE_CHALLENGE);
}

// Callers test the row before they read it, since a stage need not have a next one.
Row<CDungeonTemplet> DungeonOf(int id) { return StageTables::Instance().GetDungeonTemplet(id); }

// The record may be null; HasEntriesLeft and LimitText each have an answer for that case.
Shared<CDungeonData> ProgressOf(int id) { return CDungeonDataManager::Instance().GetDungeonData(id); }

template <class T>
void Show(const Handle<T>& target, bool on) {
    CExtension::SetActive(target, on);
}

// A null handle counts as hidden, so the node is read only behind the first test.
bool IsShown(Handle<Button> button) { return button && button->GetNode()->IsActive(); }

/// Whether a dungeon with a daily limit may be entered once more today; without a progress record it may not.
bool HasEntriesLeft(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return false;
    // A LimitType of 0 answers before the progress lookup, so an unlimited stage stays open even
    // without a record.
    if (dungeon->LimitType == 0) return true;
    const Shared<CDungeonData> progress = ProgressOf(dungeon->ID);
    // With a LimitCount of 3, two clears today still allow an entry and three do not.
    return progress && progress->ClearCountDaily < dungeon->LimitCount;
}

/// "{0}/{1}": the entries left today and the daily limit. The first is empty without a progress record.
std::string LimitText(Row<CDungeonTemplet> dungeon) {
    const Shared<CDungeonData> progress = ProgressOf(dungeon->ID);
    // With a limit of 3 and one clear today the text is "2/3"; without a record it is "/3".
    const std::string left = progress ? std::to_string(dungeon->LimitCount - progress->ClearCountDaily) : "";
    return Format("{0}/{1}", left, dungeon->LimitCount);
}

// Adds up the lines of one item type, skipping null lines and those whose reward type is not
// RT_NORMAL. Normal lines of 10 and 5 with a line of 3 of another reward type give 15.
int64_t SumOf(const RewardInfoList& lines, UI_REWARD_ITEM_TYPE type) {
    int64_t sum = 0;
    for (const auto& line : lines)
        if (line && line->m_eType == type && line->m_eRewardType == REWARD_TYPE::RT_NORMAL) sum += line->m_nValue;
    return sum;
}

}  // namespace

void CUIResultWindow::Open(bool bClear) {
    m_IsClear = bClear;
    const CDungeonScene* scene = CDungeonScene::Instance();
    // Without a scene the dungeon row stays empty. The later steps test for that, and
    // SetResultInfo then shows a reduced page.
    m_DungeonTemplet = scene ? scene->DungeonTemplet : Row<CDungeonTemplet>();
    m_CurrentDungeonData = m_DungeonTemplet ? ProgressOf(m_DungeonTemplet->ID) : nullptr;
    Initialize(m_DungeonTemplet, bClear);
    // A cleared run goes on at the end of the presentation; a lost one is decided as soon as the window is up, which
    // may be a few frames later, after the change of screen.
    m_CheckRepeatOnOpen = CRepeatBattleManager::IsRepeatBattle && !bClear;
    // Comes last because OnOpen reads the outcome, the dungeon and the repeat flag set above.
    OpenUI();
}

void CUIResultWindow::Initialize(Row<CDungeonTemplet> dungeon, bool bClear) {
    m_IsAdventure = dungeon && IsAdventureStyle(dungeon->DungeonMode);
    // A loss drops the reward lines. After a win they are kept, because SetPveCounters still has
    // to add them up.
    if (!bClear) {
        m_CUIRewardInfoList.clear();
        m_DailyRewardInfoList.clear();
        m_SideStoryRewardInfoList.clear();
    }
    // The popup is optional in the layout, hence the test; one left open would otherwise stay up
    // with the new result.
    if (m_ScenarioDungeonStartPopup) m_ScenarioDungeonStartPopup->Close();
    Show(m_GuildRaidBattleRecordButton, false);
    Show(m_ChaseBattleRecordButton, false);
}

void CUIResultWindow::OnOpen() {
    // The reset has to come first: SetResultInfo shows some of the same roots again, and a later
    // reset would hide them.
    InfoReset();
    SetResultInfo();
    SetResultEndDungeonData();
    // The exchange reads the flag and clears it in one step, so one Open leads to at most one
    // check for a lost repeat run.
    if (std::exchange(m_CheckRepeatOnOpen, false)) CheckRepeatBattle(false);
}

void CUIResultWindow::InfoReset() {
    // Both flags describe a single result, so values from the previous one must not reach this
    // page.
    m_IsDirectExit = false;
    m_HaveMission = false;
    for (const Handle<Node> node :
         {m_MissionStarRoot, m_DungeonInfoRoot, m_TurnRoot, m_AccountRoot, m_ExerciseObject, m_LeftTopUIObj})
        Show(node, false);
    Show(m_GuildRaidBattleRecordButton, false);
    Show(m_ChaseBattleRecordButton, false);
}

int CUIResultWindow::GetPlaySecond() const {
    // The answer counts in milliseconds and the division drops the rest: 95800 becomes 95 seconds.
    // A missing answer or a play time of 0 falls through to the scene's own clock.
    if (m_ResDungeonComplete && m_ResDungeonComplete->PlayTime > 0) return int(m_ResDungeonComplete->PlayTime / 1000);
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene ? int(std::floor(scene->TimeTotalPlay)) : 0;
}

void CUIResultWindow::SetResultInfo() {
    // The window is reused, so the pages, popups and menus an earlier result may have left up are
    // put away before either outcome is shown.
    m_ResultReward->Close();
    PlaceAutoContinue(false);
    Show(m_ContributionPopup, false);
    Show(m_ContributionScrollPopup, false);
    Show(m_ResultInfoRoot, false);
    Show(m_FailMenu, false);
    if (m_GuideQuestGroup) m_GuideQuestGroup->HideAll();
    Show(m_ExerciseObject, false);
    // The effects go away with the interface when the player hides it, so each new result turns
    // them on again.
    for (const Handle<Node> effect : m_Effects) Show(effect, true);

    // A loss ends here. The fail menu receives the dungeon row, which may be empty, and neither
    // the information page nor its presentation starts.
    if (!m_IsClear) {
        Show(m_FailMenu, true);
        m_FailMenu->SetData(m_DungeonTemplet);
        return;
    }

    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Enter_ResultWindow");
    Show(m_ResultInfoRoot, true);
    Show(m_ButtonsObj, false);
    SetMVPText();

    if (!m_DungeonTemplet) {
        // Without a dungeon there is nothing to tell but the way out.
        Log::Error("The result window opened without a dungeon");
        // The layout turns both buttons on, so they are hidden after it; no dungeon is known to
        // repeat or to follow. The presentation still runs, as it does for a normal result.
        SetCommonLayout();
        Show(m_RetryButton, false);
        Show(m_NextButton, false);
        Run(StartResultInfo());
        return;
    }
    const DUNGEON_MODE mode = m_DungeonTemplet->DungeonMode;
    SetDungeonNameTexts(mode);
    // Read once so that the time text and the counters show the same value.
    const int seconds = GetPlaySecond();
    m_TimeText->SetText(CUtilUI::GetTimeTextFromSecond(seconds));
    Show(m_TimeText, true);
    SetPveCounters(mode, seconds);

    if (m_DungeonMissionInfo) {
        // The flag follows the dungeon's mission list, not what was cleared, so a stage whose
        // missions all failed still lists them.
        m_HaveMission = !m_DungeonTemplet->ClearMissionIDList.empty();
        m_DungeonMissionInfo->SetData(*m_DungeonTemplet, m_MissionClears, m_NewMissionClears, true);
        // A stage without missions has no rows to list.
        m_DungeonMissionInfo->GetNode()->SetActive(m_HaveMission);
    } else {
        m_HaveMission = false;
    }

    // Must run before SetModeInfo. It hides the mode panels and shows both buttons, which would
    // undo the mode's choices if the order were reversed.
    SetCommonLayout();
    // DM_GUILD_DUNGEON and DM_MONAD_BATTLE_2 return false. Their panels go on with the
    // presentation themselves, so the badges, StartResultInfo and the auto-continue update are
    // skipped; starting them here as well would run two presentations.
    if (!SetModeInfo(mode)) return;

    // A normal stage with MoveToField offers the next area; SetDefaultModeInfo hides the
    // next-stage button for the same flag, so the two do not appear together.
    Show(m_NextAreaButton, mode == DM_NORMAL && m_DungeonTemplet->MoveToField);
    // The badges wait until the mode has settled the buttons, because SetButtonTicket leaves a
    // hidden button without a badge.
    SetButtonTicket(m_RetryButton, m_RetryButtonTicketObject, m_RetryButtonTicketImage, m_RetryButtonTicketText,
                    m_DungeonTemplet);
    // With MoveToField set the row stays empty, which makes SetButtonTicket hide the next button's
    // badge.
    const Row<CDungeonTemplet> next =
        m_DungeonTemplet->MoveToField ? Row<CDungeonTemplet>() : DungeonOf(m_DungeonTemplet->NextOpenDungeonID);
    SetButtonTicket(m_NextButton, m_NextButtonTicketObject, m_NextButtonTicketImage, m_NextButtonTicketText, next);
    Run(StartResultInfo());
    UpdateAutoContinue();
}

void CUIResultWindow::SetMVPText() {
    // Stands until the lookup ends: a name or an empty text replaces it, or "002" when an
    // exception is caught.
    m_MVPText->SetText("001");
    try {
        const CDungeonScene* scene = CDungeonScene::Instance();
        // The scene is held through a pointer to const, and the cast lets GetMVP be called on its
        // team.
        CCharacterBattle* mvp = scene ? const_cast<CTeam&>(scene->m_UserTeam).GetMVP(true) : nullptr;
        m_MVPText->SetText(mvp && mvp->CharacterData ? mvp->CharacterData->Name() : "");
    } catch (const std::exception& error) {
        // The page is still built; the text tells which step failed.
        Log::Error("The MVP could not be found: {}", error.what());
        m_MVPText->SetText("002");
    }
}

// Finds the same character as SetMVPText but gives its ID for the guild raid panel, with 0 when
// there is no scene, no MVP or no character data.
int CUIResultWindow::MVPCharacterID() const {
    const CDungeonScene* scene = CDungeonScene::Instance();
    CCharacterBattle* mvp = scene ? const_cast<CTeam&>(scene->m_UserTeam).GetMVP(true) : nullptr;
    return mvp && mvp->CharacterData ? mvp->CharacterData->ID() : 0;
}

void CUIResultWindow::SetDungeonNameTexts(DUNGEON_MODE mode) {
    const std::string name = GetML(m_DungeonTemplet->NameIDSymbol);
    // One page serves every mode: the plain name line stands only where the labelled block does not.
    const bool labelled = m_IsAdventure || mode == DM_IRREGULAR_INFILTRATE;
    Show(m_PveDungeonNameText, !labelled);
    if (labelled) {
        Show(m_DungeonInfoRoot, true);
        if (m_DungeonNameText) m_DungeonNameText->SetText(name);
    } else if (m_PveDungeonNameText) {
        // These two modes name the reward: the dungeon name is put into the SYS_PVE_CLEAR_REWARD
        // text, and the labelled name is hidden.
        if (mode == DM_GOLD || mode == DM_EXP) {
            Show(m_DungeonNameText, false);
            m_PveDungeonNameText->SetText(GetML("SYS_PVE_CLEAR_REWARD", name));
        } else {
            m_PveDungeonNameText->SetText(name);
        }
    } else if (CExtension::IsAdventureLicenseMode(mode) && m_DungeonNameText) {
        // Reached only when the layout has no plain name text, since the branch before takes each
        // unlabelled mode that has one.
        m_DungeonNameText->SetText(name);
    }
}

void CUIResultWindow::SetPveCounters(DUNGEON_MODE mode, int seconds) {
    // The clear-time text is optional and stands for the whole block of counters: a layout without
    // it leaves all of them untouched.
    if (!m_ClearTimeText) return;
    Show(m_PveRewardGoldDefaultObj, false);
    Show(m_PveRewardExpDefaultObj, mode == DM_EXP);
    if (mode == DM_EXP) {
        // Item lines of 10 and 5 show as "x 15". The counter takes the place of the clear time,
        // which is hidden below.
        m_PveExpRewardCount->SetText("x " + std::to_string(SumOf(m_CUIRewardInfoList, UI_REWARD_ITEM_TYPE::UIT_ITEM)));
        Show(m_ClearTimeText, false);
    } else if (mode == DM_GOLD) {
        // Gold mode counts two things apart: the credits here and the items in the text after it.
        m_PveGoldRewardCount->SetText("x " +
                                      std::to_string(SumOf(m_CUIRewardInfoList, UI_REWARD_ITEM_TYPE::UIT_CREDIT)));
        m_PvGoldModeEXPRewardCount->SetText("x " +
                                            std::to_string(SumOf(m_CUIRewardInfoList, UI_REWARD_ITEM_TYPE::UIT_ITEM)));
        Show(m_ClearTimeText, false);
    } else {
        m_ClearTimeText->SetText(CUtilUI::GetTimeTextFromSecond(seconds));
        Show(m_ClearTimeText, true);
    }
}

void CUIResultWindow::SetCommonLayout() {
    Show(m_InfoRoot, true);
    Show(m_ResultGuildDungeon, false);
    Show(m_ResultGuildRaid, false);
    Show(m_ResultChase, false);
    Show(m_RankInfo, false);
    for (const Handle<Node> node : {m_RetryButtonTicketObject, m_NextButtonTicketObject, m_RetryButtonLimitCountObject,
                                    m_NextButtonLimitCountObject})
        Show(node, false);
    // Both buttons start visible and the modes take away what they do not offer, so a mode that
    // says nothing keeps both.
    Show(m_RetryButton, true);
    Show(m_NextButton, true);
    Show(m_NextAreaButton, false);
    for (const Handle<Node> node : {m_WorldBossSaveDataButton, m_WorldBossDeleteDataButton, m_WorldBossSaveDeck,
                                    m_SingularitySaveDeck, m_SingularitySaveDataButton, m_SingularityDeleteDataButton,
                                    m_EventBossInfo, m_ChaseInfo, m_SingularityInfo, m_GuildDungeonInfo})
        Show(node, false);
    Show(m_InfoNextButton, true);
    Show(m_LeftTopUIObj, true);
    // The toggle starts from the saved option, not from its state in the previous result.
    m_BattleWinResultToggle->SetToggleOn(COption::BattleWinResultCharacter());
}

bool CUIResultWindow::SetModeInfo(DUNGEON_MODE mode) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    // Without a scene the turn line reads 0.
    const int turns = scene ? scene->UserTurnCount() : 0;
    const auto showTurns = [&] {
        Show(m_DungeonInfoRoot, true);
        Show(m_TurnRoot, true);
        m_TurnCountText->SetText(GetML("SYS_DUNGEON_TURN_COUNT", turns));
    };
    // Looked up without regard to MoveToField, so the cases that offer a next stage test that flag
    // themselves.
    const Row<CDungeonTemplet> next = DungeonOf(m_DungeonTemplet->NextOpenDungeonID);
    switch (mode) {
        case DM_SIDESTORY:
            // A side story with no entries left today loses its retry button, and the next button
            // depends on the next stage's own limit.
            Show(m_RetryButton, HasEntriesLeft(m_DungeonTemplet));
            Show(m_NextButton, !m_DungeonTemplet->MoveToField && next && HasEntriesLeft(next));
            return true;
        case DM_RAID_1:
        case DM_RAID_2:
            showTurns();
            Show(m_NextButton, !m_DungeonTemplet->MoveToField);
            return true;
        case DM_GUILD_DUNGEON: ShowGuildDungeonInfo(); return false;
        case DM_GUILD_RAID_SUB_BOSS:
        case DM_GUILD_RAID_MAIN_BOSS: SetGuildRaidInfo(mode); return true;
        case DM_EVENT_CHALLENGE:
        case DM_WORLD_BOSS: ShowTotalDamageInfo(mode); return true;
        case DM_EVENT_BOSS:
            Show(m_RetryButton, false);
            Show(m_NextButton, false);
            ShowEventBossInfo();
            return true;
        case DM_TOWER_VERY_HARD: {
            const Row<CDungeonPVEGroupTemplet> group =
                next ? DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(next->ID)
                     : Row<CDungeonPVEGroupTemplet>();
            // The next floor opens on a day of the month. With an OpenDayOfMonth of 15 the button
            // is hidden on the 14th and shown from the 15th; without a group the day is 0, which
            // each date passes.
            const int openDay = group ? group->OpenDayOfMonth : 0;
            Show(m_NextButton, CPlayer::ServerTime_RealTime().Day() >= openDay && !m_DungeonTemplet->MoveToField);
            return true;
        }
        case DM_EXPLORATION_NORMAL:
        case DM_EXPLORATION_SPOT_BOSS:
        case DM_EXPLORATION_MAIN_BOSS:
        case DM_ADVENTURE_MISSION:
        case DM_ADVENTURE_CHALLENGE:
            showTurns();
            Show(m_RetryButton, false);
            Show(m_NextButton, false);
            return true;
        case DM_IRREGULAR_CHASE:
            // The chase mode has its own panel, so the common information gives way to it. The
            // retry button stays as the layout left it.
            Show(m_InfoRoot, false);
            Show(m_ChaseBattleRecordButton, true);
            Show(m_ChaseInfo, true);
            Show(m_NextButton, false);
            ShowChaseInfo();
            return true;
        case DM_IRREGULAR_INFILTRATE:
        case DM_MONAD_BATTLE_1:
            Show(m_RetryButton, false);
            Show(m_NextButton, false);
            return true;
        case DM_ZIVODO_DUNGEON: Show(m_NextButton, false); return true;
        case DM_MONAD_BATTLE_2: ShowSingularityInfo(); return false;
        default: SetDefaultModeInfo(next); return true;
    }
}

void CUIResultWindow::SetDefaultModeInfo(Row<CDungeonTemplet> next) {
    const bool moveToField = m_DungeonTemplet->MoveToField;
    Show(m_RetryButton, true);
    // Three things must hold: the stage does not lead to a field, it names a successor, and that
    // successor has a row.
    Show(m_NextButton, !moveToField && m_DungeonTemplet->NextOpenDungeonID != 0 && next);
    // A limit of 0 leaves the count hidden, as SetCommonLayout set it.
    if (m_DungeonTemplet->LimitCount > 0) {
        Show(m_RetryButtonLimitCountObject, true);
        m_RetryButtonLimitCountText->SetText(LimitText(m_DungeonTemplet));
    }
    if (!moveToField && next && next->LimitCount > 0) {
        Show(m_NextButtonLimitCountObject, true);
        m_NextButtonLimitCountText->SetText(LimitText(next));
    }
}

void CUIResultWindow::SetGuildRaidInfo(DUNGEON_MODE mode) {
    Show(m_InfoRoot, false);
    Show(m_RetryButton, false);
    Show(m_NextButton, false);
    // Without an answer the panel is filled with zeros.
    const int totalDamage = m_ResDungeonComplete ? m_ResDungeonComplete->TotalDamage : 0;
    const int finishPoint = m_ResDungeonComplete ? m_ResDungeonComplete->FinishPoint : 0;
    const int totalPoints = m_ResDungeonComplete ? m_ResDungeonComplete->TotalPoints : 0;
    int remainHP = 0;
    if (mode == DM_GUILD_RAID_SUB_BOSS) {
        const Shared<CGuildRaidInfo>& raid = CPlayer::Guild().m_RaidInfo;
        const int before = raid && raid->m_SelectBoss ? raid->m_SelectBoss->m_nRemainHP : 0;
        // The stored HP is taken as the value before this battle. 1000 HP less 300 damage leaves
        // 700, while 1200 damage gives 0 and not a negative rest.
        remainHP = std::max(before - totalDamage, 0);
    } else {
        Show(m_ResultGuildRaid, true);
    }
    m_ResultGuildRaid->Set(m_DungeonTemplet, GetPlaySecond(), MVPCharacterID(), totalDamage, finishPoint, totalPoints,
                           remainHP);
    // An exercise offers no battle record.
    Show(m_GuildRaidBattleRecordButton, !CPlayer::IsExerciseDungeon);
}

void CUIResultWindow::SetButtonTicket(Handle<Button> button, Handle<Node> badge, Handle<Image> badgeImage,
                                      Handle<Text> badgeText, Row<CDungeonTemplet> dungeon) {
    // An empty row or a hidden button clears the badge, so one left from the previous result
    // cannot stay.
    if (!dungeon || !IsShown(button)) {
        Show(badge, false);
        return;
    }
    // This mode shows no entry cost, whatever ticket its row names.
    if (dungeon->DungeonMode == DM_CHAR_PIECE) {
        Show(badge, false);
        return;
    }
    Show(badge, true);
    badgeImage->SetSprite(CUICommonSprites::GetIcon(dungeon->RequireTicket));
    // A required value of 5 reads "-5", the amount an entry takes.
    badgeText->SetText(Format("-{0}", dungeon->GetRequireValue()));
}

// Runs after a win and a loss alike, as OnOpen calls it without testing the outcome.
void CUIResultWindow::SetResultEndDungeonData() {
    // During a tutorial the tutorial keeps the progress; one that sends the player back to the lobby ends here.
    if (CTutorialManager& tutorial = CTutorialManager::Instance(); tutorial.IsTutorial) {
        if (tutorial.IsLobbyExit) tutorial.IsTutorial = false;
        return;
    }
    if (!m_DungeonTemplet) return;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    const DUNGEON_MODE mode = m_DungeonTemplet->DungeonMode;
    if (CDungeonDataManager::IsPve(mode)) {
        // Clearing the flag marks the loaded PVE data as out of date. DM_TOWER_ELEMENT initializes
        // it again at once; the other PVE modes leave it cleared here.
        dungeons.IsPveInitialized = false;
        if (mode == DM_TOWER_ELEMENT) dungeons.InitializePve(true);
    } else if (mode == DM_GUILD_DUNGEON) {
        dungeons.IsPveInitialized = false;
        dungeons.InitializePve(true);
    } else if (CDungeonDataManager::IsBattleTutorialArea(m_DungeonTemplet->AreaID)) {
        CPlayer::BattleTutorialDungeonID = m_DungeonTemplet->ID;
    } else if (mode == DM_NORMAL && m_DungeonTemplet->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL) {
        CPlayer::SetStoryDungeonID(m_DungeonTemplet->ID);
    }
}

void CUIResultWindow::OnClose() {
    CUIWindow::OnClose();
    m_ResultReward->Close();
    // The lists are emptied on closing and not on opening, because a win's lines are already in
    // them when Open is called.
    m_CUIRewardInfoList.clear();
    m_DailyRewardInfoList.clear();
    m_SideStoryRewardInfoList.clear();
    // From here GetPlaySecond falls back to the scene, and the next result cannot show this one's
    // damage or points.
    m_ResDungeonComplete = nullptr;
    // Star effects and stars are switched off so that the next presentation starts from an empty
    // row.
    CExtension::SetActiveAll(m_MissionStarStartEffectObjs, false);
    CExtension::SetActiveAll(m_MissionStarLoopEffectObjs, false);
    Show(m_VictoryEffectObj, false);
    CExtension::SetActiveAll(m_MissionStarObjs, false);
    m_FailMenu->Close();
    Show(m_ExerciseObject, false);
    m_RepeatRewardInfoString.clear();
    m_CoAutoContinueCount = {};
    // A result left before its popups came would otherwise hold a waiting tutorial for good.
    CTutorialManager::Instance().IsWait = false;
}
