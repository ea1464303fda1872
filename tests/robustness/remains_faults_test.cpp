// Each request of the remains, sent by the remains' own senders and failed in each way a network or a server fails:
// the player is told or the request is sent again, and afterwards the run that the client holds (the party's place,
// wounds and weight, the turn, the artifacts and the offer, the records of the cells in question, the floors open and
// their weekly rewards) is the one that the server gives when the remains are entered again.

#include "data/modes/remains_tables.h"
#include "features/remains/remains_data_manager.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/messages/dungeon_progress_messages.h"
#include "request_faults.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr int BoardFloor = 3701, SkipFloor = 3711;
constexpr int BoardCannon = 1083, BoardRock = 1086, BoardHeavyWeight = 1070, BoardBesideBalance = 1071,
              BoardBalance = 1072, BoardBalanceBlock = 1095;
constexpr int BoardBrazier = 1076, BoardLaserDoor = 1134, BoardFirstMirror = 1102, BoardArtifactCell = 1039,
              BoardBox = 1020;
constexpr int SkipFoe = 1008, SkipFoeDungeon = 3711101;

class RemainsFault;

class RemainsFaults : public RequestFaultTest<RemainsFaults> {
protected:
    RemainsFaults() : RequestFaultTest("remains") {}

    static CPveRemainsDataManager& Remains() { return CPveRemainsDataManager::Instance(); }

    /// The account put in that state, and the remains entered as the floor list and the board enter them: the floors
    /// read, and the run of that floor taken up where the server has it.
    void StartAs(const char* state, int floorID = BoardFloor) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        Enter(floorID);
    }

    void Enter(int floorID) {
        m_FloorID = floorID;
        const auto read = std::make_shared<bool>();
        Remains().Initialize(true, [read] { *read = true; });
        EXPECT_TRUE(RunUntil([&] { return *read; })) << "the floors were not read";
        std::vector<Handle<Node>> rooms;
        Remains().LoadMap(floorID, rooms);
        if (!Remains().IsRemainsPlaying() || Remains().GetPlayingFloorID() != floorID) return;
        *read = false;
        Remains().RequestRemainsStart(floorID, true, [read] { *read = true; });
        EXPECT_TRUE(RunUntil([&] { return *read; })) << "the run was not taken up";
    }

    /// Sends a request of the setting up, which must succeed, and applies it as the board's senders do.
    template <class R>
    void Setup(R request) {
        request.FloorID = m_FloorID;
        ASSERT_TRUE(Send(std::move(request))) << R::Path;
    }
    void Walk(std::vector<int> cells, int action = 0) {
        const auto done = std::make_shared<bool>();
        Remains().ReqestMoveCell(m_FloorID, std::move(cells), action, [done](auto answer) { *done = bool(answer); });
        ASSERT_TRUE(RunUntil([&] { return *done; })) << "the walk was refused";
    }

    /// Runs one of the remains' sends with the fault armed on its request, answering yes to every question. `send` is
    /// given a flag to set once its answer has been taken; a sender that calls back only on success never sets it when
    /// the request fails, so the run ends once the player has been told and the network is quiet again.
    void RunFailing(std::string_view request, const std::function<void(std::shared_ptr<bool>)>& send,
                    const RequestFailure& failure) {
        const std::string path(request);
        const int before = Local.Count(path);
        const int restarts = Screen->Restarts;
        Local.Inject({path, failure.kind, failure.value, 1});
        const auto done = std::make_shared<bool>();
        send(done);
        bool told = false;
        const auto answerPrompts = [&] { told |= Screen->PressAll(true); };
        (void)RunUntil([&] {
            answerPrompts();
            return *done;
        });
        // Whatever the failure set going (a reload of the account after an unreadable answer) is let run out.
        (void)RunUntil(
            [&] {
                answerPrompts();
                return false;
            },
            3);
        EXPECT_TRUE(*done || told) << path << " neither ended nor told the player";
        EXPECT_TRUE(told || Local.Count(path) - before > 1)
            << path << ": the player heard nothing of the failure, and nothing was sent again";
        Local.ClearFaults();
        TakeError("");
        if (Screen->Restarts != restarts) {
            SignIn();
            Enter(m_FloorID);
        }
    }

    /// What the remains' windows and board show of the account: the run, its artifacts and offer, the records of the
    /// cells that the case watches, and the floors open with their rare boxes and weekly rewards.
    std::string Held(const std::vector<int>& cells) {
        CPveRemainsDataManager& remains = Remains();
        std::string held;
        if (remains.IsRemainsPlaying()) {
            CRemainsPlayData& play = *remains.PlayInfo;
            held += fmt::format("floor {} at {} turn {} weight {} fire {} party {} hp {}", play.FloorID, play.NodeID,
                                remains.ResultTurnCount, play.Weight, play.BrazierTurn, fmt::join(play.CharList(), ","),
                                fmt::join(play.HPList(), ","));
        } else {
            held += "no run";
        }
        std::vector<std::string> artifacts;
        for (const WSArtifactData& artifact : remains.ArtifactList)
            artifacts.push_back(fmt::format("{}:{}:{}", artifact.ArtifactUID, artifact.ArtifactID, artifact.State));
        std::ranges::sort(artifacts);
        held += fmt::format(" artifacts {}", fmt::join(artifacts, ","));
        std::vector<int> offer;
        for (const WSArtifactData& artifact : remains.GetSelectArtifact()) offer.push_back(artifact.ArtifactID);
        held += fmt::format(" offer {}", fmt::join(offer, ","));
        for (const int cell : cells) {
            const WSRemainsNodeData* node = remains.GetNodeData(cell);
            held += node ? fmt::format(" cell {}:{}:{}:{}", cell, node->ActionType, node->Rotation, node->Value)
                         : fmt::format(" cell {}:-", cell);
        }
        for (const int floorID : RemainsTables::Instance().GetAllPveRemainArea())
            if (const auto floor = remains.GetRemainsData(floorID))
                held += fmt::format(" open {}:{}:{}", floorID, floor->OpenBoxRare, floor->IsAdditionReward);
        return held;
    }

    /// The remains are entered again, which reads them from the server: what they then show is what the client held.
    void ExpectRemainsAgreement(const std::vector<int>& cells) {
        const std::string held = Held(cells);
        Enter(m_FloorID);
        EXPECT_EQ(held, Held(cells)) << "the client's remains differ from the server's";
        ExpectAgreement();
    }

    std::vector<int64_t> Heroes(size_t count) const {
        std::vector<int64_t> uids;
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if (uids.size() < count) uids.push_back(uid);
        return uids;
    }

    int m_FloorID = BoardFloor;

    friend class RemainsFault;
};

