#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/home_base/facility_manager.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/home_base/facility_main.h"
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

}  // namespace
