#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "player/attendance.h"
#include "player/player.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/display/reward_info.h"
#include "ui/events/attendance_popups.h"

namespace {

/// What the lobby does each day: ask for the tracks, check in to the daily one, and show its board.
Routine CheckInAndShow(Shared<bool> done) {
    CAttendance& attendance = CPlayer::Attendance();
    co_await attendance.CoCheckAttendance();
    if (const auto track = attendance.CreateAttendance(ATTENDANCE_TYPE::ATT_NORMAL)) {
        co_await attendance.ReqAttendanceReward(track);
        track->IsShowRewardPopup = track->IsReceiveReward;
        co_await CAttendance::OpenAttendecnePopup(track);
    }
    *done = true;
}

struct AttendanceBoardTest : OnlineUITest {
    /// Opens the board for today's check-in and closes it again; true when a stamp landed.
    bool CheckIn(const std::string& shot = {}) {
        const auto done = MakeShared<bool>(false);
        RunDetached(CheckInAndShow(done));
        Play({"wait CUIAttendancePopup/Day1", "seconds 0.2"});
        const auto board = Ui().GetUI<CUIAttendancePopup>();
        Step(150);
        const bool stamped = Ui().IsOpen("CUIRewardPopup");
        if (stamped) {
            Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 0.5"});
            if (!shot.empty()) Play({"shot " + shot});
        }
        EXPECT_FALSE(board->IsStamping());
        Play({"tap CUIAttendancePopup/CloseButton", "gone CUIAttendancePopup"});
        EXPECT_TRUE(StepUntilReally([&] { return *done; }));
        return stamped;
    }

    static Handle<CUIAttendanceSlot> Slot(int day) {
        return Ui()
            .GetUI<CUIAttendancePopup>()
            ->GetNode()
            ->FindByName("Day" + std::to_string(day))
            ->GetComponent<CUIAttendanceSlot>();
    }

    int Day() const { return CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_NORMAL)->Day; }
};

TEST_F(AttendanceBoardTest, TodayIsStampedOnceAndTheNextDayAgain) {
    EXPECT_TRUE(CheckIn("attendance-board.png"));
    EXPECT_EQ(Day(), 1);
    EXPECT_TRUE(Slot(1)->IsComplete());
    EXPECT_FALSE(Slot(2)->IsComplete());

    EXPECT_FALSE(CheckIn()) << "the same day has nothing more to stamp";
    EXPECT_EQ(Day(), 1);

    Server.SetTime(Server.Now().AddDays(1));
    LoadAccount();
    EXPECT_TRUE(CheckIn());
    EXPECT_EQ(Day(), 2);
    EXPECT_TRUE(Slot(1)->IsComplete());
    EXPECT_TRUE(Slot(2)->IsComplete());
    EXPECT_FALSE(Slot(3)->IsComplete());
}

// Days up to today are sealed and today is marked; a stamp still to land leaves today open for half a second, shows
// for a second and then seals it, once.
TEST_F(AttendanceBoardTest, DaysUpToTodayAreSealedAndTodaysStampLandsAfterItsPauses) {
    auto track = MakeShared<CAttendanceData>(ATTENDANCE_TYPE::ATT_NORMAL);
    track->Day = 3;
    auto board = Ui().GetUI<CUIAttendancePopup>();
    board->Open(track);
    Play({"wait CUIAttendancePopup/Day3", "gone CUIAttendancePopup/Confirm"});
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(Slot(day)->IsComplete(), day <= 3) << day;
        EXPECT_EQ(Slot(day)->GetNode()->FindByName("Today")->IsActive(), day == 3) << day;
        // The seventh day is the week's special reward.
        EXPECT_EQ(Slot(day)->GetNode()->FindByName("SpecialStar", true)->IsActive(), day == 7) << day;
    }
    EXPECT_FALSE(board->IsStamping());
    Play({"tap CUIAttendancePopup/CloseButton", "gone CUIAttendancePopup"});

    track->IsShowRewardPopup = true;
    board = Ui().GetUI<CUIAttendancePopup>();
    board->Open(track);
    const auto stamp = board->GetNode()->FindByName("Stamp", true);
    Play({"wait CUIAttendancePopup/Day3", "seconds 0.3"});
    EXPECT_FALSE(Slot(3)->IsComplete());
    EXPECT_FALSE(stamp->IsActive());
    Play({"seconds 0.4"});
    EXPECT_TRUE(stamp->IsActive());
    EXPECT_FALSE(Slot(3)->IsComplete());
    EXPECT_TRUE(Slot(2)->IsComplete());
    Play({"seconds 1"});
    EXPECT_TRUE(Slot(3)->IsComplete());
    EXPECT_FALSE(stamp->IsActive());
    if (Ui().IsOpen("CUIRewardPopup")) Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    EXPECT_TRUE(StepUntilReally([&] { return !board->IsStamping(); }));
    EXPECT_FALSE(track->IsShowRewardPopup);
    Play({"tap CUIAttendancePopup/CloseButton", "gone CUIAttendancePopup"});

    board = Ui().GetUI<CUIAttendancePopup>();
    board->Open(track);
    Play({"wait CUIAttendancePopup/Day3"});
    EXPECT_FALSE(board->IsStamping()) << "a stamp lands once";
    Play({"tap CUIAttendancePopup/CloseButton", "gone CUIAttendancePopup"});
}

