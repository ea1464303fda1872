#pragma once

#include "base/ordered_map.h"
#include "base/pointers.h"
#include "data/dungeons/story_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/menu_enums.h"
#include "data/enums/story_enums.h"
#include "engine/scene/routine.h"
#include "foundation/singleton.h"

#include <functional>
#include <string>
#include <vector>

class CTutorialAction;
class CTutorialActionTrigger;
class CCharacterDeck;
class CUIWindow;

/// A tutorial that the result of one dungeon of a mode starts.
struct CTutorialIndependentDungeonResult {
    CTutorialIndependentDungeonResult(int dungeonId, int tutorialId) : DungeonId(dungeonId), TutorialId(tutorialId) {}
    int DungeonId = 0;
    int TutorialId = 0;
};
class CUIRewardInfo;
struct CTutorialActionTemplet;
struct CTutorialTemplet;

/// Runs the step-by-step tutorial: which step is current, its list of actions, and the saving of finished steps.
/// Progress belongs to the server; the completed list mirrors what it has confirmed.
class CTutorialManager : public Singleton<CTutorialManager>, public EnableShared<CTutorialManager> {
public:
    using ActionList = std::vector<Shared<CTutorialAction>>;
    /// What follows a save: the reward text and the rewards, either of which may be empty.
    using SaveContinuation = std::function<void(const std::string&, const std::vector<Shared<CUIRewardInfo>>&)>;

    static constexpr int MAX_STEP = 1000;  ///< No main-chain step is left.
    static constexpr int TUTORIAL_STEP_DUNGEON_START = 1;
    static constexpr int TUTORIAL_STEP_DUNGEON_1_4 = 100104;
    static constexpr int TUTORIAL_STEP_DUNGEON_1_10 = 200210;
    static constexpr int64_t UID_TUTORIAL_16 = 200000000000;
    static constexpr int64_t UID_TUTORIAL_01 = 200000000001;
    static constexpr int64_t UID_TUTORIAL_15 = 200000000002;
    static constexpr int64_t UID_TUTORIAL_39 = 200000000003;

    /// Developer switches of the login window.
    static inline bool IsEnableTutorial = true;
    static inline bool SkipPrologueTutorialOnly = false;
    static constexpr bool IS_SKIP_TUTORIAL_CHAIN_SETTING = true;

    /// Reset at each login.
    void Initialize();
    /// Takes the completed steps that the server reports.
    void SetTutorialList(const std::vector<int>& ids);
    int FindCurrentTutorialStep();

    /// Starts or resumes the current step when its start condition holds. False when there is nothing to consider.
    bool CheckStart();
    void CheckStartTrigger(TUTORIAL_START_TRIGGER trigger, int value);
    void ContinueAction() { OpenActionPopup(); }

    bool CreateActionList();
    static void CreateActionData(const CTutorialActionTemplet& row, ActionList& list);
    void SkipDialogAction(TUTORIAL_START_TRIGGER trigger);
    static void CreateActionMoveGroup(int group, ActionList& list);
    /// Focus roads made in code, from the menu to a stage, a dungeon of the dungeon hub, the world or the heroes.
    static void CreateActionMoveDungeon(int dungeon, ActionList& list);
    static void CreateActionMoveDungeonPve(int dungeon, ActionList& list);
    static void CreateActionMoveWorld(ActionList& list);
    static void CreateActionMoveCharacterInfo(ActionList& list);
    static void MoveStoryFromWorldMapTutorial(int area, int dungeon);
    static bool IsOpenStoryWindow();

    /// Walks the check actions from the current one and shows the first other action. False once the list is spent.
    bool OpenActionPopup();
    /// Where the walk goes after `index`; `end` is set when that action is to be shown.
    int CheckActionTrigger(int index, bool& end);
    Shared<CTutorialAction> GetCurrentAction() const;
    bool IsLastStep() const { return int(m_TutorialActionList.size()) == CurrentActionIndex + 1; }
    /// Moves to the next action, or finishes the step.
    bool CheckNext();
    /// What follows the end of an action.
    Routine OnActionEnd();

