#pragma once

#include "base/pointers.h"
#include "data/enums/item_enums.h"
#include "ui/framework/window.h"
#include "ui/lists/character_select_scroll_view.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CUICharacterToolTip;
class CUIDisplayItem;
class CUIItemThumbnailSlot;
class CUIItemToolTip;
class CUIToggle;
class Text;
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

/// An entry of the preview: its thumbnail, its name and either its main stats or the count.
class CUIPreviewScrollCell : public CUIReuseCell<CUIPreviewScrollCellData>, public IReuseCellSelect {
public:
    void UpdateContent(const CUIPreviewScrollCellData& data) override;
    void UpdateSelection() override;
    void Release() override;

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Text> m_ItemNameText;
    Handle<Text> m_ItemStatText;
    Handle<Text> m_InfoCountText;
    Handle<Text> m_ItemCountText;
    Handle<Node> m_SelectImage;

    REFLECT(CUIPreviewScrollCell, m_ItemThumbnailSlot, m_ItemNameText, m_ItemStatText, m_InfoCountText, m_ItemCountText,
            m_SelectImage)
};

class CUIPreviewScrollView : public CUIReuseScrollView<CUIPreviewScrollCellData> {
public:
    int Selected = 0;

protected:
    void InitializeCell(Handle<CUIReuseCell<CUIPreviewScrollCellData>> cell) override;

    REFLECT(CUIPreviewScrollView)
};

/// What a box may give, before it is opened: items beside an item card, or characters beside a character card, by
/// the kind of the box's last reward entry.
class CUIItemPreviewPopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(int itemTempletID);

    void OnClickCancel() { Close(); }
    /// Leaves for the gem screens.
    void OnClickGemManage();
    void SelecteItem(int index);
    void OnClickCharacter(int characterID);

    REWARD_ITEM_TYPE CurrentRewardItemType() const { return m_eCurrentRewardItemType; }
    const std::vector<CUIPreviewScrollCellData>& ItemEntries() const { return m_ItemEntries; }
    const std::vector<CCharacterSelectItemData>& CharacterEntries() const { return m_SelectCharacterDataList; }

    /// The count text of an item entry: one number, or the range.
    static std::string CountText(int minimum, int maximum);

protected:
    void OnAwake() override;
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
    std::vector<CUIPreviewScrollCellData> m_ItemEntries;
    int m_SelectedDataIndex = 0;

    REFLECT(CUIItemPreviewPopup, m_ItemSelectObj, m_ItemToolTip, m_ItemPreviewScrollView, m_CharacterSelectObj,
            m_CharacterToolTip, m_CharacterScrollView, m_CharacterCheckToggle, OnClickCancel, OnClickGemManage)
};
