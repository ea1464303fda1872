/*
 * Declares the settings window, whose five tabs run from graphics to account, and the small item
 * type its account-link panel is made of. Each tab has a private setup method of its own
 * (SetGraphicOption to SetAccountOption), and user input comes back through the private On...
 * handlers. The widgets are held as Handles and named, together with the handlers, in the REFLECT
 * list at the end of the class. The window's own state is small: the current tab and two fields
 * about the full download.
 */
#pragma once

#include "account/platform/qn_manager.h"
#include "ui/framework/window.h"

// Forward declarations are enough here because these types appear only inside Handle<> or as
// references to handles. CQNManager needs its real header: LoginType is nested in it, and a nested
// type cannot be named while the enclosing class is incomplete.
class CUIButton;
class CUIToggle;
class CUIToggleGroup;
class CUIToggleState;
class Dropdown;
class InputField;
class Slider;
class Text;
class Toggle;

// Open, ShowOption and SetOptionTab take these values, while OnClickOptionTab receives a plain
// int. Keep that in mind before reordering or inserting a tab.
REFLECT_ENUM(OPTION_TAB_TYPE, int, GRAPHIC, GAME, NOTI, SOUND, ACCOUNT)

/// A mark of the account-link panel, shown when the account is linked with its login type.
class CUIOptionWindowLinkTypeItem : public Behaviour {
public:
    // Each item carries its own value, and that value is what ties a mark to a login type. An item
    // that is given none stays at None.
    CQNManager::LoginType m_LoginType = CQNManager::LoginType::None;

    REFLECT(CUIOptionWindowLinkTypeItem, m_LoginType)
};

/// The game's settings. Every change applies at once; the file is written when the window closes.
class CUIOptionWindow : public PopupWindow {
public:
    void Open(OPTION_TAB_TYPE tab);
    /// Shows only these tabs; the first of them becomes current if the current one goes.
    void ShowOption(const std::vector<OPTION_TAB_TYPE>& tabs);
    /// For the battle's pause: no language rows.
    void ShowIngameOption();
    // Takes the enum, unlike the private OnClickOptionTab, which is the handler that receives an
    // index.
    void SetOptionTab(OPTION_TAB_TYPE tab);
    // Uses the handle without a test, so m_AccountTabObject must be bound before this is called.
    // It switches the node only and leaves m_CurrentTabType alone, even if that is ACCOUNT.
    void SetActiveAccountOptionTab(bool active) { m_AccountTabObject->SetActive(active); }
    // The handle is declared Optional in the REFLECT list, hence the test: in a layout without
    // this row the call does nothing.
    void SetActiveAutoLockObject(bool active) {
        if (m_AutoLockObject) m_AutoLockObject->SetActive(active);
    }
    void EquipAutoLockToggle(bool on);
    // The OK button ends here as well, through OnBtnOK, so work that must happen on closing
    // belongs in this override and not in the button's handler.
    void Close() override;
    bool OnTopSubMenuBackStep() override;

    OPTION_TAB_TYPE CurrentTab() const { return m_CurrentTabType; }

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    void SetGraphicOption();
    void SetGameOption();
    void SetNoti();
    void SetSoundOption();
    void SetAccountOption();
    void CheckFullDownload();
    // Static, so it can touch only the handles it is given and has no access to the window's
    // state. The caller has to pass a matching pair, for example m_StaminaPushTitle with
    // m_StaminaPushToggleGroup. The two flags are separate inputs: whether the row is enabled, and
    // whether its push is on.
    static void InitPushToole(const Handle<CUIToggleState>& title, const Handle<CUIToggleGroup>& group, bool enabled,
                              bool on);
    void InitPushToggles(bool enabled);
    void CheckAllPushOff();
    void ChangePushAll(bool on);

