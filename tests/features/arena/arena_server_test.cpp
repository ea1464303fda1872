#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "player/characters/deck.h"
#include "server/server_test.h"

namespace {

struct ArenaServerTest : ServerTest {
    void Initialize() {
        Arena.IsInitialized = false;
        Arena.Initialize(true);
        ASSERT_TRUE(RunUntil([&] { return Arena.IsInitialized; }));
    }

    std::vector<int64_t> DefenderUIDs() const {
        std::vector<int64_t> uids;
        for (const auto& character : Arena.m_PVPDefenceDeckCharacterList)
            uids.push_back(character ? character->UID : 0);
        return uids;
    }

    const bool Fresh = (CPVPManager::ResetInstance(), true);  // what earlier tests left goes
    CPVPManager& Arena = CPVPManager::Instance();
};

}  // namespace

TEST_F(ArenaServerTest, ANewAccountDefendsWithItsMainTeamWhichTheServerThenKeeps) {
    const auto main = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
    ASSERT_TRUE(main);
    Initialize();
    EXPECT_EQ(Arena.Tier(), 4);  // the lowest tier, with the server's rivals to fight
    EXPECT_EQ(Arena.GetPlayerMatchList().size(), 5u);
    EXPECT_EQ(DefenderUIDs(), main->MemberList);
    EXPECT_GT(main->BattlePower, 0);
    EXPECT_TRUE(Send(CWebREQ_PVPLogInfo()));
    EXPECT_TRUE(Arena.PVPLogDataDic.empty());

    // Loaded again, the team comes back from the server as it was stored.
    Initialize();
    const auto& stored = CPlayer::Deck().m_PVPDefenceDeck;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->MemberList, main->MemberList);
    EXPECT_EQ(DefenderUIDs(), main->MemberList);

    // A member grows: the team is sent once more, as battle power only.
    const int64_t member = *std::ranges::find_if(main->MemberList, [](int64_t uid) { return uid != 0; });
    Arena.CheckChangePVPDeffenceDeck(member);
    EXPECT_TRUE(Arena.IsChangeDeffenceDeck);
    ASSERT_TRUE(RunToEnd(Arena.UpdateDeffenceDeck(false)));
    EXPECT_FALSE(Arena.IsChangeDeffenceDeck);
    EXPECT_FALSE(Arena.IsPVPDefenceDeckEquiped(-1));
}

TEST_F(ArenaServerTest, ADefenceTeamWithoutMembersOrWithHeroesOfOthersIsRefused) {
    const auto own = std::to_string(CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon)->MemberList.at(0));
    const std::vector<std::vector<std::string>> forged = {
        {"0", "0", "0", "0"}, {own, "987654321", "0", "0"}, {own, "0", "0", "0", "0"}};
    for (const auto& members : forged) {
        CWebREQ_PVPDeckUpdate update;
        update.UpDateType = CWebREQ_PVPDeckUpdate::PVP_DECK_UPDATE_TYPE::ALL;
        update.Deck.CharList = members;
        EXPECT_FALSE(Send(update));
        TakeError("");
    }
}
