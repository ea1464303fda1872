/*
 * Applies the answers about login, player data, tactics and bans to the manager and the models it
 * owns. Some answers bring the new state themselves. Others only confirm an update, and the state
 * is then copied from the request that was sent. Nothing is stored before the server has answered,
 * so a refused update leaves the client's state as it was.
 */
#include "features/realtime/messages/session_messages.h"

#include "features/realtime/model/match.h"
#include "features/realtime/model/tactics.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"

namespace {

CPVPRealTimeManager& SessionManager() { return CPVPRealTimeManager::PRMInstance(); }

}  // namespace

// The server ends a session with one of these.
void CPvpWebResponse_PvpAuth::OnNotify() { CPVPRealTimeManager::HandleMatchError(ErrorCode(), this); }

// Only an unrequested logout comes through here. The answer to the player's own logout goes to the
// inherited OnApply, which does nothing.
void CPvpWebResponse_PvpLogout::OnNotify() { CPVPRealTimeManager::HandleMatchError(ErrorCode(), this); }

void CPvpWebResponse_PvpLogin::OnApply(const CPvpWebRequestBase&) {
    CPVPRealTimeManager& manager = SessionManager();
    manager.LastMatchSessionID = MatchSessionID;
    // Without a server time the clock keeps its earlier setting, and no empty text is parsed.
    if (!ServerTime.empty()) manager.SetPvpServerTime(CExtension::ParseDateTime(ServerTime));
    manager.PvpRealtimeMatch().SetLastMatchUID(MatchUID);
}

void CPvpWebResponse_PvpUserInfo::OnApply(const CPvpWebRequestBase&) {
    // Missing user data becomes a default record, so data from an earlier answer does not linger.
    SessionManager().SetMyUserInfo(MatchUserData.value_or(WSPvpMatchUserData()));
    SessionManager().SetFavoriteCharacterIDList(FavoriteCharList);
}

void CPvpWebResponse_TacticsInfo::OnApply(const CPvpWebRequestBase&) {
    SessionManager().PvPRealtimeTactics().Init(TacticsDeckList, PresetEquipList);
    // Sent after Init, so listeners that read the decks find the new ones.
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_TACTICS_DECK_UPDATE);
}

// The answers below carry nothing: what was sent is what the server now holds.

void CPvpWebResponse_TacticsDeckUpdate::OnApply(const CPvpWebRequestBase& request) {
    // With a request of another class the cast gives null and the decks stay unchanged.
    if (const auto* update = dynamic_cast<const CPvpWebRequest_TacticsDeckUpdate*>(&request))
        SessionManager().PvPRealtimeTactics().InitDeck(update->TacticsDeckList);
}

void CPvpWebResponse_PresetUpdate::OnApply(const CPvpWebRequestBase& request) {
    if (const auto* update = dynamic_cast<const CPvpWebRequest_PresetUpdate*>(&request))
        SessionManager().PvPRealtimeTactics().SetCharacterPreset(update->PresetEquipList);
}

void CPvpWebResponse_Favorite_Character_Update::OnApply(const CPvpWebRequestBase& request) {
    if (const auto* update = dynamic_cast<const CPvpWebRequest_Favorite_Character_Update*>(&request))
        SessionManager().SetFavoriteCharacterIDList(update->FavoriteCharList);
}

void CPvpWebResponse_GlobalBanInfo::OnApply(const CPvpWebRequestBase&) {
    CPVPRealTimeManager& manager = SessionManager();
    // Friendly matches take no global bans, so this check comes before the league is considered.
    // For the rest, the league picks one of the two lists, and any other league leaves the stored
    // bans alone.
    if (manager.MatchType() == MATCH_TYPE::FRIENDLY) return;
    if (manager.LeagueType() == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE)
        return manager.SetGlobalBanInfo(GlobalBanTacticsInfo);
    if (manager.LeagueType() == PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE) manager.SetGlobalBanInfo(GlobalBanInfoMaster);
}
