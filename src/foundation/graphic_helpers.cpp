/*
 * Changes colours, pictures and textures on UI graphics, tolerating missing targets, and fits
 * scroll views and cameras to what is shown. Pictures looked up by name end in the setters that
 * take a loaded one, so a failed lookup leaves the old picture in place. Large textures take a
 * second path: a routine on the host waits for the decoded picture, then sets it and shows the
 * image.
 */
#include "foundation/graphic_helpers.h"

#include "assets/prepared_textures.h"
#include "assets/resource_manager.h"
#include "engine/assets/assets.h"
#include "engine/render/display.h"
#include "engine/ui/scroll_rect.h"
#include "engine/world/camera.h"
#include "foundation/debug.h"

void CExtension::SetColor(Handle<Graphic> graphic, Color color) {
    if (graphic) graphic->SetColor(color);
}

void CExtension::SetAlpha(Handle<Graphic> graphic, float alpha) {
    if (graphic) graphic->SetAlpha(alpha);
}

void CExtension::SetSprite(Handle<Image> image, Shared<Sprite> sprite) {
    if (image && sprite) image->SetSprite(std::move(sprite));
}

void CExtension::SetSpriteNamed(Handle<Image> image, const std::string& name) {
    // Comparing names first saves the lookup when the picture is already there.
    if (!image || (image->GetSprite() && image->GetSprite()->Name() == name)) return;
    SetSprite(image, Shared<Sprite>(Assets::Find<Sprite>(name).Share()));
}

void CExtension::SetTexture(Handle<RawImage> image, Shared<Texture> texture) {
    if (image && texture) image->SetTexture(std::move(texture));
}

void CExtension::SetTexture(Handle<RawImage> image, std::string_view bundleName, std::string_view assetName) {
    // An empty name skips the resource manager but still reaches the log below.
    const Shared<Texture> texture = bundleName.empty() || assetName.empty()
                                        ? nullptr
                                        : CResourceManager::Instance()->GetTexture(bundleName, assetName);
    if (!texture) CDebug::LogErrorFormat("Not found texture bundleName : {0} assetName : {1}", bundleName, assetName);
    SetTexture(image, texture);
}

namespace {
// The parameters are taken by value because the coroutine outlives the call that starts it.
Routine PutOnWhenDecoded(Handle<RawImage> image, Awaited<Shared<Texture>> picture,
                         std::function<void(const Shared<Texture>&)> onSet) {
    const Shared<Texture> texture = co_await picture;
    // The image may have gone during the wait; then `onSet` is not called either.
    if (!image) co_return;
    CExtension::SetTexture(image, texture);
    image->GetNode()->SetActive(true);
    if (onSet) onSet(texture);
}
}  // namespace

RoutineHandle CExtension::SetTextureOffFrame(Behaviour& host, Handle<RawImage> image, std::string bundleName,
                                             std::string assetName, std::function<void(const Shared<Texture>&)> onSet) {
    if (!image || bundleName.empty() || assetName.empty()) return {};
    // Loads within this call instead of starting a routine on the host, so the returned handle is
    // empty and there is nothing to stop.
    if (!host.GetNode() || !host.GetNode()->IsActiveInTree()) {
        const Shared<Texture> texture = CResourceManager::Instance()->GetTexture(bundleName, assetName);
        SetTexture(image, texture);
        image->GetNode()->SetActive(true);
        if (onSet) onSet(texture);
        return {};
    }
    const Awaited<Shared<Texture>> picture = PreparedTextures::Prepare(bundleName, assetName);
    // Hiding has to come before the routine starts, because the routine is what shows the image
    // again.
    if (picture.KeepWaiting()) image->GetNode()->SetActive(false);
    return host.Run(PutOnWhenDecoded(image, picture, std::move(onSet)));
}

void CExtension::ShowInTabControl(Handle<ScrollRect> view, Handle<Node> tab) {
    // Rounds the tab's share of the children to 0 or 1: index 1 of 6 gives 0.17 and so 0, index 4
    // gives 0.67 and so 1. The vertical position is inverted below, since 1 is its start.
    const float end = float(RoundToInt(float(tab->SiblingIndex()) / float(view->Content->GetNode()->ChildCount())));
    if (view->Vertical) view->SetVerticalNormalizedPosition(1 - end);
    if (view->Horizontal) view->SetHorizontalNormalizedPosition(end);
}

bool CExtension::IsSuperWorldWideResoultion() {
    const Vec2 screen = Display::Size();
    return screen.x / screen.y > 20.0f / 9;
}

Handle<Camera> CExtension::CheckSuperWorldWideResoultion(Handle<Camera> camera) {
    if (!camera || !IsSuperWorldWideResoultion()) return camera;

    const Vec2 screen = Display::Size();
    // Truncates the width to whole hundredths, so the picture never gets wider than 20:9. On 2400
    // by 1000, 2222.2 / 2400 is 0.9259, which becomes 0.92, and x becomes 0.04.
    camera->Viewport.width = float(TruncateToInt(screen.y * 20 / 9 / screen.x * 100)) / 100;
    camera->Viewport.x = (1 - camera->Viewport.width) * 0.5f;
    return camera;
}
