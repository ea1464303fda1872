// The raid page of the sweep popup: what it chooses by itself, what a sweep sends, and where a refusal stops it.

#include "ui/dungeons/sweep_raid.h"

#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/slot_data.h"
#include "ui/controls/toggle.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/dungeons/sweep_reward_popup.h"
#include "ui/framework/stamina_use_confirm_popup.h"
#include "ui/raids/raid_sweep.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

constexpr const char* SweepPath = "dungeon/useSweepTicket";

struct SweepRaidPageTest : UITest {
    SweepRaidPageTest() {
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        Service.Answer(SweepPath, "{}");
        // The earth, water and fire bosses of the first raid, each at its first level with every mission won; each
        // costs 12 stamina.
        std::vector<WSDungeonData> played;
        for (const int dungeon : {8111101, 8111201, 8111301})
            played.push_back({.DungeonID = dungeon, .MissionClear = {1, 1, 1}, .ClearCount = 1});
        CDungeonDataManager::Instance().Initialize(played);
        for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
            auto slots = MakeShared<CSlotData>(type);
            slots->CurrentSlotCount = 100;
            CPlayer::SlotCountDic.insert_or_assign(type, slots);
        }
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter({.UID = 71, .ID = 2000001, .Level = 10});
        CPlayer::SetSlotData({.SlotType = SLOT_TYPE::ST_DECK});
        CPlayer::Deck().CreateDeckList();
        CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
        const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
        deck->RemoveAll();
        deck->AddCharactrer(0, 71);
    }
    ~SweepRaidPageTest() override {
        CDungeonDataManager::Instance().Initialize({});
        for (auto& ticket : CPlayer::Tickets) ticket.reset();
        CPlayer::CharacterInventory().RemoveAll();
    }

    static void HoldStamina(int quantity) {
        CPlayer::SetTicket(
            {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = quantity, .ResetTime = "2030-01-01 00:00:00"});
    }
    Handle<CUISweepRaid> OpenRaidPage() {
        const auto popup = Ui().GetUI<CUIChallengeSweapPopup>();
        popup->Open();
        Play({"wait CUIChallengeSweapPopup/AssetPage"});
        const Handle<CUISweepRaid> page = popup->GetSweepRaid();
        page->Open(DUNGEON_MODE::DM_RAID_1);
        return page;
    }
    static Handle<Node> Find(std::string_view name) {
        return Ui().GetUI<CUIChallengeSweapPopup>()->GetNode()->FindByName(name);
    }
    static std::string Stamina() { return Find("StaminaText")->GetComponent<Text>()->GetText(); }
    static bool Chosen(std::string_view banner) { return Find(banner)->FindByName("Selected")->IsActive(); }

    ScriptedService Service;
};

// The page chooses the bosses in turn while the stamina covers them: 30 stamina pays for two bosses of 12.
TEST_F(SweepRaidPageTest, ItChoosesTheBossesThatTheStaminaCoversInTurn) {
    HoldStamina(30);
    OpenRaidPage();
    EXPECT_EQ(Stamina(), "30/24");
    EXPECT_TRUE(Chosen("AEarth"));
    EXPECT_TRUE(Chosen("AWater"));
    EXPECT_FALSE(Chosen("AFire")) << "a third boss of 12 is beyond the 30 held";
}

// The once button sends one run of each boss chosen, the first request alone without the inventory flag; the first
// refusal ends the run, so the boss after it is not swept, and what came before is still shown.
TEST_F(SweepRaidPageTest, TheFirstRefusalEndsTheRunAndTheRewardsBeforeItAreShown) {
    HoldStamina(40);
    OpenRaidPage();
    ASSERT_EQ(Stamina(), "40/36");
    Service.AnswerNext(SweepPath, "{}");
    Service.AnswerNext(SweepPath, ServiceReply::Code(1));
    Play({"tap CUIChallengeSweapPopup/RaidSweep"});
    const auto reward = Ui().GetUI<CUISweepRewardPopup>();
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return reward->IsOpen; }, &logged));
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("Code : 1")));

    const auto sent = Service.Requests(SweepPath);
    ASSERT_EQ(sent.size(), 2u) << "the fire boss after the refused water boss is not asked for";
    EXPECT_EQ(sent[0]["DungeonID"].AsInt64(), 8111101);
    EXPECT_EQ(sent[1]["DungeonID"].AsInt64(), 8111201);
    for (const Json& request : sent) {
        EXPECT_EQ(request["Count"].AsInt64(), 1);
        EXPECT_EQ(request["DungeonMode"].AsInt64(), int(DUNGEON_MODE::DM_RAID_1));
        EXPECT_EQ(request["DungeonLevel"].AsInt64(), 1);
    }
    EXPECT_EQ(sent[0]["IsInven"].AsInt64(), 0);
    EXPECT_EQ(sent[1]["IsInven"].AsInt64(), 1);
    const std::string title = reward->GetNode()->FindByName("SweepTitle")->GetComponent<Text>()->GetText();
    EXPECT_NE(title.find("/1)"), std::string::npos) << "one run made: " << title;
}

