#include "features/progression/unlock/notice_manager.h"
#include "player/player.h"
#include "ui/pvp/pvp_lobby.h"
#include "ui/ui_test.h"

namespace {

struct ArenaLobbyTest : UITest {
    // The first Wednesday of the sample season: both real-time leagues have a week to show.
    ArenaLobbyTest() { CPlayer::SetServerTime(DateTime(2025, 1, 1, 12)); }
    ~ArenaLobbyTest() override {
        CNoticeManager::Instance()->ClearNoticeData();
        CPlayer::SetServerTime(m_ServerTime);
    }

    DateTime m_ServerTime = CPlayer::ServerTime_RealTime();
};

}  // namespace

// The server may hide the tactics league alone, while the real-time battles stay: its tile then stays out of the row.
TEST_F(ArenaLobbyTest, ALeagueThatTheServerHidesStaysHiddenInTheRow) {
    Ui().GetUI<CUIPvpLobby>()->Open();
    Play({"wait CUIPvpLobby/MasterTile", "wait CUIPvpLobby/TacticsTile"});
    Ui().GetUI<CUIPvpLobby>()->Close();
    Step(2);

    CNoticeManager::Instance()->SetContentLockDatas(
        std::vector{WSContentLockData{.ContentLockID = int(CONTENT_LOCK_TYPE::PVP_REAL_TIME_TACTICS),
                                      .StartTime = "2025-01-01T11:00:00Z",
                                      .EndTime = "2025-01-01T14:00:00Z",
                                      .Status = int(SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide)}});
    Ui().GetUI<CUIPvpLobby>()->Open();
    Play({"wait CUIPvpLobby/MasterTile", "wait CUIPvpLobby/FriendlyTile", "seconds 0.5"});
    EXPECT_FALSE(CanReach("CUIPvpLobby/TacticsTile"));
    EXPECT_TRUE(CanReach("CUIPvpLobby/ArenaTile"));
}
