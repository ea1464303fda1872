// The singularity's requests, failed in each way a network or a server fails: the player is told or the request is
// sent again, and afterwards the client's scores, entries, reward steps, kept teams and records are the server's.

#include "player/characters/character_inventory.h"
#include "player/contents/singularity.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_growth_messages.h"
#include "player/messages/singularity_messages.h"
#include "player/player_queries.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

/// A Wednesday of a season's battles.
const DateTime FaultWednesday = DateTime(2030, 1, 2, 10, 0, 0);
// The walks that reroll an option look this armour up by its template ID once the item-growth
// state is in, so the state has to hold one.
constexpr int RerolledArmour = 7500004;  // at its singularity's last level, a new option of it waiting to be decided

// Each walk below is a static function that brings the account to where its request makes sense,
// sends it with the given failure and returns whether it went through in the end.
// ExpectSingularityAgreement takes that result and compares the client with a fresh load.
// Preparing steps use the plain Send, so the failure falls on the one request under test.
class SingularityFaults : public RequestFaultTest<SingularityFaults> {
protected:
    SingularityFaults() : RequestFaultTest("singularity") {
        // The clock is set before the state is put in and the account loaded, so that both already
        // happen on the battle Wednesday.
        Local.SetTime(FaultWednesday);
        Local.PutInState(CPlayer::UserUID(), "singular-played");
        LoadAccount();
        // LoadDeck sends nothing before it reads the current dungeon group from the client, so the
        // singularity's info is fetched here for every walk.
        EXPECT_TRUE(Send(CWebREQ_SingularityInfo{}));
    }

public:
    using ServerTest::SignIn;

    // Sends the request with the failure and gives back whether it got through. The result is kept
    // before a possible sign-in, so signing in again does not change it.
    template <class R>
    bool SendThrough(R request, const RequestFailure& failure) {
        const int restarts = Screen->Restarts;
        const bool sent = SendFailing(std::move(request), failure).sent;
        // If the restart count rose while the request was out, the client signs in again here, and
        // the comparison that follows starts from a signed-in player.
        if (Screen->Restarts != restarts) SignIn();
        return sent;
    }

    static WSDeckData Team() {
        WSDeckData deck;
        // Takes the first four characters in the inventory's own order, or all of them when there
        // are fewer: with six held, the last two are passed over. While the inventory stays the
        // same, a start and its finish therefore name the same team.
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (deck.CharList.size() < 4) deck.CharList.push_back(std::to_string(uid));
        return deck;
    }

    bool Started() {
        CWebREQ_SingularityStart start;
        start.Deck = Team();
        return bool(Send(start));
    }

    // A whole battle without a fault, for the walks that need one behind them. False means the
    // start or the finish was refused, and the walk then stops before its own request.
    bool Fought(int damage) {
        if (!Started()) return false;
        CWebREQ_SingularityFinish finish;
        finish.Deck = Team();
        finish.TotalDamage = damage;
        return bool(Send(finish));
    }

