/*
 * Decides where each button of the battle result leads. The exit first settles state left by the
 * battle, then lets a running tutorial take over, and otherwise walks from the broad groups of
 * modes to the single ones until a screen is found. Retry and next dungeon instead open the team
 * window over the result, whose pages are hidden for it. LeaveTo closes the result before
 * navigating, while MoveMenu navigates without closing it.
 */
#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/exploration_tables.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "features/irregular/irregular_data.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/spot_data.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/collections.h"
#include "foundation/data_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/contents/singularity.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/area_star_rewards.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/battle/contribution_window.h"
#include "ui/battle/result_defeat_info.h"
#include "ui/battle/result_reward.h"
#include "ui/battle/result_window.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/small_popups.h"
#include "ui/team/dungeon_team.h"

// Where the player goes from a result.

namespace {

using enum DUNGEON_MODE;

/// The screen of a repeatable mode, by mode.
std::optional<MENU_STATE> PveMenuOf(DUNGEON_MODE mode) {
    // The normal, hard and very hard towers share one screen, while the elemental tower has its
    // own. An empty result sends OnBtnExit on to its remaining PvE cases.
    switch (mode) {
        case DM_GOLD: return MENU_STATE::DMGOLD;
        case DM_EXP: return MENU_STATE::DMEXP;
        case DM_DAYOFWEEK: return MENU_STATE::DMDAYOFWEEK;
        case DM_RAID_1: return MENU_STATE::DMRAID1;
        case DM_RAID_2: return MENU_STATE::DMRAID2;
        case DM_FARMING: return MENU_STATE::DM_FARMING;
        case DM_TOWER:
        case DM_TOWER_HARD:
        case DM_TOWER_VERY_HARD: return MENU_STATE::DMTOWER;
        case DM_CHAR_PIECE: return MENU_STATE::PIECE_DUNGEON;
        case DM_TOWER_ELEMENT: return MENU_STATE::TOWER_ELEMENTAL;
        default: return std::nullopt;
    }
}

/// A lost battle at an event spot of the ruin island starts that spot's story again from its first event.
void RestartEventSpotAfterLoss(DUNGEON_MODE mode) {
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    const Shared<CRuinIslandBattleData> battle = island ? island->GetCurrentRuinIslandBattleData() : nullptr;
    // Both the battle and its spot are needed. The log gives -1 as the id when even the island
    // data is absent.
    if (!battle || !battle->SpotData) {
        Log::Error("Not found BattleData. id : {}, mode : {}", island ? island->CurrentSelectedBattleID : -1,
                   int(mode));
        return;
    }
    // A reference to the spot held by the battle data, so the assignment at the end changes the
    // spot itself and not a copy.
    CRuinIslandSpotData& spot = *battle->SpotData;
    const auto stage =
        ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(spot.m_ExlporationStageTempletID);
    // Spots of another stage type keep their current event after a loss.
    if (!stage || stage->SpotType != CEnums::EXPLORATION_SPOT_STAGE_TYPE::ST_EVENT) return;
    const auto current =
        ExplorationTables::Instance().m_dicExplorationEventTemplet.Find(spot.m_ExlporationEventTempletID);
    // The act group keeps the restart within the story the player was in. If the current event is
    // not in the table, group 0 is used for the search.
    const int actGroup = current ? current->SpotEventActGroupID : 0;
    // When no first event is found, the spot keeps the event it had.
    if (const auto start = CRuinIslandData::GetExplorationStartEventTemplet(stage->ID, actGroup))
        spot.m_ExlporationEventTempletID = start->ID;
}

}  // namespace

// Navigates without closing the result window, and returns true whatever the navigation did. Being
// static, it also serves the defeat panel and callbacks that have no window at hand.
bool CUIResultWindow::MoveMenu(MENU_STATE menu, int value, bool clear) {
    CUIManager::MoveWindow(menu, value, clear);
    return true;
}

