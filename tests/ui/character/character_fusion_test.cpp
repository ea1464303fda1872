#include "ui/character/character_fusion.h"

#include "data/characters/character_tables.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/lobby/lobby_ui_test.h"

#include <functional>

namespace {

// Kael fuses into the form 7100011, whose group has five levels.
constexpr int64_t KaelUID = 61;
constexpr int KaelID = 2000001, KaelFusedID = 7100011;

struct CharacterFusionTest : LobbyUITest {
    ~CharacterFusionTest() override { CPlayer::CharacterInventory().RemoveAll(); }

    Shared<CCharacterData> Fused(int fusionLevel) {
        CPlayer::CharacterInventory().RemoveAll();
        return CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{
            .UID = KaelUID, .ID = KaelID, .Level = 10, .FusionCharID = KaelFusedID, .FusionLevel = fusionLevel});
    }

    static std::string TextOf(std::string_view path) {
        const Handle<Node> node = Node::FindAnywhere(path);
        return node ? node->GetComponent<Text>()->GetText() : "(not shown)";
    }
};

// At the last fusion level the window stands on the last slot, shown as reached, and offers no further level.
TEST_F(CharacterFusionTest, TheLastLevelIsShownReachedWithNothingToRaise) {
    EnterLobby();
    Ui().GetUI<CUICharacterFusionGift>()->Open(Fused(5), {});
    Play({"wait CUICharacterFusionGift/Level5/Selected", "gone CUICharacterFusionGift/Level4/Selected",
          "wait CUICharacterFusionGift/Level5/Reached", "wait CUICharacterFusionGift/Cost/m_CheckImage",
          "wait CUICharacterFusionGift/Cost/m_DimObject", "gone CUICharacterFusionGift/LevelUpButton",
          "gone CUICharacterFusionGift/LockNotice"});
}

// Choosing no more than the level held costs nothing and closes the popup without asking the server.
TEST_F(CharacterFusionTest, ThePopupAtTheLevelHeldClosesWithoutARequest) {
    EnterLobby();
    const auto hero = Fused(2);
    Ui().GetUI<CUICharacterFusionGift>()->Open(hero, {});
    Play({"wait CUICharacterFusionGift/LevelUpButton", "tap CUICharacterFusionGift/LevelUpButton",
          "wait CUICharacterFusionGiftLevelUpPopup/Confirm",
          "expect CUICharacterFusionGiftLevelUpPopup/ChosenLevel \"3 Lv.\"",
          "tap CUICharacterFusionGiftLevelUpPopup/Min"});
    EXPECT_EQ(TextOf("CUICharacterFusionGiftLevelUpPopup/ChosenLevel"), "2 Lv.");
    EXPECT_EQ(TextOf("CUICharacterFusionGiftLevelUpPopup/CostText"), "0");
    Play({"tap CUICharacterFusionGiftLevelUpPopup/Confirm", "gone CUICharacterFusionGiftLevelUpPopup"});
    EXPECT_TRUE(Service.Requests("character/fusion").empty());
    EXPECT_EQ(hero->FusionLevel, 2);
}

// The simpler level panel that the information panel keeps: its count runs from one to the levels left, and its
// level line reads the level held against the level that the count reaches.
TEST_F(CharacterFusionTest, TheSimplerLevelPanelCountsFromOneToTheLevelsLeft) {
    EnterLobby();
    const auto hero = Fused(1);
    Ui().GetUI<CUICharacterFusion>()->Open(KaelFusedID);
    Play({"wait CUICharacterFusion/ManageButton", "gone CUICharacterFusion/LevelUpPanel"});
    const Handle<Node> node = Node::FindAnywhere("CUICharacterFusion/LevelUpPanel", true);
    ASSERT_TRUE(node);
    const auto panel = node->GetComponent<CUICharacterFusionLevelUpPopup>();
    const auto fusion = CharacterTables::Instance().GetCharacterFusionTempletByOriginalCharID(KaelID);
    ASSERT_TRUE(fusion);
    int changed = 0;
    panel->Open(hero, fusion, 1, 5, [&] { ++changed; });
    const auto reads = [&] {
        return TextOf("CUICharacterFusion/LevelUpPanel/LevelChange") + " " +
               TextOf("CUICharacterFusion/LevelUpPanel/CountText");
    };
    EXPECT_EQ(reads(), "1/2 1");
    const std::pair<void (CUICharacterFusionLevelUpPopup::*)(), const char*> steps[] = {
        {&CUICharacterFusionLevelUpPopup::OnClickMax, "1/5 4"},
        {&CUICharacterFusionLevelUpPopup::OnClickPlus, "1/5 4"},
        {&CUICharacterFusionLevelUpPopup::OnClickMinus, "1/4 3"},
        {&CUICharacterFusionLevelUpPopup::OnClickMin, "1/2 1"},
        {&CUICharacterFusionLevelUpPopup::OnClickMinus, "1/2 1"},
    };
    for (const auto& [step, expected] : steps) {
        (panel.Get()->*step)();
        EXPECT_EQ(reads(), expected);
    }
    panel->OnClickClose();
    EXPECT_FALSE(node->IsActive());
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(Service.Requests("character/fusion").empty());
}

