#include "ui/display/stat_texts.h"

#include "base/format.h"
#include "base/strings.h"
#include "data/battle/buff_records.h"
#include "foundation/system_names.h"
#include "player/characters/character_data.h"
#include "player/items/item_option.h"
#include "ui/display/number_texts.h"
#include "ui/display/text_colors.h"

#include <cstdlib>
#include <map>

namespace {

/// "ATK" of `ST_ATK`.
std::string StatName(STAT_TYPE stat) {
    const std::string name = EnumName(stat);
    return name.size() > 3 ? name.substr(3) : "";
}

std::string PercentSuffix(OPTION_APPLYING_TYPE applying) {
    return applying == OPTION_APPLYING_TYPE::OAT_RATE ? " (%)" : "";
}

bool IsTeamStatBuff(const CBuffTemplet& buff) {
    return buff.BuffCreateType == BUFF_CREATE_TYPE::PASSIVE && buff.TargetType == BUFF_TARGET_TYPE::MY_TEAM &&
           (buff.Type == BUFF_TYPE::BT_STAT || buff.Type == BUFF_TYPE::BT_STAT_PREMIUM);
}

/// The key of a buff that works for one element, such as "SYS_STAT_ATK_OWNER_FIRE".
std::string ElementBuffKey(const CBuffTemplet& buff) {
    std::string kind;
    switch (buff.Type) {
        case BUFF_TYPE::BT_STAT:
        case BUFF_TYPE::BT_STAT_TOWER_CONTENT: kind = "STAT_" + StatName(buff.StatType); break;
        case BUFF_TYPE::BT_STAT_PREMIUM: kind = "STAT_PREMIUM_" + StatName(buff.StatType); break;
        case BUFF_TYPE::BT_DMG:
        case BUFF_TYPE::BT_DMG_REDUCE: kind = EnumName(buff.Type); break;
        default: break;
    }
    const std::string owner = buff.BuffConditionType == BUFF_CONDITION_TYPE::OWNER_ELEMENT ? "OWNER_" : "TARGET_";
    const std::string element = Replace(EnumName(CHARACTER_ELEMENT_TYPE(buff.BuffConditionValue)), "CET_", owner);
    return Format("SYS_{0}_{1}", kind, element);
}

bool IsAttackerElementCondition(BUFF_CONDITION_TYPE condition) {
    using enum BUFF_CONDITION_TYPE;
    return condition == ATTACKER_ELEMENT_WIN || condition == ATTACKER_ELEMENT_LOSE ||
           condition == ATTACKER_ELEMENT_WIN_TO_CASTER || condition == ATTACKER_ELEMENT_EQUAL_TO_CASTER ||
           condition == ATTACKER_ELEMENT_LOSE_TO_CASTER;
}

std::string BuffValueText(const CBuffTemplet& buff, int value, bool absolute) {
    if (absolute && value < 0) value = -value;
    return CUtilUI::GetStatValue(buff.StatType, buff.ApplyingType, value);
}

}  // namespace

bool CUtilUI::IsPercentStat(STAT_TYPE stat) {
    switch (stat) {
        case STAT_TYPE::ST_DMG_REDUCE_RATE:
        case STAT_TYPE::ST_CRITICAL_RATE:
        case STAT_TYPE::ST_CRITICAL_DMG_RATE:
        case STAT_TYPE::ST_PIERCE_POWER_RATE:
        case STAT_TYPE::ST_VAMPIRIC:
        case STAT_TYPE::ST_HIT_HP_RECOVERY:
        case STAT_TYPE::ST_GET_GOLD_RATE:
        case STAT_TYPE::ST_GET_CHARACTER_EXP_RATE:
        case STAT_TYPE::ST_COUNTER_RATE:
        case STAT_TYPE::ST_AVOID_ADD_CAP:
        case STAT_TYPE::ST_AVOID_SUBTRACT_CAP:
        case STAT_TYPE::ST_DMG_BOOST:
        case STAT_TYPE::ST_E_CRI_DMG_REDUCE: return true;
        default: return false;
    }
}