    /// Parks work that would leave the current place until the overlay's action has ended. One slot.
    void AddCloseAction(std::function<void()> action) { OnActionPopupEndCallback = std::move(action); }
    void RemoveCloseAction() { OnActionPopupEndCallback = nullptr; }
    static void ClosePopup();
    /// Abandons the running step.
    void SetStop();
    static void RepeatBattleEnd();
    static void CloseRepeatBattleRewardPopup();

    // Progress and saving.
    bool IsClearStep(int step) const;
    void SetClearStep(int step, bool next);
    int CheckNextTutorialStep(int step) const;
    void CompleteStep(int step);
    void CheckSave();
    void SaveFromCheckNext(int step, SaveContinuation continuation);
    void OnSaveFromCheckNext(const std::string& text, const std::vector<Shared<CUIRewardInfo>>& rewards);
    bool SetResult(const std::string& text, const std::vector<Shared<CUIRewardInfo>>& rewards, bool show,
                   std::function<void()> continuation);
    void GetReward();
    Routine RequestAndSave(int first, int end);
    Routine SaveFromOpenContentPopup(std::function<void()> continuation);
    Routine SaveInUnLockContent(std::function<void()> continuation);

    // The tutorials of one feature, each started by its own event.
    void CheckStartIndependentWindow(std::string_view windowName);
    bool CheckStartIndependentMenu(MENU_STATE menu);
    bool CheckStartIndependentDungeonResult(DUNGEON_MODE mode, int dungeon);
    bool CheckStartIndependentDungeonMode(int dungeon, bool skipCompleted);
    bool CheckStartIndependentDungeonModeType(int mode, bool skipCompleted);
    bool CheckStartIndependentEtcMode(int dungeon);
    bool CheckStartIndependentAreaOpenPopUp(int area);
    bool CheckStartIndependentBossBreak(int dungeon);
    /// True when the window or menu has no tutorial of its own, or that one is done.
    bool IsClearIndenpendentWindow(std::string_view windowClass) const;
    bool IsClearIndependentMenu(MENU_STATE menu) const;
    bool CheckMonadGateGradeLevel();
    void CheckCustomTutorialStart(int step);
    /// True when the shortcut went to a menu whose tutorial is still due instead, and the caller stops; `value` is the
    /// shortcut's (the hero of a side story).
    bool CheckShortcutMenu(MENU_STATE menu, int value);

    // Skipping.
    /// The skip button: completes the current step's skip list.
    void Skip();
    Routine SaveSkipSteps(std::vector<int> ids);
    void CheckFirstTutorialDungeonSkip() { CheckStart(); }
    static bool IsAutoSkip(const CTutorialTemplet& row);
    /// Completes the steps that the account has already gone beyond, after each load of the user information.
    Routine CheckAutoSkip();
    std::string TutorialCompleteList() const;
    /// Developer hooks, with nothing behind them in this build.
    void CheatTutorial() {}
    void AllCompleteCheat();

