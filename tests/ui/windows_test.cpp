/*
 * Drives the window manager in a running UI, with its popups, message boxes, top bar, locks and
 * history, and checks both what a player could reach and the state left behind. The Trial windows
 * are small window types fetched by type, by template name or by both. The Windows fixture opens
 * TrialHome before a test body runs, and tab reports and popup answers collect there in Heard, in
 * order. Tests mix direct calls on Ui() with Play scripts, since fades, tweens and queued events
 * need frames to pass before their effect shows. A logged error comes out of a step as a
 * DriveFailure, so a test that provokes one must catch it.
 */
#include "engine/pending.h"
#include "engine/scene/node_count.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "presentation/camera/split_screen.h"
#include "scenes/scene_manager.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/check_box_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/system_text.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_root.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_thumbnail.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

// A popup that answers with a number. The opener waits on the result that Open returns, a click
// stores its count, and the close ends the wait. Closed without a click, it answers 0, which is
// how TrialHome comes to hear 0 from the close button.
class TrialCountPopup : public PopupWindow, public IWindowResult<int> {
public:
    Shared<WindowResult<int>> Open() {
        // Made before the window opens, so that OnClose has a result to finish however soon the
        // close comes.
        const auto result = NewResult();
        OpenUI();
        return result;
    }

private:
    // Done without an argument keeps the Value that OnClickCount stored, or the 0 of a fresh
    // result.
    void OnClose() override { m_Result->Done(); }

    void OnClickCount(int count) {
        // The value has to be in place before Close, because closing marks the result done and a
        // waiting opener then reads it.
        m_Result->Value = count;
        Close();
    }

    // OnClickCount is private and has no caller in C++; it is reached by the name listed here, so
    // a renamed handler must change here and in the template that refers to it.
    REFLECT(TrialCountPopup, OnClickCount)
};

// The screen the fixture starts from. Heard takes both the indexes that OnTab reports and the
// counts that the popup answers, so one list shows their order as well as their values.
class TrialHome : public CUIWindow {
public:
    Handle<CUIToggleGroup> m_Tabs;
    std::vector<int> Heard;

private:
    void OnTab(int index) { Heard.push_back(index); }
    // TrialMap has no class of its own, so it is fetched as a plain CUIWindow by the name of its
    // template.
    void OnClickNext() { CUIManager::Instance().GetUI<CUIWindow>(false, "TrialMap")->OpenUI(); }
    // A coroutine: the push happens after the popup has closed, so a test must let the close play
    // out before it looks at Heard.
    Routine OnClickAsk() { Heard.push_back(co_await CUIManager::Instance().GetUI<TrialCountPopup>()->Open()); }

    // m_Tabs is not assigned in code either; like the handlers, it is tied to the template through
    // its name in this list.
    REFLECT(TrialHome, m_Tabs, OnTab, OnClickNext, OnClickAsk)
};

/// A panel with a bar of its own whose close is asked for but, as with a close tween, not yet played out.
class TrialPanel : public CUIWindow {
public:
    int CloseAsked = 0;

    // The base Close is not called, so IsOpen stays true and the count is the trace that a close
    // was asked for.
    void Close() override { ++CloseAsked; }
    // A mask of the back button alone, which differs from the one TrialHome is given in the bar
    // test, so that the bar shows whose mask it carries.
    void MakeTopMenuMask() override { m_maskTopMenuHashSet = {TOPMENU_MASKTYPE::TT_BACK}; }

    REFLECT(TrialPanel)
};

// A window whose template is anchored to the corner at (1, 1), so that stretching it over the
// screen is noticeable.
class TrialBadge : public CUIWindow {
    REFLECT(TrialBadge)
};

/// A window that has no template.
class TrialMissing : public CUIWindow {
    REFLECT(TrialMissing)
};

/// A window whose fixed labels come from text keys.
class TrialTexts : public CUIWindow {
    REFLECT(TrialTexts)
};

namespace {

using testing::ElementsAre;

// Compared before and after many openings: a window left behind raises the count by its
// rectangles.
size_t CountRectangles() { return Node::FindComponentsAnywhere<RectTransform>(true).size(); }

class Windows : public UITest {
protected:
    // The UITest constructor has run by now, so the content and the UI root are ready.
    Windows() {
        m_Home = Ui().GetUI<TrialHome>();
        // Chosen without a notice, so that Heard starts empty and the tests can compare its whole
        // content.
        m_Home->m_Tabs->SetIsOnWithoutNotify(1);
        m_Home->OpenUI();
    }

