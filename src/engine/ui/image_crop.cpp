#include "engine/ui/image_crop.h"

#include "engine/ui/sprite.h"

#include <algorithm>

void ImageCrop::ModifyMesh(CanvasMesh& mesh) {
    if (!mesh.PictureSprite || mesh.SpriteSize.x <= 0 || mesh.SpriteSize.y <= 0) return;

    const Vec2 stretch = mesh.SpriteSize / mesh.PictureSprite->Size();
    const Vec2 shown = stretch / std::max(stretch.x, stretch.y);
    for (CanvasVertex& vertex : mesh.Vertices) vertex.Uv = (vertex.Uv - 0.5f) * shown + 0.5f;
    mesh.SpriteSize /= shown;
}
