#pragma once

#include "data/items/item_growth_records.h"
#include "data/table.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CUIButton;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class Slider;
class Text;

/// The sums of one page of the merge window: how many operations the owned stack allows and what a count of them
/// costs and gives. Kept apart from the window so that the rules can be checked without one.
struct ItemMergeCount {
    /// Most operations sent in one request.
    static constexpr int m_nCountCap = 999;

    /// Operations that `owned` units allow at `perOperation` units each, at most `m_nCountCap`.
    static int Limit(int64_t owned, int perOperation);
    /// The slider's value as a count: rounded to the nearest whole number (halves to even), within the limits.
    static int FromSlider(float value, int minCount, int maxCount);
};

/// Turns stackable materials into the next step of their family, or splits a higher step into the one below. The
/// steps of a family (three at most) stand side by side; the player picks one and how many times to do it.
class CUIItemMerge : public PopupWindow {
public:
    /// Most operations in one request.
    static constexpr int m_nCountCap = ItemMergeCount::m_nCountCap;

    /// Opens on a material's family; `onUpdate` hears the result's templet after each merge.
    void Open(int templetID, std::function<void(int)> onUpdate = {});

    void SwitchMergeMode();
    void SwitchDissolveMode();
    void OnClickTab(int index);
    void OnClickSlot(int index);
    void OnChangeValue(float value);
    void OnClickLeftCount() { SetCount(std::max(m_nCurrentCount - 1, m_nMinCount())); }
    void OnClickRightCount() { SetCount(std::min(m_nCurrentCount + 1, m_nMaxCount)); }
    void OnClickMinCount() { SetCount(m_nMinCount()); }
    void OnClickMaxCount() { SetCount(m_nMaxCount); }
    void OnClickConfirm();
    void OnClickCancel() { Close(); }

    bool IsMergeMode() const { return m_bMergeMode; }
    int TargetID() const { return m_nTargetId; }
    int CurrentCount() const { return m_nCurrentCount; }
    int MaxCount() const { return m_nMaxCount; }
    const Row<CItemMergeTemplet>& Selected() const { return Templet; }
    const RowList<CItemMergeTemplet>& Chain() const { return m_MergeList; }

protected:
    void OnClose() override;

private:
    int m_nMinCount() const { return m_nMaxCount > 0 ? 1 : 0; }
    void ShowOpening();
    void SetData(int templetID);
    void SetMergePage(int templetID);
    int LimitOf(const CItemMergeTemplet& row);
    void SetCount(int count);
    void UpdateCount(int count);
    Routine CoMerge();

    Handle<CUIToggleGroup> m_TabToggleGroup;
    std::vector<Handle<CUIButton>> m_ItemButtons;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemLists;
    std::vector<Handle<Node>> m_ItemSelectObjects;
    Handle<CUIItemThumbnailSlot> m_MaterialItem;
    Handle<CUIItemThumbnailSlot> m_TargetItem;
    Handle<Text> m_MaterialName;
    Handle<Text> m_TargetName;
    Handle<Text> m_PriceText;
    Handle<CUIButton> m_ConfirmButton;
    Handle<Text> m_ConfirmText;
    Handle<Text> m_MultiCurrentCountText;
    Handle<Text> m_MergeDescText;
    Handle<Slider> m_MultiCountSlider;
    Handle<Node> m_MoveEffectObject;
    Handle<Node> m_EndEffectObject;

    RowList<CItemMergeTemplet> m_MergeList;
    Row<CItemMergeTemplet> Templet;
    std::function<void(int)> m_UIUpdateAction;
    int m_nCurrentCount = 0;
    int m_nMaxCount = 0;
    int m_nPriceValue = 0;
    int m_nChangeValue = 0;
    int m_nResultValue = 0;
    int64_t m_nMyCount = 0;
    int64_t m_nItemUID = 0;
    int m_nTargetId = 0;
    bool m_bMergeMode = true;

    REFLECT(CUIItemMerge, m_TabToggleGroup, m_ItemButtons, m_ItemLists, m_ItemSelectObjects, m_MaterialItem,
            m_TargetItem, m_MaterialName, m_TargetName, m_PriceText, m_ConfirmButton, m_ConfirmText,
            m_MultiCurrentCountText, m_MergeDescText, m_MultiCountSlider, m_MoveEffectObject, m_EndEffectObject,
            SwitchMergeMode, SwitchDissolveMode, OnClickTab, OnClickSlot, OnChangeValue, OnClickLeftCount,
            OnClickRightCount, OnClickMinCount, OnClickMaxCount, OnClickConfirm, OnClickCancel)
};
