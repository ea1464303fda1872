/*
 * Checks how reward bundles from the wire become lines for the player to read. The fixture gives
 * CPlayer known holdings, and the tests then pass bundles whose amounts are either new totals,
 * shown as their difference from those holdings, or plain gains, shown as they are. The builders
 * append to the list they are given, so the tests also watch what happens to lines already in it.
 * The last two tests merge and sum finished lines.
 */
#include "ui/display/reward_lines.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "net/wire/reward_records.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/lobby_custom.h"
#include "player/player.h"

#include <gmock/gmock.h>

namespace {

using enum UI_REWARD_ITEM_TYPE;

// A plain copy of the three values most checks look at. The comparison lets gmock match whole
// lists, and the stream operator makes a mismatch readable.
struct Line {
    UI_REWARD_ITEM_TYPE Type;
    int ItemID;
    int64_t Value;
    bool operator==(const Line&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Line& line) {
        return out << EnumName(line.Type) << " " << line.ItemID << " x" << line.Value;
    }
};

// Keeps the order of the list, since the order of the lines is part of what is tested.
std::vector<Line> LinesOf(const RewardInfoList& lines) {
    std::vector<Line> shown;
    for (const auto& line : lines) shown.push_back({line->m_eType, line->m_nItemID, line->m_nValue});
    return shown;
}

// The fixture holds 10 pieces of this hero; the expected piece counts build on that number.
constexpr int CompanyHero = 2000001;

struct RewardLinesTest : TableTest {
    RewardLinesTest() {
        LoadSampleTables();
        // Player state is shared between tests, so it is emptied before the known holdings go in;
        // the other order would wipe them again.
        CPlayer::RemoveAll();
        CPlayer::Assets.clear();
        CPlayer::Tickets = {};
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
        CPlayer::Tickets[size_t(TICKET_TYPE::TICKET_GOLD)] = WSTicketData{.TicketType = 1, .Quantity = 2};
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 40, .ItemID = 10201, .Quantity = 3});
        CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = CompanyHero, .Quantity = 10});
        LoadRows(TEMPLET_TYPE::ItemTemplet,
                 R"(<Row ID="601" ItemType="IT_EQUIP"/><Row ID="701" ItemType="IT_MATERIAL"/>)");
    }
};

TEST_F(RewardLinesTest, ABundleOfNewTotalsShowsWhatWasGained) {
    WSRewardData reward{.RewardType = REWARD_TYPE::RT_NORMAL};
    // The amounts are totals after the reward. Gold goes from 1000 to 1500 and shows 500, and
    // crystal at 0 shows no line.
    reward.AssetList = {{ASSET_TYPE::AT_GOLD, 1500}, {ASSET_TYPE::AT_FRIENDSHIP, 20}, {ASSET_TYPE::AT_CRYSTAL, 0}};
    // Ticket type 1 is already held twice, so nothing was gained. Type 2 shows one. Type 99 gives
    // no line.
    reward.TicketList = {{.TicketType = 1, .Quantity = 2}, {.TicketType = 2, .Quantity = 1}, {.TicketType = 99}};
    // The stack with UID 40 grows from 3 to 5 and shows 2. UID 41 is new and shows in full.
    reward.ItemList = {
        WSItemData{.ItemUID = 40, .ItemID = 10201, .Quantity = 5},
        WSItemData{
            .ItemUID = 41, .ItemID = 601, .Quantity = 1, .SubOptionList = std::vector<WSSubOption>{{.Level = 3}}}};
    // 15 pieces less the 10 held leave 5. An ID of 0 stands for public pieces, which belong to no
    // hero.
    reward.PieceList = {{.CharID = CompanyHero, .Quantity = 15}, {.CharID = 0, .Quantity = 2}};
    reward.PVPLeaguePoint = 30;
    reward.CostumeList = {5};
    reward.LobbyFigureList = {77};
    reward.IsDuplicatedReward = true;

    // One line is already in the list, to show that the call appends and does not start over.
    RewardInfoList lines = {CUIRewardInfo::OfAmount(UIT_CREDIT, 1)};
    CUtilUI::GetRewardInfoList(reward, lines);
    // The lines follow a fixed order by kind, not the order in which the bundle was filled: the
    // lobby figure comes before the costume here.
    EXPECT_THAT(LinesOf(lines),
                testing::ElementsAre(Line{UIT_CREDIT, 0, 1}, Line{UIT_CREDIT, 0, 500}, Line{UIT_FRIENDSHIP, 0, 20},
                                     Line{UIT_TICKET_EXP, 0, 1}, Line{UIT_ITEM, 10201, 2}, Line{UIT_ITEM, 601, 1},
                                     Line{UIT_CHARACTER_PIECE, CompanyHero, 5}, Line{UIT_PUBLIC_PIECE, 0, 2},
                                     Line{UIT_LOBBY_CUSTOM_FIGURE, 77, 0}, Line{UIT_COSTUME, 5, 1},
                                     Line{UIT_PVP_LEAGUE_POINT, 0, 30}));
    // Index 5 is the equipment line; it keeps the UID of its own item.
    EXPECT_EQ(lines[5]->m_eRewardEquipGrade, REWARD_EQUIP_GRADE::UNIQUE);
    EXPECT_EQ(lines[5]->m_nItemUId, 41);
    // Every line takes the reason; only the new ones take the duplicate mark.
    EXPECT_EQ(lines[0]->m_eRewardType, REWARD_TYPE::RT_NORMAL);
    EXPECT_FALSE(lines[0]->IsDuplicateReward);
    EXPECT_TRUE(lines[1]->IsDuplicateReward);
    // Building the lines has an effect on the player too: the figure is registered as owned.
    EXPECT_TRUE(CPlayer::LobbyCustom().HasFigure(77));
    // The notice comes from the duplicate marks. The old line on its own has none and gives empty
    // text.
    EXPECT_FALSE(CUtilUI::GetRewardNotice(lines).empty());
    EXPECT_EQ(CUtilUI::GetRewardNotice({lines[0]}), "");
}

