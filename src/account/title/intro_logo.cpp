/*
 * Plays the logos of the intro, as still images and as a video. `CUIIntroLogo::Init` hides the
 * images and picks the brand logo, and `PlaySequence` then fades `m_CI` and that logo in and out
 * in turn, so `Init` has to come first. `CUILogo` shows its video over the start image and fades
 * it away in `Finish`.
 */
#include "account/title/intro_logo.h"

#include "engine/scene/clock.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/video/video_player.h"
#include "foundation/language.h"
#include "scenes/intro_scene.h"

#include <algorithm>

namespace {

// The logos are optional in the scene, so an empty handle is simply passed over.
void Hide(const Handle<CanvasGroup>& group) {
    if (!group) return;
    group->SetAlpha(0);
    group->GetNode()->SetActive(false);
}

}  // namespace

void CUIIntroLogo::Init() {
    GetNode()->SetActive(false);
    for (const auto& group : {m_CI, m_KR_BI, m_EN_BI, m_CHS_BI, m_CHT_BI, m_JP_BI, m_ESP_BI, m_FRA_BI}) Hide(group);
    m_BI = BrandLogoOfLanguage();
    // A language whose logo is not set falls back to the English one. If that is missing too,
    // `PlaySequence` ends at once.
    if (!m_BI) m_BI = m_EN_BI;
}

Handle<CanvasGroup> CUIIntroLogo::BrandLogoOfLanguage() const {
    using enum COption::LANGUAGE_TYPE;
    switch (COption::LanguageType()) {
        case KOREAN: return m_KR_BI;
        case CHINESE_S: return m_CHS_BI;
        case CHINESE_T: return m_CHT_BI;
        case JAPANESE: return m_JP_BI;
        case SPANISH: return m_ESP_BI;
        case FRENCH: return m_FRA_BI;
        default: return m_EN_BI;
    }
}

Routine CUIIntroLogo::PlaySequence() {
    if (!m_BI) co_return;
    for (const auto& [group, seconds] : {std::pair{m_CI, m_CIShowTime}, std::pair{m_BI, m_BIShowTime}}) {
        if (!group) continue;
        group->GetNode()->SetActive(true);
        co_await FadeInOut(group, seconds);
        group->GetNode()->SetActive(false);
    }
}

Routine CUIIntroLogo::FadeInOut(Handle<CanvasGroup> group, float totalDuration) {
    // For 2.5 seconds each fade takes 1.25, which leaves a hold of 0 that becomes 0.1, or 2.6
    // seconds in all. With a duration of 0 both loops are skipped, so nothing is divided by zero.
    const float fade = totalDuration / 2;
    // The two fades fill the whole time, so the logo always stands still for a tenth of a second between them.
    float hold = totalDuration - 2 * fade;
    if (hold <= 0) hold = 0.1f;
    for (float elapsed = 0; elapsed < fade;) {
        elapsed += Time::Delta();
        // The last step usually overshoots `fade`, hence the clamp.
        group->SetAlpha(std::clamp(elapsed / fade, 0.0f, 1.0f));
        co_await NextFrame();
    }
    group->SetAlpha(1);
    co_await WaitSeconds(hold);
    for (float elapsed = 0; elapsed < fade;) {
        elapsed += Time::Delta();
        group->SetAlpha(std::clamp(1 - elapsed / fade, 0.0f, 1.0f));
        co_await NextFrame();
    }
    group->SetAlpha(0);
}

void CUILogo::OnCreated() {
    GetNode()->SetActive(false);
    if (const Handle<CIntroScene> intro = CIntroScene::Instance()) intro->OpenStartImage();
}

void CUILogo::Open() {
    // An earlier `Finish` has left the video transparent.
    m_VideoPlayer->CameraAlpha = 1;
    GetNode()->SetActive(true);
}

void CUILogo::Finish() {
    // Opened before the fade, so that the image is already there while the video thins out.
    if (const Handle<CIntroScene> intro = CIntroScene::Instance()) intro->OpenStartImage();
    // The node is switched off only once the fade is complete; doing it sooner would cut the fade
    // short.
    Tweens::Value(m_VideoPlayer, m_VideoPlayer->CameraAlpha, 0, 0.2f,
                  [player = m_VideoPlayer](float alpha) { player->CameraAlpha = alpha; })
        .SetEase(Ease::Linear)
        .OnComplete(Guard([this] { GetNode()->SetActive(false); }));
}
