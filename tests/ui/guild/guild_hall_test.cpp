#include "ui/guild/guild_agit.h"

#include "data/guild/guild_tables.h"
#include "engine/scene/node.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "player/player.h"
#include "server/server_test.h"
#include "ui/events/attendance_popups.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid_season_popup.h"

namespace {

/// The guild hall's window of a guild member, over the lobby.
class GuildHallServerTest : public ServerTest {
protected:
    GuildHallServerTest() {
        Local.PutInState(CPlayer::UserUID(), "guild-member");
        LoadAccount();
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
    }

    /// Steps until the opening checks are over, closing the popups that they show on the way.
    bool ChecksEnd(const Handle<CUIGuildAgit>& hall) {
        return RunUntil([&] {
            CUIManager& ui = CUIManager::Instance();
            if (const auto popup = ui.FindOpen<CUIRewardPopup>()) popup->Close();
            if (const auto popup = ui.FindOpen<CUIGuildRaidStartEndPopUp>()) popup->CloseUI();
            if (const auto popup = ui.FindOpen<CUIAttendancePopup>()) popup->CloseUI();
            if (const auto popup = ui.FindOpen<CUIAttendanceNewPopup>()) popup->CloseUI();
            return hall->IsOpen && !hall->IsTouchBlocked() && !OpenBox();
        });
    }

    static Handle<CUIMessageBox> OpenBox() {
        for (const Handle<CUIMessageBox>& box : Node::FindComponentsAnywhere<CUIMessageBox>())
            if (box->IsOpen) return box;
        return nullptr;
    }
};

}  // namespace

// The guild is asked for once for the window; a new master's notice shows at the next opening, and once closed its
// names are gone, so the opening after that shows nothing.
TEST_F(GuildHallServerTest, TheGuildIsLoadedOnceAndANewMastersNoticeShowsOnce) {
    const Handle<CUIGuildAgit> hall = CUIManager::Instance().GetUI<CUIGuildAgit>();
    const int before = Local.Count("guild/info");
    hall->Open(true);
    ASSERT_TRUE(ChecksEnd(hall));
    EXPECT_EQ(Local.Count("guild/info") - before, 1);
    hall->CloseUI();
    ASSERT_TRUE(RunUntil([&] { return !hall->IsOpen; }));

    CGuild& guild = CPlayer::Guild();
    guild.m_strOldMasterName = "Aldric";
    guild.m_strNewMasterName = "Mirela";
    hall->Open(true);
    ASSERT_TRUE(RunUntil([] { return bool(OpenBox()); }));
    EXPECT_TRUE(hall->IsTouchBlocked()) << "the buildings wait for the checks";
    const auto box = OpenBox();
    ASSERT_TRUE(box);
    box->OnClickConfirm();
    ASSERT_TRUE(ChecksEnd(hall));
    EXPECT_TRUE(guild.m_strNewMasterName.empty());
    EXPECT_TRUE(guild.m_strOldMasterName.empty());
    EXPECT_EQ(Local.Count("guild/info") - before, 1) << "an opened window does not ask for the guild again";

    hall->CloseUI();
    ASSERT_TRUE(RunUntil([&] { return !hall->IsOpen; }));
    hall->Open(true);
    ASSERT_TRUE(ChecksEnd(hall));
    hall->CloseUI();
}

// While the raid is fought the hall says so; as its reward time passes the word turns to the count within a second,
// and after its end both are gone.
TEST_F(GuildHallServerTest, TheRaidBannerFollowsTheSeasonByTheSecond) {
    const Handle<CUIGuildAgit> hall = CUIManager::Instance().GetUI<CUIGuildAgit>();
    const auto guild = CPlayer::Guild().m_MyGuildInfo;
    ASSERT_TRUE(guild);
    const auto raid = GuildTables::Instance().GetGuildRaidTemplet(guild->m_nCurrentGuildRaidID);
    ASSERT_TRUE(raid) << "the sample guild fights a raid";
    const auto shown = [&](const char* name) { return hall->GetNode()->FindByName(name)->IsActive(); };
    // Both clocks move together, so that no answer on the way sets the client's back.
    const auto setTime = [&](DateTime time) {
        Local.SetTime(time);
        CPlayer::SetServerTime(time);
    };

    hall->Open(true);
    ASSERT_TRUE(ChecksEnd(hall));
    hall->CloseUI();
    ASSERT_TRUE(RunUntil([&] { return !hall->IsOpen; }));
    setTime(raid->RewardDateTime.AddSeconds(-1));
    hall->Open(true);
    ASSERT_TRUE(ChecksEnd(hall));
    EXPECT_TRUE(shown("RaidBanner"));
    EXPECT_FALSE(shown("RaidCalcBanner"));
    setTime(raid->RewardDateTime);
    EXPECT_TRUE(RunUntil([&] { return shown("RaidCalcBanner") && !shown("RaidBanner"); }, 1.5));

    setTime(raid->EndDateTime);
    EXPECT_TRUE(RunUntil([&] { return !shown("RaidCalcBanner") && !shown("RaidBanner"); }, 1.5));
    hall->CloseUI();
}
