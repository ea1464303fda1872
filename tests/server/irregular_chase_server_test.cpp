// unity: off
#include "base/numeric.h"
#include "data/shop/product_tables.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/data_manager.h"
#include "player/characters/character_inventory.h"
#include "server/server_test.h"

namespace {

class ChaseServerTest : public ServerTest {
protected:
    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_IrregularInfo{}));
    }

    static Handle<CIrregularData> Chase() { return CDataManager::IrregularData(); }

    /// The player's boss of the first chase row, hurt by three tenths.
    std::string OwnBoss() {
        for (const auto& boss : Chase()->m_ChaseProgressBossList)
            if (boss.ChaseID == 1) return boss.BossUID;
        ADD_FAILURE() << "the state has no boss of chase 1";
        return {};
    }

    /// Another player's boss that the player never joined.
    std::string StrangersBoss() {
        CWebREQ_IrregularChaseBossList list;
        list.GroupID = 1;
        const auto answer = Send(list);
        if (answer)
            for (const auto& boss : answer->ChaseBossList)
                if (boss.UserUID != std::to_string(CPlayer::UserUID())) return boss.BossUID;
        ADD_FAILURE() << "no stranger's boss on the board";
        return {};
    }

    static int BossHP(const std::string& uid) {
        const auto boss = Chase()->GetChaseBossData(ParseInt64(uid).value_or(0));
        return boss ? boss->BossHP : -1;
    }
};

TEST_F(ChaseServerTest, ForgedDeckDamageAndForeignRewardsAreRefused) {
    StartAs("chase-hunting");
    const std::string own = OwnBoss();
    const std::string stranger = StrangersBoss();
    const int64_t points = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_IRREGULAR_CHASE_1);

    // A deck may only be saved with the damage the server counted for the last battle, and none was fought here.
    CWebREQ_IrregularChaseSaveDeck deck;
    deck.ChaseID = 1;
    deck.Damage = 59999;
    deck.DeckCharList = {"", "", "", ""};
    ExpectRefused(deck);

    // Neither a hunt that has not ended nor one that the player never joined pays anything.
    CWebREQ_IrregularChaseReward reward;
    reward.BossUIDList = {own};
    ExpectRefused(reward);
    reward.BossUIDList = {stranger};
    ExpectRefused(reward);
    // Sharing someone else's boss, and sweeping more battles than the boss needs.
    CWebREQ_IrregularChaseVisible share;
    share.BossUID = stranger;
    ExpectRefused(share);
    CWebREQ_IrregularChaseSweep sweep;
    sweep.BossUID = ParseInt64(own).value_or(0);
    sweep.Count = 5;
    ExpectRefused(sweep);
    ASSERT_TRUE(Send(CWebREQ_IrregularInfo{}));
    EXPECT_EQ(BossHP(own), 42000);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_IRREGULAR_CHASE_1), points);
    ExpectAgreement();
}

// The damage a deck keeps for sweeping is the one the server counted when the battle ended, with the team that began
// it; a client naming more, or another team, saves nothing.
TEST_F(ChaseServerTest, ADeckKeepsTheDamageTheServerCountedAtTheBattlesEnd) {
    StartAs("chase-hunting");
    const std::string own = OwnBoss();
    const auto savedDamage = [this]() -> int {
        const auto info = Send(CWebREQ_IrregularChaseSaveDeckInfo{});
        if (info)
            for (const auto& deck : info->IrregularChaseSaveDeckList)
                if (deck.ChaseID == 1) return deck.Damage;
        return -1;
    };
    ASSERT_EQ(savedDamage(), 12000);
    std::vector<std::string> team;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (team.size() < 4) team.push_back(std::to_string(uid));
    ASSERT_GE(team.size(), 2u);
    const auto save = [&](int damage, std::vector<std::string> deck) {
        CWebREQ_IrregularChaseSaveDeck request;
        request.ChaseID = 1;
        request.Damage = damage;
        request.DeckCharList = std::move(deck);
        return request;
    };

    CWebREQ_IrregularChaseComplete complete;
    complete.TotalDamage = 20000;
    complete.ClearTurn = 10;
    ExpectRefused(complete);  // no battle was begun
    CWebREQ_IrregularChaseStart start;
    start.BossUID = ParseInt64(own).value_or(0);
    start.Deck.CharList = team;
    ASSERT_TRUE(Send(start));
    complete.TotalDamage = -1;
    ExpectRefused(complete);
    complete.TotalDamage = 20000;
    const auto fought = Send(complete);
    ASSERT_TRUE(fought && fought->ChaseBossInfo);
    EXPECT_EQ(fought->ChaseBossInfo->BossHP, 22000);

    ExpectRefused(save(20001, team));  // more than the battle did
    ExpectRefused(save(19999, team));
    std::vector<std::string> other = team;
    other.pop_back();
    other.push_back("");
    ExpectRefused(save(20000, other));  // not the team that fought
    EXPECT_EQ(savedDamage(), 12000);
    ASSERT_TRUE(Send(save(20000, team)));
    EXPECT_EQ(savedDamage(), 20000);
    ExpectAgreement();
}

