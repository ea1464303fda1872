#include "ui/shop/general_shop.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneralShopTabs, AMainCategoryKeepsTheWantedTabAndOffersTheSpecialTabOnlyFromItsOwnStrip) {
    using enum SHOP_TAB_TYPE;
    struct Case {
        const char* what;
        SHOP_TAB_TYPE current;
        std::vector<SHOP_TAB_TYPE> strip;
        bool specialRule;
        SHOP_TAB_TYPE chosen;
    };
    const Case cases[] = {
        {"the wanted tab of the strip stays", SEASONAL, {EQUIP, SEASONAL}, false, SEASONAL},
        {"a tab of another main category: the strip's first", CRYSTAL, {EQUIP, SEASONAL}, false, EQUIP},
        {"the recommended packages give way to the special tab", PACKAGE, {PACKAGE, SPECIAL, POPUP}, true, SPECIAL},
        {"so does a tab that is not in the strip", CRYSTAL, {PACKAGE, SPECIAL}, true, SPECIAL},
        {"an offer tab that was wanted stays", POPUP, {PACKAGE, SPECIAL, POPUP}, true, POPUP},
        {"the special tab of another main category is never looked for", PACKAGE, {PACKAGE, POPUP}, true, PACKAGE},
        {"nor is it without the rule", PACKAGE, {PACKAGE, SPECIAL}, false, PACKAGE},
        {"an empty strip changes nothing", GOODS, {}, true, GOODS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUIGeneralShop::ChooseTab(c.current, c.strip, c.specialRule), c.chosen) << c.what;
}

}  // namespace
