#include "ui/missions/guide_quest.h"

#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "engine/scene/node_count.h"
#include "engine/ui/rect_transform.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "net/service_test.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/adventure/story_window.h"
#include "ui/controls/toggle.h"
#include "ui/events/total_event_popup.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/missions/mission_main.h"

#include <fmt/format.h>

#include <set>

namespace {

constexpr auto Story = MISSION_CATEGORY_SUB_TYPE::STORY;

/// Four story chapters: one quest in the first, four in the second, one in each of the last two. A quest is done at
/// 10 things sold and the player has sold 25, except for quests 23 and 24, which ask for 100.
struct GuideQuestRulesTest : WithService<TableTest> {
    GuideQuestRulesTest() {
        CPlayer::SetServerTime(DateTime(2030, 1, 10));
        LoadRows(TEMPLET_TYPE::ExpAccountTemplet, R"(<Row ID="1"/>)");
        LoadRows(TEMPLET_TYPE::GuideQuestGroupTemplet, R"(<Row ID="1" MissionCategorySubType="STORY"/>)");
        LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="1" ContentTaskType="CTT_ITEM_SELL"/>
            <Defaults ContentTaskType="CTT_GUIDE_QUEST" ConditionValue="401"/>
            <Row ID="2" ConditionValue2="1"/><Row ID="3" ConditionValue2="2"/>
            <Row ID="4" ConditionValue2="3"/><Row ID="5" ConditionValue2="4"/>)");
        LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(
            <Defaults MissionCategoryType="MCT_GUIDE_QUEST" MissionCategorySubType="STORY" TaskGroupRank="1"
                      ContentTaskID="1" Value="10"/>
            <Row ID="11" GroupID="1" TaskGroupID="11"/>
            <Row ID="21" GroupID="2" TaskGroupID="21"/><Row ID="22" GroupID="2" TaskGroupID="22"/>
            <Row ID="23" GroupID="2" TaskGroupID="23" Value="100"/><Row ID="24" GroupID="2" TaskGroupID="24" Value="100"/>
            <Row ID="31" GroupID="3" TaskGroupID="31"/><Row ID="41" GroupID="4" TaskGroupID="41"/>
            <Defaults MissionCategoryType="MCT_GUIDE_QUEST_COMPLETE" MissionCategorySubType="STORY" TaskGroupRank="1"/>
            <Row ID="101" GroupID="1" TaskGroupID="101" ContentTaskID="2" Value="1"/>
            <Row ID="102" GroupID="2" TaskGroupID="102" ContentTaskID="3" Value="4"/>
            <Row ID="103" GroupID="3" TaskGroupID="103" ContentTaskID="4" Value="1"/>
            <Row ID="104" GroupID="4" TaskGroupID="104" ContentTaskID="5" Value="1"/>)");
        CContentTaskManager::Instance().Initialize();
    }

    /// The server's word: the tasks named are paid, and each chapter counts that many of its quests paid.
    void Hold(const std::vector<std::pair<int, int>>& paid, const std::vector<int>& chapterCounts) {
        std::string tasks;
        for (const auto& [type, id] : paid)
            tasks +=
                fmt::format(R"({}{{"Type":{},"TaskGroupID":{},"TaskRank":2}})", tasks.empty() ? "" : ",", type, id);
        std::string counters = R"({"ContentTaskID":1,"Value":25})";
        for (size_t i = 0; i < chapterCounts.size(); ++i)
            counters += fmt::format(R"(,{{"ContentTaskID":{},"Value":{}}})", i + 2, chapterCounts[i]);
        EXPECT_TRUE(
            Send(CWebREQ_MissionInfo(), fmt::format(R"({{"TaskList":[{}],"ContentTaskInfo":[{}]}})", tasks, counters)));
    }

    static constexpr int Quest = 55;
    static constexpr int Chapter = 56;
};

