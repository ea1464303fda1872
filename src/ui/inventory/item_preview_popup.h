#pragma once

#include "base/pointers.h"
#include "data/enums/item_enums.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/lists/character_select_scroll_view.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CUICharacterToolTip;
class CUIDisplayItem;
class CUIItemStatText;
class CUIItemThumbnailSlot;
class CUIItemToolTip;
class CUIToggle;
class Text;
struct CItemTemplet;
struct CRewardGroupTemplet;

/// One item entry of a box's preview.
struct CUIPreviewScrollCellData {
    /// The entry chosen last, as told to every entry; -1 before any was.
    int m_SelecteIndex = -1;
    Shared<CUIDisplayItem> m_DisplayItem;
};

class CUIPreviewScrollCellDataBuilder {
public:
    CUIPreviewScrollCellDataBuilder& SetSelectedIndex(int index) {
        m_PreviewScrollCellData.m_SelecteIndex = index;
        return *this;
    }
    CUIPreviewScrollCellDataBuilder& SetDisplayItem(Shared<CUIDisplayItem> item) {
        m_PreviewScrollCellData.m_DisplayItem = std::move(item);
        return *this;
    }
    CUIPreviewScrollCellData Build() const { return m_PreviewScrollCellData; }

private:
    CUIPreviewScrollCellData m_PreviewScrollCellData;
};

/// An entry of the preview: its thumbnail, its name and either its main stats or the count. A tap tells the popup
/// through the window manager's events, with the entry and its place in the list.
class CUIPreviewScrollCell : public CUIReuseCell<CUIPreviewScrollCellData> {
public:
    void UpdateContent(const CUIPreviewScrollCellData& data) override;
    void Release() override;
    void OnClickItem();

private:
    void ShowMainStats(const CItemTemplet& templet, int expansionID);

    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Text> m_ItemNameText;
    std::vector<Handle<CUIItemStatText>> m_ItemStatTexts;
    Handle<Text> m_InfoCountText;
    Handle<Text> m_ItemCountText;
    Handle<Node> m_SelectImage;
    Row<CItemTemplet> m_ItemTemplet;
    CUIPreviewScrollCellData m_Data;

    REFLECT(CUIPreviewScrollCell, m_ItemThumbnailSlot, m_ItemNameText, m_ItemStatTexts, m_InfoCountText,
            m_ItemCountText, m_SelectImage, OnClickItem)
};

class CUIPreviewScrollView : public CUIReuseScrollView<CUIPreviewScrollCellData> {
    REFLECT(CUIPreviewScrollView)
};

/// What a box may give, before it is opened: items beside an item card, or characters beside a character card, by
/// the kind of the box's last reward entry.
class CUIItemPreviewPopup : public PopupWindow, public IWindowResult<bool>, public IEventHandler {
public:
    Shared<WindowResult<bool>> Open(int itemTempletID);

    void OnClickCancel() { Close(); }
    void Close() override;
    /// Leaves for the gem screens.
    void OnClickGemManage();
    /// Chooses the entry at the place that it carries, and tells every entry of it.
    void SelecteItem(const CUIPreviewScrollCellData& entry);
    /// The character list's click action.
    void OnClickCharacter(const CCharacterSelectItemData& entry) { OnClickCharacter(entry.m_CharacterID); }
    void OnClickCharacter(int characterID);
    /// A tapped entry, while the popup is open.
    void HandleEvent(IEventType type, const EventArgs& args) override;

    REWARD_ITEM_TYPE CurrentRewardItemType() const { return m_eCurrentRewardItemType; }
    const std::vector<CUIPreviewScrollCellData>& ItemEntries() const { return *m_ItemEntries; }
    const std::vector<CCharacterSelectItemData>& CharacterEntries() const { return m_SelectCharacterDataList; }

    /// The count text of an item entry: one number, or the range.
    static std::string CountText(int minimum, int maximum);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetItemDatas(const CRewardGroupTemplet& entry);
    CUIPreviewScrollCellData Entry(Shared<CUIDisplayItem> item) const;

    Handle<Node> m_ItemSelectObj;
    Handle<CUIItemToolTip> m_ItemToolTip;
    Handle<CUIPreviewScrollView> m_ItemPreviewScrollView;
    Handle<Node> m_CharacterSelectObj;
    Handle<CUICharacterToolTip> m_CharacterToolTip;
    Handle<CUICharacterSelectScrollView> m_CharacterScrollView;
    Handle<CUIToggle> m_CharacterCheckToggle;

    REWARD_ITEM_TYPE m_eCurrentRewardItemType = REWARD_ITEM_TYPE::RIT_NONE;
    std::vector<int> m_ItemIDList;
    std::vector<int> m_RewardGroupExpansionIDList;
    std::vector<CCharacterSelectItemData> m_SelectCharacterDataList;
    /// Shared with the preview list, so that a choice reaches every entry that it shows.
    Shared<std::vector<CUIPreviewScrollCellData>> m_ItemEntries = MakeShared<std::vector<CUIPreviewScrollCellData>>();
    int m_SelectedDataIndex = 0;

    REFLECT(CUIItemPreviewPopup, m_ItemSelectObj, m_ItemToolTip, m_ItemPreviewScrollView, m_CharacterSelectObj,
            m_CharacterToolTip, m_CharacterScrollView, m_CharacterCheckToggle, OnClickCancel, OnClickGemManage)
};
