#pragma once

#include "base/color.h"
#include "ui/lists/scroll_view.h"

class CCharacterData;
class CItem;
class CPointerDownUpHandler;
class CUIButton;
class CUIItemScrollViewData;
class CUIItemScrollView_Legacy;
class CUIItemThumbnail;
class Text;

/// A row of item cells in a `CUIItemScrollView_Legacy`. It tells the list of taps, long presses and held presses as
/// (row, cell), and marks the cells that the list has selected.
class CUIItemScrollViewItem : public CUIScrollViewItem {
public:
    using CellEvent = std::function<void(int row, int cell)>;

    void SetUpAndClickEvent(Handle<CUIItemScrollView_Legacy> parent, CellEvent onClick);
    void InitLongPressEvent(CellEvent onLongPress) { m_ItemLongPressEvnet = std::move(onLongPress); }
    void InitWhilePressEvent(CellEvent onWhilePress) { m_ItemWhilePressEvnet = std::move(onWhilePress); }
    void SetSelectEquipCharacter(int64_t characterUID) { SelectEquipCharacterUID = characterUID; }

    void UpdateSlot(Shared<IScrollViewData> data) override;
    void SetSelect(bool selected, int cell) override;
    void Release() override;

    void SetThumbnailSlot(const CUIItemScrollViewData& row, int cell);
    /// Hiding a cell also clears its selection.
    void SetVisibleSlot(int cell, bool visible);

    void OnClickScrollItem(Handle<CUIButton> button);
    void OnLongClickScrollItem(Handle<CPointerDownUpHandler> handler);
    void OnWhilePressScrollItem(Handle<CPointerDownUpHandler> handler);

    /// Whose equip conditions a long row checks; 0 for nobody.
    int64_t SelectEquipCharacterUID = 0;

protected:
    void OnCreated() override;
    void UpdateCells(const Shared<CUIItemScrollViewData>& row);
    Handle<Node> SelectMark(int cell) const;

    std::vector<Handle<CUIButton>> m_Buttons;
    std::vector<Handle<CPointerDownUpHandler>> m_DownUpHandlers;
    std::vector<Handle<CUIItemThumbnail>> m_Thumbnails;
    std::vector<Handle<Node>> m_SelectSlotObj;

private:
    CellEvent m_ItemClickEvnet;
    CellEvent m_ItemLongPressEvnet;
    CellEvent m_ItemWhilePressEvnet;
    Handle<CUIItemScrollView_Legacy> m_ParentScrollView;
    /// A held press was told since the last tap, so the release that ends it is no tap.
    bool m_isPressed = false;

    REFLECT(CUIItemScrollViewItem, m_Buttons, m_DownUpHandlers, m_Thumbnails, m_SelectSlotObj)
};

/// A long row: its cells, then the name of its first item, whether the character can put it on, and its first two
/// main options.
class CUIItemScrollViewLongItem : public CUIItemScrollViewItem {
public:
    REFLECT_NESTED_ENUM(UI_EQUIP_ITEM_CONDITION, int, NOT_EQUIP_ITEM, NOT_EQUIP_HERO, NOT_EQUIP_CLASS, NOT_EQUIP_LEVEL,
                        NOT_EQUIP_TRUST, EQUIPED, SUCCESS)

    void UpdateSlot(Shared<IScrollViewData> data) override;
    void SetSelect(bool selected, int cell) override;
    void SetData(const Shared<CItem>& item, int64_t characterUID);

    static UI_EQUIP_ITEM_CONDITION GetEquipContditionCheck(const CItem& item, const Shared<CCharacterData>& character);
    static std::string GetEquipConditionText(UI_EQUIP_ITEM_CONDITION condition);

    /// Shows the item's information without its buttons.
    void OnLongClick();

    static const Color s_EquipTextColor;
    static const Color s_NotEquipTextColor;

private:
    void SetMainOptionLine(int line, Handle<Text> name, Handle<Text> value);

    Handle<Text> m_NameText;
    Handle<Text> m_EquipConditionText;
    Handle<Text> m_EquipConditionDetailText;
    Handle<Text> m_Main1Text;
    Handle<Text> m_MainValue1Text;
    Handle<Text> m_Main2Text;
    Handle<Text> m_MainValue2Text;
    Shared<CItem> m_Item;

    REFLECT(CUIItemScrollViewLongItem, Optional(m_NameText), Optional(m_EquipConditionText),
            Optional(m_EquipConditionDetailText), Optional(m_Main1Text), Optional(m_MainValue1Text),
            Optional(m_Main2Text), Optional(m_MainValue2Text), OnLongClick)
};
