#pragma once

#include "engine/ui/graphic.h"

/// Makes the image or raw image on its node cover the rectangle with its proportions kept, by cutting off what sticks
/// out.
class ImageCrop : public MeshEffect {
public:
    void ModifyMesh(CanvasMesh& mesh) override;

    REFLECT(ImageCrop)
};
