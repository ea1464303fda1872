/*
 * Recycled lists of tabs, strings and profile frames, with the cells that draw them. The tab and
 * string views keep their choice as an index into `m_CellData`, -1 for none, while the frame view
 * compares IDs. `InitializeCell` hands a cell that is an `IReuseCellSelect` a function to ask
 * whether its data index is the chosen one, so the cell keeps no selection of its own. Selecting
 * changes the index first and then calls `UpdateCellsSelection`.
 */
#include "ui/lists/simple_lists.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/items/item_records.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/player.h"
#include "player/profile_data.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

/// The place of the first entry equal to `wanted`, or -1.
template <class T>
int PlaceOf(const std::vector<T>& entries, const T& wanted) {
    const auto found = std::ranges::find(entries, wanted);
    // With duplicates the first place wins: looking for "b" in {"a", "b", "b"} gives 1.
    return found == entries.end() ? -1 : int(found - entries.begin());
}

}  // namespace

// --- The simple tabs

void CUISimpleScrollView::InitToggleGroup(std::function<void(int id)> onTab) {
    m_TabToggleGroup->InitToggleGroup(std::move(onTab));
}

void CUISimpleScrollView::SetData(Entries entries, bool fillEmpty, bool reset) {
    // The toggles and the index are cleared before the base takes the new entries, so a cell that
    // asks during the fill can't match a place in the old list.
    m_TabToggleGroup->SetAllOff(false);
    m_CurrentSelectedIndex = -1;
    CUIReuseScrollView::SetData(std::move(entries), fillEmpty, reset);
}

void CUISimpleScrollView::SelectTab(int id) {
    const auto found = std::ranges::find(*m_CellData, id, &SSimpleTabData::ID);
    if (found != m_CellData->end()) {
        m_CurrentSelectedIndex = int(found - m_CellData->begin());
        // The group goes by ID, not by place, because `UpdateContent` stores the ID in the
        // toggle's `m_nIndex`. With IDs 10, 20 and 30, `SelectTab(20)` keeps index 1 but passes 20
        // here.
        m_TabToggleGroup->SetIsOnWithoutNotify(id);
    }
    UpdateCellsSelection();
}

void CUISimpleScrollView::InitializeCell(Handle<CUIReuseCell<SSimpleTabData>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // Cells are made after the group has taken up its toggles, so each tells the group itself.
    if (const Handle<CUIToggle> toggle = cell->GetNode()->GetComponent<CUIToggle>()) {
        toggle->OnValueChanged.Add(Guard([this, toggle](bool on) {
            // Switching tabs also turns the old toggle off, and only the one going on is reported.
            // `m_nIndex` is read at that moment, not captured, since a recycled cell may by then
            // stand for another tab.
            if (on && m_TabToggleGroup) m_TabToggleGroup->OnTabClick(toggle->m_nIndex);
        }));
    }
    if (IReuseCellSelect* select = dynamic_cast<IReuseCellSelect*>(cell.Get())) {
        select->IsSelectFunc = Guard([this](int dataIndex) { return dataIndex == m_CurrentSelectedIndex; });
    }
}

void CUISimpleScrollCell::Initialize() { m_Toggle->SetToggleOn(false); }

void CUISimpleScrollCell::UpdateContent(const SSimpleTabData& tab) {
    m_Toggle->m_nIndex = tab.ID;
    CExtension::SetText(m_TabNameText, tab.Name);
    // Set either way on every update, so a reused cell drops the dot of the tab it showed before.
    if (m_RedDotObj) m_RedDotObj->SetActive(IsRedDot && IsRedDot(tab.ID));
}

// --- The strings

std::optional<std::string> CUIStringScrollView::CurrentSelected() const {
    // Both ends are checked before `at`: with three entries, -1 and 3 give no value, and 0 to 2
    // give the string.
    if (m_CurrentSelectIndex < 0 || m_CurrentSelectIndex >= int(m_CellData->size())) return std::nullopt;
    return m_CellData->at(m_CurrentSelectIndex);
}

void CUIStringScrollView::SelectCell(const std::string& text) {
    const int place = PlaceOf(*m_CellData, text);
    if (place < 0) return;
    m_CurrentSelectIndex = place;
    UpdateCellsSelection();
}

void CUIStringScrollView::InitializeCell(Handle<CUIReuseCell<std::string>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (IReuseCellSelect* select = dynamic_cast<IReuseCellSelect*>(cell.Get())) {
        select->IsSelectFunc = Guard([this](int dataIndex) { return dataIndex == m_CurrentSelectIndex; });
    }
}

void CUIStringScrollCell::UpdateContent(const std::string& text) {
    CExtension::SetText(m_Text, text);
    // The cell may now show another entry than the one it was marked for, so the mark is worked
    // out again with the text.
    UpdateSelection();
}

void CUIStringScrollCell::UpdateSelection() {
    if (m_SelectObject) m_SelectObject->SetActive(IsSelected());
}

// --- The crafting tabs

void CUICommonTabScrollView::SetData(Entries entries, bool fillEmpty, bool reset) {
    m_CurrentSelectedIndex = -1;
    CUIReuseScrollView::SetData(std::move(entries), fillEmpty, reset);
}

