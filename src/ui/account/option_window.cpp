/*
 * Shows the player's settings and applies each change as it is made. On opening, every section is
 * filled from the stored options with setters that don't notify, so filling never triggers the
 * handlers. A handler then writes its value to `COption`, the server or the platform, and `Close`
 * saves the options. The push section has the most rules: a master switch, single pushes that
 * depend on it, and day and night consents that the platform must be told about. Account actions
 * ask first, and several of them, like the language change and the full download, end in a restart
 * or leave the window's control altogether.
 */
#include "ui/account/option_window.h"
#include "ui/equipment/gem_equip_manage.h"

#include "account/help_desk_manager.h"
#include "account/platform/account_service_manager.h"
#include "account/platform/platform_manager.h"
#include "assets/patch/download_manager.h"
#include "assets/resource_manager.h"
#include "assets/voice_manager.h"
#include "engine/render/display.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "player/player.h"
#include "player/user/user_messages.h"
#include "scenes/scene_manager.h"
#include "ui/account/file_check_popup.h"
#include "ui/account/service_migration.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/controls/toggle.h"
#include "ui/controls/toggle_state.h"
#include "ui/display/input_checks.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

// `Key` is a view, so it must point at text that outlives the entry; the string literals used
// below do.
struct VoiceLanguage {
    COption::VOICE_LANGUAGE_TYPE Type;
    std::string_view Key;
};

/// The voice languages that the voice manager offers, in the list's order.
std::vector<VoiceLanguage> OfferedVoiceLanguages() {
    using enum COption::VOICE_LANGUAGE_TYPE;
    // A language's position here is its index in the dropdown, and the list changes with what is
    // offered. Without Korean, English is 0 and Japanese 1. Filling the dropdown and reading a
    // pick must therefore both go through this function, never through the enum's value.
    const Handle<CVoiceManager> voices = CVoiceManager::Instance();
    std::vector<VoiceLanguage> offered;
    if (voices->IsVoiceKorean) offered.push_back({KOREAN, "SYS_KOREAN"});
    if (voices->IsVoiceEnglish) offered.push_back({ENGLISH, "SYS_ENGLISH"});
    if (voices->IsVoiceJapanese) offered.push_back({JAPANESE, "SYS_JAPANESE"});
    return offered;
}

// A language that isn't offered gives the list's size, not -1: with two languages offered, the
// result is 2.
int VoiceIndex(COption::VOICE_LANGUAGE_TYPE language) {
    const std::vector<VoiceLanguage> offered = OfferedVoiceLanguages();
    return int(std::ranges::find(offered, language, &VoiceLanguage::Type) - offered.begin());
}

// Both overloads select without notifying. The bool one fixes the convention that the handlers
// rely on: index 1 is on, index 0 is off.
void Select(const Handle<CUIToggleGroup>& group, int index) { group->SetIsOnWithoutNotify(index); }
void Select(const Handle<CUIToggleGroup>& group, bool on) { group->SetIsOnWithoutNotify(on ? 1 : 0); }

void ShowToast(std::string_view key) { CUIManager::Instance().SimpleMessage(GetML(key)); }

// Without a guild the pointer is null and the answer is false.
bool IsGuildMaster() {
    const Shared<CGuildInfo>& guild = CPlayer::Guild().m_MyGuildInfo;
    return guild && guild->m_MyGuildPosition == GUILD_MEMBER_POSITION::MASTER;
}

/// Asks for the confirmation phrase, which must be typed exactly.
RoutineOf<bool> AskWithPhrase(std::string title, std::string message, std::string phrase, std::string refusal) {
    // The texts are taken by value because this routine suspends while the box is open; its own
    // copies stay alive until the player answers.
    const auto box = CUIMessageBox::QuestionMessage(GetML(title), GetML(message, GetML(phrase)))
                         ->SetInputField(GetML("SYS_LUMORA_SERVERRESET_INPUT"));
    Handle<CUIMessageBox> asked = box;
    // Runs when the player confirms. The typed text is compared with the translated phrase, the
    // same one that the message shows, so it follows the game's language. A mismatch shows the
    // refusal and returns false.
    box->SetConfirmCheck([asked, phrase, refusal] {
        if (asked && asked->InputString() == GetML(phrase)) return true;
        ShowToast(refusal);
        return false;
    });
    co_return co_await box->ResultButton();
}

}  // namespace

