#pragma once

#include "data/enums/item_kind_enums.h"
#include "data/items/item_growth_records.h"
#include "features/item_growth/growth_rules.h"
#include "ui/item_growth/growth_panel.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CItem;
class CItemSubOptionData;
class CUIToggleGroup;
class CUIItemThumbnailSlot;
class Image;
class Text;

/// One substat row: its stat, value and level steps, or a locked place where reforging may still add one.
class CUIItemOptionChangeOptionItem : public Behaviour {
public:
    /// The item's substat at `index`, marked when it is the chosen one; a tap reports the index.
    void SetData(const CItem& item, int index, int selectedIndex, std::function<void(int)> onClick);
    /// For the popups: a substat on its own, at its base level only with `baseOnly`.
    void SetData(const CItemSubOptionData& option, bool baseOnly);
    void SetLock();
    void SetActiveSelectLock(bool mark, bool icon);
    /// The padlock closing on a place that a reroll has just fixed.
    void SetActiveLockEffect(bool active);
    void SetSelected(bool selected);
    void OnClick();

private:
    void Draw(const CItemSubOptionData& option);

    Handle<Image> m_IconImage;
    Handle<Node> m_OpenObecjt;
    Handle<Node> m_LockObecjt;
    Handle<Node> m_SelectLockObject;
    Handle<Node> m_LockIconObject;
    Handle<Node> m_LockEffectObject;
    std::vector<Handle<Image>> m_GaugeImages;
    Handle<Text> m_TitleText;
    Handle<Text> m_ValueText;
    Handle<Node> m_SelectObject;
    std::function<void(int)> m_OnClickItem;
    int m_nIndex = -1;
    bool m_bBase = false;

    REFLECT(CUIItemOptionChangeOptionItem, m_IconImage, m_OpenObecjt, m_LockObecjt, m_SelectLockObject,
            m_LockIconObject, Optional(m_LockEffectObject), m_GaugeImages, m_TitleText, m_ValueText, m_SelectObject,
            OnClick)
};

/// The old substats beside the new ones after a reroll. It cannot be closed without a choice, and stays up until the
/// choice has been taken by the server, so that a reroll is never lost.
class CUIItemSubOptionSelectChangePopup : public Behaviour {
public:
    void Open(const CItem& item, bool allChanged, const std::vector<Shared<CItemSubOptionData>>& oldList,
              const std::vector<Shared<CItemSubOptionData>>& newList, std::function<void(bool)> onSelect);
    void Hide() { GetNode()->SetActive(false); }
    void OnClickOld();
    void OnClickNew();
    void OnClickClose();

    int SelectIndex() const { return m_nSelectIndex; }

private:
    void Mark(int index);

    std::vector<Handle<CUIItemOptionChangeOptionItem>> m_OldSubOptionItems;
    std::vector<Handle<CUIItemOptionChangeOptionItem>> m_NewSubOptionItems;
    std::vector<Handle<Node>> m_SelectObjects;
    std::function<void(bool)> m_OnSelectChange;
    int m_nSelectIndex = -1;

    REFLECT(CUIItemSubOptionSelectChangePopup, m_OldSubOptionItems, m_NewSubOptionItems, m_SelectObjects, OnClickOld,
            OnClickNew, OnClickClose)
};

/// A stat that a reroll can give, and whether the item has it already.
struct CItemSubOptionChangeData {
    int m_nStatID = 0;
    bool m_bIsHaveStat = false;
};

class CUIItemSubOptionChangeStatPoolScrollCell : public CUIReuseCell<CItemSubOptionChangeData> {
public:
    void UpdateContent(const CItemSubOptionChangeData& data) override;

private:
    Handle<Text> m_TitleText;
    Handle<Text> m_ValueText;
    Color m_NormalColor = Color::White;
    Color m_HaveStatColor = Color::FromRgb(0x4FD1E8);

    REFLECT(CUIItemSubOptionChangeStatPoolScrollCell, m_TitleText, m_ValueText, m_NormalColor, m_HaveStatColor)
};

class CUIItemSubOptionChangeStatPoolScrollView : public CUIReuseScrollView<CItemSubOptionChangeData> {
    REFLECT(CUIItemSubOptionChangeStatPoolScrollView)
};

