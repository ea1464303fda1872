/*
 * Checks one display record, CUIDisplayItem, the builder that fills it, and the CUtilUI lookups
 * that turn asset, ticket, class and reward kinds into text keys and icon names. Tests that read
 * table data load their own rows with LoadRows before the first lookup. The server region in
 * CPlayer is static state, so the tests that switch it to JPN set it back to COMMON themselves.
 * The last test gathers the names these lookups return and searches for them in the icon list
 * under content/ui, which ties the hard-coded names to the art.
 */
#include "ui/display/display_item.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/assets/assets.h"
#include "engine/ui/icons.h"
#include "player/player.h"
#include "support/paths.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_item_builder.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace {

using enum UI_REWARD_ITEM_TYPE;
using DisplayItemTest = TableTest;

TEST_F(DisplayItemTest, EachMakerShowsOrHidesTheCountAsItsSlotsExpect) {
    // An empty record cannot be displayed, and a sprite name alone, with no kind or id, is enough
    // to change that.
    EXPECT_FALSE(MakeShared<CUIDisplayItem>()->DisplayAble());
    const auto sprite = MakeShared<CUIDisplayItem>();
    sprite->m_SpriteName = "TI_Item_Credit";
    EXPECT_TRUE(sprite->DisplayAble());

    EXPECT_FALSE(CUIDisplayItem::OfTemplet(5, 3)->m_bVisibleCount);
    EXPECT_TRUE(CUIDisplayItem::OfMaterial(5, 3, false)->m_bVisibleCount);
    EXPECT_FALSE(CUIDisplayItem::OfOwned(5, 9, true, true)->m_bVisibleCount);
    // For OfUse the second argument decides: 0 hides the use count and 1 shows it, with 4 passed
    // both times.
    EXPECT_FALSE(CUIDisplayItem::OfUse(5, 0, 4, false)->m_bVisibleUseCount);
    EXPECT_TRUE(CUIDisplayItem::OfUse(5, 1, 4, false)->m_bVisibleUseCount);

    // These are the values a record holds when its maker was told nothing about them.
    // TICKET_TYPE_MAX is what a record that is no ticket carries.
    const auto fresh = CUIDisplayItem::OfTemplet(5, 3);
    EXPECT_EQ(fresh->m_eItemType, ITEM_TYPE::IT_MATERIAL);
    EXPECT_EQ(fresh->m_eResourceType, RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM);
    EXPECT_EQ(fresh->m_eTicketType, TICKET_TYPE::TICKET_TYPE_MAX);
    EXPECT_EQ(fresh->m_CountTextColor, Color::Magenta);
    EXPECT_TRUE(fresh->m_bIsSetColor);

    const auto ticket = CUIDisplayItem::OfTicket(TICKET_TYPE::TICKET_GOLD, 2, true);
    EXPECT_EQ(ticket->m_eRewardItemType, UIT_TICKET_GOLD);
    EXPECT_EQ(ticket->m_eTicketType, TICKET_TYPE::TICKET_GOLD);
    EXPECT_TRUE(ticket->m_bRewardCount);
}

// Half of these assets have no reward kind and come out as UIT_NONE. Their m_eAssetType is still
// filled, so code that must tell such currencies apart has to read the asset type and not the
// kind.
TEST_F(DisplayItemTest, AnAssetTakesItsOwnKind) {
    const std::pair<UI_ASSET_TYPE, UI_REWARD_ITEM_TYPE> cases[] = {
        {UI_ASSET_TYPE::STAMINA, UIT_TICKET_STAMINA},  {UI_ASSET_TYPE::CRISTAL_FREE, UIT_CRISTAL_FREE},
        {UI_ASSET_TYPE::DEMIURGE_MILEAGE, UIT_NONE},   {UI_ASSET_TYPE::ELEMENTAL_MILEAGE, UIT_NONE},
        {UI_ASSET_TYPE::WORLD_BOSS_COIN, UIT_NONE},    {UI_ASSET_TYPE::IRREGULAR_CHASE_3, UIT_NONE},
        {UI_ASSET_TYPE::GUILD_MEDAL, UIT_GUILD_MEDAL}, {UI_ASSET_TYPE::EQUIP_MILEAGE, UIT_EQUIP_MILEAGE},
    };
    for (const auto& [asset, type] : cases) {
        SCOPED_TRACE(EnumName(asset));
        const auto item = CUIDisplayItem::OfAsset(asset, 10);
        EXPECT_EQ(item->m_eRewardItemType, type);
        EXPECT_EQ(item->m_eAssetType, asset);
        EXPECT_EQ(item->m_nTempletID, 0);
    }
}

