#pragma once

#include "base/pointers.h"

#include <cstdint>
#include <vector>

struct CWebRES_EventBossInfo;

/// The player's part in the boss that the whole server fights together: `CPlayer::EventBoss()`.
class CEventBoss {
public:
    int DailyPlayLimitCount();

    /// Also takes `DailyPlayCount` from the cached information.
    bool IsNoti();

    /// In per cent; 0 for all but the bonus characters.
    int GetBonus(int charID, int star) const;

    int m_nSelectedLevelPoint = 0;  ///< The player's record on the difficulty chosen last.
    std::vector<int> m_listBonusChar;
    int m_EventID = 0;
    int m_CurrentDungeonID = 0;
    int m_nSweepTotalPoint = 0;
    int DailyPlayCount = 0;
    int64_t TotalPointMine = 0;
    bool hasReward = false;                               ///< A personal reward can be claimed.
    Shared<CWebRES_EventBossInfo> m_EventBossInfoCached;  ///< Stored by whoever asked for it.

private:
    int _DailyPlayLimitCount = -1;
};
