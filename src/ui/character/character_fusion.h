#pragma once

#include "base/date_time.h"
#include "data/characters/character_records.h"
#include "data/record.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <functional>
#include <vector>

class CCharacterData;
class CUIButton;
class CUIItemThumbnailSlot;
class CUISkillInfoGroup;
class Image;
class Slider;
class Text;

/// One fusion of the list: its record, and the owned base hero (null when the player has none).
class CUICharacterFusionCharacterScrollCell;

struct CUICharacterFusionCharacterScrollData {
    Row<CCharacterFusionTemplet> m_FusionTemplet;
    /// What a tap on the entry's cell does, given the cell.
    std::function<void(CUICharacterFusionCharacterScrollCell& cell)> m_OnClickCell;
    bool m_bSelect = false;
    bool m_bComplete = false;  ///< The base hero is owned and fused.
    Shared<CCharacterData> m_CharacterData;
};

class CUICharacterFusionCharacterScrollCell : public CUIReuseCell<CUICharacterFusionCharacterScrollData> {
public:
    void UpdateContent(const CUICharacterFusionCharacterScrollData& data) override;
    void SetSelect(bool selected);
    int FusionCharacterID() const { return m_nFusionCharacterID; }
    /// Runs the entry's own click handler with this cell.
    void OnCellClick() override;

private:
    std::function<void(CUICharacterFusionCharacterScrollCell& cell)> m_OnClickCell;
    Handle<Text> m_NameText;
    Handle<Image> m_BannerImage;
    Handle<Node> m_SelectObject;
    Handle<Node> m_CompleteObject;
    int m_nFusionCharacterID = 0;

    REFLECT(CUICharacterFusionCharacterScrollCell, m_NameText, m_BannerImage, m_SelectObject, m_CompleteObject)
};

class CUICharacterFusionCharacterScrollView : public CUIReuseScrollView<CUICharacterFusionCharacterScrollData> {
    REFLECT(CUICharacterFusionCharacterScrollView)
};

/// A fused hero's next fusion levels bought in place, a count at a time: the levels before and after, the count, and
/// what the levels cost. It hides itself once they are bought, or when closed.
class CUICharacterFusionLevelUpPopup : public Behaviour {
public:
    void Open(Shared<CCharacterData> character, Row<CCharacterFusionTemplet> fusion, int currentLevel, int maxLevel,
              std::function<void()> onChange);

    void OnClickPlus();
    void OnClickMinus();
    void OnClickMax();
    void OnClickMin();
    void OnClickClose();
    void OnClickLevelUp();

    int Count() const { return m_nCount; }
    bool IsShown() const { return GetNode()->IsActive(); }

private:
    void Redraw();
    Routine CoLevelUp();

    Handle<Text> m_LevelText;
    Handle<Text> m_CountText;
    Handle<Text> m_CostText;
    Handle<CUIItemThumbnailSlot> m_CostItemSlot;
    Handle<CUIButton> m_LevelUpButton;

    Shared<CCharacterData> m_CharacterData;
    Row<CCharacterFusionTemplet> m_FusionTemplet;
    std::function<void()> m_OnChange;
    int m_nCurrentLevel = 0;
    int m_nMaxLevel = 0;
    int m_nCount = 1;
    bool m_bSending = false;

    REFLECT(CUICharacterFusionLevelUpPopup, m_LevelText, m_CountText, m_CostText, m_CostItemSlot, m_LevelUpButton,
            OnClickPlus, OnClickMinus, OnClickMax, OnClickMin, OnClickClose, OnClickLevelUp)
};

/// The right-hand panel of the fusion window: who the fusion turns which hero into, and what the player can do with it
/// now (recruit the base hero, fuse it, switch its form, or manage the fused hero).
class CUICharacterFusionRightInfoItem : public Behaviour {
public:
    void SetData(Row<CCharacterFusionTemplet> fusion, std::function<void()> onChangeData);

    void OnClickPageMove();
    void OnClickRecruit();
    void OnClickStartFusion();
    void OnClickFusion();
    void OnClickFusionCancel() { OnClickFusion(); }
    void OnClickManage();
    void OnClickFusionGift();

    /// The owned base hero of the fusion shown, or null.
    Shared<CCharacterData> OriginalCharacter() const;

private:
    void ShowPage();
    Routine CoStartFusion();
    Routine CoFusionChange();

