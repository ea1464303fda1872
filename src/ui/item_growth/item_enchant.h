#pragma once

#include "base/ordered_map.h"
#include "features/item_growth/growth_rules.h"
#include "ui/display/display_item.h"
#include "ui/item_growth/growth_panel.h"

#include <vector>

class CFilterResult;
class CItem;
class CTweenGroupPlayer;
class CUIButton;
class CUIItemScrollView;
class CUIItemStatText;
class CUIItemThumbnailSlot;
class Slider;
class Text;

/// The enchant tab: whetstones and spare equipment turned into enchant experience, eight stacks at most. Auto select
/// fills the gap by itself, in the order the player switches; the stacks the player chose stay.
class CUIItemEnchant : public CUIItemGrowthPanel {
public:
    static constexpr int MAX_SLOT_COUNT = EnchantSelection::MAX_SLOT_COUNT;

    void Open(int64_t itemUID);
    void Close(bool isFilterClear);
    void SetItem(int64_t itemUID);
    void Refresh();
    void SetGrowthItem(int64_t itemUID);

    void OnClickItemSlot(const Shared<CUIDisplayItem>& entry);
    void OnClickMaterialSlot(const Shared<CUIDisplayItem>& entry);
    /// Held: a piece of equipment opens its card, where it can be locked; a material goes on being added.
    void OnLongClickItemSlot(const Shared<CUIDisplayItem>& entry);
    /// Held: a chosen piece opens its card without buttons, a material goes on being taken out.
    void OnLongClickMaterialSlot(const Shared<CUIDisplayItem>& entry);
    Routine OnClickEnchant();
    void OnClickAuto();
    void OnClickChangeAutoMaterialItemOrder();
    /// Narrows and orders the spare equipment among the candidates; the chosen stacks stay chosen.
    void OnClickFilter();
    void LeftMoveItem() { MoveItem(-1); }
    void RightMoveItem() { MoveItem(1); }

    const EnchantSelection& Selection() const { return m_Selection; }
    const std::vector<EnchantMaterial>& Candidates() const { return m_Candidates; }

protected:
    void OnCreated() override;

private:
    void BuildCandidates();
    void UpdateSlots();
    void UpdateSlider(int exp, int addExp, bool endAnimation);
    Routine PlayEnchantEnd();
    void MoveItem(int step);
    const EnchantMaterial* CandidateOf(int64_t uid) const;
    void RefreshLocks();

    Handle<CUIItemScrollView> m_ScrollView;
    Handle<CUIItemScrollView> m_MaterialScrollView;
    std::vector<Handle<CUIItemStatText>> m_ItemStatTexts;
    Handle<CUIItemThumbnailSlot> m_ThumbnailSlot;
    Handle<Text> m_CurrentLevelText;
    Handle<Text> m_MaxLevelText;
    Handle<Text> m_AddLevelText;
    Handle<Text> m_CurrentExpText;
    Handle<Text> m_NextExpText;
    Handle<Slider> m_ExpBeforeSlider;
    Handle<Slider> m_ExpAfterSlider;
    Handle<Text> m_MaterialCountText;
    Handle<Text> m_Price;
    Handle<CUIButton> m_ButtonEnchant;
    Handle<CUIButton> m_ButtonAuto;
    Handle<CUIButton> m_ButtonFilter;
    Handle<Node> m_FilterOnObject;
    Handle<Node> m_OnOrderByObject;
    Handle<Node> m_LeftMoveObject;
    Handle<Node> m_RightMoveObject;
    Handle<Node> m_MaterialObject;
    Handle<Node> m_DescObject;
    Handle<Text> m_SmeltingCount;
    Handle<Node> m_EmptyObject;
    /// The gauge glows while it runs up after an enchant; the piece flashes when it is done.
    Handle<Node> m_ExpGageEffectObject;
    Handle<Node> m_EnchantEndEffectObject;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

    bool m_bInit = false;
    bool m_bOderBy = false;
    /// What the chosen stacks add, as the last redraw counted it.
    int m_nAddExp = 0;
    int m_nTotalNeedExp = 0;
    int m_nItemMaxLevel = 0;
    int64_t m_nPrice = 0;
    int64_t m_nTargetItemUID = 0;
    Shared<CItem> m_TargetItem;
    /// The candidates in list order, and what each gives as a material.
    std::vector<Shared<CItem>> m_CurrentItemList;
    std::vector<EnchantMaterial> m_Candidates;
    EnchantSelection m_Selection;
    /// The choice as the last redraw left it: units chosen per stack, in the order chosen.
    OrderedMap<int64_t, int> m_MaterialDic;
    /// The eight material slots; a free one is null.
    std::vector<Shared<CUIDisplayItem>> m_RegisterItemList;
    Shared<CFilterResult> m_FilterResult;

    REFLECT(CUIItemEnchant, m_ScrollView, m_MaterialScrollView, m_ItemStatTexts, m_ThumbnailSlot, m_CurrentLevelText,
            m_MaxLevelText, m_AddLevelText, m_CurrentExpText, m_NextExpText, m_ExpBeforeSlider, m_ExpAfterSlider,
            m_MaterialCountText, m_Price, m_ButtonEnchant, m_ButtonAuto, m_ButtonFilter, m_FilterOnObject,
            m_OnOrderByObject, m_LeftMoveObject, m_RightMoveObject, m_MaterialObject, m_DescObject, m_SmeltingCount,
            m_EmptyObject, Optional(m_ExpGageEffectObject), Optional(m_EnchantEndEffectObject),
            Optional(m_TweenGroupPlayer), OnClickEnchant, OnClickAuto, OnClickFilter,
            OnClickChangeAutoMaterialItemOrder, LeftMoveItem, RightMoveItem)
};