// The six button asks first, naming the stamina of six runs of every boss chosen (the bosses have no daily limit), and
// then sends six runs of each.
TEST_F(SweepRaidPageTest, TheSixButtonConfirmsTheStaminaOfSixRunsAndSendsSixOfEach) {
    HoldStamina(300);
    OpenRaidPage();
    ASSERT_EQ(Stamina(), "300/36");
    Play({"tap CUIChallengeSweapPopup/RaidSweep6", "wait CUIStaminaUseConfirmPopup/Confirm"});
    const Handle<Node> confirm = Ui().GetUI<CUIStaminaUseConfirmPopup>()->GetNode();
    EXPECT_EQ(confirm->FindByName("Stamina")->GetComponentInChildren<Text>()->GetText(), "300/216");
    EXPECT_TRUE(Service.Requests(SweepPath).empty()) << "nothing is swept before the player agrees";

    Play({"tap CUIStaminaUseConfirmPopup/Confirm"});
    const auto reward = Ui().GetUI<CUISweepRewardPopup>();
    ASSERT_TRUE(StepUntil([&] { return reward->IsOpen; }));
    const auto sent = Service.Requests(SweepPath);
    ASSERT_EQ(sent.size(), 3u);
    for (const Json& request : sent) EXPECT_EQ(request["Count"].AsInt64(), 6);
}

// A raid tab locked by its content says why and leaves the resources tab chosen and shown after a frame; the
// tab already chosen does nothing when tapped again.
TEST_F(SweepRaidPageTest, ALockedTabKeepsThePreviousTabAndTheCurrentOneDoesNothing) {
    LoadRows(
        TEMPLET_TYPE::ContentLockTemplet,
        R"(<Row ID="1" ContentType="PVE_RAID_A" UnLockConditionType="DUNGEON_CLAER" UnLockConditionValue="100106"/>)");
    CUIContentManager::Instance().Release();
    HoldStamina(30);
    const auto popup = Ui().GetUI<CUIChallengeSweapPopup>();
    popup->Open();
    Play({"wait CUIChallengeSweapPopup/AssetPage", "tap CUIChallengeSweapPopup/TabASSET", "seconds 0.2"});
    EXPECT_TRUE(Find("AssetPage")->IsActive());

    Play({"tap CUIChallengeSweapPopup/TabRAID_1", "wait CUIMessageBox", "seconds 0.2"});
    EXPECT_TRUE(Find("AssetPage")->IsActive());
    EXPECT_FALSE(Find("RaidPage")->IsActive());
    EXPECT_TRUE(Find("TabASSET")->GetComponent<CUIToggle>()->IsOn());
    EXPECT_FALSE(Find("TabRAID_1")->GetComponent<CUIToggle>()->IsOn());

    Play({"tap CUIChallengeSweapPopup/TabRAID_2", "wait CUIChallengeSweapPopup/RaidPage"});
    EXPECT_FALSE(Find("AssetPage")->IsActive()) << "an open raid tab is taken";
}