TEST_F(RewardLinesTest, AssetsAreComparedWithWhatIsHeldOnlyForTotals) {
    // Gold equals the 1000 held. Read as a total, it is no gain and drops out; read as a gain, it
    // shows in full.
    const std::vector<WSAssetData> assets = {{ASSET_TYPE::AT_GOLD, 1000}, {ASSET_TYPE::AT_PVP, 7}};
    RewardInfoList totals;
    CUtilUI::GetRewardInfoAsset(assets, totals, true);
    EXPECT_THAT(LinesOf(totals), testing::ElementsAre(Line{UIT_PVP, 0, 7}));
    RewardInfoList gains;
    CUtilUI::GetRewardInfoAsset(assets, gains, false);
    EXPECT_THAT(LinesOf(gains), testing::ElementsAre(Line{UIT_CREDIT, 0, 1000}, Line{UIT_PVP, 0, 7}));

    // Nothing new at all still gives the old lines the bundle's reason.
    RewardInfoList lines = {CUIRewardInfo::OfAmount(UIT_CREDIT, 1)};
    // A bundle with nothing but a reason must not return early, or the old line would miss that
    // reason.
    CUtilUI::GetRewardInfoList(WSRewardData{.RewardType = REWARD_TYPE::RT_MISSION}, lines);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->m_eRewardType, REWARD_TYPE::RT_MISSION);
}

// A second bundle into the same list: the first one's lines keep their duplicate mark and take the new reason. An item
// held in at least the bundle's count is nothing gained.
TEST_F(RewardLinesTest, ASecondBundleRenamesTheReasonButKeepsTheFirstsDuplicateMarks) {
    WSRewardData first{.RewardType = REWARD_TYPE::RT_NORMAL, .IsDuplicatedReward = true};
    first.PVPLeaguePoint = 5;
    WSRewardData second{.RewardType = REWARD_TYPE::RT_MISSION};
    second.ItemList = {WSItemData{.ItemUID = 40, .ItemID = 10201, .Quantity = 3}};
    second.CostumeList = {6};

    RewardInfoList lines;
    // Both calls share one list, and the order matters: the second bundle must find the first
    // one's lines already there.
    CUtilUI::GetRewardInfoList(first, lines);
    CUtilUI::GetRewardInfoList(second, lines);
    EXPECT_THAT(LinesOf(lines), testing::ElementsAre(Line{UIT_PVP_LEAGUE_POINT, 0, 5}, Line{UIT_COSTUME, 6, 1}));
    EXPECT_TRUE(lines[0]->IsDuplicateReward);
    EXPECT_FALSE(lines[1]->IsDuplicateReward);
    for (const auto& line : lines) EXPECT_EQ(line->m_eRewardType, REWARD_TYPE::RT_MISSION);
}