std::string CUtilUI::GetStatTypeText(STAT_TYPE stat, OPTION_APPLYING_TYPE applying) {
    return GetML(Format("SYS_STAT_{0}", StatName(stat))) + PercentSuffix(applying);
}

std::string CUtilUI::GetStatTypeBuffText(Row<CBuffTemplet> buff, OPTION_APPLYING_TYPE applying) {
    if (!buff) return "";
    std::string name;
    if (IsTeamStatBuff(*buff)) {
        name = Format("[{0}] {1}", GetML("SYS_TEAM_OPTION"), GetML(Format("SYS_STAT_{0}", StatName(buff->StatType))));
    } else if (buff->BuffConditionType == BUFF_CONDITION_TYPE::OWNER_ELEMENT ||
               buff->BuffConditionType == BUFF_CONDITION_TYPE::TARGET_ELEMENT) {
        name = GetML(ElementBuffKey(*buff));
    } else if (IsAttackerElementCondition(buff->BuffConditionType)) {
        name = GetML(Format("SYS_STAT_{0}_{1}", StatName(buff->StatType), EnumName(buff->BuffConditionType)));
    } else {
        return "";
    }
    return name + PercentSuffix(applying);
}

std::string CUtilUI::GetStatValue(STAT_TYPE stat, OPTION_APPLYING_TYPE applying, int value) {
    if (applying == OPTION_APPLYING_TYPE::OAT_RATE || IsPercentStat(stat)) return GetPersentText(float(value) * 0.1f);
    return GetNumberText(value);
}

std::string CUtilUI::GetStatValue(const CItemOption& option) {
    if (!option.Templet) return GetNumberText(option.OptionValue());
    return GetStatValue(option.Templet->StatType, option.Templet->ApplyingType, option.OptionValue());
}

std::string CUtilUI::GetStatBuffValue(Row<CBuffTemplet> buff, bool absolute) {
    return buff ? BuffValueText(*buff, buff->Value, absolute) : "";
}

std::string CUtilUI::GetStatBuffValue(Row<CBuffTemplet> buff,
                                      const std::vector<Shared<CItemSpecialOption>>& lowerOptions, int index,
                                      bool absolute) {
    if (!buff) return "";
    int value = buff->Value;
    for (const Shared<CItemSpecialOption>& option : lowerOptions) {
        // A lower level without a buff at that place adds nothing to take away.
        if (!option || index < 0 || size_t(index) >= option->BuffTempletList.size()) continue;
        const Row<CBuffTemplet> lower = option->BuffTempletList[size_t(index)];
        if (lower) value -= lower->Value;
    }
    return BuffValueText(*buff, value, absolute);
}

std::string CUtilUI::GetOptionText(STAT_TYPE stat, OPTION_APPLYING_TYPE applying, int value, bool changed) {
    std::string shown = GetStatValue(stat, applying, value);
    if (changed) shown = WrapTextWithColorTag(shown, UNIQUE_OPTION_CHANGE_COLOR_DARK);
    return Format("{0} +{1}", GetStatTypeText(stat, OPTION_APPLYING_TYPE::OAT_NONE), shown);
}

std::string CUtilUI::GetResultStatText(int result, int added) {
    return Format("{0:#,0}<color=#42f43e>(+{1:#,0})</color> ", result, added);
}

namespace {

using ValueText = std::string (*)(int);

std::string CompareStats(int previous, int current, ValueText shown) {
    if (current > previous) {
        return Format("<color=#26D7EB>{0}</color> <color=#42F43E>({1}{2})</color>", shown(current),
                      GetML("SYS_POINT_UP"), shown(current - previous));
    }
    if (current < previous) {
        return Format("<color=#26D7EB>{0}</color> <color=#E65666>({1}{2})</color>", shown(current),
                      GetML("SYS_POINT_DOWN"), shown(previous - current));
    }
    return shown(current);
}

std::string PlainNumber(int value) { return CUtilUI::GetNumberText(value); }
std::string TenthsOfPercent(int value) { return CUtilUI::GetPersentText(float(value) / 10); }

}  // namespace

