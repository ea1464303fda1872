#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

// Small lists of ids that hold each at most once.

inline bool HasId(const std::vector<int>& ids, int id) { return std::ranges::find(ids, id) != ids.end(); }

/// False if it was there already.
inline bool AddId(std::vector<int>& ids, int id) {
    if (HasId(ids, id)) return false;
    ids.push_back(id);
    return true;
}

/// Reads "3,7", leaving out whatever is no number.
std::vector<int> ParseIdList(std::string_view text);

/// The JSON array in a device preference. A damaged one is logged and reads as empty.
std::vector<int> LoadIdList(std::string_view key);
void SaveIdList(std::string_view key, const std::vector<int>& ids);
