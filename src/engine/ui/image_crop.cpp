#include "engine/ui/image_crop.h"

#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

#include <algorithm>

void ImageCrop::ModifyMesh(CanvasMesh& mesh) {
    // A sprite appears at the size that its image gives it; a raw texture is stretched over the whole rectangle.
    const Vec2 picture = mesh.PictureSprite    ? mesh.PictureSprite->Size()
                         : mesh.PictureTexture ? Vec2(mesh.PictureTexture->Size())
                                               : Vec2(0);
    const Vec2 drawn = mesh.PictureSprite ? mesh.SpriteSize : GetRect()->Size();
    if (picture.x <= 0 || picture.y <= 0 || drawn.x <= 0 || drawn.y <= 0) return;

    const Vec2 stretch = drawn / picture;
    const Vec2 shown = stretch / std::max(stretch.x, stretch.y);
    for (CanvasVertex& vertex : mesh.Vertices) vertex.Uv = (vertex.Uv - 0.5f) * shown + 0.5f;
    if (mesh.PictureSprite) mesh.SpriteSize /= shown;
}
