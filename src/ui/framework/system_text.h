#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "foundation/language.h"
#include "foundation/symbol.h"

#include <vector>

class Text;

/// Fills a list of labels from text keys, and again when the language has changed.
class CUISystemText : public Behaviour {
public:
    struct CUITextData {
        Handle<Text> UIText;
        Symbol SymbolTextID;

        REFLECT(CUITextData, UIText, SymbolTextID)
    };

    void LoadText();
    /// Loads only if the language differs from that of the last load.
    void UpdateText();
    void ChangeLanguageType() { LoadText(); }

protected:
    void OnCreated() override { LoadText(); }

private:
    std::vector<CUITextData> m_TextList;
    COption::LANGUAGE_TYPE m_LanguageType = COption::LANGUAGE_TYPE::MAX;

    REFLECT(CUISystemText, m_TextList)
};

class IUISystemText {
public:
    virtual ~IUISystemText() = default;
    virtual Handle<CUISystemText> GetSystemText() = 0;
};