    Handle<Node> m_NotFusionRoot;
    Handle<Node> m_FusionRoot;
    Handle<Text> m_NameText;
    Handle<Text> m_NickNameText;
    std::vector<Handle<Image>> m_StarImages;
    std::vector<Handle<Node>> m_ElementObjs;
    std::vector<Handle<Node>> m_ClassObjs;
    std::vector<Handle<Node>> m_SubClassObjs;
    Handle<Image> m_EvolutionImage;
    std::vector<Handle<Node>> m_PageDots;
    std::vector<Handle<Node>> m_PageObjects;
    std::vector<Handle<CUISkillInfoGroup>> m_SkillGroups;
    Handle<CUIItemThumbnailSlot> m_ExclusiveItemSlot;
    Handle<Text> m_ExclusiveNameText;
    Handle<Text> m_ExclusiveDescText;
    Handle<CUISkillInfoGroup> m_FusionPassiveGroup;
    Handle<Text> m_FusionStoryText;
    Handle<CUIButton> m_StartFusionButton;
    Handle<CUIButton> m_ManageButton;
    Handle<CUIButton> m_FusionCancelButton;
    Handle<CUIButton> m_FusionButton;
    Handle<CUIButton> m_RecruitButton;
    Handle<CUIButton> m_Story2Button;
    /// A simpler panel of the next levels, kept with the panel but opened by none of its buttons: the levels are
    /// raised in the fusion level window.
    Handle<CUICharacterFusionLevelUpPopup> m_LevelUpPopup;

    int m_nInfoIndex = 0;
    Row<CCharacterFusionTemplet> m_FusionTemplet;
    std::function<void()> m_OnChangeData;
    int m_nOriginalCharacterID = 0;
    Shared<CCharacterData> m_OriginalCharacterData;

    REFLECT(CUICharacterFusionRightInfoItem, m_NotFusionRoot, m_FusionRoot, m_NameText, m_NickNameText, m_StarImages,
            m_ElementObjs, m_ClassObjs, m_SubClassObjs, m_EvolutionImage, m_PageDots, m_PageObjects, m_SkillGroups,
            m_ExclusiveItemSlot, m_ExclusiveNameText, m_ExclusiveDescText, m_FusionPassiveGroup, m_FusionStoryText,
            m_StartFusionButton, m_ManageButton, m_FusionCancelButton, m_FusionButton, m_RecruitButton, m_Story2Button,
            Optional(m_LevelUpPopup), OnClickPageMove, OnClickRecruit, OnClickStartFusion, OnClickFusion,
            OnClickFusionCancel, OnClickManage, OnClickFusionGift)
};

/// Every fusion of the game in a list, the chosen one's panel beside it, and its fused hero standing in the lobby's
/// detail view, which the player may look at with the interface hidden.
class CUICharacterFusion : public CUIWindow {
public:
    /// Opens on the fusion into that hero (0, or one that is not in the table: the first).
    void Open(int fusionCharacterID = 0);

    void OnClickStory1();
    void OnClickStory2();
    void OnClickCharacterEdit();
    /// The fused hero's whole illustration.
    void OnClickIllust();
    void OnClickSkillPractice();
    void OnClickHideUI();
    void OnClickShowUI();
    /// The interface hides and the hero turns a quarter, to be looked at from the side.
    void OnClickQuarterTurn();
    void OnClickQuarterShowUI();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;

    /// The fused hero standing in the detail view; 0 while none is.
    int ShownModelCharacterID() const { return m_nCurrentModelCharacterID; }
    int SelectedFusionCharacterID() const { return m_nSelectedFusionCharacterID; }
    /// Forgets the model shown, so that coming back loads it again.
    void ForgetModel() { m_nCurrentModelCharacterID = 0; }

protected:
    void OnOpen() override;
    void OnClose() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnClickCell(const CUICharacterFusionCharacterScrollData& entry);
    void OnClickCell(CUICharacterFusionCharacterScrollCell& cell);
    void ChangeFusionData() { OnOpen(); }
    void ShowModel(int fusionCharacterID);
    Routine CoShowModel(int fusionCharacterID);
    void SetTouchView(bool on, bool quarter = false);
    Handle<Node> BackButtonOfMode() const { return m_bQuarterMode ? m_QuarterShowUIButton : m_ShowUIButton; }
    void PlayStory(int scenarioID);

    Handle<CUICharacterFusionCharacterScrollView> m_ScrollView;
    Handle<CUICharacterFusionRightInfoItem> m_RightInfo;
    Handle<Node> m_UIRoot;
    Handle<Node> m_EmptyObject;
    Handle<Node> m_ShowUIButton;
    Handle<Node> m_QuarterShowUIButton;

    std::vector<CUICharacterFusionCharacterScrollData> m_Entries;
    Shared<CCharacterData> m_CharacterData;
    int m_nCurrentModelCharacterID = 0;
    int m_nSelectedFusionCharacterID = 0;
    bool m_bCheckTouch = false;
    bool m_bQuarterMode = false;
    DateTime m_TouchTime;
    RoutineHandle m_LoadModel;

    REFLECT(CUICharacterFusion, m_ScrollView, m_RightInfo, m_UIRoot, m_EmptyObject, m_ShowUIButton,
            m_QuarterShowUIButton, OnClickStory1, OnClickStory2, OnClickCharacterEdit, OnClickIllust,
            OnClickSkillPractice, OnClickHideUI, OnClickShowUI, OnClickQuarterTurn, OnClickQuarterShowUI)
};

