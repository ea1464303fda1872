#include "ui/monad_gate/monad_gate_report.h"
#include "data/modes/monad_gate_tables.h"
#include "data/table_test.h"
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/text.h"
#include "net/scripted_service.h"
#include "player/player.h"
#include "ui/monad_gate/monad_gate_artifact_nodes.h"
#include "ui/ui_test.h"

namespace {

/// The first theme's report: levels at 50, 150, 300, 600 and 1000 of report experience, counted by one content task.
struct MonadGateReportTest : UITest {
    MonadGateReportTest() {
        CPlayer::SetUserUID(4343);
        Gate->SetTheme(1);
    }
    ~MonadGateReportTest() override {
        for (const char* key : {"CacheCurrentReportMissionTaskID_4343", "CacheCurrenReportValue_4343",
                                "CacheTotalReportMissionTaskID_4343"})
            Preferences().DeleteKey(key);
        Gate->Release();
        CMissionManager::Instance().Initialize();
        CPlayer::SetUserUID(m_UID);
    }

    static void ReportAt(int64_t exp) {
        CMissionManager::Instance().Initialize();
        CWebRES_MissionInfo info;
        info.ContentTaskInfo.push_back({.ContentTaskID = 936901, .Value = exp});
        CMissionManager::Instance().SetTaskInfo(info);
    }

    int64_t m_UID = CPlayer::UserUID();
    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
};

// Last looked at 700, on the way to the last level; now at 1000 the last level is reached too: the gain counts it, and
// the total gauge moves on with its effect.
TEST_F(MonadGateReportTest, AGainThatReachesTheLastLevelCountsItAndMovesTheTotalGauge) {
    ReportAt(700);
    Gate->InitCacheReportExp();
    ASSERT_EQ(Gate->GetCacheReportMissionTaskID(), 936905);
    ReportAt(1000);
    ASSERT_TRUE(Gate->IsRefreshCacheReportExp());

    const auto popup = Ui().GetUI<CUIMonadGateReportPopup>();
    popup->OpenUI();
    const Handle<Node> effect = popup->GetNode()->FindByName("LevelUpEffect");
    ASSERT_TRUE(effect);
    EXPECT_TRUE(StepUntil([&] { return Gate->GetCacheReportValue() == 1000; })) << "the gain never settled";
    EXPECT_TRUE(effect->IsActive());
    EXPECT_EQ(popup->GetNode()->FindByName("Level")->GetComponent<Text>()->GetText(), "Lv.6");
}

// Last looked at 100, on the way to the second level's 150; now at 350 the gain passes 150 and 300: the level rises
// through each of them as the gauge fills, and the two levels reached since light their cells one after the other.
TEST_F(MonadGateReportTest, AGainPastTwoThresholdsRaisesTheLevelTwiceAndLightsBothNewLevels) {
    ReportAt(100);
    Gate->InitCacheReportExp();
    ReportAt(350);
    ASSERT_TRUE(Gate->IsRefreshCacheReportExp());

    const auto popup = Ui().GetUI<CUIMonadGateReportPopup>();
    popup->OpenUI();
    const Handle<Text> level = popup->GetNode()->FindByName("Level")->GetComponent<Text>();
    std::vector<std::string> levels;
    EXPECT_TRUE(StepUntil([&] {
        if (levels.empty() || levels.back() != level->GetText()) levels.push_back(level->GetText());
        return Gate->GetCacheReportValue() == 350;
    })) << "the gain never settled";
    EXPECT_EQ(levels, (std::vector<std::string>{"Lv.2", "Lv.3", "Lv.4"}));
    for (const auto& cell : popup->GetNode()->GetComponentsInChildren<CUIMonadGateReportScrollCell>()) {
        if (!cell->GetNode()->IsActiveInTree()) continue;
        const int shown = cell->GetData().m_Level;
        EXPECT_EQ(cell->GetNode()->FindByName("Effect")->IsActive(), shown == 3 || shown == 4) << shown;
    }
}

// Without a gain the report is drawn as it stands: the level of the step being filled, the progress inside it, and one
// past the last once the last is reached or every reward is taken.
TEST_F(MonadGateReportTest, TheLevelAndTheGaugeReadTheStepBeingFilled) {
    struct Case {
        int64_t exp;
        bool taken;
        const char* level;
        const char* gauge;
    } const cases[] = {
        {40, false, "Lv.1", "40 / 50"},
        {350, false, "Lv.4", "50 / 300"},
        {1000, false, "Lv.6", "400 / 400"},
        {1000, true, "Lv.6", nullptr},
    };
    const auto popup = Ui().GetUI<CUIMonadGateReportPopup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        ReportAt(c.exp);
        if (c.taken) {
            std::vector<int> ids;
            for (const auto& task : Gate->GetReportTasks()) ids.push_back(task->MissionTaskID());
            CMissionManager::Instance().SetMissionRankUp(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_REPORT, ids);
        }
        Gate->InitCacheReportExp();
        ASSERT_FALSE(Gate->IsRefreshCacheReportExp());
        popup->OpenUI();
        Step();
        const Handle<Node> window = popup->GetNode();
        EXPECT_EQ(window->FindByName("Level")->GetComponent<Text>()->GetText(), c.level);
        if (c.gauge) EXPECT_EQ(window->FindByName("Gauge")->GetComponent<Text>()->GetText(), c.gauge);
        const Handle<Slider> total = window->FindByName("TotalBar")->GetComponent<Slider>();
        EXPECT_EQ(total->Value() == 1, c.taken);
        popup->CloseUI(false);
        Step();
    }
}

