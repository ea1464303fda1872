/*
 * Drives the infiltrate board's scene against a local server and checks nodes, camera, panels,
 * shop and tutorial together. The fixture prepares the account on the server and fetches the board
 * into CPlayer::Infiltrate(), which the scene, its windows and the tests then share. A test that
 * needs a special entry changes that board before calling Enter, because the scene is built from
 * it; other changes are made once the main window is open and the touch lock is gone. Frames
 * advance only through the stepping helpers and Play, so a result that needs an animation or an
 * answer has to be waited for.
 */
#include "scenes/infiltrate/infiltrate_scene.h"
#include "data/modes/irregular_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "features/tutorial/tutorial_action.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/collections.h"
#include "foundation/record_search.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "scenes/infiltrate/infiltrate_camera.h"
#include "scenes/infiltrate/infiltrate_node_item.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_text_popup.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/infiltrate/infiltrate_panels.h"
#include "ui/infiltrate/infiltrate_sanctum.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/lists/character_list_scroll_view.h"
#include "ui/ruin_island/ruin_island_event_story_popup.h"
#include "ui/tutorial/tutorial_action_popup.h"
#include "ui/tutorial/tutorial_panel.h"

namespace {

/// The first floor on a local server, its yard's battles and box taken.
class InfiltrateSceneTest : public OnlineUITest {
protected:
    // The server's state is set before the account is loaded, and the board is requested last, so
    // that the answer describes the prepared yard. EXPECT is used because a fatal assertion cannot
    // stand in a constructor; a failed request marks the test as failed but its body still runs.
    InfiltrateSceneTest() {
        Server.PutInState(CPlayer::UserUID(), "infiltrate-yard");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_IrregularInfo{}));
    }

    // Tells whether a message box is open among the notification windows. Other kinds of window
    // fail the cast and are passed over, and a box that is listed but closed does not count.
    static bool AsksAQuestion() {
        const CUIManager::WindowList boxes = CUIManager::Instance().GetAllNotiWindows();
        return std::ranges::any_of(boxes, [](const auto& box) {
            const Handle<CUIMessageBox> found = box.template As<CUIMessageBox>();
            return found && found->IsOpen;
        });
    }

    // Loads the scene and steps until it exists, its entry routine has ended and the loading scene
    // is gone. A timeout is recorded but does not stop the test, and the handle may then be empty,
    // so callers assert it. The main window and the player's input can come later and are waited
    // for separately.
    static Handle<CInfiltrateScene> Enter() {
        CSceneManager::Instance().LoadScene(SCENE_TYPE::INFILTRATE);
        EXPECT_TRUE(StepUntilReally([] {
            const auto scene = CInfiltrateScene::Instance();
            return scene && !scene->IsEntryRunning() && !CLoadingScene::Instance();
        })) << "the board did not come up";
        return CInfiltrateScene::Instance();
    }

    /// Until the main window stands on the board with the player's input and no zoom running.
    bool Settled(const Handle<CInfiltrateScene>& scene) {
        // A timeout is only returned, not recorded, so the caller has to check the result.
        return StepUntilReally([&] {
            return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked() && !scene->m_bNowFocusingAnimation;
        });
    }
};

// A stray distance is brought to the middle of the range by a placement and to its nearer end by a frame; a pinch
// moves it by the change of the fingers' spread, its first frame only taking the measure.
TEST_F(InfiltrateSceneTest, APinchMovesTheCameraByTheChangeOfItsSpreadAndAPlacementCentresAStrayDistance) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    const Handle<CInfiltrateCamera> camera = CInfiltrateCamera::Instance();
    ASSERT_TRUE(camera && scene->FocusTargetNodeItem());
    // Half the range added to its near end: with ends of 10 and 30 the middle is 10 + 10 = 20.
    const float middle = (scene->m_fZoomOut - scene->m_fZoomIn) / 2 + scene->m_fZoomIn;

    scene->m_fTargetDistance = scene->m_fZoomOut + 5;
    camera->GetPositionImmediately(scene->FocusTargetNodeItem()->GetNode());
    EXPECT_FLOAT_EQ(scene->m_fTargetDistance, middle);
    // The placement has just overwritten the distance, so it is made stray again; this time a
    // plain frame has to bring it back, to the end and not to the middle.
    scene->m_fTargetDistance = scene->m_fZoomOut + 5;
    Step();
    EXPECT_FLOAT_EQ(scene->m_fTargetDistance, scene->m_fZoomOut);

    // 400 pixels apart measure 0.8, 600 apart 1.8, on a screen as tall as the canvas.
    scene->m_fTargetDistance = middle;
    InputFeed::TouchDown(0, {440, 600});
    InputFeed::TouchDown(1, {840, 600});
    // Two frames with both fingers down and still: the spread of 400 pixels becomes the measure
    // that later frames are compared with, and the distance must not jump.
    Step(2);
    EXPECT_FLOAT_EQ(scene->m_fTargetDistance, middle);
    // Both fingers move by the same 20 pixels, so their spread remains 400.
    InputFeed::TouchMove(0, {440, 620});
    InputFeed::TouchMove(1, {840, 620});
    Step(2);
    EXPECT_FLOAT_EQ(scene->m_fTargetDistance, middle) << "the fingers kept their spread";
    // The fingers go 100 pixels outwards each, from 400 to 600 apart.
    InputFeed::TouchMove(0, {340, 620});
    InputFeed::TouchMove(1, {940, 620});
    Step(2);
    // The measure grows from 0.8 to 1.8, and the distance shrinks by that difference of 1.
    EXPECT_NEAR(scene->m_fTargetDistance, middle - 1, 1e-4f) << "spreading the fingers comes closer";
    // The fingers are lifted and the frames stepped so that no touch is left in the feed.
    InputFeed::TouchUp(0, {340, 620});
    InputFeed::TouchUp(1, {940, 620});
    Step(2);
}

