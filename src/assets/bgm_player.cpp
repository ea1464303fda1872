#include "assets/bgm_player.h"

#include "assets/patch/download_manager.h"
#include "assets/sound_manager.h"
#include "foundation/option.h"
#include "player/lobby_custom.h"
#include "player/player.h"

Routine CBgmPlayer::CoPlay() {
    // A scene opened without a patch (a tool, a test) has nothing to wait for.
    co_await Until(
        [] { return CBundleDownloadManager::IsNull() || CBundleDownloadManager::Instance()->IsPreDownloadComplete(); });
    co_await Until([] { return CSoundManager::Instance()->IsInitialize && COption::IsLoaded(); });
    if (!m_bLobby) co_return;

    if (const Shared<CLobbyCustomData> lobby = CPlayer::LobbyCustom().m_LobbyCustomDataTemp) lobby->PlayBGM();
}