    // The client's side as one line of text, so a mismatch prints both versions in full. Gold and
    // crystals are in it so that a cost or a reward counted twice shows up as well as a wrong
    // score.
    static std::string Held() {
        const CSingularity& held = CPlayer::Singularity();
        const size_t opened =
            CPlayer::ItemInventory().Where([](const CItem& item) { return item.SingularityStep > 0; }).size();
        std::string options;
        // Each option is written as item and option ID, so item 12 with option 7 adds " 12:7". The
        // order in which the inventory gives the items is part of the text compared.
        for (const auto& item :
             CPlayer::ItemInventory().Where([](const CItem& item) { return item.IsSingularityOption(); }))
            options += fmt::format(" {}:{}", item->UID, item->m_SingularityOption->ID());
        return fmt::format(
            "best {} total {} plays {} rewards {} records {} kept {} gold {} crystals {} opened {} options{}",
            held.m_nHighScore, held.m_nTotalScore, held.m_nDailyPlayCount, held.m_nDailyRewardCount,
            held.m_RecordList.size(), held.m_SingularitySaveDeckList.size(),
            CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE),
            opened, options);
    }

    void ExpectSingularityAgreement(bool sent) {
        // The info is asked for before the first snapshot and again after the reload, so both
        // snapshots are taken with fresh singularity info and what differs comes from the rest of
        // the client's state.
        EXPECT_TRUE(Send(CWebREQ_SingularityInfo{}));
        const std::string held = Held();
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_SingularityInfo{}));
        // A request that did not go through, or a walk that gave up while preparing, skips this
        // comparison; ExpectAgreement still runs for it.
        if (sent) EXPECT_EQ(held, Held());
        ExpectAgreement();
    }

    static bool Info(SingularityFaults& test, const RequestFailure& failure) {
        return test.SendThrough(CWebREQ_SingularityInfo{}, failure);
    }
    static bool Ranking(SingularityFaults& test, const RequestFailure& failure) {
        return test.SendThrough(CWebREQ_SingularityRankingList{}, failure);
    }
    static bool Start(SingularityFaults& test, const RequestFailure& failure) {
        CWebREQ_SingularityStart start;
        start.Deck = Team();
        return test.SendThrough(start, failure);
    }
    static bool Finish(SingularityFaults& test, const RequestFailure& failure) {
        // The battle is opened without a fault, so it is the finish alone that fails.
        if (!test.Started()) return false;
        CWebREQ_SingularityFinish finish;
        finish.Deck = Team();
        finish.TotalDamage = 30000;
        finish.ClearTurn = 18;
        return test.SendThrough(finish, failure);
    }
    static bool DailyReward(SingularityFaults& test, const RequestFailure& failure) {
        // A finished battle comes first, so that there is a day's play to reward.
        if (!test.Fought(5000)) return false;
        return test.SendThrough(CWebREQ_SingularityRewardDaily{}, failure);
    }
    static bool RankingReward(SingularityFaults& test, const RequestFailure& failure) {
        return test.SendThrough(CWebREQ_SingularityRewardRanking{}, failure);
    }
    static bool SaveDeck(SingularityFaults& test, const RequestFailure& failure) {
        if (!test.Fought(12000)) return false;
        CWebREQ_SingularitySaveDeck save;
        // The group comes from what the client holds as the current dungeon, and the damage
        // repeats the 12000 of the battle just fought.
        save.BossGroupID = CPlayer::Singularity().m_CurrentSingularityDungeonGroupTemplet->SingularBossGroupID;
        save.Damage = 12000;
        save.Deck = Team();
        return test.SendThrough(save, failure);
    }
    static bool LoadDeck(SingularityFaults& test, const RequestFailure& failure) {
        // Nothing is saved here first: the answer depends on what the put-in state keeps for this
        // boss group.
        CWebREQ_SingularityLoadDeck load;
        load.BossGroupID = CPlayer::Singularity().m_CurrentSingularityDungeonGroupTemplet->SingularBossGroupID;
        return test.SendThrough(load, failure);
    }
    /// The grown weapon's singularity opened: its gold and cores paid once, its step the server's.
    static bool StepUp(SingularityFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "singular-gear");
        // The state changes on the server's side, so without this load the search below would go
        // through the items of the state before.
        test.LoadAccount();
        const auto grown =
            CPlayer::ItemInventory().Where([](const CItem& item) { return item.IsSingularityActivate(); });
        if (grown.empty()) return false;
        CWebREQ_ItemSingularityStepUp stepUp;
        stepUp.ItemUID = std::to_string(grown.front()->UID);
        return test.SendThrough(stepUp, failure);
    }
    /// The armour whose new option waits, as the sign-in leaves it for the enchant window.
    Shared<CItem> RerolledArmourAfterSignIn() {
        Local.PutInState(CPlayer::UserUID(), "item-growth-singularity-pending");
        LoadAccount();
        SignIn();
        const auto armour = CPlayer::ItemInventory().GetItemFromTempleteID(RerolledArmour);
        // A missing saved option fails the test but still hands back the armour; the callers stop
        // only when there is no armour at all.
        EXPECT_TRUE(armour && CPlayer::IsHaveSaveSingularityOptionChangeData());
        return armour;
    }
    /// The waiting option taken, as the enchant window's choice takes it.
    static bool OptionConfirm(SingularityFaults& test, const RequestFailure& failure) {
        const auto armour = test.RerolledArmourAfterSignIn();
        if (!armour) return false;
        CWebREQ_ItemSingularityOptionConfirm take;
        take.ItemUID = std::to_string(armour->UID);
        // This flag is what tells taking the new option from keeping the old one: OptionChange
        // sends the same message and leaves it unset.
        take.IsSelected = 1;
        return test.SendThrough(take, failure);
    }
    /// The old option kept, and a new one paid for and rolled.
    static bool OptionChange(SingularityFaults& test, const RequestFailure& failure) {
        const auto armour = test.RerolledArmourAfterSignIn();
        if (!armour) return false;
        CWebREQ_ItemSingularityOptionConfirm keep;
        keep.ItemUID = std::to_string(armour->UID);
        // The waiting choice is settled first, without a fault, so that the failure meets the
        // reroll and not the decision before it.
        if (!test.Send(keep)) return false;
        CWebREQ_ItemSingularityOptionChange reroll;
        reroll.ItemUID = keep.ItemUID;
        return test.SendThrough(reroll, failure);
    }
    static bool RankerDeck(SingularityFaults& test, const RequestFailure& failure) {
        CWebREQ_SingularityGetUserDeck deck;
        deck.SelectedUserUID = 8900000000;  // the first of the simulated rankers
        return test.SendThrough(deck, failure);
    }
};

