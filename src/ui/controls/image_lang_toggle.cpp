#include "ui/controls/image_lang_toggle.h"

#include "engine/pending.h"
#include "foundation/debug.h"
#include "foundation/language.h"

void CImageLangToggle::OnEnable() {
    // Both Chinese languages share one set of pictures.
    COption::LANGUAGE_TYPE language = COption::LanguageType();
    if (language == COption::LANGUAGE_TYPE::CHINESE_S) language = COption::LANGUAGE_TYPE::CHINESE_T;

    const std::string pictureName = m_ImageNameBase + CLanguageTable::GetAssetSuffix(language);
    CDebug::Log("toon : " + pictureName);
    Pending("CExtension::SetTexture, to show the picture from the bundle prefabs/ui/downloading");
}