struct RemainsRequest {
    const char* name;
    std::vector<int> cells;  ///< whose records the case compares
    void (*walk)(RemainsFaults& test, const RequestFailure& failure);
};

template <class R>
R RemainsCell(int floorID, int cell) {
    R request;
    request.FloorID = floorID;
    request.NodeID = cell;
    return request;
}

class RemainsFault : public RemainsFaults,
                     public testing::WithParamInterface<std::tuple<RemainsRequest, RequestFailure>> {
public:
    using Test = RemainsFaults;
    using Done = std::shared_ptr<bool>;

    /// A new run of the sample floor, with a party of two.
    static void Start(Test& test, const RequestFailure& failure) {
        test.StartAs("road");
        const auto deck = MakeShared<CCharacterDeck>();
        const auto heroes = test.Heroes(2);
        for (size_t slot = 0; slot < heroes.size(); ++slot) deck->AddCharactrer(int(slot), heroes[slot]);
        CPlayer::Deck().SetRemainDeck(deck);
        test.RunFailing(
            CWebREQ_RemainsStart::Path,
            [](Done done) { Remains().RequestRemainsStart(BoardFloor, false, [done] { *done = true; }); }, failure);
    }

    /// The floors that the account has come to are opened.
    static void Open(Test& test, const RequestFailure& failure) {
        test.StartAs("road");
        test.RunFailing(
            CWebREQ_RemainsOpen::Path,
            [](Done done) { RunDetached(Remains().CheckNewAreaOpen(false, [done] { *done = true; })); }, failure);
    }

    /// Three cells along the first row, and onto the box beside them, which pays.
    static void Move(Test& test, const RequestFailure& failure) {
        test.StartAs("remains-run");
        test.RunFailing(
            CWebREQ_RemainsMove::Path,
            [](Done done) {
                Remains().ReqestMoveCell(BoardFloor, {1002, 1003, 1004}, BoardBox, [done](auto) { *done = true; });
            },
            failure);
    }

    /// The cannon, turned to face the rock over cells walked, breaks it.
    static void Fire(Test& test, const RequestFailure& failure) {
        test.StartAs("remains-weights");
        auto turn = RemainsCell<CWebREQ_RemainsActionRotation>(BoardFloor, BoardCannon);
        turn.Rotation = 2;
        test.Setup(turn);
        test.Walk({1084, 1085});
        test.Walk({1084});
        test.RunFailing(
            CWebREQ_RemainsAction::Path,
            [](Done done) { Remains().ReqestActionCell(BoardFloor, {BoardCannon}, [done](auto) { *done = true; }); },
            failure);
    }

    /// The heavy weight carried onto the balance; the board takes the answer's run and records.
    static void BeamBalance(Test& test, const RequestFailure& failure) {
        test.StartAs("remains-weights");
        test.Walk({}, BoardHeavyWeight);
        test.Walk({BoardBesideBalance});
        test.RunFailing(
            CWebREQ_RemainsActionBeamBalance::Path,
            [](Done done) {
                CNetwork::Request(RemainsCell<CWebREQ_RemainsActionBeamBalance>(BoardFloor, BoardBalance),
                                  [done](Shared<CWebRES_RemainsActionBeamBalance> answer) {
                                      if (answer->PlayInfo) Remains().SetPlayInfo(*answer->PlayInfo);
                                      Remains().UpdateNodeList(answer->NodeList);
                                      *done = true;
                                  });
            },
            failure);
    }

    static void TakeFire(Test& test, const RequestFailure& failure) {
        test.StartAs("remains-braziers");
        test.RunFailing(
            CWebREQ_RemainsActionBrazier::Path,
            [](Done done) { Remains().ReqestActionBrazier(BoardFloor, BoardBrazier, [done](auto) { *done = true; }); },
            failure);
    }

    /// The door of two beams, with both lasers turned through their mirrors onto it.
    static void OpenLaserDoor(Test& test, const RequestFailure& failure) {
        test.StartAs("remains-lasers");
        const auto turn = [&](int cell, int rotation) {
            auto request = RemainsCell<CWebREQ_RemainsActionRotation>(BoardFloor, cell);
            request.Rotation = uint8_t(rotation);
            test.Setup(request);
        };
        test.Walk({1114, 1113, 1101});
        turn(BoardFirstMirror, 1);
        test.Walk({1100, 1099});
        turn(1098, 2);
        test.Walk({1100, 1101, 1113, 1114, 1115});
        turn(1116, 6);
        test.Walk({1127, 1128, 1129, 1130, 1131, 1132});
        turn(1121, 5);
        test.RunFailing(
            CWebREQ_RemainsActionLaserDoor::Path,
            [](Done done) {
                Remains().ReqestOpenLaserDoor(BoardFloor, BoardLaserDoor, [done](auto) { *done = true; });
            },
            failure);
    }

    /// The first mirror turned one step from its first way.
    static void Rotation(Test& test, const RequestFailure& failure) {
        test.StartAs("remains-lasers");
        test.Walk({1114, 1113, 1101});
        test.RunFailing(
            CWebREQ_RemainsActionRotation::Path,
            [](Done done) {
                Remains().RequestRotationCell(BoardFloor, 1, BoardFirstMirror, 0, [done](auto) { *done = true; });
            },
            failure);
    }

    /// The second of the three artifacts that the artifact cell offers.
    static void SelectArtifact(Test& test, const RequestFailure& failure) {
        test.StartAs("remains-run");
        test.Walk({1002, 1003, 1004, 1005, 1006, 1007, 1023});
        test.Walk({}, BoardArtifactCell);
        ASSERT_EQ(Remains().GetSelectArtifact().size(), 3u);
        test.RunFailing(
            CWebREQ_RemainsSelectArtifact::Path,
            [](Done done) {
                const WSArtifactData picked = Remains().GetSelectArtifact().at(1);
                Remains().RequsetSelectArtifact(false, picked, picked, std::nullopt, BoardArtifactCell,
                                                [done](const std::string&) { *done = true; });
            },
            failure);
    }

    /// The weekly reward of the loop floor whose rare boxes are all open.
    static void SelectReward(Test& test, const RequestFailure& failure) {
        test.StartAs("remains-loop-clear", SkipFloor);
        test.RunFailing(
            CWebREQ_RemainsSelectReward::Path,
            [](Done done) { Remains().RequestWeekRemainReward(1000007, [done](const auto&) { *done = true; }); },
            failure);
    }

    /// A new run of the first loop floor, which the party has outgrown.
    static void StartLoop(Test& test) {
        test.StartAs("remains-loop-skip", SkipFloor);
        CWebREQ_RemainsStart start;
        start.New = 1;
        for (const int64_t hero : test.Heroes(2)) start.CharList.push_back(std::to_string(hero));
        test.Setup(start);
        test.Enter(SkipFloor);
    }

    /// The loop floor's first foe passed by; the board takes the won battle's offer as a battle's.
    static void SkipDungeon(Test& test, const RequestFailure& failure) {
        StartLoop(test);
        Remains().SetBattleActionNode(SkipFoe);
        test.RunFailing(
            CWebREQ_RemainsSkipDungeon::Path,
            [](Done done) {
                RunDetached(RequestBuilders::CoReqRemainsSkipDungeon(
                    SkipFloor, SkipFoe, SkipFoeDungeon, [done](Shared<CWebRES_RemainsSkipDungeon> answer) {
                        *done = true;
                        if (!answer) return;
                        Remains().SetBattleClear(answer->GetSelectArtifactList());
                        // The passed foe's cell, taken up again, marks itself as the battle's cell does once won.
                        Remains().ChangeNodeActionData(
                            SkipFoe, Remains().IsSelectArtifactList() ? NAST_ACTION_2 : NAST_ACTION_COMPLETE);
                        Remains().ResetContinueNodeIdInfo();
                        Remains().Initialize(true);
                    }));
            },
            failure);
    }

    /// The loop floor skipped to its end for a ticket, with an artifact taken on the way; the board reads the floors
    /// again and hands the party the floor's skip artifacts in place of it.
    static void SkipNode(Test& test, const RequestFailure& failure) {
        StartLoop(test);
        CWebREQ_RemainsSkipDungeon pass;
        pass.FloorID = SkipFloor;
        pass.NodeID = SkipFoe;
        pass.DungeonID = SkipFoeDungeon;
        const auto passed = test.Send(pass);
        ASSERT_TRUE(passed && !passed->SelectArtifactList.empty());
        CWebREQ_RemainsSelectArtifact pick;
        pick.FloorID = SkipFloor;
        pick.PickArtifactID = passed->SelectArtifactList.front();
        ASSERT_TRUE(test.Send(pick));
        test.Enter(SkipFloor);
        test.RunFailing(
            CWebREQ_RemainsSkipNode::Path,
            [](Done done) {
                RunDetached(CPveRemainsDataManager::CoReqestSkipNode(
                    SkipFloor, Remains().GetTeamBattlePower(), [done](Shared<CWebRES_RemainsSkipNode> answer) {
                        if (!answer) {
                            *done = true;
                            return;
                        }
                        Remains().Initialize(true, [done] {
                            const RemainsTables& tables = RemainsTables::Instance();
                            if (const auto floor = tables.GetPveRemainsTemplet(SkipFloor))
                                Remains().SetSkipArtifacts(
                                    tables.GetPveRemainsSkipArtifactRewards(floor->SkipArtifactRewardGroupID));
                            *done = true;
                        });
                    }));
            },
            failure);
    }

    /// The run under way given up; the floor's opened boxes stay opened.
    static void Reset(Test& test, const RequestFailure& failure) {
        test.StartAs("remains-floors");
        test.RunFailing(
            CWebREQ_RemainsReset::Path,
            [](Done done) { Remains().RequestRemainsReset(BoardFloor, [done] { *done = true; }); }, failure);
    }
};