std::string CUtilUI::GetTextResultStat(int previous, int current) {
    return CompareStats(previous, current, PlainNumber);
}

std::string CUtilUI::GetTextResultStat(const CCharacterData& previous, const CCharacterData& current, STAT_TYPE stat) {
    return GetTextResultStat(previous.GetFinalStatAndIncrementValue(stat).first,
                             current.GetFinalStatAndIncrementValue(stat).first);
}

std::string CUtilUI::GetTextResultStatPersent(int previous, int current) {
    return CompareStats(previous, current, TenthsOfPercent);
}

std::string CUtilUI::GetTextResultStatPersent(const CCharacterData& previous, const CCharacterData& current,
                                              STAT_TYPE stat) {
    return GetTextResultStatPersent(previous.GetFinalStatAndIncrementValue(stat).first,
                                    current.GetFinalStatAndIncrementValue(stat).first);
}

std::string CUtilUI::GetSystemBuffDesc(EVENT_BUFF_TYPE type, int value) {
    using enum EVENT_BUFF_TYPE;
    static const std::map<EVENT_BUFF_TYPE, std::string_view> keys{{EBT_USER_EXP, "SYS_EVENTBUFF_DESC_0001"},
                                                                  {EBT_GOLD, "SYS_EVENTBUFF_DESC_0002"},
                                                                  {EBT_DROP, "SYS_EVENTBUFF_DESC_0003"},
                                                                  {EBT_DAILY_DROP, "SYS_EVENTBUFF_DESC_0003"},
                                                                  {EBT_CHAR_EXP, "SYS_EVENTBUFF_DESC_0004"},
                                                                  {EBT_DAILY_BONUS, "SYS_EVENTBUFF_DESC_0005"},
                                                                  {EBT_DAILY_ENTRANCE, "SYS_EVENTBUFF_DESC_0006"},
                                                                  {EBT_MAX_HP, "SYS_EVENTBUFF_DESC_0007"},
                                                                  {EBT_CHAR_PIECE_DROP, "SYS_EVENTBUFF_DESC_0008"},
                                                                  {EBT_RESEARCH_POINT_DROP, "SYS_EVENTBUFF_DESC_0009"},
                                                                  {EBT_ITEM_DROP, "SYS_EVENTBUFF_DESC_0011"}};
    const auto key = keys.find(type);
    return key == keys.end() ? "" : GetML(key->second, value);
}

std::string CUtilUI::GetAwakeningApplyTypeText(AWAKENING_TYPE type, AWAKENING_APPLYING_TYPE applyType, int subType) {
    switch (type) {
        case AWAKENING_TYPE::ELEMENTAL:
            return GetML(CSystemString::CHARACTER_ELEMENT_LONGNAMES[CHARACTER_ELEMENT_TYPE(subType)]);
        case AWAKENING_TYPE::JOB:
            if (applyType == AWAKENING_APPLYING_TYPE::AAT_SUBCLASS) {
                return GetML(CSystemString::CHARACTER_SUB_CLASS_NAMES[CHARACTER_SUB_CLASS_TYPE(subType)]);
            }
            if (applyType == AWAKENING_APPLYING_TYPE::AAT_CLASS) {
                return GetML(CSystemString::CHARACTER_CLASS_NAMES[CHARACTER_CLASS_TYPE(subType)]);
            }
            return "";
        case AWAKENING_TYPE::UTILITY: return GetML("SYS_GIFT_CATEGORY_UTILITY");
        case AWAKENING_TYPE::PVE: return GetML("SYS_GIFT_CATEGORY_PVE");
        case AWAKENING_TYPE::PVP: return GetML("SYS_GIFT_CATEGORY_PVP");
        case AWAKENING_TYPE::ADVENTURE_LICENSE: return GetML(CSystemString::SYS_ADVENTURE_LICENSE);
        default: return "";
    }
}
