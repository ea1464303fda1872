#include "ui/social/social_texts.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "data/text/text_records.h"
#include "data/text/text_tables.h"
#include "engine/ui/image.h"

namespace {

// A zero-width space after the bracket makes any tag one that the markup does not know, which it shows as text.
constexpr std::string_view BreakTag = "<\u200B";

}  // namespace

std::string SocialTexts::Unmarked(std::string_view written) {
    std::string shown;
    shown.reserve(written.size());
    for (const char c : written) {
        if (c == '<') {
            shown += BreakTag;
        } else {
            shown += c;
        }
    }
    return shown;
}

bool ShowEmoticon(const Handle<RawImage>& image, int emoticonID) {
    const auto row = TextTables::Instance().GetEmoticonTemplets(emoticonID);
    if (!row) return false;
    // A picture that the content lacks is no error here: the emoticon just shows nothing.
    const Shared<Texture> texture(
        CResourceManager::Instance()->LoadAsset<Texture>(BundleNames::Tex_Emoticon, row->FileName).Share());
    if (!texture) return false;
    image->SetTexture(texture);
    return true;
}
