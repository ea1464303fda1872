// Entering the real-time battle, a game's start and its result.

#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/scene/clock.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/network_screen.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "scenes/scene_type.h"
#include "ui/framework/ui_manager.h"
#include "ui/social/chat_popup.h"

namespace {

void ShortMessage(const std::string& text) {
    if (const auto& screen = CNetwork::Instance()->Screen) screen->Toast(text);
}

void MoveTo(MENU_STATE menu) { CUIManager::MoveWindow(menu); }

/// The lobby comes once the message that the game is lost has closed by itself.
Routine ToLobbyAfter(float seconds) {
    co_await WaitRealSeconds(seconds);
    MoveTo(MENU_STATE::LOBBY);
}

/// How long a battle whose result the server refused waits for the server's own end of the match.
constexpr float RefusedResultWaitSeconds = 2;

// An entry without a schedule counts as no tactics entry, so callers need no null check of their
// own.
bool IsTactics(const CPVPRealTimeEnterData& entry) {
    return entry.m_RealTimeScheduleTemplet &&
           entry.m_RealTimeScheduleTemplet->LeagueType == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
}

}  // namespace

// The checks run in order and each refusal ends the call before anything is stored: the day, the
// schedule, the season for a normal match, then the locks. The arguments are taken by value
// because the bundle callback keeps them until it runs, and because `CoReEnter` passes in the very
// entry that is overwritten here.
void CPVPRealTimeManager::EnterPvpRealtime(CPVPRealTimeEnterData entry, std::optional<WSPvpRoomData> room,
                                           bool autoMatch, bool reEnter) {
    const auto& network = CNetwork::Instance();
    if (network->LoginDay != 0 && network->IsDayChange()) return MoveTo(MENU_STATE::LOBBY);
    if (!entry.m_RealTimeScheduleTemplet) return;

    const PVP_REALTIME_LEAGUE_TYPE league = entry.m_RealTimeScheduleTemplet->LeagueType;
    // The season calendar is asked for normal matches alone. A friendly entry brings a schedule as
    // well, but no season end can hold it up.
    if (entry.m_MatchType == MATCH_TYPE::NORMAL) {
        const auto current = PvpTables::Instance().GetPvpRealtimeScheduleByExchangeDate(league, true);
        if (!current) {
            if (const auto& screen = network->Screen)
                screen->Ask({.Title = GetML("SYS_DEFAULT_NOTIFY"),
                             .Message = GetML("SYS_REALTIME_ARENA_REFRESH_MSG_02"),
                             .OnButton = [](bool) { MoveTo(MENU_STATE::PVP_LOBBY); },
                             .Ordinary = true});
            return;
        }
        // Between the end of a season and the next week the server is settling it.
        if (!PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(league, true) &&
            current->EndDateTime > CPlayer::ServerTime_RealTime())
            return ShortMessage(GetML("SYS_PVP_CALCULATE"));
    }
    // The check shows its own message, so a refusal here just returns.
    if (!IsOpenPvpRealtime(entry.m_MatchType, league, true)) return;

    CUtils::EnsureAllCharacterBundles(Guard([this, entry, room, autoMatch, reEnter] {
        // The entry is stored even when another one is still running. That one reads the stored
        // entry after its login, so it then goes by the newer match type and schedule, but still
        // by the `room`, `autoMatch` and `reEnter` it was started with.
        m_PvpRealtimeEnterData = entry;
        if (!m_CoPvpEnter) m_CoPvpEnter = Run(CoEnterPvp(room, autoMatch, reEnter));
    }));
}

