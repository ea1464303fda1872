#include "assets/bgm_player.h"

#include "assets/sound_manager.h"
#include "engine/pending.h"
#include "foundation/option.h"
#include "player/lobby_custom.h"
#include "player/player.h"

Routine CBgmPlayer::CoPlay() {
    Pending("CBundleDownloadManager::IsPreDownloadComplete");  // to wait for
    co_await Until([] { return CSoundManager::Instance()->IsInitialize() && COption::IsLoaded(); });
    if (!m_bLobby) co_return;

    if (const Shared<CLobbyCustomData> lobby = CPlayer::LobbyCustom().m_LobbyCustomDataTemp) lobby->PlayBGM();
}
