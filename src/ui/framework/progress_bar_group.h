#pragma once

#include "base/ordered_map.h"
#include "engine/scene/behaviour.h"

#include <utility>
#include <vector>

class Slider;

/// One value over a chain of bars: bar i covers the band from `m_Keys[i - 1]` (0 for the first) up to `m_Keys[i]`.
/// The owner fills `m_Keys`, one distinct threshold a bar, and sets `Value`.
class CUIProgressBarGroup : public Behaviour {
public:
    struct Band {
        int Lower = 0;
        Handle<Slider> Bar;
    };

    void SetValue(int value) {
        m_Value = value;
        SetSlider(value);
    }
    int Value() const { return m_Value; }
    /// Draws without keeping the value.
    void SetSlider(int value);
    void SetData();
    /// Forgets the bands and the keys; the bars stay.
    void ClearData();

    /// The threshold of the band that `value` falls in: the lowest that it does not pass, else the last bar's. 0
    /// without bands.
    static int FindClosestKey(const std::vector<std::pair<int, int>>& bands, int value);
    /// What each band's bar shows for `value`, for bands given as (threshold, lower threshold) in the order of the
    /// bars. A value beyond every band overfills the last one. A band of no width is full once the value reaches it.
    static std::vector<float> Fill(const std::vector<std::pair<int, int>>& bands, int value);

    std::vector<Handle<Slider>> m_Sliders;
    std::vector<int> m_Keys;

private:
    int m_Value = 0;
    OrderedMap<int, Band> m_DicSliderAndMaxValue;
    /// The bands by threshold, lowest first; made from the map when first drawn.
    std::vector<std::pair<int, Band>> sortedList;

    REFLECT(CUIProgressBarGroup, m_Sliders)
};
