/*
 * Tells which stats are percents by nature and writes a stat's value as a percent or as a plain
 * number.
 */
#include "ui/display/stat_texts.h"

#include "ui/display/number_texts.h"

// These are percents even when the option is not applied as a rate. A stat kept in tenths but
// missing here would show ten times too large.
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

// Either condition is enough: 125 becomes 12.5 for a rate, and stays 125 for a plain stat.
std::string CUtilUI::GetStatValue(STAT_TYPE stat, OPTION_APPLYING_TYPE applying, int value) {
    // Rates are kept in tenths of a percent.
    if (applying == OPTION_APPLYING_TYPE::OAT_RATE || IsPercentStat(stat)) return GetPersentText(float(value) * 0.1f);
    return GetNumberText(value);
}