// A curse takes a share of the boss's own health on each of its ticks: in one turn a curser alone may take a great
// part of the boss, where a hero without one may not.
TEST_F(ChaseServerTest, ACurserAloneMayTakeWhatItsCursesTakeOfTheBoss) {
    StartAs("chase-hunting");
    const std::string own = OwnBoss();
    const auto fight = [&](int heroID) {
        const auto hero = CPlayer::CharacterInventory().GetCharacterByID(heroID);
        CWebREQ_IrregularChaseStart start;
        start.BossUID = ParseInt64(own).value_or(0);
        start.Deck.CharList = {hero ? std::to_string(hero->UID) : "", "", "", ""};
        if (!Send(start)) return false;
        CWebREQ_IrregularChaseComplete complete;
        complete.TotalDamage = 30000;
        complete.ClearTurn = 1;
        const auto answer = CNetwork::Request(complete);
        EXPECT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        if (answer.IsSucceeded()) return true;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        return false;
    };
    EXPECT_FALSE(fight(2000001));
    EXPECT_TRUE(fight(2000005));
}

// Hunts that are not the player's, grades not cleared and decks never saved are refused, and nothing moves.
TEST_F(ChaseServerTest, ForgedHuntRequestsChangeNothing) {
    StartAs("chase-hunting");
    const std::string own = OwnBoss();
    const std::string stranger = StrangersBoss();
    std::string hard;
    for (const auto& boss : Chase()->m_ChaseProgressBossList)
        if (boss.ChaseID == 2) hard = boss.BossUID;
    ASSERT_FALSE(hard.empty());
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    const int hardHP = BossHP(hard);

    CWebREQ_IrregularChaseBossGiveUp giveUp;
    giveUp.BossUID = stranger;  // never joined
    ExpectRefused(giveUp);
    CWebREQ_IrregularChaseSweep sweep;
    sweep.BossUID = ParseInt64(hard).value_or(0);  // its grade is not cleared, and no deck is saved for it
    sweep.Count = 1;
    ExpectRefused(sweep);
    sweep.BossUID = ParseInt64(own).value_or(0);
    sweep.Count = 0;
    ExpectRefused(sweep);
    CWebREQ_IrregularChaseLoadDeck load;
    load.ChaseID = 2;
    ExpectRefused(load);
    CWebREQ_IrregularChaseStart start;
    start.BossUID = 7100099999;  // no such boss
    ExpectRefused(start);

    ASSERT_TRUE(Send(CWebREQ_IrregularInfo{}));
    EXPECT_EQ(BossHP(hard), hardHP);
    EXPECT_EQ(BossHP(own), 42000);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina);
    ExpectAgreement();
}