// All pages start active; `SetOptionTab` leaves only the chosen one active when the window opens.
void CUIOptionWindow::OnAwake() {
    for (const auto& page : m_OptionPageRoots) page->SetActive(true);
    if (m_BackgroundSoundRoot) m_BackgroundSoundRoot->SetActive(false);
}

// The tab is stored first because `OnOpen` reads it to choose the page.
void CUIOptionWindow::Open(OPTION_TAB_TYPE tab) {
    m_CurrentTabType = tab;
    OpenUI();
}

// Refills every section and shows again whatever `ShowOption` or `ShowIngameOption` hid last time.
// Callers that want a reduced window must therefore call those two after opening it, or their
// changes are undone here.
void CUIOptionWindow::OnOpen() {
    SetGraphicOption();
    SetGameOption();
    SetNoti();
    SetSoundOption();
    SetAccountOption();
    CheckFullDownload();
    m_AccountLink->SetActive(false);
    m_AccountLinkEmail->SetActive(false);
    m_LanguageObj->SetActive(true);
    m_SoundLanguageObj->SetActive(true);
    for (const auto& toggle : m_ToggleList) toggle->GetNode()->SetActive(true);
    m_OptionTab->SetIsOnWithoutNotify(int(m_CurrentTabType));
    // The tab group was set without notifying, so the page has to be switched by hand.
    SetOptionTab(m_CurrentTabType);
    PopupWindow::OnOpen();
}

// The enum's value is the page's position in `m_OptionPageRoots`, so the two orders must agree. A
// value with no page hides them all.
void CUIOptionWindow::SetOptionTab(OPTION_TAB_TYPE tab) {
    m_CurrentTabType = tab;
    for (size_t index = 0; index < m_OptionPageRoots.size(); ++index)
        m_OptionPageRoots[index]->SetActive(int(index) == int(tab));
}

void CUIOptionWindow::OnClickOptionTab(int index) {
    if (index != int(m_CurrentTabType)) SetOptionTab(OPTION_TAB_TYPE(index));
}

// Limits the window to the given tabs and moves off the current one if it is no longer among them.
// With toggles 0, 1, 2, current tab 0 and tabs {2, 1}, toggle 0 is hidden and tab 1 is chosen:
// `first` follows the order of the toggles, not that of the argument.
void CUIOptionWindow::ShowOption(const std::vector<OPTION_TAB_TYPE>& tabs) {
    std::optional<OPTION_TAB_TYPE> first;
    bool currentShown = false;
    for (const auto& toggle : m_ToggleList) {
        const auto tab = OPTION_TAB_TYPE(toggle->m_nIndex);
        const bool shown = std::ranges::find(tabs, tab) != tabs.end();
        toggle->GetNode()->SetActive(shown);
        if (!shown) continue;
        if (!first) first = tab;
        currentShown = currentShown || tab == m_CurrentTabType;
    }
    // Nothing moves if the current tab is still shown, or if no toggle matched and there is
    // nowhere to go.
    if (currentShown || !first) return;
    m_OptionTab->SetIsOnWithoutNotify(int(*first));
    SetOptionTab(*first);
}

// Hides both language rows, whose changes can restart the game or leave for the intro. They stay
// hidden until the next `OnOpen`.
void CUIOptionWindow::ShowIngameOption() {
    m_LanguageObj->SetActive(false);
    m_SoundLanguageObj->SetActive(false);
}

// Only brings the toggle in line with a state changed elsewhere; as it doesn't notify, no request
// goes to the server.
void CUIOptionWindow::EquipAutoLockToggle(bool on) { Select(m_EquipAutoLockToggleGroup, on); }

// Graphics

void CUIOptionWindow::SetGraphicOption() {
    // The enum's value is used directly as the toggle's index, and the handlers below cast it
    // back, so the toggles in the layout must follow the order of the enums.
    Select(m_AntiAliasingToggleGroup, int(COption::AntiAliasing()));
    Select(m_FrameRateToggleGroup, int(COption::TargetFrameRate()));
    Select(m_ResolutionToggleGroup, int(COption::ResolutionType()));
    Select(m_PostEffectToggleGroup, COption::PostEffect());
    Select(m_MotionBlurToggleGroup, COption::MotionBlur());
    Select(m_ShadowToggleGroup, COption::Shadow());
    if (m_AfterImageToggleGroup) Select(m_AfterImageToggleGroup, COption::AfterImage());
}

