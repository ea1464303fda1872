#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/control_event.h"
#include "engine/ui/image.h"

#include <functional>
#include <string>
#include <string_view>

class Camera;
class ScrollRect;

namespace CExtension {

// The setters do nothing if the graphic or the picture is missing.

void SetColor(Handle<Graphic> graphic, Color color);
void SetAlpha(Handle<Graphic> graphic, float alpha);
void SetSprite(Handle<Image> image, Shared<Sprite> sprite);
/// Puts the named picture on the image unless it shows it already. A large picture, such as a hero's full figure on
/// a page that shows one of several, is read when its image is first shown, not when its window is made.
void SetSpriteNamed(Handle<Image> image, const std::string& name);
void SetTexture(Handle<RawImage> image, Shared<Texture> texture);

/// Logs a texture that cannot be found, or that is not named.
void SetTexture(Handle<RawImage> image, std::string_view bundleName, std::string_view assetName);

/// As `SetTexture` for a picture too large to decode within a frame, such as a window's backdrop drawn from a vector
/// source: one that is not in memory yet is decoded on a worker and put on the image when it comes, and the image is
/// hidden meanwhile, so that a picture of before does not stand in for it. One in memory is put on at once, and so is
/// any picture when `host` is inactive. The image is shown once the picture is put on; `onSet` then gets the picture
/// (null for a missing one). The wait runs on `host`: keep the handle, and stop it on putting another picture there or
/// letting go of this one.
RoutineHandle SetTextureOffFrame(Behaviour& host, Handle<RawImage> image, std::string bundleName, std::string assetName,
                                 std::function<void(const Shared<Texture>&)> onSet = {});

/// Scrolls to the start or the end, whichever half the tab lies in.
void ShowInTabControl(Handle<ScrollRect> view, Handle<Node> tab);

/// The template's own listeners stay.
template <class... Args>
void RemoveAllListenersAndAddListener(Event<Args...>& event, typename Event<Args...>::Callback listener) {
    event.Clear();
    event.Add(std::move(listener));
}

/// Whether the screen is wider than 20:9.
bool IsSuperWorldWideResoultion();

/// On such a screen, narrows the camera to a centred 20:9 picture.
Handle<Camera> CheckSuperWorldWideResoultion(Handle<Camera> camera);

}  // namespace CExtension