// Checks the content locks first, then the account's level and number of characters. With
// `showMessage` false it answers silently.
bool CPVPRealTimeManager::IsOpenPvpRealtime(MATCH_TYPE type, PVP_REALTIME_LEAGUE_TYPE league, bool showMessage) {
    using enum CONTENT_LOCK_TYPE;
    // The league is tested before the match type, so a friendly match in the tactics league falls
    // under PVP_REAL_TIME_TACTICS, not PVP_REAL_TIME_FRIENDLY.
    const CONTENT_LOCK_TYPE kind = league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE ? PVP_REAL_TIME_TACTICS
                                   : type == MATCH_TYPE::FRIENDLY                     ? PVP_REAL_TIME_FRIENDLY
                                                                                      : PVP_REAL_TIME;
    // The general lock comes first, and the first closed one ends the check, so the player sees
    // one message even when both are closed.
    for (const CONTENT_LOCK_TYPE lock : {MAIN_MENU_PVP, kind}) {
        if (CUIContentManager::IsUnLock(lock)) continue;
        if (showMessage) CUIContentManager::LockInfoMessage(lock);
        return false;
    }
    // The tactics league is played with preset characters, so the player's level and own
    // characters do not count for it.
    if (league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE) return true;

    // Both limits are read again on each call that gets here, so that the test and the message
    // below use the same numbers.
    UNLOCK_ACCOUNT_LEVEL =
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::REALTIME_ARENA_UNLOCK_ACCOUNT_LEVEL);
    UNLOCK_CHARACTER_COUNT =
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::REALTIME_ARENA_UNLOCK_CHARACTER_COUNT);
    // Both limits must be met, and reaching one exactly is enough: with limits of 30 and 20, level
    // 30 with 19 characters is refused and with 20 is let in.
    const bool open = CPlayer::UserLevel() >= UNLOCK_ACCOUNT_LEVEL &&
                      int(CPlayer::CharacterInventory().Datas.size()) >= UNLOCK_CHARACTER_COUNT;
    if (!open && showMessage)
        ShortMessage(GetML("SYS_REALTIME_ARENA_UNLOCK_MES", UNLOCK_ACCOUNT_LEVEL, UNLOCK_CHARACTER_COUNT));
    return open;
}

// Logs in, loads what the league needs and opens the first window, with the windows blocked all
// the while. Each way out must lift the block and empty `m_CoPvpEnter`; a handle left standing
// would make `EnterPvpRealtime` ignore later entries.
Routine CPVPRealTimeManager::CoEnterPvp(std::optional<WSPvpRoomData> room, bool autoMatch, bool reEnter) {
    SetForceBlock(true);
    co_await StartPvpLogin();
    // `StartPvpLogin` returns nothing, so `IsLogin` is how its outcome is told. No logout message
    // goes out here: `PvpLogout` sends one just for a session that is logged in.
    if (!IsLogin) {
        CDebug::Log("pvp enter failed.");
        Notify(IEventType::PVP_REAL_TIME_LOGIN_FAIL);
        PvpLogout();
        SetForceBlock(false);
        m_CoPvpEnter = {};
        co_return;
    }

    if (!co_await CoLoadLeague()) {
        PvpLogout();
        SetForceBlock(false);
        m_CoPvpEnter = {};
        co_return;
    }

    // Copied after `CoLoadLeague`, which may have put the current week's schedule into the stored
    // entry.
    const CPVPRealTimeEnterData entry = m_PvpRealtimeEnterData.value_or(CPVPRealTimeEnterData());
    if (entry.m_MatchType == MATCH_TYPE::FRIENDLY && room) {
        co_await CoEnterRoom(*room);
    } else if (entry.m_MatchType == MATCH_TYPE::FRIENDLY) {
        // Rejoining reports no result. Whether there is a current room afterwards decides between
        // the room's window and the list.
        co_await CoRejoinHeldRoom();
        MoveTo(PvpRealtimeRoom().CurrentRoomData ? MENU_STATE::PVP_FRIENDLY : MENU_STATE::PVP_FRIENDLYLIST);
    } else if (entry.m_MatchType != MATCH_TYPE::NORMAL) {
        PvpLogout();
    } else {
        OpenFirstWindow(autoMatch, reEnter);
    }
    SetForceBlock(false);
    m_CoPvpEnter = {};
}

// Gives false just when the tactics league's own data cannot be had.
RoutineOf<bool> CPVPRealTimeManager::CoLoadLeague() {
    // The friendly rooms' schedule stays as it is. For a league the stored entry is moved on to
    // the current week, so a later re-entry starts from that; if no week is running, the old
    // schedule stays.
    if (m_PvpRealtimeEnterData && m_PvpRealtimeEnterData->m_RealTimeScheduleTemplet &&
        m_PvpRealtimeEnterData->m_RealTimeScheduleTemplet->ID != PVP_REALTIME_FRIEND_ID) {
        const auto league = m_PvpRealtimeEnterData->m_RealTimeScheduleTemplet->LeagueType;
        if (const auto week = PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(league, true))
            m_PvpRealtimeEnterData->m_RealTimeScheduleTemplet = week;
    }

    // The answer's success is not looked at, so a failed request for the bans does not stop the
    // entry.
    co_await Request(CPvpWebRequest_GlobalBanInfo());
    if (LeagueType() != PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE) co_return true;
    co_return co_await Request(CPvpWebRequest_TacticsInfo());
}

