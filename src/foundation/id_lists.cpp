/*
 * Turns lists of ids into vectors and back, from comma-separated text or from JSON kept in the
 * preferences.
 */
#include "foundation/id_lists.h"

#include "base/format.h"
#include "base/json.h"
#include "base/strings.h"
#include "engine/io/preferences.h"
#include "foundation/debug.h"

std::vector<int> ParseIdList(std::string_view text) {
    std::vector<int> ids;
    for (const std::string& part : Split(text, ',')) {
        // "3,x,7" gives 3 and 7; a repeated id stays repeated here.
        if (const auto id = ParseInt(part)) ids.push_back(*id);
    }
    return ids;
}

std::vector<int> LoadIdList(std::string_view key) {
    try {
        // A preference that was never saved reads as "[]", so it gives an empty list without a
        // warning.
        return FromJson<std::vector<int>>(Preferences().GetString(key, "[]"));
    } catch (const JsonError& error) {
        CDebug::LogWarningFormat("The preference {0} is damaged: {1}", key, error.what());
        return {};
    }
}

void SaveIdList(std::string_view key, const std::vector<int>& ids) { Preferences().SetString(key, ToJson(ids)); }
