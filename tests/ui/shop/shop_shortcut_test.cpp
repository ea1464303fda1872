/*
 * Opens the shop shortcut window under a lock set up by one table row, then reads its places by
 * node path and taps the locked one. The row has to be loaded and the content manager released
 * before the window opens, since the marks, texts and toast are all checked against that row.
 */
#include "ui/shop/shop_shortcut.h"

#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/ui/text.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// Has to equal the row's UnLockConditionValue, because the expected lock text is built from this
// dungeon's name.
constexpr int DungeonToClear = 7987001;

struct ShopShortcutTest : LobbyUITest {
    static bool Shown(std::string_view path) {
        // A missing node and a hidden one both give false, so EXPECT_FALSE here does not prove
        // that the path exists.
        const Handle<Node> node = Node::FindAnywhere(path);
        return node && node->IsActiveInTree();
    }
};

// From the guild shop, with the event shop still waiting for a battle to be won and no guild joined.
TEST_F(ShopShortcutTest, TheShopOfThePlayerIsMarkedAndALockedEventShopNamesItsBattleAndOnlyTellsOfItsLock) {
    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="MAIN_MENU_SIDESTORY" UnLockConditionType="DUNGEON_CLAER"
                     UnLockConditionValue="7987001" LockTextID="LOCK_AFTER_FIRST_BATTLE"/>)");
    CUIContentManager::Instance().Release();
    Ui().GetUI<CUIShopShortcut>()->Open(SHOP_SHORTCUT_TYPE::GUILD);
    Play({"wait CUIShopShortcut/Event/Move", "seconds 0.5"});

    EXPECT_TRUE(Shown("CUIShopShortcut/Guild/Here"));
    EXPECT_TRUE(Shown("CUIShopShortcut/Guild/Lock")) << "no guild is joined, though it is the shop the player is in";
    EXPECT_FALSE(Shown("CUIShopShortcut/General/Here"));
    EXPECT_FALSE(Shown("CUIShopShortcut/HomeBase")) << "the fourth place is kept empty";
    ASSERT_TRUE(Shown("CUIShopShortcut/Event/Lock/LockText"));
    const std::string dungeon = StageTables::Instance().GetDungeonTemplet(DungeonToClear)->NameIDSymbol.GetText();
    EXPECT_EQ(Node::FindAnywhere("CUIShopShortcut/Event/Lock/LockText")->GetComponent<Text>()->GetText(),
              GetML("SYS_RECRUIT_CONDITION_DESC_001", dungeon));

    // The toast carries the row's own LockTextID, whereas the text on the place names the dungeon.
    Play({"tap CUIShopShortcut/Event/Move", "expect CUIMessageBox/Toast " + GetML("LOCK_AFTER_FIRST_BATTLE"),
          "seconds 0.5"});
    EXPECT_TRUE(Ui().IsOpen("CUIShopShortcut")) << "a locked shop is not gone to";
    EXPECT_FALSE(Ui().IsOpen("CUIEventShop"));
}

}  // namespace