Routine CPVPRealTimeManager::CoEnterRoom(WSPvpRoomData room) {
    // A player already in a room is logged out and not moved over to the new one.
    if (PvpRealtimeRoom().CurrentRoomData) {
        CDebug::LogFormat("already in the room. MatchUID : {0}", PvpRealtimeRoom().CurrentRoomData->MatchUID);
        co_return PvpLogout();
    }

    // The room is listed before the server is asked, so it is already known when the answer is
    // applied. If the request fails, the logout's clear releases the room data.
    PvpRealtimeRoom().AddRoom(room);
    CPvpWebRequest_RoomEnter enter;
    enter.MatchUID = room.MatchUID;
    enter.Password = room.Password;
    if (!co_await Request(std::move(enter))) co_return PvpLogout();
    // An invitation taken from the chat leaves the chat behind it.
    if (Handle<CUIChatPopup> chat; CUIManager::Instance().IsOpen(chat)) chat->CloseUI();
    MoveTo(PvpRealtimeRoom().CurrentRoomData ? MENU_STATE::PVP_FRIENDLY : MENU_STATE::PVP_FRIENDLYLIST);
}

// True means that the player is in a room, not that the new one was made. A refusal can come from
// a room that the server still holds the player in, so that one is tried next.
RoutineOf<bool> CPVPRealTimeManager::CoCreateRoom(CPvpWebRequest_RoomCreate request) {
    if (co_await Request(std::move(request))) co_return true;
    co_await CoRejoinHeldRoom();
    co_return PvpRealtimeRoom().CurrentRoomData != nullptr;
}

Routine CPVPRealTimeManager::CoRejoinHeldRoom() {
    // The server still holds the player in a room that this game does not know of (the answer that took them in was
    // lost, or the game started afresh): asked for again, the room shows, and the player may leave it.
    const int64_t held = PvpRealtimeMatch().LastMatchUID;
    // Nothing is to be done without a held match, when it is the match already under way, or when
    // a room is current. With a last match of 42, a current match of 0 and no room, it goes on;
    // with 42 for both, it stops.
    if (held <= 0 || held == PvpRealtimeMatch().MatchUID || PvpRealtimeRoom().CurrentRoomData) co_return;
    // The list gives the room its name.
    if (!PvpRealtimeRoom().GetRoom(held)) co_await Request(CPvpWebRequest_RoomList());
    // The list may fail or leave the room out. An entry with just the number and type then stands
    // in for it.
    if (!PvpRealtimeRoom().GetRoom(held)) {
        WSPvpRoomData unlisted;
        unlisted.MatchUID = held;
        unlisted.MatchType = MATCH_TYPE::FRIENDLY;
        PvpRealtimeRoom().AddRoom(unlisted);
    }
    CPvpWebRequest_RoomEnter enter;
    enter.MatchUID = held;
    co_await Request(std::move(enter));
}

void CPVPRealTimeManager::OpenFirstWindow(bool autoMatch, bool reEnter) {
    const CPVPRealTimeEnterData entry = m_PvpRealtimeEnterData.value_or(CPVPRealTimeEnterData());
    // A rematch goes before `reEnter`. In a league other than tactics and master it opens no
    // window.
    if (autoMatch) {
        if (LeagueType() == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE)
            return MoveTo(MENU_STATE::PVP_REALTIME_TACTICS_REMATCH);
        if (LeagueType() == PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE) MoveTo(MENU_STATE::PVP_REALTIME_MASTER_REMATCH);
        return;
    }
    MoveTo(reEnter && IsTactics(entry) ? MENU_STATE::PVP_REALTIME_TACTICS : MENU_STATE::PVP_REALTIME);
}

void CPVPRealTimeManager::ReEnterPvpRealtime(bool autoMatch) {
    if (!m_PvpRealtimeEnterData) return;
    Run(CoReEnter(autoMatch));
}

