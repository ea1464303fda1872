#pragma once

#include "data/table.h"
#include "engine/scene/routine.h"
#include "ui/character/level_up_rules.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <cstdint>
#include <map>
#include <vector>

class CCharacterData;
struct CExpCharacterTemplet;
class CUICharacterLevelUpEvolutionInfoPopup;
class CUIButton;
class CUIMaterialSlot;
class CPointerDownUpHandler;
class CUICharacterStatText;
class CTweenGroupPlayer;
class CUIItemThumbnail;
class Image;
class Material;
class Text;

/// What a level-up or a cap extension came to: the new level, the stats that rose and the battle power.
class CUICharacterEnchantResult : public Behaviour, public IWindowResult<> {
public:
    Shared<WindowResult<>> SetData(const Shared<CCharacterData>& before, const Shared<CCharacterData>& after);
    Shared<WindowResult<>> SetExtendResult();
    void OnButtonOK();
    /// The confirm of the extension's result: it only closes.
    void OnClickExtendResult();
    void Close();
    bool IsShown() const { return GetNode()->IsActive(); }

protected:
    void OnDisable() override;

private:
    /// Opens the panel on one of its two results, its confirm hidden until the presentation ends.
    Shared<WindowResult<>> Show(bool levelUp);
    Routine CoPresent();
    void LockOwner(const Handle<CUIWindow>& window, bool lock);

    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Node> m_EnchantResultRoot;
    Handle<Node> m_ExtendResultRoot;
    Handle<Text> m_ResultLevelText;
    std::vector<Handle<CUICharacterStatText>> m_StatTexts;
    Handle<CUICharacterStatText> m_BattlePowerText;
    Handle<CUIButton> m_ConfirmButton;
    Shared<CCharacterData> m_CharacterData;
    bool m_bLocking = false;
    bool m_bTopMenuHidden = false;
    /// The confirm waits for the notice that the hero reached its cap.
    bool m_bWaitingForNotice = false;

    REFLECT(CUICharacterEnchantResult, m_TweenGroupPlayer, m_EnchantResultRoot, m_ExtendResultRoot, m_ResultLevelText,
            m_StatTexts, m_BattlePowerText, m_ConfirmButton, OnButtonOK, OnClickExtendResult)
};

/// One slot of the level-up window's material rows: a material, how many, and the marker of the material that fills
/// the hero up to its cap.
class CUIMaterial : public Behaviour {
public:
    /// Shows the material with that count; with `bBtnDisalbe` the slot takes taps only while the count is not 0.
    void Set(const LevelMaterial& item, int count, bool showCount, bool bBtnDisalbe);
    /// Greys the slot while nothing of its material is left.
    void CheckDim(int count);
    void Reset();
    void SetMaxIcon(bool shown);

    bool m_bSet = false;
    bool IsUse = false;
    LevelMaterial m_Data;
    Handle<CUIButton> m_Button;
    /// Held, the slot adds or takes away again and again, ever faster.
    Handle<CPointerDownUpHandler> m_Handler;
    Handle<CUIItemThumbnail> m_Thumbnail;
    Handle<Node> m_MaxIcon;
    /// Shown on a chosen material while a level-up plays.
    Handle<Node> m_Effect;
    /// The window's grey look for a material of which nothing is left.
    Shared<Material> m_GrayScaleMaterial;

    REFLECT(CUIMaterial, m_Button, Optional(m_Handler), m_Thumbnail, Optional(m_MaxIcon), Optional(m_Effect))
};

/// A hero's level-up: the level materials held and those chosen, the automatic choice, and the gauge of what they give.
/// At a cap below the highest, the window shows the cap's extension instead, with what it costs.
class CUICharacterEnchant : public CUIWindow {
public:
    void Open(int64_t characterUID) {
        m_nUID = characterUID;
        OpenUI();
    }

    void OnClickAuto();
    void OnClickEnchant();
    void OnClickAescSortButton();
    void OnClickEnchantMaterialSlot(int index);
    void OnClickRegisterMaterialSlot(int index);
    void OnClickExtendMaxLevel();
    void OnClickEvolutionInfo();

