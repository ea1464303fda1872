/*
 * Drives the lobby customisation window over a running lobby and a local server: characters,
 * backgrounds, music and presets. The controls write into the window's Edit(), which is the same
 * object as the lobby's m_LobbyCustomDataTemp, so the lobby shows a change before it is saved.
 * SavePreset sends the edit, and the accepted result appears in m_LobbyCustomDataPresets. Much of
 * this takes several frames, so the tests advance with Step or RunUntil before they look. Two
 * plain tests need no lobby and check static functions only.
 */
#include "ui/lobby/lobby_custom.h"

#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/table_test.h"
#include "engine/render/display.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/lobby_custom.h"
#include "player/player_queries.h"
#include "presentation/character/character.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/controls/toggle.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_scroll_view.h"
#include "ui/lobby/grid_bgo_popup.h"

namespace {

/// The lobby customisation over the lobby, against the local server.
class LobbyCustomTest : public ServerTest {
protected:
    // The assertions sit in EnterLobby because ASSERT macros return, which a constructor cannot do
    // with them. A fatal failure recorded here keeps GoogleTest from running the test body.
    LobbyCustomTest() { EnterLobby(); }

    void EnterLobby() {
        // The customisation state is reached through CPlayer and not owned by the fixture, so an
        // edit or a pending preset change left there would leak into this test's lobby.
        CPlayer::LobbyCustom().m_LobbyCustomDataTemp = nullptr;
        CPlayer::LobbyCustom().m_bChangePreset = false;
        ASSERT_TRUE(EnterLobbyScene());
        ASSERT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
    }

    // Uses EXPECT because a function that returns a value cannot use ASSERT. After a failed
    // opening the handle is still returned, so a test that depends on the window being open may
    // assert it again.
    Handle<CUILobbyCustom> OpenWindow() {
        const Handle<CUILobbyCustom> window = CUIManager::Instance().GetUI<CUILobbyCustom>();
        window->Open();
        EXPECT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUILobbyCustom"); }, 5));
        Step(2);
        return window;
    }