TEST_F(ChaseServerTest, APostNeedsItsGradeItsTicketsAndRoomAmongTheTenHunts) {
    StartAs("chase-hunting");
    const auto inProgress = [] { return Chase()->GetChaseInProgress(1).size(); };
    const int tickets = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_IRREGULAR_CHASE);
    ASSERT_EQ(inProgress(), 2u);
    ASSERT_GE(tickets, 8) << "the state must hold the tickets for eight posts";

    // The very hard boss is closed until the hard one is cleared.
    CWebREQ_IrregularChasePost closed;
    closed.ChaseID = 3;
    ExpectRefused(closed);

    // Eight posts fill the ten hunts; the ninth is refused and takes no ticket.
    CWebREQ_IrregularChasePost post;
    post.ChaseID = 1;
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Send(post)) << i;
    ASSERT_TRUE(Send(CWebREQ_IrregularInfo{}));
    EXPECT_EQ(inProgress(), 10u);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_IRREGULAR_CHASE), tickets - 8);
    ExpectRefused(post);
    ASSERT_TRUE(Send(CWebREQ_IrregularInfo{}));
    EXPECT_EQ(inProgress(), 10u);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_IRREGULAR_CHASE), tickets - 8);
    ExpectAgreement();
}

TEST_F(ChaseServerTest, ASweptBossPaysItsHuntOnce) {
    StartAs("chase-hunting");
    const std::string own = OwnBoss();
    ASSERT_TRUE(Send(CWebREQ_IrregularChaseSaveDeckInfo{}));
    const int64_t before = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_IRREGULAR_CHASE_1);
    CWebREQ_IrregularChaseSweep sweep;
    sweep.BossUID = ParseInt64(own).value_or(0);
    sweep.Count = 4;  // 42,000 left, 12,000 a battle
    const auto swept = Send(sweep);
    ASSERT_TRUE(swept && swept->ChaseBossInfo);
    EXPECT_EQ(swept->ChaseBossInfo->BossHP, 0);
    // Each battle swept pays the field's ten points, and the answer lists them for the player.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_IRREGULAR_CHASE_1), before + 4 * 10);
    EXPECT_FALSE(swept->ResultInfoList.empty());

    CWebREQ_IrregularChaseBossEnd end;
    end.BossUIDList = {own};
    const auto ended = Send(end);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->ChaseLogList.size(), 1u);
    const int64_t points = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_IRREGULAR_CHASE_1);
    // Named twice, and beside a boss of someone else's, the hunt still pays once.
    CWebREQ_IrregularChaseReward reward;
    reward.BossUIDList = {own, StrangersBoss(), own};
    ASSERT_TRUE(Send(reward));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_IRREGULAR_CHASE_1), points + 120);
    ExpectRefused(reward);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_IRREGULAR_CHASE_1), points + 120);
}

TEST_F(ChaseServerTest, TheBossInformationNamesTheTeamOfEveryHunter) {
    StartAs("chase-hunting");
    const std::string own = OwnBoss();
    CWebREQ_IrregularChaseVisible share;  // a simulated hunter joins at once
    share.BossUID = own;
    ASSERT_TRUE(Send(share));
    CWebREQ_IrregularChaseBossInfo info;
    info.BossUID = own;
    const auto answer = Send(info);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->RankingList.size(), 2u);
    ASSERT_EQ(answer->ChaseBossRankingDeckList.size(), 2u);
    for (const auto& row : answer->RankingList) {
        const auto deck =
            std::ranges::find(answer->ChaseBossRankingDeckList, row.UserUID, &WSCharPlayDeckData::UserUID);
        ASSERT_NE(deck, answer->ChaseBossRankingDeckList.end()) << row.UserUID;
        const auto heroes = std::ranges::count_if(
            deck->CharAndItemList, [](const auto& slot) { return slot.CharData && slot.CharData->CharID != 0; });
        EXPECT_GE(heroes, 1) << row.UserUID;
    }
}