// A level's cell tells its reward apart: ahead of the report it shows nothing more, reached it shows the red dot and
// the mark to take it, taken it is lit.
TEST_F(MonadGateReportTest, EachLevelShowsWhetherItsRewardIsAheadReachedOrTaken) {
    ReportAt(350);
    CMissionManager::Instance().SetMissionRankUp(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_REPORT, {936901});
    Gate->InitCacheReportExp();
    const auto popup = Ui().GetUI<CUIMonadGateReportPopup>();
    popup->OpenUI();
    Step();
    struct Case {
        int level;
        bool redDot, take, light;
    } const cases[] = {
        {2, false, false, true},   // taken
        {3, true, true, false},    // reached
        {4, true, true, false},    // reached
        {5, false, false, false},  // ahead
    };
    const auto cells = popup->GetNode()->GetComponentsInChildren<CUIMonadGateReportScrollCell>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const auto cell = std::ranges::find_if(cells, [&](const auto& one) {
            return one->GetNode()->IsActiveInTree() && one->GetData().m_Level == c.level;
        });
        ASSERT_NE(cell, cells.end());
        const Handle<Node> node = (*cell)->GetNode();
        EXPECT_EQ(node->FindByName("RedDot")->IsActive(), c.redDot);
        EXPECT_EQ(node->FindByName("Take")->IsActive(), c.take);
        EXPECT_EQ(node->FindByName("Light")->IsActive(), c.light);
    }
}

// A tap on any level, one still ahead included, takes every reached reward at once.
TEST_F(MonadGateReportTest, ATapOnAnyLevelTakesEveryReachedReward) {
    ScriptedService service;
    service.Connect();
    service.Answer("mission/taskReward", "{}");
    ReportAt(350);
    Gate->InitCacheReportExp();
    const auto popup = Ui().GetUI<CUIMonadGateReportPopup>();
    popup->OpenUI();
    Step();
    popup->OnClickScrollCell({.m_Level = 5, .m_TaskStatus = MISSION_TASK_STATUS::MST_PROGRESS});
    EXPECT_TRUE(StepUntil([&] { return !service.Requests("mission/taskReward").empty(); }));
    const Json sent = service.Last("mission/taskReward");
    EXPECT_EQ(sent["TaskIDList"].ToString(), "[936901,936902,936903]");

    // With nothing reached, nothing is asked.
    CMissionManager::Instance().SetMissionRankUp(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_REPORT,
                                                 {936901, 936902, 936903});
    popup->OnClickScrollCell({.m_Level = 2, .m_TaskStatus = MISSION_TASK_STATUS::MST_DONE});
    Step(3);
    EXPECT_EQ(service.Requests("mission/taskReward").size(), 1u);
}

}  // namespace

namespace {

/// The first theme's artifacts in its one region: the compass at levels 1 to 3, then the shield at levels 1 to 3.
struct MonadGateCollectionTest : UITest {
    MonadGateCollectionTest() {
        Gate->SetTheme(1);
        CWebRES_MonadGateGetArtifact archive;
        archive.MonadGateArtifactArchiveList = std::vector<WSMonadGateArtifactArchiveData>{
            {.ThemeID = 1, .ArtifactID = Compass2, .IsArchive = 1},
            {.ThemeID = 1, .ArtifactID = Shield3, .IsArchive = 1},
        };
        Gate->SetMonadGateInfo(archive);
    }
    ~MonadGateCollectionTest() override { Gate->Release(); }

    static constexpr int Compass1 = 936201, Compass2 = 936202, Compass3 = 936203;
    static constexpr int Shield1 = 936211, Shield2 = 936212, Shield3 = 936213;

