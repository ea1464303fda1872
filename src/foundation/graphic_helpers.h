#pragma once

#include "engine/ui/control_event.h"
#include "engine/ui/image.h"

#include <string_view>

class Camera;
class ScrollRect;

namespace CExtension {

// The setters do nothing if the graphic or the picture is missing.

void SetColor(Handle<Graphic> graphic, Color color);
void SetAlpha(Handle<Graphic> graphic, float alpha);
void SetSprite(Handle<Image> image, Shared<Sprite> sprite);
void SetTexture(Handle<RawImage> image, Shared<Texture> texture);

/// Logs a texture that cannot be found.
void SetTexture(Handle<RawImage> image, std::string_view bundleName, std::string_view assetName);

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