    static CLobbyCustom& Custom() { return CPlayer::LobbyCustom(); }
};

TEST_F(LobbyCustomTest, TheArrangementIsSavedOnTheServerAndComesBackAfterARelaunch) {
    const Handle<CUILobbyCustom> window = OpenWindow();
    ASSERT_TRUE(CUIManager::Instance().IsOpen("CUILobbyCustom"));
    EXPECT_EQ(window->CurrentTab(), LOBBY_CUSTOM_MAIN_TAB_TYPE::CHARACTER) << "the garden is no fixed background";
    // Compares the pointers: a copy with equal values would not let the lobby follow later edits.
    EXPECT_EQ(Custom().m_LobbyCustomDataTemp, window->Edit()) << "the lobby shows the edit as it is made";

    // Another music, and the first character a step to the left.
    window->OnClickBGM();
    const Handle<CUILobbyCustomBGM> music = window->GetNode()->GetComponentInChildren<CUILobbyCustomBGM>(true);
    ASSERT_TRUE(music && music->IsShown());
    music->OnClickBGMCell(ItemTables::Instance().GetLobbyCustomResourceTemplet(102));
    music->OnClickConfirm();
    // The choice reaches the edit on confirming; nothing has been sent to the server yet.
    EXPECT_EQ(window->Edit()->m_SelectBGMID, 102);
    window->Edit()->m_CharacterMovePositions[0].x -= 0.5f;
    // Copied by value, since the edit it comes from is let go before the position is compared
    // again.
    const Vec3 moved = window->Edit()->m_CharacterMovePositions[0];
    // Counts from zero: it indexes the stored presets directly, while the toggle nodes are named
    // from Preset1.
    const int preset = window->SelectedPreset();

    // Leaving asks to save; yes stores it and returns to the lobby.
    EXPECT_TRUE(window->OnTopMenuBackStep());
    Step(2);
    ASSERT_TRUE(CUIManager::Instance().IsOpen("CUILobbyCustom")) << "changes are not dropped without a word";
    // Saves directly instead of answering the question, which is why the message boxes are closed
    // by hand further down.
    window->SavePreset({});
    // The stored preset changes only once the answer has arrived, and the slot may be empty until
    // then, hence the null check inside the condition.
    ASSERT_TRUE(RunUntil([&] {
        const auto& stored = Custom().m_LobbyCustomDataPresets.at(size_t(preset));
        return stored && stored->m_SelectBGMID == 102;
    }));
    CUIMessageBox::CloseMessages();
    CUIManager::MoveToHome();
    Step(30);

    // A relaunch: the account comes again from the server, and the lobby takes the preset in use, as its start does.
    Custom().Release();
    SignIn();
    const auto stored = Custom().m_LobbyCustomDataPresets.at(size_t(preset));
    ASSERT_TRUE(stored) << "the server keeps the preset";
    EXPECT_EQ(stored->m_SelectBGMID, 102);
    EXPECT_EQ(stored->m_IsUse, 1);
    EXPECT_EQ(Custom().GetNowLobbyPresetIndex(), preset);
    ASSERT_TRUE(Custom().m_LobbyCustomDataTemp) << "the preset in use is the lobby's";
    EXPECT_EQ(Custom().m_LobbyCustomDataTemp->m_SelectBGMID, 102);
    // The position has been through the server and back, so it is compared with a tolerance.
    EXPECT_NEAR(Custom().m_LobbyCustomDataTemp->m_CharacterMovePositions[0].x, moved.x, 0.001f);

    // The models are set up anew from the restored arrangement. That finishes some frames later,
    // so their positions are read after the wait.
    CLobbyScene::Instance()->InitLobbyCharacters();
    ASSERT_TRUE(RunUntil([] { return CLobbyScene::Instance()->LobbyCharactersInitialized(); }));
    const Handle<CLobbyCharacterController> first = CLobbyScene::Instance()->LobbyCharacters().at(0);
    EXPECT_NEAR(first->GetNode()->Position().x, moved.x, 0.001f) << "the character stands where it was put";
}

// Follows background 2 through its states: locked, tried in the edit but refused on saving,
// bought, refused a second time, and finally in use with its scene loaded.
TEST_F(LobbyCustomTest, ABackgroundIsBoughtOnceAndAnUnboughtOneIsOnlyTried) {
    const Handle<CUILobbyCustom> window = OpenWindow();
    window->OnChangeToggle(int(LOBBY_CUSTOM_MAIN_TAB_TYPE::BG_Object));
    const Handle<CUILobbyCustomBGO> backgrounds = window->GetNode()->GetComponentInChildren<CUILobbyCustomBGO>(true);
    ASSERT_TRUE(backgrounds);
    const auto ruins = ItemTables::Instance().GetLobbyCustomResourceTemplet(2);
    ASSERT_TRUE(ruins);
    // A locked card shows its price alone; the open one shows its name and picture.
    const auto expectCard = [&](bool open) {
        Step(2);
        Handle<CUILobbyCustomBGOScrollCell> card;
        // Cells may be hidden or hold no record, so both are ruled out before the ID is compared.
        for (const auto& cell : backgrounds->GetNode()->GetComponentsInChildren<CUILobbyCustomBGOScrollCell>())
            if (cell->GetNode()->IsActiveInTree() && cell->Record() && cell->Record()->ID == 2) card = cell;
        ASSERT_TRUE(card) << open;
        EXPECT_EQ(card->GetNode()->FindByName("Title")->IsActiveInTree(), open);
        EXPECT_EQ(card->GetNode()->FindByName("Picture")->IsActiveInTree(), open);
        EXPECT_EQ(card->GetNode()->FindByName("Price")->IsActiveInTree(), !open);
    };
    expectCard(false);
    // A locked background may be tried in the lobby, but the server keeps no preset with it.
    backgrounds->OnClickSelect(ruins);
    EXPECT_EQ(window->Edit()->m_SelectBGOID, 2) << "tried before it is bought";
    const int preset = window->SelectedPreset();
    // An empty slot counts as background 0, so the value can be compared before and after the save
    // without a null check.
    const auto storedBackground = [&] {
        const auto& stored = Custom().m_LobbyCustomDataPresets.at(size_t(preset));
        return stored ? stored->m_SelectBGOID : 0;
    };
    const int stored = storedBackground();
    // Announced before the save that causes it, so that the refusal is awaited and not a surprise
    // in the log.
    ExpectError("Request CWebRES_LobbySave Error");
    window->SavePreset({});
    // Nothing is meant to change, so there is no condition to wait for; a fixed number of steps
    // gives the answer time to arrive.
    Step(30);
    EXPECT_EQ(storedBackground(), stored);
    CUIMessageBox::CloseMessages();
    // Goes back to background 1 so that choosing 2 after the purchase is a real change again.
    backgrounds->OnClickSelect(ItemTables::Instance().GetLobbyCustomResourceTemplet(1));
    EXPECT_EQ(window->Edit()->m_SelectBGOID, 1);

    // Grants the price in gold, so the purchase cannot fail for want of it.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), ruins->Gold);
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(ruins->ProductID, 1)));
    // Ownership is read from the account loaded again, so the check below covers what the server
    // recorded.
    LoadAccount();
    EXPECT_TRUE(std::ranges::count(Custom().m_LobbyResourceList, 2) == 1);
    ExpectError("Request CWebRES_ShopBuy Error !!! - Code : 900002");
    EXPECT_FALSE(Send(CWebREQ_ShopBuy(ruins->ProductID, 1))) << "a background is bought once";
    ExpectAgreement();
    // Opening the tab again makes the cards reflect the new ownership; the same card must now show
    // name and picture instead of a price.
    backgrounds->Open(window);
    expectCard(true);

    backgrounds->OnClickSelect(ruins);
    EXPECT_EQ(window->Edit()->m_SelectBGOID, 2);
    EXPECT_EQ(Custom().m_LobbyCustomDataTemp->m_SelectBGOID, 2);
    // The scene loads over many frames, so this waits for its name rather than checking it once.
    EXPECT_TRUE(RunUntil([] { return CLobbyScene::Instance()->GetLoadedBGSceneName() == "Lobby_Ruins"; }, 20));
}

