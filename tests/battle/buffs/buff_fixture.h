#pragma once

#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/units/character_battle.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"

#include <deque>
#include <functional>
#include <string>

/// Two units, a fire attacker casting on a water mage of the other side, and buff rows made in place. A row lasts two
/// turns, counts at turn ends, reaches its caster only, always lands and may overlap any other type.
class BuffTest : public TableTest {
protected:
    BuffTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet,
                 R"(<Row ID="2000001" Class="CCT_ATTACKER" Element="CET_FIRE"/>
                    <Row ID="2000002" Class="CCT_MAGE" Element="CET_WATER"/>)");
        Caster = Unit(1, 2000001, TEAM_TYPE::USER);
        Owner = Unit(2, 2000002, TEAM_TYPE::ENEMY);
    }

    CCharacterBattle* Unit(int64_t uid, int id, TEAM_TYPE team) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id});
        unit->TeamType = team;
        unit->LiveType = CHARACTER_LIVE_TYPE::ALIVE;
        return unit.Get();
    }

    Row<CBuffTemplet> Buff(BUFF_TYPE type, const std::function<void(CBuffTemplet&)>& change = {}) {
        CBuffTemplet& row = m_Rows.emplace_back();
        row.ID = int(m_Rows.size());
        row.BuffID = "buff_" + std::to_string(row.ID);
        row.Level = 1;
        row.Type = type;
        row.TargetType = BUFF_TARGET_TYPE::ME;
        row.CreateRate = 1000;
        row.BuffDebuffType = BUFF_DEBUFF_TYPE::BUFF;
        row.IsTypeOverlap = true;
        row.CallerSkillTypeList = {SKILL_TYPE::SKT_ALL};
        row.TurnDuration = 2;
        row.BuffRemoveType = BUFF_REMOVE_TYPE::ON_TURN_END;
        row.Value = 100;
        if (change) change(row);
        return &row;
    }

    /// Gives the row to the owner, cast by the caster; the buff that the owner holds afterwards, if any.
    Shared<CBuff> Give(Row<CBuffTemplet> row, CCharacterBattle* owner = nullptr, CCharacterBattle* caster = nullptr) {
        owner = owner ? owner : Owner;
        CBuffManager::Instance().CreateBuffToTarget(row, caster ? caster : Caster, owner);
        return owner->FindBuff(row->BuffID);
    }

    CCharacterBattle* Caster = nullptr;
    CCharacterBattle* Owner = nullptr;

private:
    std::deque<CBuffTemplet> m_Rows;
};
