/*
 * Wraps texts in colour and size tags, and rates a fight by comparing the player's power with the
 * recommended one.
 */
#include "ui/display/text_colors.h"

#include "base/format.h"
#include "foundation/system_string.h"

std::string CUtilUI::WrapTextWithColorTag(std::string_view text, Color color) {
    return WrapTextWithColorTag(text, color.ToHexRgb());
}

std::string CUtilUI::WrapTextWithColorTag(std::string_view text, std::string_view hexDigits) {
    return Format("<color=#{0}>{1}</color>", hexDigits, text);
}

std::string CUtilUI::WrapTextWithSize(std::string_view text, int size) {
    return Format("<size={0}>{1}</size>", size, text);
}

// The limits are tested from the highest down, so the first one reached decides. With 1000
// recommended, 1400 is easy, 950 normal, 850 hard and 600 very hard.
Color CUtilUI::GetRecommendBattlePowerColor(int recommended, int current, bool whiteBackground) {
    const float wanted = float(recommended), power = float(current);
    if (power >= wanted * 1.3f) return BATTLE_POWER_EASY;
    if (power >= wanted * 0.9f) return whiteBackground ? BATTLE_POWER_NORMAL_WHITE_BG : BATTLE_POWER_NORMAL_BLACK_BG;
    if (power >= wanted * 0.7f) return BATTLE_POWER_HARD;
    return BATTLE_POWER_VERY_HARD;
}

// Has three steps with limits of its own: with 1000 recommended, 1400 and 850 both read as normal
// here, though their colours differ.
std::string CUtilUI::GetRecommendBattlePowerText(int recommended, int current) {
    const float wanted = float(recommended), power = float(current);
    if (power >= wanted * 1.5f) return GetML(CSystemString::SYS_DUNGEON_DIFFICULTY_EASY);
    if (power >= wanted * 0.8f) return GetML(CSystemString::SYS_DUNGEON_DIFFICULTY_NORMAL);
    return GetML(CSystemString::SYS_DUNGEON_DIFFICULTY_HARD);
}
