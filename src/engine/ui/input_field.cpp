/*
 * Runs an edit of a text field, from keystrokes and pointer events to changes of the text, caret
 * and selection. Both ways of changing the text, `Set` and `ReplaceSelection`, filter what comes
 * in through `Admitted`. The caret and anchor are byte offsets into the text, equal when nothing
 * is selected, and the label is refreshed after they move. `BeginEdit` and `EndEdit` bracket the
 * state of an edit, and `Update` does nothing outside it.
 */
#include "engine/ui/input_field.h"

#include "base/strings.h"
#include "base/unicode.h"
#include "engine/render/display.h"
#include "engine/ui/text.h"

#include <algorithm>

namespace {

bool IsAdmitted(char32_t c, InputContent content, std::string_view before, std::string_view after) {
    // The range test must come before the cast: U+0130 cut to a byte would pass for the digit 0.
    const bool digit = c < 0x80 && IsAsciiDigit(char(c));
    const bool alphanumeric = digit || (c < 0x80 && IsAsciiLetter(char(c)));
    const auto isFirst = [&](std::string_view mark) { return !Contains(before, mark) && !Contains(after, mark); };

    switch (content) {
        case InputContent::Integer:
        case InputContent::Decimal:
            // Nothing may go in front of a leading minus sign.
            if (before.empty() && after.starts_with('-')) return false;
            return digit || (c == '-' && before.empty()) ||
                   (c == '.' && content == InputContent::Decimal && isFirst("."));
        case InputContent::Alphanumeric: return alphanumeric;
        case InputContent::Email:
            return alphanumeric || (c == '@' && isFirst("@")) ||
                   (c < 0x80 && std::string_view("!#$%&'*+-/=?^_`{|}~.").find(char(c)) != std::string_view::npos);
        case InputContent::Pin: return digit;
        // Line breaks are control characters and fail here; `Admitted` lets them in for a field of
        // several lines.
        default: return CategoryOf(c) != UnicodeCategory::Control;
    }
}

size_t NextOffset(std::string_view text, size_t offset) {
    if (offset < text.size()) NextCodePoint(text, offset);
    return offset;
}

}  // namespace

std::string InputField::Admitted(std::string_view before, std::string_view typed, std::string_view after) const {
    std::string text(before);
    size_t length = Utf16Length(before) + Utf16Length(after);
    for (size_t offset = 0; offset < typed.size();) {
        const char32_t c = NextCodePoint(typed, offset);
        // Each character is judged against those already let in: "1.2.3" pasted into an empty
        // Decimal field becomes "1.23".
        if (!(c == '\n' && m_MultiLine) && !IsAdmitted(c, m_ContentType, text, after)) continue;
        // Characters above U+FFFF take two UTF-16 units.
        length += c > 0xFFFF ? 2 : 1;
        if (m_CharacterLimit > 0 && length > size_t(m_CharacterLimit)) break;
        AppendUtf8(text, c);
    }
    return text.substr(before.size());
}

void InputField::Set(std::string_view text, bool notify) {
    std::string admitted = Admitted({}, text, {});
    // Compared after filtering, so text that comes out the same raises no event and leaves the
    // caret alone.
    if (admitted == m_Text) return;
    m_Text = std::move(admitted);
    m_Caret = m_Anchor = m_Text.size();
    ShowText();
    if (notify) OnValueChanged(m_Text);
}

void InputField::ReplaceSelection(std::string_view typed) {
    const std::string before = m_Text.substr(0, std::min(m_Caret, m_Anchor));
    const std::string after = m_Text.substr(std::max(m_Caret, m_Anchor));
    const std::string inserted = Admitted(before, typed, after);
    // When everything typed is refused, the selection survives. Empty input, in contrast, is how
    // callers delete it.
    if (inserted.empty() && !typed.empty()) return;

    const std::string old = std::exchange(m_Text, before + inserted + after);
    // The new text must be in place by now, because moving the caret also shows it.
    MoveCaret(before.size() + inserted.size(), false);
    if (m_Text != old) OnValueChanged(m_Text);
}

void InputField::MoveCaret(size_t offset, bool extend) {
    m_Caret = offset;
    if (!extend) m_Anchor = offset;
    // Restarts the blink, so that the caret is visible right after a move.
    m_BlinkStart = Time::UnscaledNow();
    ShowText();
}

void InputField::BeginEdit() {
    if (m_Editing || !Label || !IsUsable()) return;
    // Set before `Select`, so that a call coming back through `OnSelect` returns at once.
    m_Editing = true;
    m_TextBeforeEdit = m_Text;
    Select();
    MoveCaret(m_Text.size(), false);
}