void CUIResultWindow::LeaveTo(MENU_STATE menu, int value, bool clear) {
    // Closed first: a destination that is locked is refused by the navigation over the battle's own scene.
    Close();
    MoveMenu(menu, value, clear);
}

// The order of the checks matters: cleanup comes first, then the tutorial, then a missing dungeon,
// and the mode-based choices last, since they read the dungeon's row.
void CUIResultWindow::OnBtnExit() {
    // The supporter leaves the deck whichever way the exit goes on. A retry does not pass through
    // here.
    if (const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck()) deck->RemoveSupporter();
    const DUNGEON_MODE mode = m_DungeonTemplet ? m_DungeonTemplet->DungeonMode : DM_NORMAL;

    MENU_STATE singularityReturn = MENU_STATE::MONADGATE_SINGULARITY;
    if (mode == DM_MONAD_BATTLE_2) {
        // The return screen is read before the fields holding it are reset. It is taken from them
        // only when both flags are set; otherwise the singularity screen stands. All this comes
        // before the tutorial check, so the flags do not survive a tutorial's early return.
        CSingularity& singularity = CPlayer::Singularity();
        if (singularity.m_bExerciseDungeon && singularity.m_bMockBattle)
            singularityReturn = singularity.m_eMockBattleReturnMenu;
        CPlayer::IsExerciseDungeon = false;
        singularity.m_bExerciseDungeon = false;
        singularity.m_bMockBattle = false;
        singularity.m_eMockBattleReturnMenu = MENU_STATE::MONADGATE_SINGULARITY;
    }

    // During a tutorial, the tutorial decides where the result leads.
    if (CTutorialManager& tutorial = CTutorialManager::Instance(); tutorial.IsTutorial) {
        // A tutorial that ends in the lobby is switched off here and loads the lobby scene
        // directly, instead of using the menu navigation.
        if (tutorial.IsLobbyExit) {
            tutorial.IsTutorial = false;
            CloseUI();
            CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
            return;
        }
        // The tutorial receives this window and takes over the exit, with id 0 standing for no
        // dungeon.
        tutorial.SaveInDungeonResultExit(m_DungeonTemplet ? m_DungeonTemplet->ID : 0, Handle<CUIWindow>(this));
        return;
    }

    if (!m_DungeonTemplet) return LeaveTo(MENU_STATE::LOBBY, 0, true);
    const int id = m_DungeonTemplet->ID;
    // Guild modes are settled before the PvE test, so their destination does not depend on how
    // IsPve classes them.
    if (IsAnyOf(mode, DM_GUILD_RAID_SUB_BOSS, DM_GUILD_RAID_MAIN_BOSS)) return LeaveTo(MENU_STATE::GUILD_RAID);
    if (mode == DM_GUILD_DUNGEON) return LeaveTo(MENU_STATE::GUILD_DUNGEON);
    if (CDungeonDataManager::IsPve(mode)) {
        // Remains keeps its own initialized flag in another manager, which is cleared further down
        // in place of this one.
        if (mode != DM_REMAINS) CDungeonDataManager::Instance().IsPveInitialized = false;
        if (const std::optional<MENU_STATE> menu = PveMenuOf(mode)) return LeaveTo(*menu, id);
        if (mode == DM_REMAINS) {
            CPveRemainsDataManager::Instance().IsInitialized = false;
            return LeaveTo(MENU_STATE::DMREMAINS_MAP);
        }
        if (mode == DM_ZIVODO_DUNGEON) return LeaveTo(MENU_STATE::ZIVODO, 2);
        // The general PvE screen catches PvE modes that have no destination of their own above.
        return LeaveTo(MENU_STATE::PVE);
    }
    // Tutorial battles are recognised by their area and not by their mode, so this test has to
    // come before the switch, whose default would otherwise send a normal mode to the story.
    if (CDungeonDataManager::IsBattleTutorialArea(m_DungeonTemplet->AreaID)) {
        CPlayer::BattleTutorialDungeonID = id;
        return LeaveTo(MENU_STATE::BATTLE_TUTORIAL);
    }
    switch (mode) {
        case DM_SIDESTORY: {
            CDungeonDataManager::Instance().IsSideStoryInitialized = false;
            // The side story screen is opened by character, so the current story is translated to
            // its character id, or to 0 if it is not found.
            const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(CPlayer::CurrentSideStoryID);
            return LeaveTo(MENU_STATE::SIDESTORY, story ? story->CharacterID : 0);
        }
        case DM_EVENT:
        // Opens on the player's current dungeon id, not on the id of the dungeon just fought.
        case DM_EVENT_CHALLENGE: return LeaveTo(MENU_STATE::EVENT_DUNGEON, CPlayer::CurrentDungeonID);
        case DM_EVENT_BOSS: return LeaveTo(MENU_STATE::EVENT_BOSS_DUNGEON);
        case DM_WORLD_BOSS: return LeaveTo(MENU_STATE::WORLD_BOSS);
        case DM_EXPLORATION_NORMAL:
        case DM_EXPLORATION_SPOT_BOSS:
        case DM_EXPLORATION_MAIN_BOSS:
            // Only a lost battle rewinds the spot's story. Without a dungeon scene the outcome is
            // unknown here, and nothing is rewound.
            if (CDungeonScene::Instance() && CDungeonScene::Instance()->FinishType == FINISH_TYPE::FAIL)
                RestartEventSpotAfterLoss(mode);
            return LeaveTo(MENU_STATE::RUIN_ISLAND);
        case DM_ADVENTURE_MISSION:
        case DM_ADVENTURE_CHALLENGE: return LeaveTo(MENU_STATE::ADVENTURE_LICENSE);
        case DM_IRREGULAR_CHASE: {
            const Handle<CIrregularData> irregular = CDataManager::IrregularData();
            const auto boss = irregular ? irregular->GetChaseBossData(irregular->m_CurrentBossUID) : std::nullopt;
            // A boss with health left leads back to its detail screen, with the context saved
            // first. A dead or unknown boss leads to the chase list with a completion message. The
            // boss can have a value only if the irregular data exists, so that pointer needs no
            // second check.
            if (boss && boss->BossHP > 0) {
                irregular->SaveChaseBossContext();
                return LeaveTo(MENU_STATE::CHASE_DETAIL);
            }
            if (irregular) irregular->EnableCompleteMessage();
            return LeaveTo(MENU_STATE::CHASE, 0, true);
        }
        case DM_IRREGULAR_INFILTRATE: return LeaveTo(MENU_STATE::INFILTRATE);
        case DM_MONAD_BATTLE_1: return ExitMonadGate();
        case DM_MONAD_BATTLE_2:
            // The camera is changed before leaving for the screen chosen at the top of this
            // method.
            CUIManager::Instance().ChangeCamera(BG_TYPE::BT_NONE);
            return LeaveTo(singularityReturn);
        default: {
            const CDungeonScene* scene = CDungeonScene::Instance();
            // The running scene's dungeon takes precedence over the result's own. It is worked out
            // before Close, and the story id is set before the story window opens.
            const int story = scene && scene->DungeonTemplet ? scene->DungeonTemplet->ID : id;
            Close();
            CPlayer::SetStoryDungeonID(story);
            CUIManager::MoveStoryWindow(story);
            return;
        }
    }
}

