/*
 * Puts the account into a named server state, loads it and reads the island, in that order, so a
 * test body starts with island data already fetched.
 */
#pragma once

#include "features/ruin_island/ruin_island_data.h"
#include "ui/adventure/online_ui_test.h"

/// An account in the server's state of that name, with the island read.
struct RuinIslandStateTest : OnlineUITest {
    explicit RuinIslandStateTest(const char* state) {
        Server.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        ReadIsland();
    }

    static Routine Read(std::shared_ptr<bool> done) {
        co_await Island().CoRequestInfo();
        *done = true;
    }

    void ReadIsland() {
        // Shared with the detached routine, so the flag stays alive for its write even if the wait
        // here ends first.
        const auto read = std::make_shared<bool>();
        RunDetached(Read(read));
        EXPECT_TRUE(StepUntilReally([&] { return *read; }));
    }

    void ExpectToast(const std::string& text) {
        Play({"wait CUIMessageBox/m_SimpleText", "expect CUIMessageBox/m_SimpleText \"" + text + "\"",
              "gone CUIMessageBox"});
    }

    static CRuinIslandData& Island() { return *CDataManager::m_RuinIsland(); }
};
