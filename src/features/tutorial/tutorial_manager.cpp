/*
 * Runs the step-by-step tutorial: it finds the player's current step, turns the step's rows into
 * actions, shows them on an overlay and reports finished steps to the server. Initialize clears
 * the state, SetTutorialList takes the finished ids, and CheckStart then tests whether the current
 * step may begin in this scene. OpenActionPopup shows an action, OnActionEnd or CheckNext moves
 * on, and the save path leads to SetClearStep and usually a new CheckStart. CurrentTutorialStep,
 * CurrentActionIndex and IsTutorial carry the state between calls; IsRequest and IsResultOpen hold
 * the end routine back.
 */
#include "features/tutorial/tutorial_manager.h"

#include "base/format.h"
#include "base/strings.h"
#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/stage_tables.h"
#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "data/missions/content_lock_records.h"
#include "data/missions/content_lock_tables.h"
#include "engine/io/preferences.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/tutorial/tutorial_action.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "net/network.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/contents/world_boss.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/user/user_messages.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/result_window.h"
#include "ui/controls/toggle.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby.h"
#include "ui/team/dungeon_team.h"
#include "ui/tutorial/tutorial_action_popup.h"

#include <algorithm>

namespace {
constexpr std::string_view OverlayName = "CUITutorialActionPopup";

bool InScene(SCENE_TYPE scene) { return CSceneManager::Instance().CheckCurrentScene(scene); }
bool InBattle() { return InScene(SCENE_TYPE::DUNGEON); }
bool InLobby() { return InScene(SCENE_TYPE::LOBBY); }

// Looks for an overlay that is already loaded and may come back empty, so callers test the handle.
// OpenActionPopup goes through GetUI instead, because there the overlay is needed.
Handle<CUITutorialActionPopup> LoadedOverlay() {
    return CUIManager::Instance().FindLoaded(OverlayName).As<CUITutorialActionPopup>();
}

/// The step whose lobby window test matters: its players arrive there from the nickname entry.
constexpr int LobbyWindowStep = 42;

/// The top bar shows the reward's currencies; a screen without the bar is not given one.
void RefreshTopMenu() {
    Handle<CUITopMenu> top;
    if (CUIManager::Instance().GetUI("CUITopMenu", top) && top) top->UpdateProperty();
}

std::string RewardText(const CTutorialTemplet& row) {
    return !row.RewardTextIDSymbol ? std::string() : row.RewardTextIDSymbol.GetText();
}

/// A focus action made in code for the built-in sequences.
CTutorialActionTemplet FocusRow(std::string root, std::string target, float size, float delay = 0) {
    CTutorialActionTemplet row;
    row.NoticeType = TUTORIAL_DIALOG::FOCUS_BOX;
    row.FocusRootUI = std::move(root);
    // The target is a comma-separated list of names: "205,Normal" becomes the two entries "205"
    // and "Normal".
    row.FocusTargetListUI = Split(target, ',');
    row.FocusSizeX = size;
    row.FocusSizeY = size;
    row.IsButton = true;
    row.DelayTime = delay;
    return row;
}

void AppendFocus(CTutorialManager::ActionList& list, const CTutorialActionTemplet& row) {
    list.push_back(MakeShared<CTutorialActionDialog>(row));
}

bool IsMoveEvent(TUTORIAL_ACTION_EVENT event, const std::vector<TUTORIAL_ACTION_EVENT>& kinds) {
    return std::ranges::find(kinds, event) != kinds.end();
}
}  // namespace

void CTutorialManager::Initialize() {
    // A restart signs in afresh: nothing of the last session may carry over into the next one.
    IsTutorial = false;
    MultiRewardInfo.clear();
    // MAX_STEP stands for a main chain with nothing left to play. It holds until SetTutorialList
    // works out the real step.
    CurrentTutorialStep = MAX_STEP;
    TempTutorialStep = 0;
    CurrentActionIndex = 0;
    DungeonClearedStep = 0;
    DungeonStartStep = 0;
    IsLobbyExit = false;
    IsResultOpen = false;
    IsRequest = false;
    IsWait = false;
    IsDungeonBattleEndPause = false;
    OnActionPopupEndCallback = nullptr;
    m_TempSaveList.clear();
    m_TutorialCompleteList.clear();
    m_TutorialActionList.clear();
    // The maps are built from the tables alone, without the complete list, so they can be filled
    // before the finished ids arrive.
    FillIndependentMaps();
}

// Replaces the list of finished steps and works out the current one from it. With tutorials
// switched off, all the table's ids count as finished, whatever ids were passed in.
void CTutorialManager::SetTutorialList(const std::vector<int>& ids) {
    m_TutorialCompleteList.clear();
    if (IsEnableTutorial) {
        for (const int id : ids) {
            // An id without a row is dropped. CheckStart compares the size of this list with the
            // table's count, and a stray id would distort that.
            if (StoryTables::Instance().GetTutorialTemplet(id)) m_TutorialCompleteList.push_back(id);
        }
    } else {
        for (const int id : StoryTables::Instance().GetTutorialIds()) {
            m_TutorialCompleteList.push_back(id);
            // No callback is passed, so nothing waits for the answer and IsRequest stays down.
            if (id == TUTORIAL_STEP_DUNGEON_START && SkipPrologueTutorialOnly) SendComplete(id, nullptr);
        }
    }
    // This must follow the filling of the list, since the walk along the chain asks IsClearStep
    // about each step it passes.
    CurrentTutorialStep = FindCurrentTutorialStep();
}

