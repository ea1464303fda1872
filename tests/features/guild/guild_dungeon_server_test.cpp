/*
 * Plays guild expeditions through the server: a run is a start followed by a completion, and it
 * costs a ticket and pays guild coins by the damage done. The account is loaded again before
 * holdings are compared, so the checks see what the server kept. The fixture signs the player in
 * as a guild member, and a derived one leaves that out for the case without a guild.
 */
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "server/server_test.h"

#include <fmt/format.h>

namespace {

// The local server's clock starts on a Wednesday.
constexpr int FireExpedition = 8400601;   // Monday and Wednesday; bands up to 150,000
constexpr int WaterExpedition = 8400602;  // Sunday only

class GuildDungeonServerTest : public ServerTest {
protected:
    explicit GuildDungeonServerTest(bool member = true) {
        // The state is set on the server first, so that LoadAccount brings a guild member to the
        // client.
        if (member) Local.PutInState(CPlayer::UserUID(), "guild-member");
        LoadAccount();
    }

    // One text for both amounts, so a single comparison covers them and a failure shows their
    // values.
    static std::string Holdings() {
        return fmt::format("tickets {} coins {}", CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_GUILD_DUNGEON),
                           CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN));
    }

    static CWebREQ_DungeonStart Start(int dungeonID) {
        CWebREQ_DungeonStart start;
        start.DungeonID = dungeonID;
        start.DungeonMode = int(DUNGEON_MODE::DM_GUILD_DUNGEON);
        // The first four heroes of the inventory, or fewer if the account owns fewer.
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (start.Deck.CharList.size() < 4) start.Deck.CharList.push_back(std::to_string(uid));
        return start;
    }

    static CWebREQ_DungeonComplete Complete(int dungeonID, int damage) {
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = dungeonID;
        complete.IsClear = 1;
        // The damage decides which band pays, so it is the value that the tests vary.
        complete.TotalDamage = damage;
        return complete;
    }

    void ExpectStartRefused(int dungeonID, std::string_view why) {
        const std::string before = Holdings();
        const auto answer = Send(Start(dungeonID));
        EXPECT_FALSE(answer.IsSucceeded());
        // The wording is compared in full, so a start refused for some other reason fails here.
        EXPECT_EQ(answer.resData().ErrMessage, why);
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        // Loaded only after the prompt is closed, so the comparison is with the server's account
        // and not with what the client already had.
        LoadAccount();
        EXPECT_EQ(Holdings(), before) << "a refused start changed something";
    }

    /// The best rank that the server reports for an element's expedition, or -1 for no line.
    int BestRank(CHARACTER_ELEMENT_TYPE element) {
        const auto pve = Send(CWebREQ_PveInfo());
        if (!pve) return -1;
        // The sub mode of a line is the element's number plus one. A line with rank 0 is an
        // expedition without a result yet, which differs from the -1 for no line or a failed
        // request.
        for (const WSPveInfo& line : pve->List)
            if (line.DungeonMode == int(DUNGEON_MODE::DM_GUILD_DUNGEON) && line.DungeonSubMode == int(element) + 1)
                return line.DungeonLevel;
        return -1;
    }
};

class GuildlessDungeonServerTest : public GuildDungeonServerTest {
protected:
    // With false the base sets no state and still loads the account.
    GuildlessDungeonServerTest() : GuildDungeonServerTest(false) {}
};

TEST_F(GuildDungeonServerTest, AnExpeditionOpenTodayPaysItsBandOnceAndKeepsTheBestRank) {
    const int tickets = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_GUILD_DUNGEON);
    // Two runs are started below.
    ASSERT_GE(tickets, 2) << "a member starts with the day's passes";
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN);

    // A damage past the last band is credited up to where the run ends, and pays the last band.
    ASSERT_TRUE(Send(Start(FireExpedition)));
    const auto top = Send(Complete(FireExpedition, 200'000));
    ASSERT_TRUE(top);
    // 200,000 is cut to 150,000, the end of the last band.
    EXPECT_EQ(top->TotalDamage, 150'000);
    LoadAccount();
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_GUILD_DUNGEON), tickets - 1);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN), coins + 100);

    // A weaker run pays its own band and leaves the best rank where it was.
    ASSERT_TRUE(Send(Start(FireExpedition)));
    ASSERT_TRUE(Send(Complete(FireExpedition, 25'000)));
    LoadAccount();
    // The 140 are the 100 of the first run and 40 for the band that holds 25,000.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN), coins + 140);
    // Rank 4 comes from the first run, and the weaker second one has not lowered it.
    EXPECT_EQ(BestRank(CHARACTER_ELEMENT_TYPE::CET_FIRE), 4);
    EXPECT_EQ(BestRank(CHARACTER_ELEMENT_TYPE::CET_WATER), 0);

    // A completion without its start pays nothing.
    const std::string before = Holdings();
    // The second completion used up the last start, so none is open for this one.
    EXPECT_FALSE(Send(Complete(FireExpedition, 25'000)).IsSucceeded());
    (void)RunUntil([&] { return !Screen->Prompts.empty(); });
    Screen->PressAll(true);
    TakeError("");
    LoadAccount();
    EXPECT_EQ(Holdings(), before);
}

// The boss leaves after the expedition's turns: a report that claims a long battle for one hero pays no band.
TEST_F(GuildDungeonServerTest, ALongPlayTimeGivesOneHeroNoMoreTurnsThanTheExpeditionHas) {
    CWebREQ_DungeonStart start = Start(FireExpedition);
    // One hero alone cannot do the damage claimed below in the turns that the expedition has.
    start.Deck.CharList.resize(1);
    ASSERT_TRUE(Send(start));
    // Read after the start, so any change would come from the completion.
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN);
    CWebREQ_DungeonComplete forged = Complete(FireExpedition, 150'000);
    // The long play time is the claim's only support for so much damage. Its refusal shows that
    // the turns are limited by the expedition and not by the reported time.
    forged.PlayTime = 2'000'000'000;
    const auto answer = Send(forged);
    EXPECT_FALSE(answer.IsSucceeded());
    EXPECT_EQ(answer.resData().ReturnErrCode, int(SYSTEM_LOG::SL_DUNGEON_COMPLETE_1));
    (void)RunUntil([&] { return !Screen->Prompts.empty(); });
    Screen->PressAll(true);
    TakeError("");
    LoadAccount();
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN), coins);
    EXPECT_EQ(BestRank(CHARACTER_ELEMENT_TYPE::CET_FIRE), 0);
}

TEST_F(GuildDungeonServerTest, AClosedExpeditionCannotBeStarted) {
    // The player is a member, so only the day stands in the way: the clock starts on a Wednesday.
    ExpectStartRefused(WaterExpedition, "the expedition is closed today");
}

TEST_F(GuildlessDungeonServerTest, OnlyAGuildMemberGoesOnAnExpedition) {
    // This expedition is open on the starting day, so the missing guild is the only reason left.
    ExpectStartRefused(FireExpedition, "the player has no guild");
}

}  // namespace
