#pragma once

#include "base/color.h"

namespace CUtilUI {

inline constexpr Color TEXT_NORMAL_COLOR{0xF1 / 255.0f, 0xF1 / 255.0f, 0xF1 / 255.0f, 1};
/// A price that the player cannot pay.
inline constexpr Color PURCHASE_LACK_COLOR{0xFA / 255.0f, 0x5A / 255.0f, 0x2C / 255.0f, 1};

}  // namespace CUtilUI
