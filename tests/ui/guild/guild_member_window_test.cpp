#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/player.h"
#include "ui/framework/message_box.h"
#include "ui/guild/guild_joined.h"
#include "ui/ui_test.h"

namespace {

using enum GUILD_MEMBER_POSITION;

Shared<CGuildMemberInfo> GuildMate(int64_t uid, std::string name, GUILD_MEMBER_POSITION position) {
    auto member = MakeShared<CGuildMemberInfo>();
    member->UserUID = uid;
    member->Name = std::move(name);
    member->MemberPosition = position;
    return member;
}

/// The master of a full guild of two, whose one officer's place is taken; every request is answered by a service
/// that records what reached it.
class GuildMemberWindowTest : public UITest {
protected:
    GuildMemberWindowTest() {
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        auto guild = MakeShared<CGuildInfo>(WSGuildInfo{});
        guild->m_nGuildUID = 7;
        guild->m_MyGuildPosition = MASTER;
        guild->m_nMaxMemberCount = 2;
        guild->m_nMaxSubMasterCount = 1;
        guild->m_MyGuildMemberList = {GuildMate(CPlayer::UserUID(), "Rin", MASTER), GuildMate(51, "Oska", SUB_MASTER)};
        CPlayer::Guild().m_MyGuildInfo = guild;
    }
    ~GuildMemberWindowTest() override { CPlayer::Guild().m_MyGuildInfo = nullptr; }

    /// The texts of the message box on top, once one shows.
    std::vector<std::string> MessageTexts() {
        Play({"wait CUIMessageBox"});
        std::vector<std::string> texts;
        for (const auto& text : Node::FindAnywhere("CUIMessageBox")->GetComponentsInChildren<Text>())
            texts.push_back(text->GetText());
        return texts;
    }

    ScriptedService Service;
};

}  // namespace

// What the guild's own numbers forbid is refused here, with its message and without a request; a question, where
// there is one, comes first.
TEST_F(GuildMemberWindowTest, AFullGuildTheOfficersLimitAndOtherMembersRefuseBeforeAnyRequest) {
    const Handle<CUIGuildJoined> window = Ui().GetUI<CUIGuildJoined>();
    struct Case {
        const char* name;
        std::function<Routine()> start;
        bool asks;
        const char* refusal;
    };
    const auto applicant = GuildMate(60, "Wren", NORMAL);
    const auto member = GuildMate(52, "Hale", NORMAL);
    const Case cases[] = {
        {"accept", [&] { return window->OnClickAccept(applicant); }, false, "SYS_GUILD_CONSENT_FAIL_MES"},
        {"promote", [&] { return window->OnClickBlue(member); }, true, "SYS_GUILD_SUBMASTER_FAIL_MES"},
        {"dissolve", [&] { return window->OnClickDisperseButton(); }, true, "SYS_GUILD_DISPERSE_FAIL_MES"},
    };
    for (const Case& c : cases) {
        RunDetached(c.start());
        if (c.asks) Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIMessageBox/Yes"});
        EXPECT_TRUE(std::ranges::count(MessageTexts(), GetML(c.refusal))) << c.name;
        Play({"seconds 3", "gone CUIMessageBox"});
    }
    EXPECT_TRUE(Service.Paths().empty()) << testing::PrintToString(Service.Paths());

    // The master's own row asks nothing and sends nothing.
    const auto master = CPlayer::Guild().m_MyGuildInfo->m_MyGuildMemberList.front();
    RunDetached(window->OnClickBlue(master));
    RunDetached(window->OnClickGray(master));
    Step(3);
    EXPECT_FALSE(Node::FindAnywhere("CUIMessageBox"));
    EXPECT_TRUE(Service.Paths().empty());
}
