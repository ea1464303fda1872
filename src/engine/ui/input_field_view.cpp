// How an input field shows its text, caret and selection.

#include "base/unicode.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view SecretMark = "•";
constexpr float CaretWidth = 2;
// A whole cycle; the caret shows during its first half.
constexpr double CaretBlinkSeconds = 1.06;

/// Plain boxes in the space of the label that it covers.
class EditMarks : public Graphic {
public:
    using Boxes = std::vector<std::pair<Rect, Color>>;

    void Show(Boxes boxes) { Assign(m_Boxes, boxes); }

private:
    void OnSettingChanged() override { SetVerticesDirty(); }

    void BuildMesh(CanvasMesh& mesh) override {
        for (const auto& [area, color] : m_Boxes) mesh.AddQuad(area, color);
    }

    Boxes m_Boxes;
};

}  // namespace

// A secret text gets one mark per character, so byte offsets in the label and in `m_Text` differ
// and must be converted both ways.
std::string InputField::Displayed(std::string_view text) const {
    if (!IsSecret()) return std::string(text);
    std::string marks;
    for (size_t count = CodePointCount(text); count > 0; --count) marks += SecretMark;
    return marks;
}

void InputField::ShowText() {
    if (!IsCreated() || !Label) return;
    Label->SetRichText(false);
    Label->SetWrap(m_MultiLine);
    // The composition is merely shown at the caret; `m_Text` doesn't hold it yet.
    Label->SetText(Displayed(std::string(m_Text).insert(m_Caret, m_Composition)));
    if (Placeholder) Placeholder->SetEnabled(Label->GetText().empty());
    if (!m_Editing) ScrollLabel({0, 0});
}

Rect InputField::CaretRect(size_t offset) const {
    // Counts the composition in, so the caret stands after it.
    return Label->CaretRect(Displayed(m_Text.substr(0, offset) + m_Composition).size());
}

size_t InputField::OffsetAt(Vec2 labelPoint) const {
    const size_t shown = Label->OffsetAt(labelPoint);
    if (!IsSecret()) return std::min(shown, m_Text.size());

    // Turns marks back into characters: 6 bytes shown are two marks of three bytes, which in "éa"
    // means offset 3.
    size_t offset = 0;
    for (size_t count = shown / SecretMark.size(); count > 0 && offset < m_Text.size(); --count)
        NextCodePoint(m_Text, offset);
    return offset;
}

void InputField::MoveCaretTo(Vec2 screen, bool extend) {
    // During a composition the caret has to stay where that is being inserted.
    if (!m_Editing || !m_Composition.empty()) return;
    if (const std::optional<Vec2> point = Label->GetRect()->ScreenToLocal(screen)) MoveCaret(OffsetAt(*point), extend);
}

void InputField::ScrollLabel(Vec2 scroll) {
    if (scroll == m_Scroll) return;
    RectTransform& label = *Label->GetRect();
    // Moves by the difference from the scroll already applied, so the label's own position is
    // kept: from 10 to 25 shifts it by 15.
    label.SetAnchoredPosition(label.AnchoredPosition() + scroll - std::exchange(m_Scroll, scroll));
}

void InputField::ShowCaret() {
    const RectTransform& label = *Label->GetRect();
    Rect caret = CaretRect(m_Caret);
    caret.width = CaretWidth;

    // Keeps the caret in view, and no more of the text out of view than need be.
    const Rect view = label.LocalRect();
    Vec2 scroll(0);
    if (m_MultiLine) {
        // The bounds are the scrolls that just bring the caret's lower and upper edges into view;
        // between them the old scroll stays. With a view from 0 to 100 and a caret from -20 to 0,
        // a scroll of 0 becomes 20.
        scroll.y = Clamp(m_Scroll.y, view.y - caret.y, view.YMax() - caret.YMax());
        if (Label->PreferredHeight() <= view.height) scroll.y = 0;
    } else if (Label->PreferredWidth() + CaretWidth > view.width) {
        // Closes the gap that deleting leaves on the right. With a view 100 wide and the text
        // ending at 150, a scroll of -80 returns to -52. The next step then puts the caret first.
        scroll.x = std::max(m_Scroll.x, view.XMax() - CaretRect(m_Text.size()).x - CaretWidth);
        scroll.x = Clamp(scroll.x, view.x - caret.x, view.XMax() - caret.XMax());
    }
    ScrollLabel(scroll);

    EditMarks::Boxes boxes;
    const auto shownOffset = [&](size_t offset) { return Displayed(m_Text.substr(0, offset)).size(); };
    const size_t begin = shownOffset(std::min(m_Caret, m_Anchor));
    // The selection is removed when a composition starts, so the range then spans the composition,
    // drawn as a thin line under it instead of a filled box.
    const size_t end = shownOffset(std::max(m_Caret, m_Anchor)) + Displayed(m_Composition).size();
    for (Rect area : begin < end ? Label->RangeRects(begin, end) : std::vector<Rect>()) {
        if (!m_Composition.empty()) area.height = CaretWidth;
        boxes.emplace_back(area, m_Composition.empty() ? SelectionColor : Label->GetColor());
    }
    if (std::fmod(Time::UnscaledNow() - m_BlinkStart, CaretBlinkSeconds) < CaretBlinkSeconds / 2)
        boxes.emplace_back(caret, Label->GetColor());

    // Made on the first call of an edit; `EndEdit` destroys it.
    if (!m_Marks) {
        m_Marks = Node::Create("Caret", Label->GetNode())->AddComponent<EditMarks>();
        // Otherwise the marks would catch touches over the text.
        m_Marks->SetRaycastTarget(false);
        // The boxes are in the label's space, so the marks need the same pivot and area for them
        // to line up.
        m_Marks->GetRect()->SetPivot(label.Pivot());
        m_Marks->GetRect()->Stretch();
    }
    m_Marks.As<EditMarks>()->Show(std::move(boxes));
    // Converted after scrolling, so that the reported area matches where the caret now appears.
    Input::SetTextInputArea(Rect::FromMinMax(label.LocalToScreen(caret.Min()), label.LocalToScreen(caret.Max())));
}