void CUIOptionWindow::OnToggleAntiAliasing(int index) { COption::SetAntiAliasing(COption::ANTI_ALIASING(index)); }
void CUIOptionWindow::OnToggleFrameRate(int index) { COption::SetTargetFrameRate(COption::TARGET_FRAME_RATE(index)); }
void CUIOptionWindow::OnToggleResolution(int index) { COption::SetResolutionType(COption::RESOLUTION_TYPE(index)); }
void CUIOptionWindow::OnTogglePostEffect(int index) { COption::SetPostEffect(index == 1); }
void CUIOptionWindow::OnToggleMotionBlur(int index) { COption::SetMotionBlur(index == 1); }
void CUIOptionWindow::OnToggleShadow(int index) { COption::SetShadow(index == 1); }
void CUIOptionWindow::OnToggleAfterImage(int index) { COption::SetAfterImage(index == 1); }

// Game

void CUIOptionWindow::SetGameOption() {
    m_LanguageDropdown->SetOptions(CLanguageTable::GetDropdownOptionLabels());
    // The options are set before the value, which is an index into them. `CLanguageTable`
    // translates both ways, so the dropdown's order need not be the enum's.
    m_LanguageDropdown->SetValueWithoutNotify(CLanguageTable::GetDropdownIndex(COption::LanguageType()));
    // This setting comes from the player's account data and not from `COption`. A player with no
    // entry for it counts as off.
    const auto lock = CPlayer::UserOptionDic.find(USER_OPTION_TYPE::EQUIP_AUTO_LOCK);
    Select(m_EquipAutoLockToggleGroup, lock != CPlayer::UserOptionDic.end() && lock->second == 1);
    Select(m_HideLobbyUIToggleGroup, int(COption::HideLobbyUIType()));
    Select(m_TouchEffectToggleGroup, COption::TouchEffect());
    Select(m_SkillSkipToggleGroup, int(COption::SkipSkillType()));
    Select(m_StorySkipToggleGroup, int(COption::SkipStoryType()));
    Select(m_BattleWinResultCharacterToggleGroup, COption::BattleWinResultCharacter());
    Select(m_BattleOptionShowToggleGroup, COption::BattleOptionShow());
    Select(m_LobbyPresetRandomToggleGroup, COption::LobbyPresetRandom());
}

void CUIOptionWindow::OnToggleBattleWinResultCharacter(int index) { COption::SetBattleWinResultCharacter(index == 1); }
void CUIOptionWindow::OnToggleBattleOptionShow(int index) { COption::SetBattleOptionShow(index == 1); }
void CUIOptionWindow::OnToggleLobbyPresetRandom(int index) { COption::SetLobbyPresetRandom(index == 1); }

void CUIOptionWindow::OnToggleEventPush(int index) {
    const bool on = index == 1;
    ShowToast(on ? "SYS_EVENT_ALARM_AGREE_MES" : "SYS_EVENT_ALARM_DISAGREE_MES");
    COption::SetPushEvent(on);
    // Refusing event pushes takes the night push with it; agreeing doesn't bring it back.
    if (!on) COption::SetPushNight(false);
}

// The dropdown already shows the new pick while the question is open, so a refusal has to put the
// old language back. That is done without notifying, or the handler would run again.
Routine CUIOptionWindow::OnDropdownLanguage(int index) {
    const COption::LANGUAGE_TYPE language = CLanguageTable::GetTypeByDropdownIndex(index);
    if (language == COption::LanguageType()) co_return;
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_CHANGE_LANGUAGE"))->ResultButton()) {
        m_LanguageDropdown->SetValueWithoutNotify(CLanguageTable::GetDropdownIndex(COption::LanguageType()));
        co_return;
    }
    // The language is stored first, because the help desk and the UI texts are refreshed by calls
    // that take no language of their own.
    COption::SetLanguageType(language);
    CPlatformManager::Platform()->SetLanguage(language);
    CHelpDeskManager::Instance()->SetSDKLanguage();
    CUIManager::Instance().ChangeLanguageText();
    CSceneManager::Instance().Restart();
}

// Sends the index as the value: 1 for on, the same number that `SetGameOption` tests for. The
// reply is not used.
void CUIOptionWindow::OnToggleEquipAutoLock(int index) {
    CWebREQ_OptionUpdate request;
    request.UserOptionTypeList = {{int(USER_OPTION_TYPE::EQUIP_AUTO_LOCK), index}};
    CNetwork::Request(request, [](Shared<CWebRES_OptionUpdate>) {});
}