int CTutorialManager::FindCurrentTutorialStep() {
    if (!StoryTables::Instance().GetTutorialTemplet(TUTORIAL_STEP_DUNGEON_START)) return MAX_STEP;
    // 0 marks the end of the chain and the absence of a step, so it must not count as a finished
    // one.
    std::erase(m_TutorialCompleteList, 0);

    // Follow the chain past what is done; a chain that returns to a step already passed has no current step.
    std::vector<int> passed;
    int id = TUTORIAL_STEP_DUNGEON_START;
    while (id != 0 && IsClearStep(id)) {
        // A chain such as start, 20, 30, 20 with all of them cleared comes back to 20 and gives
        // MAX_STEP instead of looping for ever.
        if (std::ranges::count(passed, id) > 0) return MAX_STEP;
        passed.push_back(id);
        const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(id);
        // A step that is listed as finished but has no row ends the walk in the same way as a
        // NextID of 0.
        id = row ? row->NextID : 0;
    }
    return id == 0 ? MAX_STEP : id;
}

// Gives the current step a chance to run: a running step shows its current action again, a
// continuing one starts at once, and others must pass their start trigger. True means that the
// step exists, not that anything opened.
bool CTutorialManager::CheckStart() {
    if (CurrentTutorialStep == 0) return false;
    if (int(m_TutorialCompleteList.size()) == StoryTables::Instance().GetTutorialTempletMaxCount()) return false;
    const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(CurrentTutorialStep);
    if (!row) return false;

    if (IsTutorial) {
        OpenActionPopup();
    } else if (row->StartType == TUTORIAL_START_TYPE::TST_CONTINUE) {
        CreateActionList();
    } else {
        CheckStartTrigger(row->StartTrigger, row->TriggerValue);
    }
    return true;
}

// Tests whether the scene and the open windows fit the step's trigger, and builds the actions if
// they do. When they do not, most cases simply return and leave the step current, so a later
// CheckStart can try again.
void CTutorialManager::CheckStartTrigger(TUTORIAL_START_TRIGGER trigger, int value) {
    using enum TUTORIAL_START_TRIGGER;
    const bool battle = InBattle();
    const bool lobby = InLobby();
    // There may be no dungeon scene, and then cleared is false.
    const CDungeonScene* scene = CDungeonScene::Instance();
    const bool cleared = scene && scene->FinishType == FINISH_TYPE::CLEAR;
    const bool inCurrentDungeon = value == CPlayer::CurrentDungeonID;

    switch (trigger) {
        case TST_NONE:
        case TST_MONAD_GATE_LEVEL: CreateActionList(); return;
        case TST_DUNGEON_START:
            if (battle) {
                // Both the player's current dungeon and the stage that the scene has loaded must
                // be the one the step names.
                if (!inCurrentDungeon || !scene || !scene->DungeonTemplet || scene->DungeonTemplet->ID != value) return;
                if (CRepeatBattleManager::IsRepeatBattle) RepeatBattleEnd();
                if (CHudOptionPanel* options = CHudOptionPanel::Instance(); options && options->m_TglAuto)
                    options->m_TglAuto->SetIsOn(false);
                CreateActionList();
            } else if (lobby) {
                // In the lobby the player is not in the dungeon yet, so the list is built from the
                // action that leads there.
                SkipDialogAction(trigger);
            }
            return;
        case TST_DUNGEON_RESULT:
            if (battle) {
                if (inCurrentDungeon && cleared) CreateActionList();
            } else if (lobby) {
                SkipDialogAction(trigger);
            }
            return;
        case TST_ENTER_LOBBY: {
            if (!lobby) return;
            // Step 42 waits until the lobby window itself is open; for other steps the lobby scene
            // is enough.
            if (CurrentTutorialStep == LobbyWindowStep && !CUIManager::Instance().IsOpen<CUILobby>()) return;
            SkipDialogAction(trigger);
            return;
        }
        case TST_ENTER_DUNGEONDECK: {
            if (!lobby && !battle) return;
            Handle<CUIDungeonTeam> team;
            // Here the trigger value is a dungeon id, compared with the dungeon selected in the
            // team window.
            if (CUIManager::Instance().IsOpen(team) && team->SelectDungeonID() == value) CreateActionList();
            return;
        }
        case TST_SCENARIO_RESULT:
            if (battle && cleared && inCurrentDungeon) CreateActionList();
            return;
        case TST_DUNGEON_MODE: {
            if (!battle) return;
            const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(CPlayer::CurrentDungeonID);
            if (dungeon && int(dungeon->DungeonMode) == value) {
                CreateActionList();
            } else {
                CDebug::Log(
                    Format("Not match dungeonMode. current id : {0}, target : {1}", CPlayer::CurrentDungeonID, value));
            }
            return;
        }
        case TST_ENTER_WORLDMAP: {
            if (!lobby || !CDungeonDataManager::Instance().IsOpenArea(value)) return;
            if (IsOpenStoryWindow()) {
                CUIManager::Instance().CloseAllNotification();
                CDungeonDataManager::SaveNewOpenedArea(value);
            } else {
                CDungeonDataManager::SaveNewOpenedArea(value);
                CUIManager::Instance().CloseAllStepExcludeLobby();
            }
            // The window is moved before the actions are built, because CreateActionList opens the
            // first action at once and its overlay belongs over the story window.
            CUIManager::MoveStoryAreaWindow(value);
            CreateActionList();
            return;
        }
        case TST_ENTER_WORLDMAP_2: {
            if (!lobby) return;
            const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(value);
            if (!dungeon || dungeon->AreaID <= 0 || !CDungeonDataManager::Instance().IsOpenArea(dungeon->AreaID))
                return;
            WSDungeonData entered;
            entered.DungeonID = value;
            CDungeonDataManager::Instance().SetDungeonData(entered);
            // The story map must open on this stage, not on whatever a battle marked as new.
            Preferences().DeleteKey("NewOpenedAreaID");
            Preferences().DeleteKey("NewOpenedAreaList");
            Preferences().SetInt("NewOpenedDungeonID", 0);
            if (IsOpenStoryWindow())
                CUIManager::Instance().CloseAllNotification();
            else
                CUIManager::Instance().CloseAllStepExcludeLobby();
            // The dungeon's own area is passed along, though MoveStoryFromWorldMapTutorial needs
            // it just for ids below 1.
            MoveStoryFromWorldMapTutorial(dungeon->AreaID, value);
            CreateActionList();
            return;
        }
        case TST_OPEN_CONTENTPOPUP: {
            const Row<CContentLockTemplet> content = ContentLockTables::Instance().GetContentLock(value);
            if (!content || !CUIContentManager::IsUnLock(content->ContentType)) return;
            if (battle) {
                // It waits for the popup that announces the content, over the result or the story's clear.
                CUIManager& ui = CUIManager::Instance();
                Handle<CUIWindow> host;
                if (const auto result = ui.FindOpen<CUIResultWindow>(); result && result->ContentPopupOpen)
                    host = result;
                else if (const auto clear = ui.FindOpen<CUIScenarioDungeonClearPopup>();
                         clear && clear->ContentPopupOpen)
                    host = clear;
                // The host window runs the routine, and the actions are built when its saves are
                // over. With neither popup announcing content, nothing starts and the step stays
                // current.
                if (host) host->Run(SaveFromOpenContentPopup([this] { CreateActionList(); }));
            } else if (lobby) {
                // In the lobby the content is already open: the step is saved and ends without its actions.
                CUIRoot::Instance()->Run(SaveInUnLockContent([this] {
                    // SetClearStep moves CurrentTutorialStep on first, so the CheckStart at the
                    // end looks at the following step and not at this one again.
                    SetClearStep(CurrentTutorialStep, true);
                    ClosePopup();
                    CUIManager::MoveToHome();
                    CheckStart();
                }));
            }
            return;
        }
        default: return;  // the steps that start on their own events
    }
}

