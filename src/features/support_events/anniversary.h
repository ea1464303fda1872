#pragma once

#include "features/progression/missions/mission_data.h"

class CTotalEventData;

/// The anniversary's costume collection: `CPlayer::AnniversaryEvent()`. Without the event every answer is neutral.
class CAnniversaryEvent {
public:
    /// Nothing to ready: the event is looked up on the first question.
    void Init() {}
    void Clear() { m_AnniversaryEventData = nullptr; }

    /// Finds the event in the hub, and keeps it until `Clear`.
    bool CheckAndSetEventData();

    bool IsEnableTime();
    bool IsEnable() { return IsEnableTime(); }
    bool IsNoti();

    MissionTasks GetCostumeMissionDatas() { return GetEventMissionDatas(MISSION_CATEGORY_TYPE::MCT_ANNIVERSARY); }
    /// Those of the event's own group, or else the whole category.
    MissionTasks GetEventMissionDatas(MISSION_CATEGORY_TYPE category);
    static bool IsNotReleasedCostume(const CMissionTaskData& mission);

    /// The one mission that counts the costumes collected.
    Shared<CMissionTaskData> GetLobbyRewardMissionData();
    bool CanGetLobbyReward();
    int GetNeedCount();
    int GetCollectedCount();
    bool IsCollectComplete() { return GetNeedCount() >= 1 && GetCollectedCount() >= GetNeedCount(); }

    int GetEventID();
    int GetEventGroupID();
    DateTime GetEndDateTime();
    std::string GetRemainTimeText();

private:
    Shared<CTotalEventData> m_AnniversaryEventData;
};

/// The anniversary's attendance, board game, bingo and shop: `CPlayer::AnniversaryFestival()`.
class CAnniversaryFestival {
public:
    /// Nothing to ready: the festival is looked up on the first question.
    void Init() {}
    void Clear() { m_AnniversartFestivalData = nullptr; }

    /// Finds the festival in the hub, and keeps it until `Clear`.
    bool CheckAndSetEventData();

    bool IsEnableTime();
    bool IsEnable();
    DateTime GetEndDateTime();

    bool IsNoti() { return IsEnable() && (IsNotiBoard() || IsNotiBingo() || IsNotiAttend()); }
    bool IsNotiBoard() const;
    bool IsNotiBingo() const;
    bool IsNotiAttend() const;
    bool IsNotiShop() const { return false; }

private:
    Shared<CTotalEventData> m_AnniversartFestivalData;
};
