/*
 * Drives the waiting window of a real-time match, from joining the queue to the moment an opponent
 * is found and the game is entered. Opening it resets the state, shows the player's own side and
 * starts a polling routine that counts the time and registers with the server again and again.
 * From then on the window reacts to events of the real-time manager, so it is attached on opening
 * and detached on closing. A caught opponent ends the search and starts the versus effect and a
 * delayed game entry side by side. Giving up, running out of time and failed entries lead to a
 * step back or a re-entry, and closing stops the routines and clears the flags for the next
 * opening.
 */
#include "ui/pvp/pvp_matching.h"

#include "assets/sound_manager.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/clock.h"
#include "engine/scene/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "player/lobby_custom.h"
#include "player/lobby_custom_data.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/icons.h"
#include "ui/display/number_texts.h"
#include "ui/display/server_name.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_draft.h"
#include "ui/pvp/pvp_notice.h"
#include "ui/thumbnails/user_frame.h"

namespace {

CPVPRealTimeManager& Realtime() { return CPVPRealTimeManager::PRMInstance(); }

/// Real seconds: neither the game's time scale nor a pause changes a wait in the queue.
double Now() { return Time::RealNow(); }

}  // namespace

// One side

void CUIPvpMatchInfo::SetData(const CPvpRealtimeUserData* user, bool mine) {
    // Without user data the side keeps whatever it showed before.
    if (!user) return;
    SetTierImg(*user);
    SetUserFrameItem(user->FavoriteCharID, user->CostumeID, user->FusionCharID, user->FrameID);
    SetUserNickName(user->GetHeroName());
    SetServerText(int(user->ServerGroupUID));
    // A player still in placement has no points to show yet, so a dash stands in for the number.
    m_PointText->SetText(user->IsPlacement() ? std::string("-") : Format("{0}", user->TierPoint()));
    SetIllust(user->FavoriteCharID, mine);
    SetPing(Realtime().Latency());
    // Must come after SetIllust, which switches the holder on and fills it; the routine then
    // switches it off and on again.
    Run(CoShowIllust());
}

void CUIPvpMatchInfo::HideCharacter() { m_CharacterTrans->GetNode()->SetActive(false); }

void CUIPvpMatchInfo::SetTierImg(const CPvpRealtimeUserData& user) {
    const auto tier = PvpTables::Instance().GetPvpTemplet(user.Tier());
    // An unknown tier and a player in placement both get the icon call without a rank picture.
    if (!tier || user.IsPlacement()) return CUtilUI::SetPvpTierIcon(m_TierImage);
    CUtilUI::SetPvpTierIcon(m_TierImage, CUtilUI::PvpRealtimeRankIcon(user.Rank(), tier->RankingIcon));
}

void CUIPvpMatchInfo::SetUserFrameItem(int characterID, int costumeID, int fusionCharID, int frameID) {
    m_UserFrameItem->SetData(characterID, costumeID, fusionCharID, frameID);
}

void CUIPvpMatchInfo::SetUserNickName(const std::string& name) { m_NameText->SetText(name); }

void CUIPvpMatchInfo::SetServerText(int serverGroupID) { m_ServerText->SetText(CUtilUI::GetServerName(serverGroupID)); }

void CUIPvpMatchInfo::SetPing(int milliseconds) {
    const int bars = CUtilUI::CalculateLetencySpaces(milliseconds);
    // The comparison includes the bar's own index: a result of 2 lights places 0, 1 and 2, and a
    // result of 0 still lights the first.
    for (int i = 0; i < std::ssize(pings); ++i) pings[size_t(i)]->SetActive(i <= bars);
}

void CUIPvpMatchInfo::SetIllust(int characterID, bool mine) {
    m_CharacterTrans->GetNode()->SetActive(true);
    // The current picture is handed in and the handle is replaced by what comes back, which may be
    // null.
    m_CharacterIIllust =
        CPVPRealTimeManager::GetPVPIllust(m_CharacterIIllust, m_CharacterTrans->GetNode(), characterID, mine, false);
    if (m_CharacterIIllust) m_CharacterIIllust->SetMask(true);
}

