#pragma once

#include "base/reflect.h"
#include "data/enums/dungeon_enums.h"
#include "engine/scene/behaviour.h"

#include <string_view>
#include <vector>

class Image;
class RawImage;

/// A window scale that is zero in a direction counts as 1 there, so that a background keeps its size on screen.
float SafeScaleFactor(float value);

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
