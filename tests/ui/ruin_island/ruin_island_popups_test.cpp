#include "data/modes/exploration_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/text.h"
#include "player/messages/exploration_messages.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/controls/button.h"
#include "ui/lists/character_info_lists.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/ruin_island/ruin_island_battle_popups.h"
#include "ui/team/dungeon_team.h"

namespace {

/// The island as the explorers left it an hour ago, with a sub-boss on spot 4 that has a try spent.
struct RuinIslandPopupTest : OnlineUITest {
    static constexpr int SubBossSpot = 4, SubBossDungeon = 3810111, SubBoss = 3810201;

    explicit RuinIslandPopupTest(const char* state = "island-returned") {
        Server.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    static Routine Flagged(Routine routine, std::shared_ptr<bool> done) {
        co_await std::move(routine);
        *done = true;
    }

    void ReadIsland() {
        const auto done = std::make_shared<bool>();
        RunDetached(Flagged(Island().CoRequestInfo(), done));
        ASSERT_TRUE(StepUntilReally([&] { return *done; }));
    }

    static CRuinIslandData& Island() { return *CDataManager::m_RuinIsland(); }

    static CWebREQ_ExplorationSpotBossStart Fight() {
        CWebREQ_ExplorationSpotBossStart start;
        start.DungeonID = SubBossDungeon;
        start.SpotID = SubBossSpot;
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (start.Deck.CharList.size() < 4) start.Deck.CharList.push_back(std::to_string(uid));
        return start;
    }

    static CWebREQ_ExplorationSpotBossComplete Result(int64_t hp) {
        CWebREQ_ExplorationSpotBossComplete result;
        result.DungeonID = SubBossDungeon;
        result.SpotID = SubBossSpot;
        result.BossHP = hp;
        return result;
    }
};

TEST_F(RuinIslandPopupTest, ABeatenSubBossIsRewardedAndItsPopupClosesEvenWithoutItsSpotOnTheMap) {
    // The boss falls on the server, and the fight comes back won to a popup with no island scene around it.
    ASSERT_TRUE(Send(Fight()));
    ASSERT_TRUE(Send(Result(0)));
    ReadIsland();
    ASSERT_TRUE(Island().m_SpotBossDatatDic.Find(SubBossSpot));
    const auto battle = Island().GetRuinIslandBattleData(CRuinIslandData::GetSpotBossBattleID(SubBoss, SubBossSpot));
    ASSERT_TRUE(battle);
    battle->IsClear = true;

    Ui().GetUI<CUIRuinIslandSubBossBattlePopup>()->Open(battle);
    Play({"wait CUIRewardPopup/Dim", "seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup",
          "gone CUIRuinIslandSubBossBattlePopup"});

    // The server paid for the boss and let it go; the client agrees.
    EXPECT_FALSE(Island().m_SpotBossDatatDic.Find(SubBossSpot));
    ReadIsland();
    EXPECT_FALSE(Island().m_SpotBossDatatDic.Find(SubBossSpot));
}

// Its last two tries spent, the sub-boss can only be given up: the player confirms, the server lets it go unpaid and
// the popup says so as it closes.
TEST_F(RuinIslandPopupTest, ASubBossOutOfTriesIsGivenUpOnTheServersWord) {
    for (const int64_t left : {59000, 58000}) {
        ASSERT_TRUE(Send(Fight()));
        ASSERT_TRUE(Send(Result(left)));
    }
    ReadIsland();
    const auto battle = Island().GetRuinIslandBattleData(CRuinIslandData::GetSpotBossBattleID(SubBoss, SubBossSpot));
    ASSERT_TRUE(battle);

    Ui().GetUI<CUIRuinIslandSubBossBattlePopup>()->Open(battle);
    Play({"wait CUIRuinIslandSubBossBattlePopup/GiveUp", "seconds 0.5", "tap CUIRuinIslandSubBossBattlePopup/GiveUp",
          "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "wait CUIMessageBox/m_SimpleText",
          "expect CUIMessageBox/m_SimpleText \"The sub-boss was given up.\"", "gone CUIRuinIslandSubBossBattlePopup"});
    EXPECT_FALSE(Island().m_SpotBossDatatDic.Find(SubBossSpot));
    ReadIsland();
    EXPECT_FALSE(Island().m_SpotBossDatatDic.Find(SubBossSpot));
}

// Spot 1 holds a fight of the sample's battle stage, whose enemies all stand at the stage's level 1 whatever their own.
TEST_F(RuinIslandPopupTest, ASpotsFightIsTakenOnOnlyWhileTheSpotAwaitsItAndItsEnemiesStandAtTheStagesLevel) {
    ReadIsland();
    const auto battle = Island().GetRuinIslandBattleData(1);
    ASSERT_TRUE(battle && battle->SpotData);
    using enum EXPLORATION_SPOT_STATE;
    const struct {
        EXPLORATION_SPOT_STATE State;
        bool Playable;
    } cases[] = {{CONFIRM_EXPLORATION, true}, {EXPLORING, true}, {FINISH, false}, {BOSS_APPEARED, false}};
    for (const auto& [state, playable] : cases) {
        battle->SpotData->m_SpotState = state;
        const auto popup = Ui().GetUI<CUIRuinIslandBattlePopup>();
        popup->Open(battle);
        Play({"wait CUIRuinIslandBattlePopup/Team"});
        EXPECT_EQ(popup->GetNode()->FindByName("Team")->GetComponent<CUIButton>()->IsInteractable(), playable)
            << int(state);
        EXPECT_TRUE(popup->GetNode()->FindByName("Skip")->IsActive()) << "a spot's own fight may be skipped";
        const auto enemies = popup->GetNode()->GetComponentInChildren<CUIMonsterScrollViewV2>()->CellData();
        ASSERT_FALSE(enemies->empty());
        for (const auto& enemy : *enemies) EXPECT_EQ(enemy->MonsterLevel, 1);
        popup->Close();
        Play({"gone CUIRuinIslandBattlePopup"});
    }
}

TEST_F(RuinIslandPopupTest, BackingOutOfTheBattleTeamMarksThatBattleForTheIslandToFocus) {
    ReadIsland();
    const int id = CRuinIslandData::GetSpotBossBattleID(SubBoss, SubBossSpot);
    const auto battle = Island().GetRuinIslandBattleData(id);
    ASSERT_TRUE(battle);
    Island().CurrentSelectedBattleID = id;

    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    if (!dungeons.GetDungeonData(SubBossDungeon))
        dungeons.SetDungeonNextData(SubBossDungeon,
                                    WSDungeonData{.DungeonID = SubBossDungeon, .MissionClear = {0, 0, 0}});
    const auto team = Ui().GetUI<CUIDungeonTeam>();
    ASSERT_TRUE(team);
    team->OpenRuinIslandBattle(dungeons.GetDungeonData(SubBossDungeon));
    Step(5);
    ASSERT_FALSE(battle->IsForcus);
    team->OnTopSubMenuBackStep();
    EXPECT_TRUE(battle->IsForcus);
    Step(5);
}

// A fight of a dungeon never entered: the team button makes the dungeon's record, with no mission cleared, before the
// team window opens on it, and marks the battle for the island to come back to. The skip asks for a won battle first.
TEST_F(RuinIslandPopupTest, TheTeamButtonOpensTheTeamOnAFreshDungeonRecordAndTheSkipWaitsForAWin) {
    ReadIsland();
    const auto battle = Island().GetRuinIslandBattleData(1);
    ASSERT_TRUE(battle && battle->SpotData);
    battle->SpotData->m_SpotState = EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    ASSERT_FALSE(dungeons.GetDungeonData(battle->DungeonID));
    ASSERT_FALSE(Island().IsSweepUnlocked());

    Ui().GetUI<CUIRuinIslandBattlePopup>()->Open(battle);
    Play({"wait CUIRuinIslandBattlePopup/Skip", "seconds 0.5", "tap CUIRuinIslandBattlePopup/Skip",
          "wait CUIMessageBox/m_SimpleText",
          "expect CUIMessageBox/m_SimpleText \"" + GetML("SYS_MSG_EXPLORATION_SKIP_DESC") + "\"", "gone CUIMessageBox",
          "tap CUIRuinIslandBattlePopup/Team", "wait CUIDungeonTeam", "gone CUIRuinIslandBattlePopup"});
    EXPECT_EQ(Island().CurrentSelectedBattleID, battle->ID);
    const auto record = dungeons.GetDungeonData(battle->DungeonID);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ClearCount, 0);
    EXPECT_EQ(record->MissionClears(), MissionFlags(std::vector<uint8_t>{0, 0, 0}));
}

// A find of crafting material grows with the explorers' share in a spot's fight and a sub-boss's, but a main boss pays
// the same whoever explores.
TEST_F(RuinIslandPopupTest, OnlyAMainBossLeavesTheExplorersShareOutOfItsRewards) {
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="99" StaticGroupID="99"/>)");
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet,
             R"(<Row ID="1" GroupID="99" Type="RIT_ASSET" TypeID="25" MinCount="100" MaxCount="100"/>)");
    ReadIsland();
    const int64_t shared = Island().GetAddCraftRewardCount(UI_REWARD_ITEM_TYPE::UIT_EFFECTION, 100, false);
    const int64_t plain = Island().GetAddCraftRewardCount(UI_REWARD_ITEM_TYPE::UIT_EFFECTION, 100, true);
    ASSERT_GT(shared, plain) << "the explorers bring a share of crafting material";

    const auto grade = ExplorationTables::Instance().m_dicExplorationTemplet.Find(Island().m_CurGrade);
    ASSERT_TRUE(grade && !grade->BossDungeonIDList.empty());
    const auto spot = Island().GetRuinIslandBattleData(1);
    const auto main = Island().GetRuinIslandBattleData(grade->BossDungeonIDList.front());
    const auto boss = Island().GetRuinIslandBattleData(CRuinIslandData::GetSpotBossBattleID(SubBoss, SubBossSpot));
    ASSERT_TRUE(spot && main && boss && boss->SpotData);
    const auto sub =
        ExplorationTables::Instance().m_dicExplorationBossTemplet.Find(boss->SpotData->m_ExlporationBossTempletID);
    ASSERT_TRUE(sub);
    const auto shown = [](const CUIWindow& popup) {
        const auto& items =
            popup.GetNode()->FindByName("Rewards")->GetComponent<CUIDisplayItemScrollView>()->CellData();
        std::vector<int64_t> counts;
        for (const auto& item : *items)
            if (item->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_EFFECTION) counts.push_back(item->m_nCount);
        return counts;
    };

    spot->RewardID = main->RewardID = 99;
    const auto fight = Ui().GetUI<CUIRuinIslandBattlePopup>();
    fight->Open(spot);
    Play({"wait CUIRuinIslandBattlePopup/Rewards"});
    EXPECT_EQ(shown(*fight), std::vector<int64_t>{shared});
    fight->Close();

    const auto lord = Ui().GetUI<CUIRuinIslandMainBossBattlePopup>();
    lord->Open(main);
    Play({"wait CUIRuinIslandMainBossBattlePopup/Rewards"});
    EXPECT_EQ(shown(*lord), std::vector<int64_t>{plain});
    lord->Close();

    // The sub-boss's own reward is its record's, so the record is pointed at the same find.
    LoadRows(TEMPLET_TYPE::ExplorationBossTemplet,
             Format(R"(<Row ID="{0}" ExplorationBossHP="{1}" BossLimitCount="{2}" SpotRewardID="99"/>)", sub->ID,
                    sub->ExplorationBossHP, sub->BossLimitCount));
    const auto subBoss = Ui().GetUI<CUIRuinIslandSubBossBattlePopup>();
    subBoss->Open(boss);
    Play({"wait CUIRuinIslandSubBossBattlePopup/Rewards"});
    EXPECT_EQ(shown(*subBoss), std::vector<int64_t>{shared});
    subBoss->Close();
}

