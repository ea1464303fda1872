#include "ui/progression/content_open_popup.h"

#include "data/missions/content_lock_records.h"
#include "ui/ui_test.h"

using ContentOpenPopupTest = UITest;

TEST_F(ContentOpenPopupTest, ItLeadsOnOnlyForAContentWithAMenu) {
    for (const MENU_STATE menu : {MENU_STATE::GUILD, MENU_STATE::NONE}) {
        CContentLockTemplet content;
        content.DescTextIDSymbol = Symbol("LOCK_OPENED_BATTLE_AUTO");
        content.ShortcutMenu = menu;

        const auto result = Ui().GetUI<CUIContentOpenPopup>()->Open(&content);
        Play({"seconds 2", "tap CUIContentOpenPopup/Confirm", "gone CUIContentOpenPopup"});
        EXPECT_TRUE(result->IsDone);
        EXPECT_EQ(result->Value, menu != MENU_STATE::NONE);
    }
}