// One finger pans the target by a fiftieth of the drag speed per pixel, and only while a drag on the map is on.
TEST_F(InfiltrateSceneTest, AFingerDraggedOverTheMapPansTheTargetAgainstItsMovement) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    const Handle<CInfiltrateCamera> camera = CInfiltrateCamera::Instance();
    ASSERT_TRUE(camera);

    // The same gesture runs with the drag flag off and on; the first pass shows that a moving
    // finger alone does not pan.
    for (const bool dragging : {false, true}) {
        camera->IsFieldDrag = dragging;
        InputFeed::TouchDown(0, {600, 600});
        // The touch has to be taken in before the starting position is read, otherwise the move
        // below would have nothing to be measured against.
        Step(2);
        const Vec3 before = camera->m_TargetPosition;
        InputFeed::TouchMove(0, {640, 590});
        Step();
        const Vec3 after = camera->m_TargetPosition;
        // At a drag speed of 1 a pixel is worth 0.02, so the finger's 40 pixels to the right move
        // the target by -0.8 in x and its -10 in y move it by +0.2 in z.
        const float per = dragging ? camera->m_fDragSpeed * 0.02f : 0;
        EXPECT_NEAR(after.x, before.x - 40 * per, 1e-4f) << "dragging " << dragging;
        EXPECT_NEAR(after.z, before.z + 10 * per, 1e-4f) << "dragging " << dragging;
        EXPECT_FLOAT_EQ(after.y, before.y);
        // Lifting the finger ends the gesture, so the second pass starts from a new touch and not
        // from a jump back to the first position.
        InputFeed::TouchUp(0, {640, 590});
        Step(2);
    }
    camera->IsFieldDrag = false;
}

TEST_F(InfiltrateSceneTest, TheBattleThatOpensAnAreaStillRaisesTheNodesBehindItInTheAreaItStandsIn) {
    // Back from winning the yard's dark battle, which opens the barracks: their opening is still to be shown.
    CInfiltrate& board = CPlayer::Infiltrate();
    // The selected node, the clear flag and the list of areas to open are what a won battle leaves
    // behind. They must be set before Enter, which acts on them while the board comes up.
    board.m_SelectNodeTemplet = IrregularTables::Instance().GetInfiltrateNodeTemplet(1004);
    ASSERT_TRUE(board.m_SelectNodeTemplet);
    board.m_bClearDungeon = true;
    board.m_LockAreaList = std::vector<int>{102};

    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    const Handle<CInfiltrateNodeItem> rubble = scene->GetNodeItem(1017);
    const Handle<CInfiltrateNodeItem> talk = scene->GetNodeItem(1007);
    ASSERT_TRUE(rubble && talk);

    // The camera shows the barracks ready to open, and the main window comes back.
    EXPECT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    // The entry uses the flag up, so the same victory is not shown again at the next entry.
    EXPECT_FALSE(board.m_bClearDungeon);
    const Handle<CInfilreateAreaLockItem> barracks = scene->AreaLockItem(102);
    ASSERT_TRUE(barracks);
    // The lock is still standing: ready to open, but waiting for the player.
    EXPECT_EQ(barracks->LockType(), INFILTRATE_AREA_LOCK_TYPE::UN_LOCK_READY);
    // The yard's rubble behind the battle rises; the barracks' talk waits for the barracks to be opened.
    EXPECT_TRUE(rubble->IsShownOpen());
    EXPECT_FALSE(talk->IsShownOpen());
}

// Back from a won battle that opens no area and has no story of its own: the nodes behind it rise and the board's
// window comes back.
TEST_F(InfiltrateSceneTest, ABattleThatOpensNoAreaRaisesTheNodesBehindItAndBringsTheWindowBack) {
    CInfiltrate& board = CPlayer::Infiltrate();
    board.m_SelectNodeTemplet = IrregularTables::Instance().GetInfiltrateNodeTemplet(1004);
    ASSERT_TRUE(board.m_SelectNodeTemplet);
    // A story of the node's own would play before the window returns, so the content must have
    // none for this case to hold.
    ASSERT_EQ(board.m_SelectNodeTemplet->ClearScenarioID, 0);
    board.m_bClearDungeon = true;
    // An empty list, which is not the same as no list: the optional holds a value that names no
    // area.
    board.m_LockAreaList = std::vector<int>{};  // the barracks' opening has been shown

    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    // An area that the list does not name gets no lock item.
    EXPECT_FALSE(scene->AreaLockItem(102));
    ASSERT_TRUE(Settled(scene));
    EXPECT_FALSE(board.m_bClearDungeon);
    const Handle<CInfiltrateNodeItem> rubble = scene->GetNodeItem(1017);
    ASSERT_TRUE(rubble);
    // The window can be back before the rubble has finished rising, so this is waited for and not
    // read at once.
    EXPECT_TRUE(StepUntilReally([&] { return rubble->IsShownOpen(); }));
}

