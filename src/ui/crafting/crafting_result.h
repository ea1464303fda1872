#pragma once

#include "base/reflect.h"
#include "engine/scene/routine.h"
#include "net/wire/item_records.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <set>
#include <vector>

class CUIButton;
class CUIItemThumbnailSlot;
class Text;

/// The pieces just crafted: the crafting character works first, then they appear one after another, and may be
/// selected and sold or dissolved together. The window is done when it closes.
class CUICraftingResult : public CUIWindow, public IWindowResult<> {
public:
    static constexpr size_t MaxItems = 10;
    /// The crafting character's performance is given up after this long, so that a state that never comes cannot
    /// keep every window hidden.
    static constexpr float DirectorTimeOut = 6;

    Shared<WindowResult<>> Open(std::vector<WSItemData> items, bool activeButtons);
    Routine CraftingDirector();

    void OnClickSelectItem(int index);
    void OnLongPressItem(int index);
    void OnClickSelectCancel();
    void OnClickSell();
    void OnClickDisassemble();
    void OnSkip();

    const std::vector<WSItemData>& Items() const { return m_ResultItems; }
    const std::set<int64_t>& Selected() const { return m_SelectedUIDList; }
    bool IsPresenting() const;

protected:
    void OnOpen() override;
    void OnClose() override;
    bool OnTopSubMenuBackStep() override;

private:
    void SetResultItems(bool perform);
    void DrawCells();
    void UpdateButtons();
    Routine CoPresent();
    Routine CoGiveUp(bool dissolve);

    std::vector<WSItemData> m_ResultItems;
    std::set<int64_t> m_SelectedUIDList;
    bool m_bActiveButtons = false;

    Handle<Node> m_TouchCatcher;
    std::vector<Handle<Node>> m_Cells;
    std::vector<Handle<CUIItemThumbnailSlot>> m_CellSlots;
    std::vector<Handle<Text>> m_CellNames;
    std::vector<Handle<Node>> m_CellSelections;
    Handle<CUIButton> m_SelectCancelButton;
    Handle<CUIButton> m_SellButton;
    Handle<CUIButton> m_DissolveButton;
    Handle<Node> m_ButtonsObj;

    REFLECT(CUICraftingResult, m_TouchCatcher, m_Cells, m_CellSlots, m_CellNames, m_CellSelections,
            m_SelectCancelButton, m_SellButton, m_DissolveButton, m_ButtonsObj, OnClickSelectItem, OnLongPressItem,
            OnClickSelectCancel, OnClickSell, OnClickDisassemble, OnSkip)
};
