/*
 * Keeps labels in the current language. On enabling, and whenever the language changes,
 * OnLanguageChanged lets DebugCheck decide first, then swaps the font and looks the key up again
 * if its words are from another language. Fonts come from the installed typeface when the names
 * match, otherwise from a bundle for the language. Separately, a change of the label's vertices
 * can start a search for the largest fitting font size, and BuildMesh shifts finished lines
 * sideways.
 */
#include "ui/controls/text.h"

#include <map>

#include "assets/resource_manager.h"
#include "foundation/text_setters.h"
#include "ui/controls/toggle_state.h"
#include "ui/framework/ui_manager.h"

namespace {

FontRegion RegionOfLanguage() {
    switch (COption::LanguageType()) {
        case COption::LANGUAGE_TYPE::CHINESE_S: return FontRegion::SimplifiedChinese;
        case COption::LANGUAGE_TYPE::CHINESE_T: return FontRegion::TraditionalChinese;
        case COption::LANGUAGE_TYPE::JAPANESE: return FontRegion::Japan;
        default: return FontRegion::Korea;
    }
}

}  // namespace

// The result is the end of a bundle's name: in Japanese, LoadVariant asks for "font2.font_jp" or
// "tmpfont.font_jp".
std::string CLanguageFont::GetVariant() {
    switch (COption::LanguageType()) {
        case COption::LANGUAGE_TYPE::CHINESE_S: return "font_sc";
        case COption::LANGUAGE_TYPE::CHINESE_T: return "font_tc";
        case COption::LANGUAGE_TYPE::JAPANESE: return "font_jp";
        case COption::LANGUAGE_TYPE::SPANISH: return "font_es";
        case COption::LANGUAGE_TYPE::FRENCH: return "font_fr";
        default: return "font";
    }
}

namespace CLanguageFont {

// MAX stands for no language yet, so the first lookup sets the real one.
COption::LANGUAGE_TYPE CachedLanguage = COption::LANGUAGE_TYPE::MAX;
std::map<std::string, Shared<Font>, std::less<>> TMPFontCache;

}  // namespace CLanguageFont

namespace {

/// The installed typeface has every region's forms, and is there before any bundle is.
Shared<Font> InstalledForLanguage(const Shared<Font>& font) {
    const Shared<Font> installed = Font::Installed(font->Weight(), RegionOfLanguage());
    // Only a label that already uses the installed typeface gets its regional form; null sends the
    // caller on to the bundles.
    return font->Name() == installed->Name() ? installed : nullptr;
}

Shared<Font> LoadVariant(std::string_view bundle, std::string_view name) {
    const Asset<Font> variant =
        CResourceManager::Instance()->LoadAsset<Font>(std::string(bundle) + CLanguageFont::GetVariant(), name);
    return variant ? Shared<Font>(variant.Share()) : nullptr;
}

}  // namespace

Shared<Font> CLanguageFont::ForLanguage(const Shared<Font>& font) {
    if (const Shared<Font> installed = InstalledForLanguage(font)) return installed;
    const Shared<Font> variant = LoadVariant("font2.", font->Name());
    return variant ? variant : font;
}

void CLanguageFont::ApplyTMPFont(Handle<Text> label) {
    if (!label || !label->GetFont()) return;
    const Shared<Font> font = label->GetFont();
    Shared<Font> chosen = InstalledForLanguage(font);
    if (!chosen) {
        if (CachedLanguage != COption::LanguageType()) {
            TMPFontCache.clear();
            CachedLanguage = COption::LanguageType();
        }
        // A font that the bundle lacks is remembered too, so that every label doesn't ask again.
        auto [cached, isNew] = TMPFontCache.try_emplace(std::string(font->Name()));
        // The new entry holds null until this line, and keeps null if the bundle has no such font.
        if (isNew) cached->second = LoadVariant("tmpfont.", font->Name());
        chosen = cached->second;
    }
    // With nothing found the label keeps the font it has.
    if (chosen && chosen != font) label->SetFont(chosen);
}

void CUIText::SetKey(std::string key) {
    m_MessageKey = key;
    Text::SetKey(std::move(key));
    CExtension::SetText(this, std::string(GetText()));
    // Tells OnLanguageChanged that these words are current, so it doesn't look them up again.
    m_KeyLanguage = COption::LanguageType();
}

void CUIText::TextUpdate() { CExtension::SetText(this, m_MessageKey.empty() ? "" : GetML(m_MessageKey)); }

void CUIText::SetPercentText(float value) { SetText(Format("{0:P0}", value)); }

