#pragma once

#include "base/color.h"

#include <string>
#include <string_view>

namespace CUtilUI {

/// From 0xRRGGBBAA. Each byte is scaled by the single-precision step of one 255th, which is not always the float that
/// a division by 255 gives: the palette's colours are those of this product.
constexpr Color HexToColor(uint32_t rgba) {
    constexpr float step = 0.003921569f;
    const auto channel = [](uint32_t value, int shift) { return float(value >> shift & 255) * step; };
    return {channel(rgba, 24), channel(rgba, 16), channel(rgba, 8), channel(rgba, 0)};
}
constexpr Color IntToColor(int32_t rgba) { return HexToColor(uint32_t(rgba)); }
/// RRGGBBAA.
inline std::string ColorToHex(Color color) { return color.ToHexRgba(); }

inline constexpr Color TEXT_ENABLE_COLOR = HexToColor(0xFFFFF3FF);
inline constexpr Color TEXT_DISABLE_COLOR = HexToColor(0xC8C8C8FF);
inline constexpr Color TEXT_NORMAL_COLOR = HexToColor(0xF1F1F1FF);
inline constexpr Color TEXT_UP_COLOR = HexToColor(0x53DC48FF);
inline constexpr Color TEXT_IMPOSSIBLE_COLOR = HexToColor(0xB4B4B4FF);
inline constexpr Color TEXT_ITEM_ENOUGH_COLOR = HexToColor(0x42F43EFF);
inline constexpr Color TEXT_ITEM_NOTENOUGH_COLOR = HexToColor(0xFC3A3AFF);
inline constexpr Color EQUIPITEM_STAT_UP_COLOR = HexToColor(0x53DC48FF);
inline constexpr Color EQUIPITEM_STAT_DOWN_COLOR = HexToColor(0xFE534BFF);
inline constexpr Color ITEM_TITLE_NORMAL_COLOR = HexToColor(0x616264FF);
inline constexpr Color ITEM_TITLE_MAGIC_COLOR = HexToColor(0x529371FF);
inline constexpr Color ITEM_TITLE_RARE_COLOR = HexToColor(0x778FD4FF);
inline constexpr Color ITEM_TITLE_UNIQUE_COLOR = HexToColor(0xBF5047FF);
// These two are given by their channels, 00A3FFFF and FF8234FF.
inline constexpr Color BATTLE_POWER_EASY{0, 0.6392157f, 1, 1};
inline constexpr Color BATTLE_POWER_NORMAL_WHITE_BG = HexToColor(0x323232FF);
inline constexpr Color BATTLE_POWER_NORMAL_BLACK_BG = HexToColor(0xF1F1F1FF);
inline constexpr Color BATTLE_POWER_HARD{1, 0.50980395f, 0.20392157f, 1};
inline constexpr Color BATTLE_POWER_VERY_HARD = HexToColor(0xE11401FF);
inline constexpr Color UNIQUE_OPTION_COLOR_NEW = HexToColor(0xFFFFF3FF);
inline constexpr Color UNIQUE_OPTION_COLOR_DARK = HexToColor(0xFEFEFEFF);
inline constexpr Color UNIQUE_OPTION_CHANGE_COLOR_NEW = HexToColor(0x28D9EDFF);
inline constexpr Color UNIQUE_OPTION_CHANGE_COLOR_DARK = HexToColor(0x38B0F4FF);
inline constexpr Color DISABLE_STAR_COLOR = HexToColor(0x898B8FFF);
inline constexpr Color ENABLE_STAR_COLOR = HexToColor(0xF1B226FF);
inline constexpr Color ENABLE_STAR_COLOR_DARK = HexToColor(0xFCDB42FF);
inline constexpr Color PURCHASE_LACK_COLOR = HexToColor(0xFA5A2CFF);
inline constexpr Color DECK_ENABLE_COLOR = HexToColor(0x09F779FF);
inline constexpr Color DECK_DISABLE_COLOR = HexToColor(0xF0F0F0FF);

// Digits for a colour tag.
inline constexpr std::string_view ENABLE_BUFF_SETOPTION_COLOR = "28d9ed";
inline constexpr std::string_view DISABLE_BUFF_SETOPTION_COLOR = "c8c8c8";
inline constexpr std::string_view UNIQUE_OPTION_COLOR = "28d9ed";

// Formats that colour their argument.
inline constexpr std::string_view UNIQUE_OPTION_LEVEL_COLOR = "<color=#53DC48>{0}</color>";
inline constexpr std::string_view SUB_OPTION_TOP_LEVEL_COLOR = "<color=#1081c6>{0}</color>";

std::string WrapTextWithColorTag(std::string_view text, Color color);
std::string WrapTextWithColorTag(std::string_view text, std::string_view hexDigits);
std::string WrapTextWithSize(std::string_view text, int size);

/// How hard a fight will be. The colour and the text change at different strengths.
Color GetRecommendBattlePowerColor(int recommended, int current, bool whiteBackground = false);
std::string GetRecommendBattlePowerText(int recommended, int current);

}  // namespace CUtilUI