// The hot-time marks follow the buffs at the opening: a dungeon buff marks the asset and both raid tabs, a research
// buff the survey tab, an arena medal buff the memorial tab.
TEST_F(SweepRaidPageTest, EachTabsHotTimeMarkFollowsTheBuffsOfItsContent) {
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK" BuffValue="50"/>
        <Row ID="1" GroupID="1" BuffType="EBT_GOLD" DungeonModeList="DM_GOLD"/>
        <Row ID="2" GroupID="2" BuffType="EBT_RESEARCH_POINT_DROP" DungeonModeList="DM_NORMAL"/>
        <Row ID="3" GroupID="3" BuffType="EBT_PVP_MEDAL_DROP" DungeonModeList="DM_ALL"/>)");
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    const struct {
        int group;
        std::vector<std::string> marked;
    } cases[] = {
        {1, {"ASSET", "RAID_1", "RAID_2"}},
        {2, {"SURVEY"}},
        {3, {"MEMORIAL"}},
    };
    const auto popup = Ui().GetUI<CUIChallengeSweapPopup>();
    for (const auto& c : cases) {
        CBuffSystemManager::Instance().SetEventBuff({{.GroupID = c.group, .ExpiryDate = "2030-05-03T13:00:00Z"}});
        popup->Open();
        Play({"wait CUIChallengeSweapPopup/AssetPage"});
        for (const char* tab : {"ASSET", "RAID_1", "RAID_2", "SURVEY", "MEMORIAL"}) {
            const bool marked = std::ranges::find(c.marked, tab) != c.marked.end();
            EXPECT_EQ(Find(std::string("Tab") + tab)->FindByName("HotTime")->IsActive(), marked)
                << c.group << " " << tab;
        }
        popup->Close();
        Play({"gone CUIChallengeSweapPopup"});
    }
    CBuffSystemManager::Instance().SetEventBuff({});
    CPlayer::SetServerTime(before);
}

// A member who gained levels in the sweep is shown, with the mark of the gain, in the popup's one level-up panel over
// its pages, until the panel is closed.
TEST_F(SweepRaidPageTest, AMemberWhoGainedLevelsIsShownInThePopupsLevelUpPanel) {
    HoldStamina(12);
    OpenRaidPage();
    Service.AnswerNext(SweepPath, R"({"RewardList":[{"RewardType":0,"CharExpList":{"71":100000}},{"RewardType":1}]})");
    Play({"tap CUIChallengeSweapPopup/RaidSweep", "wait CUISweepRewardPopup/Confirm", "seconds 3",
          "tap CUISweepRewardPopup/Confirm", "wait CUIChallengeSweapPopup/LevelupPanel"});
    const Handle<Node> panel = Find("LevelupPanel");
    EXPECT_EQ(panel->Parent()->Name(), "Pages");
    EXPECT_TRUE(panel->FindByName("Slot1")->FindByName("LvUp")->IsActive());
    EXPECT_FALSE(panel->FindByName("Slot2")->FindByName("LvUp")->IsActive());
    Play({"tap CUIChallengeSweapPopup/LevelupClose", "gone CUIChallengeSweapPopup/LevelupPanel"});
    EXPECT_TRUE(Find("RaidPage")->IsActive());
}

}  // namespace

namespace {

// With the raid's special request open beneath, a boss tapped on the page is counted by the page alone.
TEST_F(SweepRaidPageTest, ABossTappedOnThePageCountsOnThePageWhateverIsOpenBeneath) {
    HoldStamina(30);
    const auto request = Ui().GetUI<CUIRaidSpecialRequestSweep>();
    request->OpenUI();
    request->SetRaidMode(DUNGEON_MODE::DM_RAID_1);
    const auto requestStamina = [&] {
        return request->GetNode()->FindByName("Stamina")->GetComponent<Text>()->GetText();
    };
    Play({"wait CUIRaidSpecialRequestSweep/Rows"});
    ASSERT_EQ(requestStamina(), "30/24");
    OpenRaidPage();
    ASSERT_EQ(Stamina(), "30/24");

    Find("AFire")->GetComponent<CUIRaidSweepElement>()->OnClickToggle();
    EXPECT_TRUE(Chosen("AFire"));
    EXPECT_EQ(Stamina(), "<color=#FA5A2C>30</color> /36");
    EXPECT_EQ(requestStamina(), "30/24");
    EXPECT_FALSE(request->GetNode()->FindByName("AFire")->FindByName("Selected")->IsActive());
}

}  // namespace
