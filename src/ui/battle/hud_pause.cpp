/*
 * Opens a window over the battle, stops the clock in the modes that allow it, and turns a give-up
 * into the ending that the mode needs. OnOpen chooses texts and visible buttons, LayOutButtons
 * arranges what is left active, and OnClose lets the clock run again. A give-up passes from
 * GiveUpMessage through a question to SetGiveUp, which ends in a state change, a network request,
 * an animation stop or a completion request. Answers to questions arrive later, so the scene is
 * looked up again when they do.
 */
#include "ui/battle/hud_pause.h"
#include "data/modes/monad_gate_records.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/data_manager.h"
#include "foundation/system_string.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/rules/time_scale_manager.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/log.h"
#include "engine/ui/layout.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/account/option_window.h"
#include "ui/battle/hud_access.h"
#include "ui/controls/text.h"
#include "ui/dialogs/help_popup.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include "features/tutorial/tutorial_manager.h"
#include "ui/battle/repeat_battle_manager.h"

using HudAccess::Scene;

namespace {

// Without a scene or a dungeon record this falls back to DM_NORMAL, so callers can compare modes
// without a null check of their own.
DUNGEON_MODE PauseMode() {
    const auto* scene = Scene();
    return scene && scene->DungeonTemplet ? scene->DungeonTemplet->DungeonMode : DUNGEON_MODE::DM_NORMAL;
}

// This is a list of permission: a mode missing here gets no retry button, and OnClickRetry will
// not restart it either. DM_EVENT is in the list, for example, while DM_EVENT_BOSS is not. A newly
// added mode stays without retry until it is entered here.
constexpr DUNGEON_MODE RETRY_MODES[] = {DUNGEON_MODE::DM_NORMAL,
                                        DUNGEON_MODE::DM_SIDESTORY,
                                        DUNGEON_MODE::DM_GOLD,
                                        DUNGEON_MODE::DM_EXP,
                                        DUNGEON_MODE::DM_DAYOFWEEK,
                                        DUNGEON_MODE::DM_RAID_1,
                                        DUNGEON_MODE::DM_RAID_2,
                                        DUNGEON_MODE::DM_TOWER,
                                        DUNGEON_MODE::DM_REMAINS,
                                        DUNGEON_MODE::DM_GUILD_DUNGEON,
                                        DUNGEON_MODE::DM_EVENT,
                                        DUNGEON_MODE::DM_TOWER_HARD,
                                        DUNGEON_MODE::DM_TOWER_ELEMENT,
                                        DUNGEON_MODE::DM_TOWER_VERY_HARD,
                                        DUNGEON_MODE::DM_EXPLORATION_NORMAL,
                                        DUNGEON_MODE::DM_EXPLORATION_MAIN_BOSS,
                                        DUNGEON_MODE::DM_IRREGULAR_INFILTRATE,
                                        DUNGEON_MODE::DM_MONAD_BATTLE_1,
                                        DUNGEON_MODE::DM_FARMING};

bool IsRetryMode(DUNGEON_MODE mode) { return std::ranges::find(RETRY_MODES, mode) != std::end(RETRY_MODES); }

/// Modes that keep their score: giving up ends the attempt as a finished one.
bool IsScoreMode(const CDungeonScene& scene) {
    // The mode comes from the current scene and not from the argument, so the scene passed in must
    // be the current one; otherwise the two kinds of test would speak of different battles.
    const DUNGEON_MODE mode = PauseMode();
    return scene.IsGuildRaid() || mode == DUNGEON_MODE::DM_EVENT_CHALLENGE || mode == DUNGEON_MODE::DM_EVENT_BOSS ||
           scene.IsIrregularChase() || scene.IsWorldBoss() || mode == DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS ||
           scene.IsAdventureLicense() || scene.IsMonadGateSingularity();
}

/// A monad gate battle fought on a cube node.
bool IsCubeBattle() {
    // The answer rests on the last battle node in the monad gate data, not on the scene. Missing
    // data or a node without a stage record counts as no cube.
    const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
    const auto stage = monad ? monad->GetLastBattleNodeStageTemplet() : nullptr;
    return stage && stage->NodeType == MONAD_GATE_NODE_TYPE::MGNT_CUBE;
}

}  // namespace

void CUIPauseButton::OnLayout(bool _On, float _PosX) {
    // The button must leave the layout before it is moved, since a row that still controls it
    // would put it back at the next rebuild. With false it only rejoins the row, which then
    // decides its place.
    m_Layout->SetIgnoreLayout(_On);
    if (!_On) return;
    // The transform field is optional; a button without one moves its own rectangle. Only x
    // changes, the height stays.
    const auto rect = m_RectTransform ? m_RectTransform : Handle<RectTransform>(GetRect());
    rect->SetAnchoredPosition({_PosX, rect->AnchoredPosition().y});
}