TEST_F(DisplayItemTest, GradeAndNamesComeFromTheItemRecordOnlyForItems) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="5" ItemGrade="IG_UNIQUE" NameID="ITEM_5" DescID="ITEM_5_DESC"/>)");
    const auto item = CUIDisplayItem::OfType(UIT_ITEM, 5, 1);
    // The field is set to a different grade on purpose of the next check: ItemGrade() still
    // answers IG_UNIQUE, because for an item with a row the table wins over m_eItemGrade.
    item->m_eItemGrade = ITEM_GRADE::IG_MAGIC;
    EXPECT_EQ(item->ItemGrade(), ITEM_GRADE::IG_UNIQUE);
    // Row 5 exists, but a character with id 5 must not borrow the grade of item 5. An item without
    // a row, such as 6, falls back to IG_NORMAL, and its name is the empty string.
    EXPECT_EQ(CUIDisplayItem::OfType(UIT_CHARACTER, 5, 1)->ItemGrade(), ITEM_GRADE::IG_NORMAL);
    EXPECT_EQ(CUIDisplayItem::OfType(UIT_ITEM, 6, 1)->ItemGrade(), ITEM_GRADE::IG_NORMAL);

    EXPECT_EQ(item->DisplayNameStr(), "ITEM_5");
    EXPECT_EQ(item->DescNameStr(), "ITEM_5_DESC");
    EXPECT_EQ(CUIDisplayItem::OfType(UIT_ITEM, 6, 1)->DisplayNameStr(), "");
    EXPECT_EQ(CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CREDIT, 1)->DisplayNameStr(), "SYS_ASSET_GOLD");
    EXPECT_EQ(CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CREDIT, 1)->DescNameStr(), "SYS_DISC_ASSET_GOLD");
}

TEST_F(DisplayItemTest, OnlyTheThreeDisplayOnlyKindsCarryEverythingThemselves) {
    for (const int type : {20000, 20001, 20002})
        EXPECT_TRUE(CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE(type), 1, 1)->IsRewardItemTypeOnly()) << type;
    // 20003 lies just past the accepted range of 20000 to 20002, so it catches a test written as
    // "20000 and up".
    for (const int type : {10000, 20003, 7})
        EXPECT_FALSE(CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE(type), 1, 1)->IsRewardItemTypeOnly()) << type;
}