    Handle<TrialHome> m_Home;
};

// TrialHome gives way to TrialMap behind the black cover, and input is blocked from the tap on.
// The history keeps both names, oldest first, which is what the back key later unwinds.
TEST_F(Windows, StackThroughBlackAndUnwindWithTheBackKey) {
    Play({"tap Next"});
    EXPECT_TRUE(Ui().IsBlocked());
    Play({"wait TrialMap", "gone TrialHome", "gone Black"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("TrialHome", "TrialMap"));

    Ui().GetUI<TrialCountPopup>()->Open();
    // The first back closes the popup and leaves the history alone, the second returns from
    // TrialMap to TrialHome, and the third finds no earlier step, so TrialHome stays as the last
    // one.
    Play({"back", "gone TrialCountPopup", "seconds 0.2", "wait TrialMap", "back", "wait TrialHome", "gone Black",
          "back"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("TrialHome"));
    EXPECT_EQ(Ui().FindOpen<TrialHome>(), m_Home);
}

TEST_F(Windows, BackAfterAShortcutFromAnotherSceneSkipsAStepThatNoMoveLeadsTo) {
    Play({"tap Next", "wait TrialMap", "gone Black"});
    // Set by hand to imitate a shortcut taken from another scene. BackUsedWindow uses the mark up
    // and drops the step below the current one: TrialHome, TrialMap becomes TrialMap, which stays
    // open.
    Ui().m_eQuickBeforeScene = SCENE_TYPE::DUNGEON;
    Ui().BackUsedWindow();
    EXPECT_EQ(Ui().m_eQuickBeforeScene, SCENE_TYPE::NONE);
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("TrialMap"));
    EXPECT_TRUE(Ui().IsOpen("TrialMap"));
}

// Back from over the battle's display reopens nothing and leaves the history, yet a shortcut's return is over.
TEST_F(Windows, BackOverTheBattleDisplayLeavesTheHistoryButEndsAShortcutsReturn) {
    // The history is written directly, since no display window is opened here; the step beneath
    // TrialHome is what makes this a return to the battle's display.
    Ui().History().Clear();
    Ui().History().Enter("CUIHud");
    Ui().History().Enter("TrialHome");
    // Both shortcut fields get values other than those they should end with, so that their reset
    // can be seen.
    Ui().m_QuickBeforeWindowName = "TrialMap";
    Ui().m_bAddBeforeWindow = false;
    Ui().BackUsedWindow();
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUIHud", "TrialHome"));
    EXPECT_TRUE(Ui().m_QuickBeforeWindowName.empty());
    EXPECT_TRUE(Ui().m_bAddBeforeWindow);
    EXPECT_TRUE(m_Home->IsOpen);
}

// The equipment change and the item growth screens work on one item that may be gone by then: the back key passes
// over their steps to the screen before them.
TEST_F(Windows, BackPassesOverTheItemScreensToTheStepBeforeThem) {
    for (const std::string step : {"CUIEquipItemChange", "CUIItemGrowth"}) {
        SCOPED_TRACE(step);
        Play({"tap Next", "wait TrialMap", "gone Black"});
        // The step goes in beneath TrialMap, giving TrialHome, step, TrialMap. One back must
        // remove two entries and land on TrialHome, which also leaves the state that the next
        // round starts from.
        Ui().InsertOpenedWindowStep(Ui().GetUI<CUIWindow>(false, "TrialMap"), step);
        ASSERT_THAT(Ui().OpenedWindowSteps(), ElementsAre("TrialHome", step, "TrialMap"));
        Play({"back", "wait TrialHome", "gone TrialMap", "gone Black"});
        EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("TrialHome"));
    }
}

// Needs no UI, so it is a plain test. Clear has to reset the flag and the value together: with the
// flag left set, a reused result would end the next wait at once, and with the value left, it
// could answer the old 4.
TEST(WindowResults, ClearingRearmsTheWaitWithNoAnswerAndDoneGivesTheAnswer) {
    WindowResult<int> result;
    result.Done(4);
    EXPECT_TRUE(result.IsDone);
    EXPECT_EQ(result.Value, 4);
    result.Clear();
    EXPECT_TRUE(result.KeepWaiting());
    EXPECT_EQ(result.Value, 0);
    result.Done(7);
    EXPECT_FALSE(result.KeepWaiting());
    EXPECT_EQ(result.Value, 7);
}

TEST_F(Windows, TheCurrentWindowTellsTheCameraWhetherItsFieldOfViewIsHorizontal) {
    EXPECT_FALSE(Ui().GetCurrentUsedTopMenuWindowAllowHorizontalFieldOfView()) << "a window without the mark";
    // The mark is added to a window that is already open, and later switched, so the answer must
    // be read from the component at each call and not remembered from the opening.
    const auto allow = m_Home->GetNode()->AddComponent<CUIAllowHorizontalFieldOfView>();
    EXPECT_TRUE(Ui().GetCurrentUsedTopMenuWindowAllowHorizontalFieldOfView());
    allow->AllowFovH = false;
    EXPECT_FALSE(Ui().GetCurrentUsedTopMenuWindowAllowHorizontalFieldOfView());
    // Switched on again first, so that the last false can come from TrialMap being on top and not
    // from the mark.
    allow->AllowFovH = true;
    Play({"tap Next", "wait TrialMap", "gone Black"});
    EXPECT_FALSE(Ui().GetCurrentUsedTopMenuWindowAllowHorizontalFieldOfView()) << "only the window on top counts";
}

TEST_F(Windows, InTheLobbyAWindowsMusicIsTheOneTheLobbyIsSetTo) {
    CSceneManager& scenes = CSceneManager::Instance();
    // The scene and the lobby set-up are global, so the test saves the one and releases the other
    // before it ends.
    const SCENE_TYPE before = scenes.CurrentScene;
    scenes.CurrentScene = SCENE_TYPE::LOBBY;
    CPlayer::LobbyCustom().Release();
    EXPECT_EQ(m_Home->GetBgmGroupSound(), "") << "no set-up in use";

    const auto setUp = MakeShared<CLobbyCustomData>();
    setUp->m_SelectBGMID = 102;
    // The set-up is shared, not copied: the changes made to setUp below reach the player's data
    // through this pointer.
    CPlayer::LobbyCustom().m_LobbyCustomDataTemp = setUp;
    EXPECT_EQ(m_Home->GetBgmGroupSound(), "BGM_Lobby_Dusk");
    setUp->m_SelectBGMID = 999;
    EXPECT_EQ(m_Home->GetBgmGroupSound(), "") << "a music that the tables do not know";
    // Back to a music that the tables know, so that the empty answer that follows is due to the
    // scene alone.
    setUp->m_SelectBGMID = 102;
    scenes.CurrentScene = SCENE_TYPE::DUNGEON;
    EXPECT_EQ(m_Home->GetBgmGroupSound(), "") << "a battle keeps its own music";

    CPlayer::LobbyCustom().Release();
    scenes.CurrentScene = before;
}

TEST_F(Windows, APopupBlocksWhatIsBehindItAndAnswersEvenInAPausedGame) {
    // With game time stopped, the popup's tweens, the button and the waiting coroutine must still
    // get on; anything that ran on scaled time would hang here.
    Time::SetScale(0);
    Play({"tap Ask", "seconds 0.3", "shot popup.png"});
    EXPECT_FALSE(CanReach("Next"));
    // The first asking is answered with 2, the second is closed without a count and so gives 0.
    // The last tenth of a second lets the coroutine resume and the screen behind become reachable
    // again.
    Play({"tap Count2", "gone TrialCountPopup", "tap Ask", "tap CloseButton", "gone TrialCountPopup", "seconds 0.1"});
    EXPECT_THAT(m_Home->Heard, ElementsAre(2, 0));
    EXPECT_TRUE(CanReach("Next"));
}

TEST_F(Windows, ReopeningCallsACloseOff) {
    const Handle<TrialCountPopup> popup = Ui().GetUI<TrialCountPopup>();
    popup->Open();
    popup->Close();
    // Two frames let the close begin without finishing. If the second Open did not call it off,
    // the popup would be gone before the half second below is over and Count1 could not be tapped.
    Step(2);
    popup->Open();
    Play({"seconds 0.5", "tap Count1", "gone TrialCountPopup"});
}

TEST_F(Windows, APopupKeptByItsOpenerPastItsCloseOpensInSightAgain) {
    const Handle<TrialCountPopup> popup = Ui().GetUI<TrialCountPopup>();
    popup->Open();
    Play({"seconds 0.5", "tap Count1", "gone TrialCountPopup", "seconds 0.5"});
    // Closed, it went back to the pool; the opener asks the same object again rather than fetching it.
    const auto again = popup->Open();
    Play({"wait TrialCountPopup/Count2", "seconds 0.5", "tap Count2", "gone TrialCountPopup"});
    EXPECT_EQ(again->Value, 2);
    EXPECT_TRUE(CanReach("Next"));
}

TEST_F(Windows, OneWindowIsCachedUnderItsNameWhileInstancesAndReleasedWindowsAreFetchedAfresh) {
    const Handle<TrialCountPopup> cached = Ui().GetUI<TrialCountPopup>();
    EXPECT_EQ(Ui().GetUI<TrialCountPopup>(), cached);
    Handle<TrialCountPopup> found;
    // IsOpen answers false because the popup was never opened, yet it still fills its argument
    // with the cached window.
    EXPECT_FALSE(Ui().IsOpen(found));
    EXPECT_EQ(found, cached);

    // The true flag asks for an instance of its own, which neither comes from the cache nor
    // replaces what is there.
    const Handle<TrialCountPopup> instance = Ui().GetUI<TrialCountPopup>(true);
    EXPECT_NE(instance, cached);
    EXPECT_EQ(Ui().GetUI<TrialCountPopup>(), cached);
    // Closing goes by the name alone: the cached window of that name is forgotten with the instance.
    instance->CloseUI();
    EXPECT_FALSE(Ui().IsLoaded<TrialCountPopup>());

    const Handle<TrialCountPopup> again = Ui().GetUI<TrialCountPopup>();
    // Destroyed behind the manager's back: the cache still has an entry for the name, and the next
    // fetch must notice that its window is gone and make another.
    again->GetNode()->DestroyNow();
    const Handle<TrialCountPopup> fresh = Ui().GetUI<TrialCountPopup>();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, again);