TEST_F(InfiltrateSceneTest,
       ThePlacementMovesAStrayDistanceToTheMiddleAndTheFrameToTheNearerEndAndAShakeHeldByAStoryShowsNothing) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    const Handle<CInfiltrateCamera> camera = CInfiltrateCamera::Instance();
    ASSERT_TRUE(camera);
    const Handle<CInfiltrateNodeItem> node = scene->GetNodeItem(1007);
    ASSERT_TRUE(node);

    // Here the stray distance meets SetPositionImmediately, which has to centre it just as
    // GetPositionImmediately does.
    scene->m_fTargetDistance = scene->m_fZoomOut + 40;
    camera->SetPositionImmediately(node->GetNode());
    EXPECT_FLOAT_EQ(scene->m_fTargetDistance, (scene->m_fZoomOut - scene->m_fZoomIn) / 2 + scene->m_fZoomIn);
    // Both sides are tried, since a limit that worked at the far end alone would pass with a
    // single value.
    for (const float stray : {scene->m_fZoomOut + 40, scene->m_fZoomIn - 40}) {
        scene->m_fTargetDistance = stray;
        Step();
        EXPECT_FLOAT_EQ(scene->m_fTargetDistance, stray > scene->m_fZoomOut ? scene->m_fZoomOut : scene->m_fZoomIn);
    }

    camera->SetScenario(node->GetNode());
    // The position is read after the scenario has taken the camera, so that the move to the node
    // is not mistaken for a shake.
    const Vec3 held = camera->GetNode()->Position();
    camera->Shake(0.1f, 0.5f);
    // Every frame is compared, because a shake could be back at its starting point by the last
    // one.
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_EQ(camera->GetNode()->Position(), held) << frame;
    }
    camera->ReleaseScenario();
    EXPECT_FALSE(camera->IsScenario);
}

TEST_F(InfiltrateSceneTest, ADailyFloorCountsDownAndTheBackKeyLeavesARecoveryOpenedFromTheShopAndAsksBeforeLeaving) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    const Handle<CUIInfiltrateMain> main = Ui().GetUI<CUIInfiltrateMain>();
    // The countdown depends on the floor's reset type, so the test first makes sure that it stands
    // on a daily floor.
    ASSERT_EQ(CPlayer::Infiltrate().m_SelectFloorTemplet->ResetType, RESET_TYPE::RET_DAILY);
    Step(2);
    EXPECT_FALSE(main->GetNode()->FindByName("ResetTime")->GetComponent<Text>()->GetText().empty());

    // No spring is passed, which opens the recovery in the mode used after a purchase in the shop.
    main->OnClickRecoveryAntiBody(nullptr);
    ASSERT_TRUE(main->AntiBodyRecoveryPopup()->IsShown());
    // The return value is false here and also below, where the question appears, so it cannot tell
    // the two cases apart; the open windows do.
    EXPECT_FALSE(main->OnTopMenuBackStep());
    Step();
    EXPECT_TRUE(main->AntiBodyRecoveryPopup()->IsShown()) << "a serum bought in the shop waits for its use";
    EXPECT_FALSE(AsksAQuestion());

    // With the recovery closed, the same key gets as far as the question about leaving the board.
    main->AntiBodyRecoveryPopup()->OnClickClose();
    EXPECT_FALSE(main->OnTopMenuBackStep());
    Step(2);
    EXPECT_TRUE(AsksAQuestion()) << "the board is left only after a question";
    EXPECT_TRUE(Ui().IsOpen<CUIInfiltrateMain>());

    // The practice floor never resets, and shows no count.
    Ui().CloseAllNotification();
    CPlayer::Infiltrate().m_SelectFloorTemplet = IrregularTables::Instance().GetInfiltrateFloorTemplet(4);
    ASSERT_EQ(CPlayer::Infiltrate().m_SelectFloorTemplet->ResetType, RESET_TYPE::RET_NONE);
    // The window is closed and opened again so that it takes up the floor that was just exchanged
    // underneath it.
    main->CloseUI();
    main->Open();
    Step(2);
    EXPECT_TRUE(main->GetNode()->FindByName("ResetTime")->GetComponent<Text>()->GetText().empty());
}

TEST_F(InfiltrateSceneTest, TheRecoveryListShowsOnlyTheHeroesOfTheChosenFilterAndKeepsItAtTheNextOpening) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    // Every hero is given spent antibody, so the unfiltered list must hold all of them, and the
    // fire heroes are counted for the filtered one.
    size_t fire = 0, spent = 0;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
        character->UsedAntiBody = 10;
        ++spent;
        if (character->Element() == CHARACTER_ELEMENT_TYPE::CET_FIRE) ++fire;
    }
    // There must be at least one fire hero and one of another element; otherwise a filter that hid
    // everything or nothing could pass.
    ASSERT_GT(fire, 0u);
    ASSERT_LT(fire, spent);

    const Handle<CUIInfiltrateMain> main = Ui().GetUI<CUIInfiltrateMain>();
    const Handle<CUIInfiltrateAntiBodyRecoveryPopup> recovery = main->AntiBodyRecoveryPopup();
    // Reads the UIDs from the list as it stands at the call. A panel without the list gives an
    // empty result.
    const auto listed = [&] {
        // The list fills its page with empty cells, which hold no UID.
        std::vector<int64_t> uids;
        if (const Handle<Node> list = recovery->GetNode()->FindByName("RecoveryList"))
            for (const int64_t uid : *list->GetComponent<CUICharacterListScrollView>()->CellData())
                if (uid != 0) uids.push_back(uid);
        return uids;
    };
    const auto marked = [&] { return recovery->GetNode()->FindByName("RecoveryFilterOn")->IsActive(); };
    main->OnClickRecoveryAntiBody(nullptr);
    EXPECT_EQ(listed().size(), spent);
    EXPECT_FALSE(marked());

    recovery->OnClickSort();
    const Handle<CUIFilterCharacterPopup> filter = Ui().GetUI<CUIFilterCharacterPopup>();
    ASSERT_TRUE(filter && filter->IsOpen);
    // The choice is written to the popup's working copy, and the confirmation below hands it to
    // the recovery panel.
    filter->WorkingCopy()->m_ElementSelectSet = {CHARACTER_ELEMENT_TYPE::CET_FIRE};
    filter->OnClickConfirm();
    Step();
    EXPECT_TRUE(marked());
    // The count and the element check below belong together: the right number of entries, all of
    // them fire, means that no fire hero is missing.
    ASSERT_EQ(listed().size(), fire);
    for (const int64_t uid : listed())
        EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(uid)->Element(), CHARACTER_ELEMENT_TYPE::CET_FIRE);

    // Closing and opening the panel must not drop the filter, nor the mark that shows it is on.
    recovery->OnClickClose();
    main->OnClickRecoveryAntiBody(nullptr);
    EXPECT_EQ(listed().size(), fire) << "the filter stays with the panel";
    EXPECT_TRUE(marked());
}