void CUIResultWindow::ExitMonadGate() {
    const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
    if (!monad) return LeaveTo(MENU_STATE::MONADGATE_NODE);
    // The stage is fetched before the last battle is cleared, because the cube test below still
    // needs it.
    const auto stage = monad->GetLastBattleNodeStageTemplet();
    monad->ClearLastBattle(false);
    // A cube battle is told to the server by the cube board, which opens again on the map.
    const bool cube = stage && stage->NodeType == MONAD_GATE_NODE_TYPE::MGNT_CUBE;
    // Stored as 1 for a win and 0 for a loss. Other node types leave the saved value alone.
    if (cube) monad->m_savedCubeBattleResult = m_IsClear ? 1 : 0;
    // A loss skips this block: no node is requested, and the map opens directly.
    if (m_IsClear) {
        const Shared<CWebREQ_MonadGateGetNode> request = monad->GetLastSelectNodeRequest();
        // The stored request is taken out so that it serves one win only; the local pointer keeps
        // it alive for the rest of this method.
        monad->SetLastSelectNodeRequest(nullptr);
        // An id below 1 means no win event is saved. With id 0 and a stored request, the node is
        // requested and the map waits for the answer. With id 7, no request is sent; the event win
        // is flagged and the map opens at once.
        if (monad->m_savedBattleWinEventID < 1 && request) {
            monad->m_CacheClearEffecNodeID = request->NodeID;
            // The node is taken only now that its battle is won; the map opens on the answer.
            Close();
            CNetwork::Request(
                *request, Guard([](const Shared<CWebRES_MonadGateGetNode>&) { MoveMenu(MENU_STATE::MONADGATE_NODE); }));
            return;
        }
        // A cube battle stores no node request of its own: the board reports it, so it is no invalid step.
        if (monad->m_savedBattleWinEventID < 1) {
            if (!cube) Log::Error("Error Invaild MonadBattle Step");
        } else
            monad->m_IsEventBattleWin = true;
    }
    LeaveTo(MENU_STATE::MONADGATE_NODE);
}

