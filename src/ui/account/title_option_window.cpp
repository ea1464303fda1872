/*
 * Lets the player change text and voice language from the title screen through two dropdowns.
 * SetGameOption fills both lists and selects the current settings, and runs again after a language
 * change. Each dropdown handler asks first, and puts its list back on the current setting if the
 * player declines. The voice list is built from what CVoiceManager offers, so a dropdown index has
 * meaning only against that list. The options are saved when the window closes.
 */
#include "ui/account/title_option_window.h"

#include "account/help_desk_manager.h"
#include "account/platform/platform_manager.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "engine/ui/dropdown.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

// A voice language with the text key of its label.
struct TitleVoiceLanguage {
    COption::VOICE_LANGUAGE_TYPE Type;
    std::string_view Key;
};

/// The voice languages that the voice manager offers, in the order that the in-game options list them too.
std::vector<TitleVoiceLanguage> TitleVoiceLanguages() {
    using enum COption::VOICE_LANGUAGE_TYPE;
    // The flags decide which entries exist, so positions shift: with Korean and Japanese offered
    // but not English, Japanese is index 1, not 2.
    const Handle<CVoiceManager> voices = CVoiceManager::Instance();
    std::vector<TitleVoiceLanguage> offered;
    if (voices->IsVoiceKorean) offered.push_back({KOREAN, "SYS_KOREAN"});
    if (voices->IsVoiceEnglish) offered.push_back({ENGLISH, "SYS_ENGLISH"});
    if (voices->IsVoiceJapanese) offered.push_back({JAPANESE, "SYS_JAPANESE"});
    return offered;
}

int TitleVoiceIndex(COption::VOICE_LANGUAGE_TYPE language) {
    const std::vector<TitleVoiceLanguage> offered = TitleVoiceLanguages();
    // A language that is not offered gives the length of the list, one past its last index.
    return int(std::ranges::find(offered, language, &TitleVoiceLanguage::Type) - offered.begin());
}

}  // namespace

void CUITitleOptionWindow::OnOpen() {
    // The lists are filled before the base class goes on with opening.
    SetGameOption();
    PopupWindow::OnOpen();
}

void CUITitleOptionWindow::OnClose() {
    COption::SaveAll();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    PopupWindow::OnClose();
}

void CUITitleOptionWindow::SetGameOption() {
    m_LanguageDropdown->SetOptions(CLanguageTable::GetDropdownOptionLabels());
    // Selected without notifying, here and for the voices, so that filling the lists does not
    // start the change handlers.
    m_LanguageDropdown->SetValueWithoutNotify(CLanguageTable::GetDropdownIndex(COption::LanguageType()));
    std::vector<std::string> voices;
    for (const TitleVoiceLanguage& language : TitleVoiceLanguages()) voices.push_back(GetML(language.Key));
    m_VoiceLanguageDropdown->SetOptions(std::move(voices));
    m_VoiceLanguageDropdown->SetValueWithoutNotify(TitleVoiceIndex(COption::VoiceLanguageType()));
}

Routine CUITitleOptionWindow::OnDropdownLanguage(int index) {
    const COption::LANGUAGE_TYPE language = CLanguageTable::GetTypeByDropdownIndex(index);
    // Picking the current language again asks nothing.
    if (language == COption::LanguageType()) co_return;
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_CHANGE_LANGUAGE"))->ResultButton()) {
        // The dropdown already shows the new choice when the question appears, so a refusal has to
        // set it back.
        m_LanguageDropdown->SetValueWithoutNotify(CLanguageTable::GetDropdownIndex(COption::LanguageType()));
        co_return;
    }
    // The title screen changes at once: texts are redrawn, and the next bundles come in the new language.
    COption::SetLanguageType(language);
    // The platform, the help desk and the open windows are each told separately; the option alone
    // does not reach them here.
    CPlatformManager::Platform()->SetLanguage(language);
    CHelpDeskManager::Instance()->SetSDKLanguage();
    CUIManager::Instance().ChangeLanguageText();
    // The lists' own words are written out when they are filled; they are filled again in the new language.
    SetGameOption();
    CResourceManager::Instance()->InitActiveVariants();
}

Routine CUITitleOptionWindow::OnDropdownVoiceLanguage(int index) {
    const std::vector<TitleVoiceLanguage> offered = TitleVoiceLanguages();
    // Guards the lookup below against an index the list does not have.
    if (index < 0 || size_t(index) >= offered.size()) co_return;
    const COption::VOICE_LANGUAGE_TYPE language = offered[size_t(index)].Type;
    if (language == COption::VoiceLanguageType()) co_return;

    // Checked before asking, since it chooses both the wording of the question and the path taken
    // after a yes.
    const bool present = CResourceManager::Instance()->IsVoicePackAllDownload(language);
    const auto box =
        CUIMessageBox::NotifyMessage(GetNetML(present ? "SYS_CHANGE_VOICEPACK_LOBBY_02" : "SYS_CHANGE_VOICEPACK_INTRO"))
            ->SetBasicButton();
    if (!co_await box->ResultButton()) {
        m_VoiceLanguageDropdown->SetValueWithoutNotify(TitleVoiceIndex(COption::VoiceLanguageType()));
        co_return;
    }
    CDebug::Log("Voice Setting Result ===== > " + EnumName(language));
    COption::SetVoiceLanguageType(language);
    if (!present) {
        // The intro's patch step fetches the missing voices.
        CVoiceManager::MoveToIntro();
        co_return;
    }
    // Reached only when the whole voice pack is on the device, so the switch is made without
    // leaving the title.
    CVoiceManager::SetVariant();
    // Closing runs OnClose, which saves the new setting; the notice is raised after that.
    Close();
    CUIMessageBox::NotifyMessage(GetNetML("SYS_CHANGE_VOICEPACK_COMPLETE"));
}
