#pragma once

#include "base/reflect.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/stage_enums.h"
#include "engine/scene/behaviour.h"

#include <string_view>
#include <vector>

class Image;
class RawImage;

/// The scenery behind the campaign screens: a tinted field of squares, cool for normal areas and warm for hard ones,
/// or an event's own picture.
class CUIAdventureBg : public Behaviour {
public:
    void SetBg(AREA_GROUP_TYPE type);
    /// An event picture, from the event dungeon bundle unless another is named.
    void SetTexture(std::string_view textureName, std::string_view bundleName);

    AREA_GROUP_TYPE AreaGroupType = AREA_GROUP_TYPE::AGT_NORMAL;

private:
    Handle<Node> m_NormalObject;
    Handle<Node> m_HardObject;
    Handle<RawImage> m_EventTexture;
    std::vector<Handle<Image>> m_SquareImages;

    REFLECT(CUIAdventureBg, Optional(m_NormalObject), Optional(m_HardObject), Optional(m_EventTexture), m_SquareImages)
};

/// What the campaign windows share about an area's own picture behind their stage map.
namespace AreaPicture {
/// A window scale's component that is zero counts as 1.
float SafeScaleFactor(float value);
/// Scales a background against the window's safe-area scale, so that it keeps its size on screen.
void KeepScreenSize(const Handle<Node>& node, Vec3 baseScale, Vec3 windowScale);
/// How far the picture travels each way as the map scrolls: a quarter of how much wider it is than the canvas.
float TravelOf(const Handle<RawImage>& picture);
/// Places the picture for the map's horizontal scroll position: +travel at the left end, -travel at the right.
void Place(const Handle<RawImage>& picture, float travel, float x);
}  // namespace AreaPicture