// A battle node's panel names its own dungeon, a talk's the dungeon that the talk hands it, with the node's erosion and
// antibody; a boss shows with its tile, and a battle of guards alone has no boss tile rather than the last one's.
TEST_F(InfiltrateSceneTest, TheBattlePanelNamesItsDungeonAndShowsABossOnlyWhereTheBattleHasOne) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    const Handle<CUIInfiltrateMain> main = Ui().GetUI<CUIInfiltrateMain>();
    const Handle<CUIInfiltrateBattleInfoPopup> panel = main->BattleInfoPopup();
    CInfiltrate& board = CPlayer::Infiltrate();
    const auto text = [&](std::string_view name) {
        return panel->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    };
    // The order matters, because one panel serves all the cases: the guards follow the boss, so a
    // boss tile left over from the first case would be seen in the second. The dungeon is given
    // apart from the node since a talk's dungeon comes from the talk.
    const struct {
        const char* name;
        int node, dungeon;
        const char* dungeonName;
        bool boss;
    } cases[] = {{"boss", 1009, 8910103, "DUNGEON_8910103_NAME", true},
                 {"guards", 1002, 8910101, "DUNGEON_8910101_NAME", false},
                 {"talk", 1007, 8910102, "DUNGEON_8910102_NAME", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto node = IrregularTables::Instance().GetInfiltrateNodeTemplet(c.node);
        ASSERT_TRUE(node);
        // Opening the panel also makes the node the board's selected one, as the check below
        // confirms.
        main->OnClickBattleNode(node, c.dungeon);
        ASSERT_TRUE(panel->IsShown());
        EXPECT_EQ(board.m_SelectNodeTemplet, node);
        EXPECT_EQ(text("DungeonName"), GetML(c.dungeonName));
        // The erosion comes from the board, which works it out for the node, while the antibody is
        // a fixed value of the templet.
        EXPECT_EQ(text("ErosionRate"), GetML("SYS_IRR_INFILTREATE_01", board.GetNodeErosionRate(c.node)));
        EXPECT_EQ(text("NeedAntiBody"), GetML("SYS_IRR_INFILTREATE_02", node->NodeAntiBody));
        EXPECT_EQ(panel->GetNode()->FindByName("Boss")->IsActive(), c.boss);
        panel->OnClickClose();
        EXPECT_FALSE(panel->IsShown());
    }
}

// At the spring the panel takes as many heroes as it has slots, only those who have spent antibody, and the answer
// takes each chosen one down by the spring's rate, never below nothing, before the spring counts as used.
TEST_F(InfiltrateSceneTest, TheSpringRecoversTheChosenHeroesUpToItsSlotsAndIsUsedUp) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    const Handle<CInfiltrateNodeItem> spring = scene->GetNodeItem(1005);
    ASSERT_TRUE(spring);
    std::vector<int64_t> heroes;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) heroes.push_back(uid);
    // One hero is barred below and at least one more must be left to choose.
    ASSERT_GE(heroes.size(), 2u);
    // The first hero has spent nothing on this client: it cannot be chosen.
    CPlayer::CharacterInventory().GetCharacter(heroes[0])->UsedAntiBody = 0;

    const Handle<CUIInfiltrateMain> main = Ui().GetUI<CUIInfiltrateMain>();
    main->OnClickRecoveryAntiBody(spring);
    const Handle<CUIInfiltrateAntiBodyRecoveryPopup> recovery = main->AntiBodyRecoveryPopup();
    ASSERT_TRUE(recovery->IsShown());
    // A hero who has spent nothing is refused even when picked by hand.
    recovery->OnClickAction(heroes[0]);
    EXPECT_TRUE(recovery->SelectedCharacterUIDs().empty());
    recovery->OnClickAuto();
    const std::vector<int64_t> chosen = recovery->SelectedCharacterUIDs();
    // With 3 slots and 5 heroes, 4 can be chosen and 3 are; with 3 slots and 3 heroes, the 2 that
    // can be chosen are.
    EXPECT_EQ(chosen.size(), std::min(recovery->SlotCount(), heroes.size() - 1));
    EXPECT_FALSE(ListHas(chosen, heroes[0]));
    for (const int64_t uid : heroes) {
        // The chosen heroes and the barred one are passed over, so each remaining click is a valid
        // hero meeting a full panel. If the slots took everyone, there is nobody left to click.
        if (ListHas(chosen, uid) || uid == heroes[0]) continue;
        recovery->OnClickAction(uid);
        EXPECT_EQ(recovery->SelectedCharacterUIDs(), chosen) << "the slots are full";
    }

    recovery->OnClickConfirm();
    // The panel closes and the input returns only after the server's answer, so both are awaited
    // before the heroes are read.
    EXPECT_TRUE(StepUntilReally([&] { return !recovery->IsShown() && !scene->IsTouchLocked(); }));
    for (const int64_t uid : heroes) {
        const int used = CPlayer::CharacterInventory().GetCharacter(uid)->UsedAntiBody;
        // The || binds tighter than the conditional: the barred hero and the chosen ones are at 0,
        // and the rest keep the 20 they came with.
        EXPECT_EQ(used, uid == heroes[0] || ListHas(chosen, uid) ? 0 : 20) << uid;
    }
    EXPECT_TRUE(CPlayer::Infiltrate().IsClearNode(1005));
}

