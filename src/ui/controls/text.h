#pragma once

#include "engine/ui/text.h"
#include "foundation/language.h"

#include <string>
#include <utility>
#include <vector>

class CUIToggleState;

/// The label of every window: it shows the text of its key, and follows the language with its words and its font.
class CUIText : public Text {
public:
    void SetKey(std::string key) override;
    void TextUpdate();
    void SetPercentText(float value);
    /// Normal or disabled, through the `CUIToggleState` on its node.
    void SetToggleState(bool isNormal);

    void UpdateRecalculateFontSize();
    /// Takes the largest size from the best-fit minimum to its maximum at which the text is not too high.
    void RecalculateFontSize();

    void OnLanguageChanged();
    void ChangeFontAsset();
    /// Shows keys in place of words while the developers' switch is on. True if it has decided what is shown.
    bool DebugCheck();

    bool m_UseKey = true;
    std::string m_MessageKey;
    bool m_EnhancedBestFit = false;
    /// For each line: where it ends, counted in visible characters, and how far it is moved to the right.
    std::vector<std::pair<int, float>> textCenterWidths;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void BuildMesh(CanvasMesh& mesh) override;

private:
    COption::LANGUAGE_TYPE m_eCurrentLanguage = COption::LANGUAGE_TYPE::MAX;
    /// The language in which the key was last looked up.
    COption::LANGUAGE_TYPE m_KeyLanguage = COption::LANGUAGE_TYPE::MAX;
    Handle<CUIToggleState> m_ToggleState;
    Subscription m_LanguageChanged;
    Subscription m_VerticesChanged;
    bool m_IsFitting = false;
    bool isAfterDebug = false;
    bool rollbackFit = false;
    std::string rollbackText;

    REFLECT(CUIText, m_UseKey, m_MessageKey, m_EnhancedBestFit)
};

namespace CLanguageFont {

/// The variant of the font bundles that the current language needs.
std::string GetVariant();

/// The font of the same name for the current language, from the labels' bundle; `font` itself if there is none.
Shared<Font> ForLanguage(const Shared<Font>& font);

/// Gives a plain label, such as a battle's number, the current language's font from the plain labels' bundle. Each
/// name is looked up once per language.
void ApplyTMPFont(Handle<Text> label);

}  // namespace CLanguageFont

/// Marks a label whose lines a template wants counted.
class TextWrapCounter : public Behaviour {
public:
    Handle<CUIText> text;
    int pos = 0;
    Vec2 size{0, 0};

protected:
    void Start() override { text = GetComponent<CUIText>(); }

    REFLECT(TextWrapCounter, pos, size)
};