TEST_F(GuideQuestRulesTest, TheGaugesAndTheCurrentChapterFollowWhatHasPaid) {
    // Nothing claimed: the first chapter's quest is done, the second's first two are.
    Hold({}, {});
    EXPECT_EQ(GuideQuestRules::CurrentChapter(Story), 1);
    EXPECT_FLOAT_EQ(GuideQuestRules::GetSliderPosition(Story, false), 1.0f / 3.5f);
    EXPECT_FALSE(CUIGuideQuestScrollCell::IsChapterOpen(Story, 2));

    // The first chapter finished, two of the second's four quests paid or claimable.
    Hold({{Quest, 11}, {Chapter, 101}, {Quest, 21}}, {1, 1});
    EXPECT_EQ(GuideQuestRules::CurrentChapter(Story), 2);
    EXPECT_FLOAT_EQ(GuideQuestRules::GetSliderPosition(Story, false), (0.5f + 0.5f) / 3.5f);
    EXPECT_TRUE(CUIGuideQuestScrollCell::IsChapterOpen(Story, 2));
    EXPECT_FALSE(CUIGuideQuestScrollCell::IsChapterOpen(Story, 3));
    EXPECT_TRUE(CUIGuideQuestScrollCell::IsChapterOpen(Story, 99));  // not a chapter of the category
    const MissionTasks sorted = GuideQuestRules::SortQuests(CMissionManager::Instance().GetGuideQuestDatas(Story, 2));
    std::vector<int> order;
    for (const auto& quest : sorted) order.push_back(quest->MissionTaskID());
    EXPECT_EQ(order, (std::vector<int>{22, 23, 24, 21}));

    // The second chapter's quests all paid while its completion still waits for its count: it is passed over.
    Hold({{Quest, 11}, {Chapter, 101}, {Quest, 21}, {Quest, 22}, {Quest, 23}, {Quest, 24}}, {1, 3});
    EXPECT_EQ(GuideQuestRules::CurrentChapter(Story), 3);
    // Once it can be claimed, the player is taken back to it.
    Hold({{Quest, 11}, {Chapter, 101}, {Quest, 21}, {Quest, 22}, {Quest, 23}, {Quest, 24}}, {1, 4});
    EXPECT_EQ(GuideQuestRules::CurrentChapter(Story), 2);

    // Everything paid: the last chapter stays current and both gauges are full.
    Hold({{Quest, 11},
          {Quest, 21},
          {Quest, 22},
          {Quest, 23},
          {Quest, 24},
          {Quest, 31},
          {Quest, 41},
          {Chapter, 101},
          {Chapter, 102},
          {Chapter, 103},
          {Chapter, 104}},
         {1, 4, 1, 1});
    EXPECT_EQ(GuideQuestRules::CurrentChapter(Story), 4);
    EXPECT_TRUE(CMissionManager::Instance().IsAllGuideQuestClear(Story));
    EXPECT_FLOAT_EQ(GuideQuestRules::GetSliderPosition(Story, true), 1.0f);
}

TEST_F(GuideQuestRulesTest, ACategoryWithoutChaptersHasNoCurrentChapterAndEmptyGauges) {
    Hold({}, {});
    constexpr auto Pvp = MISSION_CATEGORY_SUB_TYPE::PVP;
    EXPECT_EQ(GuideQuestRules::CurrentChapter(Pvp), 0);
    EXPECT_EQ(GuideQuestRules::GetSliderPosition(Pvp, true), 0.0f);
    EXPECT_EQ(GuideQuestRules::GetSliderPosition(Pvp, false), 0.0f);
}

/// The guide window on a scripted service, over the sample game's guide lines, for a player at level 20.
struct GuideQuestPopupTest : LobbyUITest {
    GuideQuestPopupTest() {
        CContentTaskManager::Instance().Initialize();
        CPlayer::SetUserLevel(20);
        Service.Answer("mission/info", R"({"ContentTaskInfo":[{"ContentTaskID":7,"Value":20}],
            "TaskList":[{"Type":55,"TaskGroupID":7700901,"TaskRank":1},{"Type":55,"TaskGroupID":7700902,"TaskRank":1},
                        {"Type":55,"TaskGroupID":7700903,"TaskRank":1},{"Type":56,"TaskGroupID":7700961,"TaskRank":1},
                        {"Type":56,"TaskGroupID":7700962,"TaskRank":1}]})");
        const auto info = CNetwork::Request(CWebREQ_MissionInfo{});
        Play({"seconds 1"});
        EXPECT_TRUE(info.IsSucceeded());
    }
};

