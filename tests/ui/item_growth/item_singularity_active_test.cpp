/*
 * Checks the panel that opens a weapon's singularity: when its button is enabled, which materials
 * and limit lines it shows, and how it refuses when gold is short. Each case goes through one
 * helper that sets the gold, creates the weapon with its materials and opens the growth window on
 * the ENCHANT tab, where the panel appears because the weapon is fully grown. Gold and inventory
 * are static, so they are reset after each test.
 */
#include "ui/item_growth/item_singularity_active.h"

#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "player/items/item_inventory.h"
#include "ui/item_growth/item_growth.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// The legendary weapon's singularity opens for 200,000 gold, three cores and five ingots.
struct SingularityActiveTest : LobbyUITest {
    static constexpr int64_t WeaponUID = 41, CoreUID = 42, IngotUID = 43;
    static constexpr int Weapon = 7500001, Core = 7500131, Ingot = 7500101;

    ~SingularityActiveTest() override {
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
        CPlayer::ItemInventory().RemoveAll();
    }

    /// The weapon grown as far as it goes, with that much gold and that many cores.
    void OpenOn(int64_t gold, int cores) {
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, gold);
        const auto templet = ItemTables::Instance().GetItemTemplet(Weapon);
        // The last entry of the experience list is the amount for the highest level, so the weapon
        // stays fully grown even if the table's numbers change.
        const int exp = ItemGrowthTables::Instance().GetEnchantExpList(templet, true).back();
        CPlayer::ItemInventory().CreateItems(
            {{.ItemUID = WeaponUID, .ItemID = Weapon, .Exp = exp, .Quantity = 1, .SmeltingCount = 6, .OptionList = {3}},
             {.ItemUID = CoreUID, .ItemID = Core, .Quantity = cores},
             {.ItemUID = IngotUID, .ItemID = Ingot, .Quantity = 5}});
        Ui().GetUI<CUIItemGrowth>()->Open(WeaponUID, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
        Play({"wait SingularityActivePanel/Activate", "seconds 0.5"});
    }

    // The panel itself has to be open. A name that is not found under it counts as not shown.
    static bool Shown(const char* name) {
        const auto node = Node::FindAnywhere("SingularityActivePanel")->FindByName(name);
        return node && node->IsActiveInTree();
    }
    static bool ActivateEnabled() {
        return Node::FindAnywhere("SingularityActivePanel")
            ->FindByName("Activate")
            ->GetComponent<Control>()
            ->Interactable();
    }
};

TEST_F(SingularityActiveTest, TheStepIsOfferedOnlyWithTheGoldAndEveryMaterialAndShowsThePieceAfterIt) {
    // The first case has everything, and each of the others breaks one condition: 2 cores where
    // three are needed, then 1,000 gold against 200,000. The ingots stay at the five required
    // throughout.
    const struct {
        int64_t gold;
        int cores;
        bool enabled;
    } cases[] = {{1000000, 3, true}, {1000000, 2, false}, {1000, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << " gold, " << c.cores << " cores");
        OpenOn(c.gold, c.cores);
        EXPECT_EQ(ActivateEnabled(), c.enabled);
        EXPECT_TRUE(Shown("ActiveMaterial1"));
        EXPECT_TRUE(Shown("ActiveMaterial2"));
        EXPECT_FALSE(Shown("ActiveMaterial3")) << "the record has two materials";
        // The limit lines are not stats: nothing stands in front of their names, least of all a blank icon.
        for (const char* line : {"ActiveMaxLevel", "ActiveSmelting"}) {
            ASSERT_TRUE(Shown(line)) << line;
            for (const auto& image :
                 Node::FindAnywhere("SingularityActivePanel")->FindByName(line)->GetComponentsInChildren<Image>())
                EXPECT_TRUE(!image->GetNode()->IsActiveInTree() || image->GetSprite()) << line;
        }
        Play({"expect SingularityActivePanel/ActiveInfo/ItemName \"" +
              GetML("SYS_SINGULAR_ENHANCE_COMPLETE_ADD_NAME", GetML("ITEM_7500001_NAME")) + "\""});
        // The window is closed and the inventory emptied before the next case, because OpenOn
        // creates the same three uids again.
        Ui().GetUI<CUIItemGrowth>()->CloseUI();
        CPlayer::ItemInventory().RemoveAll();
        Play({"seconds 0.5"});
    }
}

TEST_F(SingularityActiveTest, ShortOfGoldTheStepIsRefusedWithoutAsking) {
    OpenOn(1000, 3);
    const auto panel = Node::FindAnywhere("SingularityActivePanel")->GetComponent<CUIItemSingularityActive>();
    // At 1,000 gold the button is disabled, as the cases above show, so the click handler is run
    // directly to reach the refusal it makes on its own.
    panel->Run(panel->OnClickUpgrade());
    Play({"expect CUIMessageBox/m_SimpleText \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\""});
    EXPECT_FALSE(CanReach("CUIMessageBox/Yes"));
    // A refused step must leave the weapon untouched, so its singularity step still reads 0.
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(WeaponUID)->SingularityStep, 0);
}

}  // namespace
