/*
 * Adds the language's suffix to a base name and puts the picture of that name on the image; this
 * happens only on enabling, so a language change shows the next time the node is enabled.
 */
#include "ui/controls/image_lang_toggle.h"

#include "assets/bundle_names.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/language.h"

void CImageLangToggle::OnEnable() {
    // Both Chinese languages share one set of pictures.
    COption::LANGUAGE_TYPE language = COption::LanguageType();
    if (language == COption::LANGUAGE_TYPE::CHINESE_S) language = COption::LANGUAGE_TYPE::CHINESE_T;

    const std::string pictureName = m_ImageNameBase + CLanguageTable::GetAssetSuffix(language);
    CDebug::Log("toon : " + pictureName);
    CExtension::SetTexture(m_Image, BundleNames::Prefab_Downloading, pictureName);
}