// Builds the actions of the current step in table order and starts them, after ending a repeat
// battle and closing its reward popup. Callers set CurrentTutorialStep beforehand. The result is
// false when no action could be shown.
bool CTutorialManager::CreateActionList() {
    CloseRepeatBattleRewardPopup();
    if (CRepeatBattleManager::IsRepeatBattle) RepeatBattleEnd();

    ActionList list;
    for (const Row<CTutorialActionTemplet> row : StoryTables::Instance().GetTutorialActionList(CurrentTutorialStep)) {
        CreateActionData(*row, list);
    }
    return StartList(std::move(list));
}

// Takes over the list and shows it from its first action. IsTutorial goes up before
// OpenActionPopup, which lowers it again if the list is empty, its checks lead past the end or the
// overlay is missing.
bool CTutorialManager::StartList(ActionList list) {
    m_TutorialActionList = std::move(list);
    CurrentActionIndex = 0;
    IsTutorial = true;
    IsResultOpen = false;
    return OpenActionPopup();
}

// The order of the tests decides the kind of action: a row with both an event and a trigger
// becomes an event, and a row with neither becomes a dialog.
void CTutorialManager::CreateActionData(const CTutorialActionTemplet& row, ActionList& list) {
    if (row.ActionEvent != TUTORIAL_ACTION_EVENT::NONE) {
        list.push_back(MakeShared<CTutorialActionEvent>(row));
    } else if (row.StartTrigger != TUTORIAL_ACTION_TRIGGER::NONE) {
        list.push_back(MakeShared<CTutorialActionTrigger>(row));
    } else {
        list.push_back(MakeShared<CTutorialActionDialog>(row));
    }
}

// Builds a shortened list for a player who has yet to be led somewhere. Rows before the first
// matching move event are left out while skipping is on, and the move row itself is replaced by
// the rows of its move group. For the rows dialog, MOVE_DUNGEON, dialog at a dungeon start, the
// result is the move group followed by the second dialog.
void CTutorialManager::SkipDialogAction(TUTORIAL_START_TRIGGER trigger) {
    using enum TUTORIAL_ACTION_EVENT;
    const RowList<CTutorialActionTemplet> rows = StoryTables::Instance().GetTutorialActionList(CurrentTutorialStep);
    const auto countOf = [&rows](const std::vector<TUTORIAL_ACTION_EVENT>& kinds) {
        return std::ranges::count_if(
            rows, [&kinds](const Row<CTutorialActionTemplet>& row) { return IsMoveEvent(row->ActionEvent, kinds); });
    };

    std::vector<TUTORIAL_ACTION_EVENT> moves;
    bool skipping = false;
    switch (trigger) {
        case TUTORIAL_START_TRIGGER::TST_DUNGEON_START:
            moves = {MOVE_DUNGEON, MOVE_DUNGEON_PVE};
            skipping = countOf(moves) > 0;
            // Without a move row there is no way to lead the player from the lobby to the dungeon,
            // so the old list is dropped and nothing starts.
            if (!skipping && !InBattle()) {
                m_TutorialActionList.clear();
                return;
            }
            break;
        case TUTORIAL_START_TRIGGER::TST_DUNGEON_RESULT:
            moves = {MOVE_DUNGEON, MOVE_WORLD, MOVE_DUNGEON_PVE};
            // The actions of a result step belong to the battle's end; from the lobby they can be
            // reached just through a move row.
            if (countOf(moves) == 0) {
                m_TutorialActionList.clear();
                return;
            }
            skipping = true;
            break;
        case TUTORIAL_START_TRIGGER::TST_ENTER_LOBBY:
            moves = {MOVE_WORLD};
            // Rows are skipped when the step has a character info move and that window is not on
            // top. If the player is already there, the list is built from its first row.
            skipping = countOf({MOVE_CHARACTERINFO}) > 0 && !IsCharacterInfoOnTop();
            break;
        default: break;
    }

    ActionList list;
    for (const Row<CTutorialActionTemplet> row : rows) {
        if (IsMoveEvent(row->ActionEvent, moves)) {
            const std::vector<int>& values = row->ActionEventValueList;
            CreateActionMoveGroup(values.empty() ? 0 : values[0], list);
            // From the first move row on, the rest of the step is kept, and further move rows are
            // expanded as well.
            skipping = false;
        } else if (!skipping) {
            CreateActionData(*row, list);
        }
    }
    StartList(std::move(list));
}