TEST_F(GuideQuestPopupTest, ClaimsThatPayNothingStillMoveTheQuestsAndTheChapterOn) {
    // Paid, but with no reward line to show.
    Service.Answer("mission/taskReward", R"({"RewardList":[]})");
    CUIManager::MoveWindow(MENU_STATE::GUIDE_QUEST, int(Story), false);
    Play({"wait CUIGuideQuestPopup/Quests/Receive", "expect CUIGuideQuestPopup/StageProgress \"Quests done: 0/3\""});
    // Both gauges span the chapter tabs at the back gauge's height.
    const auto back = RectTransform::Of(Node::FindAnywhere("CUIGuideQuestPopup/TrackBack"));
    const auto front = RectTransform::Of(Node::FindAnywhere("CUIGuideQuestPopup/TrackFront"));
    ASSERT_TRUE(back && front);
    EXPECT_EQ(front->SizeDelta(), back->SizeDelta());
    EXPECT_GT(back->SizeDelta().x, 0);
    for (const char* done : {"1/3", "2/3", "3/3"}) {
        Play({"tap CUIGuideQuestPopup/Quests/Receive", "seconds 1",
              std::string("expect CUIGuideQuestPopup/StageProgress \"Quests done: ") + done + "\""});
    }
    EXPECT_FALSE(Node::FindAnywhere("CUIRewardPopup"));
    Play({"tap CUIGuideQuestPopup/ClaimChapter", "seconds 1", "gone CUIGuideQuestPopup/ClaimChapter",
          "expect CUIGuideQuestPopup/StageName \"Chapter reward: Into the Wilds\""});
    const auto last = Service.Last("mission/taskReward");
    EXPECT_EQ(last["Type"].AsInt64(), 56);
    EXPECT_EQ(last["TaskIDList"].AsArray()[0].AsInt64(), 7700961);
}

TEST_F(GuideQuestPopupTest, OnlyTheOpeningsFromABattleShowTheWindowsOwnCloseButton) {
    CUIManager::MoveWindow(MENU_STATE::GUIDE_QUEST, int(Story), false);
    Play({"wait CUIGuideQuestPopup/Quests/Receive"});
    EXPECT_FALSE(Node::FindAnywhere("CUIGuideQuestPopup/CloseGuide"));
    Play({"back", "gone CUIGuideQuestPopup"});

    for (const MENU_STATE from : {MENU_STATE::GUIDE_QUEST_FROM_ADVENTURE, MENU_STATE::GUIDE_QUEST_FROM_RESULT}) {
        CUIManager::MoveWindow(from, int(Story), false);
        Play(
            {"wait CUIGuideQuestPopup/Quests/Receive", "tap CUIGuideQuestPopup/CloseGuide", "gone CUIGuideQuestPopup"});
    }
}

// From a result the guide readies the story of the dungeon just fought, which the close of the guide leads back to.
TEST_F(GuideQuestPopupTest, FromAResultTheGuideReadiesTheStoryOfTheDungeonFought) {
    struct Case {
        int dungeon;
        bool readied;
    };
    for (const Case c : {Case{0, false}, Case{100101, true}}) {
        CPlayer::CurrentViewDungeonID = c.dungeon;
        CPlayer::UseViewDungeonID = false;
        CUIManager::MoveWindow(MENU_STATE::GUIDE_QUEST_FROM_RESULT, int(Story), false);
        Play({"wait CUIGuideQuestPopup/Quests/Receive"});
        EXPECT_EQ(CPlayer::UseViewDungeonID, c.readied) << c.dungeon;
        EXPECT_EQ(Ui().IsLoaded<CUIStory>(), c.readied) << c.dungeon;
        Play({"tap CUIGuideQuestPopup/CloseGuide", "gone CUIGuideQuestPopup"});
    }
    CPlayer::CurrentViewDungeonID = 0;
    CPlayer::UseViewDungeonID = false;
}

