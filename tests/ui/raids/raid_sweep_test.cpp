#include "ui/raids/raid_sweep.h"

#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/ui_test.h"

namespace {

struct RaidSweepTest : UITest {
    RaidSweepTest() {
        // The earth, water and fire bosses of the first raid, each at its first level with every mission won; each
        // costs 12 stamina.
        std::vector<WSDungeonData> played;
        for (const int dungeon : {8111101, 8111201, 8111301})
            played.push_back({.DungeonID = dungeon, .MissionClear = {1, 1, 1}, .ClearCount = 1});
        CDungeonDataManager::Instance().Initialize(played);
        CPlayer::SetTicket(
            {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 30, .ResetTime = "2030-01-01 00:00:00"});
    }
    ~RaidSweepTest() override {
        CDungeonDataManager::Instance().Initialize({});
        for (auto& ticket : CPlayer::Tickets) ticket.reset();
    }

    static Handle<CUIRaidSpecialRequestSweep> Sweep() { return Ui().GetUI<CUIRaidSpecialRequestSweep>(); }
    static std::string Stamina() { return Sweep()->GetNode()->FindByName("Stamina")->GetComponent<Text>()->GetText(); }
    static bool Chosen(const std::string& row) {
        return Sweep()->GetNode()->FindByName(row)->FindByName("Selected")->IsActive();
    }
};

// The first redraw chooses the bosses in turn while the stamina held covers them; later redraws keep the player's
// choice, and a choice beyond the stamina writes what is held in red.
TEST_F(RaidSweepTest, TheFirstRedrawChoosesWhatTheStaminaCoversAndLaterOnesKeepThePlayersChoice) {
    Sweep()->OpenUI();
    Sweep()->SetRaidMode(DUNGEON_MODE::DM_RAID_1);
    Play({"wait CUIRaidSpecialRequestSweep/Rows"});
    EXPECT_EQ(Stamina(), "30/24");
    EXPECT_TRUE(Chosen("AEarth"));
    EXPECT_TRUE(Chosen("AWater"));
    EXPECT_FALSE(Chosen("AFire")) << "12 + 12 + 12 is beyond the 30 held";
    EXPECT_FALSE(Sweep()->GetNode()->FindByName("BEarth")->IsActive()) << "the other raid's rows stay hidden";

    Play({"tap CUIRaidSpecialRequestSweep/AFire"});
    EXPECT_EQ(Stamina(), "<color=#FA5A2C>30</color> /36");
    EXPECT_TRUE(Chosen("AFire"));
    Play({"tap CUIRaidSpecialRequestSweep/AEarth"});
    EXPECT_EQ(Stamina(), "30/24");
    EXPECT_FALSE(Chosen("AEarth"));
    EXPECT_TRUE(Chosen("AFire"));
}

}  // namespace