Routine CPVPRealTimeManager::CoReEnter(bool autoMatch) {
    if (m_PvpRealtimeEnterData && m_PvpRealtimeEnterData->m_MatchType == MATCH_TYPE::NORMAL) {
        // The logout closes the socket after up to half a second, which the wait below lets pass.
        // Should the close take longer, `StartConnect` waits for it too. A friendly entry skips
        // this and keeps its connection.
        PvpLogout();
        co_await WaitRealSeconds(0.5f);
    }
    // A logout keeps the stored entry but `Restart` empties it, hence the second test after the
    // wait.
    if (m_PvpRealtimeEnterData) EnterPvpRealtime(*m_PvpRealtimeEnterData, std::nullopt, autoMatch, true);
}

void CPVPRealTimeManager::PvpLoginWithCallback(MATCH_TYPE type, const Action& callback, PVP_REALTIME_LEAGUE_TYPE league,
                                               bool autoMatch) {
    // The callback is called on this path alone. Without a login the entry below opens the window
    // and the callback is dropped.
    if (IsLogin) {
        if (callback) callback();
        return;
    }
    // Not logged in: the entry runs as the arena's tile starts it, on the friendly rooms' schedule or the league's
    // week, and ends in the destination's window itself (or tells the player why not). The tactics league's first
    // window is its team window only on a way back into the league, which this entry is taken as.
    const PvpTables& tables = PvpTables::Instance();
    const auto schedule = type == MATCH_TYPE::FRIENDLY ? tables.GetPvpRealtimeScheduleTemplet(PVP_REALTIME_FRIEND_ID)
                                                       : tables.GetCurrentPvpRealtimeWeekSchedule(league, false);
    if (!schedule) return ShortMessage(GetML("SYS_PVP_REALTIME_SEASON_OFF"));
    EnterPvpRealtime({.m_MatchType = type, .m_RealTimeScheduleTemplet = schedule}, std::nullopt, autoMatch,
                     league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE);
}

// A found match

void CPVPRealTimeManager::StartGameEnter() {
    const CPvpRealtimeMatch& match = PvpRealtimeMatch();
    // Calling this repeatedly for the same match is harmless: a wait that is running, or a game
    // already entered, is left alone.
    if (!match.IsMatchStarted || match.IsGameEnter() || m_CoStartGame) return;
    m_CoStartGame = Run(CoStartGame());
}

Routine CPVPRealTimeManager::CoStartGame() {
    // The request goes out just when `IsMyMatch` holds; otherwise the game waits for the state to
    // change. The handle is emptied before the listeners hear of a failure, so one of them may
    // start again.
    if (PvpRealtimeMatch().IsMyMatch() && !co_await Request(CPvpWebRequest_GameEnter())) {
        m_CoStartGame = {};
        co_return Notify(IEventType::PVP_REAL_TIME_ENTER_FAIL);
    }

    // The time is added after each frame's wait, so the first pass counts as 0. Unscaled time
    // keeps the limit the same when the game runs slowed or paused.
    for (double waited = 0;; waited += Time::UnscaledDelta()) {
        const CPvpRealtimeMatch& match = PvpRealtimeMatch();
        if (match.IsGameEnter() || !match.IsMatchStarted) {
            // The listeners hear of a match that stopped while this wait still stands.
            if (!match.IsMatchStarted) Notify(IEventType::PVP_REAL_TIME_ENTER_FAIL);
            m_CoStartGame = {};
            co_return;
        }
        // Tested after the match's state, so a game entered in the very frame of the limit still
        // counts as entered.
        if (waited >= PVP_REALTIME_GAME_ENTER_TIMEOUT_SEC) {
            m_CoStartGame = {};
            co_return HandleGameEnterTimeout();
        }
        co_await NextFrame();
    }
}

void CPVPRealTimeManager::AbandonGame(std::string_view reason) {
    CDebug::LogError(reason);
    // Called here because `PvpLogout` finishes the match itself just for a normal entry on an open
    // connection.
    PvpRealtimeMatch().MatchFinished();
    PvpLogout();
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(true);
    if (const auto& screen = CNetwork::Instance()->Screen) screen->Toast(GetML("SYS_DISCONNECTED_SERVER"));
    Run(ToLobbyAfter(2));
}

