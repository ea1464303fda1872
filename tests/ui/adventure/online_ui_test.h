#pragma once

#include "base/json.h"
#include "engine/scene/main_thread.h"
#include "net/account/login_messages.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "net/recording_screen.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "server/local_server.h"
#include "support/network_test.h"
#include "support/paths.h"
#include "ui/ui_test.h"

#include <map>
#include <memory>

/// The windows of the lobby, signed in as a new guest to a local server of its own.
class OnlineUITest : public UITest {
protected:
    OnlineUITest() {
        using ServerList = std::map<std::string, ServerDataV2>;
        for (const auto& [key, server] : FromJson<ServerList>(Server.Fetch("ServerList.json").Body))
            CProjectSetting::AddServerData(key, server);
        CProjectSetting::SetServerData("global");
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        CNetwork::Initialize();
        CWebREQ_LoginTemp login;
        login.AccessToken = "story guest";
        const auto signedIn = CNetwork::Request(NetworkServiceType::IdentityService, login);
        EXPECT_TRUE(StepUntilReally([&] { return signedIn.IsDone(); }));
        LoadAccount();
    }

    /// The server goes with the test, as a power cut would: what the windows still have on its way to it is let land
    /// first, or it would fail against a server that is gone.
    ~OnlineUITest() override {
        int quiet = 0;
        (void)StepUntilReally([&] { return (quiet = OutstandingIo::Count() == 0 ? quiet + 1 : 0) >= QuietFrames; }, 10);
    }

    void LoadAccount() {
        const auto loaded = std::make_shared<bool>();
        CNetwork::Instance()->RequestUserInfo([loaded] { *loaded = true; });
        EXPECT_TRUE(StepUntilReally([&] { return *loaded; })) << "the account was not loaded";
    }

    template <class R>
    bool Send(R request) {
        const auto sent = CNetwork::Request(std::move(request));
        EXPECT_TRUE(StepUntilReally([&] { return sent.IsDone(); })) << R::Path << " did not end";
        return bool(sent);
    }

    /// Plays a dungeon to a clear on the server, with the clear missions given.
    void Clear(int dungeonID, std::vector<uint8_t> missions = {1, 1, 1}) {
        CWebREQ_DungeonStart start;
        start.DungeonID = dungeonID;
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (start.Deck.CharList.size() < 4) start.Deck.CharList.push_back(std::to_string(uid));
        ASSERT_TRUE(Send(start));
        CWebREQ_DungeonComplete complete;
        complete.DungeonID = dungeonID;
        complete.IsClear = 1;
        complete.PlayTime = 60000;  // a battle's length
        complete.CompleteMissionList = std::move(missions);
        ASSERT_TRUE(Send(complete));
    }

    /// Frames in a row without I/O after which nothing more is on its way.
    static constexpr int QuietFrames = 10;

    TemporaryFolder Folder;
    LocalServer Server{Folder.Path()};
};
