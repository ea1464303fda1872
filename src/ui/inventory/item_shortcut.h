#pragma once

#include "data/enums/item_enums.h"
#include "data/enums/menu_enums.h"
#include "engine/scene/behaviour.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_scroll_view.h"

#include <string>
#include <vector>

class CUIButton;
class Text;
struct CItemShortcutTemplet;

/// One place where something is obtained: a destination screen, and for the places that drop it the very dungeon,
/// level or floor.
struct ItemShortcutData {
    int ShortcutID = 0;
    int Value = 0;  ///< The dungeon, level or floor handed to the destination; 0 when none.
    std::string Name;
    bool IsLock = false;
    std::string CustomText;  ///< Replaces every other label.
};

class CUIItemShortcutScrollView : public CUIReuseScrollView<ItemShortcutData> {
    REFLECT(CUIItemShortcutScrollView)
};

/// Goes to a shortcut's destination, or tells what still locks it.
void MoveToShortcut(MENU_STATE destination, int value);

/// A place of the where-to-obtain list: the dungeon or floor itself, locked while the player cannot enter it.
class CUIItemShortcutDetailScrollCell : public CUIReuseCell<ItemShortcutData> {
public:
    void UpdateContent(const ItemShortcutData& entry) override;
    void OnClickMoveButton();

private:
    Handle<Text> m_NameText;
    Handle<Node> m_LockObj;
    Handle<CUIButton> m_MoveButton;
    ItemShortcutData m_Entry;
    MENU_STATE m_Destination{};

    REFLECT(CUIItemShortcutDetailScrollCell, m_NameText, m_LockObj, m_MoveButton, OnClickMoveButton)
};

/// A destination screen under an item's card.
class CUIItemShortcutScrollCell : public CUIReuseCell<ItemShortcutData> {
public:
    void UpdateContent(const ItemShortcutData& entry) override;
    void OnClickMoveButton();

private:
    Handle<Text> m_NameText;
    Handle<CUIButton> m_MoveButton;
    MENU_STATE m_Destination{};

    REFLECT(CUIItemShortcutScrollCell, m_NameText, m_MoveButton, OnClickMoveButton)
};

/// Where something is obtained, each destination spread into the dungeons, levels and floors that give it.
class CUIItemShortcutDetailPopup : public PopupWindow, public IWindowResult<> {
public:
    /// The character whose pieces have entries of their own in the recruit and tower destinations.
    static constexpr int SIGMA_PIECE_ID = 2000052;

    Shared<WindowResult<>> Open(int itemID, REWARD_ITEM_TYPE type);
    static std::vector<ItemShortcutData> EntriesOf(int itemID, REWARD_ITEM_TYPE type);
    /// The entries of one destination of the group of `typeID`.
    static std::vector<ItemShortcutData> GetShortcutList(const CItemShortcutTemplet& shortcut, int itemID,
                                                         REWARD_ITEM_TYPE type, int typeID);

    void OnClickClose() { Close(); }

protected:
    void OnClose() override { m_Result->Done(); }

private:
    Handle<CUIItemShortcutScrollView> m_ScrollView;
    Handle<Node> m_EmptyObj;
    int m_CurrentItemID = 0;

    REFLECT(CUIItemShortcutDetailPopup, m_ScrollView, m_EmptyObj, OnClickClose)
};