bool CTutorialManager::IsCharacterInfoOnTop() {
    const Handle<CUIWindow> top = CUIManager::Instance().GetCurrentUsedTopMenuWindow();
    return top && top->Name() == "CUICharacterInfo";
}

// The rows of a move group go through CreateActionData like ordinary rows, so a group can mix
// events, triggers and dialogs.
void CTutorialManager::CreateActionMoveGroup(int group, ActionList& list) {
    for (const Row<CTutorialMoveGroupTemplet> row : StoryTables::Instance().GetTutorialMoveGroupList(group))
        CreateActionData(*row, list);
}

// Leads from the menu into a stage in four focus actions: the adventure button, the stage's cell,
// the entry button and the start button. The cell is found by the dungeon id, so 205 looks for
// "205,Normal". The order must match the order in which the windows open.
void CTutorialManager::CreateActionMoveDungeon(int dungeon, ActionList& list) {
    AppendFocus(list, FocusRow("CUIMenu", "Button_Adventure", 30));
    CTutorialActionTemplet cell = FocusRow("CUIDungeonInfo", Format("{0},Normal", dungeon), 10, 0.5f);
    cell.FocusBoxType = 1;
    AppendFocus(list, cell);
    AppendFocus(list, FocusRow("CUIDungeonInfo", "ButtonEntry", 60, 0.5f));
    AppendFocus(list, FocusRow("CUIDungeonTeam", "ButtonStart", 60, 0.5f));
}

void CTutorialManager::CreateActionMoveDungeonPve(int dungeon, ActionList& list) {
    AppendFocus(list, FocusRow("CUIMenu", "Button_PveDungeon", 30));
    const Row<CDungeonTemplet> row = StageTables::Instance().GetDungeonTemplet(dungeon);
    // An experience dungeon gets one more focus, on its category, ahead of the focus on its cell.
    if (row && row->DungeonMode == DUNGEON_MODE::DM_EXP) {
        CTutorialActionTemplet category = FocusRow("CUIDungeonInfo", "DungeonCategory (1),Normal", 0);
        AppendFocus(list, category);
    }
    CTutorialActionTemplet cell = FocusRow("CUIDungeonInfo", Format("{0},Normal", dungeon), 10, 0.5f);
    cell.FocusBoxType = 1;
    AppendFocus(list, cell);
    AppendFocus(list, FocusRow("CUIDungeonInfo", "ButtonEntry", 60, 0.5f));
    AppendFocus(list, FocusRow("CUIDungeonTeam", "ButtonStart", 60, 0.5f));
}

void CTutorialManager::CreateActionMoveWorld(ActionList& list) {
    AppendFocus(list, FocusRow("CUIMenu", "Button_Adventure", 30));
}

void CTutorialManager::CreateActionMoveCharacterInfo(ActionList& list) {
    AppendFocus(list, FocusRow("CUIMenu", "Button_Character", 30));
}

// An id below 1 names no stage, so the story opens on the area; otherwise the stage alone decides
// where it opens.
void CTutorialManager::MoveStoryFromWorldMapTutorial(int area, int dungeon) {
    if (dungeon < 1) {
        CUIManager::MoveStoryAreaWindow(area);
    } else {
        CUIManager::MoveStoryWindow(dungeon);
    }
}

bool CTutorialManager::IsOpenStoryWindow() { return CUIManager::Instance().IsOpen("CUIStory"); }

// Shows the action at CurrentActionIndex, after walking past the checks that stand there. True
// means that the overlay took an action. An index past the end closes the overlay and lowers
// IsTutorial, while CurrentTutorialStep stays as it is, since moving on is the work of
// SetClearStep.
bool CTutorialManager::OpenActionPopup() {
    const int count = int(m_TutorialActionList.size());
    CDebug::Log(Format("[CTutorialManager] OpenActionPopup Step={0} ActionIndex={1} ActionCount={2}",
                       CurrentTutorialStep, CurrentActionIndex, count));
    if (CurrentActionIndex < count) {
        // Checks only choose where to go; a table whose checks lead back to one another would walk for ever, so the
        // walk ends the step once it has visited more checks than the list holds.
        int index = CurrentActionIndex;
        // CheckActionTrigger sets this when it meets an action that can be shown, which stops the
        // walk on that index.
        bool end = false;
        for (int visited = 0; !end && index >= 0 && index < count; ++visited) {
            // With 3 actions the walk may visit 4 checks before it is cut off. Setting index to
            // count then leads to the closing code below.
            if (visited > count) {
                CDebug::LogError(Format("The checks of tutorial step {0} lead round in a circle", CurrentTutorialStep));
                index = count;
                break;
            }
            index = CheckActionTrigger(index, end);
        }
        if (index >= 0 && index < count) {
            // The index is stored after the walk, so GetCurrentAction gives the action on show and
            // not the check that led to it.
            CurrentActionIndex = index;
            if (const Handle<CUITutorialActionPopup> overlay = CUIManager::Instance().GetUI<CUITutorialActionPopup>()) {
                overlay->Open(m_TutorialActionList[index]);
                return true;
            }
            // Without its overlay the step must not hold the other screens back: it stays current, on this action,
            // and the next check starts it again.
            CDebug::LogWarning("The tutorial overlay cannot be made; the step waits");
            IsTutorial = false;
            return false;
        }
    }
    IsTutorial = false;
    CurrentActionIndex = 0;
    ClosePopup();
    return false;
}

