#pragma once

#include "data/dungeons/challenge_records.h"
#include "ui/item_growth/growth_panel.h"

#include <functional>
#include <map>
#include <vector>

class CItem;
class CItemSpecialOption;
class CTweenColor;
class CUIButton;
class CUIEquipmentSetText;
class CUIItemStatText;
class CUIItemUniqueOptionText;
class CUIItemThumbnailSlot;
class Slider;
class Text;

/// The keep-or-take choice after a singularity option is rerolled. Its buttons answer once, until the panel lets
/// them answer again after a failed request.
class CUIItemSingularityOptionChangePopup : public Behaviour {
public:
    void Open(const Shared<CItem>& item, const Shared<CItemSpecialOption>& candidate,
              std::function<void(bool)> onConfirm);
    void OnClickApply() { Confirm(true); }
    void OnClickCancel() { Confirm(false); }
    void Confirm(bool taken);
    void UnlockInput() { m_bInputLocked = false; }
    void Close();
    bool IsShown() const;
    /// The singularity options the piece's kind can roll, with their rates.
    void OnClickOptionInfo();

private:
    Handle<Text> m_CurrentOptionText;
    Handle<Text> m_ChangeOptionText;
    Shared<CItem> m_TargetItem;
    std::function<void(bool)> m_OnConfirm;
    bool m_bInputLocked = false;

    REFLECT(CUIItemSingularityOptionChangePopup, m_CurrentOptionText, m_ChangeOptionText, OnClickApply, OnClickCancel,
            OnClickOptionInfo)
};

/// The enchant tab of a piece whose singularity is open. Below its highest level the player picks a target level and
/// pays for every level up to it, and the server decides the outcome; at the highest level the singularity's option
/// is rerolled instead, and the player keeps the old one or takes the new.
class CUIItemSingularityEnchant : public CUIItemGrowthPanel {
public:
    void Open(int64_t nItemUID);
    void Close();
    /// Lets go of the piece, its row and what the slots hold, as the growth window is put away.
    void Release();
    void UpdateUI();
    void SetTargetSingularityLevel(int level);
    void OnSliderChange(float value);
    void OnClickMinCount();
    void OnClickMaxCount();
    void OnClickMinusCount() { SetTargetSingularityLevel(m_nTargetSingularityLevel - 1); }
    void OnClickPlusCount() { SetTargetSingularityLevel(m_nTargetSingularityLevel + 1); }
    Routine OnClickEnchant();
    bool OpenSingularityOptionChangePopup(int optionID);
    void OpenSavedSingularityOptionChange();
    void OnConfirmSingularityOptionChange(bool taken);
    /// The singularity options the piece's kind can roll, with their rates.
    void OnClickMaxEnchantOption();
    /// The help article on singularity growth.
    void OnClickProb();
    void LeftMoveItem() { MoveItem(-1); }
    void RightMoveItem() { MoveItem(1); }
    void SetGrowthItem(int64_t itemUID);

