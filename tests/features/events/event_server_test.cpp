/*
 * Asks the server for a new account's event lists and checks that events and a lucky box game come
 * back, but no attendance entry.
 */
#include "data/events/event_records.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/events/total_event_manager.h"
#include "server/server_test.h"

namespace {

using EventServerTest = ServerTest;

}  // namespace

TEST_F(EventServerTest, ANewAccountSeesTheRunningEventsButNoCheckInBoardsYet) {
    EXPECT_TRUE(Send(CWebREQ_EventUIInfo()));
    const auto& entries = CTotalEventManager::Instance().m_Datas;
    EXPECT_FALSE(entries.empty());
    for (const auto& entry : entries) {
        // Entries without a table row are passed over, as they have no type to compare.
        if (const auto row = entry->EventUITemplet()) EXPECT_NE(row->EventType, EVENT_TYPE::ET_ATTENDANCE) << row->ID;
    }

    EXPECT_TRUE(Send(CWebREQ_EventInfo()));
    EXPECT_TRUE(CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE::EGT_LUCKYBOX));
    ExpectAgreement();
}