    Ui().Release();
    EXPECT_FALSE(Ui().IsLoaded<TrialCountPopup>());
    EXPECT_NE(Ui().GetUI<TrialCountPopup>(), fresh);
}

// A window with no template, or a template that is not that window, is logged and handed out as none by every form.
TEST_F(Windows, AMissingTemplateOrAWrongWindowInItGivesNoneInEveryForm) {
    std::vector<std::string> logged;
    // Steps one frame per try block, so that a failure in one frame is kept and the remaining
    // frames still run. A step after each synchronous fetch also puts the messages into a known
    // order, which the indexes at the end rely on.
    const auto stepLogging = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            try {
                Step();
            } catch (const DriveFailure& failure) {
                logged.emplace_back(failure.what());
            }
        }
    };

    EXPECT_FALSE(Ui().GetUI<CUIWindow>(false, "TrialNowhere"));
    stepLogging(1);
    EXPECT_FALSE(Ui().GetUI<TrialBadge>(true, "TrialHome"));
    stepLogging(1);
    EXPECT_EQ(Ui().GetUI<TrialHome>(), m_Home) << "the failed fetch left the cached window alone";

    bool called = false;
    Handle<TrialMissing> handed;
    // The callback form and the awaited form both answer in a later frame, so the test waits for
    // the two together, for ten frames at most.
    Ui().GetUI<TrialMissing>(false, [&](Handle<TrialMissing> window) {
        called = true;
        handed = window;
    });
    const Awaited<Handle<TrialMissing>> awaited = Ui().GetResultUI<TrialMissing>();
    for (int frame = 0; frame < 10 && (!called || awaited.KeepWaiting()); ++frame) stepLogging(1);
    // One frame more, to collect an error logged in the frame that ended the wait.
    stepLogging(1);
    EXPECT_TRUE(called) << "the callback is called with none";
    EXPECT_FALSE(handed);
    ASSERT_FALSE(awaited.KeepWaiting()) << "the wait ends with none";
    EXPECT_FALSE(awaited.Result());
    EXPECT_FALSE(Ui().IsLoaded<TrialMissing>());

    // At least three: one for each synchronous fetch, then what the two downloads log. The
    // assertion also guards the indexing below.
    ASSERT_GE(logged.size(), 3U);
    EXPECT_THAT(logged[0], testing::HasSubstr("Not Found Prefab from CResourceManager ..[TrialNowhere]"));
    EXPECT_THAT(logged[1], testing::HasSubstr("Not Found TrialBadge in UIPrefab ..[TrialHome]"));
    EXPECT_THAT(logged[2], testing::HasSubstr("TrialMissing")) << "the download's failure is told";
}