TEST_F(LobbyCustomTest, TheGridShowsTheTabsBackgroundsAndPutsAnOwnedOneInUse) {
    const Handle<CUILobbyCustom> window = OpenWindow();
    window->OnChangeToggle(int(LOBBY_CUSTOM_MAIN_TAB_TYPE::BG_Object));
    const Handle<CUILobbyCustomBGO> backgrounds = window->GetNode()->GetComponentInChildren<CUILobbyCustomBGO>(true);
    ASSERT_TRUE(backgrounds);
    // Ownership is added on the client only. That is enough here, because this test saves nothing
    // to the server.
    Custom().AddResource(2);
    backgrounds->ShowGrid();
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIGridBGOPopup"); }, 5));
    const Handle<CUIGridBGOPopup> grid = CUIManager::Instance().GetUI<CUIGridBGOPopup>();
    EXPECT_EQ(grid->ResourceType(), LobbyCustomResourceType::LRT_BACKGROUND);
    EXPECT_FALSE(backgrounds->m_BGOScrollView->GetNode()->IsActive()) << "the grid stands in for the list";
    Step(2);

    const auto ruins = ItemTables::Instance().GetLobbyCustomResourceTemplet(2);
    ASSERT_TRUE(ruins);
    // Runs the action that a tap on the cell would run, with the record as its argument.
    grid->m_BGOScrollView->OnClickAction(ruins);
    ASSERT_TRUE(RunUntil([&] { return window->Edit()->m_SelectBGOID == 2; }, 5));
    EXPECT_EQ(Custom().m_LobbyCustomDataTemp->m_SelectBGOID, 2);
    EXPECT_TRUE(RunUntil([] { return CLobbyScene::Instance()->GetLoadedBGSceneName() == "Lobby_Ruins"; }, 20));

    grid->Close();
    ASSERT_TRUE(RunUntil([] { return !CUIManager::Instance().IsOpen("CUIGridBGOPopup"); }, 5));
    // The list may return some frames after the popup has closed, so it gets a wait of its own.
    EXPECT_TRUE(RunUntil([&] { return backgrounds->m_BGOScrollView->GetNode()->IsActive(); }, 2))
        << "the list comes back when the grid closes";
}

TEST_F(LobbyCustomTest, RemovingCharactersKeepsOneAndTheOthersMoveToTheFront) {
    const Handle<CUILobbyCustom> window = OpenWindow();
    const Handle<CUILobbyCustomCharacter> tab =
        window->GetNode()->GetComponentInChildren<CUILobbyCustomCharacter>(true);
    ASSERT_TRUE(tab);
    // A reference to the live edit, so the checks below see what the tab writes without fetching
    // it again.
    CLobbyCustomData& edit = *window->Edit();
    const std::vector<int> free = CUILobbyCustomCharacterSetList::FreeCharacters(edit);
    ASSERT_GE(free.size(), 1u);
    EXPECT_EQ(std::ranges::count(free, edit.m_SelectCharIDs[0]), 0) << "the list never offers one already placed";

    // Zero marks an empty place. The array is written directly, which leaves the positions as they
    // were.
    edit.m_SelectCharIDs = {edit.m_SelectCharIDs[0], free[0], 0};
    tab->OnClickCharacterIndexButton(0);
    // With places {A, B, 0} and place 0 chosen, removing A moves B forward and gives {B, 0, 0};
    // the chosen place stays 0.
    tab->OnClickRemoveCharacter();
    EXPECT_EQ(edit.m_SelectCharIDs, (std::array<int, 3>{free[0], 0, 0}));
    EXPECT_EQ(tab->SelectedSlot(), 0);
    // The argument is the number of characters standing in the lobby, not a place index.
    const Vec3 single = CLobbyScene::Instance()->GetDefaultPosition(1).position1;
    EXPECT_EQ(edit.m_CharacterMovePositions[0], single) << "the one left takes the one-character place";

    tab->OnClickRemoveCharacter();
    EXPECT_EQ(edit.m_SelectCharIDs, (std::array<int, 3>{free[0], 0, 0})) << "the last one stays";
    EXPECT_EQ(Custom().m_LobbyFigureList, std::vector<int>{2400015}) << "the figure that every account starts with";
    Step(30);
}

