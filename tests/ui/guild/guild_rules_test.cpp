/*
 * Pins down the decisions behind the guild screens without opening a window: each test builds
 * small records in memory, hands them to a static or free function and compares the answer with a
 * table written out by hand. Where a rule can refuse, the answer is a message key, and an empty
 * string means the action is allowed. Two tests reach beyond their own objects: the name test
 * loads a bad-word row, and the raid test looks up a season by its ID and moves the server time
 * that CPlayer shares.
 */
#include "assets/content_test.h"
#include "data/shop/product_records.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/shop/model/product_data.h"
#include "foundation/conversions.h"
#include "player/player.h"
#include "ui/guild/guild_board.h"
#include "ui/guild/guild_joined.h"
#include "ui/guild/guild_monolith.h"
#include "ui/guild/guild_search.h"
#include "ui/guild/guild_shop.h"

namespace {

using GuildRules = ContentTest;

// The UID and creation date go in through the server record, while level and ranking are written
// onto the finished object. A ranking of 0 stands for a guild without a rank.
Shared<CGuildInfo> Guild(int uid, int level, int ranking, const std::string& created) {
    WSGuildInfo record;
    record.GuildUID = uid;
    record.CreatedDate = created;
    const auto guild = MakeShared<CGuildInfo>(record);
    guild->m_nGuildLevel = level;
    guild->m_nGuildRaidRanking = ranking;
    return guild;
}

TEST_F(GuildRules, RecommendationsGoByLevelThenRankingWithTheUnrankedLastThenAge) {
    // Guild 3 leads on level alone, though it is the youngest and unranked. Among the level 2
    // guilds, rank 1 (guild 5) beats rank 5 (guild 2); the two with ranking 0 follow, guild 4 of 1
    // January before guild 1 of 3 January. A plain ascending sort on ranking would wrongly put the
    // zeros first.
    GuildList guilds{Guild(1, 2, 0, "2025-01-03 00:00:00"), Guild(2, 2, 5, "2025-01-05 00:00:00"),
                     Guild(3, 3, 0, "2025-01-09 00:00:00"), Guild(4, 2, 0, "2025-01-01 00:00:00"),
                     Guild(5, 2, 1, "2025-01-08 00:00:00")};
    GuildSearch::SortRecommended(guilds);
    std::vector<int> order;
    for (const auto& guild : guilds) order.push_back(guild->m_nGuildUID);
    EXPECT_EQ(order, (std::vector<int>{3, 5, 2, 4, 1}));
}

TEST_F(GuildRules, TheSortRowsAndTheOrdersTheyStandFor) {
    using enum GUILD_SEARCH_TYPE;
    const std::pair<int, GUILD_SEARCH_TYPE> rows[] = {{0, RANDOM},           {1, LEVEL_ASC},         {2, LEVEL_DESC},
                                                      {3, CREATED_TIME_ASC}, {4, CREATED_TIME_DESC}, {5, DIRECT_JOIN},
                                                      {6, APPROVE_JOIN}};
    // Each pair is checked in both directions, so a row added to one mapping but not the other
    // fails here.
    for (const auto& [row, type] : rows) {
        EXPECT_EQ(CUIGuildnotJoinDropdown::GetChangeIndex(row), type) << row;
        EXPECT_EQ(CUIGuildnotJoinDropdown::GetChangeGuildSearch(type), row) << row;
    }
    // SEARCH is an order with no row of its own, hence -1. In the other direction, a row just
    // outside 0 to 6 falls back to RANDOM.
    EXPECT_EQ(CUIGuildnotJoinDropdown::GetChangeGuildSearch(SEARCH), -1);
    EXPECT_EQ(CUIGuildnotJoinDropdown::GetChangeIndex(7), RANDOM);
    EXPECT_EQ(CUIGuildnotJoinDropdown::GetChangeIndex(-1), RANDOM);
    EXPECT_FALSE(GuildSearch::IsSearchable("   "));
    EXPECT_FALSE(GuildSearch::IsSearchable("\xE3\x80\x80\t"));  // an ideographic space counts as white space too
    EXPECT_TRUE(GuildSearch::IsSearchable(" a "));
}

TEST_F(GuildRules, EachPositionSeesOnlyTheTabsOfItsRank) {
    using TAB = CUIGuildJoined::GUILD_TAB_TYPE;
    using enum GUILD_MEMBER_POSITION;
    // One row per tab, with the expected answer for each rank. Rights only widen with rank: a tab
    // open to a lower position is open to the higher ones too.
    struct Case {
        TAB Tab;
        bool Normal, SubMaster, Master;
    };
    for (const Case& c : {Case{TAB::GUILD_MEMBER, true, true, true}, Case{TAB::GUILD_REPORT, false, true, true},
                          Case{TAB::GUILD_WAIT_ACCEPT, false, true, true}, Case{TAB::GUILD_MANAGE, false, false, true},
                          Case{TAB::GUILD_OPTION, false, false, true}}) {
        EXPECT_EQ(CUIGuildJoined::IsTabAllowed(c.Tab, NORMAL), c.Normal) << EnumName(c.Tab);
        EXPECT_EQ(CUIGuildJoined::IsTabAllowed(c.Tab, SUB_MASTER), c.SubMaster) << EnumName(c.Tab);
        EXPECT_EQ(CUIGuildJoined::IsTabAllowed(c.Tab, MASTER), c.Master) << EnumName(c.Tab);
    }
}

TEST_F(GuildRules, ABuildingsEffectReadsAsACountOrInTenthsOfAPercentByItsType) {
    using enum GUILD_MONOLITH_EFFECT_TYPE;
    // Member count, sub-master and shop level print the bare number; the other types divide by ten
    // and drop a zero fraction, so 50 reads 5% but 75 reads 7.5%. NONE takes the percent form as
    // well.
    const struct {
        GUILD_MONOLITH_EFFECT_TYPE type;
        int value;
        const char* shown;
    } cases[] = {
        {MAX_GUILD_MEMBER, 35, "35"},  {SUB_MASTER, 2, "2"},
        {GUILD_SHOP_LEVEL, 3, "3"},    {GUILD_GOLD_BUFF, 50, "5%"},
        {GUILD_GOLD_BUFF, 75, "7.5%"}, {GUILD_DISCOUNT_BUFF, 125, "12.5%"},
        {GUILD_EXP_BUFF, 0, "0%"},     {NONE, 0, "0%"},
    };
    for (const auto& c : cases) EXPECT_EQ(GuildMonolithEffectText(c.type, c.value), c.shown) << c.value;
}

TEST_F(GuildRules, ATappedColliderOpensEveryBuildingWhoseDigitItsNameHolds) {
    EXPECT_EQ(GuildMonolithIndicesOf("Button_Monolith3"), std::vector<int>{2});
    // Each digit gives an index one lower, and the result is in index order rather than the order
    // of the name: 2 and 1 give 0 and 1. A digit without a building, such as 7, gives nothing.
    EXPECT_EQ(GuildMonolithIndicesOf("Button_Monolith21"), (std::vector<int>{0, 1}));
    EXPECT_TRUE(GuildMonolithIndicesOf("Button_Monolith7").empty());
}

TEST_F(GuildRules, AShopProductIsRefusedForTheMasterFirstThenTheShopLevelThenTheLimit) {
    using enum PRODUCT_CATEGORY;
    using enum GUILD_MEMBER_POSITION;
    // The limit refuses once bought reaches maxBuy, so 4 of 5 passes and 5 of 5 does not; a maxBuy
    // of 0 refuses even the first purchase instead of meaning unlimited. The fifth row fails on
    // rank, level and limit together and must report the rank.
    const struct {
        PRODUCT_CATEGORY category;
        GUILD_MEMBER_POSITION position;
        int shopLevel, productLevel, maxBuy, bought;
        const char* refusal;
    } cases[] = {
        {PC_GUILD_DAILY, NORMAL, 1, 1, 5, 4, ""},
        {PC_GUILD_DAILY, NORMAL, 1, 1, 5, 5, "SYS_PRODUCT_LIMITCOUNT"},
        {PC_GUILD_WEEKLY, NORMAL, 1, 1, 0, 0, "SYS_PRODUCT_LIMITCOUNT"},
        {PC_GUILD_WEEKLY, SUB_MASTER, 0, 1, 5, 0, "SYS_GUILD_SHOP_LEVEL_FAIL"},
        {PC_GUILD_MASTER, SUB_MASTER, 0, 1, 5, 5, "SYS_GUILD_SHOP_NO_MASTER_MES"},
        {PC_GUILD_MASTER, MASTER, 0, 1, 5, 0, "SYS_GUILD_SHOP_LEVEL_FAIL"},
        {PC_GUILD_MASTER, MASTER, 2, 1, 1, 0, ""},
    };
    for (const auto& c : cases) {
        CProductTemplet row;
        row.ProductCategory = c.category;
        row.ProductLevel = c.productLevel;
        row.MaxBuyCount = c.maxBuy;
        CShopProductData product;
        // The product refers to the row by address, so the row is declared first and outlives it
        // within each pass.
        product.Templet = &row;
        product.BuyCount = int16_t(c.bought);
        EXPECT_EQ(CUIGuildShop::RefusalOf(product, c.position, c.shopLevel), c.refusal)
            << EnumName(c.category) << " " << EnumName(c.position) << " level " << c.shopLevel;
    }
}

}  // namespace

