/*
 * Pins down the conversions between ticket, asset, reward and UI kinds, and the names and presets
 * derived from races and equipment. The cases favour the borders of each mapping, its gaps and the
 * rows that break the pattern, since a shifted entry shows there first.
 */
#include "foundation/type_mappings.h"

#include <gtest/gtest.h>

namespace {

using enum UI_REWARD_ITEM_TYPE;

TEST(TypeMappings, ValuesOutsideATableGiveNoneAndTheOddRowsKeepTheirOwnKinds) {
    // The casts make values with no entry in the ticket table, one beyond its end and one below
    // zero.
    EXPECT_EQ(CExtension::ConverToRewardItemType(TICKET_TYPE(10)), UIT_NONE);
    EXPECT_EQ(CExtension::ConverToRewardItemType(TICKET_TYPE(-1)), UIT_NONE);
    EXPECT_EQ(CExtension::ConverToRewardItemType(TICKET_TYPE::TICKET_FARMING), UIT_TICKET_FARMING);
    EXPECT_EQ(CExtension::ConverToRewardItemType(TICKET_TYPE::TICKET_IRREGULAR_CHASE), UIT_TICKET_IRREGULAR_CHASE);

    // One asset with both of its mappings, because having one does not imply the other: 18 and 40
    // have a reward kind but no UI asset.
    struct AssetCase {
        int Asset;
        UI_REWARD_ITEM_TYPE Reward;
        UI_ASSET_TYPE Shown;
    };
    for (const AssetCase& entry : {AssetCase{0, UIT_CREDIT, UI_ASSET_TYPE::CREDIT},
                                   {18, UIT_PVP_LEAGUE_MEDAL, UI_ASSET_TYPE::NONE},
                                   {20, UIT_MILEAGE, UI_ASSET_TYPE::ELEMENTAL_MILEAGE},
                                   {37, UIT_AT_IRREGULAR_INFILTRATE, UI_ASSET_TYPE::IRREGULAR_INFILTRATE},
                                   {40, UIT_ARCADE_ASSET, UI_ASSET_TYPE::NONE},
                                   {41, UIT_NONE, UI_ASSET_TYPE::NONE},
                                   {46, UIT_EQUIP_MILEAGE, UI_ASSET_TYPE::EQUIP_MILEAGE},
                                   {47, UIT_NONE, UI_ASSET_TYPE::NONE}}) {
        EXPECT_EQ(CExtension::ConvertToRewardItemType(ASSET_TYPE(entry.Asset)), entry.Reward) << entry.Asset;
        EXPECT_EQ(CExtension::ConvertToUIAssetType(ASSET_TYPE(entry.Asset)), entry.Shown) << entry.Asset;
    }

    // UI_ASSET_TYPE numbers its values differently from ASSET_TYPE: 37 and 46 have a reward kind
    // in the table above and none here.
    for (const int none : {0, 25, 29, 37, 38, 39, 43, 46, 57})
        EXPECT_EQ(CExtension::ConvertToRewardItemType(UI_ASSET_TYPE(none)), UIT_NONE) << none;
    EXPECT_EQ(CExtension::ConvertToRewardItemType(UI_ASSET_TYPE::STAMINA), UIT_TICKET_STAMINA);
    EXPECT_EQ(CExtension::ConvertToRewardItemType(UI_ASSET_TYPE::EQUIP_MILEAGE), UIT_EQUIP_MILEAGE);

    // For RIT_ASSET the second argument is the asset and picks the kind, so 1 gives UIT_CRISTAL.
    // For a character the reward type is enough, whatever ID comes with it.
    EXPECT_EQ(CExtension::ConverToRewardItemType(REWARD_ITEM_TYPE::RIT_ASSET, 1), UIT_CRISTAL);
    EXPECT_EQ(CExtension::ConverToRewardItemType(REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH, 12345), UIT_CHARACTER);
    EXPECT_EQ(CExtension::ConverToRewardItemType(REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME, 0), UIT_COSTUME);
    EXPECT_EQ(CExtension::ConverToRewardItemType(REWARD_ITEM_TYPE(7), 0), UIT_NONE);
}

TEST(TypeMappings, OnlyGoodsAndCharactersHaveADisplayOnlyKind) {
    using enum REWARD_ITEM_TYPE;
    // Characters and their pieces have display-only kinds of their own, and the goods share one.
    // The last two rows have none.
    for (const auto& [reward, shown] : {std::pair{RIT_ASSET, UIT_DISPLAY_ONLY_ITEM},
                                        {RIT_PACKAGE_BATTLE_PASS_POINT, UIT_DISPLAY_ONLY_ITEM},
                                        {RIT_CHARACTER_GROWTH, UIT_DISPLAY_ONLY_CHARACTER},
                                        {RIT_PIECE, UIT_DISPLAY_ONLY_CHARACTER_PICE},
                                        {RIT_EVENT_GAME_POINT, UIT_NONE},
                                        {RIT_CHARACTER_BREAK_PIECE, UIT_NONE}})
        EXPECT_EQ(CExtension::ConverToRewardItemTypeByDisplayOnly(reward), shown) << int(reward);

    // The name's prefix does not decide: UIT_AT_IRREGULAR_CHASE_4 has such a sprite and
    // UIT_AT_IRREGULAR_ITEM below has not.
    for (const auto type : {UIT_TICKET_FARMING, UIT_AT_IRREGULAR_CHASE_4, UIT_AT_MONAD_GATE_ENHANCE_ASSET_1})
        EXPECT_TRUE(CExtension::HasRTSprite(type)) << int(type);
    for (const auto type : {UIT_USER_TITLE, UIT_AT_IRREGULAR_ITEM, UIT_ARCADE_ASSET, UIT_GUILD_MEDAL,
                            UIT_TICKET_GUILD_RAID, UIT_CRISTAL_FREE})
        EXPECT_FALSE(CExtension::HasRTSprite(type)) << int(type);

    using enum CHARACTER_RACE_TYPE;
    // Gnosis and Monad share one texture, which carries neither of their names.
    EXPECT_EQ(CExtension::GetRaceTextureName(CRT_GNOSIS), "T_CRT_DEMIURGE");
    EXPECT_EQ(CExtension::GetRaceTextureName(CRT_MONAD), "T_CRT_DEMIURGE");
    EXPECT_EQ(CExtension::GetRaceTextureName(CRT_ELF), "T_CRT_ELF");
    // The number takes the place of the missing name, so the result is still a texture name.
    EXPECT_EQ(CExtension::GetRaceTextureName(CHARACTER_RACE_TYPE(42)), "T_42") << "a race without a name";
    EXPECT_EQ(CExtension::ToPresetType(ITEM_SUB_TYPE::ITS_EQUIP_SHOES), PRESET_EQUIP_TYPE::PET_ARMOR_SET);
    EXPECT_EQ(CExtension::ToPresetType(ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS), PRESET_EQUIP_TYPE::PET_TALISMAN);
}

}  // namespace
