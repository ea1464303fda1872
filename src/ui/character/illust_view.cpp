#include "ui/character/illust_view.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/type_mappings.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <cmath>

namespace {

/// A screen that tells no density is taken for a desktop's.
constexpr float AssumedDotsPerInch = 96;

Handle<Canvas> TopMenuCanvas() {
    const auto& topMenu = CUIManager::Instance().m_UITopMenu;
    return topMenu ? topMenu->GetNode()->GetComponent<Canvas>() : nullptr;
}

}  // namespace

float CUIIllustView::CheckScaleMinMax(float scale) { return std::clamp(scale, MIN_SCALE_VALUE, MAX_SCALE_VALUE); }

float CUIIllustView::Scale() const { return m_Content ? m_Content->GetNode()->LocalScale().x : 1; }

void CUIIllustView::OnAwake() {
    // A quarter of a millimetre: less than that between two fingers is a tremble, not a pinch.
    m_fMinDragValue = Display::Dpi().value_or(AssumedDotsPerInch) * 0.025f / 2.54f;
}

void CUIIllustView::Open(int characterID) {
    m_nCharacterID = characterID;
    m_eIllustType = ILLUST_TYPE::VIEW_VERTICAL;
    OpenUI();
    // The top bar's canvas is switched off rather than the bar hidden: hiding it is the lobby's own mode, which the
    // back key would then undo in place of closing the view.
    const Handle<Canvas> topMenu = TopMenuCanvas();
    m_bAlreadyHideTopMenu = !topMenu || !topMenu->IsEnabled();
    if (topMenu) topMenu->SetEnabled(false);
    SetScale(1);
    SetIllust();
}

void CUIIllustView::SetIllust() {
    m_Illust = CUIIllust::GetIllist(m_Illust, m_nCharacterID, m_eIllustType, m_Content);
    // The picture takes the whole of the room that it gives the view.
    if (const Handle<RectTransform> picture = m_Illust ? m_Illust->GetNode()->GetRect() : nullptr) picture->Stretch();
    const bool vertical = m_eIllustType == ILLUST_TYPE::VIEW_VERTICAL;
    if (m_Content && m_Illust) {
        m_Content->SetSizeDelta(vertical ? m_Illust->m_VerticalContentSize : m_Illust->m_HorizontalContentSize);
        m_Content->SetAnchoredPosition(vertical ? m_Illust->m_VerticalPosition : m_Illust->m_HorizontalPosition);
    }
    if (m_VerticalButtonGroup) m_VerticalButtonGroup->SetActive(vertical);
    if (m_HorizontalButtonGroup) m_HorizontalButtonGroup->SetActive(!vertical);
    Shared<Texture> race;
    if (const auto character = CharacterTables::Instance().GetCharacterTemplet(m_nCharacterID))
        race = CResourceManager::Instance()->GetTexture(BundleNames::Tex_CharacterRace,
                                                        CExtension::GetRaceTextureName(character->Race));
    for (const auto& [image, shown] :
         {std::pair{m_VerticalRaceRawImage, vertical}, {m_HorizontalRaceRawImage, !vertical}}) {
        if (!image) continue;
        if (race) image->SetTexture(race);
        image->GetNode()->SetActive(shown && race);
    }
}

void CUIIllustView::SetScale(float scale) {
    if (m_Content) m_Content->GetNode()->SetLocalScale(Vec3(scale));
}

void CUIIllustView::ScaleBy(float step) {
    const float from = Scale();
    const float to = CheckScaleMinMax(from + step);
    if (m_ScaleTween) m_ScaleTween.Kill();
    m_ScaleTween = Tweens::Value(GetNode(), from, to, 0.2f, Guard([this](float value) { SetScale(value); }));
}

void CUIIllustView::OnClickRotation() {
    m_eIllustType =
        m_eIllustType == ILLUST_TYPE::VIEW_VERTICAL ? ILLUST_TYPE::VIEW_HORIZONTAL : ILLUST_TYPE::VIEW_VERTICAL;
    if (m_ScaleTween) m_ScaleTween.Kill();
    SetScale(1);
    SetIllust();
}

void CUIIllustView::OnClickClose() { CUIManager::Instance().Back(); }

void CUIIllustView::Update() {
    const auto touches = Input::Touches();
    const bool pinching = touches.size() == 2;
    if (m_BlockImage) m_BlockImage->SetRaycastTarget(pinching);
    if (m_ScrollRect) m_ScrollRect->SetEnabled(!pinching);
    if (!pinching) {
        m_fCurrentTouchDist = 0;
        return;
    }
    if (touches[0].Phase != TouchPhase::Moved || touches[1].Phase != TouchPhase::Moved) return;
    const float distance = glm::length(touches[0].Position - touches[1].Position);
    if (m_fCurrentTouchDist == 0) {
        m_fCurrentTouchDist = distance;
    } else if (distance >= m_fCurrentTouchDist + m_fMinDragValue) {
        ScaleBy(SCALE_CHANGE_VALUE);
    } else if (distance <= m_fCurrentTouchDist - m_fMinDragValue) {
        ScaleBy(-SCALE_CHANGE_VALUE);
    }
}

void CUIIllustView::OnClose() {
    if (const Handle<Canvas> topMenu = TopMenuCanvas(); topMenu && !m_bAlreadyHideTopMenu) topMenu->SetEnabled(true);
    if (m_ScaleTween) m_ScaleTween.Kill();
    // Giving it back to the resource manager destroys it: an illustration is too large to keep.
    if (m_Illust) m_Illust->Release();
    m_Illust = nullptr;
}
