#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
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

// A battle-power update that the server refuses ends all the same, so that whoever waits on it goes on, and leaves the
// team marked as changed: the next check sends it again.
TEST_F(ArenaServerTest, ARefusedPowerUpdateEndsAndIsSentAgainAtTheNextCheck) {
    Initialize();
    const auto main = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
    const int64_t member = *std::ranges::find_if(main->MemberList, [](int64_t uid) { return uid != 0; });
    Arena.CheckChangePVPDeffenceDeck(member);
    ASSERT_TRUE(Arena.IsChangeDeffenceDeck);
    const std::string path(CWebREQ_PVPDeckUpdate::Path);
    const int before = Local.Count(path);
    Local.Inject({path, FaultKind::Code, 1});
    ASSERT_TRUE(RunToEnd(Arena.UpdateDeffenceDeck(false))) << "a refusal does not keep the routine waiting";
    (void)RunUntil([&] { return !Screen->Prompts.empty(); });
    Screen->PressAll(true);
    TakeError("");
    EXPECT_TRUE(Arena.IsChangeDeffenceDeck);

    ASSERT_TRUE(RunToEnd(Arena.UpdateDeffenceDeck(false)));
    EXPECT_EQ(Local.Count(path) - before, 2);
    EXPECT_FALSE(Arena.IsChangeDeffenceDeck);
}

TEST_F(ArenaServerTest, TheSnapshotKeepsEmptySlotsDropsLostMembersAndAPowerUpdateKeepsTheSavedEquipment) {
    std::vector<int64_t> owned;
    std::ranges::copy_if(CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon)->MemberList, std::back_inserter(owned),
                         [](int64_t uid) { return uid != 0; });
    ASSERT_GE(owned.size(), 2u);
    const auto deck = MakeShared<CCharacterDeck>();
    deck->MemberList = {owned[0], 0, 987654321, owned[1]};
    Arena.UpdatePVPDefenceDeckDatas(true, deck);
    EXPECT_EQ(DefenderUIDs(), (std::vector<int64_t>{owned[0], 0, owned[1]}));
    const auto power = [](int64_t uid) { return CPlayer::CharacterInventory().GetCharacter(uid)->BattlePower(); };
    EXPECT_EQ(deck->BattlePower, power(owned[0]) + power(owned[1]));

    // With no saved equipment, the stored record's becomes the snapshot's; a later record changes nothing.
    const auto storedWith = [&](int64_t itemUID) {
        WSPVPDeckData record;
        record.ItemList = {{.ItemUID = itemUID, .CharUID = owned[0], .ItemID = 7500001, .Quantity = 1}};
        return record;
    };
    Arena.m_PVPDefenceDeckUseItemDataList.clear();
    const WSPVPDeckData saved = storedWith(424242);
    Arena.UpdatePVPDefenceDeckDatas(false, deck, &saved);
    const WSPVPDeckData later = storedWith(434343);
    Arena.UpdatePVPDefenceDeckDatas(false, deck, &later);
    EXPECT_TRUE(Arena.IsPVPDefenceDeckEquiped(424242));
    EXPECT_FALSE(Arena.IsPVPDefenceDeckEquiped(434343));
    const auto worn = Arena.m_PVPDefenceDeckCharacterList.front()->GetEquipItems();
    EXPECT_EQ(std::ranges::count_if(worn, [](const auto& item) { return item && item->UID == 424242; }), 1);

    // A full update takes what the members wear now.
    Arena.UpdatePVPDefenceDeckDatas(true, deck);
    EXPECT_FALSE(Arena.IsPVPDefenceDeckEquiped(424242));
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

// The stored team keeps what its members wear, as the server knows it: an item list sent along is not believed, and a
// place is hidden or shown, nothing else.
TEST_F(ArenaServerTest, TheStoredDefenceTeamWearsWhatItsMembersWearAndNotWhatTheRequestClaims) {
    const auto main = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
    const int64_t member = *std::ranges::find_if(main->MemberList, [](int64_t uid) { return uid != 0; });
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 10202);
    CWebREQ_ItemEquipAll equip;
    equip.CharUID = std::to_string(member);
    equip.ToEquipList = {
        std::to_string(CPlayer::ItemInventory().FindItemByTempletID(10202)->UID), "0", "0", "0", "0", "0", "0", "0"};
    equip.ToInvenList = std::vector<std::string>(8, "0");
    ASSERT_TRUE(Send(equip));
    std::vector<int64_t> worn;
    for (const int64_t uid : main->MemberList) {
        if (uid == 0) continue;
        for (const auto& item : CPlayer::CharacterInventory().GetCharacter(uid)->GetEquipItems())
            worn.push_back(item->UID);
    }
    std::ranges::sort(worn);

    CWebREQ_PVPDeckUpdate update;
    update.UpDateType = CWebREQ_PVPDeckUpdate::PVP_DECK_UPDATE_TYPE::ALL;
    update.Deck.CharList = main->GetDeckData().CharList;
    update.Deck.ItemList = {{.ItemUID = 999999, .CharUID = member, .ItemID = 7500001, .Quantity = 1}};
    update.Deck.BlindDeck = {0, 2, 0, 0};
    EXPECT_FALSE(Send(update));
    TakeError("");
    update.Deck.BlindDeck = {0, 1, 0, 0, 1};
    EXPECT_FALSE(Send(update));
    TakeError("");

    update.Deck.BlindDeck = {0, 1, 0, 0};
    ASSERT_TRUE(Send(update));
    const auto info = Send(CWebREQ_PVPInfo());
    ASSERT_TRUE(info.Result());
    ASSERT_EQ(info->PVPDeckList.size(), 1u);
    std::vector<int64_t> stored;
    for (const WSItemData& item : info->PVPDeckList.front().ItemList) stored.push_back(item.ItemUID);
    std::ranges::sort(stored);
    EXPECT_EQ(stored, worn);
    EXPECT_EQ(worn.size(), 1u);
    EXPECT_EQ(info->PVPDeckList.front().BlindDeck, (std::vector<uint8_t>{0, 1, 0, 0}));
}

// The opponent list's countdown ends in a reload of the arena. Where the client's clock runs ahead of the server's, the
// server keeps its list and brings back the same refresh time; the countdown that the window then starts anew ends at
// once, and does not ask again, or it would ask without end.
TEST_F(ArenaServerTest, TheListCountdownReloadsTheArenaOnceForTheSameRefreshTime) {
    Initialize();
    TimeSpan left;
    ASSERT_FALSE(Arena.GetMatchResetTime(left).empty());
    CPlayer::SetServerTime(CPlayer::ServerTime_RealTime() + left - TimeSpan::FromSeconds(2));

    const std::string path(CWebREQ_PVPInfo::Path);
    const int before = Local.Count(path);
    int reloaded = 0;
    std::string shown;
    const auto countDown = [&] {
        return Arena.UpdateMatchResetTime([&](const std::string& text) { shown = text; }, [&] { ++reloaded; });
    };
    ASSERT_TRUE(RunToEnd(countDown()));
    ASSERT_TRUE(RunUntil([&] { return reloaded == 1; }));
    EXPECT_EQ(Local.Count(path) - before, 1);
    EXPECT_EQ(shown, "") << "nothing is left to count";

    ASSERT_TRUE(RunToEnd(countDown()));
    (void)RunUntil([&] { return reloaded > 1; }, 2);
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(Local.Count(path) - before, 1);
}