void CUIResultWindow::OnBtnRetry() {
    // The pre-battle team window opens over the result; leaving it by its back step leaves the result too.
    const CDungeonScene* scene = CDungeonScene::Instance();
    // The scene's dungeon is preferred, with the one held by the result as fallback.
    const Row<CDungeonTemplet> dungeon = scene && scene->DungeonTemplet ? scene->DungeonTemplet : m_DungeonTemplet;
    // With a known dungeon, the data comes from the manager by id; the data held by the window is
    // used only when there is no dungeon at all.
    const Shared<CDungeonData> data =
        dungeon ? CDungeonDataManager::Instance().GetDungeonData(dungeon->ID) : m_CurrentDungeonData;
    if (!data) return;
    const Handle<CUIDungeonTeam> team = CUIManager::Instance().GetUI<CUIDungeonTeam>();
    if (!team) return;
    // Done only once both the data and the team window are at hand, so an early return leaves the
    // result visible.
    ClearPagesForTeam();
    // These modes need their own way of opening the team window; the rest, including a missing
    // dungeon, use the plain one.
    switch (dungeon ? dungeon->DungeonMode : DM_NORMAL) {
        case DM_GUILD_DUNGEON: return team->OpenGuildDungeon(data);
        case DM_EXPLORATION_NORMAL:
        case DM_EXPLORATION_MAIN_BOSS: return team->OpenRuinIslandBattle(data);
        case DM_IRREGULAR_CHASE: return team->OpenChase(data);
        case DM_IRREGULAR_INFILTRATE: return team->OpenInfiltrate(data);
        case DM_MONAD_BATTLE_1: return team->OpenMonadGateNode(data, false);
        default: return team->Open(data);
    }
}

void CUIResultWindow::OnBtnNextDungeon() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    const Row<CDungeonTemplet> current = scene ? scene->DungeonTemplet : m_DungeonTemplet;
    // The successor comes from the current dungeon's row. If there is none, the button does
    // nothing.
    const Row<CDungeonTemplet> next =
        current ? StageTables::Instance().GetDungeonTemplet(current->NextOpenDungeonID) : nullptr;
    if (!next) return;
    // A scenario dungeon starts from its own popup and returns here, so neither the team window
    // nor the scene check is reached.
    if (next->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        if (m_ScenarioDungeonStartPopup) m_ScenarioDungeonStartPopup->Open(next);
        return;
    }
    const Shared<CDungeonData> data = CDungeonDataManager::Instance().GetDungeonData(next->ID);
    if (!data) return;
    // A scene that is not on the device yet is fetched first, and the button pressed again once it is.
    if (!CUtils::CheckDownloadedScene(next->ID))
        return CUtils::EnsureDungeonScene(next->ID, CUtils::ReadyAction(Guard([this] { OnBtnNextDungeon(); })));
    // Reached only when the scene is present, so the result's pages stay visible while a download
    // is still needed.
    if (const Handle<CUIDungeonTeam> team = CUIManager::Instance().GetUI<CUIDungeonTeam>()) {
        ClearPagesForTeam();
        team->Open(data);
    }
}

