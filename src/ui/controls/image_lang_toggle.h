#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"

#include <string>

/// Shows the current language's variant of a picture, each time that it becomes visible.
class CImageLangToggle : public Behaviour {
protected:
    void OnEnable() override;

private:
    Handle<RawImage> m_Image;
    std::string m_ImageNameBase;
    REFLECT(CImageLangToggle, m_Image, m_ImageNameBase)
};
