/*
 * Keeps lists of numbers in the device's preferences as text joined by commas, and builds the
 * stored filters and the sleep time on top. Reading is lenient, so a damaged piece costs only
 * itself and not the list.
 */
#include "ui/display/stored_lists.h"

#include "base/format.h"
#include "base/strings.h"
#include "base/unicode.h"
#include "player/player.h"

#include <array>
#include <charconv>

namespace {

constexpr std::array SleepMinutes{1, 10, 30, 60};

// The whole piece must be a number that fits an int; "12a" and an overflow give nothing. The plus
// is removed by hand because from_chars does not accept one.
std::optional<int> ParseStoredInt(std::string_view piece) {
    piece = TrimWhiteSpace(piece);
    // One sign at most: "+-5" is no number.
    if (piece.starts_with('+') && !piece.substr(1).starts_with('-')) piece.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

}  // namespace

// No list and an empty list are stored alike, so reading gives an empty list for both.
void CUtilUI::SetPlayerPrefsIntList(std::string_view key, const std::optional<std::vector<int>>& list) {
    std::vector<std::string> pieces;
    for (const int value : list.value_or(std::vector<int>())) pieces.push_back(std::to_string(value));
    Preferences().SetString(key, Join(pieces, ","));
}

std::optional<std::vector<int>> CUtilUI::GetPlayerPrefsIntList(std::string_view key) {
    if (key.empty()) return std::nullopt;
    std::vector<int> list;
    const std::string stored = Preferences().GetString(key);
    if (stored.empty()) return list;
    for (const std::string& piece : Split(stored, ',')) {
        if (const std::optional<int> value = ParseStoredInt(piece)) list.push_back(*value);
    }
    return list;
}

std::string CUtilUI::GetFilterListKey(CUIEnums::FILTER_LIST_TYPE list, CUIEnums::FILTER_POPUP_TYPE popup) {
    // The user's id keeps accounts on one device apart. The enum names are part of the key, so
    // renaming one orphans the filters stored under it.
    return Format("{0}{1}Filter{2}", EnumName(popup), EnumName(list), CPlayer::UserUID());
}

bool CUtilUI::GetFilterList(CUIEnums::FILTER_LIST_TYPE list, CUIEnums::FILTER_POPUP_TYPE popup,
                            std::vector<int>& filterList) {
    std::optional<std::vector<int>> stored = GetPlayerPrefsIntList(GetFilterListKey(list, popup));
    filterList = stored.value_or(std::vector<int>());
    return stored.has_value();
}

std::vector<int> CUtilUI::GetSleepTimeList() { return {SleepMinutes.begin(), SleepMinutes.end()}; }

int CUtilUI::GetSleepTime(int index) {
    return index >= 0 && size_t(index) < SleepMinutes.size() ? SleepMinutes[size_t(index)] : 0;
}

// Both the index and its minutes are stored. An index out of range is stored as it is, with 0
// minutes.
void CUtilUI::SetSleepTime(int index) {
    Preferences().SetInt("BR_SleepModeIndex", index);
    Preferences().SetInt("BR_SleepModeTime", GetSleepTime(index));
}