TEST_F(InfiltrateSceneTest, TheFirstUnlockGivesTheInputBackWhileTheCountStillHoldsTheBoard) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    // Two locks stand for two flows that hold the board at once, which brings the count to 2.
    scene->LockTouch(true);
    scene->LockTouch(true);
    EXPECT_TRUE(CUIManager::Instance().IsBlocked());
    // The first release lifts the manager's block on input and back key although the scene's count
    // only falls from 2 to 1.
    scene->LockTouch(false);
    EXPECT_FALSE(CUIManager::Instance().IsBlocked());
    EXPECT_FALSE(CUIManager::Instance().IsBackBlocked());
    EXPECT_TRUE(scene->IsTouchLocked()) << "the main window's block panel still counts the other flow";
    scene->LockTouch(false);
    EXPECT_FALSE(scene->IsTouchLocked());
    // A release with nothing locked, as after the board was built again under a lock, leaves the next lock counted.
    scene->LockTouch(false);
    // The count must have stayed at 0 through the extra release. Had it gone to -1, this lock
    // would bring it to 0 and the board would read as unlocked.
    scene->LockTouch(true);
    EXPECT_TRUE(scene->IsTouchLocked());
    // The lock is taken off again so that it does not outlast the test.
    scene->LockTouch(false);
}

// A floor's clear reads by its level, and only a floor between the first and the top offers to start it again.
TEST_F(InfiltrateSceneTest, TheFloorsClearReadsByItsLevelAndOffersTheResetOnlyBetweenTheFirstAndTheTop) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    CInfiltrate& board = CPlayer::Infiltrate();
    const IrregularTables& tables = IrregularTables::Instance();
    const std::pair<int, std::string_view> cases[] = {
        {1, "SYS_IRR_INFILTREATE_22_2"}, {2, "SYS_IRR_INFILTREATE_22"}, {3, "SYS_IRR_INFILTREATE_23"}};
    for (const auto& [floorID, content] : cases) {
        board.m_SelectFloorTemplet = tables.GetInfiltrateFloorTemplet(floorID);
        ASSERT_TRUE(board.m_SelectFloorTemplet);
        // A floor counts as cleared through its own clearing node, so that node is selected and
        // cleared before CheckClearFloor looks at the floor.
        board.m_SelectNodeTemplet = tables.GetInfiltrateNodeTemplet(board.m_SelectFloorTemplet->ClearFloorNodeID);
        board.ClearSelectedNode();
        scene->CheckClearFloor();
        const Handle<Node> popup = Ui().GetUI<CUIRewardTextPopup>()->GetNode();
        EXPECT_EQ(popup->FindByName("Content")->GetComponent<Text>()->GetText(), GetML(content)) << floorID;
        EXPECT_TRUE(popup->FindByName("Left")->IsActive()) << floorID;
        // The left button is there on each floor, the right one on the second alone.
        EXPECT_EQ(popup->FindByName("Right")->IsActive(), floorID == 2) << floorID;
        Ui().GetUI<CUIRewardTextPopup>()->Close();
        // The same popup serves the next floor, so it is given 30 frames to go away before it is
        // opened again.
        Step(30);
    }
}

TEST_F(InfiltrateSceneTest, LeavingTheBoardsVisitRestoresEveryHerosAntiBody) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    // The same amount for everyone, so that a hero left out of the reset shows up below as 30.
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) character->UsedAntiBody = 30;
    scene->ResetStageData();
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) EXPECT_EQ(character->UsedAntiBody, 0);
    // The list itself is gone, not merely empty, so no area is remembered as waiting to be opened.
    EXPECT_FALSE(CPlayer::Infiltrate().m_LockAreaList);
}

}  // namespace

TEST_F(InfiltrateSceneTest, ABoxTheServerWillNotOpenGivesTheInputAndTheBackKeyBackAndTheCameraComesOut) {
    // The yard's box is already taken on the server; this client still shows it shut.
    CInfiltrate& board = CPlayer::Infiltrate();
    const auto state = board.GetNodeData(1003, true);
    // The client's record is changed before the scene is built, so the box stands shut and can be
    // tapped although the server counts it as taken.
    state->m_bClear = false;
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    const Handle<CInfiltrateNodeItem> box = scene->GetNodeItem(1003);
    ASSERT_TRUE(box);
    const float normal = scene->m_fNodeZoomNormalValue;

    box->OnClickNode();
    // The zoom and the block on the back key start with the tap itself, before the server has
    // answered.
    EXPECT_TRUE(scene->m_bNowFocusingAnimation);
    EXPECT_TRUE(Ui().IsBackBlocked());
    // All four must hold together: no zoom running, the input free, the back key free and the
    // distance within 0.01 of the normal one. If the refusal left one of them out, the player
    // would be stuck or the camera would stay on the box.
    const auto settled = [&] {
        return !scene->m_bNowFocusingAnimation && !scene->IsTouchLocked() && !Ui().IsBackBlocked() &&
               std::abs(scene->m_fTargetDistance - normal) < 0.01f;
    };
    EXPECT_TRUE(StepUntilReally(settled)) << "the board kept the player's input or stayed on the box";
    // The refusal is expected to come out of a plain Step as a DriveFailure. If Step returns
    // normally, the next line is reached and fails the test; if it throws, the handler checks that
    // the failure is the server's refusal and not some other error.
    try {
        Step();
        ADD_FAILURE() << "the refusal is logged";
    } catch (const DriveFailure& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("900002"));
    }
    // The refusal must not mark the box as taken on the client.
    EXPECT_FALSE(box->GetIsClear());
}

