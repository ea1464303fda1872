#pragma once

#include "base/json.h"
#include "data/enums/filter_enums.h"
#include "engine/io/preferences.h"
#include "foundation/debug.h"

#include <optional>
#include <string>
#include <vector>

namespace CUtils {

/// By name in any case, or by number.
template <class T>
T StringToEnum(std::string_view text, T fallback) {
    return ParseEnum<T>(text, true).value_or(fallback);
}

}  // namespace CUtils

// These are the device's preferences: all its accounts share a key unless the user's id is part of it.
namespace CUtilUI {

/// No list stores the empty text.
void SetPlayerPrefsIntList(std::string_view key, const std::optional<std::vector<int>>& list);
/// What is no number is dropped; a key never stored gives an empty list, and only an empty key none.
std::optional<std::vector<int>> GetPlayerPrefsIntList(std::string_view key);

/// The key of one of the signed-in user's stored filters, and its list.
std::string GetFilterListKey(CUIEnums::FILTER_LIST_TYPE list, CUIEnums::FILTER_POPUP_TYPE popup);
/// True when a list was read into `filterList`, which the key always gives (empty when nothing was stored).
bool GetFilterList(CUIEnums::FILTER_LIST_TYPE list, CUIEnums::FILTER_POPUP_TYPE popup, std::vector<int>& filterList);

template <class T>
void SavePlayerPrefsToJson(std::string_view key, const T& value) {
    Preferences().SetString(key, ToJson(value));
}

/// A blank `T` if nothing is stored. What cannot be read is deleted.
template <class T>
T LoadPlayerPrefsFromJson(std::string_view key) {
    if (!Preferences().HasKey(key)) return {};
    if (auto value = TryFromJson<T>(Preferences().GetString(key))) return std::move(*value);

    Preferences().DeleteKey(key);
    CDebug::LogFormat("json formatting error. Key has been deleted. : {0}", key);
    return {};
}

// The minutes after which repeated battles and crafts dim the screen; 0 for an index that is not offered.
std::vector<int> GetSleepTimeList();
int GetSleepTime(int index);
void SetSleepTime(int index);

}  // namespace CUtilUI