void CUIOptionWindow::OnToggleHideLobbyUI(int index) {
    COption::SetHideLobbyUIType(COption::HIDE_LOBBY_UI_TYPE(index));
}
void CUIOptionWindow::OnToggleTouchEffect(int index) { COption::SetTouchEffect(index == 1); }

void CUIOptionWindow::OnToggleSkillSkip(int index) {
    COption::SetSkipSkillType(COption::SKILL_SKIP_TYPE(index));
    // The battle panel exists only at times. When it does, it is brought in line at once;
    // otherwise there is nothing to refresh.
    if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->UpdateSkillSkip();
}

void CUIOptionWindow::OnToggleStorySkip(int index) { COption::SetSkipStoryType(COption::STORY_SKIP_TYPE(index)); }

// Notifications

void CUIOptionWindow::InitPushToole(const Handle<CUIToggleState>& title, const Handle<CUIToggleGroup>& group,
                                    bool enabled, bool on) {
    // Draws one push row in one of three states. Enabled, it selects 1 or 0 for on or off;
    // disabled, it selects -1, which is neither. A group normally insists on a selection, so
    // `AllowSwitchOff` has to be set before -1 is. The title still gets the stored value along
    // with the enabled flag.
    title->OnToggle(on, enabled);
    group->SetInteractable(enabled);
    group->AllowSwitchOff = !enabled;
    group->SetIsOnWithoutNotify(enabled ? (on ? 1 : 0) : -1);
}

// Redraws the single push rows from the stored options, with `enabled` being the master switch.
// The system and night rows also depend on whether the platform offers them.
void CUIOptionWindow::InitPushToggles(bool enabled) {
    InitPushToole(m_StaminaPushTitle, m_StaminaPushToggleGroup, enabled, COption::PushStamina());
    InitPushToole(m_PVPPushTitle, m_PVPPushToggleGroup, enabled, COption::PushPVP());
    InitPushToole(m_AetherPushTitle, m_AetherPushToggleGroup, enabled, COption::PushAether());
    InitPushToole(m_DetachmentPushTitle, m_DetachmentPushToggleGroup, enabled, COption::PushDetachment());
    InitPushToole(m_LimitedPersonalShopPushTitle, m_LimitedPersonalShopPushToggleGroup, enabled,
                  COption::PushLimitedPersonalShop());
    const auto platform = CPlatformManager::Platform();
    m_SystemPushRootObject->SetActive(platform->IsButtonVisible(PLATFORM_OPTION_BUTTON::PUSH_SYSTEM));
    InitPushToole(m_SystemPushTitle, m_SystemPushToggleGroup, enabled, COption::PushDay());
    m_NightPushRootObject->SetActive(platform->IsButtonVisible(PLATFORM_OPTION_BUTTON::PUSH_NIGHT));
    // Night needs the day consent as well: with the master on and `PushDay` off, its row is drawn
    // disabled and with nothing selected.
    InitPushToole(m_NightPushTitle, m_NightPushToggleGroup, enabled && COption::PushDay(), COption::PushNight());
}

void CUIOptionWindow::SetNoti() {
    Select(m_AllPushToggleGroup, COption::PushAll());
    InitPushToggles(COption::PushAll());
}

// Sets the master switch and carries every single push along with it, then tells the platform and
// redraws the rows. It doesn't touch the master's own toggle, so a caller other than that toggle
// must update it.
void CUIOptionWindow::ChangePushAll(bool on) {
    if (on == COption::PushAll()) return;
    COption::SetPushAll(on);
    // Read before the setters below overwrite them; the platform is told only about consents that
    // really change.
    const bool day = COption::RealPushDay();
    const bool night = COption::RealPushNight();
    COption::SetPushStamina(on);
    COption::SetPushPVP(on);
    COption::SetPushAether(on);
    COption::SetPushDetachment(on);
    COption::SetPushDay(on);
    // Night goes off in both directions. Turning everything on doesn't include it; the player must
    // agree to it separately.
    COption::SetPushNight(false);
    COption::SetPushLimitedPersonalShop(on);
    // An empty value means no change. Turning on with day off sends true, turning off with day on
    // sends false, and the two cases where day already matches `on` send nothing.
    const std::optional<bool> dayChange =
        on ? (day ? std::nullopt : std::optional(true)) : (day ? std::optional(false) : std::nullopt);
    // Since night always ends up off, there is a change to report only if it was on.
    const std::optional<bool> nightChange = night ? std::optional(false) : std::nullopt;
    CPlatformManager::Platform()->UpdatePushSettings(dayChange, nightChange, true);
    InitPushToggles(on);
}