/// One fusion level of the level window: locked, the next one, or reached.
class CUICharacterFusionGiftSlotItem : public Behaviour {
public:
    void SetData(int level, int fusionLevel, std::function<void(int level)> onClick);
    void SetSelect(bool selected) { m_SelectObject->SetActive(selected); }
    void SetLevelUpEffect(bool on) { m_LevelUpEffect->SetActive(on); }
    void OnClickSlot();
    int Level() const { return m_nLevel; }

private:
    Handle<Node> m_LockLine;
    Handle<Node> m_EnableLine;
    Handle<Node> m_LevelUpLine;
    Handle<Node> m_LockIcon;
    Handle<Node> m_LevelUpEffect;
    Handle<Node> m_AlreadyLevelUpEffect;
    Handle<Node> m_SelectObject;
    Handle<Text> m_LevelText;
    int m_nLevel = 0;
    int m_nFusionLevel = 0;
    std::function<void(int level)> m_OnClickSlotItem;

    REFLECT(CUICharacterFusionGiftSlotItem, m_LockLine, m_EnableLine, m_LevelUpLine, m_LockIcon, m_LevelUpEffect,
            m_AlreadyLevelUpEffect, m_SelectObject, m_LevelText, OnClickSlot)
};

/// The fusion levels of a hero: what each gives and costs, and the way to the next ones. Opened with a character ID it
/// only shows them.
class CUICharacterFusionGift : public CUIWindow {
public:
    void Open(Shared<CCharacterData> character, std::function<void()> onLevelUp);
    void Open(int baseCharacterID);

    void OnClickLevelSlot(int level);
    void OnClickLevelUp();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    int CurrentLevel() const { return m_nCurrentLevel; }
    int MaxLevel() const { return m_nMaxLevel; }

protected:
    void OnOpen() override;

private:
    /// What follows levels bought from `before`: the new levels light up, and the message comes a moment later.
    Routine CoLevelledUp(int before);
    Handle<CUICharacterFusionGiftSlotItem> SlotOfLevel(int level) const;

    std::vector<Handle<CUICharacterFusionGiftSlotItem>> m_SlotItems;
    Handle<Text> m_LevelText;
    Handle<Text> m_TitleText;
    Handle<Text> m_DescText;
    Handle<CUIItemThumbnailSlot> m_CostItemSlot;
    Handle<CUIButton> m_LevelUpButton;
    Handle<Node> m_LockButton;

    int m_nCharacterID = 0;
    Shared<CCharacterData> m_CharacterData;
    std::function<void()> m_OnLevelUp;
    Row<CCharacterFusionTemplet> m_FusionTemplet;
    int m_nCurrentLevel = 0;
    int m_nMaxLevel = 0;
    Handle<CUICharacterFusionGiftSlotItem> m_CurrentSelectSlotItem;

    REFLECT(CUICharacterFusionGift, m_SlotItems, m_LevelText, m_TitleText, m_DescText, m_CostItemSlot, m_LevelUpButton,
            m_LockButton, OnClickLevelSlot, OnClickLevelUp)
};

/// How many fusion levels to buy at once. `onLevelUp` runs once the levels have been bought, before the popup closes.
class CUICharacterFusionGiftLevelUpPopup : public PopupWindow {
public:
    void Open(Shared<CCharacterData> character, std::function<void()> onLevelUp);

    void OnClickPlus();
    void OnClickMinus();
    void OnClickMax();
    void OnClickMin();
    void OnSliderChanged(float value);
    void OnClickConfirm();
    void OnClickCancel() { Close(); }

    int ChosenLevel() const { return m_nSelectLevel; }

private:
    void Redraw();
    Routine CoConfirm();

    Handle<Text> m_LevelUpText;
    Handle<Text> m_SelectLevelText;
    std::vector<Handle<Text>> m_EffectTexts;
    Handle<Text> m_CostText;
    Handle<CUIItemThumbnailSlot> m_CostItemSlot;
    Handle<Slider> m_Slider;

    Shared<CCharacterData> m_CharacterData;
    std::function<void()> m_OnLevelUp;
    Row<CCharacterFusionTemplet> m_FusionTemplet;
    int m_nNowLevel = 0;
    int m_nSelectLevel = 0;
    int m_nMaxLevel = 0;
    int m_nItemID = 0;
    int64_t m_nCostCount = 0;
    int64_t m_nHvaeCount = 0;
    bool m_bSending = false;

    REFLECT(CUICharacterFusionGiftLevelUpPopup, m_LevelUpText, m_SelectLevelText, m_EffectTexts, m_CostText,
            m_CostItemSlot, m_Slider, OnClickPlus, OnClickMinus, OnClickMax, OnClickMin, OnSliderChanged,
            OnClickConfirm, OnClickCancel)
};
