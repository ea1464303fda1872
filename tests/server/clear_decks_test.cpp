/*
 * Plays one dungeon three times and reads back the history of clears kept for it. Each run sends a
 * start and then a completion; a separate request fetches the history, which the checks read from
 * CDungeonDataManager.
 */
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/server_test.h"

namespace {

using ClearDeckServerTest = ServerTest;

TEST_F(ClearDeckServerTest, EachClearIsKeptWithItsTeamAndTheHistoryComesFastestFirst) {
    // The key of the inventory map serves as the hero's UID in the deck.
    const int64_t hero = CPlayer::CharacterInventory().Datas.begin()->first;
    const int heroID = CPlayer::CharacterInventory().Datas.begin()->second->ID();
    const auto run = [&](int playTime, uint8_t cleared) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = 100101;
        // The hero takes the second slot and "0" marks an empty one, so the history must show slot
        // 0 empty and slot 1 filled.
        start.Deck.CharList = {"0", std::to_string(hero), "0", "0"};
        EXPECT_TRUE(Send(start));
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = 100101;
        complete.IsClear = cleared;
        complete.PlayTime = playTime;
        EXPECT_TRUE(Send(complete));
    };
    run(90'000, 1);
    run(30'000, 0);  // a defeat is no clear
    // Played last but faster than the first clear, so order of play and order of time differ. The
    // defeat at 30000 would lead the list if it counted.
    run(45'000, 1);

    CWebREQ_DungeonClearDeckInfo request;
    request.DungeonID = 100101;
    const auto answer = Send(request);
    ASSERT_TRUE(answer.Result());
    const auto* history = CDungeonDataManager::Instance().GetDungeonClearDeckHistory(100101);
    ASSERT_TRUE(history);
    ASSERT_EQ(history->size(), 2u);
    EXPECT_EQ(history->at(0).ClearTime, 45'000);
    EXPECT_EQ(history->at(1).ClearTime, 90'000);
    const auto& slots = history->at(0).CharAndItemList;
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_FALSE(slots[0].CharData);
    ASSERT_TRUE(slots[1].CharData);
    EXPECT_EQ(slots[1].CharData->CharID, heroID);
    EXPECT_FALSE(history->at(0).HeroName.empty());

    request.DungeonID = 100102;
    ASSERT_TRUE(Send(request).Result());
    // For a dungeon without clears the lookup gives null, not an empty list.
    EXPECT_FALSE(CDungeonDataManager::Instance().GetDungeonClearDeckHistory(100102)) << "nobody cleared that one";
    ExpectAgreement();
}

}  // namespace
