#include "ui/raids/raid_sweep.h"

#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "ui/controls/button.h"
#include "ui/dungeons/sweep_reward_popup.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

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

struct RaidSweepRun : RaidSweepTest {
    RaidSweepRun() {
        CNetwork::Instance()->Screen = Screen;
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
            auto slots = MakeShared<CSlotData>(type);
            slots->CurrentSlotCount = 100;
            CPlayer::SlotCountDic.insert_or_assign(type, slots);
        }
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::Deck().RemoveAll();
        CPlayer::Deck().CreateDeckList();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 1, .ID = 2000001, .Level = 10});
        CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon)->AddCharactrer(0, 1);
        CPlayer::SetTicket(
            {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 40, .ResetTime = "2030-01-01 00:00:00"});
    }
    ~RaidSweepRun() override {
        CPlayer::Deck().RemoveAll();
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::SlotCountDic.clear();
    }

    void OpenWithAllThree() {
        Sweep()->OpenUI();
        Sweep()->SetRaidMode(DUNGEON_MODE::DM_RAID_1);
        Play({"wait CUIRaidSpecialRequestSweep/Rows"});
        if (!Chosen("AFire")) Play({"tap CUIRaidSpecialRequestSweep/AFire"});
        ASSERT_EQ(Stamina(), "40/36");
    }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    ScriptedService Service;
};

// Each chosen boss is swept by a request of its own, the first of the run saying that the inventory is not yet
// counted; the rewards come in one popup that counts every request, and the popup is ready for another run after.
TEST_F(RaidSweepRun, EachChosenBossIsSweptInTurnAndTheRewardsComeTogether) {
    Service.Answer("dungeon/useSweepTicket", R"({"RewardList":[]})");
    OpenWithAllThree();
    Play({"tap CUIRaidSpecialRequestSweep/SweepButton", "wait CUISweepRewardPopup/SweepTitle"});
    EXPECT_TRUE(Sweep()->InProgress());
    Play({"expect CUISweepRewardPopup/SweepTitle \"Sweep (3/3)\""});
    const auto sent = Service.Requests("dungeon/useSweepTicket");
    ASSERT_EQ(sent.size(), 3u);
    const int dungeons[] = {8111101, 8111201, 8111301};
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i]["IsInven"].AsInt64(), i != 0 ? 1 : 0) << i;
        EXPECT_EQ(sent[i]["DungeonID"].AsInt64(), dungeons[i]) << i;
        EXPECT_EQ(sent[i]["DungeonLevel"].AsInt64(), 1) << i;
        EXPECT_EQ(sent[i]["Count"].AsInt64(), 1) << i;
        EXPECT_EQ(sent[i]["Deck"]["Num"].AsInt64(), CCharacterDeck::UnsavedDeckNum) << i;
    }
    Ui().GetUI<CUISweepRewardPopup>()->CloseUI();
    ASSERT_TRUE(StepUntil([&] { return !Sweep()->InProgress(); }));
    EXPECT_FALSE(Sweep()->IsLocked());
    EXPECT_TRUE(Sweep()->GetNode()->FindByName("SweepButton")->GetComponent<CUIButton>()->IsInteractable());
}

// A refused sweep is left out and the run goes on: the other bosses are swept and the popup counts every request.
TEST_F(RaidSweepRun, ARefusedSweepIsSkippedAndTheRunGoesOn) {
    Service.Answer("dungeon/useSweepTicket", R"({"RewardList":[]})");
    Service.AnswerNext("dungeon/useSweepTicket", ServiceReply::Code(1234));
    OpenWithAllThree();
    std::vector<std::string> logged;
    Sweep()->OnClickSweepButton();
    ASSERT_TRUE(UITest::StepUntil([] { return Ui().IsOpen<CUISweepRewardPopup>(); }, &logged));
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("Code : 1234")));
    Play({"wait CUISweepRewardPopup/SweepTitle", "expect CUISweepRewardPopup/SweepTitle \"Sweep (3/3)\""});
    const auto sent = Service.Requests("dungeon/useSweepTicket");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1]["IsInven"].AsInt64(), 1) << "a refused first request still opens the run";
    Ui().GetUI<CUISweepRewardPopup>()->CloseUI();
    ASSERT_TRUE(StepUntil([&] { return !Sweep()->InProgress(); }));
    EXPECT_FALSE(Sweep()->IsLocked());
}

// Nothing is sent for an empty team or for too little stamina; the second hands over to the stamina purchase.
TEST_F(RaidSweepRun, AnEmptyTeamOrTooLittleStaminaSendsNothing) {
    Service.Answer("shop/info", R"({"ProductList":[]})");
    OpenWithAllThree();
    std::ranges::fill(CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon)->MemberList, 0);
    Play({"tap CUIRaidSpecialRequestSweep/SweepButton", "wait CUIMessageBox", "seconds 3"});
    EXPECT_TRUE(Ui().IsOpen<CUIRaidSpecialRequestSweep>()) << "the popup stays for another team";
    CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon)->AddCharactrer(0, 1);

    CPlayer::SetTicket(
        {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 20, .ResetTime = "2030-01-01 00:00:00"});
    Play({"tap CUIRaidSpecialRequestSweep/SweepButton", "wait CUIBuyTicketPopup", "gone CUIRaidSpecialRequestSweep"});
    EXPECT_TRUE(Service.Requests("dungeon/useSweepTicket").empty());
}

}  // namespace