// A node of an area still to be opened opens the area; a spring waits for a hero who has spent antibody; a sanctum
// that the board holds placed shows that sanctum rather than the placement, whatever its node last heard.
TEST_F(InfiltrateSceneTest, ATapOpensAReadyAreaRefusesAnIdleSpringAndShowsAPlacedSanctum) {
    CInfiltrate& board = CPlayer::Infiltrate();
    // Set before Enter, so that the barracks are built with their lock still on.
    board.m_LockAreaList = std::vector<int>{102};
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(Settled(scene));
    const Handle<CInfiltrateNodeItem> sanctum = scene->GetNodeItem(1008);
    const Handle<CInfiltrateNodeItem> spring = scene->GetNodeItem(1005);
    ASSERT_TRUE(sanctum && spring);
    ASSERT_TRUE(scene->AreaLockItem(102));
    // The node has two looks: index 0 for the open area and index 1 for the locked one. Both are
    // indexed below, so the size is asserted first.
    ASSERT_EQ(sanctum->m_TileObjects.size(), 2u);
    EXPECT_TRUE(sanctum->m_TileObjects[1]->IsActive()) << "the barracks stand in their locked look";

    // Emptied so that a selection made by the tap would be noticed.
    board.m_SelectNodeTemplet = nullptr;
    sanctum->OnClickNode();
    // The lock item is gone as soon as the tap returns, while the opening itself still has to play
    // out.
    EXPECT_FALSE(scene->AreaLockItem(102));
    EXPECT_FALSE(board.m_SelectNodeTemplet) << "the tap opened the area and did nothing else";
    EXPECT_TRUE(Settled(scene));
    Play({"expect CUIMessageBox \"" + GetML("SYS_IRR_INFILTREATE_28") + "\""});
    EXPECT_TRUE(sanctum->m_TileObjects[0]->IsActive());
    EXPECT_FALSE(sanctum->m_TileObjects[1]->IsActive());
    Ui().CloseAllNotification();

    // With no hero to recover the spring has no use, so the tap below must bring the message
    // without a zoom.
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) character->UsedAntiBody = 0;
    spring->OnClickNode();
    EXPECT_FALSE(scene->m_bNowFocusingAnimation);
    Play({"expect CUIMessageBox \"" + GetML("SYS_IRR_INFILTREATE_17_2") + "\""});
    Ui().CloseAllNotification();

    ASSERT_FALSE(sanctum->NodeData());
    // The sanctum is written to the board alone, and the node still has no data of its own. The
    // tap has to ask the board, or it would offer the placement again.
    board.GetNodeData(1008, true)->m_nSelectSanctumID = 501;
    sanctum->OnClickNode();
    EXPECT_FALSE(scene->m_bNowFocusingAnimation) << "a placed sanctum does not zoom";
    EXPECT_TRUE(Ui().IsOpen<CUIItemInfoPopup>());
}

// Placing a sanctum: the use button waits for a choice and a question, then the node holds the sanctum and the held
// sanctums are one fewer on both sides.
TEST_F(InfiltrateSceneTest, ASanctumIsPlacedOnlyWhenChosenAndConfirmed) {
    CInfiltrate& board = CPlayer::Infiltrate();
    board.m_LockAreaList = std::vector<int>{102};
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(Settled(scene));
    const Handle<CInfiltrateNodeItem> sanctum = scene->GetNodeItem(1008);
    ASSERT_TRUE(sanctum);
    sanctum->OnClickNode();  // the barracks' area opens
    ASSERT_TRUE(Settled(scene));
    // The opening leaves a message box behind. It is closed so that AsksAQuestion below can find
    // only a box raised by the use button.
    Ui().CloseAllNotification();
    // The number held is the measure for the declined and for the confirmed placement.
    const size_t held = board.GetSanctumTempletList().size();
    ASSERT_EQ(held, 2u);

    sanctum->OnClickNode();
    Play({"wait SanctumPlace/PlaceableSanctums/SanctumName", "tap SanctumUse"});
    // A few frames, so that a question wrongly raised would have time to appear.
    Step(5);
    EXPECT_FALSE(AsksAQuestion()) << "nothing is chosen yet";

    // Now a sanctum is chosen and the question comes up, but it is answered with No.
    Play({"tap SanctumPlace/PlaceableSanctums/SanctumName", "wait SanctumPlace/Chosen", "tap SanctumUse",
          "tap CUIMessageBox/No"});
    Step(5);
    EXPECT_EQ(board.GetSanctumTempletList().size(), held) << "declined, nothing is sent";
    EXPECT_FALSE(sanctum->NodeData());

    // The choice survives the refusal, so the use button can be tapped again without choosing
    // anew.
    Play({"tap SanctumUse", "tap CUIMessageBox/Yes", "wait CUIRewardTextPopup/Content"});
    ASSERT_TRUE(sanctum->NodeData());
    // The test taps whichever sanctum is found first, so it asks for some sanctum on the node and
    // not for a certain ID.
    EXPECT_NE(sanctum->NodeData()->m_nSelectSanctumID, 0);
    EXPECT_EQ(board.GetSanctumTempletList().size(), held - 1);
    Play({"tap CUIRewardTextPopup/Background", "gone SanctumPlace"});
    EXPECT_TRUE(Settled(scene));

    // The server's board says the same.
    const int placed = sanctum->NodeData()->m_nSelectSanctumID;
    // The board is fetched again, so the checks below read the server's answer and not what the
    // client noted down at the placement.
    ASSERT_TRUE(Send(CWebREQ_IrregularInfo{}));
    EXPECT_EQ(board.GetSanctumTempletList().size(), held - 1);
    ASSERT_TRUE(board.GetNodeData(1008));
    EXPECT_EQ(board.GetNodeData(1008)->m_nSelectSanctumID, placed);
}