void CUIOptionWindow::OnTogglePushAll(int index) { ChangePushAll(index == 1); }

// Turns the master off with the last single push, so it never stays on with nothing under it. If
// stamina is the only push on and is switched off, `anyOn` is false and `ChangePushAll(false)`
// runs. The handlers must store their own value before calling this.
void CUIOptionWindow::CheckAllPushOff() {
    if (!COption::PushAll()) return;
    const bool anyOn = COption::PushStamina() || COption::PushPVP() || COption::PushAether() ||
                       COption::PushDetachment() || COption::PushDay() || COption::PushNight() ||
                       COption::PushLimitedPersonalShop();
    if (anyOn) return;
    ChangePushAll(false);
    // `ChangePushAll` leaves the master's toggle as it was, so it is set here, without notifying.
    Select(m_AllPushToggleGroup, false);
}

// The handlers of the single pushes share this shape. While the master is off their rows are only
// drawn as disabled, so a call then must not change the stored choice.
void CUIOptionWindow::OnToggleStaminaPush(int index) {
    if (!COption::PushAll()) return;
    COption::SetPushStamina(index == 1);
    CheckAllPushOff();
}

void CUIOptionWindow::OnTogglePVPPush(int index) {
    if (!COption::PushAll()) return;
    COption::SetPushPVP(index == 1);
    CheckAllPushOff();
}

void CUIOptionWindow::OnToggleAetherPush(int index) {
    if (!COption::PushAll()) return;
    COption::SetPushAether(index == 1);
    CheckAllPushOff();
}

void CUIOptionWindow::OnToggleDetachmentPush(int index) {
    if (!COption::PushAll()) return;
    COption::SetPushDetachment(index == 1);
    CheckAllPushOff();
}

void CUIOptionWindow::OnToggleLimitedPersonalShopPush(int index) {
    if (!COption::PushAll()) return;
    COption::SetPushLimitedPersonalShop(index == 1);
    CheckAllPushOff();
}

void CUIOptionWindow::OnToggleSystemPush(int index) {
    const bool on = index == 1;
    // Night can't outlast day: switching day off also withdraws night. When day is switched on, or
    // was off already, the night consent is left out of the update.
    const std::optional<bool> night = COption::PushDay() && !on ? std::optional(false) : std::nullopt;
    CPlatformManager::Platform()->UpdatePushSettings(on, night, true, Guard([this, on] {
                                                         // The options change only in the platform's
                                                         // callback, so until it answers they keep the old
                                                         // consent.
                                                         COption::SetPushDay(on);
                                                         if (!on) {
                                                             COption::SetPushEvent(false);
                                                             COption::SetPushNight(false);
                                                         }
                                                         // Drawn after the night option has been cleared.
                                                         // Switching system push on makes the night row
                                                         // usable, switching it off disables it.
                                                         InitPushToole(m_NightPushTitle, m_NightPushToggleGroup, on,
                                                                       COption::PushNight());
                                                         // Comes last, since it reads the day and night
                                                         // values stored just above.
                                                         CheckAllPushOff();
                                                     }));
}

// Ignored without the day consent. The empty first argument leaves that consent as it is.
void CUIOptionWindow::OnToggleNightPush(int index) {
    if (!COption::PushDay()) return;
    CPlatformManager::Platform()->UpdatePushSettings(std::nullopt, index == 1, true,
                                                     Guard([this] { CheckAllPushOff(); }));
}

// Sound