Routine CUIPvpMatchInfo::CoShowIllust() {
    // Showing the holder again once the picture has its place lets it enter where it stands.
    m_CharacterTrans->GetNode()->SetActive(false);
    co_await EndOfFrame();
    m_CharacterTrans->GetNode()->SetActive(true);
}

void CUIPvpMatchInfo::Release() {
    m_UserFrameItem->Release();
    if (const auto lobby = CLobbyScene::Instance()) lobby->RemovePvpDraftCharacters();
    if (m_CharacterIIllust) m_CharacterIIllust->Release();
    // Cleared so that a second release, or one before any picture was set, has nothing left to
    // release.
    m_CharacterIIllust = nullptr;
}

// The window

void CUIPvpMatching::Open() {
    IsAlwaysUseBlack = true;
    IsRemoveStep = true;
    OpenUI();
}

std::string CUIPvpMatching::GetBgmGroupSound() {
    const Shared<CLobbyCustomData>& custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;
    const auto music = custom ? ItemTables::Instance().GetLobbyCustomResourceTemplet(custom->m_SelectBGMID) : nullptr;
    // An empty name is returned when there is no lobby setting or its music is not in the table.
    return music ? music->ResourceFile : std::string();
}

void CUIPvpMatching::OnAwake() {
    MATCH_TIME_UP_SEC = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::REALTIME_ARENA_MATCH_TIME_UP_SEC);
}

