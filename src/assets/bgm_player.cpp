#include "assets/bgm_player.h"

#include "assets/sound_manager.h"
#include "engine/pending.h"
#include "foundation/option.h"

Routine CBgmPlayer::CoPlay() {
    Pending("CBundleDownloadManager::IsPreDownloadComplete");  // to wait for
    co_await Until([] { return CSoundManager::Instance()->IsInitialize() && COption::IsLoaded(); });
    if (m_bLobby) Pending("CLobbyCustomData::PlayBGM");  // of the working copy of CPlayer::LobbyCustom, if there is one
}