void CUIOptionWindow::SetSoundOption() {
    m_BgmSlider->SetValueWithoutNotify(COption::SoundBgmVolume());
    m_FxSlider->SetValueWithoutNotify(COption::SoundEffectVolume());
    m_VoiceSlider->SetValueWithoutNotify(COption::SoundVoiceVolume());
    // These three are mute toggles, so they show the inverse of the stored "sound on" value, and
    // their handlers invert it back.
    m_BgmToggle->SetIsOnWithoutNotify(!COption::SoundBgm());
    m_FxToggle->SetIsOnWithoutNotify(!COption::SoundEffect());
    m_VoiceToggle->SetIsOnWithoutNotify(!COption::SoundVoice());
    if (m_BackgroundSoundToggleGroup) Select(m_BackgroundSoundToggleGroup, COption::SoundBackground());
    std::vector<std::string> voices;
    for (const VoiceLanguage& language : OfferedVoiceLanguages()) voices.push_back(GetML(language.Key));
    // The list must be in place before the selection, as `VoiceIndex` gives a position in this
    // same list.
    m_VoiceLanguageDropdown->SetOptions(std::move(voices));
    m_VoiceLanguageDropdown->SetValueWithoutNotify(VoiceIndex(COption::VoiceLanguageType()));
}

void CUIOptionWindow::OnSliderBgm(float value) { COption::SetSoundBgmVolume(value); }
void CUIOptionWindow::OnSliderFx(float value) { COption::SetSoundEffectVolume(value); }
void CUIOptionWindow::OnSliderVoice(float value) { COption::SetSoundVoiceVolume(value); }
void CUIOptionWindow::OnToggleBgm(bool muted) { COption::SetSoundBgm(!muted); }
void CUIOptionWindow::OnToggleFx(bool muted) { COption::SetSoundEffect(!muted); }
void CUIOptionWindow::OnToggleVoice(bool muted) { COption::SetSoundVoice(!muted); }
void CUIOptionWindow::OnToggleBackgroundSound(int index) { COption::SetSoundBackground(index == 1); }

// Maps the index back through the offered list, asks, and then either swaps the voices in place or
// leaves for the intro, depending on whether the pack is already on the device.
Routine CUIOptionWindow::OnDropdownVoiceLanguage(int index) {
    const std::vector<VoiceLanguage> offered = OfferedVoiceLanguages();
    // The list is built anew here, so the index is checked against it and not against the list
    // that filled the dropdown.
    if (index < 0 || index >= std::ssize(offered)) co_return;
    const COption::VOICE_LANGUAGE_TYPE language = offered[size_t(index)].Type;
    if (language == COption::VoiceLanguageType()) co_return;
    const bool present = CResourceManager::Instance()->IsVoicePackAllDownload(language);
    const auto box = CUIMessageBox::NotifyMessage(
                         GetNetML(present ? "SYS_CHANGE_VOICEPACK_LOBBY_02" : "SYS_CHANGE_VOICEPACK_LOBBY_01"))
                         ->SetBasicButton();
    if (!co_await box->ResultButton()) {
        // The dropdown has already moved to the new pick; a refusal puts the stored language back
        // without starting this routine again.
        m_VoiceLanguageDropdown->SetValueWithoutNotify(VoiceIndex(COption::VoiceLanguageType()));
        co_return;
    }
    CDebug::Log("Voice Setting Result ===== > " + EnumName(language));
    // Stored before the two ways part, so the choice also holds for a player who is sent to the
    // intro.
    COption::SetVoiceLanguageType(language);
    if (!present) {
        CVoiceManager::MoveToIntro();
        co_return;
    }
    // The sounds loaded for the old language are released before the variant is set for the new
    // one.
    CResourceManager::Instance()->VoiceSoundRelease();
    CVoiceManager::SetVariant();
    CUIManager::Instance().SimpleMessage(GetNetML("SYS_CHANGE_VOICEPACK_COMPLETE"));
}

// Account

void CUIOptionWindow::SetAccountOption() {
    const auto platform = CPlatformManager::Platform();
    const auto& account = platform->AccountInfo;
    m_AccountTypeText->SetText(account ? account->AccountType() : platform->GetAccountTypeString());
    m_ServerInfoText->SetText(account ? account->ServerName() : std::string());
    m_MemberNumberText->SetText(account ? account->UserUID : std::string());
    m_VersionText->SetText(CProjectSetting::VERSION() + " " + CProjectSetting::GetFormattedRevision());
    m_ManageAccountButton->SetActive(platform->IsButtonVisible(PLATFORM_OPTION_BUTTON::MANAGE_ACCOUNT));
    m_RedDotIcon->SetActive(platform->IsGuest());
    m_CouponButton->SetActive(true);
    m_AccountLink->SetActive(false);
    m_RequsetServiceMigration->SetActive(CUIServiceMigration::GetRequsetServiceMigration());
    m_ExecuteServiceMigration->SetActive(CUIServiceMigration::GetExecuteServiceMigration());
    m_LogoutButton->SetActive(platform->IsButtonVisible(PLATFORM_OPTION_BUTTON::LOGOUT));
}