TEST(GuildBoardRules, AGuildDungeonOpensEveryDayOrOnTheDaysItLists) {
    using enum GUILD_DUNGEON_OPEN_DAY_OF_WEEK;
    const DateTime sunday(2025, 1, 5), monday(2025, 1, 6), saturday(2025, 1, 11);
    CGuildDungeonTemplet everyDay, twoDays, sundayOnly, never;
    everyDay.DayOfWeekList = {DOW_ALL};
    twoDays.DayOfWeekList = {DOW_MON, DOW_TUE};
    sundayOnly.DayOfWeekList = {DOW_SUN};
    EXPECT_TRUE(IsGuildDungeonOpenOn(everyDay, saturday));
    EXPECT_TRUE(IsGuildDungeonOpenOn(twoDays, monday));
    EXPECT_FALSE(IsGuildDungeonOpenOn(twoDays, sunday));
    EXPECT_TRUE(IsGuildDungeonOpenOn(sundayOnly, sunday)) << "Sunday is the first day, 1";
    EXPECT_FALSE(IsGuildDungeonOpenOn(sundayOnly, saturday)) << "Saturday is the last, 7";
    // A dungeon whose day list is empty opens on no day; only DOW_ALL means every day.
    EXPECT_FALSE(IsGuildDungeonOpenOn(never, sunday));
}