    std::vector<std::pair<int, bool>> Listed() const {
        std::vector<std::pair<int, bool>> listed;
        for (const auto& record : *List()->CellData()) listed.emplace_back(record->m_Templete->ID, record->m_Dim);
        return listed;
    }
    Handle<CUIMonadGateArtifactListScrollView> List() const {
        return Popup->GetNode()->GetComponentInChildren<CUIMonadGateArtifactListScrollView>();
    }
    bool Shown(std::string_view name) const { return Popup->GetNode()->FindByName(name)->IsActiveInTree(); }
    std::string TextOf(std::string_view name) const {
        return Popup->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
    Handle<CUIMonadGateArtifactListPopup> Popup = Ui().GetUI<CUIMonadGateArtifactListPopup>();
};

// The collection opens on all the theme's artifacts, the collected ones first and the others dimmed, each part in
// table order, with the first described level by level. One not collected is selected but tells nothing of itself.
TEST_F(MonadGateCollectionTest, TheCollectedComeFirstAndOneNotCollectedKeepsItsEffectsHidden) {
    Popup->Open();
    Step();
    EXPECT_TRUE(Shown("All"));
    EXPECT_TRUE(Shown("Region1"));
    EXPECT_FALSE(Shown("Region2")) << "the theme has one region";
    EXPECT_EQ(Popup->ActiveRegion(), -1);
    EXPECT_EQ(Listed(), (std::vector<std::pair<int, bool>>{{Compass2, false},
                                                           {Shield3, false},
                                                           {Compass1, true},
                                                           {Compass3, true},
                                                           {Shield1, true},
                                                           {Shield2, true}}));
    EXPECT_EQ(TextOf("Count"), GetML("SYS_MONAD_GATE_REPORT_ACHIVEMENT", "2", "6"));

    const auto desc = [](int id) {
        return GetML(MonadGateTables::Instance().m_dicMonadGateArtifactTemplet.Find(id)->DescID);
    };
    EXPECT_EQ(List()->m_SelectGradeID, Compass2);
    EXPECT_FALSE(Shown("None"));
    EXPECT_EQ(TextOf("Line1"), "<color=#a0a0a0>Lv.1 : " + desc(Compass1) + "</color>");
    EXPECT_EQ(TextOf("Line2"), "<color=#F0F0F0>Lv.2 : " + desc(Compass2) + "</color>");

    Popup->OnClickCellItem(List()->CellData()->at(2));
    EXPECT_EQ(List()->m_SelectGradeID, Compass1);
    EXPECT_TRUE(Shown("None"));
    EXPECT_FALSE(Shown("Name"));
    EXPECT_FALSE(Shown("Line1"));

    Popup->OnClickToggleSelelct(1);
    EXPECT_EQ(Popup->ActiveRegion(), 1);
    EXPECT_EQ(List()->m_SelectGradeID, Compass2) << "a tab starts on its first artifact";
    Popup->CloseUI();
}

// With more regions than the layout has tabs, the last region gets none and its artifact is listed under "all" only;
// a region of which nothing is collected still has its tab, all dimmed and telling nothing. A theme without artifacts
// lists nothing and counts none of none.
TEST_F(MonadGateCollectionTest, EveryRegionThatATabIsLeftForGetsOneAndTheCountIsOfTheTabShown) {
    LoadRows(TEMPLET_TYPE::MonadGateArtifactRegionTemplet,
             R"(<Row ID="1" ThemeID="5" ArtifactGroupIDList="11,12,13,14"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateArtifactTemplet, R"(
        <Defaults ArtifactLevel="1" NameID="SYS_MONAD_GATE_REPORT" DescID="SYS_MONAD_GATE_REPORT"
                  ArtifactImage="icon_mg_artifact_compass" IconName="icon_mg_artifact_compass"/>
        <Row ID="701" ArtifactRegionID="11" ArtifactGroupID="1"/>
        <Row ID="711" ArtifactRegionID="12" ArtifactGroupID="2"/>
        <Row ID="721" ArtifactRegionID="13" ArtifactGroupID="3"/>
        <Row ID="731" ArtifactRegionID="14" ArtifactGroupID="4"/>)");
    Gate->SetTheme(5);
    CWebRES_MonadGateGetArtifact archive;
    archive.MonadGateArtifactArchiveList =
        std::vector<WSMonadGateArtifactArchiveData>{{.ThemeID = 5, .ArtifactID = 721, .IsArchive = 1}};
    Gate->SetMonadGateInfo(archive);

    Popup->Open();
    Step();
    const auto tabs = Popup->GetNode()->GetComponentsInChildren<CUIMonadGateArtifactListTap>(true);
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_TRUE(tabs[0]->m_All);
    for (size_t tab = 1; tab < tabs.size(); ++tab) {
        EXPECT_TRUE(tabs[tab]->GetNode()->IsActiveInTree()) << tab;
        EXPECT_EQ(tabs[tab]->GetArtifactRegionID(), int(10 + tab)) << tab;
    }
    EXPECT_EQ(Listed(), (std::vector<std::pair<int, bool>>{{721, false}, {701, true}, {711, true}, {731, true}}));
    EXPECT_EQ(TextOf("Count"), GetML("SYS_MONAD_GATE_REPORT_ACHIVEMENT", "1", "4"));

    Popup->OnClickToggleSelelct(2);
    EXPECT_EQ(Popup->ActiveRegion(), 12);
    EXPECT_EQ(Listed(), (std::vector<std::pair<int, bool>>{{711, true}}));
    EXPECT_EQ(List()->m_SelectGradeID, 711);
    EXPECT_TRUE(Shown("None"));
    EXPECT_FALSE(Shown("Line1"));
    EXPECT_EQ(TextOf("Count"), GetML("SYS_MONAD_GATE_REPORT_ACHIVEMENT", "0", "1"));
    Popup->CloseUI();
    Step(30);

    Gate->SetTheme(6);
    Popup->Open();
    Step();
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(List()->m_SelectGradeID, 0);
    EXPECT_EQ(TextOf("Count"), GetML("SYS_MONAD_GATE_REPORT_ACHIVEMENT", "0", "0"));
    Popup->CloseUI();
}

}  // namespace
