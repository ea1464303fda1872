#pragma once

#include "base/pointers.h"
#include "data/characters/trust_records.h"
#include "data/characters/voice_enums.h"

#include <cstdint>
#include <string>
#include <vector>

struct CTrustRewardTemplet;

struct CTrustVoiceData {
    int m_nVoiceID = 0;
    int m_nLimitLv = 0;      ///< The trust level that opens it.
    bool isPlaying = false;  ///< Kept by the voice list.
};

struct CTrustExpressionData {
    int m_nExpressionID = 0;
    EXPRESSION_TYPE m_eExpressionType{};
    int m_nLimitLv = 0;
};

/// A character's trust level and what it opens. The server knows only the experience; the rest follows from the tables.
class CTrustData {
public:
    using Rewards = std::vector<Row<CTrustRewardTemplet>>;
    using Voices = std::vector<Shared<CTrustVoiceData>>;
    using Expressions = std::vector<Shared<CTrustExpressionData>>;

    static constexpr int MaxLevel = 100;

    int Level() const { return m_nCurrentTrustLevel; }
    void SetLevel(int level);

    int Exp() const { return m_nTrustExp; }
    /// Only ever raises the level.
    void SetExp(int exp);

    /// Works everything out afresh.
    void SetTrustData(int nExp, int nCharID, int nFusionCharID);

    Voices GetOpenVoiceList(bool bFusion) const;
    /// A fusion form without rewards of its own has the character's.
    const Rewards& GetRewardTempletList(bool bFusion) const;

    int NextTrustExp = 0;  ///< The total at which the next level begins; 0 at the top of the table.
    Rewards RewardTempletList;
    Voices VoiceList;
    Expressions ExpressionList;
    Rewards FusionRewardTempletList;
    Voices FusionVoiceList;
    Expressions FusionExpressionList;
    int CharacterID = 0;
    int FusionCharID = 0;

private:
    int m_nCurrentTrustLevel = 0;
    int m_nTrustExp = 0;
};

namespace CTrust {

/// Always the same object for one UID, brought up to date with the character. Null unless the player owns it.
Shared<CTrustData> GetData(int64_t nUID);

/// The same, rebuilt even if the character has not changed.
Shared<CTrustData> SetTrustData(int64_t nUID);

std::string GetExpressionTypeText(EXPRESSION_TYPE eType);

}  // namespace CTrust
