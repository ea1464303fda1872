// The chase's, the infiltrate board's and the monad gate's requests, failed in each way a network or a server fails:
// the player is told or the request is sent again, and afterwards the client's tickets, points, bosses, board, items,
// antibody, bought nodes and grade are the server's.

#include "base/numeric.h"
#include "data/config/game_config_tables.h"
#include "data/modes/irregular_tables.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/data_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

// The walks start and grade this theme, and ExpectIrregularAgreement sets it as the cached one
// before each snapshot, so the three uses have to stay on the same theme.
constexpr int GateTheme = 1;
constexpr int GateRootNode = 936001;  // nothing leads to it

// Each static walk puts the account in a named state, sends the requests that lead up to the
// tested one with plain Send, and sends the tested one through SendThrough with the failure armed.
// What it returns says whether that request got through, and ExpectIrregularAgreement takes that
// as its argument. A walk whose groundwork fails returns false early. The walks take the fixture
// as a parameter so that a table of plain function pointers can hold them.
class IrregularFaults : public RequestFaultTest<IrregularFaults> {
protected:
    // No state is loaded here, because the walks need different ones: a walk has to call StartAs,
    // directly or through ThemeStarted, before it reads anything of the player's.
    IrregularFaults() : RequestFaultTest("irregular") {}

public:
    using ServerTest::SignIn;