    void OnClickOptionTab(int index);
    // Has nothing to confirm or apply by itself; pressing OK is the same as any other call of
    // Close().
    void OnBtnOK() { Close(); }
    // A handler that returns Routine is a coroutine and may suspend at a co_await. Other handlers
    // can run in the meantime, so after resuming it must not assume that the window or its fields
    // are as they were.
    Routine OnDropdownLanguage(int index);
    // Rows built on a CUIToggleGroup report an index, even where the setting is a plain on or off.
    // Do not treat the argument as a bool without checking which position of the group stands for
    // which state.
    void OnToggleAntiAliasing(int index);
    void OnToggleFrameRate(int index);
    void OnToggleResolution(int index);
    void OnTogglePostEffect(int index);
    void OnToggleMotionBlur(int index);
    void OnToggleShadow(int index);
    void OnToggleAfterImage(int index);
    void OnToggleBattleWinResultCharacter(int index);
    void OnToggleBattleOptionShow(int index);
    void OnToggleLobbyPresetRandom(int index);
    void OnToggleEventPush(int index);
    void OnTogglePushAll(int index);
    void OnToggleSystemPush(int index);
    void OnToggleNightPush(int index);
    void OnToggleStaminaPush(int index);
    void OnTogglePVPPush(int index);
    void OnToggleAetherPush(int index);
    void OnToggleDetachmentPush(int index);
    void OnToggleLimitedPersonalShopPush(int index);
    void OnToggleEquipAutoLock(int index);
    void OnToggleHideLobbyUI(int index);
    void OnToggleTouchEffect(int index);
    void OnToggleSkillSkip(int index);
    void OnToggleStorySkip(int index);
    void OnSliderBgm(float value);
    void OnSliderFx(float value);
    void OnSliderVoice(float value);
    // The three sound toggles are single Toggle widgets and pass a bool, unlike the grouped rows.
    // The flag says muted, so its sense is opposite to the "on" of ChangePushAll.
    void OnToggleBgm(bool muted);
    void OnToggleFx(bool muted);
    void OnToggleVoice(bool muted);
    void OnToggleBackgroundSound(int index);
    Routine OnDropdownVoiceLanguage(int index);
    void OnClickCoupon();
    void OnClickLogOut();
    Routine OnClickWithdraw();
    Routine OnClickServerReset();
    void OnClickFAQ();
    void OnClickCustomerService();
    void OnClickHaveCash();
    void OnClickFileCheck();
    Routine OnClickFullDownload();
    void OnClickRequsetServiceMigration();
    void OnClickExecuteServiceMigration();
    // One handler serves both directions: the argument says whether to show or hide, so opening
    // and closing controls can share it. OnClickEmailAccount follows the same pattern.
    void OnClickManageAccount(bool show);
    void OnClickAccountLink(CQNManager::LoginType type);
    void OnClickEmailAccount(bool show);
    void OnClickUIDCopyClipBoard();

    // This list and m_ToggleList are the two members marked Required in the REFLECT list.
    std::vector<Handle<Node>> m_OptionPageRoots;
    std::vector<Handle<CUIToggle>> m_ToggleList;
    Handle<CUIToggleGroup> m_OptionTab;
    Handle<Node> m_AccountTabObject;
    Handle<Node> m_AutoLockObject;

    Handle<CUIToggleGroup> m_AntiAliasingToggleGroup;
    Handle<CUIToggleGroup> m_FrameRateToggleGroup;
    Handle<CUIToggleGroup> m_ResolutionToggleGroup;
    Handle<CUIToggleGroup> m_PostEffectToggleGroup;
    Handle<CUIToggleGroup> m_MotionBlurToggleGroup;
    Handle<CUIToggleGroup> m_ShadowToggleGroup;
    // Optional, so it may be empty in some layouts. Test it before use, as SetActiveAutoLockObject
    // does; the same goes for the background sound, Apple link and full download handles.
    Handle<CUIToggleGroup> m_AfterImageToggleGroup;

