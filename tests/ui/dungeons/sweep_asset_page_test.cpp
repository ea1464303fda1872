// The resources page of the sweep popup: how many runs of the gold dungeon one sweep asks for, and which piece dungeons
// go along.

#include "base/format.h"
#include "engine/io/preferences.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "ui/controls/toggle.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/dungeons/sweep_reward_popup.h"
#include "ui/ui_test.h"

namespace {

constexpr const char* AssetSweepPath = "dungeon/useSweepTicket";
constexpr int AssetGoldLevel1 = 7910101;

struct SweepAssetPageTest : UITest {
    SweepAssetPageTest() {
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        Service.Answer(AssetSweepPath, "{}");
        // The first gold dungeon won, and its level known as the highest cleared; it has no star missions.
        CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
        dungeons.Initialize({{.DungeonID = AssetGoldLevel1, .ClearCount = 1}});
        dungeons.SetPveItems({MakeShared<CUIDungeonPveData>(
            DUNGEON_MODE::DM_GOLD,
            std::vector<WSPveInfo>{{.DungeonMode = int(DUNGEON_MODE::DM_GOLD), .DungeonLevel = 1}})});
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter({.UID = 71, .ID = 2000001, .Level = 10});
        CPlayer::SetSlotData({.SlotType = SLOT_TYPE::ST_DECK});
        CPlayer::Deck().CreateDeckList();
        CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
        const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
        deck->RemoveAll();
        deck->AddCharactrer(0, 71);
    }
    ~SweepAssetPageTest() override {
        CDungeonDataManager::Instance().Initialize({});
        CDungeonDataManager::Instance().SetPveItems({});
        for (auto& ticket : CPlayer::Tickets) ticket.reset();
        CPlayer::CharacterInventory().RemoveAll();
    }

    ScriptedService Service;
};

struct GoldRuns {
    int Held;
    int Runs;
};

struct SweepAssetGoldRuns : SweepAssetPageTest, testing::WithParamInterface<GoldRuns> {};

// One run costs one gold ticket: the sweep takes every ticket held, but never more than fifty runs.
TEST_P(SweepAssetGoldRuns, TheGoldDungeonRunsAsOftenAsItsTicketsPayUpToFifty) {
    CPlayer::SetTicket(
        {.TicketType = int(TICKET_TYPE::TICKET_GOLD), .Quantity = GetParam().Held, .ResetTime = "2030-01-01 00:00:00"});
    Ui().GetUI<CUIChallengeSweapPopup>()->Open();
    Play({"wait CUIChallengeSweapPopup/AssetPage", "tap CUIChallengeSweapPopup/AssetSweep"});
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests(AssetSweepPath).empty(); }));
    const auto sent = Service.Requests(AssetSweepPath);
    ASSERT_EQ(sent.size(), 1u) << "neither a farming nor a piece dungeon is ready";
    EXPECT_EQ(sent[0]["DungeonID"].AsInt64(), AssetGoldLevel1);
    EXPECT_EQ(sent[0]["Count"].AsInt64(), GetParam().Runs);
    EXPECT_EQ(sent[0]["DungeonMode"].AsInt64(), int(DUNGEON_MODE::DM_GOLD));
    EXPECT_EQ(sent[0]["DungeonLevel"].AsInt64(), 1);
}

INSTANTIATE_TEST_SUITE_P(Tickets, SweepAssetGoldRuns, testing::Values(GoldRuns{130, 50}, GoldRuns{30, 30}));

// The farming type kept on the device is chosen again at the next opening; one that names no type to choose falls back
// to the first. A tap on another type keeps that one by its name.
TEST_F(SweepAssetPageTest, TheKeptFarmingTypeIsChosenAgainAndAnUnknownOneFallsBackToTheFirst) {
    const auto popup = Ui().GetUI<CUIChallengeSweapPopup>();
    const auto on = [](int type) {
        const auto tab = Node::FindAnywhere(Format("CUIChallengeSweapPopup/Farming{0}", type), true);
        return tab && tab->GetComponent<CUIToggle>()->IsOn();
    };
    const struct {
        const char* kept;
        int chosen;
    } cases[] = {{"DFT_GEM", 3}, {"DFT_NONE", 1}, {"", 1}};
    for (const auto& c : cases) {
        Preferences().SetString("SWEEP_DUNGEON_FARMING_MODE", c.kept);
        popup->Open();
        Play({"wait CUIChallengeSweapPopup/AssetPage"});
        for (int type = 1; type <= 4; ++type) EXPECT_EQ(on(type), type == c.chosen) << c.kept << " " << type;
        if (&c != &cases[std::size(cases) - 1]) {
            popup->Close();
            Play({"gone CUIChallengeSweapPopup"});
        }
    }
    Play({"tap CUIChallengeSweapPopup/Farming2"});
    EXPECT_EQ(Preferences().GetString("SWEEP_DUNGEON_FARMING_MODE"), "DFT_GIFT");
    Preferences().SetString("SWEEP_DUNGEON_FARMING_MODE", "");
}