void CUIText::SetToggleState(bool isNormal) {
    if (!m_ToggleState) m_ToggleState = GetComponent<CUIToggleState>();
    if (m_ToggleState) m_ToggleState->OnToggle(false, isNormal);
}

void CUIText::OnEnable() {
    // Made once and kept while the label is disabled, unlike the language subscription, which
    // OnDisable drops.
    if (!m_VerticesChanged) m_VerticesChanged = VerticesDirtied.Subscribe([this] { UpdateRecalculateFontSize(); });
    Text::OnEnable();

    m_LanguageChanged = CUIManager::ChangeLanguageAction.Subscribe([this] { OnLanguageChanged(); });
    // The language may have changed while the label was disabled and not subscribed.
    OnLanguageChanged();
    if (m_eCurrentLanguage == COption::LANGUAGE_TYPE::CHINESE_T && LineSpacing() < 1) SetLineSpacing(1);
}

void CUIText::OnDisable() {
    Text::OnDisable();
    m_LanguageChanged.Reset();
}

void CUIText::OnLanguageChanged() {
    // When DebugCheck answers true the stored language stays as it was, so a change of language is
    // still noticed by a later call.
    if (DebugCheck() || m_eCurrentLanguage == COption::LanguageType()) return;

    m_eCurrentLanguage = COption::LanguageType();
    ChangeFontAsset();

    // Not at the first showing, or it would undo what code has written while the window was hidden.
    const bool isStale = std::exchange(m_KeyLanguage, m_eCurrentLanguage) != m_eCurrentLanguage;
    // A key set in Korean is looked up again once the language is Japanese; one set after the
    // switch is left alone.
    if (m_UseKey && !m_MessageKey.empty() && isStale) TextUpdate();
}

void CUIText::ChangeFontAsset() {
    if (!GetFont()) return;
    const Shared<Font> font = CLanguageFont::ForLanguage(GetFont());
    if (font != GetFont()) SetFont(font);
}

bool CUIText::DebugCheck() {
    if (!CSystemString::IsDebugString) {
        // Only the first call after the switch goes off restores the label and answers true; later
        // ones change nothing.
        if (!std::exchange(isAfterDebug, false)) return false;
        SetBestFit(rollbackFit);
        if (rollbackText.empty())
            TextUpdate();
        else
            SetText(std::exchange(rollbackText, {}));
        return true;
    }

    // Saved only on the first call with the switch on; later the label holds the debug text and
    // setting. A label with a key needs no saved text, as its words can be looked up again.
    if (!std::exchange(isAfterDebug, true)) {
        rollbackFit = BestFit();
        if (m_MessageKey.empty()) rollbackText = GetText();
    }
    SetBestFit(true);
    if (!m_MessageKey.empty()) {
        SetText(m_MessageKey);
    } else if (m_UseKey) {
        SetColor({1, 0, 0, 1});
        SetText("<color=red>NEED KEY</color>");
    }
    return true;
}

void CUIText::UpdateRecalculateFontSize() {
    if (m_EnhancedBestFit) RecalculateFontSize();
}

void CUIText::RecalculateFontSize() {
    // Changing the size or the fit can dirty the vertices, whose subscription leads back here; the
    // flag stops that from recursing.
    if (std::exchange(m_IsFitting, true)) return;

    // Unless it is set, the maximum is the font size, which is about to shrink.
    SetBestFitMax(BestFitMax());
    if (BestFit()) {
        // The label's own best fit would compete with the size chosen below.
        SetBestFit(false);
        SetTruncate(false);
    }

    const Vec2 room = GetRect()->Size();
    // Tries one size at a time, wrapping at the rectangle's width, and stops before the first that
    // is too high. If 24 fits and 25 doesn't, the result is 24; the minimum is used even when it
    // doesn't fit.
    int size = BestFitMin();
    while (size < BestFitMax() && Measure(size + 1, room.x).y <= room.y) ++size;
    SetFontSize(size);
    m_IsFitting = false;
}

void CUIText::BuildMesh(CanvasMesh& mesh) {
    Text::BuildMesh(mesh);
    if (textCenterWidths.empty()) return;

    size_t line = 0;
    for (int i = 0; i < std::ssize(mesh.Vertices); ++i) {
        // Each visible character has four vertices, so a line that ends at character 3 has its
        // last vertex at index 11, and vertex 12 takes the next line's shift. The last line's
        // shift serves whatever vertices remain.
        const auto [end, shift] = textCenterWidths[line];
        mesh.Vertices[i].Position.x += shift;
        if (i >= 4 * end - 1 && line + 1 < textCenterWidths.size()) ++line;
    }
}
