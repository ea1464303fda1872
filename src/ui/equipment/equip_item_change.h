#pragma once

#include "data/enums/item_enums.h"
#include "engine/scene/behaviour.h"
#include "ui/display/item_names.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <functional>
#include <vector>

class CCharacterData;
class CFilterResult;
class CItem;
class CUIButton;
class CUIItemScrollView_Legacy;
class CUIItemToolTip;
class CUIToggle;
class CUIToggleGroup;
class Text;

namespace EquipItemChangeRules {

/// Why the character cannot wear the item, first reason first; `SUCCESS` when it can put it on now.
CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION Condition(const CItem& item,
                                                             const Shared<CCharacterData>& character);

/// What the two buttons offer for a chosen candidate.
struct Buttons {
    bool EquipShown = false;
    bool EquipInteractable = false;
    bool UnequipShown = false;
    /// "Equip" for an empty slot, "Change" over a worn piece.
    std::string EquipKey;
};
Buttons ButtonsFor(CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION condition, int64_t currentItemUID,
                   int64_t candidateWearerUID);

}  // namespace EquipItemChangeRules

/// The candidates of the change window: owned equipment of one slot, through the panel's own filter.
class CUIEquipItemList : public Behaviour {
public:
    CUIEquipItemList();

    /// The candidates for an empty slot of the character.
    void SetData(ITEM_SUB_TYPE subType, int64_t characterUID, bool lockCheck);
    /// The candidates that could take the place of a worn item.
    void SetData(int64_t selectedItemUID);
    void Close();
    void ClearFilter();
    void RefreshFilter();
    void OnRefresh();
    void OnClickFilter();

    const Shared<CFilterResult>& Filter() const { return m_FilterResult; }
    Handle<CUIItemScrollView_Legacy> List() const { return m_EquipItemScrollView; }

    std::function<void(int64_t uid)> SelectCallBack;
    std::function<void()> CloseCallBack;

private:
    void Initialize();
    void UpdateFilter(ITEM_SUB_TYPE subType);

    Handle<CUIItemScrollView_Legacy> m_EquipItemScrollView;
    Handle<CUIButton> m_FilterButton;
    Handle<Node> m_FilterOnObject;
    Handle<Node> m_EmptyObject;
    ITEM_SUB_TYPE m_eCurrentSubType = ITEM_SUB_TYPE::ITS_NONE;
    bool m_bInitialized = false;
    Shared<CFilterResult> m_FilterResult;

    REFLECT(CUIEquipItemList, m_EquipItemScrollView, m_FilterButton, m_FilterOnObject, Optional(m_EmptyObject),
            OnClickFilter)
};

/// One slot of one hero: the piece worn there beside a candidate from the list, with equip and take-off buttons. The
/// tabs move between the hero's slots.
///
///     CUIManager::Instance().GetUI<CUIEquipItemChange>()->Open(wornUID, hero->UID, ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
class CUIEquipItemChange : public CUIWindow {
public:
    void Open(int64_t currentItemUID, int64_t characterUID, ITEM_SUB_TYPE subType);

    void OnTabClick(int subType);
    void OnEquipSelectCallBack(int64_t uid);
    void SetEquipCondition(CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION condition, int64_t wearerUID);
    void OnClickEquip();
    void OnClickChangeItem(int64_t itemUID, int64_t characterUID);
    void OnClickUnEquipItem(int64_t itemUID);
    void OnClickUnEquip() { OnClickUnEquipItem(m_nChangeItemUID); }
    void OnGrowthItem(int64_t itemUID);
    void OnClickGemEquip(int64_t itemUID);
    void OnClickChangeItemEquipLock(int64_t itemUID);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;

    int64_t CharacterUID() const { return m_nCharacterUID; }
    int64_t CurrentItemUID() const { return m_nCurrItemUID; }
    int64_t ChangeItemUID() const { return m_nChangeItemUID; }
    ITEM_SUB_TYPE SubType() const { return m_eSubType; }

protected:
    void OnAwake() override {
        CUIWindow::OnAwake();
        OnInitialized();
    }
    void OnOpen() override;
    void OnClose() override;

private:
    void OnInitialized();
    Shared<CCharacterData> Character() const;

    Handle<CUIItemToolTip> m_CurrentItemToolTip;
    Handle<CUIItemToolTip> m_ChangeItemToolTip;
    Handle<CUIEquipItemList> m_EquipItemList;
    Handle<CUIButton> m_EquipButton;
    Handle<Text> m_EquipBtnText;
    Handle<CUIButton> m_UnEquipButton;
    Handle<CUIToggleGroup> m_EquipTypeToggleGroup;
    Handle<CUIToggleGroup> m_SpecialEquipTypeToggleGroup;
    Handle<Node> m_Tab1Obj;
    Handle<Node> m_Tab2Obj;
    std::vector<Handle<CUIToggle>> m_ToggleTabs;
    std::vector<Handle<CUIToggle>> m_SpecialToggleTabs;
    bool m_bInit = false;
    int64_t m_nCharacterUID = 0;
    int64_t m_nCurrItemUID = 0;
    int64_t m_nChangeItemUID = 0;
    int64_t m_nChangeItemCharacterUID = 0;
    ITEM_SUB_TYPE m_eSubType = ITEM_SUB_TYPE::ITS_EQUIP_WEAPON;

    REFLECT(CUIEquipItemChange, m_CurrentItemToolTip, m_ChangeItemToolTip, m_EquipItemList, m_EquipButton,
            m_EquipBtnText, m_UnEquipButton, m_EquipTypeToggleGroup, m_SpecialEquipTypeToggleGroup, m_Tab1Obj,
            m_Tab2Obj, OnClickEquip, OnClickUnEquip)
};
