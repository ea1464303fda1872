#pragma once

#include "base/date_time.h"
#include "base/pointers.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/event_enums.h"
#include "data/enums/stage_enums.h"
#include "data/events/event_records.h"

#include <string>
#include <vector>

struct CBuffSystemTemplet;
struct WSBuffInfo;
struct WSEventBuffData;

/// One bonus of the account. It is "in force" inside its time window, and "hot" where it also applies to a dungeon.
class CEventBuffData {
public:
    /// A gift of the awakening nodes, which is always in force.
    CEventBuffData(EVENT_BUFF_TYPE type, int16_t value) : m_nBuffType(type), m_nBuffValue(value) {}
    CEventBuffData(const CBuffSystemTemplet& templet, DateTime end);
    explicit CEventBuffData(const WSEventBuffData& data);

    /// The window includes both its ends. A buff that was once found past its end stays ended.
    bool IsEnableTime() const;
    bool IsExistDungeonMode(DUNGEON_MODE mode) const;
    /// Area 0 is any area.
    bool IsEnableHotTime(DUNGEON_MODE mode, int areaID) const;
    bool IsEnableHotTime(EVENT_BUFF_TYPE type) const { return m_nBuffType == type && IsEnableTime(); }
    bool IsEnableEventBuff(EVENT_BUFF_TYPE type, DUNGEON_MODE mode, int areaID) const {
        return m_nBuffType == type && IsEnableHotTime(mode, areaID);
    }

    /// Names that very mode; DM_ALL does not stand for it.
    bool ListsMode(DUNGEON_MODE mode) const;
    /// Its record leaves the mode out.
    bool IgnoresMode(DUNGEON_MODE mode) const;

    int m_nEventBuffID = 0;                        ///< Its record; 0 for the server's buffs and for gifts.
    std::vector<DUNGEON_MODE> m_eDungeonModeList;  ///< DM_ALL first means all that the record does not ignore.
    int m_nAreaID = 0;
    EVENT_BUFF_TYPE m_nBuffType{};
    int16_t m_nBuffValue = 0;
    DateTime m_StartTime;
    DateTime m_EndTime;  ///< `DateTime::Min()` for none.
    std::string m_EventBuffTitle;
    std::string m_EventBuffDesc;
    mutable bool m_bIsEnd = false;
    bool m_bIsEternal = false;
    bool m_bIsPurchaseBuff = false;
    std::vector<int> m_Type;  ///< For EBT_ASSET, the kinds that it covers.

private:
    Row<CBuffSystemTemplet> Templet() const;
};

/// Buffs that are granted together. Where several of them answer one question, only the first counts.
class CEventBuffGroupData {
public:
    void CreateBuffs(const WSBuffInfo& grant);
    void AddBuff(Shared<CEventBuffData> buff) { m_BuffDatas.push_back(std::move(buff)); }
    void Release() { m_BuffDatas.clear(); }

    /// A buff without an end keeps having none.
    void UpdateBuffs(int hours);
    void UpdateBuffs(int16_t value);

    int GroupID() const { return m_nGroupID; }
    const std::vector<Shared<CEventBuffData>>& GetBuffs() const { return m_BuffDatas; }
    Shared<CEventBuffData> CurrentEventBuff() const { return m_BuffDatas.empty() ? nullptr : m_BuffDatas.front(); }
    std::string BuffTitleName() const;
    std::string BuffDesc() const;
    bool NeedTicketUpdate() const;

    bool IsHotAnyTime() const;
    bool IsHotTime(DUNGEON_MODE mode, int areaID) const;
    bool IsHotTime(EVENT_BUFF_TYPE type) const { return bool(GetIsEnableEventBuffDataByType(type)); }

    Shared<CEventBuffData> GetIsEnableEventBuffDataByType(EVENT_BUFF_TYPE type) const;
    /// Of the first buff of that type in force, or 0.
    int GetBuffValue(EVENT_BUFF_TYPE type) const;
    int GetEnableHotTimePVPMedalRate() const { return GetBuffValue(EVENT_BUFF_TYPE::EBT_PVP_MEDAL_DROP); }
    /// A gift group's crafting buff counts whatever its times.
    int GetCraftCostDownRate() const { return GetCraftBuffValue(EVENT_BUFF_TYPE::EBT_CRAFT_COST_DOWN); }
    int GetCraftIngredientRate() const { return GetCraftBuffValue(EVENT_BUFF_TYPE::EBT_CRAFT_INGREDIENT); }
    /// The extra entrances to the piece dungeon.
    int GetEnableEntranceCount() const;

    bool CheckDungeonHotTime() const;
    bool CheckPVEHotTime() const;
    bool CheckSideStoryHotTime() const;
    bool CheckPVPPointDropHotTime() const;
    bool CheckIrregularHotTime() const;
    bool CheckDayOfWeekDungeonOpen() const;
    bool CheckAdventureHotTime() const;

    /// Whether the mode is paid for with that ticket. Modes without one belong to TICKET_TYPE_MAX.
    static bool CheckDungeonTicket(DUNGEON_MODE mode, TICKET_TYPE ticket);

    template <class Test>
    Shared<CEventBuffData> FirstBuff(Test test) const {
        for (const auto& buff : m_BuffDatas) {
            if (test(*buff)) return buff;
        }
        return nullptr;
    }

    template <class Test>
    int FirstValue(Test test) const {
        const auto buff = FirstBuff(test);
        return buff ? buff->m_nBuffValue : 0;
    }

    int GetCraftBuffValue(EVENT_BUFF_TYPE type) const {
        return FirstValue([&](const CEventBuffData& buff) {
            return buff.m_nBuffType == type && (IsGiftBuff || buff.IsEnableTime());
        });
    }

    bool IsGiftBuff = false;
    bool IsUserTitleBuff = false;
    EVENT_BUFF_TYPE GiftEventBuff{};

private:
    int m_nGroupID = 0;  ///< 0 unless it was granted from the table.
    std::vector<Shared<CEventBuffData>> m_BuffDatas;
};