// Decides where the walk goes from one action. An action that is no check ends the walk on its own
// index; a check yields either the following index or its jump target. The caller keeps index
// within the list, as at() throws otherwise.
int CTutorialManager::CheckActionTrigger(int index, bool& end) {
    using enum TUTORIAL_ACTION_TRIGGER;
    const auto trigger = m_TutorialActionList.at(index).As<CTutorialActionTrigger>();
    if (!trigger || !trigger->IsCheck()) {
        end = true;
        return index;
    }
    end = false;
    const int next = index + 1;
    const int jump = CurrentActionIndex + trigger->TriggerValue02 - trigger->ID;

    bool jumps = false;
    switch (trigger->TriggerType) {
        case CHECK_MOVE_DUNGEON:
        // In the lobby the player still has to be led to the place, so the check jumps; elsewhere
        // the walk goes on with the following action.
        case CHECK_MOVE_WORLD: jumps = InLobby(); break;
        case CHECK_TEAM_MEMBER:
            // The check jumps when the character has a place in the deck, position 0 included.
            jumps = CPlayer::Deck().GetDeck()->GetPositionByID(trigger->TriggerValue01_1) >= 0;
            break;
        case JUMP: jumps = true; break;
        default: jumps = PlayerCheckJumps(*trigger); break;
    }
    return jumps ? jump : next;
}

// A check passes over the lesson that the player does not need: the character or item is already past it, or there is
// nothing to practise it on.
bool CTutorialManager::PlayerCheckJumps(const CTutorialActionTrigger& trigger) {
    using enum TUTORIAL_ACTION_TRIGGER;
    // The meaning of the two values depends on the check: value is a character id for the level,
    // transcendent and evolution checks, but a count, a level or a node for others.
    const int value = trigger.TriggerValue01_1;
    const int limit = trigger.TriggerValue01_2;
    const CCharacterInventory& characters = CPlayer::CharacterInventory();
    const Shared<CCharacterData> character = characters.GetCharacterByID(value);
    const SharedItems items = CPlayer::ItemInventory().Datas();
    const auto holdsAny = [&](auto test) {
        return std::ranges::any_of(items, [&](const auto& item) { return test(*item); });
    };
    const auto holdsSubType = [&](ITEM_SUB_TYPE type) {
        return holdsAny([type](const CItem& item) { return item.ItemSubType() == type; });
    };
    switch (trigger.TriggerType) {
        case CHECK_CHARACTER_COUNT: {
            const int owned = int(characters.Datas.size());
            // With value 3, a player who owns 4 characters jumps. One who owns 3 jumps just when
            // the crystals do not cover limit.
            return InLobby() && (owned > value || !CPlayer::IsEnoughCrystal(limit));
        }
        // A player without the character jumps, too. With limit 10, level 10 stays in the lesson
        // and level 11 passes over it.
        case CHECK_CHARACTER_LEVEL: return InLobby() && (!character || character->Level() > limit);
        case CHECK_CHARACTER_TRANSCENDENT:
            return InLobby() && (!character || character->Star() > limit || !character->IsEnableTrnascendent());
        case CHECK_CHARACTER_EVOLUTION:
            // The lesson needs the character, a material to use up and an evolution level not
            // above limit; if one of these is missing, the check jumps.
            return InLobby() && (!character || !holdsSubType(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL) ||
                                 character->EvolutionLevel() > limit);
        case CHECK_ITEM_ENCHANT:
            // The check jumps when there is no weapon to practise on or when an item is already
            // past value: with value 0, one item at enchant level 1 is enough.
            return InLobby() && (!holdsSubType(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON) ||
                                 holdsAny([value](const CItem& item) { return item.EnchantLevel > value; }));
        case CHECK_ITEM_SMELTING:
            return InLobby() && (!holdsSubType(ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY) ||
                                 holdsAny([value](const CItem& item) { return item.SmeltingCount > value; }));
        case CHECK_ITEM_BREAKLIMIT:
            return InLobby() && holdsAny([value](const CItem& item) { return item.BreakLimitCount > value; });
        case CHECK_READY_AGIT_RETENSION: return InScene(SCENE_TYPE::AGIT) && CFacilityManager::AetherChanger().IsOpen();
        case CHECK_COMPLETE_AGIT_ENCHANT:
            return InScene(SCENE_TYPE::AGIT) &&
                   CFacilityManager::Instance().HasEnchanted(FACILITY_ENCHANT_TYPE(value), false);
        case CHECK_AWAKEN_NODE_LEVEL: {
            const auto awakening = CDataManager::AwakeningData();
            // Data for the node is what makes the check jump, and the scene plays no part.
            return awakening && awakening->GetNodeData(value);
        }
        case CHECK_WORLD_BOSS_LEAGUE_SET: return bool(CPlayer::WorldBoss().m_CurrentLeagueTemplet);
        default: return false;
    }
}