// The board's shop: a purchase it cannot pay is refused before anything is sent; a ward comes with the purchase's
// reward popup, and a serum leads straight into the recovery in shop mode instead.
TEST_F(InfiltrateSceneTest, TheBoardsShopRefusesWhatItCannotPayAndSendsASerumStraightToTheRecovery) {
    // The lobby fetches the products on the way to the board.
    bool fetched = false;
    // The shop's products must be there before the lookups below. The callback writes to a local
    // by reference, so it has to be waited for inside this test.
    CShopManager::Instance()->RefreshProductList(true, [&] { fetched = true; });
    ASSERT_TRUE(StepUntilReally([&] { return fetched; }));
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    const Handle<CUIInfiltrateMain> main = Ui().GetUI<CUIInfiltrateMain>();
    main->OnClickShopButton();
    const Handle<CUIInfiltrateShopPopup> shop =
        main->GetNode()->FindByName("InfiltrateShop")->GetComponent<CUIInfiltrateShopPopup>();
    ASSERT_TRUE(shop && shop->IsShown());
    // Searches the current product list at each call, which lets the check after the purchase read
    // the new count and not an older handle. An ID that is not listed gives an empty handle.
    const auto product = [](int id) {
        for (const auto& each : CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_INFILTRATE))
            if (each->ProductID == id) return each;
        return Shared<CShopProductData>();
    };
    const auto points = [] { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_IRREGULAR_INFILTRATE); };
    // The sums below start from these 800 points: a ward costs 200 and a serum 50.
    ASSERT_EQ(points(), 800);
    const Shared<CShopProductData> ward = product(7897103), serum = product(7897105);
    ASSERT_TRUE(ward && serum);

    shop->BuyProductItem(ward, 5);  // a thousand points
    Play({"expect CUIMessageBox \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\""});
    Ui().CloseAllNotification();
    // A quantity of zero buys nothing and costs nothing.
    shop->BuyProductItem(ward, 0);
    Step(5);
    EXPECT_EQ(points(), 800);

    shop->BuyProductItem(ward, 1);
    ASSERT_TRUE(StepUntilReally([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }));
    Play({"expect CUIRewardPopup \"" + GetML("SYS_PURCHASE_COMPLETE") + "\""});
    // 800 - 200 = 600.
    EXPECT_EQ(points(), 600);
    EXPECT_EQ(product(7897103)->BuyCount, 1);
    EXPECT_TRUE(shop->IsShown()) << "the shop is opened again with the new counts";
    // The reward popup must be gone before the serum is bought, because the last check of the test
    // is that none is open.
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});

    shop->BuyProductItem(serum, 1);
    // The recovery opens once the purchase is answered, without any tap in between.
    ASSERT_TRUE(StepUntilReally([&] { return main->AntiBodyRecoveryPopup()->IsShown(); }));
    EXPECT_EQ(points(), 550);
    EXPECT_FALSE(CUIManager::Instance().IsOpen("CUIRewardPopup")) << "a serum is used, not shown as a reward";
}

// A cleared sanctum keeps its icon after its lock is looked at again, but not while another node has the focus, nor
// when the board shows the plain icons again, which are for nodes still to be dealt with.
TEST_F(InfiltrateSceneTest, AClearedSanctumKeepsItsIconOnlyUntilTheFocusMoves) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    const Handle<CInfiltrateNodeItem> sanctum = scene->GetNodeItem(1008);
    ASSERT_TRUE(sanctum && sanctum->m_IconObject);
    const auto state = CPlayer::Infiltrate().GetNodeData(1008, true);
    state->m_bClear = true;
    // The node is handed its state directly, since changing the board's record does not by itself
    // tell the node.
    sanctum->SetNodeData(state);
    ASSERT_TRUE(sanctum->InitLockIcon(false)) << "the barracks are open";
    EXPECT_TRUE(sanctum->m_IconObject->IsActive());
    // Another node takes the focus, and the cleared sanctum's icon has to give way.
    sanctum->SetFocusIcon(1005);
    EXPECT_FALSE(sanctum->m_IconObject->IsActive());
    sanctum->SetFocusIcon(1008);
    EXPECT_TRUE(sanctum->m_IconObject->IsActive());
    // Focus 0 names no node and brings the plain icons back; a cleared node has none.
    sanctum->SetFocusIcon(0);
    EXPECT_FALSE(sanctum->m_IconObject->IsActive());
}