TEST_F(Windows, AWindowFetchedSynchronouslyFillsTheScreenWhileADownloadedOneKeepsItsTemplatesAnchors) {
    // Fetched as a separate instance, so that the synchronous fetch below builds its own window
    // and does not return this one with its anchors already set.
    const Awaited<Handle<TrialBadge>> downloaded = Ui().GetResultUI<TrialBadge>(true);
    for (int frame = 0; frame < 10 && downloaded.KeepWaiting(); ++frame) Step();
    ASSERT_FALSE(downloaded.KeepWaiting());
    const Handle<RectTransform> corner = downloaded.Result()->GetRect();
    EXPECT_EQ(corner->AnchorMin(), Vec2(1, 1));
    EXPECT_EQ(corner->AnchorMax(), Vec2(1, 1));

    // Anchors from (0, 0) to (1, 1) stretch the window over its parent, in place of the template's
    // corner.
    const Handle<RectTransform> filled = Ui().GetUI<TrialBadge>(true)->GetRect();
    EXPECT_EQ(filled->AnchorMin(), Vec2(0, 0));
    EXPECT_EQ(filled->AnchorMax(), Vec2(1, 1));
}

TEST_F(Windows, AThumbnailComesInTheFormAskedUnderItsHolder) {
    for (const bool isV2 : {false, true}) {
        const Handle<CUIItemThumbnail> item = Ui().GetItemThumbnail(m_Home->GetNode(), isV2);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetNode()->Name(), isV2 ? "CUIItemThumbnailV2" : "CUIItemThumbnail");
        EXPECT_EQ(item->GetNode()->Parent(), m_Home->GetNode());
        EXPECT_TRUE(item->GetNode()->IsActive());
    }
    // A monster uses the same component type as a character, so the node's name is what tells the
    // templates apart.
    const Handle<CUICharacterThumbnail> monster = Ui().GetMonsterThumbnail(m_Home->GetNode());
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->GetNode()->Name(), "UIMonsterThumbnail");
}

TEST_F(Windows, PopupsLieFromTenInOpeningOrderWithTheTutorialAndPowerSavingPopupsAboveAndCloseUp) {
    // Separate instances are needed, as the cache would return the same popup four times. They are
    // renamed before opening because the sorting order depends on the node's name.
    const auto open = [](std::string name) {
        const Handle<TrialCountPopup> popup = Ui().GetUI<TrialCountPopup>(true);
        popup->GetNode()->SetName(std::move(name));
        popup->Open();
        return popup;
    };
    const auto order = [](const Handle<TrialCountPopup>& popup) { return popup->GetCanvas()->SortingOrder(); };
    const Handle<TrialCountPopup> first = open("TrialCountPopup");
    const Handle<TrialCountPopup> second = open("TrialCountPopup");
    const Handle<TrialCountPopup> tutorial = open("CUITutorialActionPopup");
    const Handle<TrialCountPopup> saving = open("CUIPowerSavingMode");
    // The order is 10 plus the place in the opening order, with 2 more for the tutorial and 99
    // more for power saving: 10, 11, 12 + 2 = 14 and 13 + 99 = 112. When the first closes, the
    // others move down a place, to 10, 11 + 2 = 13 and 12 + 99 = 111.
    EXPECT_EQ(std::vector({order(first), order(second), order(tutorial), order(saving)}),
              std::vector({10, 11, 14, 112}));
    EXPECT_TRUE(CUIManager::IsOpenNotification());

    first->CloseUI();
    EXPECT_EQ(std::vector({order(second), order(tutorial), order(saving)}), std::vector({10, 13, 111}));
}

TEST_F(Windows, TheBackKeyOnlyAnnouncesItselfWhileItIsBlocked) {
    struct Listener : IEventHandler {
        std::vector<IEventType> Heard;
        void HandleEvent(IEventType type, const EventArgs&) override { Heard.push_back(type); }
    } listener;
    // The manager is given a pointer to a local object, so it must be detached before the test
    // returns.
    Ui().AttachEvent(&listener);
    const Handle<TrialCountPopup> popup = Ui().GetUI<TrialCountPopup>();
    popup->Open();
    Play({"seconds 0.5"});
    Ui().RegisterBackBlockWindow(m_Home);
    Ui().Back();
    EXPECT_TRUE(listener.Heard.empty()) << "queued, and told once a frame";
    Step();
    EXPECT_THAT(listener.Heard, ElementsAre(IEventType::UI_ESC_BACK));
    // Long enough for a close to play out, so that a popup still open shows that the blocked key
    // did not start one.
    Play({"seconds 0.5"});
    EXPECT_TRUE(popup->IsOpen);

    Ui().ReleaseBackBlockWindow(m_Home);
    Ui().Back();
    Play({"gone TrialCountPopup"});
    EXPECT_FALSE(popup->IsOpen);
    Ui().DetachEvent(&listener);
}

TEST_F(Windows, TheTopBarOpenedWithAnOrderLiesThere) {
    Ui().OpenTopMenu(m_Home, "", 5);
    ASSERT_TRUE(Ui().m_UITopMenu);
    EXPECT_EQ(Ui().m_UITopMenu->GetCanvas()->SortingOrder(), 5);
    // Opened without an order, the bar goes back to 2; the 5 of the earlier call does not stick.
    Ui().OpenTopMenu(m_Home, "");
    EXPECT_EQ(Ui().m_UITopMenu->GetCanvas()->SortingOrder(), 2);
}