TEST_F(LobbyCustomTest, ACharacterForAnEmptyPlaceTakesTheFirstOneAndAllTakeTheirDefaults) {
    const Handle<CUILobbyCustom> window = OpenWindow();
    const auto tab = window->GetNode()->GetComponentInChildren<CUILobbyCustomCharacter>(true);
    const auto list = window->GetNode()->GetComponentInChildren<CUILobbyCustomCharacterSetList>(true);
    ASSERT_TRUE(tab && list);
    CLobbyCustomData& edit = *window->Edit();
    const std::vector<int> free = CUILobbyCustomCharacterSetList::FreeCharacters(edit);
    ASSERT_GE(free.size(), 3u);
    edit.m_SelectCharIDs = {edit.m_SelectCharIDs[0], free[0], 0};
    // A marker that no default place matches, so a reset, or the lack of one, shows up at once.
    edit.m_CharacterMovePositions[0] = Vec3(9, 9, 9);

    // Place 2 is the third and still holds 0, so choosing it opens the list instead of just
    // selecting a character.
    tab->OnClickCharacterIndexButton(2);
    ASSERT_TRUE(list->GetNode()->IsActive()) << "an empty place opens the list";
    // Going from two characters to three resets all positions, including the marker in place 0.
    list->OnClickCharacter(free[1]);
    EXPECT_EQ(edit.m_SelectCharIDs, (std::array<int, 3>{edit.m_SelectCharIDs[0], free[0], free[1]}));
    EXPECT_EQ(tab->SelectedSlot(), 2);
    const LobbyCharacterDefaultData& three = CLobbyScene::Instance()->GetDefaultPosition(3);
    EXPECT_EQ(edit.m_CharacterMovePositions[0], three.position1) << "every place goes back to the defaults of three";
    EXPECT_EQ(edit.m_CharacterMovePositions[2], three.position3);
    // The place is kept when the control is left before the lobby has loaded the new character.
    list->OnClickClose();
    tab->OnChangeToggle(int(LobbyCustomCharacterTabType::List));
    EXPECT_EQ(edit.m_CharacterMovePositions[2], three.position3);

    // The same marker again, now with place 2 filled: the number of characters stays three, so the
    // marker must survive.
    edit.m_CharacterMovePositions[0] = Vec3(9, 9, 9);
    list->OnClickCharacter(free[2]);
    EXPECT_EQ(edit.m_SelectCharIDs[2], free[2]) << "a filled place changes its character alone";
    EXPECT_EQ(edit.m_CharacterMovePositions[0], Vec3(9, 9, 9));
    EXPECT_EQ(std::ranges::count(CUILobbyCustomCharacterSetList::FreeCharacters(edit), free[2]), 0);
    Step(30);
}

TEST_F(LobbyCustomTest, TappingAPlacedCharacterChoosesItsPlace) {
    const Handle<CUILobbyCustom> window = OpenWindow();
    const Handle<CUILobbyCustomCharacter> tab =
        window->GetNode()->GetComponentInChildren<CUILobbyCustomCharacter>(true);
    CLobbyCustomData& edit = *window->Edit();
    const std::vector<int> free = CUILobbyCustomCharacterSetList::FreeCharacters(edit);
    ASSERT_GE(free.size(), 1u);
    edit.m_SelectCharIDs = {edit.m_SelectCharIDs[0], free[0], 0};
    // The second character was written straight into the edit, so the scene has to build its model
    // before it can be tapped.
    CLobbyScene::Instance()->InitLobbyCharacters();
    ASSERT_TRUE(RunUntil([] { return CLobbyScene::Instance()->LobbyCharactersInitialized(); }));
    // Chooses place 0 first, so that the tap on the second model has a choice to change.
    tab->OnClickCharacterIndexButton(0);
    Step(30);

    // The controllers stand in the order of the places, so index 1 belongs to the second
    // character.
    const Handle<CLobbyCharacterController> second = CLobbyScene::Instance()->LobbyCharacters().at(1);
    ASSERT_TRUE(second->IsCharacter());
    second->OnPointerClick({});
    EXPECT_EQ(tab->SelectedSlot(), 1);
    EXPECT_FALSE(second->Character()->IsPlayingLobbyTouch()) << "a choice, not a reaction";
}

