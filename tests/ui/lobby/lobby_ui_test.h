#pragma once

#include "foundation/option.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/player.h"
#include "ui/ui_test.h"

/// The lobby's windows against a scripted service.
class LobbyUITest : public UITest {
protected:
    LobbyUITest() {
        // A lobby entered before leaves its schedules and guild behind in the account's holders.
        CPlayer::RemoveAll();
        CNetwork::Instance()->Screen = Screen;
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        // The lobby's refresh asks for these besides the account; a test that looks at one answers it again.
        for (const char* path :
             {"event/boss/info", "recruit/info", "worldBoss/info", "guild/info", "shop/info", "shop/notiInfo",
              "mail/info", "user/notifyInfo", "etc/ping", "account/maintenance", "friend/supporterRegister",
              "user/battlePower", "dungeon/towerSpawnInfo", "archive/info"})
            Service.Answer(path, "{}");
    }

    /// What these tests change of the account and the connection goes back as it was, for the tests that follow.
    ~LobbyUITest() override {
        CNetwork::Instance()->Logout();
        CPlayer::SetUserLevel(m_Level);
        CPlayer::SetHeroName(m_HeroName);
        CPlayer::Birthday = m_Birthday;
        COption::SetHideLobbyUIType(m_HideType);
    }

    /// A mail as the service sends it; `received` gives it a receive date.
    static std::string Mail(int64_t uid, int type, bool received = false, const std::string& extra = {}) {
        return Format(R"({{"MailUID":{0},"MailType":{1},"ReceiveDate":"{2}","ExpiryDate":"2099-01-01T00:00:00Z"{3}}})",
                      uid, type, received ? Format("2025-01-0{0}T00:00:00Z", 1 + uid % 9) : "0", extra);
    }

    static std::string Page(const std::vector<std::string>& mails) {
        std::string list;
        for (const auto& mail : mails) list += (list.empty() ? "" : ",") + mail;
        return R"({"MailList":[)" + list + "]}";
    }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    ScriptedService Service;

private:
    int m_Level = CPlayer::UserLevel();
    std::string m_HeroName = CPlayer::HeroName();
    DateTime m_Birthday = CPlayer::Birthday;
    COption::HIDE_LOBBY_UI_TYPE m_HideType = COption::HideLobbyUIType();
};
