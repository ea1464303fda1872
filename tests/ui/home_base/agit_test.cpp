/*
 * Pins three static lookups without opening a window: a collider's name to its facility, a
 * facility to its content lock, and a menu button to the facility it enters.
 */
#include "ui/home_base/agit.h"

#include <gtest/gtest.h>

namespace {

using enum FACILITY_CATEGORY_TYPE;

TEST(AgitTouch, TheFirstFacilityNamedInTheColliderIsEnteredWhateverTheCase) {
    // FCT_NONE and nullopt are different answers here: "Button_Facility" is recognised and yields
    // FCT_NONE, while "Fountain" and the empty name match nothing. Some names differ from their
    // category's, as "antimatter" does for FCT_AETHER.
    const std::pair<std::string_view, std::optional<FACILITY_CATEGORY_TYPE>> cases[] = {
        {"Button_CustomCraft", FCT_CUSTOM_CRAFT},  // before "Craft", which it holds too
        {"Button_Craft", FCT_CRAFT},
        {"SHOP_front", FCT_SHOP},
        {"button_antimatter", FCT_AETHER},
        {"Dispatch", FCT_DETACH},
        {"GiftSynchro", FCT_SYNCHRO},
        {"Button_Facility", FCT_NONE},
        {"Fountain", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, category] : cases) EXPECT_EQ(CUIAgitTouch::FacilityOfName(name), category) << name;
}

TEST(Agit, OnlyTheThreeRoomsCarryALockOfTheirOwnAndEachButtonEntersItsFacility) {
    EXPECT_EQ(CUIAgit::ConvertConetsType(FCT_CUSTOM_CRAFT), CONTENT_LOCK_TYPE::AGIT_CUSTOM_CRAFT);
    EXPECT_EQ(CUIAgit::ConvertConetsType(FCT_GIFT), CONTENT_LOCK_TYPE::AGIT_GIFT);
    EXPECT_EQ(CUIAgit::ConvertConetsType(FCT_SYNCHRO), CONTENT_LOCK_TYPE::AGIT_SYNCHRO_ROOM);
    EXPECT_EQ(CUIAgit::ConvertConetsType(FCT_CRAFT), CONTENT_LOCK_TYPE::NONE);
    EXPECT_EQ(CUIAgit::CategoryOfMenu(MENU_STATE::FACILITY), FCT_NONE);
    EXPECT_EQ(CUIAgit::CategoryOfMenu(MENU_STATE::PERSONALSHOP), FCT_SHOP);
    EXPECT_EQ(CUIAgit::CategoryOfMenu(MENU_STATE::SYNCHRO), FCT_SYNCHRO);
}

}  // namespace