TEST_F(GuildRules, AGuildNameHoldsTwoToEightUnitsAndNoBadWordOrForbiddenCharacter) {
    LoadRows(TEMPLET_TYPE::BadWordNameTemplet, R"(<Row ID="1" Word="admin"/>)");
    // Length is counted in UTF-16 units, not bytes or visible characters: two Hangul syllables
    // make 2 and pass, five emoji make 10 and are too long. A single emoji has the 2 units needed,
    // so it is refused for its character instead. "Admins" shows that the bad word matches inside
    // a longer name and regardless of case.
    const struct {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"A", "SYS_GUILD_NAME_LIMIT_MES"},
        {"Ab", ""},
        {"Abcdefgh", ""},
        {"Abcdefghi", "SYS_GUILD_NAME_LIMIT_MES"},
        {"길드", ""},
        {"😀😀😀😀😀", "SYS_GUILD_NAME_LIMIT_MES"},  // ten units
        {"Admins", "SYS_GUILD_NAME_FORBIDDEN_ERROR"},
        {"Red Sun", "SYS_GUILD_NAME_FORBIDDEN_ERROR"},
        {"😀", "SYS_GUILD_NAME_FORBIDDEN_ERROR"},
        {"", "SYS_GUILD_NAME_LIMIT_MES"},
    };
    for (const auto& [name, refusal] : cases) EXPECT_EQ(GuildSearch::NameRefusal(name), refusal) << name;
}

// A member with raid points seen within three days stays while the raid runs; the season's dates come from its row.
TEST_F(GuildRules, AMemberWhoFightsInTheRunningRaidAndWasSeenLatelyCannotBeExpelled) {
    const auto guild = Guild(77, 3, 0, "2024-12-01 00:00:00");
    guild->m_nCurrentGuildRaidID = 8400501;  // from 2024-12-31 to 2025-01-13
    struct Case {
        const char* now;
        const char* login;
        int points;
        bool guarded;
    };
    // The first row is guarded, and each later one breaks a single condition. A login exactly
    // three days old no longer counts, zero points give no protection, and the raid is already
    // over at midnight on its end date and not yet running the day before it starts.
    for (const Case& c : {Case{"2025-01-05 12:00:00", "2025-01-03 12:00:00", 40, true},
                          Case{"2025-01-05 12:00:00", "2025-01-02 12:00:00", 40, false},
                          Case{"2025-01-05 12:00:00", "2025-01-03 12:00:00", 0, false},
                          Case{"2025-01-13 00:00:00", "2025-01-12 12:00:00", 40, false},
                          Case{"2024-12-30 12:00:00", "2024-12-30 00:00:00", 40, false}}) {
        // The guard reads the server time, so it has to be set before each check; it stays set
        // until the next call.
        CPlayer::SetServerTime(*DateTime::Parse(c.now));
        CGuildMemberInfo member;
        member.GuildRaidPoint = c.points;
        member.LoginTime = c.login;
        EXPECT_EQ(IsGuardedByRaid(*guild, member), c.guarded) << c.now << " " << c.login << " " << c.points;
    }
    // This fighter has points, was seen an hour ago and falls within the earlier season's dates,
    // so the raid ID of 0 alone decides the answer.
    guild->m_nCurrentGuildRaidID = 0;
    CGuildMemberInfo fighter;
    fighter.GuildRaidPoint = 40;
    fighter.LoginTime = "2025-01-12 12:00:00";
    CPlayer::SetServerTime(*DateTime::Parse("2025-01-12 13:00:00"));
    EXPECT_FALSE(IsGuardedByRaid(*guild, fighter)) << "no raid runs";
}