    // The order matters: the server's state is replaced first, then the account is loaded from it,
    // and only then are the chase, board and gate data asked for. OwnBoss, Team and Route read
    // what these answers leave in the client, so they may be called only after this.
    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_IrregularInfo{}));
        EXPECT_TRUE(Send(CWebREQ_MonadGateInfo{}));
    }

    // Apply stands for what a panel does to the client's model with the server's answer. Most
    // walks leave it out and pass nullptr; Spring, Recovery and Reset hand in a lambda that takes
    // the answer.
    template <class R, class Apply = std::nullptr_t>
    bool SendThrough(R request, const RequestFailure& failure, Apply apply = nullptr) {
        // The count is taken before sending and compared afterwards, so only a restart caused by
        // this request leads to a new sign-in. The sign-in has to come before the return, since
        // the agreement check that follows sends further requests.
        const int restarts = Screen->Restarts;
        const bool sent = SendFailing(std::move(request), failure, apply).sent;
        if (Screen->Restarts != restarts) SignIn();
        return sent;
    }

    /// The player's own boss of the first chase row.
    static std::string OwnBoss() {
        // The UID is looked up in the client's list of bosses in progress, and the first entry of
        // chase 1 wins. With no such entry the result is an empty string, so callers that need a
        // number use ParseInt64 with 0 as the fallback.
        for (const auto& boss : CDataManager::IrregularData()->m_ChaseProgressBossList)
            if (boss.ChaseID == 1) return boss.BossUID;
        return {};
    }

    /// Sweeps the player's own boss that many times, with the chase decks listed first as the window does.
    static bool SweepOwnBoss(IrregularFaults& test, int count) {
        EXPECT_TRUE(test.Send(CWebREQ_IrregularChaseSaveDeckInfo{}));
        CWebREQ_IrregularChaseSweep sweep;
        sweep.BossUID = ParseInt64(OwnBoss()).value_or(0);
        sweep.Count = count;
        // This goes out by plain Send, with no failure armed, because the sweep is only groundwork
        // for HuntReward and BossEnd. The Sweep walk builds its own request for that reason.
        return static_cast<bool>(test.Send(sweep));
    }

    // Heroes are left out for a node that is simply taken, as in Strongbox; Spring names the hero
    // to be treated.
    static CWebREQ_IrregularInfiltrateGetNode Node(int id, std::vector<std::string> heroes = {}) {
        CWebREQ_IrregularInfiltrateGetNode request;
        request.NodeID = id;
        request.CharUIDList = std::move(heroes);
        return request;
    }

    // Held is const and sends nothing, so the figure is fetched by the refresh in
    // ExpectIrregularAgreement and kept here for it. It stays -1 when the list fails or has no row
    // for chase 1, which keeps "no deck saved" apart from a deck saved with 0 damage.
    int SavedDamage = -1;  ///< of the first chase's deck, as the server last listed it

    // Everything compared is written into one labelled line, so a failed comparison prints both
    // lines and the differing label shows what went wrong. A new value needs its label and its
    // argument at the same position, since the placeholders are filled in order.
    std::string Held() const {
        const auto irregular = CDataManager::IrregularData();
        const auto gate = CDataManager::MonadGateData();
        const CInfiltrate& board = CPlayer::Infiltrate();
        // -1 means that the client holds no boss of its own in chase 1, which is a different
        // outcome from a boss beaten down to 0.
        int bossHP = -1;
        if (const auto boss = irregular->GetChaseBossData(ParseInt64(OwnBoss()).value_or(0))) bossHP = boss->BossHP;
        int items = 0;
        // Stacks are added up, and an entry without an item counts as 0. Two stacks of 2 and 3
        // therefore read as "items 5".
        for (const auto& [id, item] : board.m_ItemDic) items += item ? item->m_nCount : 0;
        int antibody = 0;
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas) antibody += hero->UsedAntiBody;
        std::string deck;
        // The deck may be missing, for instance when no run is under way, and then the text ends
        // in an empty list. Hero IDs are written in deck order, so the same heroes in other places
        // count as a difference.
        if (const auto* team = gate->GetNodeDeck(0))
            for (const int id : team->CharList) deck += fmt::format("{} ", id);
        return fmt::format(
            "tickets {} chase points {} hunts {} boss {} infiltrate points {} items {} nodes {} antibody {} "
            "gate points {} enchants {} grade {} stamina {} gate coins {} route {} visits {} run artifacts {} "
            "crystals {} saved damage {} run heroes {} cubes left {} run deck {}",
            CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_IRREGULAR_CHASE),
            CPlayer::GetAssetQuantity(ASSET_TYPE::AT_IRREGULAR_CHASE_1), irregular->m_dicChaseInfo.size(), bossHP,
            CPlayer::GetAssetQuantity(ASSET_TYPE::AT_IRREGULAR_INFILTRATE), items, board.m_NodeDataDic.size(), antibody,
            CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MONAD_GATE_ENHANCE_ASSET_1), gate->GetTotalEnchantCount(),
            gate->GetGrade(), CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA),
            CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1), gate->GetRouteID(),
            gate->Nodes().size(), gate->GetArtifactsTempletInNode().size(),
            CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL) + CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE),
            SavedDamage, gate->GetMonadCharacterAllDataList().size(), gate->GetRemainCount(), deck);
    }

    // Two snapshots are taken around a fresh load of the account. Both follow the same refresh, so
    // a difference comes from something the client had wrong before the load. A client that had
    // kept 3 tickets where the server has 2 would give "tickets 3" and then "tickets 2".
    void ExpectIrregularAgreement(bool sent) {
        const auto refresh = [this] {
            EXPECT_TRUE(Send(CWebREQ_IrregularInfo{}));
            EXPECT_TRUE(Send(CWebREQ_MonadGateInfo{}));
            // Cleared on each refresh, or a damage figure from the first could survive into the
            // second snapshot and hide that the server no longer lists the deck.
            SavedDamage = -1;
            const auto decks = Send(CWebREQ_IrregularChaseSaveDeckInfo{});
            EXPECT_TRUE(decks);
            if (decks)
                for (const auto& deck : decks->IrregularChaseSaveDeckList)
                    if (deck.ChaseID == 1) SavedDamage = deck.Damage;
            // Done after the gate's info has been answered and in both refreshes alike, so that
            // both snapshots read the gate under the same theme.
            CDataManager::MonadGateData()->SetCacheTheme(GateTheme);
        };
        refresh();
        const std::string held = Held();
        LoadAccount();
        refresh();
        // A request that did not get through may have been carried out by the server without the
        // client learning of it, and then the first snapshot may rightly lag behind. The lines are
        // compared only when the answer arrived; the general agreement check runs in both cases.
        if (sent) EXPECT_EQ(held, Held());
        ExpectAgreement();
    }

    // The chase

    static bool Post(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        CWebREQ_IrregularChasePost post;
        post.ChaseID = 1;
        return test.SendThrough(post, failure);
    }
    static bool Share(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        CWebREQ_IrregularChaseVisible share;
        share.BossUID = OwnBoss();
        return test.SendThrough(share, failure);
    }
    static bool Sweep(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        // The decks are listed outside the armed failure, so the fault falls on the sweep and not
        // on the list before it.
        EXPECT_TRUE(test.Send(CWebREQ_IrregularChaseSaveDeckInfo{}));
        CWebREQ_IrregularChaseSweep sweep;
        sweep.BossUID = ParseInt64(OwnBoss()).value_or(0);
        sweep.Count = 2;
        return test.SendThrough(sweep, failure);
    }
    static bool GiveUp(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        CWebREQ_IrregularChaseBossGiveUp giveUp;
        giveUp.BossUID = OwnBoss();
        return test.SendThrough(giveUp, failure);
    }

    /// The bosses open to the player in the first chase, as the board lists them, without the request lock.
    static bool BossList(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        CWebREQ_IrregularChaseBossList list;
        list.GroupID = 1;
        list.UseRequestLock = false;
        return test.SendThrough(list, failure);
    }
    /// The player's own boss with its hunters, as the board asks for it before a give-up.
    static bool BossInfo(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        CWebREQ_IrregularChaseBossInfo info;
        info.BossUID = OwnBoss();
        info.UseRequestLock = false;
        return test.SendThrough(info, failure);
    }

    static bool Exchange(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        CWebREQ_IrregularChaseExchange exchange;
        exchange.ExchangeIDList = {8700401, 8700402};
        return test.SendThrough(exchange, failure);
    }
    /// The rewards of the player's own boss, swept down to its end first.
    static bool HuntReward(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        // The boss has to be finished before its end can be collected, and its end collected
        // before the reward is asked for. If the sweeps fail there is nothing to test, and false
        // skips the snapshot comparison.
        if (!SweepOwnBoss(test, 4)) return false;
        CWebREQ_IrregularChaseBossEnd end;
        end.BossUIDList = {OwnBoss()};
        EXPECT_TRUE(test.Send(end));
        CWebREQ_IrregularChaseReward reward;
        // The UID is reused from the request before, not looked up again, because the boss may
        // have left the list of those in progress once its end is collected.
        reward.BossUIDList = end.BossUIDList;
        return test.SendThrough(reward, failure);
    }

    /// A ticket asked back after two were spent on a post, with no stamina spent since.
    static bool RestoreTicket(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        CWebREQ_IrregularChasePost post;
        post.ChaseID = 2;
        EXPECT_TRUE(test.Send(post));
        return test.SendThrough(CWebREQ_IrregularRestoreTicket{}, failure);
    }
    /// The player's own boss swept down to its end, then its end collected.
    static bool BossEnd(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        // The same road as HuntReward, one step shorter: here collecting the end is the request
        // that is failed.
        if (!SweepOwnBoss(test, 4)) return false;
        CWebREQ_IrregularChaseBossEnd end;
        end.BossUIDList = {OwnBoss()};
        return test.SendThrough(end, failure);
    }
    /// The team of the first hunt, after a battle against the player's own boss, saved with the damage it did.
    static std::vector<std::string> Team() {
        // Takes the first four heroes in the inventory's order, or fewer if fewer are owned.
        // SaveDeck calls it twice, for the battle and for the save, and gets the same team as long
        // as the inventory has not changed in between.
        std::vector<std::string> team;
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if (team.size() < 4) team.push_back(std::to_string(uid));
        return team;
    }
    static bool SaveDeck(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        CWebREQ_IrregularChaseStart start;
        start.BossUID = ParseInt64(OwnBoss()).value_or(0);
        start.Deck.CharList = Team();
        // A deck is saved after a battle, so the battle is started and completed first, and the
        // save repeats the damage of 20000 and the team it was fought with. When the save is kept,
        // the refresh finds chase 1 in the list and Held reads "saved damage 20000".
        if (!test.Send(start)) return false;
        CWebREQ_IrregularChaseComplete complete;
        complete.TotalDamage = 20000;
        complete.ClearTurn = 10;
        if (!test.Send(complete)) return false;
        CWebREQ_IrregularChaseSaveDeck save;
        save.ChaseID = 1;
        save.Damage = 20000;
        save.DeckCharList = Team();
        return test.SendThrough(save, failure);
    }
    static bool LoadDeck(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("chase-hunting");
        CWebREQ_IrregularChaseLoadDeck load;
        load.ChaseID = 1;
        return test.SendThrough(load, failure);
    }

    // The infiltrate board

    static bool Strongbox(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("infiltrate-middle");
        return test.SendThrough(Node(2001), failure);
    }
    static bool Satellite(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("infiltrate-middle");
        return test.SendThrough(CWebREQ_ShopBuy(7897101, 1), failure);
    }
    static bool Spring(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("infiltrate-yard");
        std::vector<std::string> fought;
        // Only the first hero with antibody used is picked; the second condition stops the list
        // from growing past one.
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if (hero->UsedAntiBody > 0 && fought.empty()) fought.push_back(std::to_string(uid));
        // The recovery panel takes the spring's antibody off the heroes itself, once the server has answered.
        const int rate = IrregularTables::Instance().GetInfiltrateNodeTemplet(1005)->RecoveryRate;
        // The lambda copies the list and the rate, so it does not depend on this function's
        // locals. The figure is floored at 0: with a rate of 50, a hero at 30 goes to 0 and one at
        // 80 to 30. Without this step the client's antibody total would stay at its old value and
        // differ from the one read after the reload.
        return test.SendThrough(Node(1005, fought), failure, [fought, rate](const auto&) {
            for (const std::string& uid : fought)
                if (const auto hero = CPlayer::CharacterInventory().GetCharacter(std::stoll(uid)))
                    hero->UsedAntiBody = std::max(0, hero->UsedAntiBody - rate);
        });
    }

    static bool TalkEvents(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("infiltrate-middle");
        return test.SendThrough(CWebREQ_IrregularInfiltrateSetNodeEvent{}, failure);
    }
    /// A serum bought and given to a hero who has fought; the panel takes the antibody off once the server answers.
    static bool Recovery(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("infiltrate-middle");
        // The serum has to be in the player's hands before it can be used, so it is bought without
        // a fault; if that fails the walk ends here.
        if (!test.Send(CWebREQ_ShopBuy(7897105, 1))) return false;
        std::string fought;
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if (hero->UsedAntiBody > 0 && fought.empty()) fought = std::to_string(uid);
        CWebREQ_IrregularInfiltrateRecovery recovery;
        recovery.CharUIDList = {fought};
        recovery.InfiltrateItemID = 401;
        // The amount for a serum comes from the game's configuration, unlike the spring's, which
        // comes from its node's row.
        const int value = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::ANTIBODY_RECOVERY_VALUE);
        return test.SendThrough(recovery, failure, [fought, value](const auto&) {
            if (const auto hero = CPlayer::CharacterInventory().GetCharacter(std::stoll(fought)))
                hero->UsedAntiBody = std::max(0, hero->UsedAntiBody - value);
        });
    }
    /// A board never begun, begun on its first floor; the hub gives the answer to the board.
    static bool Reset(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("road");
        CWebREQ_IrregularInfiltrateReset reset;
        reset.UseRequestLock = false;
        // The request does not fill the board by itself, so the answer is passed to Init here in
        // the hub's place.
        return test.SendThrough(reset, failure, [](const auto& fresh) { CPlayer::Infiltrate().Init(fresh); });
    }

    // The monad gate

    static bool Grade(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("monad-gate");
        CWebREQ_MonadGateGradeChange grade;
        grade.ThemeID = GateTheme;
        grade.Grade = 2;
        return test.SendThrough(grade, failure);
    }
    /// A route of the first theme started with the player's first hero.
    static CWebREQ_MonadGateRouteStart Route() {
        CWebREQ_MonadGateRouteStart route;
        route.RouteID = 936101;
        // The gate's requests name heroes by their ID, while the chase and the board use the UID
        // as text. At least one hero must be owned, since the first entry is read without a check.
        route.CharIDList = {CPlayer::CharacterInventory().Datas.begin()->second->ID()};
        return route;
    }
    // Loads the gate's state and starts the theme with no failure armed. A refused start is
    // reported here as a test failure, and the false lets the calling walk stop before it sends
    // requests that depend on the theme.
    bool ThemeStarted() {
        StartAs("monad-gate");
        CWebREQ_MonadGateThemeStart theme;
        theme.ThemeID = GateTheme;
        const bool started = bool(Send(theme));
        EXPECT_TRUE(started);
        return started;
    }
    static bool RouteStart(IrregularFaults& test, const RequestFailure& failure) {
        if (!test.ThemeStarted()) return false;
        return test.SendThrough(Route(), failure);
    }
    /// The route's first node past its start, an artifact cell.
    static bool FirstNode(IrregularFaults& test, const RequestFailure& failure) {
        // Getting there must work: only the node's own request is failed.
        if (!test.ThemeStarted()) return false;
        EXPECT_TRUE(test.Send(Route()));
        // The battles are changed on the server after the route has begun, so the client must ask
        // for the gate's info again to see them before it enters a node.
        test.Local.PutInState(CPlayer::UserUID(), "monad-gate-plain-battles");
        EXPECT_TRUE(test.Send(CWebREQ_MonadGateInfo{}));
        CWebREQ_MonadGateGetNode node;
        node.NodeID = 936301;
        node.RowIndex = 4;
        node.StageID = 936401;
        return test.SendThrough(node, failure);
    }
    static CWebREQ_MonadGateGetNode GateNode(int nodeID, int row, int stageID) {
        CWebREQ_MonadGateGetNode node;
        node.NodeID = nodeID;
        // Rows are counted from 1 in the walks and from 0 in the request: row 5 is sent as
        // RowIndex 4, the same value that FirstNode writes out by hand. Row 0 would wrap round to
        // 255 in the unsigned byte.
        node.RowIndex = uint8_t(row - 1);
        node.StageID = stageID;
        return node;
    }
    /// One of the artifacts that the route's first artifact node offers.
    static bool Artifact(IrregularFaults& test, const RequestFailure& failure) {
        if (!test.ThemeStarted()) return false;
        EXPECT_TRUE(test.Send(Route()));
        test.Local.PutInState(CPlayer::UserUID(), "monad-gate-plain-battles");
        EXPECT_TRUE(test.Send(CWebREQ_MonadGateInfo{}));
        EXPECT_TRUE(test.Send(GateNode(936301, 5, 936401)));
        // The second node is the one that makes the offer, so without it there is no artifact to
        // take, and the walk stops if it cannot be entered.
        if (!test.Send(GateNode(936302, 5, 936407))) return false;
        CWebREQ_MonadGateGetArtifact take;
        take.ThemeID = GateTheme;
        take.SelectArtifactID = 936211;
        return test.SendThrough(take, failure);
    }
    /// The ending of a route, taken with its rewards.
    static bool Ending(IrregularFaults& test, const RequestFailure& failure) {
        // The state already stands close to the end of a route, so one node leads to the ending.
        // The preview is asked for before the route is completed, and must succeed here;
        // RewardPreview is the walk that fails it.
        test.StartAs("monad-gate-ending");
        if (!test.Send(GateNode(936308, 5, 936409))) return false;
        EXPECT_TRUE(test.Send(CWebREQ_MonadGateRouteRewardPreview{}));
        CWebREQ_MonadGateRouteComplete complete;
        complete.IsGetReward = true;
        return test.SendThrough(complete, failure);
    }
    /// A route begun with the plain battles drawn, for the walks that go on from its start.
    bool RouteBegun() {
        if (!ThemeStarted()) return false;
        EXPECT_TRUE(Send(Route()));
        Local.PutInState(CPlayer::UserUID(), "monad-gate-plain-battles");
        return bool(Send(CWebREQ_MonadGateInfo{}));
    }
    /// The team the client records as a node battle begins: the run's one hero.
    static CWebREQ_MonadGateDeckUpdate Won() {
        CWebREQ_MonadGateDeckUpdate team;
        // The hero is read from the client's run data, so a route must have begun, or the list has
        // no first entry. The team is sent as four places, with 0 in the three left over.
        team.CharIDList = {CDataManager::MonadGateData()->GetMonadCharacterAllDataList().front().CharID, 0, 0, 0};
        return team;
    }
    static bool DeckUpdate(IrregularFaults& test, const RequestFailure& failure) {
        // The steps run from left to right and stop at the first that fails, so a node is never
        // entered on a route that did not begin.
        if (!test.RouteBegun() || !test.Send(GateNode(936301, 5, 936401))) return false;
        return test.SendThrough(Won(), failure);
    }
    /// Past the battle in row 3 to the cube board behind it, whose reward cube is opened.
    static bool Cube(IrregularFaults& test, const RequestFailure& failure) {
        if (!test.RouteBegun() || !test.Send(GateNode(936301, 5, 936401)) || !test.Send(Won())) return false;
        // The way runs from node 936301 in row 5 to 936302 and 936303, both in row 3. The cube can
        // be opened only once the last of these has been entered.
        if (!test.Send(GateNode(936302, 3, 936402)) || !test.Send(GateNode(936303, 3, 936408))) return false;
        CWebREQ_MonadGateCubeSelect open;
        open.PositionGroupID = 3;
        return test.SendThrough(open, failure);
    }
    /// A reinforcement: an owned hero outside the run.
    static bool Join(IrregularFaults& test, const RequestFailure& failure) {
        if (!test.RouteBegun()) return false;
        const int member = CDataManager::MonadGateData()->GetMonadCharacterAllDataList().front().CharID;
        CWebREQ_MonadGateCharacterJoin join;
        // The loop takes the first owned hero whose ID differs from that of the run's hero, and
        // the test for an empty list keeps it to one.
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if (hero->ID() != member && join.CharIDList.empty()) join.CharIDList.push_back(hero->ID());
        return test.SendThrough(join, failure);
    }
    /// The weekly mission of three nodes passed, claimed after the fourth.
    static bool WeeklyMission(IrregularFaults& test, const RequestFailure& failure) {
        if (!test.RouteBegun() || !test.Send(GateNode(936301, 5, 936401)) || !test.Send(Won())) return false;
        // With node 936301 before them, these three make four nodes entered, one more than the
        // mission asks for, so its count is reached before the claim is sent.
        for (const auto& node : {GateNode(936302, 3, 936402), GateNode(936303, 3, 936408), GateNode(936304, 4, 936402)})
            if (!test.Send(node)) return false;
        CWebREQ_MissionTaskReward claim;
        claim.Type = MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_WEEKLY;
        claim.TaskIDList = {936911};
        return test.SendThrough(claim, failure);
    }
    static bool RewardPreview(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("monad-gate-ending");
        if (!test.Send(GateNode(936308, 5, 936409))) return false;
        return test.SendThrough(CWebREQ_MonadGateRouteRewardPreview{}, failure);
    }
    static bool ResetAll(IrregularFaults& test, const RequestFailure& failure) {
        // Sent with the theme started but no route under way.
        if (!test.ThemeStarted()) return false;
        return test.SendThrough(CWebREQ_MonadGateRouteResetAll{}, failure);
    }
    static bool Enchant(IrregularFaults& test, const RequestFailure& failure) {
        test.StartAs("monad-gate");
        CWebREQ_MonadGateEnchant enchant;
        // Since nothing leads to this node, it can be bought without any other having been bought
        // before it.
        enchant.EnchantID = GateRootNode;
        return test.SendThrough(enchant, failure);
    }
};