// Turns both sides of the match into decks and loads the battle's scene. The wait for the game and
// the listeners registered so far are dropped first.
void CPVPRealTimeManager::StartBattlePvpRealTime() {
    StopGameEnter();
    ClearEvents();

    const CPvpRealtimeMatch& match = PvpRealtimeMatch();
    auto& decks = CPlayer::Deck().PvpRealtimeDeckList;
    decks.clear();
    // The order fixes the places in the list: the user's deck is at 0 and the enemy's at 1. A side
    // without information still adds an empty deck, so the places hold.
    for (const TEAM_TYPE side : {TEAM_TYPE::USER, TEAM_TYPE::ENEMY}) {
        const auto info = match.GetMatchInfo(side);
        const auto deck = MakeShared<CCharacterDeck>();
        deck->MemberList.clear();
        deck->UseCharacterDataList.clear();
        if (info) {
            for (const auto& character : info->GetBattleCharacters()) {
                // An empty slot is kept as 0 and null, so both lists stay equally long and a
                // position means the same in each. Characters 7, none and 9 give the members 7, 0,
                // 9.
                const int64_t uid = character ? character->UID : 0;
                deck->MemberList.push_back(uid);
                deck->UseCharacterDataList.push_back(uid != 0 ? character : nullptr);
            }
            deck->SetUseItemDatas(info->ItemDataList);
            deck->SetAwakeningNodeDatas(info->GiftNodeDataList);
        }
        decks.push_back(deck);
    }

    CPlayer::CurrentDungeonID = PVP_REALTIME_DUNGEON_ID;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(PVP_REALTIME_DUNGEON_ID);
    CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON,
                                        dungeon ? std::to_string(dungeon->SceneID) : std::string());
}

Routine CPVPRealTimeManager::CoRequestGameResult(int64_t winnerUID) {
    CPvpRealtimeMatch& match = PvpRealtimeMatch();
    // Remembered because another match may have taken this one's place by the time the waits are
    // over.
    const int64_t matchUID = match.MatchUID;
    CPvpWebRequest_Result request;
    request.WinnerUID = winnerUID;
    if (co_await Request(std::move(request))) co_return;
    // The battle cannot be played on, and the server's own end of the match may still be on its way. Either end is
    // what the player is shown of the refusal.
    co_await WaitRealSeconds(RefusedResultWaitSeconds);
    // The server's end has come, or a different match is running, which must not be ended from
    // here.
    if (!match.IsMatchStarted || match.MatchUID != matchUID) co_return;
    CDebug::LogWarning(Format("The battle server refused the result of match {0}; it ends without one.", matchUID));
    // Set before the match finishes, so that its end is seen without a winner.
    match.WinnerUID = 0;
    match.MatchFinished();
}

// Records the end, settles the room according to the kind of match, and tells the listeners last,
// when the match is already up to date. A draw, which is a winner below 1, takes the same path.
void CPVPRealTimeManager::SetGameResult(int64_t winnerUID) {
    CPvpRealtimeMatch& match = PvpRealtimeMatch();
    if (winnerUID < 1) CDebug::LogError("The real-time game ended in a draw.");
    match.SetGameEnd(winnerUID);

    if (!m_PvpRealtimeEnterData || m_PvpRealtimeEnterData->m_MatchType == MATCH_TYPE::NORMAL) {
        // The room is left without waiting for the answer. No exit is sent when the game is ready
        // and it was this player who gave up.
        if (!(match.IsGameReady() && match.GiveupUID == MyMatchUserUID)) Request(CPvpWebRequest_RoomExit());
        // A decided game counts for the missions whoever won, since the winner is not compared
        // with the player; a draw does not count.
        if (winnerUID > 0) {
            CTaskContents contents;
            contents.CustomTask[CONTENT_TASK_TYPE::CTT_PVP_REALTIME_START] = 1;
            contents.Type = int(MatchType());
            CContentTaskManager::Instance().ProcessMission(std::move(contents));
        }
    } else if (const auto room = PvpRealtimeRoom().CurrentRoomData) {
        // After a friendly match no exit is sent: the room stays current and is told that its
        // match is over.
        room->MatchEnd();
    }
    Notify(IEventType::PVP_REAL_TIME_NOTI_RESULT, {winnerUID});
}
