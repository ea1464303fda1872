/*
 * Works out the trust level and the rewards, voices and expressions of owned characters, and keeps
 * one result per UID. GetData compares the kept entry with the character's ID, fusion ID and
 * experience, and goes through SetTrustData when one of them differs. A rebuild refills the same
 * object, so pointers handed out earlier show the new values.
 */
#include "features/trust/trust.h"

#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "data/characters/trust_tables.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Kept for the whole process, through a restart too: every use checks an entry against its character first.
std::unordered_map<int64_t, Shared<CTrustData>> m_CharacterTrustInfoDic;

void ListTrustRewards(int characterID, CTrustData::Rewards& rewards, CTrustData::Voices& voices,
                      CTrustData::Expressions& expressions) {
    // SetTrustData refills existing objects, and the loops below append; without clearing, voices
    // and expressions would pile up.
    rewards.clear();
    voices.clear();
    expressions.clear();
    if (characterID <= 0) return;

    rewards = TrustTables::Instance().GetTrustRewardsTempletList(characterID);
    for (const auto reward : rewards) {
        for (const int id : reward->RewardVoiceGroupIDList) {
            // The reward's trust level travels with the voice as the limit that GetOpenVoiceList
            // tests.
            if (id != 0) voices.push_back(MakeShared<CTrustVoiceData>(id, reward->TrustLevel));
        }
        for (const int id : reward->RewardExpressionIDList) {
            if (id == 0) continue;
            // The type comes from the expression table, so an ID without a row is logged and left
            // out while the rest of the list is still built.
            if (const auto expression = TrustTables::Instance().GetExpressionTemplet(id)) {
                expressions.push_back(
                    MakeShared<CTrustExpressionData>(id, expression->ExpressionType, reward->TrustLevel));
            } else {
                CDebug::LogErrorFormat("Trust reward {0} names the unknown expression {1}", reward->ID, id);
            }
        }
    }
}

}  // namespace

// Each row holds the total at which its level begins, so the next goal is read from the row of
// level + 1.
void CTrustData::SetLevel(int level) {
    m_nCurrentTrustLevel = level;
    const auto next = GrowthTables::Instance().GetExpCharacterTemplet(level + 1);
    NextTrustExp = next ? next->TrustExp : 0;
}

void CTrustData::SetExp(int exp) {
    m_nTrustExp = exp;
    // Below the next threshold only the experience changes: with NextTrustExp at 500, 499 keeps
    // the level and 500 looks it up. The test for less than 1 is needed because NextTrustExp is 0
    // when no further row exists.
    if (exp < 1 || exp < NextTrustExp) return;

    const int level = std::min(GrowthTables::Instance().GetCharacterTrustLevel(exp, Level()), MaxLevel);
    if (level != Level()) SetLevel(level);
}

void CTrustData::SetTrustData(int nExp, int nCharID, int nFusionCharID) {
    CharacterID = nCharID;
    FusionCharID = nFusionCharID;
    m_nTrustExp = nExp;
    // Unlike SetExp, this looks the level up from the experience alone, so the level can also go
    // down.
    SetLevel(GrowthTables::Instance().GetCharacterTrustLevel(nExp));
    ListTrustRewards(nCharID, RewardTempletList, VoiceList, ExpressionList);
    ListTrustRewards(nFusionCharID, FusionRewardTempletList, FusionVoiceList, FusionExpressionList);
}

CTrustData::Voices CTrustData::GetOpenVoiceList(bool bFusion) const {
    Voices voices = bFusion ? FusionVoiceList : VoiceList;
    // Filters a copy, so the full list stays for later levels. At level 10 a voice with limit 10
    // stays and one with limit 11 goes. The entries themselves are shared with the full list.
    std::erase_if(voices, [&](const auto& voice) { return voice->m_nLimitLv > Level(); });
    return voices;
}

const CTrustData::Rewards& CTrustData::GetRewardTempletList(bool bFusion) const {
    return bFusion && !FusionRewardTempletList.empty() ? FusionRewardTempletList : RewardTempletList;
}

Shared<CTrustData> CTrust::GetData(int64_t nUID) {
    const auto character = CPlayer::CharacterInventory().GetCharacter(nUID);
    if (!character) return nullptr;

    // A UID seen for the first time gets a null entry here, which SetTrustData then fills.
    // Ownership is checked before, so an unowned UID adds no entry.
    const Shared<CTrustData> trust = m_CharacterTrustInfoDic[nUID];
    const bool isCurrent = trust && trust->CharacterID == character->ID() &&
                           trust->FusionCharID == character->FusionCharID && trust->Exp() == character->m_nTrustExp;
    return isCurrent ? trust : SetTrustData(nUID);
}

Shared<CTrustData> CTrust::SetTrustData(int64_t nUID) {
    const auto character = CPlayer::CharacterInventory().GetCharacter(nUID);
    if (!character) return nullptr;

    // A reference into the table, so the assignment below also stores the new object there.
    Shared<CTrustData>& trust = m_CharacterTrustInfoDic[nUID];
    if (!trust) trust = MakeShared<CTrustData>();
    trust->SetTrustData(character->m_nTrustExp, character->ID(), character->FusionCharID);
    return trust;
}

std::string CTrust::GetExpressionTypeText(EXPRESSION_TYPE eType) {
    using enum EXPRESSION_TYPE;
    switch (eType) {
        case NORMAL: return GetML("SYS_EXPRESSION_NORMAL");
        case CLOSE: return GetML("SYS_EXPRESSION_CLOSE");
        case SMILE: return GetML("SYS_EXPRESSION_SMILE");
        case ANGRY: return GetML("SYS_EXPRESSION_ANGRY");
        case SHY: return GetML("SYS_EXPRESSION_SHY");
        case SAD: return GetML("SYS_EXPRESSION_SAD");
        case SURPRISE: return GetML("SYS_EXPRESSION_SURPRISE");
        case PAIN: return GetML("SYS_EXPRESSION_HIT");
        case ETC1: return GetML("SYS_EXPRESSION_SPECIAL_02");
        case ETC2: return GetML("SYS_EXPRESSION_SPECIAL_03");
        case ETC3:
        case ETC4: return GetML("SYS_EXPRESSION_SPECIAL_04");
        // Catches the ETC values without a case of their own, such as ETC0; types outside ETC0 to
        // ETC9 get an empty text.
        default: return eType >= ETC0 && eType <= ETC9 ? GetML("SYS_EXPRESSION_SPECIAL_01") : "";
    }
}
