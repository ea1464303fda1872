#pragma once

#include "data/enums/menu_enums.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <map>
#include <vector>

class CCharacterData;
class CUIButton;
class CUICharacterCostume;
class CUICharacterDetail;
class CUICharacterEquips;
class CUICharacterSkill;
class CUICharacterSpecialEquipment;
class CUICharacterInfoPage;
class CUIRedDot;
class CUIToggle;
class CUIToggleGroup;
class Text;

/// One owned hero at a time over the lobby's detail view: a tab bar with the hero's pages, the growth buttons, the
/// leader button, and paging through the list that the opener gave. Every page and growth window opened from here
/// works on `CPlayer::SelectedCharacterUID`, which the window sets for each hero it loads.
///
/// The detail page is the window's own; the others are `CUICharacterInfoPage`s that register themselves (see
/// character_info_page.h), and a tab whose page is not registered has no toggle.
class CUICharacterInfo : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(CHARACTER_TAB_TYPE, int, NONE = -1, INFO, EQUIPMENT, SPECIALEQUIPMENT, SKILL, TRANSCENDENT,
                        TRUST, COSTUME)

    /// The special equipment is shown on the equipment page; no toggle leads to a page of its own.
    static CHARACTER_TAB_TYPE GetEquipmentTabType(CHARACTER_TAB_TYPE tab) {
        return tab == CHARACTER_TAB_TYPE::SPECIALEQUIPMENT ? CHARACTER_TAB_TYPE::EQUIPMENT : tab;
    }

    /// A dungeon left by the hero card when it moved here from a team window; the manager takes it back on its way out.
    static inline int m_nCurrentViewDungeonID = 0;

    /// Opens on the detail page. An empty list pages through the selected hero alone.
    void Open(std::vector<int64_t> characterUIDs) { OpenTabType(std::move(characterUIDs), CHARACTER_TAB_TYPE::INFO); }
    void OpenTabType(std::vector<int64_t> characterUIDs, CHARACTER_TAB_TYPE tab);
    /// The menu's way in: every owned hero by battle power, on the hero of that record id (else the selected one).
    static void OpenFromMenu(CHARACTER_TAB_TYPE tab, int characterID);

    void OnTabClick(int tab);
    void SetToggleTab(CHARACTER_TAB_TYPE tab);
    void SetVisibleMenu(bool visible);
    void UpdateRedDot();
    /// Redraws the skill page's chosen skill, after the held materials changed.
    void UpdateSkillUpgradeRedDot();
    /// Loads a hero into the window: the model, the marks and the buttons.
    void CharacterInfoUpdate(int64_t uid);

    void OnClickLeftButton() { Page(-1); }
    void OnClickRightButton() { Page(+1); }
    void OnClickLeader();
    void OnClickEnchant();
    void OnClickEvolution();
    void OnClickTranscendent();
    /// The trust window for the hero shown, over this one.
    void OnClickTrust();
    void OnClickGrowthResetButton();
    void OnClickFusionButton();
    void OnClickLobbyMotion();
    /// The master league keeps one set of equipment per hero apart from what the hero wears; this entry edits or
    /// releases it.
    void OnClickMasterPreset();
    void OnClickMasterPresetConfirm();
    void OnClickMasterPresetRelease();
    void OnClickMasterPresetClose();
    void SetMasterPresetButton(bool shown);
    /// Hides or shows the button row of the current tab: the details' own, or the equipment page's.
    void SetHideButton(bool hide);

    /// A tap on a lock cover says what opens the feature under it.
    void OnClickLockContentButton(int index);

    CHARACTER_TAB_TYPE CurrentTab() const { return m_eCurrentType; }
    const std::vector<int64_t>& CharacterUIDs() const { return m_CharacterUIDList; }
    int CurrentIndex() const { return m_nCurrentIndex; }
    /// The page of a tab, when one is registered.
    Handle<CUICharacterInfoPage> PageOf(CHARACTER_TAB_TYPE tab) const;

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    void Refresh() override;
    bool OnTopSubMenuBackStep() override;
    void OnSubWindowOpened() override;
    void OnSubWindowClosed() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void MakePages();
    /// The special equipment has no toggle of its own: its slots stand on the equipment page.
    void UpdateEquipmentTab();
    /// Gives back the effects left playing around the model shown.
    void ClearCharacterEffect();
    void SetMainTab(CHARACTER_TAB_TYPE tab);
    void CloseTab(CHARACTER_TAB_TYPE tab);
    void LoadCharacter(int64_t uid);
    /// Level-up or the synchro room's entry, and the recall, by where the hero stands; nothing without a hero.
    void UpdateButton(const Shared<CCharacterData>& character);
    /// Shows the cover over every feature still locked; one that has just opened plays its unlock once.
    void UpdateLock();
    void UpdateImage(Handle<Node> cover, Handle<Node> effect, CONTENT_LOCK_TYPE type);
    Routine StartEffect(Handle<Node> cover, Handle<Node> effect);
    void Page(int step);
    Routine CoLeader(int64_t uid);
    Routine CoGrowthReset(int64_t uid);
    Routine CoFusionChange(int64_t uid, bool fused);
    Routine CoMasterPresetRelease(int characterID);

    Handle<CUICharacterDetail> m_Detail;
    Handle<CUIToggleGroup> m_TabToggleGroup;
    std::vector<Handle<CUIToggle>> m_ToggleTabs;
    Handle<Node> m_PageRoot;
    Handle<CUIButton> m_LeftButton;
    Handle<CUIButton> m_RightButton;
    Handle<Node> m_MenuRootObj;
    Handle<CUIButton> m_LeaderButton;
    Handle<Node> m_SelectLeaderObject;
    Handle<Node> m_ButtonRoot;
    Handle<CUIButton> m_EnchantButton;
    Handle<Node> m_SynchroEnchantButton;
    Handle<CUIButton> m_EvolutionButton;
    Handle<CUIButton> m_RecallButton;
    Handle<CUIButton> m_FusionButton;
    Handle<Text> m_FusionText;
    Handle<Node> m_LobbyMotionButton;
    Handle<Node> m_CostumeButton;
    Handle<Node> m_MasterPresetButton;
    Handle<Node> m_MasterPresetPopup;
    std::vector<Handle<CUIRedDot>> m_ManualRedDots;
    /// By index: transcendence, skills, equip all, release all (those two stand on the equipment page, which
    /// carries them), evolution.
    std::vector<Handle<Node>> m_LockBtnObjs;
    std::vector<Handle<Node>> m_LockFxs;

    std::map<CHARACTER_TAB_TYPE, Handle<CUICharacterInfoPage>> m_Pages;
    // The registered pages that the window itself talks to; each is null while its page is not registered.
    Handle<CUICharacterEquips> m_EquipInfo;
    Handle<CUICharacterSpecialEquipment> m_SpecialEquipInfo;
    Handle<CUICharacterSkill> m_SkillInfo;
    Handle<CUICharacterCostume> m_CostumeInfo;
    bool m_bInit = false;
    CHARACTER_TAB_TYPE m_eCurrentType = CHARACTER_TAB_TYPE::INFO;
    int m_nCurrentIndex = 0;
    int64_t m_nCurrentCharacterUID = 0;
    std::vector<int64_t> m_CharacterUIDList;
    bool m_bMoveTrust = false;

    REFLECT(CUICharacterInfo, m_Detail, m_TabToggleGroup, m_ToggleTabs, m_PageRoot, m_LeftButton, m_RightButton,
            m_MenuRootObj, m_LeaderButton, m_SelectLeaderObject, m_ButtonRoot, m_EnchantButton,
            Optional(m_SynchroEnchantButton), m_EvolutionButton, m_RecallButton, Optional(m_FusionButton),
            Optional(m_FusionText), Optional(m_LobbyMotionButton), Optional(m_CostumeButton), Optional(m_ManualRedDots),
            Optional(m_MasterPresetButton), Optional(m_MasterPresetPopup), Optional(m_LockBtnObjs), Optional(m_LockFxs),
            OnTabClick, OnClickLeftButton, OnClickRightButton, OnClickLeader, OnClickEnchant, OnClickEvolution,
            OnClickTranscendent, OnClickTrust, OnClickGrowthResetButton, OnClickFusionButton, OnClickLobbyMotion,
            OnClickMasterPreset, OnClickMasterPresetConfirm, OnClickMasterPresetRelease, OnClickMasterPresetClose,
            OnClickLockContentButton)
};