TEST_F(Windows, LocksAreCountedAndStopAtZero) {
    // The count runs 0, 1, 2, 1, so the screen is still locked and one more unlock frees it. If
    // the first unlock had taken it to -1, the count would end at 0 and the button would be
    // reachable too early.
    for (const bool lock : {false, true, true, false}) Ui().LockWindows(lock);
    EXPECT_FALSE(CanReach("Next"));
    Ui().LockWindows(false);
    Play({"tap Tab0"});
}

TEST_F(Windows, ALockCountsAPopupOnceAsLoadedAndOnceAsOpenAndSkipsClosedWindowsThatAnUnlockResets) {
    const Handle<TrialCountPopup> popup = Ui().GetUI<TrialCountPopup>();
    popup->Open();
    const Handle<CUIWindow> closed = Ui().GetUI<CUIWindow>(false, "TrialMap");
    // A count set by hand on a window that is not open shows whether a lock or an unlock touches
    // it.
    closed->nLockCount = 3;

    Ui().LockWindows(true);
    EXPECT_EQ(popup->nLockCount, 2);
    EXPECT_EQ(m_Home->nLockCount, 1);
    EXPECT_EQ(closed->nLockCount, 3);
    // One unlock takes back both counts of the popup, so a lock and its unlock must visit the same
    // windows.
    Ui().LockWindows(false);
    EXPECT_EQ(popup->nLockCount, 0);

    Ui().UnLockAllWindows();
    EXPECT_EQ(closed->nLockCount, 0);
}

TEST_F(Windows, AWindowThatIgnoresLocksIsStillHeldByABlockerAndAClosedOneReopensUnlocked) {
    const Handle<TrialCountPopup> popup = Ui().GetUI<TrialCountPopup>();
    // Set before the lock, which then leaves the count at 0; IsLocked can still be true, because
    // it also looks at the registered blockers.
    popup->IsIgnoreLock = true;
    popup->Open();
    popup->LockWindow(true);
    EXPECT_EQ(popup->nLockCount, 0);
    // A blocker counts once however often it registers, here and in the root's list alike.
    for (int i = 0; i < 2; ++i) Ui().RegisterBlockWindow(m_Home);
    EXPECT_TRUE(popup->IsLocked());
    EXPECT_EQ(CUIRoot::Instance()->m_BlockObjectList.size(), 1u);
    Ui().ReleaseBlockWindow(m_Home);
    EXPECT_FALSE(popup->IsLocked());
    EXPECT_TRUE(CUIRoot::Instance()->m_BlockObjectList.empty());

    popup->IsIgnoreLock = false;
    // Two locks and one unlock leave a count of 1. Without the reset on reopening, that remainder
    // would keep the popup locked and the tap on Count1 would fail.
    popup->LockWindow(true);
    popup->LockWindow(true);
    popup->LockWindow(false);
    EXPECT_TRUE(popup->IsLocked());
    popup->CloseUI();
    popup->Open();
    EXPECT_EQ(popup->nLockCount, 0);
    Play({"seconds 0.5", "tap Count1", "gone TrialCountPopup"});
}

TEST_F(Windows, AWaitOnAWindowEndsWithItsCloseAndAskingAgainWaitsForTheNext) {
    const Handle<TrialCountPopup> popup = Ui().GetUI<TrialCountPopup>();
    popup->Open();
    // Taken while the window is open, this wait belongs to the present opening.
    const auto first = popup->Result();
    EXPECT_FALSE(first->IsDone);
    EXPECT_FALSE(m_Home->OnTopSubMenuBackStep()) << "a full screen leaves the back step to the history";
    EXPECT_TRUE(m_Home->IsOpen);
    Play({"seconds 0.5", "tap Count1", "gone TrialCountPopup"});
    EXPECT_TRUE(first->IsDone);
    // Asked again after the close, the window gives an unfinished wait for its next opening, and
    // not the one that has ended.
    EXPECT_FALSE(popup->Result()->IsDone);
}

TEST_F(Windows, TheBackKeyOnAPanelGivesTheBarBackToTheScreenBeforeThePanelHasClosed) {
    m_Home->m_maskTopMenuHashSet = {TOPMENU_MASKTYPE::TT_BACK, TOPMENU_MASKTYPE::TT_PLAYER};
    Ui().OpenTopMenu(m_Home);
    const Handle<TrialPanel> panel = Ui().GetUI<TrialPanel>();
    panel->OpenUI();
    ASSERT_TRUE(Ui().m_UITopMenu);
    // Opening the panel hands the bar the panel's mask, without a call to OpenTopMenu here.
    EXPECT_EQ(Ui().m_UITopMenu->m_maskTopMenuHashSet, panel->m_maskTopMenuHashSet);

    // True means that the panel has dealt with the back step. The bar gets TrialHome's mask back
    // at the request, while the panel is still open, so a close tween does not hold the bar up.
    EXPECT_TRUE(panel->OnTopSubMenuBackStep());
    EXPECT_EQ(panel->CloseAsked, 1);
    EXPECT_TRUE(panel->IsOpen);
    EXPECT_EQ(Ui().m_UITopMenu->m_maskTopMenuHashSet, m_Home->m_maskTopMenuHashSet);
}