TEST_F(ChaseServerTest, AnExchangeRowIsTakenOnceAndThePassRowOnlyWithThePass) {
    StartAs("chase-hunting");
    CWebREQ_IrregularChaseExchange take;
    take.ExchangeIDList = {8700401};  // 100 of the first kind; the state holds 250
    ASSERT_TRUE(Send(take));
    ExpectRefused(take);
    take.ExchangeIDList = {8700402, 8700402};
    ExpectRefused(take);
    take.ExchangeIDList = {8700403};  // 100 of the third kind, none held
    ExpectRefused(take);
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_IRREGULAR_CHASE_1), 1000);
    LoadAccount();
    take.ExchangeIDList = {8700417};  // the pass's row of the first kind
    ExpectRefused(take);
}

// The pass is sold once a season, for one at a time: a second purchase, or two at once, takes nothing.
TEST_F(ChaseServerTest, ThePassIsSoldOnceASeason) {
    StartAs("chase-hunting");
    const auto passes = ProductTables::Instance().GetProductTemplets(PRODUCT_GOODS_TYPE::PGT_IRREGULAR_PASS);
    ASSERT_FALSE(passes.empty());
    const auto& pass = *passes.front();
    const auto crystals = [] {
        return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL) +
               CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    };
    const int64_t before = crystals();
    ExpectRefused(CWebREQ_ShopBuy(pass.ID, 2));
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(pass.ID, 1)));
    EXPECT_EQ(crystals(), before - pass.PriceValue);
    ExpectRefused(CWebREQ_ShopBuy(pass.ID, 1));
    EXPECT_EQ(crystals(), before - pass.PriceValue);
    ExpectAgreement();
}

// A chase ticket comes back only for the stamina spent on the chase: asking again and again, with none spent, gives
// nothing.
TEST_F(ChaseServerTest, ATicketIsRestoredOnlyForTheStaminaSpent) {
    StartAs("chase-hunting");
    CWebREQ_IrregularChasePost post;
    post.ChaseID = 2;  // two tickets
    ASSERT_TRUE(Send(post));
    const int tickets = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_IRREGULAR_CHASE);
    for (int ask = 0; ask < 3; ++ask) {
        const auto restored = Send(CWebREQ_IrregularRestoreTicket{});
        ASSERT_TRUE(restored);
        ASSERT_TRUE(restored->TicketData);
        EXPECT_EQ(restored->TicketData->Quantity, tickets) << ask;
    }
    LoadAccount();
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_IRREGULAR_CHASE), tickets);
    ExpectAgreement();
}

// A boss is shared only once it is hurt below the threshold: a fresh one not at all, nor does a simulated hunter join
// it, while the player's own, at seven tenths of its health, is shared and joined.
TEST_F(ChaseServerTest, ABossIsSharedOnlyOnceItIsHurtEnough) {
    StartAs("chase-hunting");
    const std::string own = OwnBoss();
    CWebREQ_IrregularChasePost post;
    post.ChaseID = 1;
    ASSERT_TRUE(Send(post));
    ASSERT_TRUE(Send(CWebREQ_IrregularInfo{}));
    std::string fresh;
    for (const auto& boss : Chase()->m_ChaseProgressBossList)
        if (boss.ChaseID == 1 && boss.BossUID != own) fresh = boss.BossUID;
    ASSERT_FALSE(fresh.empty());
    const auto seen = [](const std::string& uid) {
        for (const auto& boss : Chase()->m_ChaseProgressBossList)
            if (boss.BossUID == uid) return std::pair{int(boss.Visible), int(boss.AttackerCount)};
        return std::pair{-1, -1};
    };
    const auto freshBefore = seen(fresh);
    const auto ownBefore = seen(own);

    CWebREQ_IrregularChaseVisible share;
    share.BossUID = fresh;
    ExpectRefused(share);
    ExpectRefused(share);  // asked again, still untouched
    share.BossUID = own;
    ASSERT_TRUE(Send(share));
    ASSERT_TRUE(Send(CWebREQ_IrregularInfo{}));
    EXPECT_EQ(seen(fresh), freshBefore);
    EXPECT_EQ(seen(own).first, ownBefore.first + 1);
    EXPECT_GT(seen(own).second, ownBefore.second);
    EXPECT_EQ(BossHP(fresh), 60000);
    ExpectAgreement();
}

}  // namespace
