/*
 * Turns raw table columns into the forms callers want: lists are joined into text by CSplitter,
 * numbered stat columns are picked or summed by stat type, and buff text is parsed. Nothing is
 * cached, so each call does its work again.
 */
#include "data/characters/growth_records.h"

#include "data/enums/event_enums.h"
#include "data/splitter.h"
#include "foundation/conversions.h"

std::string CCharacterEvolutionTemplet::RequireItemID() const { return CSplitter::Concat(RequireItemIDList); }

std::string CCharacterEvolutionTemplet::RequireItemQuantity() const {
    return CSplitter::Concat(RequireItemQuantityList);
}

void CCharacterEvolutionStatTemplet::AddStatDic(OrderedMap<STAT_TYPE, int>& stats) const {
    const auto add = [&](STAT_TYPE stat, int value) {
        // ST_NONE marks an unused slot, and skipping it keeps that key out of the map. Slots that
        // name the same stat add up: gains of 5 and 3 raise it by 8.
        if (stat != STAT_TYPE::ST_NONE) stats[stat] += value;
    };
    add(RewardStatType_1, RewardValue_1);
    add(RewardStatType_2, RewardValue_2);
    add(RewardStatType_3, RewardValue_3);
}

int CCharacterArchiveStatTemplet::GetStat(STAT_TYPE stat) const {
    switch (stat) {
        case STAT_TYPE::ST_HP: return HP_Rate;
        case STAT_TYPE::ST_ATK: return Atk_Rate;
        case STAT_TYPE::ST_DEF: return Def_Rate;
        // An archive level raises only these three stats, so any other reads as no bonus.
        default: return 0;
    }
}

EVENT_BUFF_TYPE CCharacterAwakeningLevelTemplet::EventBuffType() const {
    // The enum is based on int, so it can hold -1 even if no enumerator has that value; a switch
    // over the result needs a default branch.
    return ParseEnum<EVENT_BUFF_TYPE>(BuffType).value_or(EVENT_BUFF_TYPE(-1));
}

int CCharacterAwakeningLevelTemplet::EventBuffValue() const { return CExtension::ParseInt(BuffValue); }

std::string CCharacterAwakeningTemplet::ResetPrice() const { return CSplitter::Concat(ResetPriceList); }

std::string CCharacterAwakeningNodeTemplet::NodePosition() const { return CSplitter::Concat(NodePositionList); }

std::string CCharacterAwakeningNodeTemplet::ConnectionNodeID() const { return CSplitter::Concat(ConnectionNodeIDList); }

std::string CCharacterAwakeningLevelTemplet::RequireItemID() const { return CSplitter::Concat(RequireItemIDList); }

std::string CCharacterAwakeningLevelTemplet::RequireItemValue() const {
    return CSplitter::Concat(RequireItemValueList);
}

std::string CCharacterAwakeningLevelTemplet::BuffID() const { return CSplitter::Concat(BuffIDList); }