void CUIResultWindow::ClearPagesForTeam() {
    // The team window has no ground of its own over a battle: the result's pages would show through its panels. The
    // battle's scene stays behind it, and the team window's ways out leave the result.
    CExtension::SetActive(m_ResultInfoRoot, false);
    CExtension::SetActive(m_ResultReward, false);
    CExtension::SetActive(m_FailMenu, false);
}

void CUIResultWindow::OnClickNextArea() {
    if (m_NextAreaPopup) m_NextAreaPopup->Open(m_DungeonTemplet);
}

void CUIResultWindow::OnClickHome() { LeaveTo(MENU_STATE::LOBBY, 0, true); }

void CUIResultWindow::OnBtnContentExit(MENU_STATE menu) {
    // Without a dungeon-clear tutorial running, the way is free at once; otherwise it waits for the tutorial's action.
    if (CTutorialManager& tutorial = CTutorialManager::Instance(); tutorial.IsClearDungeonTutorial()) {
        // The menu is captured by value because the action runs after this method has returned.
        // The action also removes itself, so it does not stay registered for a later close.
        tutorial.AddCloseAction(Guard([this, menu] {
            CTutorialManager::Instance().ClosePopup();
            CTutorialManager::Instance().RemoveCloseAction();
            LeaveTo(menu);
        }));
        return;
    }
    // This path leaves the result window open, unlike the delayed one, which goes through LeaveTo.
    MoveMenu(menu);
}

// A tutorial does not follow the player to these screens.
void CUIResultWindow::OnBtnMoveCharacterInfo() {
    CTutorialManager::Instance().SetStop();
    MoveMenu(MENU_STATE::CHARACTER);
}

void CUIResultWindow::OnBtnMoveRecruit() {
    CTutorialManager::Instance().SetStop();
    MoveMenu(MENU_STATE::RECRUIT);
}

void CUIResultWindow::OnClickHideUI() {
    const Handle<CUIHideUIPopup> popup = CUIManager::Instance().GetUI<CUIHideUIPopup>();
    if (!popup) return;
    // The callback given to the popup turns the effects back on. They are hidden only after the
    // popup was found and opened, because without it nothing would restore them.
    popup->Open(true, Guard([this] {
                    for (const Handle<Node>& effect : m_Effects) CExtension::SetActive(effect, true);
                }));
    for (const Handle<Node>& effect : m_Effects) CExtension::SetActive(effect, false);
}

void CUIResultWindow::OnClickBattleWinResultToggle() {
    // The toggle's present state is both saved as the option and used to choose the message, so
    // the two agree.
    const bool on = m_BattleWinResultToggle->IsOn();
    COption::SetBattleWinResultCharacter(on);
    CUIManager::Instance().SimpleMessage(GetML(on ? "SYS_RESULT_CHAR_04" : "SYS_RESULT_CHAR_03"), 2);
}

// Gives an open contribution popup the first claim on the back step. One step closes at most one
// popup and returns false, so the result itself stays; true is returned only when neither is
// showing.
bool CUIResultWindow::OnTopMenuBackStep() {
    // Visibility is tested through the whole tree, so a popup under a hidden parent does not use
    // up the step.
    if (m_ContributionPopup && m_ContributionPopup->GetNode()->IsActiveInTree()) {
        m_ContributionPopup->Close();
        return false;
    }
    if (m_ContributionScrollPopup && m_ContributionScrollPopup->GetNode()->IsActiveInTree()) {
        m_ContributionScrollPopup->Close();
        return false;
    }
    return true;
}