// Opens or closes the link panel. On opening, it marks the account types that are already linked
// and picks the description for the current type: "Google" finds the third pair, and a type
// outside the table leaves the text empty.
void CUIOptionWindow::OnClickManageAccount(bool show) {
    m_AccountLink->SetActive(show);
    if (!show) return;
    for (const auto& item : m_AccountLinkTypeObjs)
        item->GetNode()->SetActive(CAccountServiceManager::Instance().IsLinkType(item->m_LoginType));
    const std::string type = CPlatformManager::Platform()->GetAccountTypeString();
    const std::pair<std::string_view, std::string_view> descriptions[] = {{"Apple", "SYS_ACCOUNT_APPLE_CONVERT"},
                                                                          {"Email", "SYS_ACCOUNT_EMAIL_CONVERT"},
                                                                          {"Google", "SYS_ACCOUNT_GOOGLE_CONVERT"},
                                                                          {"Guest", "SYS_ACCOUNT_GUEST_CONVERT"}};
    const auto found = std::ranges::find(descriptions, type, &std::pair<std::string_view, std::string_view>::first);
    m_Desc->SetText(found == std::end(descriptions) ? std::string() : GetML(found->second));
}

// Opening is refused if an email is already linked; closing always goes through. Both fields are
// emptied either way, so a typed password doesn't stay in the form.
void CUIOptionWindow::OnClickEmailAccount(bool show) {
    if (show && CAccountServiceManager::Instance().IsLinkType(CQNManager::LoginType::Email)) return;
    m_AccountLinkEmail->SetActive(show);
    m_Email->SetTextWithoutNotify("");
    m_Password->SetTextWithoutNotify("");
}

// An account type that is already linked is ignored. Only an email link reads the form, and a
// malformed address ends here with a message, before any request starts.
void CUIOptionWindow::OnClickAccountLink(CQNManager::LoginType type) {
    if (CAccountServiceManager::Instance().IsLinkType(type)) return;
    CQNManager::LoginData choice{type};
    if (type == CQNManager::LoginType::Email) {
        if (!CUtilUI::IsValidEmail(m_Email->Text())) {
            CUIMessageBox::NotifyMessage(GetML("SYS_LOGIN_FAIL_MSG"));
            return;
        }
        choice.m_Email = m_Email->Text();
        choice.m_Password = m_Password->Text();
    }
    // Linking belongs to `CQNManager` alone; on another platform the cast gives null and nothing
    // happens.
    const auto platform = CPlatformManager::Platform().As<CQNManager>();
    if (!platform) return;
    Run(platform->StartLinkAccount(choice, Guard([this](const CQNManager::ThirdPartyAuthResult&) {
                                       // Both panels close before the account section is refilled
                                       // and the success message opens over it.
                                       m_AccountLink->SetActive(false);
                                       m_AccountLinkEmail->SetActive(false);
                                       SetAccountOption();
                                       CUIMessageBox::NotifyMessage(GetML("SYS_CONVERT_COMPLETE"));
                                   })));
}

void CUIOptionWindow::OnClickUIDCopyClipBoard() {
    Display::SetClipboard(std::to_string(CPlayer::UserUID()));
    ShowToast("SYS_USER_ID_COPY");
}

// The rest of the content, downloaded at the next start.

void CUIOptionWindow::CheckFullDownload() {
    // Size and button are reset first, so an earlier answer can't be used while the new check
    // runs. The button appears only when the answer says that bytes remain.
    m_lFullDownloadRemainSize = 0;
    if (m_FullDownloadButton) m_FullDownloadButton->SetActive(false);
    if (CBundleDownloadManager::IsNull()) return;
    m_bFullDownloadChecking = false;
    const Handle<CBundleDownloadManager> manager = CBundleDownloadManager::Instance();
    // The check runs on the download manager, not on this window. `m_bFullDownloadChecking`
    // becomes true when the answer arrives, not while the check is under way.
    manager->Run(manager->CheckFullDownloadRemainSize(Guard([this](int64_t bytes) {
        m_bFullDownloadChecking = true;
        m_lFullDownloadRemainSize = bytes;
        if (m_FullDownloadButton) m_FullDownloadButton->SetActive(bytes > 0);
    })));
}