TEST_F(RewardLinesTest, ABattleShowsItsOwnAmountsAndHeroesWhoCameAsPieces) {
    constexpr int NewHero = 2000002;
    WSRewardData total;
    // The battle's own reward names no UIDs. They are looked up in the total, which knows the hero
    // as 900 and the item as 55.
    total.CharList = {WSCharacterData{.CharUID = 900, .CharID = NewHero}};
    total.ItemList = {WSItemData{
        .ItemUID = 55, .ItemID = 601, .OptionList = {1}, .SubOptionList = std::vector<WSSubOption>{{.OptionID = 2}}}};
    WSRewardData reward{.RewardType = REWARD_TYPE::RT_FIRST};
    reward.AssetList = {{ASSET_TYPE::AT_GOLD, 300}};
    // Two items of one ID, told apart by their options. The first matches the options in the total
    // and takes UID 55; the plain one matches nothing and keeps 0.
    reward.ItemList = {WSItemData{.ItemID = 601,
                                  .Quantity = 1,
                                  .OptionList = {1},
                                  .SubOptionList = std::vector<WSSubOption>{{.OptionID = 2}}},
                       WSItemData{.ItemID = 601, .Quantity = 1}};
    reward.CharList = {WSCharacterData{.CharID = NewHero}, WSCharacterData{.CharID = CompanyHero}};
    reward.PieceList = {{.CharID = 0, .Quantity = 4}};
    reward.GuildMedal = {{.Quantity = 2}};

    RewardInfoList lines;
    // The last argument gives a piece count per hero. The company hero holds 10 pieces, and 10 - 4
    // = 6 are shown as gained. The 300 gold is shown as it is, although 1000 is held.
    CUtilUI::CreateRewardInfo(reward, total, true, lines, {{CompanyHero, 4}});
    EXPECT_THAT(LinesOf(lines),
                testing::ElementsAre(Line{UIT_CREDIT, 0, 300}, Line{UIT_ITEM, 601, 1}, Line{UIT_ITEM, 601, 1},
                                     Line{UIT_CHARACTER, 0, 1}, Line{UIT_CHARACTER_PIECE, CompanyHero, 6},
                                     Line{UIT_CHARACTER_PIECE, 0, 4}, Line{UIT_GUILD_MEDAL, 0, 2}));
    EXPECT_EQ(lines[1]->m_nItemUId, 55);
    EXPECT_EQ(lines[2]->m_nItemUId, 0);
    EXPECT_EQ(lines[3]->m_nCharacterUID, 900);
    EXPECT_TRUE(lines[0]->m_bFirstReward);
    // The medal line takes the reason of the reward but not the mark for a first clear.
    EXPECT_FALSE(lines[6]->m_bFirstReward);
    EXPECT_EQ(lines[6]->m_eRewardType, REWARD_TYPE::RT_FIRST);
}

TEST_F(RewardLinesTest, MergingAppendsTheVeryLineOrAddsToAnEqualOne) {
    const auto gold = CUIRewardInfo::OfAmount(UIT_CREDIT, 100);
    RewardInfoList lines;
    CUtilUI::CombineRewardInfo({gold}, lines);
    CUtilUI::CombineRewardInfo({CUIRewardInfo::OfAmount(UIT_CREDIT, 50), CUIRewardInfo::OfType(UIT_ITEM, 7, 1)}, lines);
    // The list takes over the line object itself, not a copy. Adding 50 therefore also changes the
    // line the caller still holds, from 100 to 150.
    EXPECT_EQ(lines[0], gold);
    EXPECT_THAT(LinesOf(lines), testing::ElementsAre(Line{UIT_CREDIT, 0, 150}, Line{UIT_ITEM, 7, 1}));
}

TEST_F(RewardLinesTest, SummingKeepsEquipmentWithoutUIDsAndBonusesApart) {
    // Same item ID as two of the lines below, so the bonus mark alone keeps this one apart.
    const auto bonus = CUIRewardInfo::OfType(UIT_ITEM, 701, 1);
    bonus->m_bBonus = true;
    RewardInfoList lines;
    // Item 601 is equipment, where each piece is its own thing, so two lines remain two. Item 701
    // is material and adds up: 2 + 3 = 5. The sum stands where the first of its lines stood.
    CUtilUI::GetSumRewardDataList({CUIRewardInfo::OfType(UIT_ITEM, 601, 1), CUIRewardInfo::OfType(UIT_ITEM, 601, 1),
                                   CUIRewardInfo::OfType(UIT_ITEM, 701, 2), CUIRewardInfo::OfType(UIT_ITEM, 701, 3),
                                   CUIRewardInfo::OfType(UIT_ITEM, 702, 3), bonus},
                                  lines);
    EXPECT_THAT(LinesOf(lines),
                testing::ElementsAre(Line{UIT_ITEM, 601, 1}, Line{UIT_ITEM, 601, 1}, Line{UIT_ITEM, 701, 5},
                                     Line{UIT_ITEM, 702, 3}, Line{UIT_ITEM, 701, 1}));
}

}  // namespace
