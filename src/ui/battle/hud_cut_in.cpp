/*
 * Plays the cut-in of a skill chain: the rest of the display hides, each frame opens out and
 * slides a striker's art across, and after a fixed real time the display returns and the caller's
 * callback runs. PlayCutIn switches the node on and hands over to the routine, which prepares each
 * frame with Initialize before any of them plays. A frame holds its texture from Initialize until
 * it is disabled, when it gives the texture back to the resource manager.
 */
#include "ui/battle/hud_cut_in.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "ui/battle/hud.h"

namespace {

Tween CutInFill(const Handle<Image>& image, float fill, float duration) {
    return Tweens::Property(image, &Image::FillAmount, &Image::SetFillAmount, fill, duration).SetEase(Ease::InQuart);
}

// Without a dungeon scene, or while the scene has no Hud, this does nothing.
void ShowHudForCutIn(bool show) {
    if (const auto* scene = CDungeonScene::Instance(); scene && scene->Hud) scene->Hud->SetVisible(show);
}

}  // namespace

void CHudCutInChild::Initialize(int _nModelID) {
    // Play only tweens towards the end values, so the narrow, unfilled starting pose must be set
    // again before each showing.
    m_RectTransform->GetNode()->SetLocalScale({0.2f, 1, 1});
    m_FrameBgImage->SetFillAmount(0);
    m_MaskImage->SetFillAmount(0);
    CResourceManager& resources = *CResourceManager::Instance();
    Shared<Texture> art(resources.LoadAsset<Texture>(BundleNames::Tex_CutIn, Format(nameFormat, _nModelID)).Share());
    // A striker without art of its own borrows the common one, which must be there.
    if (!art) art = resources.GetTexture(BundleNames::Tex_CutIn, Format(nameFormat, FALLBACK_MODEL_ID));
    m_CutInImage->SetTexture(art);
    // If even the common art fails to load, the image is hidden while the frame around it still
    // plays.
    m_CutInImage->GetNode()->SetActive(bool(art));
    m_CutInImage->GetRect()->SetAnchoredPosition({m_fCutInStartPos, 0});
}

void CHudCutInChild::Play() {
    const auto frame = m_RectTransform->GetNode();
    const auto art = m_CutInImage->GetRect();
    ShakeOptions shake;
    shake.strength = {5, 15, 0};
    shake.vibrations = 40;
    shake.randomness = 180;
    shake.fadeOut = false;
    // The frame opens in 0.2 seconds, then the art slides for 0.8 while the frame shakes during
    // the first 0.2 of the slide. That adds up to 1.0, the same as DURATION_SHOW, so a longer step
    // here needs a longer show there.
    Tweens::NewSequence(frame)
        .Append(Tweens::Scale(frame, Vec3{1, 1, 1}, 0.2f).SetEase(Ease::InQuart))
        .Join(CutInFill(m_FrameBgImage, 1, 0.2f))
        .Join(CutInFill(m_MaskImage, 1, 0.2f))
        .Append(Tweens::Property(Handle<RectTransform>(art), &RectTransform::AnchoredPosition,
                                 &RectTransform::SetAnchoredPosition, Vec2{m_fCutInEndPos, 0}, 0.8f)
                    .SetEase(Ease::OutSine))
        .Join(Tweens::Shake(
            m_RectTransform, [rect = m_RectTransform] { return Vec3(rect->AnchoredPosition(), 0); },
            [rect = m_RectTransform](Vec3 at) { rect->SetAnchoredPosition({at.x, at.y}); }, 0.2f, shake));
}

void CHudCutInChild::OnDisable() {
    CanvasBehaviour::OnDisable();
    if (!m_CutInImage || !m_CutInImage->GetTexture()) return;
    // The art is read again for the next chain, whose strikers may differ.
    if (!CResourceManager::IsNull()) CResourceManager::Instance()->ReturnTexture(m_CutInImage->GetTexture());
    // With the texture cleared, a second disable stops at the check above and does not return the
    // same art twice.
    m_CutInImage->SetTexture(nullptr);
}

void CHudCutIn::PlayCutIn(std::vector<int> modelIds, std::function<void()> onEnd) {
    ShowHudForCutIn(false);
    GetNode()->SetActive(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, "UI_SkillChain_CutIn");
    Run(CoPlayCutIn(std::move(modelIds), std::move(onEnd)));
}

// The parameters are taken by value because the routine goes on after PlayCutIn has returned, when
// references to its arguments would dangle.
Routine CHudCutIn::CoPlayCutIn(std::vector<int> modelIds, std::function<void()> onEnd) {
    // With 2 ids and 3 frames, frames 0 and 1 are prepared and frame 2 is switched off; ids beyond
    // the last frame are ignored.
    for (size_t i = 0; i < m_CutinChildren.size(); ++i) {
        m_CutinChildren[i]->GetNode()->SetActive(i < modelIds.size());
        if (i < modelIds.size()) m_CutinChildren[i]->Initialize(modelIds[i]);
    }
    for (const auto& child : m_CutinChildren)
        if (child->GetNode()->IsActive()) child->Play();
    co_await WaitRealSeconds(DURATION_SHOW);
    // The display comes back before the callback runs, so a callback that hides it again has the
    // last word.
    ShowHudForCutIn(true);
    GetNode()->SetActive(false);
    if (onEnd) onEnd();
}
