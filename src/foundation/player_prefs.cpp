/*
 * Reads and writes device preferences under keys that carry the account's id, so accounts on one
 * device keep separate values. Each access asks HasPrefsUser before it builds a key, and the bool
 * functions reach the store through the int ones.
 */
#include "foundation/player_prefs.h"

#include "base/format.h"
#include "engine/io/preferences.h"
#include "player/player.h"

namespace {

bool HasPrefsUser() { return CPlayer::UserUID() >= 1; }

// For account 42, "BingoSkip" becomes "BingoSkip_42".
std::string UserPrefsKey(std::string_view key) { return Format("{0}_{1}", key, CPlayer::UserUID()); }

}  // namespace

int CPlayerPrefs::GetInt(std::string_view key, int fallback) {
    return HasPrefsUser() ? Preferences().GetInt(UserPrefsKey(key), fallback) : fallback;
}

float CPlayerPrefs::GetFloat(std::string_view key, float fallback) {
    return HasPrefsUser() ? Preferences().GetFloat(UserPrefsKey(key), fallback) : fallback;
}

// A bool is kept as 0 or 1, and any stored number other than 0 reads as true. The fallback makes
// the same trip through int.
bool CPlayerPrefs::GetBool(std::string_view key, bool fallback) { return GetInt(key, fallback) != 0; }

std::string CPlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return HasPrefsUser() ? Preferences().GetString(UserPrefsKey(key), fallback) : std::string(fallback);
}

void CPlayerPrefs::SetInt(std::string_view key, int value) {
    if (HasPrefsUser()) Preferences().SetInt(UserPrefsKey(key), value);
}

void CPlayerPrefs::SetFloat(std::string_view key, float value) {
    if (HasPrefsUser()) Preferences().SetFloat(UserPrefsKey(key), value);
}

void CPlayerPrefs::SetBool(std::string_view key, bool value) { SetInt(key, value); }

void CPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (HasPrefsUser()) Preferences().SetString(UserPrefsKey(key), value);
}