// Yields null when the index lies outside the list, for example while the list is empty, so
// callers must test the result.
Shared<CTutorialAction> CTutorialManager::GetCurrentAction() const {
    if (CurrentActionIndex < 0 || CurrentActionIndex >= int(m_TutorialActionList.size())) return nullptr;
    return m_TutorialActionList[CurrentActionIndex];
}

// Goes on from the current action. If another follows, it is opened. On the last one, a step
// outside battle is saved first and moves on in the save's continuation, while a step in battle
// moves on at once without a request.
bool CTutorialManager::CheckNext() {
    if (CurrentActionIndex + 1 < int(m_TutorialActionList.size())) {
        ++CurrentActionIndex;
        OpenActionPopup();
        return true;
    }
    if (IsTutorial && !InBattle()) {
        SaveFromCheckNext(CurrentTutorialStep, [this](const std::string& text, const RewardInfoList& rewards) {
            OnSaveFromCheckNext(text, rewards);
        });
        return true;
    }
    // The step is noted before SetClearStep changes CurrentTutorialStep. SaveFromCheckNext resets
    // the note when that step is saved.
    if (IsTutorial) DungeonClearedStep = CurrentTutorialStep;
    SetClearStep(CurrentTutorialStep, true);
    ClosePopup();
    return CheckStart();
}

// Runs when an action has finished: it puts the overlay in its default state, waits while IsWait
// is up, and then either saves the step or goes on to the next action. Work parked by a screen in
// OnActionPopupEndCallback takes the place of opening the next action.
Routine CTutorialManager::OnActionEnd() {
    if (const Handle<CUITutorialActionPopup> overlay = LoadedOverlay()) overlay->SetDefault(false);
    while (IsWait) co_await EndOfFrame();

    if (IsLastStep()) {
        // The save may raise IsRequest, and its answer may then open the reward popup, so the
        // routine waits for the request first and for the popup second. Parked work runs after
        // both.
        CheckSave();
        while (IsRequest) co_await EndOfFrame();
        while (IsResultOpen) co_await EndOfFrame();
        if (const auto parked = OnActionPopupEndCallback) parked();
        co_return;
    }
    // The callback is copied, so the parked work may clear or replace the member while it runs.
    // The index moves on without opening anything; the next CheckStart shows that action, as
    // IsTutorial is still up.
    if (const auto parked = OnActionPopupEndCallback) {
        ++CurrentActionIndex;
        parked();
    } else {
        CheckNext();
    }
}

void CTutorialManager::ClosePopup() {
    if (const Handle<CUIWindow> overlay = CUIManager::Instance().FindLoaded(OverlayName)) overlay->CloseUI();
}

// Breaks off the running step but keeps CurrentTutorialStep, so a later CheckStart can begin it
// again from its first action.
void CTutorialManager::SetStop() {
    IsTutorial = false;
    CurrentActionIndex = 0;
    DungeonClearedStep = 0;
    ClosePopup();
    m_TempSaveList.clear();
}

void CTutorialManager::RepeatBattleEnd() {
    CRepeatBattleManager::IsRepeatBattleEndCall = true;
    if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->SetRepeatBattleEnd();
    CUIManager::Instance().SimpleCommonMessage(GetML("SYS_CONTINUOUS_COMBAT") + GetML("SYS_REPEATCOMBAT_TOOLTIP_END"));
}

// FindLoaded is used without a test of its handle because IsOpen has just found the popup open.
void CTutorialManager::CloseRepeatBattleRewardPopup() {
    if (CUIManager::Instance().IsOpen("CUIRepeatBattleRewardPopup")) {
        CUIManager::Instance().FindLoaded("CUIRepeatBattleRewardPopup")->CloseUI();
    }
}

// ---- Progress and saving ----

bool CTutorialManager::IsClearStep(int step) const { return std::ranges::count(m_TutorialCompleteList, step) > 0; }

// Moves the pointer on after a step; despite its name it does not add the step to the complete
// list, which CompleteStep does. Step 0 empties that list. An independent step returns to the
// parked step whatever next says, and a main step moves on just when next is true.
void CTutorialManager::SetClearStep(int step, bool next) {
    if (step == 0) m_TutorialCompleteList.clear();
    CurrentActionIndex = 0;
    IsTutorial = false;
    const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(step);
    if (row && row->Independent) {
        CurrentTutorialStep = TempTutorialStep;
    } else if (next) {
        CurrentTutorialStep = CheckNextTutorialStep(step);
    }
}

// Finds the first uncleared step after the given one. In a chain 10, 20, 30 with 20 cleared, step
// 10 leads to 30. A missing row or a NextID of 0 gives MAX_STEP.
int CTutorialManager::CheckNextTutorialStep(int step) const {
    if (step == 0) return TUTORIAL_STEP_DUNGEON_START;
    // Bounded by the table's size, so that a chain that loops back ends instead of spinning.
    for (int guard = StoryTables::Instance().GetTutorialTempletMaxCount(); guard >= 0; --guard) {
        const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(step);
        if (!row || row->NextID == 0) return MAX_STEP;
        if (!IsClearStep(row->NextID)) return row->NextID;
        if (!StoryTables::Instance().GetTutorialTemplet(row->NextID)) return MAX_STEP;
        step = row->NextID;
    }
    return MAX_STEP;
}

