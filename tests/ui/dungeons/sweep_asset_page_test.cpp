// The resources page of the sweep popup: how many runs of the gold dungeon one sweep asks for.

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
#include "ui/dungeons/challenge_sweep_popup.h"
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

}  // namespace