void CUIPvpMatching::OnOpen() {
    CUIWindow::OnOpen();
    Realtime().StopGameEnter();
    // Arms the clean-up in OnClose again for this opening.
    m_OneClose = false;
    StopRoutines();
    m_LMatchInfo->HideCharacter();
    m_RMatchInfo->HideCharacter();
    CUIManager::HideTopMenu(true);
    m_OpenDraftWaitForSecond = m_WaitTime;
    m_IsMatchCatched = false;
    Realtime().AttachEvent(this);

    m_LMatchInfo->SetData(Realtime().GetMyUserData().Get(), true);
    m_MatchingObj->SetActive(true);
    m_MatchedOn->SetActive(false);
    m_VSEffect->SetActive(false);
    m_VSLoopEffect->SetActive(false);
    m_RMatchInfo->GetNode()->SetActive(false);

    // Has to be set before CoMatchSearching runs, since its loop ends as soon as this is false.
    m_IsMatchSeraching = true;
    // The first registration goes out two to four seconds after the window opens, the later ones every ten.
    m_MatchReRegisterTime = Now() - (MATCH_SEARCH_SEC - Random::Rules().Range(2.f, 4.f));
    ShowTime(0);
    const PVP_REALTIME_LEAGUE_TYPE league = Realtime().LeagueType();
    m_MasterLeagueName->SetActive(league == PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
    m_TacticsLeagueName->SetActive(league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE);
    PlaySound();
    // Start of the elapsed time, which both the clock on screen and the time limit are measured
    // from.
    m_MatchingTime = Now();
    m_CorMatchSearching = Run(CoMatchSearching());
}

void CUIPvpMatching::OnClose() {
    // The clean-up runs once per opening; a repeated close reaches only the base class.
    if (!m_OneClose) {
        m_OneClose = true;
        CUIManager::HideTopMenu(false);
        Realtime().DetachEvent(this);
        SetOpponentWait(false);
        m_LMatchInfo->Release();
        m_RMatchInfo->Release();
        m_IsMatchStopping = m_IsMatchSeraching = m_IsMatchWaitStart = m_IsMovingAfterMatchStartFail = false;
        StopRoutines();
        m_MatchReRegisterTime = m_MatchingTime = 0;
        ShowTime(0);
        StopSound();
        if (const auto lobby = CLobbyScene::Instance()) lobby->RemovePvpDraftCharacters();
    }
    CUIWindow::OnClose();
}

// m_CoStopping is left out on purpose of this list's use: CoMatchStop closes the window itself,
// and must still run on to clear its flag afterwards.
void CUIPvpMatching::StopRoutines() {
    m_CoMatchWait.Stop();
    m_CorMatchSearching.Stop();
    m_CorStartGame.Stop();
    m_CoVersus.Stop();
    m_CoSound.Stop();
}

void CUIPvpMatching::StopSound() {
    // Also cancels a loop sound that is still in its one-second delay, which would otherwise start
    // after the stop.
    m_CoSound.Stop();
    if (m_AudioSource) m_AudioSource->Stop();
    m_AudioSource = {};
}

void CUIPvpMatching::ShowTime(double seconds) {
    // The fraction is cut off, so 59.9 seconds still shows as 59.
    m_MatchingTimeText->SetText(CUtilUI::GetTimeTextFromSecond(int(seconds)));
}

void CUIPvpMatching::PlaySound() {
    m_CoSound.Stop();
    m_CoSound = Run(CoPlaySound());
}

Routine CUIPvpMatching::CoPlaySound() {
    co_await WaitRealSeconds(1);
    m_AudioSource = CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_PVP_Matching_Loop");
    if (m_AudioSource) m_AudioSource->SetLoop(true);
}

// Ticks ten times a second until the search is called off, a match has started or the time limit
// is reached. The limit is tested first, so no new registration goes out in the tick that ends the
// search.
Routine CUIPvpMatching::CoMatchSearching() {
    while (m_IsMatchSeraching && !Realtime().PvpRealtimeMatch().IsMatchStarted) {
        const double elapsed = Now() - m_MatchingTime;
        if (elapsed >= MATCH_TIME_UP_SEC) {
            CUIMessageBox::NotifyMessage(GetML("SYS_REALTIME_ARENA_MATCH_TIME_OUT"));
            m_IsMatchSeraching = false;
            m_CorMatchSearching = {};
            // A stop already under way will close the window, so a second one is not started.
            if (!m_IsMatchStopping) m_CoStopping = Run(CoMatchStop());
            co_return;
        }
        ShowTime(elapsed);
        if (Now() - m_MatchReRegisterTime > MATCH_SEARCH_SEC) {
            // The mark moves on even while an answer is late; the next request waits for it.
            m_MatchReRegisterTime = Now();
            // The handle doubles as the mark of a request in flight; CoMatchWait empties it when
            // the answer is in, whether that was a success or not.
            if (!m_CoMatchWait) m_CoMatchWait = Run(CoMatchWait());
        }
        co_await WaitRealSeconds(0.1f);
    }
    m_CorMatchSearching = {};
}

Routine CUIPvpMatching::CoMatchWait() {
    CPvpWebRequest_RegisterMatchWait wait;
    wait.MatchUserUID = CPlayer::UserUID();
    wait.LeagueType = Realtime().LeagueType();
    const auto sent = Realtime().Request(std::move(wait));
    co_await sent;
    // Set on success and not taken back by a later failure, so CoMatchStop still unregisters after
    // a single accepted registration.
    if (sent->IsSucceeded) m_IsMatchWaitStart = true;
    m_CoMatchWait = {};
}

// Shared by the stop button, the back key and the room exit event. Once an opponent is caught it
// does nothing, so the match can't be left this way.
void CUIPvpMatching::OnClickMatchStop() {
    if (m_IsMatchCatched) return;
    m_IsMatchSeraching = false;
    m_CorMatchSearching.Stop();
    if (!m_IsMatchStopping) m_CoStopping = Run(CoMatchStop());
}

Routine CUIPvpMatching::CoMatchStop() {
    m_IsMatchStopping = true;
    // Only a player who was registered has to be taken out of the queue; the window stays open
    // until the answer arrives, and its result is not looked at.
    if (m_IsMatchWaitStart) co_await Realtime().Request(CPvpWebRequest_UnRegisterMatchWait());
    // Stepping back closes the window and takes it out of the history, so that the back key never returns to it.
    BackClose();
    m_IsMatchStopping = false;
}

bool CUIPvpMatching::OnTopSubMenuBackStep() {
    // Stopping closes the window itself; once an opponent is caught the back key does nothing.
    OnClickMatchStop();
    return true;
}

// Repeated calls with the same value are harmless: a notice already held is not opened twice, and
// one that has closed in the meantime is only let go.
void CUIPvpMatching::SetOpponentWait(bool wait) {
    if (wait) {
        if (m_NoticePopup) return;
        m_NoticePopup = CUIManager::Instance().GetUI<CUIPvpRealtimeNoticePopup>();
        if (m_NoticePopup) m_NoticePopup->Open();
        return;
    }
    if (m_NoticePopup && m_NoticePopup->IsOpen) m_NoticePopup->Close();
    m_NoticePopup = {};
}

void CUIPvpMatching::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        case IEventType::PVP_REAL_TIME_NOTI_CATCHED: CUIMessageBox::CloseMessages(); return MatchCatched();
        case IEventType::PVP_REAL_TIME_STARTGAME:
            // The tactics league has no draft and goes straight into battle.
            if (Realtime().LeagueType() == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE)
                return Realtime().StartBattlePvpRealTime();
            // The game has been entered: the draft takes over, and the queue leaves the history as it goes.
            if (const Handle<CUIPvpDraft> draft = CUIManager::Instance().GetUI<CUIPvpDraft>()) draft->Open();
            return;
        case IEventType::PVP_REAL_TIME_ROOM_EXIT: return OnClickMatchStop();
        // An event without arguments counts as the end of the wait.
        case IEventType::PVP_REAL_TIME_WAIT_OPPONENT: return SetOpponentWait(!args.empty() && EventArg<bool>(args, 0));
        case IEventType::PVP_REAL_TIME_LOGIN_FAIL:
            CUIManager::Instance().CloseAllNotification();
            return CUIManager::MoveToHome();
        case IEventType::PVP_REAL_TIME_NOTI_RESULT:
            // A match that ends before it has begun has nothing to show.
            CUIMessageBox::NotifyMessage(GetML("SYS_REALTIME_ARENA_BATTLE_ERROR_01"));
            return CheckClose();
        case IEventType::PVP_REAL_TIME_ENTER_FAIL:
        case IEventType::PVP_REAL_TIME_NOTI_ROOM_EXIT: return CheckClose();
        default: return;
    }
}

