/*
 * Opens a list by cloning a template, adding a row for each option and fitting the result to its
 * rows and the screen. Meanwhile an invisible button across the root canvas lies one order below
 * the list, and closes it on a click elsewhere. Choosing a row closes the list and goes through
 * `Set`, which clamps the index, updates the caption and notifies.
 */
#include "engine/ui/dropdown.h"

#include "engine/log.h"
#include "engine/template/clone.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

#include <algorithm>

namespace {

constexpr int DropdownOrder = 30000;

// Overriding the sorting makes `CanvasSystem` give the node a layer of its own, placed by `order`
// and free of the clips above it.
void LiftToOrder(Handle<Node> node, int order) {
    const Handle<Canvas> canvas = node->GetOrAddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
}

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
    Close();
    m_Options = std::move(options);
    if (m_Value >= int(m_Options.size())) m_Value = 0;
    ShowCaption();
}

void Dropdown::Set(int value, bool notify) {
    // With three options, 7 becomes 2. With none, the inner result is -1 and the outer `max` makes
    // it 0.
    value = std::max(std::min(value, int(m_Options.size()) - 1), 0);
    if (value == m_Value) return;
    m_Value = value;
    ShowCaption();
    if (notify) OnValueChanged(m_Value);
}

void Dropdown::ShowCaption() {
    if (Caption) Caption->SetText(size_t(m_Value) < m_Options.size() ? m_Options[m_Value] : "");
}

void Dropdown::Open() {
    if (IsOpen() || m_Options.empty() || !IsUsable() || !GetCanvas()) return;
    if (!ListTemplate || !ListTemplate->GetComponentInChildren<Toggle>(true)) {
        Log::Error("{} has no list with a toggle in it", Describe());
        return;
    }

    m_Blocker = Node::Create("DropdownBlocker", GetCanvas()->RootCanvas()->GetNode());
    RectTransform::Of(m_Blocker)->Stretch();
    LiftToOrder(m_Blocker, DropdownOrder - 1);
    m_Blocker->AddComponent<GraphicRaycaster>();
    m_Blocker->AddComponent<Image>()->SetColor(Color::Clear);
    m_Blocker->AddComponent<Button>()->OnClick.Add(Guard([this] { Close(); }));

    m_List = Clone(ListTemplate, ListTemplate->Parent());
    m_List->SetName("List");
    LiftToOrder(m_List, DropdownOrder);
    const Handle<RectTransform> column = AddItems();
    m_List->SetActive(true);
    FitList(column);
}

Handle<RectTransform> Dropdown::AddItems() {
    const Handle<Toggle> pattern = m_List->GetComponentInChildren<Toggle>(true);
    const Handle<Node> column = pattern->GetNode()->Parent();
    pattern->JoinsParentGroup = false;

    for (int index = 0; index < int(m_Options.size()); ++index) {
        const Handle<Toggle> item = Clone(pattern, column);
        item->GetNode()->SetName("Item" + std::to_string(index));
        item->GetNode()->SetActive(true);
        item->SetIsOnWithoutNotify(index == m_Value);
        item->OnValueChanged.Add(Guard([this, index](bool) {
            // Closed first, so that a handler of `OnValueChanged` may open the list again without
            // having that undone.
            Close();
            SetValue(index);
        }));
        if (const Handle<Text> label = item->GetComponentInChildren<Text>()) label->SetText(m_Options[index]);
        CreateItem(item);
    }
    // Gone before `FitList` measures the column, so that only the option rows count.
    pattern->GetNode()->DestroyNow();
    return RectTransform::Of(column);
}

void Dropdown::FitList(Handle<RectTransform> column) {
    const Handle<RectTransform> list = RectTransform::Of(m_List);
    UpdateCanvasLayouts();

    const Handle<ScrollRect> scroll = m_List->GetComponentInChildren<ScrollRect>();
    // A view of 300 with 120 of rows has 180 to spare, and the list's bottom edge rises by that.
    // With 500 of rows it is -200, and the list scrolls to the value instead: 1 of five options
    // gives 1 - 1/4 = 0.75.
    const float spare = (scroll ? scroll->ViewRect() : list.Get())->Height() - QueryLayoutSizes(*column, 1).Preferred;
    if (spare > 0) list->SetOffsetMin(list->OffsetMin() + Vec2(0, spare));
    if (spare < 0 && scroll && m_Options.size() > 1)
        scroll->SetVerticalNormalizedPosition(1 - float(m_Value) / float(m_Options.size() - 1));

    // Opens upwards where it would leave the screen.
    if (list->ScreenRect().y >= 0) return;
    // Mirrors the list about the control's centre: with that at 0 and the list's at -90, the shift
    // is 180 and the list ends up at 90.
    const float shift = 2 * (GetRect()->LocalRect().Center().y - list->BoundsIn(*GetNode()).Center().y);
    list->SetAnchoredPosition(list->AnchoredPosition() + Vec2(0, shift));
}

// May be called from a row's own handler, which still reads its captured index afterwards, so the
// nodes are hidden at once but ended with `Destroy`, not `DestroyNow`.
void Dropdown::Close() {
    for (Handle<Node>* part : {&m_List, &m_Blocker}) {
        if (const Handle<Node> node = std::exchange(*part, nullptr)) {
            node->SetActive(false);
            node->Destroy();
        }
    }
}

void Dropdown::OnPointerClick(const PointerEvent&) { Open(); }

void Dropdown::OnEnable() {
    Control::OnEnable();
    ShowCaption();
}

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas, so it would stay behind when only this node is
    // hidden.
    Close();
    Control::OnDisable();
}