void CTutorialManager::CompleteStep(int step) {
    // A second entry for the same step would spoil the comparison in CheckStart between the size
    // of this list and the table's count.
    if (IsClearStep(step)) return;
    m_TutorialCompleteList.push_back(step);
    const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(step);
    if (row && row->StartTrigger == TUTORIAL_START_TRIGGER::TST_ENTER_WINDOW &&
        (row->IndependentValue == "CUIMonadGate" || row->IndependentValue == "CUIMonadGateNodeMain")) {
        // These windows have a run of tutorials, one per opening: the window's entry moves on to the next one due.
        for (const Row<CTutorialTemplet> other : StoryTables::Instance().GetIndependentTutorialTemplet()) {
            if (other->StartTrigger == TUTORIAL_START_TRIGGER::TST_ENTER_WINDOW &&
                other->IndependentValue == row->IndependentValue && !IsClearStep(other->ID)) {
                // The finished step has to be replaced, as try_emplace kept the window's first
                // row. If no step is left, the old entry stays, and CheckStartIndependentWindow
                // erases it once it sees that it is cleared.
                m_dicIndependentWindow.insert_or_assign(row->IndependentValue, other->ID);
                break;
            }
        }
    }
}

// SaveFromCheckNext passes such steps on without a request, so they are not added to the complete
// list there.
bool CTutorialManager::IsTutorialDungeonPlayMode(const CTutorialTemplet& row) {
    return row.Independent && row.StartType == TUTORIAL_START_TYPE::TST_DUNGEON;
}

// Ends the step on its last action. With a complete condition of 1 the step is put on
// m_TempSaveList and moves on without a request; otherwise it moves on when the server has
// answered.
void CTutorialManager::CheckSave() {
    const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(CurrentTutorialStep);
    if (row && row->CompleteCondition == 1) {
        m_TempSaveList.push_back(CurrentTutorialStep);
        OnSaveFromCheckNext({}, {});
        return;
    }
    SaveFromCheckNext(CurrentTutorialStep, [this](const std::string& text, const RewardInfoList& rewards) {
        OnSaveFromCheckNext(text, rewards);
    });
}

bool CTutorialManager::SendComplete(int step, std::function<void(bool, const RewardInfoList&)> answered) {
    // The connection drops the request of a player who is not signed in; nothing would then clear the flag.
    if (!CNetwork::Instance()->IsConnected()) return false;
    // The flag goes up just for callers that wait for an answer, as the callback below lowers it
    // for them alone.
    IsRequest = bool(answered);
    // The request may outlive the manager. The callback locks this pointer and holds it through
    // answered, which keeps the manager alive for the raw this that callers capture.
    const std::weak_ptr<CTutorialManager> self = weak_from_this();
    CNetwork::ReqTutorialStep(step, [self, answered](const Shared<CWebRES_UserTutorialStep>& answer) {
        const auto manager = self.lock();
        if (!manager || !answered) return;
        manager->IsRequest = false;
        const bool ok = answer && answer->code == 0;
        // A failed answer reaches the caller with ok false and no rewards, so callers must test ok
        // before they complete the step.
        answered(ok, ok ? answer->ResultInfoList : RewardInfoList{});
    });
    // True says that the request went out, not that the step was saved.
    return true;
}

// Saves a step and then runs the continuation with the reward text and the rewards. A step that is
// already cleared or needs no save runs it at once with both empty, before this method returns, so
// callers must be ready for either timing.
void CTutorialManager::SaveFromCheckNext(int step, SaveContinuation continuation) {
    const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(step);
    if (IsClearStep(step) || (row && IsTutorialDungeonPlayMode(*row))) {
        if (continuation) continuation({}, {});
        return;
    }
    SendComplete(step, [this, step, row, continuation](bool ok, const RewardInfoList& rewards) {
        if (!ok) return;  // the step stays unsaved on its last action, and finishing it again saves it again
        // The step is completed before the continuation runs, so whatever the continuation starts
        // already finds it cleared.
        CompleteStep(step);
        if (DungeonClearedStep > 0 && DungeonClearedStep == step) DungeonClearedStep = 0;
        if (continuation) continuation(row ? RewardText(*row) : std::string(), rewards);
    });
}

void CTutorialManager::OnSaveFromCheckNext(const std::string& text, const RewardInfoList& rewards) {
    const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(CurrentTutorialStep);
    if (InBattle()) {
        // The step must be noted here, since SetClearStep on the next line changes
        // CurrentTutorialStep.
        if (row && row->CompleteCondition == 1) DungeonClearedStep = CurrentTutorialStep;
        SetClearStep(CurrentTutorialStep, true);
        // While a screen has parked work the overlay stays, because closing it would stop the end
        // routine that is to run that work.
        if (!OnActionPopupEndCallback) ClosePopup();
        CheckStart();
        return;
    }
    if (const Handle<CUITutorialActionPopup> overlay = LoadedOverlay()) overlay->SetStandbyUI();
    // The step moves on when the reward popup is finished, or at once if there is nothing to show.
    // With parked work neither the close nor the next start happens here.
    SetResult(text, rewards, row && row->IsRewardPopup, [this] {
        IsResultOpen = false;
        SetClearStep(CurrentTutorialStep, true);
        if (!OnActionPopupEndCallback) {
            ClosePopup();
            CheckStart();
        }
    });
}

