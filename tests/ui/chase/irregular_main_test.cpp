#include "ui/chase/irregular_main.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/irregular/irregular_data.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/display/time_texts.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

/// The hub over a scripted service that knows no board until a case gives it one.
struct IrregularMainTest : LobbyUITest {
    IrregularMainTest() {
        for (const char* path :
             {"irregular/info", "irregular/chase/log", "irregular/restoreTicket", "irregular/infiltrate/reset"})
            Service.Answer(path, "{}");
        // The season runs on for weeks: its end does not come while a test looks at the hub.
        CPlayer::m_ResetTimeMonthly = CPlayer::ServerTime_RealTime().AddDays(-1);
    }
    ~IrregularMainTest() override {
        CDataManager::IrregularData()->Release();
        CPlayer::SetServerTime(m_Now);
        CPlayer::m_ResetTimeMonthly = m_Monthly;
    }

    void OpenHub() {
        Hub->Open();
        ASSERT_TRUE(StepUntil([this] { return Hub->IsOpen; }));
    }
    static bool Shows(const std::string& wording) {
        return std::ranges::any_of(Node::FindComponentsAnywhere<Text>(),
                                   [&](const auto& text) { return text->GetText() == wording; });
    }
    Handle<Node> Find(std::string_view name) const { return Hub->GetNode()->FindByName(name); }

    Handle<CUIIrregularMain> Hub = Ui().GetUI<CUIIrregularMain>();
    DateTime m_Now = CPlayer::ServerTime_RealTime();
    DateTime m_Monthly = CPlayer::m_ResetTimeMonthly;
};

// A server lock that hides the chase hides its entry and its lock look alike; one that only locks it shows the lock
// look, and the entry is refused in a two-second message with nothing asked of the server.
TEST_F(IrregularMainTest, AServerLockOnTheChaseHidesOrRefusesItsEntry) {
    using enum SEVER_CONTENT_LOCK_CONDITION_TYPE;
    const struct {
        const char* name;
        std::optional<SEVER_CONTENT_LOCK_CONDITION_TYPE> lock;
        bool entry, lockLook;
    } cases[] = {{"no lock", std::nullopt, true, false}, {"locked", Lock, false, true}, {"hidden", Hide, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime now = CPlayer::ServerTime_RealTime();
        std::vector<WSContentLockData> locks;
        if (c.lock)
            locks.push_back({int(CONTENT_LOCK_TYPE::IRREGULAR_CHASE), 0,
                             now.AddDays(-1).ToString("yyyy-MM-dd HH:mm:ss"),
                             now.AddDays(1).ToString("yyyy-MM-dd HH:mm:ss"), int(*c.lock)});
        CNoticeManager::Instance()->SetContentLockDatas(locks);
        OpenHub();
        EXPECT_EQ(Find("ChaseButton")->IsActive(), c.entry);
        EXPECT_EQ(Find("ChaseLock")->IsActive(), c.lockLook);
        if (c.lock == Lock) {
            const size_t restores = Service.Requests("irregular/restoreTicket").size();
            Hub->OnClickChase();
            Play({"expect CUIMessageBox/Toast \"" + GetML("MATCH_ERROR_MESSAGE_1222") + "\"", "seconds 3"});
            EXPECT_EQ(Service.Requests("irregular/restoreTicket").size(), restores);
        }
        Hub->Close();
        ASSERT_TRUE(StepUntil([this] { return !Hub->IsOpen; }));
    }
    CNoticeManager::Instance()->SetContentLockDatas(std::vector<WSContentLockData>{});
}

struct InfiltrateEntry {
    const char* name;
    const char* board;
    bool reset, waits;
};

struct IrregularInfiltrateEntryTest : IrregularMainTest, testing::WithParamInterface<InfiltrateEntry> {};

// The board is taken as the server has it: none, or a floor cleared below the top, is begun afresh; the top floor
// cleared waits for the season's end and asks for nothing more; a floor under way is entered as it stands.
TEST_P(IrregularInfiltrateEntryTest, ResetsOnlyABoardWithoutAFloorOrClearedBelowTheTop) {
    const InfiltrateEntry& c = GetParam();
    OpenHub();
    Service.Answer("irregular/info", c.board);
    const size_t asked = Service.Requests("irregular/info").size();
    Hub->OnClickInfiltrate();
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("irregular/info").size() > asked; }));
    Step(10);
    EXPECT_EQ(Service.Requests("irregular/infiltrate/reset").size(), c.reset ? 1u : 0u);
    EXPECT_EQ(Shows(GetML("SYS_IRR_INFILTREATE_35")), c.waits);
    EXPECT_EQ(CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::INFILTRATE), !c.waits);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, IrregularInfiltrateEntryTest,
    testing::Values(
        InfiltrateEntry{"NoBoard", "{}", true, false},
        InfiltrateEntry{"FirstFloorCleared",
                        R"({"InfiltrateInfo":{"FloorID":1},"InfiltrateNodeList":[{"NodeID":1016}]})", true, false},
        InfiltrateEntry{"TopFloorCleared", R"({"InfiltrateInfo":{"FloorID":3},"InfiltrateNodeList":[{"NodeID":3003}]})",
                        false, true},
        InfiltrateEntry{"FirstFloorUnderWay",
                        R"({"InfiltrateInfo":{"FloorID":1},"InfiltrateNodeList":[{"NodeID":1001}]})", false, false}),
    [](const testing::TestParamInfo<InfiltrateEntry>& info) { return std::string(info.param.name); });

