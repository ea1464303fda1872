#pragma once

#include "base/ordered_map.h"
#include "base/pointers.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/mission_enums.h"
#include "data/enums/stage_enums.h"
#include "net/wire/account_records.h"
#include "net/wire/reward_records.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class CCharacterData;

/// What one action changed. Its answer fills in what applies and hands it to `CContentTaskManager::ProcessMission`.
struct CTaskContents {
    /// A count, an amount, an id or a flag, as the checker of each type reads it. Every key is checked.
    OrderedMap<CONTENT_TASK_TYPE, int> CustomTask;
    /// An id and a count, for recruits and crafts. Every key is checked.
    OrderedMap<CONTENT_TASK_TYPE, std::vector<int>> CustomTaskEx;
    int CurrentDungeonID = 0;
    std::vector<std::pair<ASSET_TYPE, int64_t>> AssetList;  ///< Spent, as positive amounts, like the tickets.
    std::vector<std::pair<TICKET_TYPE, int>> TicketList;
    std::vector<Shared<CCharacterData>> CharacterList;     ///< Whose level, star or trust changed.
    std::vector<Shared<CCharacterData>> GetCharacterList;  ///< Obtained.
    std::vector<int> CostumeList;                          ///< Obtained.
    OrderedMap<int64_t, int> CharacterPrevLevlDic;         ///< The real levels before the action, by UID.
    std::vector<WSEventGamePointData> EventGamePointList;
    int Type = 0;  ///< The kind of what was acted on: a mission category, a sub type, a match type.
    int ID = 0;    ///< What was acted on: a recruit group, an equipment recruit.
    int ProductID = 0;
    int64_t ItemUID = 0;
    DUNGEON_MODE DungeonMode{};
    int Point = 0;
    int64_t ResultValue = 0;  ///< Written by each checker that counts the record.
    int ClearCount = 0;       ///< Negative for a defeat.
    int AdventureLicenseLevelID = 0;
    int RureziSupportersGroupID = 0;

    /// These take the differences that the player's setters return, and keep the losses.
    void SetAsset(const std::vector<WSAssetData>& changes);
    void SetAsset(const std::optional<WSAssetData>& change);
    void SetTicket(const std::vector<std::optional<WSTicketData>>& changes);
    void SetTicket(const std::optional<WSTicketData>& change);

    /// Forgets the custom values, the spending, the dungeon, the kind, the result and the licence level.
    void Clear();
};
