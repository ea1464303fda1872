#include "base/format.h"
#include "engine/scene/node.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/text.h"
#include "features/home_base/facility_manager.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/home_base/facility_main.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/ui_test.h"

namespace {

constexpr int HeroesAtTwenty = 103;  // three heroes at level 20, no crystals
constexpr int SkillsAtThree = 105;   // five skills at level 3, and 100 crystals

struct FacilityWindowTest : UITest {
    FacilityWindowTest() { CPlayer::CharacterInventory().RemoveAll(); }
    ~FacilityWindowTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CFacilityManager::Instance().SetFacilityData({});
    }

    std::string Shown(std::string_view name) const {
        const Handle<Node> node = Window->GetNode()->FindByName(name);
        return node ? node->GetComponent<Text>()->GetText() : "(none)";
    }
    bool IsShown(std::string_view name) const {
        const Handle<Node> node = Window->GetNode()->FindByName(name);
        return node && node->IsActiveInTree();
    }

    Handle<CUIFacilityMain> Window = Ui().GetUI<CUIFacilityMain>();
};

TEST_F(FacilityWindowTest, TheRequirementCountIsRedOnlyBelowItsNeedAndCrystalsShowOnlyWhereAsked) {
    for (int64_t uid = 1; uid <= 2; ++uid)
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = 2000001, .Level = 20});
    // The facility building has no tree of its own and opens on the aether changer's.
    Window->Open(FACILITY_CATEGORY_TYPE::FCT_NONE);
    Step(3);
    EXPECT_EQ(Window->CurrentCategory(), FACILITY_CATEGORY_TYPE::FCT_AETHER);

    Window->SetFacilityInfo(HeroesAtTwenty);
    EXPECT_EQ(Shown("Requirement"), "Heroes at level 20 or above: <color=#ff0000>2</color>/3");
    EXPECT_FALSE(IsShown("CrystalCost"));
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 3, .ID = 2000002, .Level = 25});
    Window->SetFacilityInfo(HeroesAtTwenty);
    EXPECT_EQ(Shown("Requirement"), "Heroes at level 20 or above: 3/3");

    Window->SetFacilityInfo(SkillsAtThree);
    EXPECT_TRUE(IsShown("CrystalCost"));
    EXPECT_EQ(Window->SelectedID(), SkillsAtThree);
    // Its step is still closed and its upgrades unbuilt: it cannot be built.
    EXPECT_FALSE(Window->IsEnchantable(SkillsAtThree));
}

// The aether changer's second step opens at two upgrades of the first; after the second of them is built, the built
// one plays its upgrade and the step below its unlocking.
TEST_F(FacilityWindowTest, AStepShortOfItsConditionIsLockedAndDimmedUntilTheUpgradeThatOpensIt) {
    CFacilityManager::Instance().SetFacilityData({100, 101});
    Window->Open(FACILITY_CATEGORY_TYPE::FCT_AETHER);
    Step(3);
    const auto node = [&](int step, int column, std::string_view part) {
        const Handle<Node> found = Window->GetNode()
                                       ->FindByName(Format("Step{0}", step))
                                       ->FindByName(Format("Node{0}", column + 1))
                                       ->FindByName(part, true);
        return found && found->IsActiveInTree();
    };
    const auto rowClosed = [&](int step) {
        return Window->GetNode()->FindByName(Format("Step{0}", step))->FindByName("RowClosed", true)->IsActive();
    };
    const auto stretched = [&](int step) {
        return Window->GetNode()
            ->FindByName(Format("Step{0}", step))
            ->FindByName("Nodes")
            ->GetComponent<RowLayoutGroup>()
            ->ForceExpandWidth();
    };
    EXPECT_TRUE(stretched(1)) << "two columns fill the row";
    EXPECT_FALSE(node(1, 0, "Locked"));
    EXPECT_FALSE(node(1, 1, "Locked"));
    EXPECT_FALSE(rowClosed(1));
    EXPECT_TRUE(node(2, 0, "Locked"));
    EXPECT_TRUE(node(2, 1, "Locked"));
    EXPECT_TRUE(rowClosed(2));
    EXPECT_FALSE(Window->IsEnchantable(103));

    CFacilityManager::Instance().SetFacilityData({100, 101, 102});
    Window->SetFacilityPage(FACILITY_CATEGORY_TYPE::FCT_AETHER, 102);
    Step(2);
    EXPECT_TRUE(node(1, 1, "UpgradeBurst"));
    EXPECT_TRUE(node(2, 0, "UnlockBurst"));
    EXPECT_TRUE(node(2, 1, "UnlockBurst"));
    EXPECT_FALSE(rowClosed(2));
    Step(90);
    EXPECT_FALSE(node(2, 0, "Locked"));
    EXPECT_FALSE(node(2, 0, "UnlockBurst"));
    EXPECT_TRUE(node(1, 1, "Built"));

    // The synchro room's single column keeps its size, also when its page follows the build of its room.
    Window->SetFacilityPage(FACILITY_CATEGORY_TYPE::FCT_SYNCHRO, 0);
    EXPECT_FALSE(stretched(1));
    Window->SetFacilityPage(FACILITY_CATEGORY_TYPE::FCT_AETHER, 0);
    CFacilityManager::Instance().SetFacilityData({100, 101, 102, 700});
    Window->SetFacilityPage(FACILITY_CATEGORY_TYPE::FCT_SYNCHRO, 700);
    EXPECT_FALSE(stretched(1));
    Step(90);
}

// A closed tab builds its facility: once the toast has gone the window shows the new facility's own tree, with its
// opening node playing the upgrade; the tab opens and counts the upgrade.
struct FacilityBuildTest : LobbyUITest {
    FacilityBuildTest() {
        CFacilityManager::Instance().SetFacilityData({100});
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 10000);
        CPlayer::SetAsset(ASSET_TYPE::AT_FACILITY, 50);
        Service.Answer("facility/enchant", R"({"AssetList":[]})");
    }
    ~FacilityBuildTest() override { CFacilityManager::Instance().SetFacilityData({}); }
};

TEST_F(FacilityBuildTest, BuildingFromAClosedTabTurnsToThatFacilityAfterTheToast) {
    const Handle<CUIFacilityMain> window = Ui().GetUI<CUIFacilityMain>();
    window->Open(FACILITY_CATEGORY_TYPE::FCT_AETHER);
    Play({"wait CUIFacilityMain/EnchantButton", "expect CUIFacilityMain/Tab_FCT_CRAFT/Name \"Workshop 0/9\"",
          "press CUIFacilityMain/Tab_FCT_CRAFT 0.1", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "gone CUIMessageBox/Yes", "seconds 0.5"});
    EXPECT_EQ(window->CurrentCategory(), FACILITY_CATEGORY_TYPE::FCT_AETHER) << "the toast is still up";
    Play({"gone CUIMessageBox", "seconds 0.1"});
    EXPECT_EQ(window->CurrentCategory(), FACILITY_CATEGORY_TYPE::FCT_CRAFT);
    EXPECT_EQ(window->SelectedID(), 400);
    const Handle<Node> opening = window->GetNode()->FindByName("Step0")->FindByName("Node1");
    EXPECT_TRUE(opening->FindByName("UpgradeBurst", true)->IsActiveInTree());
    Play({"seconds 1.5", "expect CUIFacilityMain/Tab_FCT_CRAFT/Name \"Workshop 1/9\""});
    EXPECT_TRUE(opening->FindByName("Built", true)->IsActiveInTree());
}

}  // namespace