// Returns the first button of the type, or null when the window has none, so callers have to
// check.
Handle<CUIPauseButton> CUIPause::FindButton(PauseButtonType type) const {
    for (const auto& button : m_PauseButtonList)
        if (button->GetButtonType() == type) return button;
    return nullptr;
}

bool CUIPause::IsActiveRetryButton() const {
    const auto* scene = Scene();
    if (!scene || !scene->DungeonTemplet) return false;
    // Retry needs a normal play mode and a real battle as well as a listed mode: skill practice is
    // refused even if its dungeon's mode is in the list.
    if (scene->DungeonTemplet->DungeonPlayMode != DUNGEON_PLAY_MODE::DPM_NORMAL || scene->IsSkillPracticeMode)
        return false;
    return IsRetryMode(scene->DungeonTemplet->DungeonMode);
}

void CUIPause::OnOpen() {
    PopupWindow::OnOpen();
    m_TitleText->SetText(GetML("SYS_PAUSE_TITLE"));
    // Takes back any placement outside the row before the buttons are arranged anew.
    for (const auto& button : m_PauseButtonList) button->OnLayout(false, 0);
    // Visibility of this button, and of help further down, must be settled before LayOutButtons,
    // which counts only active nodes.
    if (const auto retry = FindButton(PauseButtonType::Retry)) retry->GetNode()->SetActive(IsActiveRetryButton());

    auto* scene = Scene();
    const bool practice = scene && scene->IsSkillPracticeMode;
    // Of the three branches only the last stops the clock. A real-time match goes on for the other
    // side while this window is open, and skill practice is not paused either.
    if (scene && scene->IsPvpRealtime()) {
        // An onlooker leaves the match instead of giving it up.
        const bool own = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch().IsMyMatch();
        m_PauseText->SetText(GetML(own ? "SYS_PAUSE_GIVEUP" : "SYS_FRIENDSHIP_ARENA_WATCH_END"));
        m_TitleText->SetText(GetML("SYS_SETTING"));
    } else if (practice) {
        m_PauseText->SetText(GetML("SYS_BUTTON_SKILL_REVIEW_OUT"));
    } else {
        m_PauseText->SetText(GetML("SYS_PAUSE_GIVEUP"));
        CTimeScaleManager::Instance()->SetPause(true);
    }

    const auto help = FindButton(PauseButtonType::Help);
    if (practice) {
        m_DungeonNameText->SetText(GetML("SYS_PRACTICE_SKILL_TITLE"));
    } else if (scene && scene->DungeonTemplet) {
        // In most modes this string is shown as it is. In a guild raid with a chosen boss it
        // serves as a text key instead, with the grade filled in; without a chosen boss it stays
        // unchanged.
        std::string name = scene->DungeonTemplet->FullName();
        // A raid's name holds the grade of the boss that was chosen.
        if (const Shared<CGuildRaidInfo> raid = scene->IsGuildRaid() ? CPlayer::Guild().m_RaidInfo : nullptr;
            raid && raid->m_SelectBoss)
            name = GetML(name, raid->m_SelectBoss->Grade);
        m_DungeonNameText->SetText(name);
    }
    if (help) help->GetNode()->SetActive(!practice);
    LayOutButtons();
}

void CUIPause::LayOutButtons() {
    // A button left over by the row of pairs stands alone in the middle of its own line, below.
    const auto lone = GetNode()->FindByName("LoneRow");
    std::vector<Handle<CUIPauseButton>> shown;
    for (size_t i = 0; i < m_PauseButtonList.size(); ++i) {
        const auto node = m_PauseButtonList[i]->GetNode();
        // Brings back a button that an earlier opening had moved to the lone row; setting the
        // sibling index then restores the list's order. Hidden buttons are put in order too but
        // not counted.
        if (node->Parent() != m_ButtonParent->GetNode()) node->SetParent(m_ButtonParent->GetNode(), false);
        node->SetSiblingIndex(int(i));
        if (node->IsActive()) shown.push_back(m_PauseButtonList[i]);
    }
    // Five visible buttons leave a remainder of 1, so the last one moves to the lone row and two
    // full pairs remain; with four the lone row is switched off. With none the remainder is 0, so
    // back() is not reached on an empty list. If the window has no lone row, the odd button stays
    // with the others.
    if (lone) lone->SetActive(shown.size() % 2 == 1);
    if (lone && shown.size() % 2 == 1) shown.back()->GetNode()->SetParent(lone, false);
    // Comes last, since parents, order and active flags have all just changed.
    RebuildLayoutNow(RectTransform::Of(GetNode()));
}