    int TargetLevel() const { return m_nTargetSingularityLevel; }
    int64_t Price() const { return m_nPrice; }
    bool IsReroll() const { return m_bIsReroll; }
    /// Material totals of the cost, by item id.
    const std::map<int, int>& MaterialCounts() const { return m_MaterialCountDic; }

private:
    bool UpdateEnchantCost();
    void AddEnchantCost(const CSingularityEquipEnchantTemplet& row);
    void UpdateTargetLevelUI();
    void EffectAllOff();
    bool IsMaterialEnough() const;
    Routine CoItemEnchant(int level);
    Routine CoItemSingularityOptionChange();
    Routine CoItemSingularityOptionConfirm(bool taken);
    void MoveItem(int step);

    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_ItemChangeRight;
    Handle<Node> m_ItemChangeLeft;
    Handle<Text> m_BeforeEnchantCount;
    Handle<Text> m_AfterEnchantCount;
    Handle<Node> m_EnchantObejct;
    Handle<Node> m_MaxEnchantObejct;
    Handle<Text> m_EnchantMaxCount;
    Handle<CTweenColor> m_CountEnchantAbleEffect;
    std::vector<Handle<CUIItemStatText>> m_MainOptionList;
    Handle<CUIItemUniqueOptionText> m_UniqueOption;
    Handle<CUIEquipmentSetText> m_SetOptionText;
    Handle<CTweenColor> m_StatEnchantAbleEffect1;
    Handle<CTweenColor> m_StatEnchantAbleEffect2;
    Handle<Node> m_SingularityOptionOffObject;
    Handle<Text> m_SingularityOptionTitle;
    Handle<Text> m_SingularityOptionText;
    Handle<CUIItemSingularityOptionChangePopup> m_SingularityOptionChangePopup;
    std::vector<Handle<Node>> m_MaterialItemParentList;
    std::vector<Handle<CUIItemThumbnailSlot>> m_MaterialItemList;
    Handle<CUIButton> m_UpgradeButton;
    Handle<Text> m_ProbNameText;
    Handle<Text> m_ProbText;
    Handle<Text> m_PriceText;
    Handle<Text> m_ButtonText;
    Handle<Node> m_TargetLevelObject;
    Handle<Slider> m_TargetLevelSlider;
    Handle<Text> m_TargetLevelText;
    Handle<Node> m_SusseccEffect;
    Handle<Node> m_FailedEffect;
    Handle<Node> m_SingularityOptionEffect;
    /// The materials glow while they are spent; the level and the stats flash when the enchant holds.
    Handle<Node> m_Material1Effect;
    Handle<Node> m_Material2Effect;
    /// The piece's own glow; every redraw puts it out.
    Handle<Node> m_SpecialItemEffect;
    Handle<Node> m_EnchantCountEffect;
    Handle<Node> m_StatEffect1;
    Handle<Node> m_StatEffect2;

    Row<CSingularityEquipEnchantTemplet> m_EnchantTemplet;
    int64_t m_nTargetItemUID = 0;
    Shared<CItem> m_TargetItem;
    int m_nPrice = 0;
    bool m_bIsReroll = false;
    int m_MaxLevel = 0;
    int m_nTargetSingularityLevel = 0;
    bool m_bUpdatingTargetLevelUI = false;
    bool m_bCostComplete = false;
    std::vector<int> m_MaterialIDList;
    std::map<int, int> m_MaterialCountDic;
    int m_SuccessRate = 0;

    REFLECT(CUIItemSingularityEnchant, m_ItemThumbnailSlot, m_ItemChangeRight, m_ItemChangeLeft, m_BeforeEnchantCount,
            m_AfterEnchantCount, m_EnchantObejct, m_MaxEnchantObejct, m_EnchantMaxCount,
            Optional(m_CountEnchantAbleEffect), m_MainOptionList, Optional(m_UniqueOption), Optional(m_SetOptionText),
            Optional(m_StatEnchantAbleEffect1), Optional(m_StatEnchantAbleEffect2), m_SingularityOptionOffObject,
            m_SingularityOptionTitle, m_SingularityOptionText, m_SingularityOptionChangePopup, m_MaterialItemParentList,
            m_MaterialItemList, m_UpgradeButton, m_ProbNameText, m_ProbText, m_PriceText, m_ButtonText,
            m_TargetLevelObject, m_TargetLevelSlider, m_TargetLevelText, m_SusseccEffect, m_FailedEffect,
            m_SingularityOptionEffect, Optional(m_Material1Effect), Optional(m_Material2Effect),
            Optional(m_SpecialItemEffect), Optional(m_EnchantCountEffect), Optional(m_StatEffect1),
            Optional(m_StatEffect2), OnSliderChange, OnClickMinCount, OnClickMaxCount, OnClickMinusCount,
            OnClickPlusCount, OnClickEnchant, OnClickMaxEnchantOption, OnClickProb, LeftMoveItem, RightMoveItem)
};
