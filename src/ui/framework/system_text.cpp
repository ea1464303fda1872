/*
 * Resolves each key in the current language and writes it to its label; empty or undefined keys
 * leave their label untouched.
 */
#include "ui/framework/system_text.h"

#include "engine/ui/text.h"
#include "foundation/text.h"

void CUISystemText::LoadText() {
    m_LanguageType = COption::LanguageType();
    for (const auto& [label, key] : m_TextList) {
        if (label && !key.Str().empty() && key.Str() != Symbol::UNDEFINED_STR) label->SetText(GetML(key));
    }
}

void CUISystemText::UpdateText() {
    if (m_LanguageType != COption::LanguageType()) LoadText();
}