void CUIPause::OnClose() {
    // A real-time match was not paused on opening and is left alone here. If the scene is already
    // gone the pause is still lifted, so the clock cannot stay stopped after the window closes.
    if (const auto* scene = Scene(); !scene || !scene->IsPvpRealtime()) CTimeScaleManager::Instance()->SetPause(false);
    PopupWindow::OnClose();
}

// The first match wins, so the order is part of the meaning: tests on the scene come before the
// switch on the mode, and the general warning is what remains. Skill practice returns an empty
// text, which OnBtnGiveUp reads as leave without asking.
std::string CUIPause::GiveUpMessage() {
    const auto* scene = Scene();
    if (!scene) return GetML("SYS_POPUP_BATTLE_GIVEUP");
    const DUNGEON_MODE mode = PauseMode();
    if (scene->IsPvp()) return GetML("SYS_PVP_GIVEUP_MSG");
    if (scene->IsPvpRealtime())
        return GetML(CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch().IsMyMatch()
                         ? "SYS_REALTIME_ARENA_GIVEUP_MES"
                         : "SYS_FRIENDSHIP_ARENA_WATCH_END_MES");
    // With IsExerciseDungeon set, a raid does not return here but goes on to the later tests.
    if (scene->IsGuildRaid() && !CPlayer::IsExerciseDungeon) return GetML("SYS_GUILD_RAID_GIVEUP_MSG");
    if (scene->IsWorldBoss()) return GetML("SYS_WORLD_BOSS_GIVE_UP_MSG");
    if (scene->IsSkillPracticeMode) return {};
    switch (mode) {
        case DUNGEON_MODE::DM_EVENT_CHALLENGE: return GetML("SYS_POPUP_BATTLE_GIVEUP_TYPE2");
        case DUNGEON_MODE::DM_EVENT_BOSS: return GetML("SYS_POPUP_BATTLE_GIVEUP_TYPE3");
        case DUNGEON_MODE::DM_REMAINS: return GetML("SYS_POPUP_BATTLE_GIVEUP_TYPE4");
        case DUNGEON_MODE::DM_EXPLORATION_NORMAL:
        case DUNGEON_MODE::DM_EXPLORATION_MAIN_BOSS: return GetML("SYS_POPUP_BATTLE_GIVEUP_RUINISLAND_BATTLE");
        case DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS: return GetML("SYS_POPUP_BATTLE_GIVEUP_RUINISLAND_SPOT_BATTLE");
        default: break;
    }
    if (CExtension::IsAdventureLicenseMode(mode)) return GetML("SYS_ADVENTURE_LICENSE_GIVEUP_MSG");
    if (CExtension::IsIrregularChaseMode(mode)) return GetML("SYS_POPUP_IRREGULAR_CHASE_GIVEUP_MSG");
    if (mode == DUNGEON_MODE::DM_IRREGULAR_INFILTRATE) return GetML("SYS_IRR_INFILTREATE_14");
    // Both paths in this block return, so the singularity test below is reached only by a mode
    // that IsMonadGateMode does not accept.
    if (CExtension::IsMonadGateMode(mode)) {
        // The cube's own warning has no text row of its own yet: it is shown as written.
        if (IsCubeBattle()) return "(임시)포기하면 경험치 못받고 넘어감";
        return GetML("SYS_POPUP_MONAD_GATE_BATTLE_GIVEUP_MSG");
    }
    if (scene->IsMonadGateSingularity() && !CPlayer::IsExerciseDungeon) return GetML("SYS_SINGULARITY_FAIL");
    return GetML("SYS_POPUP_BATTLE_GIVEUP");
}

void CUIPause::OnBtnGiveUp() {
    const std::string message = GiveUpMessage();
    if (message.empty()) {
        // The window closes before the battle ends, here and after a confirmed question, so
        // OnClose has its turn before SetGiveUp resets the time scale.
        Close();
        SetGiveUp();
        return;
    }
    // A question: the player who opened the pause to look may stay in the battle.
    CUIManager::Instance().MessageBoxQuestion(CSystemString::SYS_DEFAULT_NOTIFY, message, Guard([this](bool confirmed) {
                                                  if (!confirmed) return;
                                                  Close();
                                                  SetGiveUp();
                                              }));
}

