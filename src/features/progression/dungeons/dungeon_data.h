#pragma once

#include "base/pointers.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/character_enums.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/stage_enums.h"
#include "net/wire/dungeon_records.h"
#include "ui/dialogs/scheduler_data.h"

#include <optional>
#include <string>
#include <vector>

struct CDungeonTemplet;

/// One flag for each mission of a dungeon, 1 when achieved. A scenario dungeon has no list.
using MissionFlags = std::optional<std::vector<uint8_t>>;

/// The player's progress in one open dungeon.
class CDungeonData {
public:
    explicit CDungeonData(const WSDungeonData& data);
    virtual ~CDungeonData() = default;

    virtual bool IsClear() const { return m_bClear; }
    void SetClear(int count = 1);

    const MissionFlags& MissionClears() const { return m_MissionClears; }
    void SetMissionClears(MissionFlags flags);
    static int GetStarCount(const MissionFlags& flags);
    bool GetClearMission(int index) const;

    Row<CDungeonTemplet> DungeonTemplet() const;
    int RemainDailyClearCount() const;
    std::string DungeonName() const;
    AREA_GROUP_TYPE AreaGroupType() const;
    bool FriendSupportUse() const;
    bool IsScenario() const { return DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO; }
    bool GetScenarioClear() const;

    void SetSubMode(CHARACTER_ELEMENT_TYPE element);
    void SetSubMode(DUNGEON_SUB_MODE subMode) { DungeonSubMode = subMode; }
    void SetGuildDungeonLevelGroup(int levelGroupID) { GuilDungeonLevelGorupID = levelGroupID; }

    int AreaID = 0;
    int DungeonID = 0;
    int SideStoryID = 0;
    std::vector<int> StoryTeamSpawnList;
    int StarCount = 0;
    int ClearCount = 0;
    int ClearCountDaily = 0;
    int PveGroupID = 0;  ///< This and the level are set only in a `CDungeonPveData`.
    int PveGroupLevel = 0;
    DUNGEON_PLAY_MODE DungeonPlayMode{};
    DUNGEON_MODE DungeonMode{};
    DUNGEON_SUB_MODE DungeonSubMode{};
    int GuilDungeonLevelGorupID = 0;
    bool m_bClear = false;  ///< Whether `ClearCount` is above 0, kept in step with it.

private:
    MissionFlags m_MissionClears;
};

/// A dungeon that is one level of a repeatable mode.
class CDungeonPveData : public CDungeonData {
public:
    CDungeonPveData(const WSDungeonData& data, int groupID);

    std::string ToString() const;
};

/// The highest cleared level and the daily counts of each sub type of one mode. `CExtension::GetPveInfoSubType` gives
/// the sub type of an entry, a group or a dungeon.
class CUIDungeonPveData : public ISimpleSchedulerData {
public:
    explicit CUIDungeonPveData(DUNGEON_MODE mode = {}, std::vector<WSPveInfo> entries = {})
        : DungeonMode(mode), PveDatas(std::move(entries)) {}

    /// Null without one. Valid until an entry is added.
    WSPveInfo* FindPveInfo(int subType);
    WSPveInfo& AddPveInfo(int subType);

    /// Without a level, goes one up.
    void UpdateClearLevel(int subType, int clearLevel = 0);
    void UpdateClearDailyBonusCount(int subType, int count, bool create);

    DUNGEON_MODE DungeonMode;
    std::vector<WSPveInfo> PveDatas;
};

/// The characters whose pieces the player wants from a piece dungeon.
struct CPieceDungeonSelectData {
    std::vector<int> m_RareSelectIDList;  ///< 0 is an empty slot.
    int m_NormalSelectID = 0;

    int RareSelectCount() const;
    /// Those of whom the player can still use pieces.
    std::vector<int> EnableGetRareIDList() const;
    int EnableGetNormalID() const;
    int DungeonPlayCount() const;
    /// Nothing is left to gain from this choice, so entering asks for another.
    bool IsEnableEnterSetting() const;
};