// Shows the rewards and runs the continuation when the popup completes. True means that the popup
// is open and the continuation still to come; false means that it has already run.
bool CTutorialManager::SetResult(const std::string& text, const RewardInfoList& rewards, bool show,
                                 std::function<void()> continuation) {
    if (rewards.empty() || !show) {
        if (continuation) continuation();
        return false;
    }
    const Handle<CUIRewardPopup> popup = CUIManager::Instance().OpenReward(rewards, true);
    if (!popup) {
        // Nobody would be left to clear the flag: go on without the popup.
        if (continuation) continuation();
        return false;
    }
    // The popup's continuation has to lower this flag, as nothing in this method does. OnActionEnd
    // and RequestAndSave wait on it.
    IsResultOpen = true;
    popup->SetMessage(text)->OnComplete(std::move(continuation));
    if (!InBattle()) RefreshTopMenu();
    // The overlay stays loaded behind the popup: closing it would stop the end routine of its action, which still
    // waits for this popup before it runs the work that a screen has parked (a battle start, say).
    if (const Handle<CUITutorialActionPopup> overlay = LoadedOverlay(); overlay && overlay->IsOpen)
        overlay->SetStandbyUI();
    if (const Handle<Canvas> canvas = popup->GetCanvas()) canvas->SetSortingOrder(11);
    return true;
}

void CTutorialManager::GetReward() {
    const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(CurrentTutorialStep);
    // With no reward to fetch, CheckNext takes over and does any saving that is due.
    if (!row || row->RewardID == 0 || IsTutorialDungeonPlayMode(*row) || IsClearStep(CurrentTutorialStep)) {
        CheckNext();
        return;
    }
    if (const Handle<CUITutorialActionPopup> overlay = LoadedOverlay()) overlay->SetDefault(false);
    // The step, text and popup flag are copied now because the answer comes later, when
    // CurrentTutorialStep may have changed.
    const int step = CurrentTutorialStep;
    const std::string text = RewardText(*row);
    const bool show = row->IsRewardPopup;
    SendComplete(step, [this, step, text, show](bool ok, const RewardInfoList& rewards) {
        if (!ok) return;
        // Completing the step first matters: when CheckNext reaches its save, SaveFromCheckNext
        // finds the step cleared and sends no second request.
        CompleteStep(step);
        RefreshTopMenu();
        SetResult(text, rewards, show, [this] {
            IsResultOpen = false;
            CheckNext();
        });
    });
}

// Saves the chain from first up to, but not including, end, one request at a time, and shows the
// gathered rewards in one popup. With first 10, end 21 and a chain 10, 20, 30, it saves 10 and 20
// and stops because 30 is not below 21.
Routine CTutorialManager::RequestAndSave(int first, int end) {
    CDebug::Log(Format(" ******************* RequestAndSave - {0} != {1}", first, end));
    MultiRewardInfo.clear();
    // The answer may come after this routine has been stopped, so what it writes lives apart from the routine.
    struct Walk {
        int save = 0;
        bool failed = false;
        bool waiting = false;
    };
    const auto walk = MakeShared<Walk>();
    walk->save = first;
    const int target = end;
    std::string text;

    while (walk->save < target) {
        CDebug::Log(
            Format(" ******************* while (nSaveStep != nTargetSaveStep) - {0} != {1}", walk->save, target));
        const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(walk->save);
        // A missing row or a dungeon play step ends the walk, and the rewards gathered so far are
        // still shown.
        if (!row || IsTutorialDungeonPlayMode(*row)) break;
        // The text is overwritten on each round, so the popup carries the text of the last step
        // reached.
        text = RewardText(*row);
        // While an answer is outstanding, the loop just lets frames pass, which keeps the requests
        // in chain order.
        if (!walk->waiting) {
            if (IsClearStep(walk->save)) {
                // A step that is already cleared is passed over without a request.
                walk->save = row->NextID;
            } else {
                const int step = walk->save;
                CDebug::Log(Format(" ******************* CNetwork.Instance.ReqTutorialStep - {0}", step));
                const bool sent =
                    SendComplete(step, [this, step, row, target, walk](bool ok, const RewardInfoList& rewards) {
                        if (!ok) {
                            walk->failed = true;
                            // Setting the position to the target ends the loop, and the steps
                            // after the failed one are not sent.
                            walk->save = target;
                            return;
                        }
                        CompleteStep(step);
                        if (row->IsRewardPopup)
                            MultiRewardInfo.insert(MultiRewardInfo.end(), rewards.begin(), rewards.end());
                        // The callback moves the position on before it lowers waiting, so the
                        // loop's next round starts on the new step.
                        walk->save = row->NextID;
                        CDebug::Log(Format(" ******************* nSaveStep = TutoTemplet.NextID; - {0}", walk->save));
                        walk->waiting = false;
                    });
                if (!sent) break;
                walk->waiting = true;
            }
        }
        if (walk->failed) break;
        co_await EndOfFrame();
    }

    // The loop can end without a request's answer having lowered the flag, so it is lowered here
    // as well.
    IsRequest = false;
    SetResult(text, MultiRewardInfo, !MultiRewardInfo.empty(), [this] { IsResultOpen = false; });
    while (IsResultOpen) co_await EndOfFrame();
}

// Saves from DungeonStartStep through the current step with the interface locked, and unlocks it
// before the continuation. The + 1 is there because RequestAndSave stops short of its end value.
Routine CTutorialManager::SaveFromOpenContentPopup(std::function<void()> continuation) {
    CUIManager::Instance().Interactable(false);
    co_await RequestAndSave(DungeonStartStep, CurrentTutorialStep + 1);
    CUIManager::Instance().Interactable(true);
    if (continuation) continuation();
}

// Covers the current step alone, provided that its NextID is greater than its own id. The
// continuation also runs after a failed save, since RequestAndSave reports no result.
Routine CTutorialManager::SaveInUnLockContent(std::function<void()> continuation) {
    co_await RequestAndSave(CurrentTutorialStep, CurrentTutorialStep + 1);
    if (continuation) continuation();
}