// Saturday has no bonus, and the panel keeps the look that the template gives it. Monday's bonus raises the first
// kind of points alone: it is lit with its arrow, the others are dimmed.
TEST_F(IrregularMainTest, TheDaysBonusLightsItsPointsAndADayWithoutOneLeavesThePanelAsItIs) {
    const struct {
        const char* name;
        DateTime day;
        std::vector<float> alphas;
        std::vector<bool> arrows;
    } cases[] = {
        {"Saturday", DateTime(2027, 1, 9, 12, 0, 0), {1.0f, 1.0f, 1.0f, 1.0f}, {false, false, false, false}},
        {"Monday", DateTime(2027, 1, 4, 12, 0, 0), {1.0f, 0.4f, 0.4f, 0.4f}, {true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer::SetServerTime(c.day);
        CPlayer::m_ResetTimeMonthly = c.day.AddDays(-1);
        OpenHub();
        for (int point = 0; point < 4; ++point) {
            const Handle<Node> item = Find(Format("Point{0}", point + 1));
            ASSERT_TRUE(item);
            EXPECT_FLOAT_EQ(item->FindByName("Icon")->GetComponent<Image>()->GetColor().a, c.alphas[size_t(point)]);
            EXPECT_EQ(item->FindByName("Arrow")->IsActive(), c.arrows[size_t(point)]);
        }
        Hub->Close();
        ASSERT_TRUE(StepUntil([this] { return !Hub->IsOpen; }));
    }
}

// The hub opens on the answer it asked for: a top floor cleared shows the board done, with the wait until the season's
// end, and the visit puts out the hub's dot. When the season ends with the hub open, the player is told once and sent
// to the lobby.
TEST_F(IrregularMainTest, ACompletedBoardWaitsForTheSeasonsEndWhichSendsThePlayerToTheLobby) {
    CPlayer::SetServerTime(DateTime(2027, 1, 4, 12, 0, 0));
    CPlayer::m_ResetTimeMonthly = DateTime(2027, 1, 1);
    const Handle<CIrregularData> irregular = CDataManager::IrregularData();
    irregular->SetShowDatemTime(DateTime(2026, 12, 31));
    ASSERT_TRUE(irregular->HasViewReddot());
    Service.Answer("irregular/info", R"({"InfiltrateInfo":{"FloorID":3},"InfiltrateNodeList":[{"NodeID":3003}]})");
    OpenHub();
    EXPECT_FALSE(irregular->HasViewReddot()) << "the visit is recorded";
    EXPECT_TRUE(Find("InfiltrateCompleted")->IsActive());
    const DateTime end = CPlayer::m_ResetTimeMonthly.AddMonths(1);
    EXPECT_EQ(irregular->m_ResetDateTime, end);
    EXPECT_EQ(Find("Desc")->GetComponent<Text>()->GetText(),
              GetML("SYS_IRREGULAR_INFILTREATE_CLEAR_WAIT",
                    CUtilUI::GetRemainTimeText(end - CPlayer::ServerTime_RealTime())));

    CPlayer::SetServerTime(end);
    const std::string notice = GetML("SYS_IRR_INFILTREATE_25");
    Play({"expect CUIMessageBox/Message \"" + notice + "\"", "tap CUIMessageBox/Yes", "wait CUILobby", "seconds 2"});
    EXPECT_FALSE(Hub->IsOpen);
    EXPECT_FALSE(Shows(notice)) << "told once";
}

}  // namespace