// Which fusion button the panel offers follows the base hero: not owned, owned, fused in this form or in the other.
TEST_F(CharacterFusionTest, ThePanelOffersTheOneFusionButtonThatTheBaseHeroAllows) {
    EnterLobby();
    struct Case {
        const char* Held;
        std::function<void()> Setup;
        const char* Shown;
    };
    const Case cases[] = {
        {"not owned", [] { CPlayer::CharacterInventory().RemoveAll(); }, "RecruitButton"},
        {"owned",
         [] {
             CPlayer::CharacterInventory().RemoveAll();
             CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = KaelUID, .ID = KaelID, .Level = 10});
         },
         "StartFusionButton"},
        {"fused in this form", [this] { Fused(1); }, "ManageButton"},
        {"fused, in its base form", [this] { Fused(1)->FusionCharID = 0; }, "SwitchButton"},
    };
    for (const Case& each : cases) {
        each.Setup();
        Ui().GetUI<CUICharacterFusion>()->Open(KaelFusedID);
        Play({"wait CUICharacterFusion/" + std::string(each.Shown)});
        for (const char* button : {"RecruitButton", "StartFusionButton", "ManageButton", "SwitchButton"})
            EXPECT_EQ(Node::FindAnywhere(std::string("CUICharacterFusion/") + button) != nullptr,
                      std::string(button) == each.Shown)
                << each.Held << ": " << button;
        Ui().GetUI<CUICharacterFusion>()->Close();
    }
}

// Hiding the interface leaves the model to look at: a touch brings the back button, which goes 5 s after the
// finger lifts, and the back key leaves the view rather than the window.
TEST_F(CharacterFusionTest, TheTouchViewShowsItsBackButtonUntilFiveSecondsAfterTheLastTouch) {
    EnterLobby();
    Fused(1);
    Ui().GetUI<CUICharacterFusion>()->Open(KaelFusedID);
    Play({"wait CUICharacterFusion/HideUI", "tap CUICharacterFusion/HideUI", "gone CUICharacterFusion/Main",
          "seconds 6"});
    const auto backShown = [] { return Node::FindAnywhere("CUICharacterFusion/ShowUI") != nullptr; };
    EXPECT_FALSE(backShown());
    InputFeed::TouchDown(1, {640, 360});
    Play({"wait CUICharacterFusion/ShowUI", "seconds 6"});
    EXPECT_TRUE(backShown()) << "held for longer than the delay";
    InputFeed::TouchUp(1, {640, 360});
    Play({"seconds 4.5"});
    EXPECT_TRUE(backShown()) << "not yet 5 s since the finger lifted";
    Play({"seconds 1", "gone CUICharacterFusion/ShowUI"});
    EXPECT_FALSE(Ui().GetUI<CUICharacterFusion>()->OnTopMenuBackStep()) << "no back step while looking";
    InputFeed::TouchDown(1, {640, 360});
    Play({"wait CUICharacterFusion/ShowUI"});
    InputFeed::TouchUp(1, {640, 360});
    Play({"tap CUICharacterFusion/ShowUI", "wait CUICharacterFusion/Main", "gone CUICharacterFusion/ShowUI"});
}
}  // namespace