void InputField::EndEdit() {
    if (!m_Editing) return;
    // Cleared first, so that a handler of the events below that calls `EndEdit` again does
    // nothing.
    m_Editing = false;
    Input::SetTextInputArea(std::nullopt);
    if (m_Marks) std::exchange(m_Marks, nullptr)->GetNode()->DestroyNow();

    // A composition still open becomes real text, if the filter admits it. It leaves the member
    // first, or it would be shown twice.
    const std::string unfinished = std::exchange(m_Composition, {});
    if (!unfinished.empty()) ReplaceSelection(unfinished);
    ShowText();
    OnEndEdit(m_Text);
}

void InputField::HandleShortcut(Key key) {
    const auto [begin, end] = std::minmax(m_Caret, m_Anchor);
    if (key == Key::A) {
        m_Anchor = 0;
        MoveCaret(m_Text.size(), true);
    } else if (key == Key::V) {
        ReplaceSelection(Display::Clipboard());
    } else if (begin != end && !IsSecret()) {
        Display::SetClipboard(m_Text.substr(begin, end - begin));
        if (key == Key::X) ReplaceSelection({});
    }
}

void InputField::HandleKey(const Keystroke& stroke) {
    const bool selecting = m_Caret != m_Anchor;
    // A plain arrow key with a selection goes to its edge rather than one step on: Left with 2 to
    // 5 selected goes to 2.
    const bool collapse = selecting && !stroke.Shift;
    switch (stroke.Pressed) {
        case Key::A:
        case Key::C:
        case Key::V:
        case Key::X:
            if (stroke.Control) HandleShortcut(stroke.Pressed);
            break;
        case Key::Backspace:
        case Key::Delete:
            // With nothing selected, the neighbouring character is selected and then deleted. At
            // the end of the text there is none, and nothing changes.
            if (!selecting)
                m_Anchor = stroke.Pressed == Key::Delete ? NextOffset(m_Text, m_Caret)
                                                         : PreviousCodePointOffset(m_Text, m_Caret);
            ReplaceSelection({});
            break;
        case Key::Left:
            MoveCaret(collapse ? std::min(m_Caret, m_Anchor) : PreviousCodePointOffset(m_Text, m_Caret), stroke.Shift);
            break;
        case Key::Right:
            MoveCaret(collapse ? std::max(m_Caret, m_Anchor) : NextOffset(m_Text, m_Caret), stroke.Shift);
            break;
        case Key::Up:
        case Key::Down: {
            const Rect caret = CaretRect(m_Caret);
            const float step = stroke.Pressed == Key::Up ? caret.height : -caret.height;
            // Aims one line height above or below the caret's centre and takes the nearest offset
            // the label reports there.
            MoveCaret(OffsetAt(caret.Center() + Vec2(0, step)), stroke.Shift);
            break;
        }
        case Key::Home:
        case Key::End: MoveCaret(stroke.Pressed == Key::Home ? 0 : m_Text.size(), stroke.Shift); break;
        case Key::Return:
            if (m_MultiLine) return ReplaceSelection("\n");
            OnSubmit(m_Text);
            EndEdit();
            break;
        case Key::Escape:
            // Raises `OnValueChanged` if the text had changed; `OnEndEdit` then reports the
            // restored text.
            SetText(m_TextBeforeEdit);
            EndEdit();
            break;
        default: break;
    }
}

void InputField::Update() {
    if (!m_Editing) return;
    if (!Label) return EndEdit();

    for (const Keystroke& stroke : Input::Keystrokes()) {
        // An earlier keystroke or an event handler may have ended the edit; the remaining strokes
        // are dropped.
        if (!m_Editing) return;
        if (!stroke.Text.empty()) {
            // The finished text takes the composition's place, so the two mustn't be shown
            // together.
            m_Composition.clear();
            ReplaceSelection(stroke.Text);
        } else if (m_Composition.empty()) {
            // While it composes, the keys are the input method's.
            HandleKey(stroke);
        }
    }
    if (!m_Editing) return;

    if (m_Composition != Input::Composition()) {
        m_Composition = Input::Composition();
        // The composition replaces the selection. With none, this still refreshes the label.
        ReplaceSelection({});
    }
    ShowCaret();
}

void InputField::OnPointerDown(const PointerEvent& event) {
    if (!IsUsable()) return;
    Control::OnPointerDown(event);
    BeginEdit();
    // Must follow `BeginEdit`, which puts the caret at the end. With Shift, a first press
    // therefore selects from the end to the pointer.
    MoveCaretTo(event.Position, Input::IsHeld(Key::Shift));
}

void InputField::OnDrag(const PointerEvent& event) { MoveCaretTo(event.Position, true); }

void InputField::OnSelect() {
    Control::OnSelect();
    BeginEdit();
}

void InputField::OnDeselect() {
    EndEdit();
    Control::OnDeselect();
}

void InputField::OnEnable() {
    Control::OnEnable();
    ShowText();
}

void InputField::OnDisable() {
    EndEdit();
    Control::OnDisable();
}

void InputField::OnSettingChanged() {
    // Filters the present text by the new settings.
    SetText(m_Text);
    // Needed even so, since `SetText` returns early for unchanged text, while the masking or
    // wrapping may differ.
    ShowText();
}