using SingularityRequest = AgreedRequest<SingularityFaults>;

// One row for each walk, by the name the case gets. A new request needs a static walk and a row
// here, and both suites below then run it with each of their failures.
const SingularityRequest SingularityRequests[] = {
    {"Info", SingularityFaults::Info},
    {"RankingList", SingularityFaults::Ranking},
    {"Start", SingularityFaults::Start},
    {"Finish", SingularityFaults::Finish},
    {"DailyReward", SingularityFaults::DailyReward},
    {"RankingReward", SingularityFaults::RankingReward},
    {"SaveDeck", SingularityFaults::SaveDeck},
    {"LoadDeck", SingularityFaults::LoadDeck},
    {"RankerDeck", SingularityFaults::RankerDeck},
    {"StepUp", SingularityFaults::StepUp},
    {"OptionConfirm", SingularityFaults::OptionConfirm},
    {"OptionChange", SingularityFaults::OptionChange},
};

// The parameter is added in a class of its own, because the table's walks take the plain fixture
// and the parameter's type is built from that table's rows.
class SingularityFault : public SingularityFaults,
                         public testing::WithParamInterface<std::tuple<SingularityRequest, RequestFailure>> {};

TEST_P(SingularityFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    // The walk runs first, as the argument, and its result decides whether the snapshots are
    // compared.
    ExpectSingularityAgreement(request.walk(*this, failure));
}

INSTANTIATE_TEST_SUITE_P(Singularity, SingularityFault,
                         testing::Combine(testing::ValuesIn(SingularityRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

// The same requests with a second list of failures. The prefix has to differ from the suite above,
// or the names of the two would clash.
INSTANTIATE_TEST_SUITE_P(SingularitySpoiled, SingularityFault,
                         testing::Combine(testing::ValuesIn(SingularityRequests),
                                          testing::ValuesIn(AnswersSpoiledForGood)),
                         FaultCaseName);

}  // namespace
