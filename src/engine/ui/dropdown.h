#pragma once

#include "engine/ui/control.h"

#include <string>

class Text;
class Toggle;

/// Shows one of several options, and a list of them all when clicked.
class Dropdown : public Control, public ClickHandler {
public:
    const std::vector<std::string>& Options() const { return m_Options; }
    /// The value is kept if it still names an option.
    void SetOptions(std::vector<std::string> options);

    /// The index of the chosen option.
    int Value() const { return m_Value; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

    bool IsOpen() const { return bool(m_List); }
    void Open();
    void Close();

    Handle<Text> Caption;
    /// An inactive child, placed where the list opens and as tall as it may get. It holds one toggle with a text, in
    /// a column; that is copied for each option, and the copies are named "Item0", "Item1" and so on.
    Handle<Node> ListTemplate;
    ControlEvent<int> OnValueChanged;

    void OnPointerClick(const PointerEvent& event) override;

protected:
    /// Called for each option row as the list opens, in order, once its text is set.
    virtual void CreateItem(Handle<Toggle> /*item*/) {}

    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void ShowCaption();
    /// Gives the column that holds them.
    Handle<RectTransform> AddItems();
    void FitList(Handle<RectTransform> column);

    std::vector<std::string> m_Options;
    int m_Value = 0;
    Handle<Node> m_List;
    Handle<Node> m_Blocker;

    REFLECT(Dropdown, As("Options", m_Options), As("Value", m_Value), Optional(Caption), ListTemplate, OnValueChanged)
};
