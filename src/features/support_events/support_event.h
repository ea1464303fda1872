#pragma once

#include "base/date_time.h"
#include "base/pointers.h"
#include "data/enums/event_enums.h"
#include "data/events/event_records.h"

#include <string>
#include <vector>

struct CEventRecruitTemplet;
struct WSEventSupportData;

/// What the festival and the settlement share: a contract with one demiurge, and heritage picks to spend on rewards.
struct SupportEventState {
    int m_nSelectDemiCharacterID = 0;  ///< 0 for none. The contract page also writes it while the player picks.
    Row<CEventRecruitTemplet> m_DemiurgeTemplet;
    int m_nUsedHeritageCount = 0;
    int m_nHaveHeritageCount = 0;
    std::vector<int> m_AlreadyGetRewardItemID;

protected:
    void SetState(const WSEventSupportData& data, EVENT_TYPE type);
};

/// `CPlayer::Zivodo()`.
class CZivodo : public SupportEventState {
public:
    void Init(const WSEventSupportData& data);
    void Release() { *this = {}; }

    const std::vector<int>& HeritageRewardIDList() const;

    bool IsEnableZivodo() const;
    bool IsEnableZivodoTime() const;
    bool IsEnableDemiMission() const { return IsEnableZivodo() && m_nSelectDemiCharacterID != 0; }
    /// The end of the hub's first running entry, whatever its kind; `DateTime::Min()` when none runs.
    DateTime GetEndDateTime() const;

    /// Today's demiurge attendance has already been taken.
    bool IsEnableAttend() const;

    bool IsNoti() const;

    // The pages' notices do not ask whether the festival is open.
    bool IsNotiBingo() const;
    bool IsNotiDemiMission() const;
    bool IsNotiDungeon() const;
    bool IsNotiHeritageMission() const;

    /// The device preference that the dungeon page sets to 1, which hides its notice for the day.
    static std::string DungeonViewKey();

private:
    /// The game constant's own list, read again while it is empty; table rows outlive a reload.
    mutable const std::vector<int>* m_nHeritageRewardIDList = nullptr;
};

/// `CPlayer::RureziSettlement()`. It ends at a time of the player's own.
class CRureziSettlement : public SupportEventState {
public:
    void Init(const WSEventSupportData& data);
    /// The heritage's reward list stays: it is the game constant's, not the account's.
    void Release() {
        const auto* rewards = m_nHeritageRewardIDList;
        *this = {};
        m_nHeritageRewardIDList = rewards;
    }

    const std::vector<int>& HeritageRewardIDList() const;

    bool IsEnable() const;
    bool IsEnableTime() const;
    /// The hub has the event running, whatever the player's own end.
    bool IsEnableEventTime() const;
    bool IsEnableDemiMission() const { return IsEnable() && m_nSelectDemiCharacterID != 0 && m_DemiurgeTemplet; }
    DateTime GetEndDateTime() const { return m_EndTime; }

    /// The event is running and the server has not yet said when it ends: "event/support/init" is due.
    bool NeedsInit() const { return m_EndTime == DateTime::Min() && IsEnableEventTime(); }

    bool IsNoti() const;

    // These three do not ask whether the settlement is open.
    bool IsNotiDemiMission() const;
    bool IsNotiHeritageMission() const;
    /// Today's demiurge attendance is still to be taken.
    bool IsEnableDemiAttend() const;

    DateTime m_EndTime;

private:
    /// The game constant's own list, read again while it is empty.
    mutable const std::vector<int>* m_nHeritageRewardIDList = nullptr;
};

/// Hands each record to the event that it is for.
void ApplyEventSupportInfo(const std::vector<WSEventSupportData>& records);
