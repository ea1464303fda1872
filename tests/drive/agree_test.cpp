// `agree` holds the game's account to the one its own server keeps. Here the server's record is changed behind the
// game's back, as a forged request or an answer lost on the way would leave it.

#include "base/json.h"
#include "drive/driver.h"
#include "drive/monkey.h"
#include "net/network.h"
#include "net/scrambling.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "server/local_server.h"
#include "support/paths.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

std::string AgreeFailure(Driver& driver, std::string_view line) {
    try {
        driver.Execute(line);
    } catch (const DriveFailure& failure) {
        return failure.what();
    }
    return "";
}

/// Locks or unlocks a piece on the server in the game's own session, past the game, which never hears the answer.
void LockBehindTheGame(const LocalServer& server, int64_t uid, bool lock) {
    CWebREQ_ItemLock request;
    request.ItemUID = std::to_string(uid);
    request.IsLock = lock;
    request.SessionID = CNetwork::Instance()->SessionID();
    request.Nonce = CNetwork::Instance()->Nonce();
    const auto reply = server.Fetch("api/" + std::string(CWebREQ_ItemLock::Path), Scrambling::Wrap(ToJson(request)));
    ASSERT_EQ(reply.Status, 200);
    EXPECT_EQ(FromJson<CWebRES_ItemLock>(Scrambling::Unwrap(reply.Body).value()).ErrorCode(), SYSTEM_LOG(0));
}

TEST(Agree, FailsNamingTheFirstDifferenceFromTheServerAndPassesOnceTheGameHasLoadedTheAccountAgain) {
    std::ostringstream output;
    Driver driver(DriveOptions{.content = SourcePath("content")}, output);
    LocalServer& server = *driver.OwnServer();
    ReachLobby(driver, 60);
    EXPECT_EQ(AgreeFailure(driver, "agree"), "");

    const int64_t sword = CPlayer::ItemInventory().FindItemsByTempletID(10201).at(0)->UID;
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    LockBehindTheGame(server, sword, true);
    server.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), 1000);
    driver.Execute("timeout 1");
    const std::string both = AgreeFailure(driver, "agree");
    EXPECT_THAT(both,
                AllOf(StartsWith(fmt::format("after 1 s, item {}: the server has record 10201", sword)),
                      HasSubstr(", locked,"), HasSubstr("the game shows record 10201"), HasSubstr(", unlocked,"),
                      HasSubstr(fmt::format("AT_GOLD: the server has {}; the game shows {}", gold + 1000, gold))));

    // With the piece unlocked again, the gold is the first difference.
    LockBehindTheGame(server, sword, false);
    EXPECT_THAT(AgreeFailure(driver, "agree"), StartsWith("after 1 s, AT_GOLD: the server has"));

    // The game learns of the gold when it next loads the account.
    driver.Execute("timeout 60");
    driver.Execute("relaunch");
    ReachLobby(driver, 60);
    EXPECT_EQ(AgreeFailure(driver, "agree"), "");
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 1000);
}

}  // namespace
