/*
 * Takes the hero's name from the player, and shows a character's voice actor on a loading screen.
 */
#include "ui/account/hero_name_window.h"

#include "assets/voice_manager.h"
#include "data/characters/character_tables.h"
#include "engine/ui/control.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "ui/display/input_checks.h"

void CUIHeroNameWindow::LockOKButton(bool lock) { m_OKButton->SetInteractable(!lock); }

std::string CUIHeroNameWindow::HeroName() const { return m_NameInput->Text(); }

void CUIHeroNameWindow::OnBtnOK() {
    if (HeroName().empty()) return;
    // The check tells the player itself why a name is refused.
    if (CUtilUI::CheckBadWordName(HeroName(), true)) return;
    // Stops a second press from submitting the name again; OnOpen unlocks the button.
    LockOKButton(true);
}

void CUILoadingCVName::OnEnable() {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(m_nCharID);
    // An unknown character clears the line, so no earlier text remains.
    m_CvNameText->SetText(character ? GetML(CVoiceManager::GetCVID(character)) : std::string());
}