    Handle<Dropdown> m_LanguageDropdown;
    Handle<Node> m_LanguageObj;
    Handle<CUIToggleGroup> m_EquipAutoLockToggleGroup;
    Handle<CUIToggleGroup> m_HideLobbyUIToggleGroup;
    Handle<CUIToggleGroup> m_TouchEffectToggleGroup;
    Handle<CUIToggleGroup> m_SkillSkipToggleGroup;
    Handle<CUIToggleGroup> m_StorySkipToggleGroup;
    Handle<CUIToggleGroup> m_BattleWinResultCharacterToggleGroup;
    Handle<CUIToggleGroup> m_BattleOptionShowToggleGroup;
    Handle<CUIToggleGroup> m_LobbyPresetRandomToggleGroup;

    // The master row has a toggle group but no title state, so it does not fit InitPushToole,
    // which wants both. The rows below come as pairs of group and title.
    Handle<CUIToggleGroup> m_AllPushToggleGroup;
    Handle<CUIToggleGroup> m_StaminaPushToggleGroup;
    Handle<CUIToggleState> m_StaminaPushTitle;
    Handle<CUIToggleGroup> m_PVPPushToggleGroup;
    Handle<CUIToggleState> m_PVPPushTitle;
    Handle<CUIToggleGroup> m_AetherPushToggleGroup;
    Handle<CUIToggleState> m_AetherPushTitle;
    Handle<CUIToggleGroup> m_DetachmentPushToggleGroup;
    Handle<CUIToggleState> m_DetachmentPushTitle;
    // The system and night rows also have a root node, which allows a whole row to be hidden; the
    // other push rows have only their group and title.
    Handle<Node> m_SystemPushRootObject;
    Handle<CUIToggleGroup> m_SystemPushToggleGroup;
    Handle<CUIToggleState> m_SystemPushTitle;
    Handle<Node> m_NightPushRootObject;
    Handle<CUIToggleGroup> m_NightPushToggleGroup;
    Handle<CUIToggleState> m_NightPushTitle;
    Handle<CUIToggleGroup> m_LimitedPersonalShopPushToggleGroup;
    Handle<CUIToggleState> m_LimitedPersonalShopPushTitle;

    Handle<Slider> m_BgmSlider;
    Handle<Toggle> m_BgmToggle;
    Handle<Slider> m_FxSlider;
    Handle<Toggle> m_FxToggle;
    Handle<Slider> m_VoiceSlider;
    Handle<Toggle> m_VoiceToggle;
    Handle<Dropdown> m_VoiceLanguageDropdown;
    Handle<Node> m_SoundLanguageObj;
    /// Kept in the settings, with its row hidden.
    Handle<Node> m_BackgroundSoundRoot;
    Handle<CUIToggleGroup> m_BackgroundSoundToggleGroup;

    Handle<Text> m_AccountTypeText;
    Handle<Text> m_ServerInfoText;
    Handle<Text> m_MemberNumberText;
    Handle<Text> m_VersionText;
    Handle<Text> m_Desc;
    Handle<Node> m_ManageAccountButton;
    Handle<Node> m_LogoutButton;
    Handle<Node> m_CouponButton;
    Handle<Node> m_RedDotIcon;
    // The spelling is shared by this field, its handler and the REFLECT list, so a rename has to
    // change them together.
    Handle<Node> m_RequsetServiceMigration;
    Handle<Node> m_ExecuteServiceMigration;
    // Every entry is an item component and not a bare node, so its m_LoginType can be read
    // directly.
    std::vector<Handle<CUIOptionWindowLinkTypeItem>> m_AccountLinkTypeObjs;
    Handle<Node> m_AccountLink;
    Handle<Node> m_AccountLinkEmail;
    Handle<InputField> m_Email;
    Handle<InputField> m_Password;
    Handle<Node> m_AppleLinkObj;
    Handle<Node> m_FullDownloadButton;

    // CurrentTab() returns this value, so it reports GRAPHIC until a tab has been set. It is
    // runtime state and is not in the REFLECT list.
    OPTION_TAB_TYPE m_CurrentTabType = OPTION_TAB_TYPE::GRAPHIC;
    /// Bytes of the full content that the device still lacks.
    int64_t m_lFullDownloadRemainSize = 0;
    /// The size has been reported since the window opened.
    bool m_bFullDownloadChecking = false;