    /// Whether the player holds what the next cap step costs.
    bool CheckExtendMaterial() const;
    bool ShowsExtension() const;
    const std::map<int64_t, int>& Chosen() const { return m_MaterialDic; }
    int AddExp() const { return m_nAddExp; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;

    static constexpr auto SortPreference = "CharacterEnhanceOderBy";

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    void SetPage();
    void SetData(const Shared<CCharacterData>& character);
    /// The experience row of the hero's cap, if the table has one.
    Row<CExpCharacterTemplet> CapRow() const;
    void SetEnchantMaterial();
    void SetExtendMaxLevelMaterial();
    void RefreshChoice();
    /// Lists every level material, held or not, and the filling one last, and draws the row of those held.
    void UpdateEnchantItemSlot();
    /// Draws what is chosen, each material in its own slot, and what is left of each.
    void UpdateScrollList();
    void UpdateEnchantAddExp();
    void UpdateExpGauge(int baseExp, int totalExp);
    Routine CoEnchant();
    Routine CoExtend();

    Handle<Node> m_EnchantRootObj;
    Handle<Node> m_EnchantLevelRoot;
    Handle<Node> m_ExtendLevelRoot;
    std::vector<Handle<CUIMaterial>> m_MaterialUIs;
    std::vector<Handle<CUIMaterial>> m_RegisterMaterialUIs;
    Handle<Text> m_LevelText;
    Handle<Text> m_MaxLevelText;
    Handle<Text> m_AddLevelText;
    Handle<Text> m_ExpText;
    Handle<Text> m_MaxExpText;
    /// The levels at which the hero's evolution steps open, those reached lit, and what reaching them gives.
    Handle<Text> m_EvolutionText;
    Handle<Image> m_ExpBeforeGaugeSlider;
    /// Shown on the gauge while a level-up plays.
    Handle<Node> m_GaugeEffect;
    Handle<Image> m_ExpAfterGaugeSlider;
    Handle<CUIButton> m_EnchantButton;
    Handle<Node> m_AescUseObject;
    Handle<Text> m_PrevMaxLevelText;
    Handle<Text> m_NextMaxLevelText;
    Handle<Node> m_ExtendMaterialRoot;
    Handle<Text> m_MaxLevelTitleText;
    Handle<Text> m_MaxLevelMsgText;
    std::vector<Handle<CUIMaterialSlot>> m_ExtendItemSlots;
    Handle<CUIButton> m_ExtendLevelButton;
    Handle<CUICharacterEnchantResult> m_Result;
    Shared<Material> m_GrayScaleMaterial;

    int64_t m_nUID = -1;
    Shared<CCharacterData> m_TargetCharacter;
    std::vector<LevelMaterial> m_EnchantMaterialList;
    /// The same materials again, as the chosen row.
    std::vector<LevelMaterial> m_RegisterItemList;
    /// Where the gauge's presentation starts, and how much it fills.
    int m_nEffectStartExp = 100;
    int m_nEffectAddExp = 1000;
    /// The experience rows up to the hero's cap.
    RowList<CExpCharacterTemplet> m_TemletList;
    std::map<int64_t, int> m_MaterialDic;
    int m_nAddExp = 0;
    int m_nTotalNeedExp = 0;
    bool m_bInteractable = true;
    int CHAR_MAX_LEVEL = 0;

    Handle<CUICharacterLevelUpEvolutionInfoPopup> m_EvolutionInfoPopup;

    REFLECT(CUICharacterEnchant, m_EnchantRootObj, m_EnchantLevelRoot, m_ExtendLevelRoot, m_MaterialUIs,
            m_RegisterMaterialUIs, m_LevelText, m_MaxLevelText, m_AddLevelText, m_ExpText, m_MaxExpText,
            Optional(m_EvolutionText), m_ExpBeforeGaugeSlider, m_ExpAfterGaugeSlider, Optional(m_GaugeEffect),
            m_EnchantButton, m_AescUseObject, m_PrevMaxLevelText, m_NextMaxLevelText, m_ExtendMaterialRoot,
            m_MaxLevelTitleText, m_MaxLevelMsgText, m_ExtendItemSlots, m_ExtendLevelButton, m_Result, OnClickAuto,
            OnClickEnchant, OnClickAescSortButton, OnClickEnchantMaterialSlot, OnClickRegisterMaterialSlot,
            OnClickExtendMaxLevel, Optional(m_EvolutionInfoPopup), OnClickEvolutionInfo)
};
