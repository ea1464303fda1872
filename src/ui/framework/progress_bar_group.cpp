/*
 * Spreads one value over a chain of sliders, filling those below it, part of the one it falls in
 * and none above. SetData pairs each key with its slider and lower bound, and SetSlider builds
 * those bands when there are none, works out the fills and draws them. The bands are kept between
 * draws, so after changing m_Keys call SetData or ClearData first.
 */
#include "ui/framework/progress_bar_group.h"

#include "engine/ui/slider.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

int CUIProgressBarGroup::FindClosestKey(const std::vector<std::pair<int, int>>& bands, int value) {
    if (bands.empty()) return 0;
    // The lowest threshold that the value does not pass, else the last bar's.
    std::optional<int> key;
    for (const auto& [threshold, lower] : bands)
        if (value <= threshold && (!key || threshold < *key)) key = threshold;
    return key.value_or(bands.back().first);
}

std::vector<float> CUIProgressBarGroup::Fill(const std::vector<std::pair<int, int>>& bands, int value) {
    std::vector<float> fill(bands.size(), 0.f);
    if (bands.empty()) return fill;

    const int key = FindClosestKey(bands, value);
    // The search cannot fail, since the key is one of these thresholds whenever there are bands.
    const int lower = std::ranges::find(bands, key, &std::pair<int, int>::first)->second;

    for (size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].first < key)
            fill[i] = 1;
        else if (bands[i].first > key)
            fill[i] = 0;
        else if (key == lower)
            fill[i] = value >= key ? 1.f : 0.f;
        else
            fill[i] = float(std::abs(value - lower)) / float(std::abs(key - lower));
    }
    return fill;
}

void CUIProgressBarGroup::SetData() {
    m_DicSliderAndMaxValue = {};
    sortedList.clear();
    int lower = 0;
    // Stops at the shorter list, so a slider without a key is never drawn.
    for (size_t i = 0; i < m_Sliders.size() && i < m_Keys.size(); ++i) {
        m_DicSliderAndMaxValue[m_Keys[i]] = Band{lower, m_Sliders[i]};
        lower = m_Keys[i];
    }
}

void CUIProgressBarGroup::ClearData() {
    m_DicSliderAndMaxValue = {};
    sortedList.clear();
    m_Keys.clear();
    m_Value = 0;
}

void CUIProgressBarGroup::SetSlider(int value) {
    if (m_DicSliderAndMaxValue.empty()) SetData();
    if (sortedList.empty()) {
        for (const auto& [key, band] : m_DicSliderAndMaxValue) sortedList.emplace_back(key, band);
        std::ranges::sort(sortedList, {}, &std::pair<int, Band>::first);
    }
    // In the order of the bars, whose last is the band of a value beyond them all.
    std::vector<std::pair<int, int>> bands;
    for (const auto& [key, band] : m_DicSliderAndMaxValue) bands.emplace_back(key, band.Lower);
    const std::vector<float> fill = Fill(bands, value);

    for (const auto& [key, band] : sortedList) {
        const size_t bar = size_t(std::ranges::find(bands, key, &std::pair<int, int>::first) - bands.begin());
        if (band.Bar) band.Bar->SetValue(fill.at(bar));
    }
}