TEST_F(DisplayItemTest, TheBuilderHandsOutTheRecordItKeepsFilling) {
    CUIDisplayItemBuilder builder;
    // The count is larger than a 32-bit integer can hold, so it fails if any step between SetCount
    // and m_nCount narrows it.
    const Shared<CUIDisplayItem> item = builder.SetTempletID(4).SetCount(int64_t(5'000'000'000)).Build();
    builder.SetCountTextColor(Color::White).SetStar(3);
    // This compares pointers: Build() gives the same shared record each time. Setters called after
    // Build() therefore change a record that is already in someone's hands, as the colour and star
    // checks show.
    EXPECT_EQ(builder.Build(), item);
    EXPECT_EQ(item->m_nCount, 5'000'000'000);
    EXPECT_EQ(item->m_CountTextColor, Color::White);
    EXPECT_EQ(item->m_nStar, 3);
}

TEST_F(DisplayItemTest, AssetWordsFollowTheirTable) {
    // Words and icons are looked up separately: stamina has no name here and gets the fallback
    // text, yet it has an icon of its own.
    EXPECT_EQ(CUtilUI::GetAssetName(UI_ASSET_TYPE::STAMINA), "재화이름없음");
    EXPECT_EQ(CUtilUI::GetFixedRewardIconName(UI_ASSET_TYPE::STAMINA), "TI_Item_Stamina");
    EXPECT_EQ(CUtilUI::GetAssetDescription(UI_ASSET_TYPE::CRISTAL), "SYS_DISC_ASSET_CRISTAL");
    // The two crystal assets share one description but not one name.
    EXPECT_EQ(CUtilUI::GetAssetDescription(UI_ASSET_TYPE::CRISTAL_FREE), "SYS_DISC_ASSET_CRISTAL");
    EXPECT_EQ(CUtilUI::GetAssetName(UI_ASSET_TYPE::CRISTAL_FREE), "SYS_ASSET_FREE_CRYSTAL");
    EXPECT_EQ(CUtilUI::GetAssetDescription(UI_ASSET_TYPE::DEMIURGE_MILEAGE), "재화이름없음");
    EXPECT_EQ(CUtilUI::GetAssetDescription(UI_ASSET_TYPE::ELEMENTAL_MILEAGE), "재화이름없음");
    EXPECT_EQ(CUtilUI::GetAssetName(UI_ASSET_TYPE(99)), "재화이름없음");
    EXPECT_EQ(CUtilUI::GetAssetName(ASSET_TYPE::AT_GOLD), "SYS_ASSET_GOLD");
    // The asset overload answers "Defalut" when it has no icon, while the reward kind overload
    // below gives EQUIP_MILEAGE a real one. The spelling matters, since the last test looks for
    // this exact name in the icon list.
    EXPECT_EQ(CUtilUI::GetFixedRewardIconName(UI_ASSET_TYPE::EQUIP_MILEAGE), "Defalut");
    EXPECT_EQ(CUtilUI::GetFixedRewardIconName(UI_ASSET_TYPE(99)), "Defalut");
    EXPECT_EQ(CUtilUI::GetFixedRewardIconName(UIT_EQUIP_MILEAGE), "TI_Item_Recruit_Equip_01");

    EXPECT_EQ(CUtilUI::GetTicketName(TICKET_TYPE::TICKET_STAMINA), "SYS_PGT_TICKET");
    EXPECT_EQ(CUtilUI::GetTicketDescription(TICKET_TYPE::TICKET_FARMING), "SYS_DISC_TICKET_FARMING");
    EXPECT_EQ(CUtilUI::GetTicketName(TICKET_TYPE::TICKET_TYPE_MAX), "ID Empty");

    EXPECT_EQ(CUtilUI::GetFixedClassIconName(CHARACTER_CLASS_TYPE::CCT_MAGE), "TI_Class_Mage");
    EXPECT_EQ(CUtilUI::GetFixedClassIconName(CHARACTER_CLASS_TYPE::CCT_NONE), "Default");
    EXPECT_EQ(CUtilUI::GetItemTopMenuIconName(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_CORE_FUSION), "CM_TopMenu_CoreMerged");
    EXPECT_EQ(CUtilUI::GetItemTopMenuIconName(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON), "");
    EXPECT_EQ(CUtilUI::GetCharacterPieceName(2000001), "HI_Piece_2000001");
    // The plain crystal price maps to the free kind and the paid price to UIT_CRISTAL, so the
    // names do not pair up by themselves.
    EXPECT_EQ(CUtilUI::ToUIRewardType(PRODUCT_BUY_TYPE::PBT_CRYSTAL), UIT_CRISTAL_FREE);
    EXPECT_EQ(CUtilUI::ToUIRewardType(PRODUCT_BUY_TYPE::PBT_CRYSTAL_PAID), UIT_CRISTAL);
    EXPECT_EQ(CUtilUI::ToUIRewardType(PRODUCT_BUY_TYPE::PBT_MILEAGE), UIT_NONE);
    EXPECT_EQ(CUtilUI::GetAssetValueColor(true), Color::White);
}

TEST_F(DisplayItemTest, EventCoinsHaveTheirOwnLookInJapan) {
    EXPECT_EQ(CUtilUI::GetFixedRewardIconName(UIT_EVENT_COIN1), "TI_Item_Event_Coin_01");
    // The region outlives this test. Keep to EXPECT until it is set back: a failing ASSERT would
    // return early and leave JPN in force for the tests that follow.
    CPlayer::ServerRegion = REGION_TYPE::JPN;
    EXPECT_EQ(CUtilUI::GetFixedRewardIconName(UIT_EVENT_COIN1), "TI_Item_Event_Coin_01_JPN");
    EXPECT_EQ(CUtilUI::GetFixedRewardIconName(UIT_EVENT_COIN6), "TI_Item_Event_Coin_06_JPN");
    EXPECT_EQ(CUtilUI::GetFixedRewardIconName(UI_ASSET_TYPE::EVENT_COIN2), "TI_Item_Event_Coin_02_JPN");
    EXPECT_EQ(CUtilUI::GetFixedRewardIconName(UIT_CREDIT), "TI_Item_Credit");
    CPlayer::ServerRegion = REGION_TYPE::COMMON;
}

TEST_F(DisplayItemTest, AKindDrawnFromItsRecordHasNoFixedIcon) {
    EXPECT_EQ(CUtilUI::GetFixedRewardIconName(UIT_ITEM), "Default");
    // The lookup both returns "Default" and logs an error, once per call.
    EXPECT_EQ(TakeError("Not Found Type : UIT_ITEM"), 1);
}

TEST_F(DisplayItemTest, APieceIsNamedAfterItsCharactersShownName) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="7" NameID="CHAR_7"/><Row ID="8" NameID="CHAR_8"/>)");
    // Character 8 has ShowNickName, so its name is read from the text "8_SubNickName" and not from
    // its NameID. Character 7 has no extra row and keeps CHAR_7.
    LoadRows(TEMPLET_TYPE::CharacterExtraTemplet, R"(<Row ID="1" CharacterID="8" ShowNickName="true"/>)");
    LoadRows(TEMPLET_TYPE::TextItem, R"(<CTextItem ID="SYS_CHARACTER_PIECE_NAME" English="{0} Piece"/>
        <CTextItem ID="CHAR_7" English="Kael"/><CTextItem ID="8_SubNickName" English="Ash"/>)");
    EXPECT_EQ(CUtilUI::GetPieceName(7), "Kael Piece");
    EXPECT_EQ(CUtilUI::GetPieceName(8), "Ash Piece");
    EXPECT_EQ(CUtilUI::GetPieceName(9), "");
    // No text is loaded for this key, so the key itself comes back.
    EXPECT_EQ(CUtilUI::GetBreakPieceName(7), "SYS_ASSET_CHARACTER_BREAK_PIECE_NAME");
}

// A file that cannot be opened gives an empty string and no error here.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(DisplayItemTest, EveryFixedIconHasItsSprite) {
    Assets::Mount(AssetSource::OpenFolder(SourcePath("content/ui")));
    const auto icons = IconList::Parse(ReadFile(SourcePath("content/ui/display/rewards.icons")));
    std::vector<std::string> names;
    // The bound is the last asset checked; one added after EQUIP_MILEAGE is covered only once the
    // bound moves with it.
    for (int asset = 0; asset <= int(UI_ASSET_TYPE::EQUIP_MILEAGE); ++asset)
        names.push_back(CUtilUI::GetFixedRewardIconName(UI_ASSET_TYPE(asset)));
    for (int type = 0; type <= 2002; ++type) {
        const auto kind = UI_REWARD_ITEM_TYPE(type);
        // The reward kinds have gaps in their numbering, and numbers without an enumerator are
        // skipped.
        if (!IsDefined(kind)) continue;
        names.push_back(CUtilUI::GetFixedRewardIconName(kind));
    }
    // Kinds without a fixed icon log this error during the loop above, as UIT_ITEM does. How many
    // there are is not checked.
    TakeError("Not Found Type");
    for (int type = 0; type <= 6; ++type) names.push_back(CUtilUI::GetFixedClassIconName(CHARACTER_CLASS_TYPE(type)));
    CPlayer::ServerRegion = REGION_TYPE::JPN;
    // These numbers fall within the range walked above, but under JPN they can give other names,
    // which need sprites too.
    for (int coin = 28; coin <= 33; ++coin) names.push_back(CUtilUI::GetFixedRewardIconName(UI_REWARD_ITEM_TYPE(coin)));
    CPlayer::ServerRegion = REGION_TYPE::COMMON;
    names.push_back(CUtilUI::GetItemTopMenuIconName(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_CORE_FUSION));
    // The names are compared only after the region is back to COMMON, and each missing sprite is
    // reported by its name.
    for (const std::string& name : names) EXPECT_NE(icons->Find(name), nullptr) << name;
}

}  // namespace
