#pragma once

#include "engine/tween/tween.h"
#include "ui/framework/window.h"
#include "ui/growth/evolution_rules.h"

#include <cstdint>
#include <vector>

class CCharacterData;
class CUIButton;
class CUICharacterEvolutionResult;
class CUICharacterEvolutionStatInfoItem;
class CUICharacterStatText;
class CUIItemThumbnailSlot;
class Image;
class Text;

/// Raises an owned hero's evolution: one step at a time, or as many steps as the player can pay at once, or to the
/// level of a special evolution item. The next step shows its materials, gold, required level and what it changes.
class CUICharacterEvolution : public CUIWindow {
public:
    void Open(int64_t characterUID);

    void OnClickEvolution();
    void OnClickShowFullEvolution();
    void OnClickFullEvolution();
    void OnClickFullEvolutionClose();
    void OnClickUseSpeicalItem();
    void OnClickStatInfoButton();
    void OnClickLockEvolution();
    /// Draws the window anew for that hero, as on opening.
    void CloseResult(int64_t characterUID);
    /// The unlock of a locked cover: after a second its lock shakes for one, then the cover gives way to the effect,
    /// which goes two seconds after the shake began.
    Routine StartUnLockEffect(Handle<Node> lockObject, Handle<Node> effectObject);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;

    /// Whether the next step can be paid now, without a word.
    static bool CanEvolution(const CCharacterData& character);
    /// Whether the special evolution item can be spent on the hero now.
    static bool CanUseSpecialItem(const CCharacterData& character);
    /// The remaining steps the player can pay together.
    static EvolutionPlan FullPlan(const CCharacterData& character);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void Refresh() override;
    void SetData(const Shared<CCharacterData>& character);
    void UpdateEvolutionItemSlot(const Shared<CCharacterData>& character);
    void SetEvolutionMaterial(const CCharacterData& character);
    void StartBlink();
    void ShowMaterial(const Handle<CUIItemThumbnailSlot>& slot, int itemID, int64_t count);
    /// The slot after the materials: the gold, marked when the player has less.
    static void ShowGold(const Handle<CUIItemThumbnailSlot>& slot, int64_t price);
    bool CanEvolutionShowMessage(const CCharacterData& character, bool full);
    void UpdateFullEvolutionUI(bool specialItem);
    Routine CoCharacterEvolution(int targetLevel, bool specialItem);

    Handle<Text> m_CharacterNameText;
    Handle<Text> m_BeforeEvolutionText;
    Handle<Text> m_AfterEvolutionText;
    Handle<Node> m_EvolutionRootObj;
    Handle<Node> m_MaxEvolutionObj;
    Handle<Image> m_EvolutionIconImage;
    Handle<Image> m_PreEvolutionIconImage;
    Handle<Node> m_EvolutionEffectObj;
    Handle<Node> m_LockObj;
    Handle<CUICharacterEvolutionResult> m_EvolutionResult;
    /// The next step's materials, then its gold.
    std::vector<Handle<CUIItemThumbnailSlot>> m_MaterialItemSlots;
    Handle<Text> m_NeedLevelText;
    Handle<Text> m_FusionDescText;
    Handle<CUICharacterStatText> m_BattlePowerText;
    std::vector<Handle<CUICharacterStatText>> m_StatTexts;
    Handle<CUIButton> m_EvolutionButton;
    Handle<CUIButton> m_EvolutionFullButton;
    Handle<Node> m_CUIFullEvolutionPopup;
    /// The totals of the steps paid together, then their gold.
    std::vector<Handle<CUIItemThumbnailSlot>> m_FullEvolutionMaterialItemSlots;
    Handle<Text> m_FullEvolutionNeedLevelText;
    Handle<Text> m_FullEvolutionDescText;
    Handle<Node> m_UseEvolutionSpecialItemToggle;
    Handle<Node> m_CheckObj;
    Handle<CUICharacterEvolutionStatInfoItem> m_StatInfoItem;
    bool m_bInit = false;
    int64_t m_nUID = -1;
    /// The hero shown.
    Shared<CCharacterData> m_TargetCharacter;
    bool m_UseSpecialItem = false;
    int m_FullEvolutionCount = 0;
    Tween m_AlphaAnimationTweener;

    REFLECT(CUICharacterEvolution, m_CharacterNameText, m_BeforeEvolutionText, m_AfterEvolutionText, m_EvolutionRootObj,
            m_MaxEvolutionObj, m_EvolutionIconImage, m_PreEvolutionIconImage, m_EvolutionEffectObj, m_LockObj,
            m_EvolutionResult, m_MaterialItemSlots, m_NeedLevelText, m_FusionDescText, m_BattlePowerText, m_StatTexts,
            m_EvolutionButton, m_EvolutionFullButton, m_CUIFullEvolutionPopup, m_FullEvolutionMaterialItemSlots,
            m_FullEvolutionNeedLevelText, m_FullEvolutionDescText, m_UseEvolutionSpecialItemToggle, m_CheckObj,
            m_StatInfoItem, OnClickEvolution, OnClickShowFullEvolution, OnClickFullEvolution, OnClickFullEvolutionClose,
            OnClickUseSpeicalItem, OnClickStatInfoButton, OnClickLockEvolution, CloseResult)
};
