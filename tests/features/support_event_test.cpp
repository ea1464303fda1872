#include "features/support_events/support_event.h"
#include "data/table_test.h"
#include "features/events/total_event_manager.h"
#include "features/support_events/rurezi_supporters.h"
#include "player/attendance.h"

namespace {

struct SupportEventTest : TableTest {
    SupportEventTest() {
        LoadSampleTables();
        CPlayer::SetServerTime(Noon);
    }

    const DateTime Noon{2030, 5, 3, 12};

    Shared<CTotalEventData> Entry(EVENT_TYPE type, DateTime start, DateTime end) const {
        const auto entry = MakeShared<CTotalEventData>();
        entry->m_nEventType = type;
        entry->m_StartDateTime = start;
        entry->m_EndDateTime = end;
        return entry;
    }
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

TEST_F(SupportEventTest, TheFestivalWindowWaitsForTheFirstRunningEntryOfAnyKind) {
    CZivodo& festival = CPlayer::Zivodo();
    auto& entries = CTotalEventManager::Instance().m_Datas;
    entries.clear();
    EXPECT_FALSE(festival.IsEnableZivodoTime());
    EXPECT_EQ(festival.GetEndDateTime(), DateTime::Min());

    const DateTime shopEnd = Noon.AddHours(2);
    const DateTime festivalEnd = Noon.AddDays(3);
    entries = {nullptr, Entry(EVENT_TYPE::ET_ZIVODO, Noon.AddDays(-9), Noon.AddDays(-2)),
               Entry(EVENT_TYPE::ET_ARCADE_SHOP, Noon.AddDays(-1), shopEnd),
               Entry(EVENT_TYPE::ET_ZIVODO, Noon.AddDays(-1), festivalEnd)};
    EXPECT_TRUE(festival.IsEnableZivodoTime());
    EXPECT_EQ(festival.GetEndDateTime(), shopEnd);  // earlier than the festival's, and first in the list

    CPlayer::SetServerTime(shopEnd);
    EXPECT_EQ(festival.GetEndDateTime(), festivalEnd);
    CPlayer::SetServerTime(festivalEnd);
    EXPECT_FALSE(festival.IsEnableZivodoTime());
    EXPECT_EQ(festival.GetEndDateTime(), DateTime::Min());
    entries.clear();
}
