#include "ui/guild/guild_board.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/display/time_texts.h"
#include "ui/guild/guild_raid.h"
#include "ui/ui_test.h"

#include <string>
#include <vector>

namespace {

constexpr int Raid = 8400501;  // its reward time is 2025-01-11, its end 2025-01-13

class GuildBoardTest : public UITest {
protected:
    GuildBoardTest() {
        WSGuildInfo record;
        record.GuildUID = 77;
        const auto guild = MakeShared<CGuildInfo>(record);
        guild->m_nCurrentGuildRaidID = Raid;
        guild->m_nCurrentGuildPhase = 2;
        CPlayer::Guild().m_MyGuildInfo = guild;
        m_Before = CPlayer::ServerTime_RealTime();
    }
    ~GuildBoardTest() override {
        CNoticeManager::Instance()->SetContentLockDatas(std::vector<WSContentLockData>{});
        CPlayer::Guild().RemoveAll();
        CPlayer::SetServerTime(m_Before);
    }

    Handle<CUIGuildBoard> Opened() {
        const Handle<CUIGuildBoard> board = Ui().GetUI<CUIGuildBoard>();
        board->Open();
        Step(2);
        return board;
    }

    static std::string Shown(const Handle<CUIGuildBoard>& board, const char* name) {
        return board->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    }

    DateTime m_Before;
};

}  // namespace

// Two seconds before the reward time the board counts down to it under the phase; when it passes, the board draws
// itself again for the reward period: no phase, and the count runs to the season's end.
TEST_F(GuildBoardTest, WhenTheRewardTimePassesTheBoardCountsDownToTheEndWithoutThePhase) {
    CPlayer::SetServerTime(DateTime(2025, 1, 10, 23, 59, 58));
    const auto board = Opened();
    EXPECT_TRUE(board->GetNode()->FindByName("RaidPhase")->IsActive());
    EXPECT_EQ(Shown(board, "RaidTime"),
              GetML("SYS_GUILD_RAID_PROCEED_DATE_DISPLAY", CUtilUI::GetRemainTimeText(TimeSpan::FromSeconds(2))));

    Play({"seconds 3"});
    EXPECT_FALSE(board->GetNode()->FindByName("RaidPhase")->IsActive());
    EXPECT_TRUE(board->GetNode()->FindByName("RaidOpen")->IsActive());
    const TimeSpan left = DateTime(2025, 1, 13) - CPlayer::ServerTime_RealTime();
    EXPECT_EQ(Shown(board, "RaidTime"), GetML("SYS_GUILD_RAID_REWARD_DATE_DISPLAY", CUtilUI::GetRemainTimeText(left)));
    board->CloseUI();
}

// The raid button: a raid the server holds shut says so in a toast; no season or a season over says that no season
// is on, in a box; the closed look stands in both.
TEST_F(GuildBoardTest, TheRaidButtonTellsOfAShutRaidAndOfASeasonThatIsNotOn) {
    const struct {
        const char* name;
        DateTime now;
        int season;
        bool locked;
        std::string line, close;
    } cases[] = {
        {"shut", DateTime(2025, 1, 5), Raid, true,
         "expect CUIMessageBox/Toast \"" + GetML("SYS_CONTENTS_CLOSE_BY_TOOL") + "\"", "seconds 3"},
        {"none", DateTime(2025, 1, 5), 0, false,
         "expect CUIMessageBox/Message \"" + GetML("SYS_GUILD_NOT_AVAILABLE_SEASON") + "\"", "tap CUIMessageBox/Yes"},
        {"over", DateTime(2025, 1, 14), Raid, false,
         "expect CUIMessageBox/Message \"" + GetML("SYS_GUILD_NOT_AVAILABLE_SEASON") + "\"", "tap CUIMessageBox/Yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer::SetServerTime(c.now);
        CPlayer::Guild().m_MyGuildInfo->m_nCurrentGuildRaidID = c.season;
        std::vector<WSContentLockData> locks;
        if (c.locked)
            locks.push_back({int(CONTENT_LOCK_TYPE::GUILD_RAID), 0, c.now.AddDays(-1).ToString("yyyy-MM-dd HH:mm:ss"),
                             c.now.AddDays(1).ToString("yyyy-MM-dd HH:mm:ss"),
                             int(SEVER_CONTENT_LOCK_CONDITION_TYPE::Lock)});
        CNoticeManager::Instance()->SetContentLockDatas(locks);
        const auto board = Opened();
        EXPECT_FALSE(board->GetNode()->FindByName("RaidOpen")->IsActive());
        EXPECT_TRUE(board->GetNode()->FindByName("RaidClosed")->IsActive());
        Play({"tap CUIGuildBoard/RaidButton", c.line, c.close});
        EXPECT_FALSE(Ui().IsOpen<CUIGuildRaid>());
        board->CloseUI();
        Step(2);
    }
}
