/*
 * Builds small display texts and bar fills from plain numbers. The text helpers format or look up
 * one string, the tween helpers feed a changing number to a callback, and the ratio helpers turn a
 * value into a fill for bars whose parts are equally wide on screen though their value ranges
 * differ. The functions keep no state, so they can be called in any order.
 */
#include "ui/display/number_texts.h"

#include "base/format.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "foundation/text.h"

#include <algorithm>
#include <array>
#include <cmath>

std::string CUtilUI::GetNumberText(int64_t value) { return Format("{0:N0}", value); }

// The value is already a percentage and is not scaled: 0.5 reads "0.5%", not "50%".
std::string CUtilUI::GetPersentText(float value) { return Format("{0:f1}%", value); }

std::string CUtilUI::IntToRoman(int value) {
    // Facility enchant levels stop well short of forty.
    if (value >= 40) return "XL";
    // Largest first, with 9 before 5, because the loop below takes greedily: 27 gives "XX", then
    // "V", then "II".
    static constexpr std::array<std::pair<int, std::string_view>, 4> numerals{
        {{10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}}};
    std::string text;
    for (const auto& [amount, letters] : numerals) {
        for (; value >= amount; value -= amount) text += letters;
    }
    // At most 3 is left here, since every 4 has been taken out above.
    for (; value > 0; --value) text += 'I';
    return text;
}

std::string CUtilUI::GetTeamNameText(int number) { return GetML("SYS_TEAM_NAME", number); }

std::string CUtilUI::GetAvgLevelText(int level) { return GetML("SYS_AVERAGE_LEVEL", level); }

void CUtilUI::SetTexts(std::span<const Handle<Text>> labels, std::string_view text) {
    for (const Handle<Text>& label : labels) {
        // Empty handles are skipped, so a list of labels may have gaps.
        if (label) label->SetText(std::string(text));
    }
}

Tween CUtilUI::TweenInt(Handle<Object> owner, int64_t start, int64_t end, float seconds,
                        std::function<void(int64_t)> onUpdate) {
    const double distance = double(end) - double(start);
    return Tweens::Custom(
               owner, seconds, [] { return 1.0f; },
               [start, distance, onUpdate = std::move(onUpdate)](float progress) {
                   // Only the progress is a float; the start is added as an integer, so large
                   // amounts keep their digits. Counting down works too: from 100 to 50 at
                   // progress 0.5 gives 75.
                   onUpdate(start + int64_t(std::llround(distance * double(progress))));
               })
        .SetEase(Ease::Linear);
}

Tween CUtilUI::TweenFloat(Handle<Object> owner, float start, float end, float seconds,
                          std::function<void(float)> onUpdate) {
    return Tweens::Value(owner, start, end, seconds, std::move(onUpdate)).SetEase(Ease::Linear);
}

namespace {

/// How far `value` has come from `lower` to `upper`. A part without width is full once reached.
float PartRatio(int value, int lower, int upper) {
    // Returning here also keeps the division below from meeting a width of zero.
    if (upper <= lower) return value >= upper ? 1.0f : 0.0f;
    return std::clamp(float(value - lower) / float(upper - lower), 0.0f, 1.0f);
}

}  // namespace

// With min 0, marks 10 and 100 and max 1000 there are three parts. A value of 55 lies halfway
// through the second, so the result is 1/3 + 0.5 * 1/3 = 0.5.
float CUtilUI::CalculateRatioByMidValues(int value, int min, std::span<const int> midValues, int max) {
    value = value < min ? min : std::min(value, max);
    const int parts = int(midValues.size()) + 1;
    int lower = min;
    for (int k = 0; k < parts - 1; ++k) {
        const int mark = midValues[size_t(k)];
        if (value <= mark) {
            const float from = float(k) / float(parts), to = float(k + 1) / float(parts);
            return from + PartRatio(value, lower, mark) * (to - from);
        }
        lower = mark;
    }
    // Reached when the value is above every mark, or when there are no marks and the whole bar is
    // one part.
    const float from = float(parts - 1) / float(parts);
    return from + (1 - from) * PartRatio(value, lower, max);
}

// With thresholds 10, 30, 60 and three blocks, a value of 20 has filled one block and half of the
// next: 1/3 + 1/6 = 0.5.
float CUtilUI::GetSliderValue(int value, std::span<const int> thresholds, int blockCount) {
    if (blockCount < 1) return 0;
    const int blocks = std::min(blockCount, int(thresholds.size()));
    int reached = 0;
    for (int i = 0; i < blocks; ++i) {
        if (thresholds[size_t(i)] <= value) reached = i + 1;
    }
    const float base = float(reached) / float(blockCount);
    // Nothing is left to fill partly, and thresholds[reached] below would be out of range.
    if (reached >= blocks) return base;

    const int from = reached == 0 ? 0 : thresholds[size_t(reached - 1)];
    const int to = thresholds[size_t(reached)];
    if (to <= from) return base;
    return base + (1.0f / float(blockCount)) * float(value - from) / float(to - from);
}

int CUtilUI::CalculateLetencySpaces(int milliseconds) {
    // No answer time can be below nothing: no bar at all.
    if (milliseconds < 0) return 0;
    // The bounds are inclusive: 50 still gives 4 bars, 51 gives 3.
    if (milliseconds <= 50) return 4;
    if (milliseconds <= 100) return 3;
    if (milliseconds <= 150) return 2;
    // Slower answers than that all feel alike to the player: one bar.
    return 1;
}