/// The same island at a grade once explored to the end, whose fights may be skipped.
struct RuinIslandVeteranPopupTest : RuinIslandPopupTest {
    RuinIslandVeteranPopupTest() : RuinIslandPopupTest("island-veteran") {}
};

// A spot's own fight skipped is completed on the server as swept: its find is shown, and the popup closes.
TEST_F(RuinIslandVeteranPopupTest, ASkippedFightCompletesItsSpotAsSwept) {
    ReadIsland();
    ASSERT_TRUE(Island().IsSweepUnlocked());
    const auto battle = Island().GetRuinIslandBattleData(1);
    ASSERT_TRUE(battle && battle->SpotData);
    const std::string path(CWebREQ_ExplorationSpotComplete::Path);
    const int sent = Server.Count(path);

    Ui().GetUI<CUIRuinIslandBattlePopup>()->Open(battle);
    Play({"wait CUIRuinIslandBattlePopup/Skip", "seconds 0.5", "tap CUIRuinIslandBattlePopup/Skip",
          "wait CUIRewardPopup/Dim", "seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup",
          "gone CUIRuinIslandBattlePopup"});
    EXPECT_EQ(Server.Count(path), sent + 1);
    ReadIsland();
    const auto* spot = Island().m_SpotDataDic.Find(1);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->Build()->m_SpotState, EXPLORATION_SPOT_STATE::FINISH);
}