TEST_F(LobbyCustomTest, TheOwnedListShowsWhatTheFilterPassesUntilTheWindowCloses) {
    const Handle<CUILobbyCustom> window = OpenWindow();
    const auto tab = window->GetNode()->GetComponentInChildren<CUILobbyCustomCharacter>(true);
    const auto list = window->GetNode()->GetComponentInChildren<CUILobbyCustomCharacterSetList>(true);
    ASSERT_TRUE(tab && list);
    // Shows the list directly, without going through an empty place.
    list->GetNode()->SetActive(true);
    list->Open(tab);
    const auto owned = list->GetNode()->GetComponentInChildren<CUICharacterScrollView>(true);
    const auto shown = [&] {
        std::vector<int> ids = *owned->CellData();
        // Zeros in the cell data are no characters, and they would break the lookup by ID in
        // isPriest.
        std::erase(ids, 0);
        return ids;
    };
    const std::vector<int> everyone = shown();
    const auto isPriest = [](int id) {
        return CPlayer::CharacterInventory().GetCharacterByID(id)->Class() == CHARACTER_CLASS_TYPE::CCT_PRIEST;
    };
    // The owned characters must include priests and others, or the filter could pass everything or
    // nothing and prove little.
    ASSERT_TRUE(std::ranges::any_of(everyone, isPriest) && !std::ranges::all_of(everyone, isPriest));

    list->OnBtnFilter();
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIFilterCharacterPopup"); }, 5));
    const auto popup = CUIManager::Instance().GetUI<CUIFilterCharacterPopup>();
    // Changes the popup's working copy; the list follows once the choice is confirmed.
    popup->WorkingCopy()->m_ClassSelectSet = {CHARACTER_CLASS_TYPE::CCT_PRIEST};
    popup->OnClickConfirm();
    const std::vector<int> priests = shown();
    EXPECT_FALSE(priests.empty());
    EXPECT_TRUE(std::ranges::all_of(priests, isPriest));
    EXPECT_LT(priests.size(), everyone.size());
    EXPECT_TRUE(list->GetNode()->FindByName("FilterOn")->IsActive());

    list->OnClose();
    // The list is filled again by hand after closing, so the check sees whether the filter is
    // still applied.
    list->UpdateList();
    EXPECT_EQ(shown().size(), everyone.size()) << "closing the window forgets the filter";
    EXPECT_FALSE(list->GetNode()->FindByName("FilterOn")->IsActive());
}

TEST(LobbyCustomPlacement, ADropInTheMarginsOfTheScreenIsRefused) {
    const Vec2 screen(1280, 720);
    // On 1280 by 720, side margins of 0.15 leave x from 192 to 1088, and a margin of 0.2 at the
    // high end leaves y up to 576. So x 128, x 1152 and y 612 are refused.
    const auto out = [&](float x, float y) {
        return CUILobbyCustomCharacterControlItem::IsOutOfScreen({x, y}, screen, 0.15f, 0.15f, 0.2f);
    };
    EXPECT_TRUE(out(0.1f * 1280, 360));
    EXPECT_TRUE(out(0.9f * 1280, 360));
    EXPECT_TRUE(out(640, 0.85f * 720));
    EXPECT_TRUE(out(640, -1));
    EXPECT_FALSE(out(640, 360));
    // A point exactly on the side margin still counts as inside, and y 10 passes because the low
    // end has no margin, only the edge of the screen.
    EXPECT_FALSE(out(0.15f * 1280, 10));
}

TEST(LobbyCustomTabs, EachFixedKindOfBackgroundHasItsTab) {
    using enum LobbyCustomResourceType;
    EXPECT_EQ(CUILobbyCustom::GetBGTabType(LRT_SIDESTORY), LOBBY_CUSTOM_BG_TAB_TYPE::SideStory);
    EXPECT_EQ(CUILobbyCustom::GetBGTabType(LRT_SPECIAL), LOBBY_CUSTOM_BG_TAB_TYPE::BG_Special);
    EXPECT_EQ(CUILobbyCustom::GetBGTabType(LRT_EVENT), LOBBY_CUSTOM_BG_TAB_TYPE::Event);
    EXPECT_EQ(CUILobbyCustom::GetBGTabType(LRT_STORY), LOBBY_CUSTOM_BG_TAB_TYPE::Story);
    EXPECT_EQ(CUILobbyCustom::GetBGTabType(LRT_BACKGROUND), LOBBY_CUSTOM_BG_TAB_TYPE::BG);
    // Music has no background tab of its own and gets the plain one.
    EXPECT_EQ(CUILobbyCustom::GetBGTabType(LRT_BGM), LOBBY_CUSTOM_BG_TAB_TYPE::BG);
}

// The presets are offered afresh on each opening of the window, which is kept between openings.
TEST_F(LobbyCustomTest, SwitchingPresetsWithChangesAsksOnceAndNoKeepsThePreset) {
    // Opens and leaves once, so the real test runs on a second opening. A window that hooked up
    // its toggles again each time would then ask twice for one tap.
    OpenWindow();
    CUIManager::MoveToHome();
    Step(30);
    const Handle<CUILobbyCustom> window = OpenWindow();
    const int preset = window->SelectedPreset();
    window->Edit()->m_SelectBGMID = 102;
    // Takes the next preset and wraps after the fifth: index 0 gives Preset2, index 4 gives
    // Preset1.
    const Handle<Node> other = window->GetNode()->FindByName(Format("Preset{0}", (preset + 1) % 5 + 1));
    ASSERT_TRUE(other);
    other->GetComponent<CUIToggle>()->SetIsOn(true);
    Step(2);
    std::vector<Handle<CUIMessageBox>> asked;
    // Closed boxes can still be found in the tree, so only the open ones are counted.
    for (const Handle<CUIMessageBox>& box : Node::FindComponentsAnywhere<CUIMessageBox>())
        if (box->IsOpen) asked.push_back(box);
    ASSERT_EQ(asked.size(), 1u) << "one question for one tap";
    asked.front()->OnClickCancel();
    Step(3);
    EXPECT_EQ(window->SelectedPreset(), preset);
    EXPECT_TRUE(window->GetNode()->FindByName(Format("Preset{0}", preset + 1))->GetComponent<CUIToggle>()->IsOn())
        << "no puts the current preset's toggle back on";
    EXPECT_EQ(window->Edit()->m_SelectBGMID, 102) << "the changes stay";
}