/// What a reroll can roll for the item, with the range of each.
class CUIItemSubOptionChangeStatPoolPopup : public Behaviour {
public:
    void Open(const CItem& item);
    void OnClickClose() { GetNode()->SetActive(false); }

    static std::vector<CItemSubOptionChangeData> PoolOf(const CItem& item);

private:
    Handle<CUIItemSubOptionChangeStatPoolScrollView> m_ScrollView;

    REFLECT(CUIItemSubOptionChangeStatPoolPopup, m_ScrollView, OnClickClose)
};

/// The substat tab: all four rerolled, or one chosen place, which stays the only one from its first reroll on. A roll
/// is paid for first and decided after, in the comparison; one left undecided comes back at the next sign-in.
class CUIItemOptionChange : public CUIItemGrowthPanel {
public:
    static constexpr uint8_t CHANGE_ALL_ID = SubOptionRules::CHANGE_ALL_ID;

    void Open(int64_t itemUID);
    void Close();
    void SetItem(int64_t itemUID);
    void SetGrowthItem(int64_t itemUID);

    void OnClickAllChange() { SetUI(ChangeType::COT_ALL); }
    void OnClickSelectChange() { SetUI(ChangeType::COT_SELECT); }
    void OnClickOptionItem(int index);
    Routine OnClickChangeButton();
    void OnClickRateInfo();
    /// The help article on what a reroll may give.
    void OnClickProb();
    void OnClickLeftMoveItem() { MoveItem(-1); }
    void OnClickRightMoveItem() { MoveItem(1); }

    ChangeType Type() const { return m_eOptionChangeType; }
    int SelectedSlot() const { return m_nTempSelectIndex; }

protected:
    void OnCreated() override;

private:
    void SetUI(ChangeType type);
    Routine Roll(uint8_t slot);
    void ShowChangeInfo(uint8_t slot, const std::vector<WSSubOption>& rolled);
    Routine Decide(bool takeNew);
    Routine Finish(int64_t itemUID);
    void MoveItem(int step);

    Handle<CUIItemSubOptionSelectChangePopup> m_SelectChangePopup;
    Handle<CUIItemSubOptionChangeStatPoolPopup> m_StatPoolPopup;
    Handle<CUIItemThumbnailSlot> m_TargetItemSlot;
    Handle<CUIItemThumbnailSlot> m_ResourceItemSlot;
    Handle<CUIToggleGroup> m_Toggle;
    Handle<Node> m_AllObject;
    Handle<Node> m_SelectObject;
    std::vector<Handle<CUIItemOptionChangeOptionItem>> m_AllOptionItems;
    std::vector<Handle<CUIItemOptionChangeOptionItem>> m_SelectOptionItems;
    Handle<Text> m_CostText;
    Handle<Text> m_TypeNoticeText;
    /// Played over the item once a roll is paid for.
    Handle<Node> m_ChangeEffectObject;
    Handle<Node> m_LeftMoveObject;
    Handle<Node> m_RightMoveObject;

    Shared<CItem> m_Item;
    int m_nTempSelectIndex = 0;
    int m_nOriginSelectIndex = CHANGE_ALL_ID;
    Row<CItemOptionChangeTemplet> m_AllChangeTemplet;
    Row<CItemOptionChangeTemplet> m_SelectChangeTemplet;
    ChangeType m_eOptionChangeType = ChangeType::COT_ALL;
    int m_nResetItemID = 0;
    int m_nResetItemCount = 0;
    int m_nHaveItemCount = 0;
    int64_t m_nHaveItemUID = 0;
    int m_nCost = 0;
    bool m_bIndexChangeEnable = true;
    int m_nOldSelectSubOptionNum = 0;
    bool m_bDeciding = false;

    REFLECT(CUIItemOptionChange, m_SelectChangePopup, m_StatPoolPopup, m_TargetItemSlot, m_ResourceItemSlot, m_Toggle,
            m_AllObject, m_SelectObject, m_AllOptionItems, m_SelectOptionItems, m_CostText, m_TypeNoticeText,
            Optional(m_ChangeEffectObject), m_LeftMoveObject, m_RightMoveObject, OnClickAllChange, OnClickSelectChange,
            OnClickChangeButton, OnClickRateInfo, OnClickProb, OnClickLeftMoveItem, OnClickRightMoveItem)
};