void CUICommonTabScrollView::SelectTab(const STabData& tab) {
    // The miss is stored too, unlike in the string list, so an unknown tab clears the selection. A
    // match needs both `CraftType` and `Name` to be equal.
    m_CurrentSelectedIndex = PlaceOf(*m_CellData, tab);
    UpdateCellsSelection();
}

void CUICommonTabScrollView::MoveAndSelectTab(const STabData& tab) {
    SelectTab(tab);
    // `SelectTab` has just set the index; -1 is no place to scroll to.
    if (m_CurrentSelectedIndex >= 0) GotoCell(m_CurrentSelectedIndex, JumpOffset::Center, false);
}

void CUICommonTabScrollView::InitializeCell(Handle<CUIReuseCell<STabData>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (IReuseCellSelect* select = dynamic_cast<IReuseCellSelect*>(cell.Get())) {
        select->IsSelectFunc = Guard([this](int dataIndex) { return dataIndex == m_CurrentSelectedIndex; });
    }
}

void CUICommonTabScrollCell::UpdateContent(const STabData& tab) {
    CExtension::SetText(m_TabNameText, GetML(tab.Name));
    UpdateSelection();
}

void CUICommonTabScrollCell::UpdateSelection() {
    if (m_SelectObject) m_SelectObject->SetActive(IsSelected());
}

// --- One tab button

void CUITabMenuItem::Set(int id, const std::string& text, Handle<ToggleGroup> group) {
    m_ID = id;
    m_Toggle->SetGroup(group);
    // One button can carry several labels, and they all get the same text.
    for (const Handle<CUIText>& label : m_TabNameTexts) CExtension::SetText(label, text);
}

void CUITabMenuItem::SetRedDotActive(bool active) { m_RedDotObject->SetActive(active); }

void CUITabMenuItem::SetLock(bool locked) {
    if (m_LockObject) m_LockObject->SetActive(locked);
}

// --- Profile frames

void CUIUserFrameScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CUserFrameData>>> cell) {
    // Not the base step: a frame is never handed on empty.
    cell->OnClickAction = Guard([this](int index) {
        if (index < 0 || index >= int(m_CellData->size())) return;
        // The call goes through a local copy, so a handler that replaces `OnClickAction` doesn't
        // destroy the function it is running in.
        if (const auto action = OnClickAction; action && m_CellData->at(index)) action(m_CellData->at(index));
    });
    if (IReuseCellSelect* select = dynamic_cast<IReuseCellSelect*>(cell.Get())) {
        // `m_SelectedItem` is read whenever a cell asks, so the mark follows the frame's ID
        // wherever it stands in the list. An index outside the list or an empty entry is never
        // selected.
        select->IsSelectFunc = Guard([this](int dataIndex) {
            if (dataIndex < 0 || dataIndex >= int(m_CellData->size())) return false;
            const Shared<CUserFrameData>& frame = m_CellData->at(dataIndex);
            return frame && frame->m_nID == m_SelectedItem;
        });
    }
}

void CUIUserFrameScrollCell::UpdateContent(const Shared<CUserFrameData>& frame) {
    // Stored even when empty, so that a tap can't tell of the frame this cell showed before.
    m_Data = frame;
    if (!frame) return;
    const std::string image = frame->m_Templet ? frame->m_Templet->ImageName : std::string();
    m_FrameImage->SetSprite(
        CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_CHARACTER, image, true));
    // This node's state is also what `OnCellClick` reads to tell a locked frame from an owned one.
    m_LockObject->SetActive(frame->m_bLock);
    m_NormalObject->SetActive(true);
    CExtension::SetText(m_RemainTimeText, RemainText(*frame, CPlayer::ServerTime_RealTime()));
    UpdateSelection();
}

std::string CUIUserFrameScrollCell::RemainText(const CUserFrameData& frame, DateTime now) {
    // A locked frame shows no time even if it is limited. For an unlocked, limited one expiring at
    // 12:00, 11:59 gives one minute left, and 12:00 sharp already counts as over.
    if (!frame.m_bLimit || frame.m_bLock) return {};
    // A frame whose time is over says so: a count-down stopped at nothing reads as one about to run out.
    if (frame.m_ExpireDateTime <= now) return GetML("SYS_EXPIRATION");
    return Format(GetML("SYS_GUILD_RAID_TIME_INFO"), CUtilUI::GetRemainTimeText(frame.m_ExpireDateTime - now));
}

void CUIUserFrameScrollCell::UpdateSelection() { m_SelectObject->SetActive(IsSelected()); }

void CUIUserFrameScrollCell::OnCellClick() {
    if (!m_LockObject->IsActive()) {
        // The frame in use stays as it is.
        if (m_SelectObject->IsActive()) return;
        // Passes the place, which the function set in the view's `InitializeCell` turns into the
        // frame itself.
        if (const auto action = OnClickAction) action(DataIndex);
        return;
    }
    // Only locked frames get here; the message text comes from the template, so without one the
    // tap does nothing.
    if (m_Data && m_Data->m_Templet) {
        CUIManager::Instance().SimplePositiveMessage(GetML(m_Data->m_Templet->RewardPath), {}, 2,
                                                     SIMPLE_MESSAGE_POS::CENTER);
    }
}
