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
    /// Whole percent, truncated; counted in 64 bits, since a boss's health times 100 leaves 32.
    int HPPercent(int64_t hp) const { return BossHPMax > 0 ? int(hp * 100 / BossHPMax) : 0; }
    /// The owner's name as another player typed it: its markup shows as text, and a name that is not Base64 is empty.
    std::string OwnerName() const;
    static std::string PlayerName(std::string_view base64);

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