// Runs in two parts. The first is common to all modes: time scale, finish type, tutorial step,
// repeat run and monad gate data. The second picks a single ending, and each special mode returns
// so that the completion request at the bottom is not sent as well.
void CUIPause::SetGiveUp() {
    auto* scene = Scene();
    // A battle already at its result has sent its report, which a give-up would send again, to be refused.
    if (!scene || scene->IsAtResult()) return;
    CTimeScaleManager::Instance()->ResetTimeScale(false);
    // Set before the branches, so that whichever ending follows finds the battle already marked as
    // given up.
    scene->FinishType = FINISH_TYPE::GIVE_UP;
    if (CTutorialManager::Instance().IsClearDungeonTutorial()) CTutorialManager::Instance().RevertStep();
    SetRepeatBattleEnd();
    if (CExtension::IsMonadGateMode(PauseMode())) {
        if (const Handle<CMonadGateData> monad = CDataManager::MonadGateData()) monad->ClearLastBattle(false);
    }

    if (scene->IsPvp()) {
        // With either team at zero health the outcome is already decided; no voice is played and
        // no state is forced over it.
        if (scene->GetTeamHpRate(TEAM_TYPE::USER) <= 0 || scene->GetTeamHpRate(TEAM_TYPE::ENEMY) <= 0) return;
        scene->m_UserTeam.PlayVictoryDefeatVoice(false);
        scene->ChangeState(BATTLE_STATE::RESULT_PVP);
        return;
    }
    if (scene->IsPvpRealtime()) {
        CPVPRealTimeManager& realtime = CPVPRealTimeManager::PRMInstance();
        const CPvpRealtimeMatch& match = realtime.PvpRealtimeMatch();
        // The order of the tests matters. Without a connection no request can go out, so the
        // player is taken home; a match no longer running is entered again; only then does it
        // count whether the match is the player's own, to give up, or a watched one, to leave.
        if (!realtime.IsConnected()) {
            CUIManager::MoveToHome();
        } else if (!match.IsMatchStarted) {
            Log::Info("게임끝났음");
            realtime.ReEnterPvpRealtime(false);
        } else if (match.IsMyMatch()) {
            realtime.Request(CPvpWebRequest_GiveUp());
        } else {
            realtime.Request(CPvpWebRequest_RoomExit());
        }
        return;
    }
    // These modes stop here and send no completion request from this method. A monad gate
    // singularity is among them, so it does not reach the saved result below.
    if (IsScoreMode(*scene)) {
        scene->GiveUpAnimationStop();
        return;
    }
    // The cube board tells the server of a battle given up when it opens again.
    if (CExtension::IsMonadGateMode(PauseMode()))
        if (const Handle<CMonadGateData> monad = CDataManager::MonadGateData()) monad->m_savedCubeBattleResult = 2;
    scene->RequestDungeonComplete();
}

void CUIPause::SetRepeatBattleEnd() {
    CRepeatBattleManager::ClearRepeatBattle();
    CRepeatBattleManager::SetSleepModeEnd();
}

void CUIPause::OnClickRetry() {
    auto* scene = Scene();
    if (!scene || !scene->DungeonTemplet) return;
    CUIManager::Instance().MessageBoxQuestion(GetML("SYS_RETRY_01"), GetML("SYS_RETRY_02"), Guard([this](bool yes) {
                                                  if (!yes) return;
                                                  // The scene is fetched again because the answer may
                                                  // come much later than the click; the pointer
                                                  // checked above is not carried into the callback.
                                                  auto* battle = Scene();
                                                  if (!battle || !battle->DungeonTemplet) return Close();
                                                  // The repeat run is ended only when both hold: the
                                                  // dungeon is of a kind that continues by itself, and
                                                  // the end of the run has already been called for.
                                                  // Otherwise a retry leaves the run as it is.
                                                  if (CExtension::IsStoryAutoContinueModes(battle->DungeonTemplet) &&
                                                      CRepeatBattleManager::IsRepeatBattleEndCall)
                                                      SetRepeatBattleEnd();
                                                  // The list is consulted again, for the dungeon as it
                                                  // is now. If it does not allow a retry, a yes just
                                                  // closes the window.
                                                  if (IsRetryMode(battle->DungeonTemplet->DungeonMode))
                                                      battle->RetryDungeon();
                                                  Close();
                                              }));
}

// Without an option window nothing happens. The pause window is not closed here, nor in the guide
// handler below, so a clock stopped by OnOpen stays stopped meanwhile.
void CUIPause::OnClickGameOption() {
    const auto options = CUIManager::Instance().GetUI<CUIOptionWindow>();
    if (!options) return;
    options->Open(OPTION_TAB_TYPE::GRAPHIC);
    options->ShowOption({OPTION_TAB_TYPE::GRAPHIC, OPTION_TAB_TYPE::GAME, OPTION_TAB_TYPE::SOUND});
    options->ShowIngameOption();
}

void CUIPause::OnClickBattleGuide() {
    if (const auto help = CUIManager::Instance().GetUI<CUIHelpPopup>()) help->Open(GetWindowGuideID());
}
