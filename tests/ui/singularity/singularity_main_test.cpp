#include "ui/singularity/singularity_main.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/item_names.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/singularity/singularity_grades.h"
#include "ui/singularity/singularity_ranking.h"
#include "ui/singularity/singularity_records.h"
#include "ui/team/clear_deck_history.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class SingularityMainTest : public UITest {
protected:
    Handle<CUISingularityMain> Window = Ui().GetUI<CUISingularityMain>();
};

// Without a season there is no boss: the fight opens nothing and leaves no made-up record behind.
TEST_F(SingularityMainTest, TheFightOpensTodaysBossOnlyWhileASeasonHasOne) {
    CSingularity& singularity = CPlayer::Singularity();
    singularity.m_CurrentSingularityTemplet = nullptr;
    singularity.m_CurrentSingularityDungeonGroupTemplet = nullptr;
    Window->OnClickTeam();
    Step(2);
    EXPECT_FALSE(Ui().GetUI<CUIDungeonTeam>()->IsOpen);
    EXPECT_FALSE(CDungeonDataManager::Instance().GetDungeonData(0));

    singularity.m_CurrentSingularityTemplet = ChallengeTables::Instance().m_dicSingularityTemplet.All().front();
    singularity.m_CurrentSingularityDungeonGroupTemplet =
        ChallengeTables::Instance().GetSingularityDungeonGroupTemplet(8900013);
    Window->OnClickTeam();
    Step(2);
    const Handle<CUIDungeonTeam> team = Ui().GetUI<CUIDungeonTeam>();
    ASSERT_TRUE(team->IsOpen);
    EXPECT_EQ(team->SelectDungeonID(), 8900103);
    EXPECT_FALSE(team->IsSingularityMockBattle());
}

/// The hub's settling answered by a scripted service.
class SingularitySettlingTest : public SingularityMainTest {
protected:
    SingularitySettlingTest() {
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
    }
    ~SingularitySettlingTest() override { CPlayer::Singularity().Clear(); }
    static std::string RewardTitle() {
        return Ui().GetUI<CUIRewardPopup>()->GetNode()->FindByName("Title")->GetComponent<Text>()->GetText();
    }
    ScriptedService Service;
};

// A new day asks for the season first, without holding the other requests back, before the hub shows.
TEST_F(SingularitySettlingTest, ANewDayAsksForTheSeasonFirstWithoutTheRequestLock) {
    CSingularity& singularity = CPlayer::Singularity();
    singularity.m_nCheckDay = CPlayer::ServerTime_RealTime().Day() % 28 + 1;
    const int season = ChallengeTables::Instance().m_dicSingularityTemplet.All().front()->ID;
    Service.Answer("singularity/info", Format(R"({{"SingularitySeasonInfo":{{"SingularityID":{0}}},)"
                                              R"("SingularityUserInfo":{{"UserUID":"1"}},)"
                                              R"("SingularityRankingRewardInfo":{{"UserUID":1}}}})",
                                              season));
    Window->Open();
    const Handle<Node> content = Window->GetNode()->FindByName("Content", true);
    ASSERT_TRUE(content);
    EXPECT_FALSE(content->IsActive()) << "the hub stays hidden while it settles";
    ASSERT_TRUE(StepUntil([&] { return content->IsActive(); }));
    const auto paths = Service.Paths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), "singularity/info");
    EXPECT_FALSE(Service.Last("singularity/info")["UseRequestLock"].AsBool());
}

// Two plays today and none of three daily steps taken: one opening claims one step, the next one waits.
TEST_F(SingularitySettlingTest, OneOpeningClaimsOneDailyStep) {
    CSingularity& singularity = CPlayer::Singularity();
    singularity.m_nCheckDay = CPlayer::ServerTime_RealTime().Day();
    singularity.m_CurrentSingularityTemplet = ChallengeTables::Instance().m_dicSingularityTemplet.All().front();
    ASSERT_EQ(singularity.m_CurrentSingularityTemplet->SingularityDailyRewardIDList.size(), 3u);
    singularity.m_nDailyPlayCount = 2;
    singularity.m_nDailyRewardCount = 0;
    Service.Answer("singularity/reward/daily", "{}");
    Window->Open();
    const Handle<Node> content = Window->GetNode()->FindByName("Content", true);
    ASSERT_TRUE(content);
    ASSERT_TRUE(StepUntil([&] { return content->IsActive(); }));
    EXPECT_EQ(Service.Requests("singularity/reward/daily").size(), 1u);
    EXPECT_TRUE(Service.Requests("singularity/info").empty());
}