    // Every handle and every On... handler declared above appears here, so a new or renamed one
    // must be changed in both places. Optional marks handles that may be absent, and code using
    // them needs a null test. The current tab and the two download fields are left out on purpose
    // of being plain state with initialisers.
    REFLECT(CUIOptionWindow, Required(m_OptionPageRoots), Required(m_ToggleList), m_OptionTab, m_AccountTabObject,
            Optional(m_AutoLockObject), m_AntiAliasingToggleGroup, m_FrameRateToggleGroup, m_ResolutionToggleGroup,
            m_PostEffectToggleGroup, m_MotionBlurToggleGroup, m_ShadowToggleGroup, Optional(m_AfterImageToggleGroup),
            m_BattleWinResultCharacterToggleGroup, m_BattleOptionShowToggleGroup, m_LobbyPresetRandomToggleGroup,
            m_LanguageDropdown, m_LanguageObj, m_EquipAutoLockToggleGroup, m_HideLobbyUIToggleGroup,
            m_TouchEffectToggleGroup, m_SkillSkipToggleGroup, m_StorySkipToggleGroup, m_AllPushToggleGroup,
            m_StaminaPushToggleGroup, m_StaminaPushTitle, m_PVPPushToggleGroup, m_PVPPushTitle, m_AetherPushToggleGroup,
            m_AetherPushTitle, m_DetachmentPushToggleGroup, m_DetachmentPushTitle, m_SystemPushRootObject,
            m_SystemPushToggleGroup, m_SystemPushTitle, m_NightPushRootObject, m_NightPushToggleGroup, m_NightPushTitle,
            m_LimitedPersonalShopPushToggleGroup, m_LimitedPersonalShopPushTitle, m_BgmSlider, m_BgmToggle, m_FxSlider,
            m_FxToggle, m_VoiceSlider, m_VoiceToggle, m_VoiceLanguageDropdown, m_SoundLanguageObj,
            Optional(m_BackgroundSoundRoot), Optional(m_BackgroundSoundToggleGroup), m_AccountTypeText,
            m_ServerInfoText, m_MemberNumberText, m_VersionText, m_Desc, m_ManageAccountButton, m_LogoutButton,
            m_CouponButton, m_RedDotIcon, m_RequsetServiceMigration, m_ExecuteServiceMigration, m_AccountLinkTypeObjs,
            m_AccountLink, m_AccountLinkEmail, m_Email, m_Password, Optional(m_AppleLinkObj),
            Optional(m_FullDownloadButton), OnClickOptionTab, OnBtnOK, OnDropdownLanguage, OnToggleAntiAliasing,
            OnToggleFrameRate, OnToggleResolution, OnTogglePostEffect, OnToggleMotionBlur, OnToggleShadow,
            OnToggleAfterImage, OnToggleBattleWinResultCharacter, OnToggleBattleOptionShow, OnToggleLobbyPresetRandom,
            OnToggleEventPush, OnTogglePushAll, OnToggleSystemPush, OnToggleNightPush, OnToggleStaminaPush,
            OnTogglePVPPush, OnToggleAetherPush, OnToggleDetachmentPush, OnToggleLimitedPersonalShopPush,
            OnToggleEquipAutoLock, OnToggleHideLobbyUI, OnToggleTouchEffect, OnToggleSkillSkip, OnToggleStorySkip,
            OnSliderBgm, OnSliderFx, OnSliderVoice, OnToggleBgm, OnToggleFx, OnToggleVoice, OnToggleBackgroundSound,
            OnDropdownVoiceLanguage, OnClickCoupon, OnClickLogOut, OnClickWithdraw, OnClickServerReset, OnClickFAQ,
            OnClickCustomerService, OnClickHaveCash, OnClickFileCheck, OnClickFullDownload,
            OnClickRequsetServiceMigration, OnClickExecuteServiceMigration, OnClickManageAccount, OnClickAccountLink,
            OnClickEmailAccount, OnClickUIDCopyClipBoard)
};