// Past the popups, the back key goes to the panel; the bar's own tooltip is not its to close while a popup is up.
TEST_F(Windows, TheBackKeyPastThePopupsGoesToThePanelAndLeavesTheBarsTooltip) {
    m_Home->m_maskTopMenuHashSet = {TOPMENU_MASKTYPE::TT_BACK};
    Ui().OpenTopMenu(m_Home);
    ASSERT_TRUE(Ui().m_UITopMenu);
    const Handle<Node> tooltip = Node::Create("TrialTooltip", Ui().m_UITopMenu->GetNode());
    Ui().m_UITopMenu->m_PropertyTooltipObject = tooltip;
    const Handle<TrialPanel> panel = Ui().GetUI<TrialPanel>();
    panel->OpenUI();
    const Handle<TrialCountPopup> popup = Ui().GetUI<TrialCountPopup>();
    popup->Open();
    Play({"seconds 0.5"});

    // With true, the key looks past the popups: the panel is asked to close, and the popup and the
    // bar's tooltip are left as they are.
    Ui().Back(true);
    EXPECT_EQ(panel->CloseAsked, 1);
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_TRUE(tooltip->IsActive());

    popup->Close();
    Play({"gone TrialCountPopup"});
    // The popup is gone now, so this back hides the tooltip and stops there; the panel's count
    // stays at 1.
    Ui().Back();
    EXPECT_FALSE(tooltip->IsActive()) << "with no popup, the bar's tooltip comes first";
    EXPECT_EQ(panel->CloseAsked, 1);
}

// With the safe area on, a window that rescales shrinks by the part of the canvas height that the safe area leaves
// out, hangs from its top edge and is inset by what the narrower size leaves of its shrunken width.
TEST_F(Windows, AWindowFitsTheSafeAreaByItsRectangleOrByShrinkingUnlessItIgnoresIt) {
    const Handle<RectTransform> rect = m_Home->GetRect();
    const Handle<CUIRoot> root = CUIRoot::Instance();
    // The root is shared, so both settings are kept and put back at the end.
    const bool wasSafe = std::exchange(root->m_bUseSafeArea, true);
    const Rect wasArea = std::exchange(root->m_ResolutionSafeArea, Rect{0, 0, 1280, 648});
    const float height = CUIRoot::CanvasRect->Height();
    ASSERT_GT(height, 0);

    m_Home->m_bIgnoreSftyArea = true;
    const Vec2 before = rect->SizeDelta();
    m_Home->UpdateSafeArea({-40, 0}, {3, 0});
    EXPECT_EQ(rect->SizeDelta(), before) << "ignored";

    m_Home->m_bIgnoreSftyArea = false;
    m_Home->UpdateSafeArea({-40, 0}, {3, 0});
    EXPECT_EQ(rect->SizeDelta(), Vec2(-40, 0)) << "the rescale is off: the rectangle takes the area";
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(3, 0));

    m_Home->m_bSaftyAreaRescale = true;
    // Read before the call below, which changes the rectangle that it is measured from.
    const float width = rect->Width();
    const float shrink = (height - 648) / height;
    // For example, a canvas 720 high and a window 1240 wide give a shrink of 72 / 720 = 0.1, a
    // scale of 0.9 and an inset of (400 - 124) / 2 = 138 on either side. The assertion keeps to
    // the case where the narrowing exceeds what the shrinking already takes off.
    const float inset = (400 - shrink * width) / 2;
    ASSERT_GT(inset, 0);
    m_Home->UpdateSafeArea({-400, 0}, {0, 0});
    EXPECT_EQ(rect->Pivot(), Vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(m_Home->GetNode()->LocalScale().x, 1 - shrink);
    EXPECT_FLOAT_EQ(m_Home->GetNode()->LocalScale().y, 1 - shrink);
    EXPECT_FLOAT_EQ(rect->OffsetMin().x, inset);
    EXPECT_FLOAT_EQ(rect->OffsetMax().x, -inset);

    root->m_bUseSafeArea = wasSafe;
    root->m_ResolutionSafeArea = wasArea;
}

TEST_F(Windows, AShakeOfNoLengthEndsAtOnceWhereItBegan) {
    const Handle<Node> target = m_Home->GetNode()->FindByName("Next");
    ASSERT_TRUE(target);
    // Lets the layout settle, so that the position read next is the node's resting place.
    Play({"seconds 0.1"});
    const Vec3 home = target->LocalPosition();
    Handle<Node> ended;
    // With a length of 0 the callback runs inside the call: no frame passes before the checks.
    m_Home->StartShake(target, 20, 0, [&](Handle<Node> shaken) { ended = shaken; });
    EXPECT_EQ(ended, target);
    EXPECT_EQ(target->LocalPosition(), home);
}

TEST_F(Windows, OpeningWithTheSecondFlagLeavesInputFree) {
    const Handle<CUIWindow> map = Ui().GetUI<CUIWindow>(false, "TrialMap");
    // The plain OpenUI behind the Next button blocks input at once; with the second flag set,
    // input is free right after the call.
    map->OpenUI(false, true);
    EXPECT_FALSE(Ui().IsBlocked());
    Play({"wait TrialMap"});
}

TEST_F(Windows, TheBlackPanelAlreadyInTheAskedStateAnswersAtOnce) {
    int answered = 0;
    // The panel is hidden already, so the callback runs inside the call. Showing it answers after
    // the fade, which takes the count to 2, and showing it again answers at once, for 3.
    Ui().SetVisibleBlackPanel(false, [&] { ++answered; });
    EXPECT_EQ(answered, 1);
    Ui().SetVisibleBlackPanel(true, [&] { ++answered; });
    EXPECT_EQ(answered, 1) << "after the fade";
    Play({"seconds 0.5"});
    EXPECT_EQ(answered, 2);
    Ui().SetVisibleBlackPanel(true, [&] { ++answered; });
    EXPECT_EQ(answered, 3);
    Ui().SetVisibleBlackPanel(false);
    Play({"seconds 0.5"});
}

