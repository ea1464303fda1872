#pragma once

#include "engine/tween/tween.h"

#include <span>
#include <string>

class Text;

namespace CUtilUI {

inline constexpr std::string_view STR_MAX = "(MAX)";

/// "1,234" and "12.5%".
std::string GetNumberText(int64_t value);
std::string GetPersentText(float value);
/// Stops at "XL", and is empty below 1.
std::string IntToRoman(int value);

std::string GetTeamNameText(int number);
std::string GetAvgLevelText(int level);

void SetTexts(std::span<const Handle<Text>> labels, std::string_view text);

/// Count at an even pace. The tween dies with `owner`, so the callback may capture it.
Tween TweenInt(Handle<Object> owner, int64_t start, int64_t end, float seconds, std::function<void(int64_t)> onUpdate);
Tween TweenFloat(Handle<Object> owner, float start, float end, float seconds, std::function<void(float)> onUpdate);

/// The fill of a bar whose marks lie evenly although the values between them differ.
float CalculateRatioByMidValues(int value, int min, std::span<const int> midValues, int max);
/// The same for a bar of `blockCount` blocks that starts at 0, each ending at its threshold.
float GetSliderValue(int value, std::span<const int> thresholds, int blockCount);

/// The signal bars for a latency: 4 is the best, and 1 the worst.
int CalculateLetencySpaces(int milliseconds);

}  // namespace CUtilUI
