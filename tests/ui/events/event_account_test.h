#pragma once

#include "features/events/event_hub_messages.h"
#include "player/attendance.h"
#include "player/player.h"
#include "ui/adventure/online_ui_test.h"

/// A player of the local server whose account is loaded as the lobby loads it each day: the account, the check-in
/// tracks, then the events' pages.
class EventAccountTest : public OnlineUITest {
protected:
    void LoadEventAccount() {
        LoadAccount();
        const auto checked = MakeShared<bool>(false);
        RunDetached([](Shared<bool> done) -> Routine {
            co_await CPlayer::Attendance().CoCheckAttendance();
            *done = true;
        }(checked));
        EXPECT_TRUE(StepUntilReally([&] { return *checked; }));
        EXPECT_TRUE(Send(CWebREQ_EventUIInfo()));
    }
};
