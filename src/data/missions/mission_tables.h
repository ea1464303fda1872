#pragma once

#include "data/loader/table_registry.h"
#include "data/missions/battle_pass_tables.h"
#include "data/missions/content_lock_tables.h"
#include "data/missions/mission_records.h"
#include "data/table.h"

class TableRegistry;

/// Missions, their tasks and the guides; through its bases, battle passes and content locks. A base of CTempletManager.
class MissionTables : public BattlePassTables, public ContentLockTables {
public:
    /// The game's one, which CTempletManager holds.
    static MissionTables& Instance();

    Row<CContentTaskTemplet> GetContentTaskTemplet(int id) const;
    RowList<CContentTaskTemplet> GetContentTaskTempletByType(CONTENT_TASK_TYPE type) const;

    /// The row of the highest level, from 1 on, that the account has reached.
    Row<CMissionTemplet> GetMissionTemplet(MISSION_CATEGORY_TYPE category, int accountLevel) const;

    Row<CMissionTaskTemplet> GetMissionTaskTemplet(int id) const;
    RowList<CMissionTaskTemplet> GetMissionTaskTemplets(MISSION_CATEGORY_TYPE category) const;
    RowList<CMissionTaskTemplet> GetMissionTaskTemplets(MISSION_CATEGORY_TYPE category, int groupID) const;
    Row<CMissionTaskTemplet> GetMissionTaskTempletGroup(int taskGroupID) const;
    RowList<CMissionTaskTemplet> GetPackageMissionTaskTemplets(int groupID) const;

    Row<CGuideQuestGroupTemplet> GetGuideQuestUITemplet(int id) const;
    const Table<CGuideQuestGroupTemplet>& GetGuideQuestUITemplets() const;
    Row<CGuideQuestGroupTemplet> GetGuideQuestUITempletByCategory(MISSION_CATEGORY_SUB_TYPE category) const;
    Row<CGuideQuestGroupTemplet> GetGuideQuestUITempletByDungeonMode(DUNGEON_MODE mode) const;
    Row<CGuideQuestGroupTemplet> GetGuideQuestUITempletByDungeonPlayMode(DUNGEON_PLAY_MODE mode) const;

    Row<CGuideTemplet> GetGuideTemplet(int id) const;
    RowList<CGuideTemplet> GetGuideTemplets(int groupID) const;
    Row<CGuideCategoryTemplet> GetGuideCaetgoryTemplet(int id) const;
    const Table<CGuideCategoryTemplet>& GetGuideCaetgoryTemplets() const;

    /// Where the help window opens when it is given no entry.
    Row<CGuideTemplet> GetTopMenuGuideTemplet() const;

    Table<CContentTaskTemplet> m_dicContentTaskTemplet;
    Table<CMissionTemplet> m_dicMissionTemplet;
    Table<CMissionTaskTemplet> m_dicMissionTaskTemplet;
    Table<CGuideQuestGroupTemplet> m_dicGuideQuestGroupTemplet;
    Table<CGuideCategoryTemplet> m_dicGuideCategoryTemplet;
    Table<CGuideTemplet> m_dicGuideTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