// A schedule of four weeks is more than the board shows at once: it opens on the week of today, so that today's stamp
// lands in sight, whether today is in the first week or the last.
TEST_F(AttendanceBoardTest, AFourWeekBoardOpensOnTodaysWeek) {
    for (const int today : {1, 10, 24, 28}) {
        auto track = MakeShared<CAttendanceData>(ATTENDANCE_TYPE::ATT_RUREZI_SETTLEMENT_DEMIURGE);
        track->Day = today;
        const auto board = Ui().GetUI<CUIAttendancePopup>();
        board->Open(track);
        Play({"wait CUIAttendancePopup/Day1", "seconds 1"});
        const Rect view = RectTransform::Of(board->GetNode()->FindByName("WeeksView", true))->ScreenRect();
        const auto week = board->GetNode()->FindByName("Week" + std::to_string((today - 1) / 7 + 1), true);
        const Rect slot =
            RectTransform::Of(week->FindByName("Day" + std::to_string((today - 1) % 7 + 1)))->ScreenRect();
        EXPECT_GE(slot.y, view.y - 1) << "day " << today;
        EXPECT_LE(slot.YMax(), view.YMax() + 1) << "day " << today;
        Play({"tap CUIAttendancePopup/CloseButton", "gone CUIAttendancePopup"});
    }
}

// Only a board of another check-in than the daily one has a confirm button; a board has a row for each whole week of
// its schedule.
TEST_F(AttendanceBoardTest, OnlyABoardOfAnotherKindThanTheDailyOneHasAConfirmButton) {
    const struct {
        ATTENDANCE_TYPE type;
        int weeks;  // Of a schedule of 7, 10 and 28 days.
    } cases[] = {{ATTENDANCE_TYPE::ATT_NORMAL, 1},
                 {ATTENDANCE_TYPE::ATT_EVENT_2, 1},
                 {ATTENDANCE_TYPE::ATT_RUREZI_SETTLEMENT_DEMIURGE, 4}};
    for (const auto& c : cases) {
        auto track = MakeShared<CAttendanceData>(c.type);
        track->Day = 1;
        const auto board = Ui().GetUI<CUIAttendancePopup>();
        board->Open(track);
        Play({"wait CUIAttendancePopup/Day1"});
        EXPECT_EQ(board->GetNode()->FindByName("Confirm", true)->IsActive(), c.type != ATTENDANCE_TYPE::ATT_NORMAL);
        for (int week = 1; week <= 4; ++week)
            EXPECT_EQ(board->GetNode()->FindByName("Week" + std::to_string(week), true)->IsActive(), week <= c.weeks)
                << int(c.type) << " week " << week;
        Play({"tap CUIAttendancePopup/CloseButton", "gone CUIAttendancePopup"});
    }
}

TEST_F(AttendanceBoardTest, AnEventsBoardIsTitledForNewPlayersAndLeavesTheRewardNoticeToItsCaller) {
    auto track = MakeShared<CAttendanceData>(ATTENDANCE_TYPE::ATT_EVENT_1);
    track->Day = 2;
    track->IsShowRewardPopup = true;
    track->ResultInfoList = {CUIRewardInfo::OfAsset(ASSET_TYPE::AT_GOLD, 500)};
    const auto board = Ui().GetUI<CUIEventAttendancePopup>();
    const auto result = board->Open(track);
    Play({"wait CUIEventAttendancePopup/Day2", "expect CUIEventAttendancePopup/Title \"New player check-in\""});
    // Deaf to touches while the stamp lands, not locked; touchable again once the reward has been answered.
    const auto touchable = [&board] { return board->GetCanvasGroup()->BlocksRaycasts(); };
    EXPECT_FALSE(touchable());
    EXPECT_FALSE(board->IsLocked());
    Play({"wait CUIRewardPopup", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    EXPECT_TRUE(touchable());
    EXPECT_TRUE(StepUntilReally([&] { return !board->IsStamping(); }));
    const auto day2 = board->GetNode()->FindByName("Day2")->GetComponent<CUIAttendanceSlot>();
    EXPECT_TRUE(day2->IsComplete());
    EXPECT_TRUE(track->IsShowRewardPopup);
    EXPECT_FALSE(result->IsDone);
    Play({"tap CUIEventAttendancePopup/CloseButton", "gone CUIEventAttendancePopup"});
    EXPECT_TRUE(result->IsDone);
}

}  // namespace