constexpr int EarthPieces = 8000021;
constexpr int EarthFirst = 2000009;  // three heroes of earth
constexpr int EarthSecond = 2000003;
constexpr int EarthThird = 2000008;

// Two rare targets of one element share its dungeon and take two of the day's three piece entries a run; the other
// target is of that element too, so it brings no dungeon of its own and nothing is asked.
struct SweepAssetPieces : SweepAssetPageTest {
    SweepAssetPieces() {
        CPlayer::SetUserUID(78);  // the piece targets are kept for each player
        CDungeonDataManager::Instance().SetDungeonData({.DungeonID = EarthPieces, .MissionClear = {}, .ClearCount = 1});
        CDungeonDataManager::SavePieceDungeonSweepSelectData({EarthFirst, EarthSecond}, EarthThird);
        CPlayer::SetTicket(
            {.TicketType = int(TICKET_TYPE::TICKET_GOLD), .Quantity = 10, .ResetTime = "2030-01-01 00:00:00"});
    }
    ~SweepAssetPieces() override {
        CDungeonDataManager::SavePieceDungeonSweepSelectData({0}, 0);
        CPlayer::PieceDungeonPlayCount = 0;
        CPlayer::SetUserUID(0);
    }

    std::vector<Json> Sweep() {
        Ui().GetUI<CUIChallengeSweapPopup>()->Open();
        Play({"wait CUIChallengeSweapPopup/AssetPage", "tap CUIChallengeSweapPopup/AssetSweep"});
        EXPECT_TRUE(StepUntil([] { return Ui().IsOpen<CUISweepRewardPopup>(); }));
        return Service.Requests(AssetSweepPath);
    }
};

// Three entries over a need of two a run give one run of the earth dungeon, whatever its own daily limit allows; both
// rare targets and the other target go with it.
TEST_F(SweepAssetPieces, APieceDungeonRunsAsOftenAsTheDaysEntriesCoverItsTargets) {
    const auto sent = Sweep();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["DungeonID"].AsInt64(), AssetGoldLevel1);
    EXPECT_TRUE(sent[0]["MainPieceRewardSelectList"].AsArray().empty());
    EXPECT_EQ(sent[1]["DungeonID"].AsInt64(), EarthPieces);
    EXPECT_EQ(sent[1]["Count"].AsInt64(), 1) << "3 entries left / 2 a run";
    EXPECT_EQ(sent[1]["DungeonMode"].AsInt64(), int(DUNGEON_MODE::DM_CHAR_PIECE));
    EXPECT_EQ(sent[1]["DungeonSubMode"].AsInt64(), int(DUNGEON_SUB_MODE::DSM_EARTH));
    EXPECT_EQ(sent[1]["DungeonLevel"].AsInt64(), 1);
    const auto& rare = sent[1]["MainPieceRewardSelectList"].AsArray();
    ASSERT_EQ(rare.size(), 2u);
    EXPECT_EQ(rare[0].AsInt64(), EarthFirst);
    EXPECT_EQ(rare[1].AsInt64(), EarthSecond);
    EXPECT_EQ(sent[1]["SubPieceRewardSelectID"].AsInt64(), EarthThird);
}

// The piece part is drawn afresh at every showing: the popup opened a second time still sends the chosen heroes'
// dungeon along.
TEST_F(SweepAssetPieces, TheSecondShowingStillTakesThePieceDungeonAlong) {
    Ui().GetUI<CUIChallengeSweapPopup>()->Open();
    Play({"wait CUIChallengeSweapPopup/AssetPage"});
    Ui().GetUI<CUIChallengeSweapPopup>()->Close();
    Play({"gone CUIChallengeSweapPopup"});
    const auto sent = Sweep();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["DungeonID"].AsInt64(), EarthPieces);
}

// With fewer entries left than the targets take a run, only the gold dungeon is swept.
TEST_F(SweepAssetPieces, TooFewPieceEntriesForTheTargetsSweepOnlyTheGoldDungeon) {
    CPlayer::PieceDungeonPlayCount = 2;
    const auto sent = Sweep();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["DungeonID"].AsInt64(), AssetGoldLevel1);
}

}  // namespace