    // Tutorial dungeons.
    /// The borrowed team of the first tutorial dungeon.
    void MakeTutorialDungeonDeck();
    void ClearTutorialDungeonDeck();
    /// A developer's team of new characters in the current deck, one per id above 0, with UIDs from 1.
    static void MakeDevDeck(const std::vector<int>& ids, int level, int star, int skillLevel);
    /// A developer's arena opponent of new characters, one per id other than 0, with UIDs from 5.
    static void MakeDevPvPDeck(const std::vector<int>& ids, int level, int star, int skillLevel);
    /// Whether step 1 is behind the player (or there is none); `dungeon` is the first tutorial dungeon.
    bool IsClearFirstDungeonTutorial(int& dungeon) const;
    /// A step runs, or one finished in this battle still waits to be saved.
    bool IsClearDungeonTutorial() const { return DungeonClearedStep >= 1 || IsTutorial; }
    /// True when the start is refused: a dungeon that wants a full team before it is cleared.
    static bool IsTutorialTeamMemberCheck(const CCharacterDeck& deck, int dungeon);
    /// The character that the first battles put forward, or 0.
    static int DungeonFocusCharacterID(int dungeon);
    /// Whether the running action lets the player pause the battle.
    bool IsDungeonStartActionTrigger() const;
    Routine CheckDungeonStart();
    Routine SaveInDungeonStart();
    /// Saves the steps that waited for the battle's end on a clear, and rewinds them otherwise.
    Routine CheckDungeonSave(std::function<void(bool)> continuation);
    Routine SaveInFirstTutorialDungeon();
    void SaveInDungeonResultExit(int dungeon, Handle<CUIWindow> resultWindow);
    void OnReslutExit();
    /// A battle with a finished step is given up: the step is played again.
    void RevertStep();
    const Shared<CCharacterDeck>& TutorialDeck() const { return m_CharacterDeck; }

    /// A step that is played in tutorial dungeons and never saved on the server.
    static bool IsTutorialDungeonPlayMode(const CTutorialTemplet& row);

    const std::vector<int>& CompletedSteps() const { return m_TutorialCompleteList; }
    const ActionList& Actions() const { return m_TutorialActionList; }

    std::vector<int> m_TempSaveList;
    int CurrentTutorialStep = 0;
    int TempTutorialStep = 0;
    bool IsTutorial = false;
    int CurrentActionIndex = 0;
    int DungeonClearedStep = 0;
    int DungeonStartStep = 0;
    bool IsLobbyExit = false;
    std::function<void()> OnActionPopupEndCallback;
    bool CheckSkip = true;
    bool IsResultOpen = false;
    std::vector<Shared<CUIRewardInfo>> MultiRewardInfo;
    bool IsRequest = false;
    bool IsWait = false;
    bool IsDungeonBattleEndPause = false;
    /// The strongest hero that a focus action named the first time it ran, by action; later runs frame it again.
    OrderedMap<int, std::string> StrongestCharacterTargets;

private:
    /// Sends the completion of one step; false when it could not be sent, in which case nothing waits for it.
    bool SendComplete(int step, std::function<void(bool ok, const std::vector<Shared<CUIRewardInfo>>&)> answered);
    bool StartList(ActionList list);
    static bool IsCharacterInfoOnTop();
    /// Whether a check of the player's characters, items, home base or world boss sends the walk past its lesson.
    static bool PlayerCheckJumps(const CTutorialActionTrigger& trigger);

    void FillIndependentMaps();
    /// Starts an independent step; `record` keeps the interrupted step to return to.
    bool StartIndependent(int step, bool record);

    OrderedMap<std::string, int> m_dicIndependentWindow;  ///< By window class name.
    OrderedMap<MENU_STATE, int> m_dicIndependentMenu;
    OrderedMap<DUNGEON_MODE, std::vector<CTutorialIndependentDungeonResult>> m_dicIndependentDungeonResult;
    OrderedMap<int, int> m_dicIndependDungeonMode;        ///< By dungeon.
    OrderedMap<int, int> m_dicIndependDungeonModeType;    ///< By dungeon mode.
    OrderedMap<int, int> m_dicIndependentEtc;             ///< By dungeon.
    OrderedMap<int, int> m_dicIndependentAreaOpenPopup;   ///< By area.
    OrderedMap<int, int> m_dicIndependentBossBreak;       ///< By dungeon.
    OrderedMap<int, int> m_dicIndependentMonadGateLevel;  ///< By level.

    Shared<CCharacterDeck> m_CharacterDeck;
    std::vector<int> m_TutorialCompleteList;
    ActionList m_TutorialActionList;
};