TEST_F(GuideQuestPopupTest, OpeningAndClosingAgainAndAgainLeavesTheNodesLevel) {
    const auto openAndClose = [this] {
        CUIManager::MoveWindow(MENU_STATE::GUIDE_QUEST, int(Story), false);
        Play({"wait CUIGuideQuestPopup/Quests/Receive", "tap CUIGuideQuestPopup/Categories/Name[1]",
              "expect CUIGuideQuestPopup/CategoryTitle \"Origin Story\"", "back", "gone CUIGuideQuestPopup"});
    };
    openAndClose();
    const size_t before = CountLiveNodes();
    for (int i = 0; i < 10; ++i) openAndClose();
    EXPECT_EQ(CountLiveNodes(), before);
}

TEST_F(GuideQuestPopupTest, TheMissionsGuidePanelClaimsAReadyChapterFromItsTabAndMovesOn) {
    Service.Answer("mission/taskReward", R"({"RewardList":[]})");
    Ui().GetUI<CUIMissionMain>()->Open();
    Play({"seconds 1", "tap CUIMissionMain/GuideTab", "wait CUIMissionMain/GuidePage/Quests/Receive"});
    const auto panel = Node::FindAnywhere("CUIMissionMain/GuidePage")->GetComponent<CUIMissionGuideQuest>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->SelectedCategory(), Story);
    EXPECT_EQ(panel->CurrentChapter(), 1);

    // A tab whose chapter is not ready only shows that chapter.
    panel->OnClickChapterTab(2);
    Play({"seconds 1"});
    EXPECT_EQ(panel->CurrentChapter(), 2);
    EXPECT_TRUE(Service.Requests("mission/taskReward").empty());
    panel->OnClickChapterTab(1);
    // Each claim pays nothing to show, yet takes its quest's button away: the next touch claims the next quest.
    std::set<int64_t> claimed;
    for (int i = 0; i < 3; ++i) {
        Play({"tap CUIMissionMain/GuidePage/Quests/Receive", "seconds 1"});
        const auto sent = Service.Last("mission/taskReward");
        EXPECT_EQ(sent["Type"].AsInt64(), 55);
        claimed.insert(sent["TaskIDList"].AsArray()[0].AsInt64());
    }
    EXPECT_EQ(claimed.size(), 3u);
    EXPECT_FALSE(Node::FindAnywhere("CUIMissionMain/GuidePage/Quests/Receive"));

    panel->OnClickChapterTab(1);
    Play({"seconds 2"});
    const auto last = Service.Last("mission/taskReward");
    EXPECT_EQ(last["Type"].AsInt64(), 56);
    EXPECT_EQ(last["TaskIDList"].AsArray()[0].AsInt64(), 7700961);
    EXPECT_EQ(panel->CurrentChapter(), 2);
}

