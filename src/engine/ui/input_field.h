#pragma once

#include "engine/ui/control.h"

#include <string>

class Text;

REFLECT_ENUM(InputContent, int, Standard, Integer, Decimal, Alphanumeric, Email, Password, Pin)

/// Edits a text. The label's parent is the text area: give it a `RectClip`, and stretch the label over it.
/// Pressing the field begins an edit; Return, Escape (which takes the edit back) or a press elsewhere ends it.
class InputField : public Control, public DragHandler {
public:
    const std::string& Text() const { return m_Text; }
    /// The content type and the limit apply to these too.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

    InputContent ContentType() const { return m_ContentType; }
    void SetContentType(InputContent value) { Assign(m_ContentType, value); }

    /// In UTF-16 units; 0 means none.
    int CharacterLimit() const { return m_CharacterLimit; }
    void SetCharacterLimit(int value) { Assign(m_CharacterLimit, value); }

    /// Wraps the text, and makes Return begin a new line.
    bool MultiLine() const { return m_MultiLine; }
    void SetMultiLine(bool value) { Assign(m_MultiLine, value); }

    bool IsEditing() const { return m_Editing; }
    void BeginEdit();
    void EndEdit();

    Handle<::Text> Label;
    /// Shown while the field is empty.
    Handle<Graphic> Placeholder;
    Color SelectionColor{0.31f, 0.82f, 0.91f, 0.35f};

    ControlEvent<std::string> OnValueChanged;
    /// Return was pressed; `OnEndEdit` follows.
    ControlEvent<std::string> OnSubmit;
    ControlEvent<std::string> OnEndEdit;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnSettingChanged() override;
    void Update() override;

private:
    bool IsSecret() const { return m_ContentType == InputContent::Password || m_ContentType == InputContent::Pin; }
    /// What the content type and the limit let in of `typed`, between two parts of the text.
    std::string Admitted(std::string_view before, std::string_view typed, std::string_view after) const;
    void Set(std::string_view text, bool notify);
    void ReplaceSelection(std::string_view typed);
    void MoveCaret(size_t offset, bool extend);
    void HandleKey(const Keystroke& stroke);
    void HandleShortcut(Key key);

    // In input_field_view.cpp.
    std::string Displayed(std::string_view text) const;
    void ShowText();
    void ShowCaret();
    /// The caret's box, in the label's space, before that offset of the text.
    Rect CaretRect(size_t offset) const;
    size_t OffsetAt(Vec2 labelPoint) const;
    void MoveCaretTo(Vec2 screen, bool extend);
    void ScrollLabel(Vec2 scroll);

    std::string m_Text;
    InputContent m_ContentType = InputContent::Standard;
    int m_CharacterLimit = 0;
    bool m_MultiLine = false;

    bool m_Editing = false;
    std::string m_TextBeforeEdit;
    std::string m_Composition;
    /// Byte offsets; the selection lies between them.
    size_t m_Caret = 0;
    size_t m_Anchor = 0;
    double m_BlinkStart = 0;
    Vec2 m_Scroll{0, 0};
    Handle<Graphic> m_Marks;

    REFLECT(InputField, Property("ContentType", ContentType, SetContentType),
            Property("CharacterLimit", CharacterLimit, SetCharacterLimit),
            Property("MultiLine", MultiLine, SetMultiLine), Property("Text", Text, SetTextWithoutNotify), Label,
            Optional(Placeholder), SelectionColor, OnValueChanged, OnSubmit, OnEndEdit)
};
