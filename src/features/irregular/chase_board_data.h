#pragma once

#include "data/modes/irregular_records.h"
#include "net/wire/irregular_records.h"

/// One chase boss, prepared for display.
class CUIChaseBoardData {
public:
    explicit CUIChaseBoardData(const WSChaseBossData& boss);

    /// Negative once it has expired.
    TimeSpan RemainTime() const;
    bool IsMine() const;

    std::string BossHPString() const { return FormatBossHPString(BossHP); }
    std::string FormatBossHPString(int hp) const;
    float BossHP01() const { return GetBossHPNormalized(BossHP); }
    float GetBossHPNormalized(int hp) const { return BossHPMax > 0 ? float(hp) / float(BossHPMax) : 0; }

    int64_t BossUID;
    int ChaseID;
    uint8_t GroupID;
    int64_t UserUID;
    uint8_t Visible;  ///< 0 not shared, 1 with friends and guild, 2 with all.
    uint8_t AttackerCount;
    int BossHP;
    DateTime ExpiryDate;
    uint8_t IsClear;
    std::optional<WSUserProfileData> UserProfile;
    Row<CIrregularChaseTemplet> m_Templet;
    int BossHPMax;
};
