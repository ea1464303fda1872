/*
 * Carries the description of a monster from a game mode to the card, as one shared record with a
 * chaining builder. The builder allocates the record when it is constructed, each setter writes
 * straight into it and returns the builder, and `Build` hands out the shared pointer. Whatever no
 * setter touches keeps the default given here.
 */
#pragma once

#include "base/pointers.h"
#include "data/battle/custom_boss_records.h"

#include <cstdint>
#include <utility>
#include <vector>

/// How the character information popup describes a monster of a roguelike or exploration mode: its record, level,
/// stars and skill levels, and the stat advantages of its spawn.
struct CUICHaracterInfoPopupData : ISpawnAdventageRate {
    int m_nCharacterID = 0;
    // The level starts at 1 where the other numbers start at 0, so a record given just an ID
    // describes a level 1 monster with no stars and an empty skill list.
    uint8_t m_byLevel = 1;
    uint8_t m_byTransStar = 0;
    std::vector<uint8_t> m_SkillLevelList;
    // These four rates are separate from the inherited `SpawnAdvantageRate_` fields: setting one
    // kind leaves the other as it was.
    int m_nAtkRate = 0;
    int m_nDefRate = 0;
    int m_nHPRate = 0;
    int m_nSpdRate = 0;
    /// A monster of the roguelike mode.
    bool m_bMonadGate = false;
};

/// Fills one `CUICHaracterInfoPopupData`. `Build` hands out that same record every time, so a setter called after it
/// changes a record already given away.
class CUICHaracterInfoPopupDataBuilder {
public:
    CUICHaracterInfoPopupDataBuilder() : m_CharacterInfoPopupData(MakeShared<CUICHaracterInfoPopupData>()) {}

    CUICHaracterInfoPopupDataBuilder& SetCharacterID(int _characterID) {
        return Set(&CUICHaracterInfoPopupData::m_nCharacterID, _characterID);
    }
    CUICHaracterInfoPopupDataBuilder& SetLevel(uint8_t _level) {
        return Set(&CUICHaracterInfoPopupData::m_byLevel, _level);
    }
    CUICHaracterInfoPopupDataBuilder& SetTransStar(uint8_t _transStar) {
        return Set(&CUICHaracterInfoPopupData::m_byTransStar, _transStar);
    }
    CUICHaracterInfoPopupDataBuilder& SetSkillLevelList(std::vector<uint8_t> _skillLevelList) {
        return Set(&CUICHaracterInfoPopupData::m_SkillLevelList, std::move(_skillLevelList));
    }
    CUICHaracterInfoPopupDataBuilder& SetAtkRate(int rate) { return Set(&CUICHaracterInfoPopupData::m_nAtkRate, rate); }
    CUICHaracterInfoPopupDataBuilder& SetDefRate(int rate) { return Set(&CUICHaracterInfoPopupData::m_nDefRate, rate); }
    CUICHaracterInfoPopupDataBuilder& SetHPRate(int rate) { return Set(&CUICHaracterInfoPopupData::m_nHPRate, rate); }
    CUICHaracterInfoPopupDataBuilder& SetSpdRate(int rate) { return Set(&CUICHaracterInfoPopupData::m_nSpdRate, rate); }
    CUICHaracterInfoPopupDataBuilder& SetMonadGateMonster(bool _bMonadGate) {
        return Set(&CUICHaracterInfoPopupData::m_bMonadGate, _bMonadGate);
    }
    // The spawn advantages belong to the base struct, so a pointer to one has the base's member
    // type and `Set` could not deduce its field from it. These four setters therefore write to the
    // record directly.
    CUICHaracterInfoPopupDataBuilder& SetSpawnAdvantageRate_Atk(int rate) {
        m_CharacterInfoPopupData->SpawnAdvantageRate_Atk = rate;
        return *this;
    }
    CUICHaracterInfoPopupDataBuilder& SetSpawnAdvantageRate_Def(int rate) {
        m_CharacterInfoPopupData->SpawnAdvantageRate_Def = rate;
        return *this;
    }
    CUICHaracterInfoPopupDataBuilder& SetSpawnAdvantageRate_HP(int rate) {
        m_CharacterInfoPopupData->SpawnAdvantageRate_HP = rate;
        return *this;
    }
    CUICHaracterInfoPopupDataBuilder& SetSpawnAdvantageRate_Spd(int rate) {
        m_CharacterInfoPopupData->SpawnAdvantageRate_Spd = rate;
        return *this;
    }

    Shared<CUICHaracterInfoPopupData> Build() const { return m_CharacterInfoPopupData; }

private:
    // `Field` and `Value` are deduced apart, so the argument just has to be assignable to the
    // field. Forwarding lets the skill list be moved in rather than copied.
    template <class Field, class Value>
    CUICHaracterInfoPopupDataBuilder& Set(Field CUICHaracterInfoPopupData::* field, Value&& value) {
        (*m_CharacterInfoPopupData).*field = std::forward<Value>(value);
        return *this;
    }

    Shared<CUICHaracterInfoPopupData> m_CharacterInfoPopupData;
};
