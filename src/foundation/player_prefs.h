/*
 * Declares the per-account preferences and some of their keys, with short forwarding functions in
 * CUtils that reach the same values.
 */
#pragma once

#include <string>
#include <string_view>

/// Small values that the device keeps for each account. While nobody is signed in, reads give their default and
/// writes are dropped.
namespace CPlayerPrefs {

// These texts become part of the stored keys. Changing one leaves the values saved under the old
// text unread.
inline constexpr std::string_view OPEN_NEW_TOWER = "NewOpenedTowerDungeonID";
inline constexpr std::string_view LAST_ENTER_TOWER = "LastEnterTowerFloor";
inline constexpr std::string_view BINGO_SKIP_KEY = "BingoSkip";
inline constexpr std::string_view GUILD_RAID_NOTICE_POPUP = "GuildRaidNotice";
inline constexpr std::string_view GUILD_RAID_SHOW_NEW_SEASON_ID = "GuildRaidNewSeasonID";

int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
bool GetBool(std::string_view key, bool fallback = false);
std::string GetString(std::string_view key, std::string_view fallback = {});

// The setters report nothing, so a caller cannot tell a dropped write from a stored one; a read
// while signed out still gives the fallback.
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetBool(std::string_view key, bool value);
void SetString(std::string_view key, std::string_view value);

}  // namespace CPlayerPrefs

namespace CUtils {

// These add no rule of their own: a value written here can be read through CPlayerPrefs with the
// same key, and the other way round.
inline int GetIntPrefs(std::string_view key, int fallback = 0) { return CPlayerPrefs::GetInt(key, fallback); }
inline void SetIntPrefs(std::string_view key, int value) { CPlayerPrefs::SetInt(key, value); }
inline void SetStringPrefs(std::string_view key, std::string_view value) { CPlayerPrefs::SetString(key, value); }

inline std::string GetStringPrefs(std::string_view key, std::string_view fallback = {}) {
    return CPlayerPrefs::GetString(key, fallback);
}

}  // namespace CUtils