TEST_F(Windows, ASecondBusyIndicatorKeepsTheFirstAndASlideMovesAlongItsOwnAxis) {
    // The list can hold other popups too, so open message boxes of the indicator type are picked
    // out.
    const auto indicators = [&] {
        return std::ranges::count_if(Ui().GetAllNotiWindows(), [](const Handle<CUIWindow>& popup) {
            const auto box = popup.As<CUIMessageBox>();
            return box && box->IsOpen && box->MessageBoxType() == CUIMessageBox::MESSAGEBOX_TYPE::INDICATOR;
        });
    };
    Ui().Indicator(true, 1);
    // Asking twice does not add up: there is still one indicator, and a single false takes it
    // away.
    Ui().Indicator(true);
    EXPECT_EQ(indicators(), 1);
    Ui().Indicator(false);
    EXPECT_EQ(indicators(), 0);

    using enum CUIManager::ANCHOR_MOVE_TYPE;
    // The slides run from 100 to 300 along x for right and left and along y for bottom and top.
    // The other coordinate must keep its starting value, 7 or 5.
    const struct {
        CUIManager::ANCHOR_MOVE_TYPE type;
        Vec2 end;
    } slides[] = {{AMT_RIGHT, {300, 7}}, {AMT_LEFT, {300, 7}}, {AMT_BOTTOM, {5, 300}}, {AMT_TOP, {5, 300}}};
    for (const auto& slide : slides) {
        // A new node for each slide, so that no earlier tween can move it.
        const Handle<RectTransform> rect = Node::Create("Slide", m_Home->GetNode())->AddComponent<RectTransform>();
        rect->SetAnchoredPosition({5, 7});
        bool ended = false;
        CUIManager::TweenMove(rect, slide.type, 300, 100, [&] { ended = true; });
        const Vec2 start = rect->AnchoredPosition();
        // The slide is put at its starting value inside the call, before a frame is drawn, so it
        // does not flash at its old place.
        EXPECT_EQ(slide.end.x == 300 ? start.x : start.y, 100) << int(slide.type);
        Play({"seconds 0.1"});
        EXPECT_FALSE(ended) << int(slide.type);
        Play({"seconds 0.2"});
        EXPECT_TRUE(ended) << int(slide.type);
        EXPECT_EQ(rect->AnchoredPosition(), slide.end) << int(slide.type);
    }
}

TEST_F(Windows, TabsReportEveryTapAndAHeldButtonItsLongPress) {
    // The second tap on the same tab is reported as well. A short tap on Hold reports nothing, and
    // the press of 0.7 seconds gives the 9.
    Play({"tap Tab2", "tap Tab2", "tap Hold", "press Hold 0.7"});
    EXPECT_THAT(m_Home->Heard, ElementsAre(2, 2, 9));
}

TEST_F(Windows, AThousandOpeningsLeaveNoNodes) {
    const auto cycle = [&] {
        const Handle<TrialCountPopup> popup = Ui().GetUI<TrialCountPopup>();
        popup->Open();
        popup->CloseUI();
    };
    // A first round fills the cache and the pool, so that what they keep is part of the count
    // taken next and does not look like a leak.
    cycle();
    const size_t before = CountRectangles();
    for (int i = 0; i < 1000; ++i) cycle();
    for (int i = 0; i < 10; ++i) CUIMessageBox::NotifyMessage("Hello")->Close();
    // A frame passes before the count, for nodes whose removal waits for one.
    Step();
    EXPECT_EQ(CountRectangles(), before);
}

// Through whole frames, so that the opening and closing tweens, the black cover and the top bar all take their turn.
TEST_F(Windows, AWindowAndAPopupOpenedAndClosedAThousandTimesLeaveTheNodeCountAsItWas) {
    const auto cycle = [&] {
        Play({"tap Next", "wait TrialMap", "back", "gone TrialMap"});
        const auto answer = Ui().GetUI<CUIMessageCheckBoxPopup>()->Open("Sell", "Sell everything?", "Don't ask again");
        Play({"wait CUIMessageCheckBoxPopup/Cancel", "tap Cancel", "gone CUIMessageCheckBoxPopup"});
        EXPECT_TRUE(answer->IsDone);
    };
    // As above, the first round creates what is kept for reuse, here for the map, the check box
    // popup and the cover.
    cycle();
    const size_t before = CountLiveNodes();
    for (int i = 0; i < 1000; ++i) cycle();
    Step();
    EXPECT_EQ(CountLiveNodes(), before);
    EXPECT_TRUE(m_Home->GetNode()->IsActive());
}