using IrregularRequest = AgreedRequest<IrregularFaults>;

// A new walk runs only once it is listed here. GoogleTest wants distinct case names made of
// letters, digits and underscores, so names should keep to that form.
const IrregularRequest IrregularRequests[] = {
    {"ChasePost", IrregularFaults::Post},
    {"ChaseShare", IrregularFaults::Share},
    {"ChaseSweep", IrregularFaults::Sweep},
    {"ChaseGiveUp", IrregularFaults::GiveUp},
    {"ChaseBossList", IrregularFaults::BossList},
    {"ChaseBossInfo", IrregularFaults::BossInfo},
    {"ChaseExchange", IrregularFaults::Exchange},
    {"ChaseHuntReward", IrregularFaults::HuntReward},
    {"ChaseRestoreTicket", IrregularFaults::RestoreTicket},
    {"ChaseBossEnd", IrregularFaults::BossEnd},
    {"ChaseSaveDeck", IrregularFaults::SaveDeck},
    {"ChaseLoadDeck", IrregularFaults::LoadDeck},
    {"InfiltrateStrongbox", IrregularFaults::Strongbox},
    {"InfiltrateSatellite", IrregularFaults::Satellite},
    {"InfiltrateSpring", IrregularFaults::Spring},
    {"InfiltrateTalkEvents", IrregularFaults::TalkEvents},
    {"InfiltrateRecovery", IrregularFaults::Recovery},
    {"InfiltrateReset", IrregularFaults::Reset},
    {"MonadGateGrade", IrregularFaults::Grade},
    {"MonadGateEnchant", IrregularFaults::Enchant},
    {"MonadGateRouteStart", IrregularFaults::RouteStart},
    {"MonadGateFirstNode", IrregularFaults::FirstNode},
    {"MonadGateArtifact", IrregularFaults::Artifact},
    {"MonadGateEnding", IrregularFaults::Ending},
    {"MonadGateDeckUpdate", IrregularFaults::DeckUpdate},
    {"MonadGateCube", IrregularFaults::Cube},
    {"MonadGateJoin", IrregularFaults::Join},
    {"MonadGateWeeklyMission", IrregularFaults::WeeklyMission},
    {"MonadGateRewardPreview", IrregularFaults::RewardPreview},
    {"MonadGateResetAll", IrregularFaults::ResetAll},
};

// The parameter type is built on IrregularFaults and its walks, so the parameters are added in a
// class derived from it once it is complete.
class IrregularFault : public IrregularFaults,
                       public testing::WithParamInterface<std::tuple<IrregularRequest, RequestFailure>> {};

TEST_P(IrregularFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    // The walk runs first, as the argument of the check, and its result decides whether the two
    // snapshots are compared.
    ExpectIrregularAgreement(request.walk(*this, failure));
}

// Each of the 30 walks is paired with each failure, so one more entry in RequestFailures adds 30
// cases.
INSTANTIATE_TEST_SUITE_P(Irregular, IrregularFault,
                         testing::Combine(testing::ValuesIn(IrregularRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
