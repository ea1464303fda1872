#pragma once

#include "data/battle/skill_enums.h"
#include "engine/scene/routine.h"
#include "ui/character/character_info_page.h"
#include "ui/character/skill_enchant_rules.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <functional>
#include <vector>

class CCharacterData;
class CSkill;
class CUIButton;
class CUIItemThumbnailSlot;
class CUISkillInfoGroup;
class CUISkillToolTip;
class CUIToggle;
class CUIToggleGroup;
class Text;

/// What raising a skill takes: the levels before and after, every material and the gold of all the levels asked
/// for. A panel of the skill page; the confirm callback sends the request.
class CUICharacterSkillEnhancePopup : public Behaviour {
public:
    void SetData(Shared<CCharacterData> character, SkillEnchantRules::Rows rows, std::function<void()> onConfirm);
    void RefreshPopup();
    void OnClickEnhance();
    void OnClickClose();
    bool IsShown() const { return GetNode()->IsActive(); }
    void Hide() { GetNode()->SetActive(false); }

private:
    void Fill();

    std::vector<Handle<Node>> m_MaterialRootObjects;
    std::vector<Handle<CUIItemThumbnailSlot>> m_MaterialThumbnails;
    Handle<CUIButton> m_EnchantButton;
    Handle<Text> m_LevelText;
    Handle<Text> m_NextLevelText;
    std::function<void()> m_OnClickEnhance;
    SkillEnchantRules::Rows m_SkillEnchantTempletList;
    Shared<CCharacterData> m_CharacterData;
    /// The materials of all the rows, item id and count, in the order they first appear.
    std::vector<std::pair<int, int64_t>> m_MaterialDic;
    int m_GoldPrice = 0;

    REFLECT(CUICharacterSkillEnhancePopup, m_MaterialRootObjects, m_MaterialThumbnails, m_EnchantButton, m_LevelText,
            m_NextLevelText, OnClickEnhance, OnClickClose)
};

/// The skill tab of the hero information window: the hero's skills, the chosen one explained, and the buttons that
/// raise it one level or as far as the held materials and gold go. A fused form raises its fusion level instead,
/// and a hero in the synchro room raises nothing here.
class CUICharacterSkill : public CUICharacterInfoPage {
public:
    static constexpr int MaxSkillLevel = 5;
    static constexpr int MaxFusionLevel = 5;

    void OpenPage(int64_t characterUID) override;
    void ClosePage() override;
    bool OnPageBackStep() override;
    void ReleasePage() override;
    void RefreshPage() override { UpdateSkillInfo(); }

    /// Chooses a skill group, or lets the chosen one go when it is tapped again.
    void OnClickSkillButton(int index);
    void OnClickEnchantButton();
    void OnClickFullEnchantButton();
    void OnClickFusionEnhance();
    /// Redraws the chosen skill, after its level or the held materials changed.
    void UpdateSkillInfo();
    /// Back from the result of a raise: that group chosen again, and the page drawn anew.
    void CloseResult(int skillTypeIndex);

    int SelectedIndex() const { return m_nSelectSkillIndex; }

private:
    void SetData();
    void OnSkillToggle(const Handle<CUIToggle>& toggle);
    void SetToolTip();
    void CloseDetail();
    void OpenPopup(SkillEnchantRules::Rows rows);
    Shared<CCharacterData> Character() const;
    void OnConfirmEnchant(int groupIndex, int targetLevel);

    /// One toggle a skill group; tapping the chosen one again lets it go.
    Handle<CUIToggleGroup> m_SkillToggleGroup;
    std::vector<Handle<CUIToggle>> m_Toggles;
    std::vector<Handle<CUISkillInfoGroup>> m_SkillInfoGroups;
    Handle<Node> m_UpgradeDetailObj;
    Handle<Node> m_NoSelectObj;
    Handle<CUISkillToolTip> m_SkillToolTip;
    Handle<CUIButton> m_EnchantButton;
    Handle<CUIButton> m_FullEnchantButton;
    Handle<CUIButton> m_FusionEnchantButton;
    Handle<Node> m_SynchroObject;
    Handle<CUICharacterSkillEnhancePopup> m_EnhancePopup;
    Handle<Node> m_RedDotMiniIcon;
    Handle<Node> m_RedDotFullIcon;
    Handle<Node> m_RedDotFusionLevelIcon;

    bool m_bInit = false;
    int64_t m_nCurCharacterUID = 0;
    int m_nSelectSkillIndex = -1;
    /// The group last tapped, chosen or let go.
    int m_nSkillIndex = -1;
    Handle<CUISkillInfoGroup> m_SelectGroupData;
    uint8_t m_byCurSkillLv = 0;
    std::vector<Shared<CSkill>> m_CharSkillList;  ///< by group; empty where the hero has no such skill
    Shared<CCharacterData> m_CharacterData;

    REFLECT(CUICharacterSkill, m_SkillToggleGroup, m_Toggles, m_SkillInfoGroups, m_UpgradeDetailObj, m_NoSelectObj,
            m_SkillToolTip, m_EnchantButton, m_FullEnchantButton, m_FusionEnchantButton, m_SynchroObject,
            m_EnhancePopup, m_RedDotMiniIcon, m_RedDotFullIcon, m_RedDotFusionLevelIcon, OnClickSkillButton,
            OnClickEnchantButton, OnClickFullEnchantButton, OnClickFusionEnhance)
};

/// The skill's levels before and after, and what the new levels add.
class CUICharacterSkillResult : public PopupWindow {
public:
    void Open(Shared<CSkill> skill, int levelBefore, int levelAfter, int characterID);
    void OnButtonOK();

    /// The lines of the skill's level records past `before` up to `after` that describe something.
    static std::string UpgradeText(const CSkill& skill, int before, int after);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Handle<CUISkillInfoGroup> m_SkillInfoGroup;
    Handle<Text> m_BeforeLvText;
    Handle<Text> m_ResultLvText;
    Handle<Text> m_SkillName;
    Handle<Text> m_UpgradeInfoTextList;
    Handle<Node> m_ConfirmObj;
    Shared<CSkill> m_Skill;
    SKILL_TYPE m_eCurrenType{};
    int m_nCurrentLevel = 0;
    int m_nTargetLevel = 0;
    int m_nCharID = 0;

    REFLECT(CUICharacterSkillResult, m_SkillInfoGroup, m_BeforeLvText, m_ResultLvText, Optional(m_SkillName),
            m_UpgradeInfoTextList, m_ConfirmObj, OnButtonOK)
};
