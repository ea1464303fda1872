#pragma once

#include <set>

#include "features/item_growth/growth_rules.h"
#include "ui/display/display_item.h"
#include "ui/item_growth/growth_panel.h"

#include <functional>
#include <vector>

class CItem;
class CUIButton;
class CPointerDownUpHandler;
class CTweenGroupPlayer;
class CUIItemScrollView;
class CUIEquipmentSetText;
class CUIItemStatText;
class CUIItemUniqueOptionText;
class CUIItemThumbnailSlot;
class Text;

/// One of the four places a chosen material sits in. A tap gives one unit back; holding it opens the unit's card.
class CUIBreakLimitMaterial : public Behaviour {
public:
    /// Shows a chosen stack: materials with the units chosen, a spare piece without a count.
    void Set(const Shared<CUIDisplayItem>& entry);
    void Reset();
    /// The glow of the material flowing into the piece, only over a filled place.
    void ShowEffect(bool show);
    bool IsSet() const { return m_bSet; }
    int64_t ItemUID() const { return m_ItemUID; }

    void OnClickSlot() {
        if (m_OnClick) m_OnClick();
    }
    void OnLongPushSlot() {
        if (m_OnLongPush) m_OnLongPush();
    }

    std::function<void()> m_OnClick;
    std::function<void()> m_OnLongPush;

protected:
    void OnCreated() override;

private:
    /// The place's own tap and hold, which its template wires to `OnClickSlot` and `OnLongPushSlot`. Found on the
    /// node rather than bound: the thumbnail inside binds a button of that name to the nearest holder of one.
    Handle<CUIButton> m_Button;
    Handle<CPointerDownUpHandler> m_Handler;
    Handle<CUIItemThumbnailSlot> m_Thumbnail;
    Handle<Node> m_MeterialMoveEffectObject;
    bool m_bSet = false;
    int64_t m_ItemUID = 0;

    REFLECT(CUIBreakLimitMaterial, m_Thumbnail, Optional(m_MeterialMoveEffectObject), OnClickSlot, OnLongPushSlot)
};

/// The breakthrough tab: up to four levels, each paid with one unit of a breakthrough material or a spare of the same
/// family, whose own breakthroughs come along. The player is asked first when something would be wasted.
class CUIItemBreakLimit : public CUIItemGrowthPanel {
public:
    static constexpr int m_nSlotCount = BreakLimitRules::MAX_COUNT;

    void Open(int64_t itemUID);
    void Close();
    void SetItem(int64_t itemUID);
    void SetGrowthItem(int64_t itemUID);

    void OnClickMultiItemSlot(const Shared<CUIDisplayItem>& entry);
    void OnClickRegisterMaterialSlot(int slot);
    /// Holding a listed candidate or a filled place opens the unit's card; a spare's card can lock it.
    void OnLongPushItemInfo(int64_t uid);
    void OnLongPushSlotInfo(int slot);
    void OnLongPushTargetItemInfo();
    Routine OnClickEnchant();
    void OnClickLeftMoveItem() { MoveItem(-1); }
    void OnClickRightMoveItem() { MoveItem(1); }

    /// Chosen units per stack, in the order chosen.
    const std::vector<std::pair<int64_t, int>>& Chosen() const { return m_MaterialDic; }
    int AddBreakCount() const { return m_nAddBreakCount; }
    int64_t Price() const { return m_nPrice; }

protected:
    void OnCreated() override;

private:
    /// Binds the list, the places and the piece once, before the first item is shown.
    void Init();
    bool EnableAddMaterial() const;
    void UpdateBreakLimitAddCount();
    void UpdateScrollList();
    void FillCandidates();
    std::vector<BreakLimitMaterial> ChosenMaterials() const;
    void MoveItem(int step);
    int* CountOf(int64_t uid);

    Handle<Node> m_ItemListRoot;
    Handle<Node> m_NoneListRoot;
    Handle<Node> m_MaterialRoot;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Handle<Text> m_ResultBreakCount;
    Handle<Text> m_MaterialCount;
    std::vector<Handle<CUIItemStatText>> m_ChangeOptionTexts;
    Handle<CUIItemUniqueOptionText> m_UniqueOption;
    Handle<CUIEquipmentSetText> m_SetOptionText;
    Handle<CUIButton> m_ButtonBreakLimit;
    Handle<Text> m_Price;
    Handle<CUIItemScrollView> m_ScrollView;
    std::vector<Handle<CUIBreakLimitMaterial>> m_RegisterMaterials;
    Handle<CPointerDownUpHandler> m_TargetPointerDownUpHandler;
    std::vector<Handle<Node>> m_MaxValueObjs;
    Handle<Node> m_LeftMoveObject;
    Handle<Node> m_RightMoveObject;
    /// Played over the piece while the limit breaks, and when it has broken.
    Handle<Node> m_ProgressEffectObject;
    Handle<Node> m_EndEffectObject;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

    Shared<CItem> m_TargetItem;
    std::vector<std::pair<int64_t, int>> m_MaterialDic;
    int m_nAddBreakCount = 0;
    int64_t m_nPrice = 0;
    /// The chosen UIDs, as the list is given them for its marks.
    std::set<int64_t> m_UIDSet;
    /// One entry a chosen stack, in the order of the places.
    std::vector<Shared<CUIDisplayItem>> m_RegisterItemList;
    bool m_bInteractable = true;
    bool m_bInit = false;
    /// Empty lines that the list adds after the candidates.
    int m_FillEmptyLine = 0;
    int64_t ItemUID = 0;
    int ItemID = 0;

    REFLECT(CUIItemBreakLimit, m_ItemListRoot, m_NoneListRoot, m_MaterialRoot, m_ItemThumbnail, m_ResultBreakCount,
            m_MaterialCount, m_ChangeOptionTexts, Optional(m_UniqueOption), Optional(m_SetOptionText),
            m_ButtonBreakLimit, m_Price, m_ScrollView, m_RegisterMaterials, Optional(m_TargetPointerDownUpHandler),
            m_MaxValueObjs, m_LeftMoveObject, m_RightMoveObject, Optional(m_ProgressEffectObject),
            Optional(m_EndEffectObject), Optional(m_TweenGroupPlayer), Optional(m_FillEmptyLine), OnClickEnchant,
            OnClickLeftMoveItem, OnClickRightMoveItem, OnLongPushTargetItemInfo)
};
