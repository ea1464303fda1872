#include "data/table_test.h"
#include "features/support_events/rurezi_supporters.h"
#include "player/attendance.h"

namespace {

struct SupportEventTest : TableTest {
    SupportEventTest() {
        LoadSampleTables();
        CPlayer::SetServerTime(Noon);
    }

    const DateTime Noon{2030, 5, 3, 12};
};

}  // namespace

TEST_F(SupportEventTest, TheFactionPopupIsDueOnceADayUntilASideIsChosen) {
    CRureziSupporters& supporters = CPlayer::RureziSupportors();
    CPlayer::Attendance().AttendanceActivityState = ACTIVITY_STATE_TYPE::AST_NEW;
    CPlayer::SetCreateTime(Noon.AddDays(-5));
    EXPECT_TRUE(supporters.IsShowPopup());
    EXPECT_FALSE(supporters.IsShowPopup());

    CPlayer::SetServerTime(Noon.AddDays(1));
    supporters.Type = CHARACTER_ELEMENT_TYPE::CET_DARK;
    EXPECT_FALSE(supporters.IsShowPopup());
    supporters.Release();
    EXPECT_TRUE(supporters.IsShowPopup());
}