// The fight that a story led to, skipped, goes back into the story at the step after the fight instead of completing
// the spot: the story opens there and nothing is sent.
TEST_F(RuinIslandVeteranPopupTest, ASkippedStoryFightGoesOnWithTheStory) {
    ReadIsland();
    ASSERT_TRUE(Island().IsSweepUnlocked());
    const auto battle = Island().GetRuinIslandBattleData(2);
    ASSERT_TRUE(battle && battle->SpotData);
    const auto stage =
        ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(battle->SpotData->m_ExlporationStageTempletID);
    ASSERT_TRUE(stage && stage->SpotType == CEnums::EXPLORATION_SPOT_STAGE_TYPE::ST_EVENT);
    // Where the story's fight left the spot.
    battle->SpotData->m_ExlporationEventTempletID = 3810303;
    battle->DungeonID = 3810102;
    const int sent = Server.Count(std::string(CWebREQ_ExplorationSpotComplete::Path));

    Ui().GetUI<CUIRuinIslandBattlePopup>()->Open(battle);
    Play({"wait CUIRuinIslandBattlePopup/Team", "seconds 0.5"});
    Ui().GetUI<CUIRuinIslandBattlePopup>()->OnClickSkip();
    Play({"gone CUIRuinIslandBattlePopup", "wait CUIRuinIslandEventStoryPopup/Next",
          "expect CUIRuinIslandEventStoryPopup/NormalTitle \"The Relic\""});
    EXPECT_EQ(battle->SpotData->m_ExlporationEventTempletID, 3810304);
    EXPECT_EQ(Server.Count(std::string(CWebREQ_ExplorationSpotComplete::Path)), sent);
}