// What the last battle reached is shown first, titled with the grade, and only once it is closed is the day's step
// claimed and shown; the hub appears after both.
TEST_F(SingularitySettlingTest, TheGradeRewardsComeBeforeTheDailyStepOnePopupAtATime) {
    CSingularity& singularity = CPlayer::Singularity();
    singularity.m_nCheckDay = CPlayer::ServerTime_RealTime().Day();
    singularity.m_CurrentSingularityTemplet = ChallengeTables::Instance().m_dicSingularityTemplet.All().front();
    singularity.m_nDailyPlayCount = 1;
    singularity.m_nDailyRewardCount = 0;
    const auto grade =
        ChallengeTables::Instance().GetSingularityGradeTempletList(singularity.m_CurrentSingularityTemplet->ID)[1];
    singularity.m_nHighScore = std::max(1, grade->MinDamage);
    auto gold = MakeShared<CUIRewardInfo>();
    gold->m_eType = UI_REWARD_ITEM_TYPE::UIT_CREDIT;
    gold->m_nValue = 100;
    singularity.m_RankRewardList = {gold};
    Service.Answer("singularity/reward/daily",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");

    Window->Open();
    Play({"wait CUIRewardPopup"});
    EXPECT_EQ(RewardTitle(), GetML("SYS_SINGULARITY_RANK_TITLE_02", grade->RankName));
    EXPECT_TRUE(Service.Requests("singularity/reward/daily").empty()) << "one popup at a time";
    Play({"seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "wait CUIRewardPopup"});
    EXPECT_TRUE(singularity.GetRankReward().empty());
    EXPECT_EQ(RewardTitle(), GetML("SYS_SINGULARITY_DAILY_REWARD"));
    const Handle<Node> content = Window->GetNode()->FindByName("Content", true);
    EXPECT_FALSE(content->IsActive());
    Play({"seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    ASSERT_TRUE(StepUntil([&] { return content->IsActive(); }));
}

// With every daily step taken the day's ranking reward is the one left to settle; after it the hub shows the last
// step, received. Without a boss the hub shows its empty state.
TEST_F(SingularitySettlingTest, TheRankingRewardComesAfterTheDailyStepsAndTheHubShowsTheLastStepReceived) {
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2030, 3, 10, 12));
    CSingularity& singularity = CPlayer::Singularity();
    singularity.m_nCheckDay = 0;
    const int season = ChallengeTables::Instance().m_dicSingularityTemplet.All().front()->ID;
    Service.Answer("singularity/info",
                   Format(R"({{"SingularitySeasonInfo":{{"SingularityID":{0}}},"SingularityBossID":8900013,)"
                          R"("DailyRewardCount":3,"SingularityUserInfo":{{"UserUID":"1","DailyPlayCount":3,)"
                          R"("UpdateTime":"2030-03-09 20:00:00"}},)"
                          R"("SingularityRankingRewardInfo":{{"UserUID":1,"ReceivedTime":"2030-03-08 20:00:00"}}}})",
                          season));
    Service.Answer("singularity/reward/ranking",
                   R"({"Ranking":4,"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");

    Window->Open();
    Play({"wait CUIRewardPopup"});
    EXPECT_EQ(RewardTitle(), GetML("SYS_SINGULARITY_DAILY_RANKING_REWARD"));
    EXPECT_TRUE(Service.Requests("singularity/reward/daily").empty()) << "no daily step is left";
    Play({"seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "wait CUISingularityMain/Content"});
    const Handle<Node> daily = Window->GetNode()->FindByName("Daily1", true);
    ASSERT_TRUE(daily && daily->IsActive());
    EXPECT_TRUE(daily->FindByName("m_GetRewardObj", true)->IsActive()) << "the last step shows as received";
    EXPECT_TRUE(Window->GetNode()->FindByName("Info", true)->IsActive());

    singularity.Clear();
    Window->UpdateUI();
    EXPECT_FALSE(Window->GetNode()->FindByName("Info", true)->IsActive());
    EXPECT_FALSE(daily->IsActive());
    EXPECT_EQ(Window->GetNode()->FindByName("BossName", true)->GetComponent<Text>()->GetText(), GetML("SYS_EMPTY"));
    Window->CloseUI();
    CPlayer::SetServerTime(before);
}

// The records come with a fresh season state, the newest first; without any the player is told and nothing opens.
TEST_F(SingularitySettlingTest, TheRecordsOpenNewestFirstAndNoneGiveAMessageInstead) {
    const int season = ChallengeTables::Instance().m_dicSingularityTemplet.All().front()->ID;
    const std::string info =
        Format(R"({{"SingularitySeasonInfo":{{"SingularityID":{0}}},)"
               R"("SingularityUserInfo":{{"UserUID":"1"}},"SingularityRankingRewardInfo":{{"UserUID":1}},)"
               R"("SingularityRecordInfo":[)",
               season);
    const Handle<CUISingularityBattleRecord> records = Ui().GetUI<CUISingularityBattleRecord>();
    Service.AnswerNext("singularity/info", info + "]}");
    records->Open();
    Play({"wait CUIMessageBox", "seconds 3"});
    EXPECT_FALSE(records->IsOpen);

    Service.AnswerNext("singularity/info", info + R"({"RecordID":1,"BossID":8900013,"Score":10,)"
                                                  R"("CreateTime":"2030-01-01 09:00:00"},)"
                                                  R"({"RecordID":2,"BossID":8900013,"Score":20,)"
                                                  R"("CreateTime":"2030-01-01 10:00:00"}]})");
    records->Open();
    Play({"wait CUISingularityBattleRecord/RecordList", "seconds 0.5"});
    std::vector<std::string> scores;
    for (const auto& cell : records->GetNode()->GetComponentsInChildren<CUISingularityRecordScrollCell>())
        scores.push_back(cell->GetNode()->FindByName("RecordScore")->GetComponent<Text>()->GetText());
    EXPECT_THAT(scores, testing::ElementsAre("20", "10"));
    Play({"shot singularity_records.png"});
    records->CloseUI();
}

// Before a score the next grade is the first one; at the top there is none to reach.
TEST_F(SingularityMainTest, TheNextGradeIsTheFirstBeforeAScoreAndNoneAtTheTop) {
    const int season = ChallengeTables::Instance().m_dicSingularityTemplet.All().front()->ID;
    const auto grades = ChallengeTables::Instance().GetSingularityGradeTempletList(season);
    ASSERT_GE(grades.size(), 3u);
    EXPECT_EQ(SingularityRules::NextGrade(season, 0), grades.front());
    const auto second = grades[1];
    const auto afterSecond = SingularityRules::NextGrade(season, std::max(1, second->MinDamage));
    ASSERT_TRUE(afterSecond);
    EXPECT_EQ(afterSecond->Rank, second->Rank + 1);
    EXPECT_FALSE(SingularityRules::NextGrade(season, grades.back()->MinDamage));
}

// A recorded battle's banner shows the bust of the boss fought, as today's and tomorrow's banners do.
TEST_F(SingularityMainTest, ARecordsBannerShowsTheBossFought) {
    const Handle<CUISingularityBossBanner> banner =
        Ui().GetUI<CUISingularityBattleRecord>()->GetNode()->GetComponentInChildren<CUISingularityBossBanner>(true);
    ASSERT_TRUE(banner);
    WSSingularityRecordData record;
    record.BossID = 8900013;
    banner->SetRankData(record);
    const auto boss = ClearDeckHistory::FindBoss(StageTables::Instance().GetDungeonTemplet(8900103));
    ASSERT_TRUE(boss);
    const Handle<Node> picture = banner->GetNode()->FindByName("RecordBossPicture");
    ASSERT_TRUE(picture);
    const auto face = picture->GetComponentInChildren<CUIFaceIcon>(true);
    ASSERT_TRUE(face);
    const int faceID = CharacterTables::Instance().GetCharacterTemplet(boss->MonsterId)->FaceIconID;
    EXPECT_EQ(face->m_strLoadedIcon, "FI_" + std::to_string(faceID));
}

// A record of a boss that the tables no longer hold still tells its turns and score.
TEST_F(SingularityMainTest, ARecordOfAnUnknownBossStillShowsItsTurnsAndScore) {
    const Handle<CUISingularityBossBanner> banner =
        Ui().GetUI<CUISingularityBattleRecord>()->GetNode()->GetComponentInChildren<CUISingularityBossBanner>(true);
    ASSERT_TRUE(banner);
    WSSingularityRecordData record;
    record.BossID = 1;
    record.Turn = 7;
    record.Score = 12345;
    banner->SetRankData(record);
    const Handle<Node> turnsNode = banner->GetNode()->FindByName("RecordTurns", true);
    const Handle<Node> scoreNode = banner->GetNode()->FindByName("RecordScore", true);
    ASSERT_TRUE(turnsNode && scoreNode);
    const Handle<Text> turns = turnsNode->GetComponent<Text>();
    const Handle<Text> score = scoreNode->GetComponent<Text>();
    ASSERT_TRUE(turns && score);
    EXPECT_EQ(turns->GetText(), GetML("SYS_SINGULARITY_BATTLE_TURN", 7));
    EXPECT_EQ(score->GetText(), CExtension::ToCurrency(12345));
}

// A dungeon with no boss among its monsters has no name to give the banner, which keeps the one it had.
TEST_F(SingularityMainTest, ABannerOfADungeonWithoutABossKeepsItsName) {
    const Handle<CUISingularityBossBanner> banner =
        Window->GetNode()->GetComponentInChildren<CUISingularityBossBanner>(true);
    ASSERT_TRUE(banner);
    const Handle<Text> name = banner->GetNode()->FindByName("BannerBoss")->GetComponent<Text>();
    name->SetText("kept");
    const CDungeonTemplet bossless;
    banner->SetInfoData(false, &bossless);
    EXPECT_EQ(name->GetText(), "kept");
}

// A place that the record leaves out (a null entry) closes up, so the characters stand side by side; a place recorded
// as empty, with no hero or a hero of no record, stays empty; what the window has no place for is left off.
TEST_F(SingularityMainTest, TheRankersTeamClosesUpWhereTheRecordLeavesAPlaceOut) {
    const auto character = [](int id) {
        return WSDungeonClearDeckCharAndItemData{
            .CharData = WSCharacterData{
                .CharUID = id * 10, .CharID = id, .First = 1, .Second = 1, .Ultimate = 1, .ChainPassive = 1}};
    };
    WSSingularityRecordData record;
    record.DeckData = {character(2000001),
                       std::nullopt,
                       character(2000002),
                       WSDungeonClearDeckCharAndItemData{.CharData = WSCharacterData{}},
                       WSDungeonClearDeckCharAndItemData{},
                       character(2000005),
                       character(2000009)};
    const Handle<CUISingularityRankerInfo> info = Ui().GetUI<CUISingularityRankerInfo>();
    info->Open(record, nullptr);
    Step(2);
    // Five places: a place left out closes up, the two kept empty stay, and the last character recorded has none.
    EXPECT_EQ(info->ShownCharacterIDs(), (std::vector<int>{2000001, 2000002, 0, 0, 2000005}));
}

// Under the ranker's team the player's own characters of the same kinds: one not owned is marked so, and copying the
// team puts the first owned character of each kind into the same place of the current team, leaving the others empty.
// The ranker's portraits show the ranker's characters, though a character of the player's bears the same number.
TEST_F(SingularityMainTest, TheRankersTeamIsCopiedWithThePlayersOwnCharactersInTheirPlaces) {
    auto& inventory = CPlayer::CharacterInventory();
    inventory.RemoveAll();
    inventory.CreateCharacter(CharacterSetup{.UID = 501, .ID = 2000002});
    inventory.CreateCharacter(CharacterSetup{.UID = 502, .ID = 2000002});
    inventory.CreateCharacter(CharacterSetup{.UID = 503, .ID = 2000005});
    CPlayer::Deck().CreateDeckList();
    const auto member = [](int64_t uid, int id) {
        return WSDungeonClearDeckCharAndItemData{
            .CharData = WSCharacterData{
                .CharUID = uid, .CharID = id, .First = 1, .Second = 1, .Ultimate = 1, .ChainPassive = 1}};
    };
    WSSingularityRecordData record;
    record.DeckData = {member(503, 2000001), member(77, 2000002), member(78, 2000005)};
    const Handle<CUISingularityRankerInfo> info = Ui().GetUI<CUISingularityRankerInfo>();
    info->Open(record, nullptr);
    Step(2);
    ASSERT_EQ(info->ShownCharacterIDs(), (std::vector<int>{2000001, 2000002, 2000005, 0, 0}));

    const Handle<Node> root = info->GetNode();
    for (const auto& [place, shown, unowned] :
         {std::tuple{0, true, true}, {1, true, false}, {2, true, false}, {3, false, false}}) {
        const Handle<Node> mine = root->FindByName("Mine" + std::to_string(place + 1));
        ASSERT_TRUE(mine) << place;
        EXPECT_EQ(mine->GetComponentInChildren<CUICharacterThumbnail>(true)->GetNode()->IsActive(), shown) << place;
        EXPECT_EQ(mine->FindByName("NotOwned")->IsActive(), unowned) << place;
    }
    std::vector<std::string> faces;
    for (const auto& face : root->FindByName("RankerCard1")->GetComponentsInChildren<CUIFaceIcon>(true))
        faces.push_back(face->GetNode()->Name());
    EXPECT_THAT(faces,
                testing::Contains(CUtilUI::GetFaceIconName(CharacterTables::Instance().GetCharacterTemplet(2000001))));
    const Handle<Node> copy = root->FindByName("CopyTeam");
    ASSERT_TRUE(copy && copy->IsActive());
    EXPECT_TRUE(copy->GetComponent<CUIButton>()->Interactable()) << "two of the three are owned";

    info->OnClickCharacterSetting();
    EXPECT_EQ(CPlayer::Deck().CurrentCharacterDeck()->MemberList, (std::vector<int64_t>{0, 501, 503, 0}));
    Step(30);
    EXPECT_FALSE(info->IsOpen);

    // With none of them owned the button is there but cannot be pressed.
    inventory.RemoveAll();
    info->Open(record, nullptr);
    Step(2);
    EXPECT_TRUE(copy->IsActive());
    EXPECT_FALSE(copy->GetComponent<CUIButton>()->Interactable());
}

// A recorded member is shown in the costume they fought in, not in what the player's own character wears today.
TEST_F(SingularityMainTest, ARecordShowsItsMembersInTheCostumeTheyFoughtIn) {
    int hero = 2000001;
    while (hero < 2000100 && !CharacterTables::Instance().IsExistCharCustome(hero)) ++hero;
    const auto costumes = CharacterTables::Instance().GetCharCostumeTempletList(hero);
    ASSERT_FALSE(costumes.empty());
    // The player's own character of that id wears nothing special today.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 3, .ID = hero});

    const Handle<CUISingularityRecordScrollCell> cell =
        Ui().GetUI<CUISingularityBattleRecord>()->GetNode()->GetComponentInChildren<CUISingularityRecordScrollCell>(
            true);
    ASSERT_TRUE(cell);
    cell->FillDeckCopyUI(
        {WSDungeonClearDeckCharAndItemData{.CharData = WSCharacterData{.CharUID = 3,
                                                                       .CharID = hero,
                                                                       .CostumeID = costumes.front()->ID,
                                                                       .First = 1,
                                                                       .Second = 1,
                                                                       .Ultimate = 1,
                                                                       .ChainPassive = 1}}});
    Step(2);
    const auto thumbnail = cell->GetNode()->GetComponentInChildren<CUICharacterThumbnail>(true);
    ASSERT_TRUE(thumbnail);
    std::vector<std::string> faces;
    for (const auto& face : thumbnail->GetComponentsInChildren<CUIFaceIcon>(true))
        faces.push_back(face->GetNode()->Name());
    EXPECT_THAT(faces, testing::Contains(CUtilUI::GetFaceIconName(costumes.front()->GetModelNameID(hero))));

    // The same cell taken for a record that kept no team shows no one of the record before.
    cell->FillDeckCopyUI({});
    EXPECT_FALSE(thumbnail->GetNode()->IsActive());
    CPlayer::CharacterInventory().RemoveAll();
}

// The grade table fills its bar up to the grade of the best score, marks the grades up to it and names the plain score.
TEST_F(SingularityMainTest, TheGradeTableFillsUpToTheGradeOfTheBestScore) {
    CSingularity& singularity = CPlayer::Singularity();
    singularity.m_CurrentSingularityTemplet = ChallengeTables::Instance().m_dicSingularityTemplet.All().front();
    const auto grades =
        ChallengeTables::Instance().GetSingularityGradeTempletList(singularity.m_CurrentSingularityTemplet->ID);
    ASSERT_GE(grades.size(), 3u);
    const auto reached = grades[2];
    singularity.m_GradeRewardedTemplet = reached;
    singularity.m_nHighScore = 12345;

    const Handle<CUISingularityBossRank> table = Ui().GetUI<CUISingularityBossRank>();
    table->Open();
    Play({"wait CUISingularityBossRank/GradeList", "seconds 0.5"});
    const Handle<Node> bar = Node::FindAnywhere("CUISingularityBossRank/Progress");
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(RectTransform::Of(bar)->SizeDelta().x, float(grades.size()) * 116);
    EXPECT_FLOAT_EQ(bar->GetComponent<Slider>()->Value(), float(reached->Rank + 1) / float(grades.size()));
    EXPECT_EQ(Node::FindAnywhere("CUISingularityBossRank/BestScore")->GetComponent<Text>()->GetText(),
              "Best score: 12345");
    EXPECT_TRUE(table->GetNode()->FindByName("BestGrade", true)->IsActive());
    const auto cells = table->GetNode()->GetComponentsInChildren<CUISingularityBossRankCell>();
    ASSERT_GT(cells.size(), size_t(reached->Rank));
    for (const auto& cell : cells) {
        const Handle<Node> mark = cell->GetNode()->FindByName("Reached", true);
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->IsActive(), cell->DataIndex <= reached->Rank) << cell->DataIndex;
    }

    // Without a score nothing counts as reached, not even the first grade that the record names.
    table->Close();
    Step(60);
    singularity.m_GradeRewardedTemplet = grades[0];
    singularity.m_nHighScore = 0;
    table->Open();
    Play({"wait CUISingularityBossRank/GradeList", "seconds 0.5"});
    EXPECT_FLOAT_EQ(bar->GetComponent<Slider>()->Value(), 0);
    EXPECT_FALSE(table->GetNode()->FindByName("BestGrade", true)->IsActive());
    for (const auto& cell : table->GetNode()->GetComponentsInChildren<CUISingularityBossRankCell>())
        EXPECT_FALSE(cell->GetNode()->FindByName("Reached", true)->IsActive()) << cell->DataIndex;
}

}  // namespace

namespace {

// Loading the kept team fills the current team by the places of the answer's list: an entry without a hero leaves
// its place empty, and the ones after it keep theirs.
TEST_F(SingularitySettlingTest, LoadingTheKeptTeamPlacesEachHeroByItsEntryAndSkipsAnEmptyOne) {
    auto& inventory = CPlayer::CharacterInventory();
    inventory.RemoveAll();
    inventory.CreateCharacter(CharacterSetup{.UID = 601, .ID = 2000002});
    inventory.CreateCharacter(CharacterSetup{.UID = 602, .ID = 2000005});
    CPlayer::Deck().CreateDeckList();
    const std::vector<int64_t> owned{601, 602};
    auto kept = MakeShared<CSingularitySaveDeckData>();
    kept->BossGroupID = 8900203;
    kept->Damage = 1234;
    kept->CopyCharacters(owned);
    CPlayer::Singularity().m_SingularitySaveDeckList = {kept};

    Service.Answer("singularity/loadDeck",
                   Format(R"({{"ItemEquipAllList":[{{"CharUID":{0}}},{{"CharUID":0}},{{"CharUID":{1}}}],)"
                          R"("CharList":["{0}","0","{1}"]}})",
                          owned[0], owned[1]));
    int confirmed = 0;
    Ui().GetUI<CUISingularityDeckRecordPopup>()->Open(false, [&confirmed] { ++confirmed; }, 8900203);
    Play({"wait CUISingularityDeckRecordPopup/KeptDamage", "expect CUISingularityDeckRecordPopup/KeptDamage 1,234",
          "tap CUISingularityDeckRecordPopup/Confirm", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "gone CUISingularityDeckRecordPopup"});
    EXPECT_EQ(Service.Last("singularity/loadDeck")["BossGroupID"].AsInt64(), 8900203);
    EXPECT_EQ(confirmed, 1);
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->GetCharacter(0), owned[0]);
    EXPECT_EQ(deck->GetCharacter(1), 0);
    EXPECT_EQ(deck->GetCharacter(2), owned[1]);
    EXPECT_EQ(CPlayer::Singularity().m_CharacterUIDList, (std::vector<int64_t>{owned[0], 0, owned[1]}));
}

}  // namespace