void CUIPvpMatching::MatchCatched() {
    // A repeated event must not restart the effects or the countdown to the game entry.
    if (m_IsMatchCatched) return;
    StopSound();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_PVP_Matching_Success");
    m_IsMatchCatched = true;
    const auto enemy = Realtime().PvpRealtimeMatch().GetMatchInfo(TEAM_TYPE::ENEMY);
    m_RMatchInfo->GetNode()->SetActive(true);
    m_RMatchInfo->SetData(enemy ? &enemy->UserData() : nullptr, false);
    m_MatchingObj->SetActive(false);
    m_MatchedOn->SetActive(true);
    m_CorMatchSearching.Stop();
    m_CorMatchSearching = {};
    m_CoVersus.Stop();
    m_CoVersus = Run(CoVersus());
    m_CorStartGame.Stop();
    m_CorStartGame = Run(CoStartGame());
}

Routine CUIPvpMatching::CoVersus() {
    m_VSEffect->SetActive(true);
    // An effect without a duration is not waited for, and the loop effect starts at once.
    if (const float seconds = CUtilUI::GetTotalParticlesDuration(m_VSEffect); seconds > 0)
        co_await WaitRealSeconds(seconds);
    m_VSLoopEffect->SetActive(true);
}

Routine CUIPvpMatching::CoStartGame() {
    // Counts on its own from the catch, independent of how long the versus effect plays.
    co_await WaitRealSeconds(m_OpenDraftWaitForSecond);
    Realtime().StartGameEnter();
}

// Before the match has started there is nothing to return to, so the window steps back. After that
// it tries to enter again, once only: the flag holds off further failure events until OnClose
// clears it.
void CUIPvpMatching::CheckClose() {
    if (m_IsMovingAfterMatchStartFail) return;
    if (!Realtime().PvpRealtimeMatch().IsMatchStarted) {
        return BackClose();
    }
    m_IsMovingAfterMatchStartFail = true;
    Realtime().ReEnterPvpRealtime(false);
}