// The chapter's reward stays behind its lock until every quest has paid; its claim names the chapter cleared and the
// one that opens, and the guide then moves to that chapter.
TEST_F(GuideQuestPopupTest, AChapterRewardIsLockedUntilItsQuestsPayAndItsClaimNamesTheNextChapter) {
    CMissionManager& missions = CMissionManager::Instance();
    const std::vector<int> chapters = missions.GetGuideQuestStages(Story);
    ASSERT_GE(chapters.size(), 2u);
    const std::string first = missions.GetGuideQuestCompleteData(Story, chapters[0])->MissionName();
    const std::string second = missions.GetGuideQuestCompleteData(Story, chapters[1])->MissionName();

    CUIManager::MoveWindow(MENU_STATE::GUIDE_QUEST, int(Story), false);
    Play({"wait CUIGuideQuestPopup/Quests/Receive", "tap CUIGuideQuestPopup/ChapterLocked",
          "expect Toast \"" + GetML("SYS_GUIDE_QUEST_COMPLETE_DESC") + "\"", "seconds 2.5", "gone Toast"});
    Service.Answer("mission/taskReward", R"({"RewardList":[]})");
    for (int i = 0; i < 3; ++i) Play({"tap CUIGuideQuestPopup/Quests/Receive", "seconds 1"});

    Service.Answer("mission/taskReward",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");
    Play({"tap CUIGuideQuestPopup/ClaimChapter", "wait CUIRewardPopup", "seconds 2", "tap Touch", "gone CUIRewardPopup",
          "expect Toast \"" + GetML("SYS_GUIDE_QUEST_CHAPTER_CLEAR", first, second) + "\"", "seconds 4",
          "expect CUIGuideQuestPopup/StageName \"" + GetML("SYS_GUIDEQUEST_COMPLETE_REWARD", second) + "\""});
}

// A chapter tab is a toggle: turning one on shows its chapter, and touching the current one again leaves it on.
TEST_F(GuideQuestPopupTest, AChapterTabTurnsOnItsChapterAndTheCurrentOneStaysOn) {
    CUIManager::MoveWindow(MENU_STATE::GUIDE_QUEST, int(Story), false);
    Play({"wait CUIGuideQuestPopup/Quests/Receive"});
    const auto popup = Ui().FindOpen<CUIGuideQuestPopup>();
    ASSERT_TRUE(popup);
    const auto tabOf = [&](int index) -> Handle<CUIToggle> {
        for (const auto& cell : popup->GetNode()->GetComponentsInChildren<CUIChapterTabScrollCell>())
            if (cell->GetNode()->IsActiveInTree() && cell->DataIndex == index) return cell->GetComponent<CUIToggle>();
        return nullptr;
    };
    const auto first = tabOf(0);
    const auto second = tabOf(1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->IsOn());
    EXPECT_FALSE(second->IsOn());

    const int chapter = CMissionManager::Instance().GetGuideQuestStages(Story)[1];
    second->SetIsOn(true);
    Step();
    EXPECT_EQ(popup->CurrentChapter(), chapter);
    EXPECT_FALSE(first->IsOn());
    second->SetIsOn(false);  // a touch on the tab that is on
    Step();
    EXPECT_TRUE(second->IsOn());
    EXPECT_EQ(popup->CurrentChapter(), chapter);
}

}  // namespace