Routine CUIOptionWindow::OnClickFullDownload() {
    // Covers a click before the size is known as well as one with nothing left to download.
    if (m_lFullDownloadRemainSize <= 0) co_return;
    const auto box = CUIMessageBox::QuestionMessage(
        GetML("SYS_PATCH_DOWNLOAD_NOTIFY"),
        GetML("SYS_ADDITIONAL_DOWNLOAD_CONFIRM", CBundleDownloadManager::GetSizeText(m_lFullDownloadRemainSize)));
    if (!co_await box->ResultButton()) co_return;
    // The mode must be set before the restart, because the next start does the downloading.
    CBundleDownloadManager::SetDownloadMode(CBundleDownloadManager::DOWNLOAD_MODE_FULL);
    CSceneManager::Instance().Restart();
}

// A guild master is turned away first. Others must type the phrase, and a guest gets one more
// question. `Withdraw` is reached only when each step was confirmed; a refusal anywhere ends the
// routine with nothing changed.
Routine CUIOptionWindow::OnClickWithdraw() {
    if (IsGuildMaster()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_ACCOUNT_WITHDRAW_FAILED_MES_2"));
        co_return;
    }
    if (!co_await AskWithPhrase("SYS_ACCOUNT_WITHDRAW", "SYS_LUMORA_WITHDRAW_MES", "SYS_ACCOUNT_WITHDRAW_CONFIRM",
                                "SYS_ACCOUNT_WITHDRAW_FAILED_MES_1"))
        co_return;
    if (CAccountServiceManager::Instance().IsLoginTypeGuest()) {
        const auto again =
            CUIMessageBox::QuestionMessage(GetML("SYS_ACCOUNT_WITHDRAW"), GetML("SYS_LUMORA_WITHDRAW_GUEST"));
        if (!co_await again->ResultButton()) co_return;
    }
    CPlatformManager::Platform()->Withdraw();
}

// The same guild master rule and typed phrase as for a withdrawal, with its own texts and without
// the extra question for guests.
Routine CUIOptionWindow::OnClickServerReset() {
    if (IsGuildMaster()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_ACCOUNT_WITHDRAW_FAILED_MES_2"));
        co_return;
    }
    if (co_await AskWithPhrase("SYS_ACCOUNT_SERVERRESET", "SYS_LUMORA_SERVERRESET_MES",
                               "SYS_ACCOUNT_SERVERRESET_CONFIRM", "SYS_LUMORA_SERVERRESET_FAILED"))
        CPlatformManager::Platform()->ServerReset();
}

void CUIOptionWindow::OnClickCoupon() { CPlatformManager::Coupon(); }
void CUIOptionWindow::OnClickLogOut() { CPlatformManager::LogoutPopup(); }
void CUIOptionWindow::OnClickFAQ() { CHelpDeskManager::Instance()->OpenFAQ(); }
void CUIOptionWindow::OnClickCustomerService() { CHelpDeskManager::Instance()->OpenConversation(); }
void CUIOptionWindow::OnClickHaveCash() { CUIManager::Instance().GetUI<CUIGemInfoPopup>()->Open(); }

void CUIOptionWindow::OnClickFileCheck() { CUIManager::Instance().GetUI<CUIFileCheckPopup>()->OpenUI(); }
void CUIOptionWindow::OnClickRequsetServiceMigration() { CUIServiceMigration::RequsetServiceMigration(); }
void CUIOptionWindow::OnClickExecuteServiceMigration() { CUIServiceMigration::ExecuteServiceMigration(); }

// Each press closes one panel, the email form before the link panel it belongs to. With both open,
// the first press closes the form, the second the link panel, and the third goes to the popup's
// own handling.
bool CUIOptionWindow::OnTopSubMenuBackStep() {
    for (const auto& panel : {m_AccountLinkEmail, m_AccountLink}) {
        if (panel->IsActive()) {
            panel->SetActive(false);
            return true;
        }
    }
    return PopupWindow::OnTopSubMenuBackStep();
}

// Shows the account tab and the auto-lock row again for the next opening. The handlers above only
// set values on `COption`; this is the one place in the window where they are saved.
void CUIOptionWindow::Close() {
    m_AccountTabObject->SetActive(true);
    if (m_AutoLockObject) m_AutoLockObject->SetActive(true);
    COption::SaveAll();
    PopupWindow::Close();
}