TEST_F(Windows, AMessageBoxAnswersFalseUnlessConfirmed) {
    bool allowed = false;
    const auto yes = CUIMessageBox::QuestionMessage("Sell the sword?")
                         ->SetOnlyPrice({}, 12345)
                         ->SetConfirmCheck([&] { return allowed; })
                         ->ResultButton();
    // The check still returns false, so Yes neither closes the box nor finishes the result. The
    // lambda reads allowed by reference, and the same button works once it is true.
    Play({"seconds 0.3", "shot question.png", "expect m_PriceText 12,345", "tap Yes"});
    EXPECT_FALSE(yes->IsDone);
    allowed = true;
    Play({"tap Yes", "gone CUIMessageBox"});
    EXPECT_TRUE(yes->Value);

    // Two ways to leave without confirming, the back key and a sweep of the boxes; both must
    // finish the wait with false, or a waiting caller would hang.
    const auto backed = CUIMessageBox::QuestionMessage("?")->ResultButton();
    Play({"back"});
    const auto swept = CUIMessageBox::QuestionMessage("?")->ResultButton();
    CUIMessageBox::CloseMessages();
    for (const auto& result : {backed, swept}) EXPECT_TRUE(result->IsDone && !result->Value);

    // A shortcut's callback hears the answer that its box's result gets, and nothing of a box swept away unanswered.
    std::vector<bool> heard;
    const auto hear = [&heard](bool yes) { heard.push_back(yes); };
    const auto bought = Ui().MessageBoxPropertyQuestion("", "Buy it?", ASSET_TYPE::AT_GOLD, 500, hear)->ResultButton();
    Play({"expect m_PriceText 500", "tap Yes", "gone CUIMessageBox"});
    const auto refused = Ui().MessageBoxQuestion("", "?", hear)->ResultButton();
    Play({"back", "gone CUIMessageBox"});
    // The third box is swept away, so its callback stays silent and heard has two entries for
    // three boxes.
    Ui().MessageBox("?", hear);
    CUIMessageBox::CloseMessages();
    EXPECT_TRUE(bought->Value);
    EXPECT_TRUE(refused->IsDone && !refused->Value);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(Windows, StaleHandlesNeverCloseALaterBox) {
    const Handle<CUIMessageBox> old = CUIMessageBox::NotifyMessage("First");
    // The box goes back for reuse, and after a step the old handle tests as empty, so it cannot
    // reach whichever box takes its place.
    old->Close();
    Ui().Indicator(true);
    Play({"seconds 0.1", "shot busy.png"});
    EXPECT_FALSE(old);
    EXPECT_FALSE(CanReach("Next"));
    Ui().CloseAllNotification();

    const Handle<CUIMessageBox> later = Ui().NetWorkMessageBox("", "Second");
    // The indicator was already closed with the others above, so this call has nothing to end and
    // must not close the network box that opened since.
    Ui().Indicator(false);
    CUIMessageBox::NotifyMessage("Third");
    // Two presses for one ordinary notice: the second one finds the network box, which does not
    // yield to the back key.
    Play({"back", "seconds 0.2", "back"});
    EXPECT_TRUE(later->IsOpen);
    EXPECT_EQ(later->GetCanvas()->SortingOrder(), 100);
}

// A toast without a time waits for the player; sweeping the boxes away leaves the busy indicator up.
TEST_F(Windows, AToastWithoutATimeStaysUntilDismissedAndASweepLeavesTheBusyIndicator) {
    const Handle<CUIMessageBox> toast = Ui().SimpleMessage("Stays", nullptr, 0);
    Play({"seconds 3"});
    ASSERT_TRUE(toast && toast->IsOpen);
    EXPECT_EQ(toast->MessageBoxType(), CUIMessageBox::MESSAGEBOX_TYPE::SIMPLE);
    Play({"back", "gone CUIMessageBox"});

    Ui().Indicator(true);
    const Handle<CUIMessageBox> box = CUIMessageBox::NotifyMessage("Swept");
    CUIMessageBox::CloseMessages();
    // The handle may be empty already if the box has gone back to the pool, so it is tested before
    // IsOpen is read.
    EXPECT_FALSE(box && box->IsOpen);
    const auto popups = Ui().GetAllNotiWindows();
    EXPECT_EQ(std::ranges::count_if(popups,
                                    [](const Handle<CUIWindow>& popup) {
                                        const auto kept = popup.As<CUIMessageBox>();
                                        return kept && kept->IsOpen &&
                                               kept->MessageBoxType() == CUIMessageBox::MESSAGEBOX_TYPE::INDICATOR;
                                    }),
              1);
    Ui().Indicator(false);
}

// A toast is up for at least the moment in which its dim turns interactive; a box's answer is heard before the
// result is done, and the close action comes last.
TEST_F(Windows, AShortToastLastsItsLeastTimeAndAnAnswerComesBeforeTheCloseAction) {
    std::vector<std::string> heard;
    const Handle<CUIMessageBox> toast = Ui().SimpleMessage("Brief", [&heard] { heard.push_back("toast"); }, 0.05f);
    // Asked for 0.05 seconds, the toast is still up after 0.15 and gone by 0.25, so the least time
    // lies between those two.
    Play({"seconds 0.15"});
    EXPECT_TRUE(toast && toast->IsOpen);
    Play({"seconds 0.1"});
    EXPECT_FALSE(toast && toast->IsOpen);
    EXPECT_EQ(heard, std::vector<std::string>{"toast"});

    heard.clear();
    const Handle<CUIMessageBox> box =
        Ui().MessageBoxQuestion("", "?", [&heard](bool yes) { heard.push_back(yes ? "yes" : "no"); });
    const auto result = box->ResultButton();
    // The action holds the result by value and notes whether it was done at that moment, which
    // proves the order: the callback, then the result, then the close action.
    box->SetCloseAction([&heard, result] { heard.push_back(result->IsDone ? "closed after the result" : "closed"); });
    Play({"tap Yes", "gone CUIMessageBox"});
    EXPECT_EQ(heard, (std::vector<std::string>{"yes", "closed after the result"}));
}

TEST_F(Windows, WhatIsMissingShowsAToastThatGoesByItself) {
    PendingNotice().Invoke("something");
    // No key or tap is played: the final line waits until the toast has run out its own time.
    Play({"expect Toast This is not available yet.", "seconds 0.3", "shot toast.png", "gone CUIMessageBox"});
}

TEST_F(Windows, LabelsFollowTheLanguage) {
    COption::SetLanguageType(COption::LANGUAGE_TYPE::KOREAN);
    // Setting the language does not relabel an open window by itself; this call brings the new
    // texts to the labels already shown.
    Ui().ChangeLanguageText();
    Play({"expect TrialHome/Title 알림"});
}

// A language picked while the window was closed reaches its keyed labels when it opens again; a label whose key is
// undefined keeps the words of its template.
TEST_F(Windows, FixedLabelsTakeTheLanguageOfTheirNextOpeningAndAnUndefinedKeyKeepsItsTemplateText) {
    Ui().GetUI<TrialTexts>()->OpenUI();
    Play({"expect TrialTexts/Keyed Notice", "expect TrialTexts/Unkeyed From the template"});
    Ui().GetUI<TrialTexts>()->Close();

    // No ChangeLanguageText here, so the Korean label must come from the opening itself.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::KOREAN);
    Ui().GetUI<TrialTexts>()->OpenUI();
    Play({"expect TrialTexts/Keyed 알림", "expect TrialTexts/Unkeyed From the template"});
}

}  // namespace