/// The open questions, each as the texts that it shows, run together.
std::vector<std::pair<Handle<CUIMessageBox>, std::string>> OpenQuestions() {
    std::vector<std::pair<Handle<CUIMessageBox>, std::string>> open;
    for (const Handle<CUIMessageBox>& box : Node::FindComponentsAnywhere<CUIMessageBox>()) {
        if (!box->IsOpen) continue;
        std::string shown;
        // The bar keeps neighbouring texts apart, so a search cannot match across the end of one
        // and the start of the next.
        for (const Handle<Text>& text : box->GetNode()->GetComponentsInChildren<Text>()) shown += text->GetText() + "|";
        open.emplace_back(box, shown);
    }
    return open;
}

// Looks for the text as a part of what a box shows, so titles and button labels around it do not
// matter.
bool NoticeShows(const std::string& text) {
    return std::ranges::any_of(OpenQuestions(),
                               [&](const auto& open) { return open.second.find(text) != std::string::npos; });
}

// A drag moves the chosen model in the scene: the depth stays within its bounds, and a drop in the margins of the
// screen or onto another model puts the model and its place back where the drag began, as does a reset onto another.
TEST_F(LobbyCustomTest, ADragKeepsItsBoundsAndARefusedDropOrResetPutsTheModelBack) {
    const Handle<CUILobbyCustom> window = OpenWindow();
    const auto tab = window->GetNode()->GetComponentInChildren<CUILobbyCustomCharacter>(true);
    ASSERT_TRUE(tab);
    CLobbyCustomData& edit = *window->Edit();
    const std::vector<int> free = CUILobbyCustomCharacterSetList::FreeCharacters(edit);
    ASSERT_GE(free.size(), 1u);
    edit.m_SelectCharIDs = {edit.m_SelectCharIDs[0], free[0], 0};
    // Places both characters at the defaults for two, so the drag begins from a known arrangement
    // without overlap.
    edit.SetChangeDefaultPosition(CLobbyScene::Instance()->GetDefaultPosition(2));
    CLobbyScene::Instance()->InitLobbyCharacters();
    ASSERT_TRUE(RunUntil([] { return CLobbyScene::Instance()->LobbyCharactersInitialized(); }));
    tab->OnClickCharacterIndexButton(0);
    Step(30);

    const auto control = window->GetNode()->GetComponentInChildren<CUILobbyCustomCharacterControlItem>(true);
    const Handle<Camera> camera = Camera::Main();
    ASSERT_TRUE(control && camera);
    const Handle<CLobbyCharacterController> first = CLobbyScene::Instance()->LobbyCharacters().at(0);
    const Handle<CLobbyCharacterController> second = CLobbyScene::Instance()->LobbyCharacters().at(1);
    ASSERT_TRUE(first->IsCharacter() && second->IsCharacter());
    // Projects the model's position into screen points and drops the depth, because pointer events
    // are two-dimensional.
    const auto screenOf = [&](const Handle<CLobbyCharacterController>& holder) {
        return Vec2(camera->WorldToScreenPoint(holder->GetNode()->Position()));
    };
    const Vec2 screen = Display::Size();
    const Vec3 start = first->GetNode()->Position();
    const Vec2 from = screenOf(first);

    // Toggle 1 turns a sideways drag into a change of depth; toggle 0, chosen further down, moves
    // the model across the screen.
    tab->OnChangeXYZToggle(1);
    PointerEvent drag{.Position = from, .PressPosition = from};
    control->OnBeginDrag(drag);
    // Dragging to the right edge stops the depth at 1, and dragging to the left edge stops it at
    // -0.5.
    for (const auto& [x, depth] : {std::pair{screen.x - 1, 1.0f}, std::pair{1.0f, -0.5f}}) {
        drag.Position = Vec2(x, from.y);
        control->OnDrag(drag);
        EXPECT_FLOAT_EQ(first->GetNode()->Position().z, depth);
        EXPECT_FLOAT_EQ(edit.m_CharacterMovePositions[0].z, depth) << "every step of a drag is kept";
    }
    // Back at the press point the model must stand exactly where it began, so being held at the
    // bounds has not shifted the drag.
    drag.Position = from;
    control->OnDrag(drag);
    control->OnEndDrag(drag);
    EXPECT_EQ(first->GetNode()->Position(), start);

    // The second model stands beside the first, clear of the margins.
    second->GetNode()->SetPosition(start + Vec3(0.8f, 0, 0));
    Step(2);
    tab->OnChangeXYZToggle(0);
    struct Drop {
        const char* name;
        Vec2 to;
        const char* notice;
    };
    for (const Drop& drop : {Drop{"margin", Vec2(0.1f * screen.x, from.y), "LOBBY_CUSTOM_MSG_OUT_OF_SCREEN"},
                             Drop{"another model", screenOf(second), "LOBBY_CUSTOM_MSG_POSITION_OVERLAP_01"}}) {
        SCOPED_TRACE(drop.name);
        // Closes the notice of the previous case, so each refusal has to show its own.
        CUIMessageBox::CloseMessages();
        drag = {.Position = drop.to, .PressPosition = from};
        control->OnBeginDrag(drag);
        control->OnDrag(drag);
        // Proves that the drag moved the model; otherwise finding it at the start afterwards would
        // say nothing about the refusal.
        ASSERT_NE(first->GetNode()->Position(), start);
        Step(3);
        control->OnEndDrag(drag);
        Step();
        EXPECT_EQ(first->GetNode()->Position(), start);
        EXPECT_EQ(edit.m_CharacterMovePositions[0], start);
        EXPECT_TRUE(NoticeShows(GetML(drop.notice)));
    }

    // A reset whose default place is taken is refused in the same way.
    CUIMessageBox::CloseMessages();
    // The first model goes to the left, in the scene and in the edit alike, and the second takes
    // the first one's default place, so the reset has nowhere to go.
    const Vec3 moved = start + Vec3(-0.8f, 0, 0);
    first->GetNode()->SetPosition(moved);
    edit.m_CharacterMovePositions[0] = moved;
    second->GetNode()->SetPosition(start);
    Step(2);
    tab->OnClickResetCharacter();
    // The reset is given a moment to be judged and undone before the positions are read.
    StepSeconds(0.1);
    EXPECT_EQ(first->GetNode()->Position(), moved);
    EXPECT_EQ(edit.m_CharacterMovePositions[0], moved);
    EXPECT_TRUE(NoticeShows(GetML("LOBBY_CUSTOM_MSG_POSITION_OVERLAP_02")));
    CUIMessageBox::CloseMessages();
}