namespace {

// The panel's own chapter claim says what the guide window says: the chapter cleared and the one that opens, which
// the panel then moves to.
TEST_F(GuideQuestPopupTest, ThePanelsChapterClaimNamesTheChapterThatOpensNext) {
    CMissionManager& missions = CMissionManager::Instance();
    const std::vector<int> chapters = missions.GetGuideQuestStages(Story);
    ASSERT_GE(chapters.size(), 2u);
    const std::string first = missions.GetGuideQuestCompleteData(Story, chapters[0])->MissionName();
    const std::string second = missions.GetGuideQuestCompleteData(Story, chapters[1])->MissionName();

    Service.Answer("mission/taskReward", R"({"RewardList":[]})");
    Ui().GetUI<CUIMissionMain>()->Open();
    Play({"seconds 1", "tap CUIMissionMain/GuideTab", "wait CUIMissionMain/GuidePage/Quests/Receive"});
    const auto panel = Node::FindAnywhere("CUIMissionMain/GuidePage")->GetComponent<CUIMissionGuideQuest>();
    ASSERT_TRUE(panel);
    for (int i = 0; i < 3; ++i) Play({"tap CUIMissionMain/GuidePage/Quests/Receive", "seconds 1"});

    Service.Answer("mission/taskReward",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");
    panel->OnClickChapterReward();
    Play({"wait CUIRewardPopup", "seconds 2", "tap Touch", "gone CUIRewardPopup",
          "expect Toast \"" + GetML("SYS_GUIDE_QUEST_CHAPTER_CLEAR", first, second) + "\"", "seconds 4"});
    EXPECT_EQ(Service.Last("mission/taskReward")["Type"].AsInt64(), 56);
    EXPECT_EQ(panel->CurrentChapter(), chapters[1]);
}

}  // namespace

namespace {

// A ready chapter claimed from its tab in the missions' panel: after its reward, nothing is said short of the guide's
// end, and two seconds later the next chapter comes in.
TEST_F(GuideQuestPopupTest, ThePanelsTabClaimSaysNothingShortOfTheEndAndThenBringsTheNextChapterIn) {
    const std::vector<int> chapters = CMissionManager::Instance().GetGuideQuestStages(Story);
    ASSERT_GE(chapters.size(), 2u);
    Service.Answer("mission/taskReward", R"({"RewardList":[]})");
    Ui().GetUI<CUIMissionMain>()->Open();
    Play({"seconds 1", "tap CUIMissionMain/GuideTab", "wait CUIMissionMain/GuidePage/Quests/Receive"});
    const auto panel = Node::FindAnywhere("CUIMissionMain/GuidePage")->GetComponent<CUIMissionGuideQuest>();
    ASSERT_TRUE(panel);
    for (int i = 0; i < 3; ++i) Play({"tap CUIMissionMain/GuidePage/Quests/Receive", "seconds 1"});

    Service.Answer("mission/taskReward",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");
    panel->OnClickChapterTab(chapters[0]);
    Play({"wait CUIRewardPopup", "seconds 2", "tap Touch", "gone CUIRewardPopup", "seconds 0.5", "gone Toast"});
    EXPECT_EQ(Service.Last("mission/taskReward")["Type"].AsInt64(), 56);
    EXPECT_EQ(panel->CurrentChapter(), chapters[0]) << "the chapter claimed stays until the pause is over";
    Play({"seconds 3"});
    EXPECT_EQ(panel->CurrentChapter(), chapters[1]);
}

}  // namespace

namespace {

using GuideQuestShortcutTest = LobbyUITest;

// One guide quest asks for a character that an event gives away: until the player has the character, or the pieces
// to summon it, its shortcut opens that event and says it did not move.
TEST_F(GuideQuestShortcutTest, TheCharacterQuestLeadsToItsEventUntilTheCharacterOrItsPiecesAreThere) {
    constexpr int Hero = 2000001;  // of three stars in the sample game
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet,
             fmt::format(R"(<Row ID="312000008" ContentTaskType="CTT_CHARACTER_OBTAIN" ConditionValue="{}"/>)", Hero));
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet,
             R"(<Row ID="21" GroupID="1" TaskGroupID="21" MissionCategoryType="MCT_GUIDE_QUEST"
                     MissionCategorySubType="STORY" TaskGroupRank="1" ContentTaskID="312000008" Value="1"
                     ShortcutMenu="INVENTORY"/>)");
    // The package offers' conditions name content tasks that these rows leave out.
    LoadRows(TEMPLET_TYPE::ProductPopupConditionTemplet, "");
    LoadRows(TEMPLET_TYPE::CharacterTranscendentTemplet,
             R"(<Row ID="1" BasicStar="3" TransStar="3" NextStar="4" MaterialCount="40"/>)");
    Service.Answer("mission/info", R"({"TaskList":[{"Type":55,"TaskGroupID":21,"TaskRank":1}]})");
    CContentTaskManager::Instance().Initialize();
    const auto info = CNetwork::Request(CWebREQ_MissionInfo{});
    Play({"seconds 1"});
    ASSERT_TRUE(info.IsSucceeded());
    const CMissionManager& missions = CMissionManager::Instance();
    ASSERT_TRUE(missions.GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST, 21));

    auto& heroes = CPlayer::CharacterInventory();
    struct Case {
        int pieces;
        bool owned;
        bool moves;
    };
    for (const Case c : {Case{39, false, false}, Case{40, false, true}, Case{0, true, true}}) {
        heroes.CreateCharacterPiece({.CharID = Hero, .Quantity = c.pieces});
        if (c.owned) heroes.CreateCharacter(CharacterSetup{.UID = 1, .ID = Hero});
        EXPECT_EQ(CContentTaskManager::Instance().GoToShortcut(&missions, 21), c.moves) << c.pieces << c.owned;
        Play({"seconds 1"});
        EXPECT_EQ(Ui().IsOpen<CUITotalEventPopup>(), !c.moves) << c.pieces << c.owned;
        if (const auto popup = Ui().FindOpen<CUITotalEventPopup>()) popup->Close();
        Ui().CloseAllStepExcludeLobby();
        Play({"seconds 1"});
    }
    heroes.RemoveCharacterPiece();
    heroes.RemoveCharacter(1);
}

}  // namespace
