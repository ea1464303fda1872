#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/events/total_event_manager.h"
#include "server/server_test.h"

namespace {

using EventServerTest = ServerTest;

}  // namespace

TEST_F(EventServerTest, ANewAccountSeesNoEventsAndNoGames) {
    EXPECT_TRUE(Send(CWebREQ_EventUIInfo()));
    EXPECT_TRUE(CTotalEventManager::Instance().m_Datas.empty());
    EXPECT_FALSE(CTotalEventManager::Instance().GetIsNoti());

    EXPECT_TRUE(Send(CWebREQ_EventInfo()));
    EXPECT_FALSE(CEventGameManager::Instance().CheckPlayableGames());
    ExpectAgreement();
}