// A story's background holds its own characters: the window opens on the story's backgrounds, and the character tab
// first asks to go back to the garden.
TEST_F(LobbyCustomTest, AStoryBackgroundOpensItsTabAndTheCharacterTabAsksToGoBackToTheGarden) {
    // Rows 301 and 302 differ in their ID alone, which gives two story backgrounds to switch
    // between. Row 1 is the garden that the test returns to.
    LoadRows(TEMPLET_TYPE::LobbyCustomResourceTemplet, R"(
        <Row ID="1" NAME="LOBBY_BG_GARDEN" Type="LRT_BACKGROUND" ResourceFile="Lobby_Garden" ShowList="true"
             BasicPlacement="true"/>
        <Row ID="101" NAME="LOBBY_BGM_DEFAULT" Type="LRT_BGM" ResourceFile="BGM_Lobby" ShowList="true"
             BasicPlacement="true"/>
        <Row ID="301" NAME="LOBBY_BG_RUINS" Type="LRT_STORY" ResourceFile="CG_AshenKingFalls" ShowList="true"/>
        <Row ID="302" NAME="LOBBY_BG_RUINS" Type="LRT_STORY" ResourceFile="CG_AshenKingFalls" ShowList="true"/>)");
    const int preset = Custom().GetNowLobbyPresetIndex();
    auto& stored = Custom().m_LobbyCustomDataPresets.at(size_t(preset));
    // Puts a fresh copy into the slot, so that setting the background does not alter an object
    // held elsewhere. An empty slot starts from default data.
    stored = MakeShared<CLobbyCustomData>(stored ? *stored : CLobbyCustomData());
    stored->m_SelectBGOID = 301;

    // Opened after the preset has been changed, because the window picks its first tab from the
    // background in use.
    const Handle<CUILobbyCustom> window = OpenWindow();
    EXPECT_EQ(window->CurrentTab(), LOBBY_CUSTOM_MAIN_TAB_TYPE::BG_Object);
    const Handle<CUILobbyCustomBGO> backgrounds = window->GetNode()->GetComponentInChildren<CUILobbyCustomBGO>(true);
    ASSERT_TRUE(backgrounds);
    EXPECT_EQ(backgrounds->CurrentTab(), LOBBY_CUSTOM_BG_TAB_TYPE::Story);

    // Another story's background is taken at once: no question between two fixed backgrounds.
    backgrounds->OnClickSelectSideStory(ItemTables::Instance().GetLobbyCustomResourceTemplet(302));
    EXPECT_TRUE(OpenQuestions().empty());
    EXPECT_EQ(window->Edit()->m_SelectBGOID, 302);

    const std::string asked = GetML("SYS_LRT_BACKGROUND_CHANGE_TOOLTIP_006");
    // No comes first because it leaves the story background in place, so the same question can be
    // asked again for yes.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        window->OnChangeToggle(int(LOBBY_CUSTOM_MAIN_TAB_TYPE::CHARACTER));
        Step(2);
        const auto questions = OpenQuestions();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions.front().second.find(asked), std::string::npos) << questions.front().second;
        yes ? questions.front().first->OnClickConfirm() : questions.front().first->OnClickCancel();
        Step(3);
        EXPECT_EQ(window->CurrentTab(),
                  yes ? LOBBY_CUSTOM_MAIN_TAB_TYPE::CHARACTER : LOBBY_CUSTOM_MAIN_TAB_TYPE::BG_Object);
        // Yes puts background 1 into the edit, while no keeps 302.
        EXPECT_EQ(window->Edit()->m_SelectBGOID, yes ? 1 : 302);
        EXPECT_EQ(backgrounds->GetNode()->IsActive(), !yes);
    }
    CUIMessageBox::CloseMessages();
}

