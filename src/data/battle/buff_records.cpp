#include "data/battle/buff_records.h"

#include "base/format.h"
#include "base/strings.h"
#include "foundation/debug.h"

#include <algorithm>
#include <map>

bool CBuffTemplet::IsShield() const {
    return Type == BUFF_TYPE::BT_SHIELD_BASED_CASTER || Type == BUFF_TYPE::BT_SHIELD_BASED_TARGET;
}

namespace {

// The neutral ones and the buffs pass both checks; of the debuffs, only those written to ignore that check.
bool PassesCheck(BUFF_DEBUFF_TYPE type, BUFF_DEBUFF_TYPE ignoring) {
    using enum BUFF_DEBUFF_TYPE;
    return type == NEUTRAL || type == NEUTRAL2 || type == BUFF || type == ignoring || type == DEBUFF_IGNORE_ALL;
}

}  // namespace

bool CBuffTemplet::IsIgnoreImmune() const {
    return PassesCheck(BuffDebuffType, BUFF_DEBUFF_TYPE::DEBUFF_IGNORE_IMMUNE);
}

bool CBuffTemplet::IsIgnoreResist() const {
    return PassesCheck(BuffDebuffType, BUFF_DEBUFF_TYPE::DEBUFF_IGNORE_RESIST);
}

bool CBuffTemplet::IsCallerSkillType(SKILL_TYPE type) const {
    if (type == SKILL_TYPE::SKT_ALL) return true;
    if (CallerSkillTypeList.size() == 1 && CallerSkillTypeList.front() == SKILL_TYPE::SKT_ALL) return true;
    return std::ranges::count(CallerSkillTypeList, type) > 0;
}

bool CBuffTemplet::IsCallerDamageID(std::string_view id) const {
    return std::ranges::count(CallerDamageIDList, id) > 0;
}

Row<CBuffTemplet> CBuffTemplet::CopyForChangeDebuff(int toolTipID) const {
    // A Row owns nothing, so the copies are kept here: one for each row and family, however often it is asked for.
    static auto* const copies = new std::map<std::pair<const CBuffTemplet*, int>, CBuffTemplet>;

    CBuffTemplet& copy = (*copies)[{this, toolTipID}] = *this;
    copy.BuffID = Format("clone_{0}", ID);
    copy.BuffDebuffType = BUFF_DEBUFF_TYPE::DEBUFF_IGNORE_RESIST;
    copy.ToolTipID = toolTipID;
    copy.Value = -Value;
    copy.CreateTextSymbol = copy.ActivateTextSymbol = Symbol("");
    return &copy;
}

void CCharacterIgnoreBuffTypeTemplet::SetIgnoreBuffType(std::string_view text) {
    if (text.empty()) return;

    IgnoreBuffTypeList.clear();
    for (const std::string& name : Split(text, ',')) {
        if (const auto type = ParseEnum<BUFF_TYPE>(name))
            IgnoreBuffTypeList.push_back(*type);
        else
            CDebug::LogWarning("invalid enum : " + name);
    }
}
