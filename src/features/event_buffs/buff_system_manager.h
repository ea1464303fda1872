#pragma once

#include "base/ordered_map.h"
#include "features/event_buffs/event_buff.h"
#include "foundation/singleton.h"

struct CUserTitleData;

/// The account's event buffs ("hot time"): those granted from the table, the server's own, the worn title's, and the
/// gifts of the awakening nodes. A group that has ended stays listed and stops counting.
class CBuffSystemManager : public Singleton<CBuffSystemManager> {
public:
    using Group = Shared<CEventBuffGroupData>;

    static constexpr int64_t m_PercentageLong = 100;

    void Release();

    /// Replaces the groups of every kind.
    void SetEventBuff(const std::vector<WSBuffInfo>& grants);
    /// Adds the groups that are not running yet.
    void UpdateEventBuff(const std::vector<WSBuffInfo>& grants);
    /// Replaces the server's own buffs.
    void UpdateEventBuff(const std::vector<WSEventBuffData>& buffs);
    /// Removes only the server's own buffs.
    void RemoveAllEventBuff();
    /// Extends a running group, or else grants it from now.
    void AddEventBuff(int groupID, int hours);

    void UpdateUserTitleBuff(int titleID);
    void UpdateUserTitleBuff(const Shared<CUserTitleData>& title);

    /// Removes the gifts, which are then added one type at a time.
    void SetCustomEventBuff();
    void AddCustomEventBuff(EVENT_BUFF_TYPE type, int value);

    const std::vector<Group>& BuffGroupDatas() const { return m_BuffGroupDatas; }
    Group GetEventBuffGroup(int groupID) const;
    Group GetCustomEventBuffGroup(EVENT_BUFF_TYPE type) const;
    void RemoveEventBuffGroup(Group group);

    // Marks

    /// These types are never the hot time of a dungeon mode, whatever modes they list.
    static bool IsIgnoreCheckDungeonModeHotTime(EVENT_BUFF_TYPE type);

    bool IsHotAnyTime() const;
    bool IsHotTime(DUNGEON_MODE mode, int areaID = 0) const;
    bool CheckDungeonHotTime() const;
    bool CheckPVEHotTime() const;
    bool CheckSideStoryHotTime() const;
    bool CheckPVPPointDropHotTime() const;
    bool CheckIrregularHotTime() const;
    bool CheckAdventureHotTime() const;
    bool CheckDayOfWeekDungeonOpen() const;
    bool CheckEventBuff(EVENT_BUFF_TYPE type, DUNGEON_MODE mode, int areaID = 0) const;
    bool CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE type) const;
    bool GetIsEnableADSkipBuff() const;
    bool GetIsNotiCraftCostDown() const;
    Shared<CEventBuffData> GetIsEnableEventBuffDataByType(EVENT_BUFF_TYPE type) const;

    /// The types of every group that is hot for one of the modes, in the order they are found.
    std::vector<EVENT_BUFF_TYPE> GetEnableBuffTypes(const std::vector<DUNGEON_MODE>& modes, int areaID = 0) const;
    std::vector<EVENT_BUFF_TYPE> GetEnableBuffTypes(DUNGEON_MODE mode, int areaID = 0) const;
    bool GetEnableAnyBuffByDungeonMode(const std::vector<DUNGEON_MODE>& modes, int areaID = 0) const;
    bool GetEnableAnyBuffByDungeonMode(DUNGEON_MODE mode, int areaID = 0) const;

    // Amounts: one buff of each group, added up. Rates are in per cent.

    int GetEnableHotTimeMaxBonusCount(DUNGEON_MODE mode) const;
    int GetEnableHotTimeEntranceCount(TICKET_TYPE ticket) const;
    /// The same for every ticket, and at any time.
    int GetEnableMaxEntranceCount(TICKET_TYPE ticket) const;
    int GetEnableHotTimePieceDungeonCount() const;
    int GetEnablePieceDungeonBonusRate() const;
    int GetEnableResearchPointRate() const;
    int GetEnableResearchPointRate(DUNGEON_MODE mode) const;
    int GetEnablePVPMedalBonusRate() const;
    int GetEnableCraftCostDownRate() const;
    int GetEnableCraftIngredientRate() const;
    int GetContentStaminaDiscountValue(DUNGEON_MODE mode) const;

    /// The factor on the team's hit points; 1 without a bonus.
    float CheckMaxHPEvent(DUNGEON_MODE mode, DUNGEON_PLAY_MODE playMode, int areaID) const;

private:
    Group AddGroup();
    /// Leaves a running group as it is, and replaces one that has ended.
    Group Grant(const WSBuffInfo& grant);

    OrderedMap<int, Group> m_BuffGroupDic;  ///< The server's own, by `EventBuffUID`.
    std::vector<Group> m_BuffGroupDatas;
    /// Emptied with the gift buffs; nothing fills it yet.
    OrderedMap<EVENT_BUFF_TYPE, int> m_CustomBuffDic;
};