// Music beyond the player's crystals is refused before anything is sent.
TEST_F(LobbyCustomTest, MusicBeyondThePlayersCrystalsIsRefusedWithoutARequest) {
    const Handle<CUILobbyCustom> window = OpenWindow();
    window->OnClickBGM();
    const Handle<CUILobbyCustomBGM> music = window->GetNode()->GetComponentInChildren<CUILobbyCustomBGM>(true);
    ASSERT_TRUE(music && music->IsShown());
    // The price stands in the record's Ether field and is paid in crystals, as the check on
    // IsEnoughCrystal shows.
    const auto tides = ItemTables::Instance().GetLobbyCustomResourceTemplet(103);
    ASSERT_TRUE(tides && tides->Ether > 0);
    // The game's count only: nothing reaches the server to tell it otherwise.
    for (const ASSET_TYPE crystal : {ASSET_TYPE::AT_CRYSTAL, ASSET_TYPE::AT_CRYSTAL_FREE, ASSET_TYPE::AT_CRYSTAL_PAID})
        CPlayer::SetAsset(crystal, 0);
    ASSERT_FALSE(CPlayer::IsEnoughCrystal(tides->Ether));
    // Counted beforehand, since only a difference shows that this test caused a request.
    const int sent = Local.Count("shop/buy");
    music->OnClickBuy(tides);
    Step(2);
    auto questions = OpenQuestions();
    ASSERT_EQ(questions.size(), 1u);
    // The first question is the purchase itself. Confirming it brings the refusal in its place, so
    // again exactly one box is open.
    questions.front().first->OnClickConfirm();
    Step(2);
    questions = OpenQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions.front().second.find(GetML("SYS_NOT_ENOUGH_ASSET")), std::string::npos);
    // Leaves time for a late request to show up before the count is compared.
    Step(10);
    EXPECT_EQ(Local.Count("shop/buy"), sent);
    EXPECT_FALSE(std::ranges::count(Custom().m_LobbyResourceList, 103));
    CUIMessageBox::CloseMessages();
}

// Leaving without changes asks nothing; leaving with changes and declining to save puts the stored preset back.
TEST_F(LobbyCustomTest, LeavingUnchangedAsksNothingAndDecliningToSaveRestoresTheStoredPreset) {
    Handle<CUILobbyCustom> window = OpenWindow();
    // The back step returns true with and without changes; what tells them apart is whether a
    // question opens.
    EXPECT_TRUE(window->OnTopMenuBackStep());
    Step(2);
    EXPECT_TRUE(OpenQuestions().empty());
    ASSERT_TRUE(RunUntil([] { return !CUIManager::Instance().IsOpen("CUILobbyCustom"); }, 5));
    Step(30);

    window = OpenWindow();
    const int music = window->Edit()->m_SelectBGMID;
    // Picks whichever of the two tracks is not in use: 102 becomes 101, and anything else becomes
    // 102. The edit is thus sure to differ from the stored preset.
    window->Edit()->m_SelectBGMID = music == 102 ? 101 : 102;
    const int saves = Local.Count("lobby/save");
    EXPECT_TRUE(window->OnTopMenuBackStep());
    Step(2);
    const auto questions = OpenQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions.front().second.find(GetML("LOBBY_CUSTOM_CONFIRM_SAVE")), std::string::npos);
    // Cancel here means leaving without saving, not staying: the window closes.
    questions.front().first->OnClickCancel();
    ASSERT_TRUE(RunUntil([] { return !CUIManager::Instance().IsOpen("CUILobbyCustom"); }, 5));
    ASSERT_TRUE(Custom().m_LobbyCustomDataTemp);
    EXPECT_EQ(Custom().m_LobbyCustomDataTemp->m_SelectBGMID, music) << "the lobby shows the stored preset again";
    EXPECT_EQ(Local.Count("lobby/save"), saves) << "nothing is saved";
}

}  // namespace