/// An island whose first main boss has fallen, with the points for the second.
struct RuinIslandMainBossPopupTest : RuinIslandPopupTest {
    RuinIslandMainBossPopupTest() : RuinIslandPopupTest("island-second-main-boss") {}
};

// A main boss is fought only while its points are reached and it has not fallen.
TEST_F(RuinIslandMainBossPopupTest, AMainBossIsFoughtOnlyOnceItsPointsAreReachedAndUntilItFalls) {
    ReadIsland();
    const auto grade = ExplorationTables::Instance().m_dicExplorationTemplet.Find(Island().m_CurGrade);
    ASSERT_TRUE(grade && grade->BossDungeonIDList.size() >= 2);
    const struct {
        size_t Index;
        int Points;
        bool Playable;
    } cases[] = {{0, 200, false}, {1, 200, true}, {1, 150, false}};
    for (const auto& [index, points, playable] : cases) {
        SCOPED_TRACE(testing::Message() << "boss " << index << " at " << points);
        Island().m_CurPoint = points;
        const auto battle = Island().GetRuinIslandBattleData(grade->BossDungeonIDList[index]);
        ASSERT_TRUE(battle);
        const auto popup = Ui().GetUI<CUIRuinIslandMainBossBattlePopup>();
        popup->Open(battle);
        Play({"wait CUIRuinIslandMainBossBattlePopup/Team"});
        EXPECT_EQ(popup->GetNode()->FindByName("Team")->GetComponent<CUIButton>()->IsInteractable(), playable);
        popup->Close();
        Play({"gone CUIRuinIslandMainBossBattlePopup"});
    }
}

}  // namespace