TEST_F(InfiltrateSceneTest, ATalkWhoseEventHasNoRecordOpensNothingAndTheCameraStaysOnIt) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(Settled(scene));
    // The barracks are opened first if their lock still stands, since a tap on a node in a locked
    // area would open the area and not start the talk.
    if (const Handle<CInfilreateAreaLockItem> barracks = scene->AreaLockItem(102)) {
        barracks->ShowOpen();
        EXPECT_TRUE(Settled(scene)) << "the barracks did not open";
    }
    const Handle<CInfiltrateNodeItem> talk = scene->GetNodeItem(1007);
    ASSERT_TRUE(talk);
    CInfiltrate& board = CPlayer::Infiltrate();
    board.m_TalkEventDic.clear();
    // The talk is pointed at an event ID that has no record. The map is cleared first, so no other
    // entry can be picked up.
    board.m_TalkEventDic[1007] = 999;

    talk->OnClickNode();
    EXPECT_TRUE(scene->m_bNowFocusingAnimation);
    // The missing record must not leave the zoom or the touch lock hanging.
    EXPECT_TRUE(Settled(scene)) << "the zoom did not end";
    // Two more seconds give a late popup or a returning camera time to show before the checks.
    Play({"seconds 2", "shot infiltrate_talk_without_event.png"});
    EXPECT_FALSE(Ui().IsOpen<CUIRuinIslandEventStoryPopup>());
    // Unlike at the refused box, the distance stays away from the normal value, so the camera is
    // still at the node.
    EXPECT_GT(std::abs(scene->m_fTargetDistance - scene->m_fNodeZoomNormalValue), 0.01f) << "the camera came back out";
}

TEST_F(InfiltrateSceneTest, ATutorialFramesTheBoardNodeItNamesAndItsTapReachesThatNode) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    CInfiltrate& board = CPlayer::Infiltrate();
    // Emptied, so that a selection found after the tap can only come from the tap.
    board.m_SelectNodeTemplet = nullptr;

    CTutorialManager& tutorial = CTutorialManager::Instance();
    // The rows have to be loaded before Initialize and CheckStart. The first action frames board
    // node 1003 and the second is plain talk, which makes the step from 10 to 11 visible.
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Row ID="1" StartType="TST_CONTINUE"/>)");
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(
        <Row ID="10" Group="1" NoticeType="FOCUS_TALK_BOX" FocusRootUI="INFILTRATE_NODE" FocusTargetUI="1003"
             FocusSizeX="80" FocusSizeY="80" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    tutorial.Initialize();
    tutorial.SetTutorialList({});
    ASSERT_TRUE(tutorial.CheckStart());

    const Handle<CUITutorialActionPopup> overlay = Ui().GetUI<CUITutorialActionPopup>();
    ASSERT_TRUE(overlay);
    // The overlay gets its target only when the named node has been found on the board, which can
    // take some frames.
    EXPECT_TRUE(StepUntilReally([&] { return overlay->Panel()->HasTarget(); })) << "the node was not framed";
    EXPECT_EQ(tutorial.GetCurrentAction()->ID, 10);

    // The tap goes to the middle of the overlay's frame and has to be passed on to the node
    // beneath it.
    overlay->Panel()->OnCenterClick();
    ASSERT_TRUE(board.m_SelectNodeTemplet) << "the tap did not reach the node";
    EXPECT_EQ(board.m_SelectNodeTemplet->ID, 1003);
    // The same tap also finishes the first action and moves the tutorial on to the second.
    EXPECT_TRUE(StepUntilReally([&] { return tutorial.GetCurrentAction() && tutorial.GetCurrentAction()->ID == 11; }));

    // The manager is shared by the whole run, so the tutorial is stopped and its step set back to
    // 0, or it would carry over into later tests.
    tutorial.SetStop();
    tutorial.Initialize();
    tutorial.CurrentTutorialStep = 0;
}

// A press is a tap on the node only while the finger is over it and has moved no more than five pixels, scaled by the
// node's own tolerance.
TEST_F(InfiltrateSceneTest, ANodeTakesATapOnlyFromAFingerThatStaysOnItAndBarelyMoves) {
    const Handle<CInfiltrateScene> scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(StepUntilReally([&] { return Ui().IsOpen<CUIInfiltrateMain>() && !scene->IsTouchLocked(); }));
    const Handle<CInfiltrateNodeItem> node = scene->GetNodeItem(1003);
    ASSERT_TRUE(node);
    struct Case {
        bool over;
        bool leaves;
        float moved;
        float scale;
        bool taps;
    };
    // The limit is inclusive: 5 pixels at scale 1 still tap and 6 do not. At scale 2 a move of 3
    // counts like 6 and is refused. The last two cases barely move but fail because the finger was
    // never over the node or left it before the release.
    for (const Case c :
         {Case{true, false, 0, 1, true}, Case{true, false, 5, 1, true}, Case{true, false, 6, 1, false},
          Case{true, false, 3, 2, false}, Case{false, false, 0, 1, false}, Case{true, true, 0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "over " << c.over << " leaves " << c.leaves << " moved " << c.moved
                                        << " scale " << c.scale);
        // Each case starts without a selection, so one found afterwards comes from this case's
        // click.
        CPlayer::Infiltrate().m_SelectNodeTemplet = nullptr;
        node->m_fScale = c.scale;
        PointerEvent event;
        event.Position = Vec2(100, 100);
        if (c.over) node->OnPointerEnter(event);
        node->OnPointerDown(event);
        if (c.leaves) node->OnPointerExit(event);
        // The finger moves between press and release; the node has to compare the two positions.
        event.Position.x += c.moved;
        node->OnPointerUp(event);
        node->OnPointerClick(event);
        EXPECT_EQ(CPlayer::Infiltrate().m_SelectNodeTemplet != nullptr, c.taps);
        // The finger leaves the node at the end, so that the next case does not begin with it
        // still over the node.
        node->OnPointerExit(event);
    }

    // A drag that starts on a node moves the map, and lets it go when it ends.
    const Handle<CInfiltrateCamera> camera = CInfiltrateCamera::Instance();
    ASSERT_TRUE(camera);
    // The node passes the drag on to the camera by setting its flag; without that a drag begun on
    // a node would not pan the map.
    node->OnDrag(PointerEvent{});
    EXPECT_TRUE(camera->IsFieldDrag);
    node->OnEndDrag(PointerEvent{});
    EXPECT_FALSE(camera->IsFieldDrag);
}