const RemainsRequest RemainsRequests[] = {
    {"Start", {1001}, RemainsFault::Start},
    {"Open", {}, RemainsFault::Open},
    {"Move", {1002, 1003, 1004}, RemainsFault::Move},
    {"Fire", {BoardRock}, RemainsFault::Fire},
    {"BeamBalance", {BoardBalance, BoardBalanceBlock}, RemainsFault::BeamBalance},
    {"TakeFire", {BoardBrazier}, RemainsFault::TakeFire},
    {"LaserDoor", {BoardLaserDoor}, RemainsFault::OpenLaserDoor},
    {"Rotation", {BoardFirstMirror}, RemainsFault::Rotation},
    {"SelectArtifact", {}, RemainsFault::SelectArtifact},
    {"SelectReward", {}, RemainsFault::SelectReward},
    {"SkipDungeon", {SkipFoe}, RemainsFault::SkipDungeon},
    {"SkipNode", {}, RemainsFault::SkipNode},
    {"Reset", {}, RemainsFault::Reset},
};

TEST_P(RemainsFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectRemainsAgreement(request.cells);
}

INSTANTIATE_TEST_SUITE_P(Remains, RemainsFault,
                         testing::Combine(testing::ValuesIn(RemainsRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

// The history of a dungeon's clears only reads: its failure is told or it is sent again, and it leaves nothing held.
class ClearDeckFault : public RequestFaultTest<ClearDeckFault>, public testing::WithParamInterface<RequestFailure> {
protected:
    ClearDeckFault() : RequestFaultTest("clear decks") {}
};

TEST_P(ClearDeckFault, IsToldOrSentAgain) {
    CWebREQ_DungeonClearDeckInfo request;
    request.DungeonID = 100101;
    SendFailing(request, GetParam());
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Remains, ClearDeckFault, testing::ValuesIn(RequestFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
