/*
 * Draws the scenery behind the campaign screens and holds the arithmetic its windows share for an
 * area's own picture. `SetBg` picks one of three looks from the area group: normal, hard or event.
 * `SetTexture` fills the picture of the event look and does not switch to it, so an event needs
 * both calls. The `AreaPicture` functions keep no state: the result of `TravelOf` is meant to be
 * handed to `Place` as the map scrolls.
 */
#include "ui/adventure/adventure_bg.h"

#include "assets/bundle_names.h"
#include "data/enums/stage_enums.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/graphic_helpers.h"
#include "foundation/node_helpers.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_root.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using enum AREA_GROUP_TYPE;

constexpr std::array<uint32_t, 10> NORMAL_SQUARES = {0x5BA6A033, 0x5798BD4C, 0x5BA6A066, 0x5798BD33, 0x5BA6A04C,
                                                     0x5798BD66, 0x5798BD33, 0x5BA6A033, 0x5BA6A033, 0x5798BD33};
constexpr std::array<uint32_t, 10> HARD_SQUARES = {0xA6835B33, 0xBD6A574C, 0xA6835B66, 0xBD6A5733, 0xA6835B4C,
                                                   0xBD6A5766, 0xBD6A5733, 0xA6835B33, 0xA6835B33, 0xBD6A5733};

}  // namespace

void CUIAdventureBg::SetBg(AREA_GROUP_TYPE type) {
    AreaGroupType = type;
    // A group this game does not know keeps the look that was set before.
    if (int(type) < int(AGT_NORMAL) || int(type) > int(AGT_NEW_HARD)) return;
    const bool event = type == AGT_EVENT_NORMAL || type == AGT_EVENT_HARD;
    const bool hard = type == AGT_HARD || type == AGT_NEW_HARD;
    CExtension::SetActive(m_NormalObject, !hard);
    CExtension::SetActive(m_HardObject, hard);
    CExtension::SetActive(m_EventTexture, event);
    // An event group takes the normal colours here, but they go unused because its squares are
    // hidden below. Squares past the tenth keep the colour they already have.
    const auto& colours = hard ? HARD_SQUARES : NORMAL_SQUARES;
    for (size_t i = 0; i < m_SquareImages.size(); ++i) {
        const auto& square = m_SquareImages[i];
        if (!square) continue;
        square->GetNode()->SetActive(!event);
        if (!event && i < colours.size()) square->SetColor(CUtilUI::HexToColor(colours[i]));
    }
}

void CUIAdventureBg::SetTexture(std::string_view textureName, std::string_view bundleName) {
    if (!m_EventTexture) return;
    CExtension::SetTexture(m_EventTexture, bundleName.empty() ? BundleNames::Tex_EventDungeon : bundleName,
                           textureName);
}

// Guards the divisions in `KeepScreenSize`: only zero and the few smallest denormals become 1, so
// 0.001 still divides as itself.
float AreaPicture::SafeScaleFactor(float value) {
    return std::abs(value) < 8 * std::numeric_limits<float>::denorm_min() ? 1.0f : value;
}

void AreaPicture::KeepScreenSize(const Handle<Node>& node, Vec3 baseScale, Vec3 windowScale) {
    if (!node) return;
    // With a base scale of 1 and a window scale of 0.8 the node gets 1.25, and 0.8 * 1.25 is 1
    // again.
    node->SetLocalScale(
        {baseScale.x / SafeScaleFactor(windowScale.x), baseScale.y / SafeScaleFactor(windowScale.y), baseScale.z});
}

float AreaPicture::TravelOf(const Handle<RawImage>& picture) {
    if (!picture) return 0;
    const float canvasWidth = CUIRoot::CanvasRect ? CUIRoot::CanvasRect->Size().x : 1280.0f;
    // A picture 1680 wide on a 1280 canvas travels (1680 - 1280) * 0.25 = 100 each way. One
    // narrower than the canvas gives a negative travel, which reverses the movement.
    return (RectTransform::Of(picture->GetNode())->Size().x - canvasWidth) * 0.25f;
}

void AreaPicture::Place(const Handle<RawImage>& picture, float travel, float x) {
    // With a travel of 100, x = 0 gives +100, x = 0.5 gives 0 and x = 1 gives -100.
    if (picture) RectTransform::Of(picture->GetNode())->SetAnchoredPosition({(1 - 2 * x) * travel, 0});
}
