#pragma once

#include "base/date_time.h"
#include "features/home_base/facility_manager.h"

#include <functional>
#include <set>

struct WSDetachmentData;

/// One party on a dispatch mission.
class CDetachmentData {
public:
    /// A blank one, for the window to fill.
    explicit CDetachmentData(int id = 0) : DetachmentID(id) {}

    void Refresh(const WSDetachmentData& record);
    void Clear();

    Row<CDetachmentTemplet> Templet() const;
    DETACHMENT_CATEGORY_TYPE CategoryType() const { return Templet()->CategoryType; }
    int RewardTimeSec() const { return Templet()->RewardTime * 60; }
    int MemberCount() const { return int(CharList.size()); }
    bool IsFull() const;

    /// Runs out five seconds before `EndTime`.
    TimeSpan RemainTime() const;
    bool IsCompleted() const { return RemainTime() <= TimeSpan::Zero(); }

    int DetachmentID = 0;
    std::vector<int64_t> CharList;
    DateTime EndTime;
    bool IsProgress = false;
};

/// Sends idle characters on timed missions. All the missions of one category take one worker.
class CFacilityManager::CDetachment : public CFacility {
public:
    using Dispatches = std::vector<Shared<CDetachmentData>>;

    bool IsOpen() const override;
    Routine CoCheckInfo() override;
    void Release() override;

    void SetDetachment(const std::vector<WSDetachmentData>& records);
    void CreateDetachment(const WSDetachmentData& record);
    /// It stays in its category's list, cleared, until `ReservedRemoveIDs` finds that nothing there runs.
    void RemoveDetachment(int id);
    void ReservedRemoveIDs();

    Shared<CDetachmentData> GetDetachmentData(int id) const { return m_DetachmentDataDic.ValueOr(id); }
    Dispatches GetDetachmentDatas(DETACHMENT_CATEGORY_TYPE category) const {
        return ProgressDetachmentDic.ValueOr(category);
    }
    Dispatches GetProgressDetachmentDatas(DETACHMENT_CATEGORY_TYPE category) const;

    /// The workers, and how many of them are busy.
    int MaxDetachmentCount() const;
    int CurrentProgressCount() const;
    int DetachmentEnchantLevel() const { return EnchantValue(FACILITY_ENCHANT_TYPE::FET_DETACH_EXPAND, 1); }
    int DetachmentDecreaseTimeRate() const { return EnchantValue(FACILITY_ENCHANT_TYPE::FET_DETACH_TIME); }

    /// When the next party returns; `DateTime::Min()` if none is under way.
    DateTime GetShortestEndLocalTime() const;
    bool IsNotice() const;

    /// Collects a category in which something is complete, and offers to send the full parties again. `onFinish` runs
    /// after each change.
    Routine ReqDetachmentFinish(DETACHMENT_CATEGORY_TYPE category, std::function<void()> onFinish);

    OrderedMap<DETACHMENT_CATEGORY_TYPE, Dispatches> ProgressDetachmentDic;
    std::set<int64_t> DetachedCharacterUIDs;
    int m_SelectDetachmentLowestLimitLevel = 0;  ///< Left by the window for its character list.

private:
    OrderedMap<int, Shared<CDetachmentData>> m_DetachmentDataDic;
};
