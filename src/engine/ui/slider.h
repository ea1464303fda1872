#pragma once

#include "engine/ui/control.h"

REFLECT_ENUM(SlideDirection, int, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

/// A control worked along a track. Its parts are moved by their anchors, so their parents' rectangles are the track.
class TrackControl : public Control, public DragHandler {
public:
    SlideDirection Direction() const { return m_Direction; }
    void SetDirection(SlideDirection value) { Assign(m_Direction, value); }

    bool UsesDragThreshold() const override { return false; }

protected:
    /// Puts the parts where the value says.
    virtual void ShowValue() = 0;

    int TrackAxis() const { return m_Direction < SlideDirection::BottomToTop ? 0 : 1; }
    /// Where a screen position lies along a part's track: 0 at its start and 1 at its end, not clamped.
    std::optional<float> FractionAt(Handle<RectTransform> part, Vec2 screen) const;
    /// Anchors a part, if there is one, between two fractions of its track.
    void SpanPart(Handle<RectTransform> part, float from, float to) const;

    void OnEnable() override;
    void OnSettingChanged() override;

private:
    bool IsReversed() const;

    SlideDirection m_Direction = SlideDirection::LeftToRight;

    REFLECT(TrackControl, Property("Direction", Direction, SetDirection))
};

/// The limits that a slider's values keep to. Changing them moves a value that falls outside, with notice.
class BoundedSlider : public TrackControl {
public:
    float MinValue() const { return m_MinValue; }
    void SetMinValue(float value) { Assign(m_MinValue, value); }
    float MaxValue() const { return m_MaxValue; }
    void SetMaxValue(float value) { Assign(m_MaxValue, value); }
    bool WholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool value) { Assign(m_WholeNumbers, value); }

protected:
    float Bounded(float value) const;
    float FractionOf(float value) const { return InverseLerp(m_MinValue, m_MaxValue, value); }
    float ValueAt(float fraction) const { return Lerp(m_MinValue, m_MaxValue, fraction); }

private:
    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;

    REFLECT(BoundedSlider, Property("MinValue", MinValue, SetMinValue), Property("MaxValue", MaxValue, SetMaxValue),
            Property("WholeNumbers", WholeNumbers, SetWholeNumbers))
};

/// Also a gauge, when it has no handle and is not interactable.
class Slider : public BoundedSlider {
public:
    float Value() const { return m_Value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const { return FractionOf(m_Value); }
    void SetNormalizedValue(float fraction) { SetValue(ValueAt(fraction)); }

    /// If its image has a fill method, that is used in place of the anchors.
    Handle<RectTransform> FillRect;
    Handle<RectTransform> HandleRect;
    ControlEvent<float> OnValueChanged;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    void ShowValue() override;
    void OnCreated() override;
    void OnSettingChanged() override;

private:
    void Set(float value, bool notify);
    /// Until the slider is created its limits may be yet to come, so the value is kept as it is.
    void SetStoredValue(float value);

    float m_Value = 0;
    /// Where the finger took hold of the handle, along the track, and how far that lies from the handle's middle.
    float m_GrabFraction = 0;
    float m_GrabOffset = 0;

    REFLECT(Slider, Property("Value", Value, SetStoredValue), Optional(FillRect), Optional(HandleRect), OnValueChanged)
};

/// Two handles that cannot cross. A press takes the nearer one.
class RangeSlider : public BoundedSlider {
public:
    float LowValue() const { return m_Low; }
    float HighValue() const { return m_High; }
    void SetValues(float low, float high) { Set(low, high, true); }
    void SetValuesWithoutNotify(float low, float high) { Set(low, high, false); }

    Handle<RectTransform> FillRect;
    Handle<RectTransform> LowHandleRect;
    Handle<RectTransform> HighHandleRect;
    /// Low, high.
    ControlEvent<float, float> OnValueChanged;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    void ShowValue() override;
    void OnCreated() override;
    void OnSettingChanged() override;

private:
    enum class Grabbed { Undecided, Low, High };

    void Set(float low, float high, bool notify);

    float m_Low = 0;
    float m_High = Infinity;
    Grabbed m_Grabbed = Grabbed::Undecided;

    REFLECT(RangeSlider, As("LowValue", m_Low), As("HighValue", m_High), Optional(FillRect), LowHandleRect,
            HighHandleRect, OnValueChanged)
};

class Scrollbar : public TrackControl {
public:
    /// From 0 to 1.
    float Value() const { return m_Value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value) { Assign(m_Value, Clamp01(value)); }

    /// The handle's share of the track.
    float Size() const { return m_Size; }
    void SetSize(float size) { Assign(m_Size, Clamp01(size)); }

    Handle<RectTransform> HandleRect;
    ControlEvent<float> OnValueChanged;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    void ShowValue() override;

private:
    float HandleStart() const { return m_Value * (1 - m_Size); }

    float m_Value = 0;
    float m_Size = 0.2f;
    /// From the start of the handle to the pointer, as a fraction of the track.
    float m_GrabOffset = 0;

    REFLECT(Scrollbar, Property("Value", Value, SetValueWithoutNotify), Property("Size", Size, SetSize), HandleRect,
            OnValueChanged)
};
