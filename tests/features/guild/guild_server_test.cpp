/*
 * Checks against the tests' server that a new account has no guild, may join one and is offered
 * some, and that a request meant for guild members is refused.
 */
#include "features/guild/guild.h"
#include "features/guild/guild_messages.h"
#include "features/guild/guild_raid_messages.h"
#include "server/server_test.h"

namespace {

using GuildServerTest = ServerTest;

}  // namespace

TEST_F(GuildServerTest, ANewAccountHasNoGuildAndSeesTheServersOwn) {
    EXPECT_TRUE(Send(CWebREQ_GuildInfo()));
    EXPECT_FALSE(CPlayer::Guild().m_MyGuildInfo);
    // No guild was left before, so there is no waiting time either.
    EXPECT_TRUE(CPlayer::Guild().IsEnableJoin());

    EXPECT_TRUE(Send(CWebREQ_GuildRecommend()));
    EXPECT_FALSE(CPlayer::Guild().m_SearchGuildInfoList.empty());
    EXPECT_TRUE(Send(CWebREQ_GuildSearch()));
    EXPECT_TRUE(Send(CWebREQ_GuildWaitAcceptList()));
    EXPECT_TRUE(CPlayer::Guild().m_WaitAcceptGuildInfoList.empty());
    EXPECT_TRUE(Send(CWebREQ_GuildMemberList()));
    // The buff room's ranking belongs to a guild's members.
    EXPECT_FALSE(Send(CWebREQ_GuildRaidRankingTop()).IsSucceeded());
    (void)RunUntil([&] { return !Screen->Prompts.empty(); });
    // The refusal's prompt and error are cleared, so that they do not count against the test.
    Screen->PressAll(true);
    TakeError("");
}
