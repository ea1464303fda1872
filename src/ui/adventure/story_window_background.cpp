#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/graphic_helpers.h"
#include "foundation/node_helpers.h"
#include "ui/adventure/adventure_bg.h"
#include "ui/adventure/story_window.h"

// The story's backdrop covers the whole screen, so that nothing of the lobby's stage shows behind the map: the
// area's own picture, which drifts against the map's scroll, or the campaign scenery when the area has none.

void CUIStory::SetBackground(const CAreaTemplet& area) {
    if (!m_BGRawImage || area.StageBGImage.empty()) {
        ReleaseBackground();
        ShowAreaPicture(false, area.AreaGroupType);
        return;
    }
    if (m_CurrentBGTextureName == area.StageBGImage) {
        // Shown already, or on its way.
        if (m_CurrentBGTexture) {
            CExtension::SetTexture(m_BGRawImage, m_CurrentBGTexture);
            ShowAreaPicture(true, area.AreaGroupType);
        }
        return;
    }
    ReleaseBackground();
    m_CurrentBGTextureName = area.StageBGImage;
    // A large picture: the campaign scenery stands in while it is decoded.
    ShowAreaPicture(false, area.AreaGroupType);
    m_CoBackground = CExtension::SetTextureOffFrame(
        *this, m_BGRawImage, std::string(BundleNames::Tex_DungeonArea), area.StageBGImage,
        Guard([this, group = area.AreaGroupType](const Shared<Texture>& texture) {
            m_CurrentBGTexture = texture;
            if (!texture) m_CurrentBGTextureName.clear();
            ShowAreaPicture(bool(texture), group);
        }));
}

void CUIStory::ShowAreaPicture(bool own, AREA_GROUP_TYPE group) {
    m_UseAreaBG = own;
    CExtension::SetActive(m_BGRawImage, own);
    CExtension::SetActive(m_AdventureBg, !own);
    if (!own) {
        if (m_AdventureBg) m_AdventureBg->SetBg(group);
        return;
    }
    m_BGOffset = AreaPicture::TravelOf(m_BGRawImage);
    SetBackgroundPosition(m_StageScrollRect ? m_StageScrollRect->HorizontalNormalizedPosition() : 0.0f);
}

void CUIStory::SetBackgroundPosition(float x) {
    if (m_UseAreaBG) AreaPicture::Place(m_BGRawImage, m_BGOffset, x);
}

void CUIStory::OnScrolled(Vec2 position) { SetBackgroundPosition(position.x); }

void CUIStory::ReleaseBackground() {
    m_CoBackground.Stop();
    if (m_CurrentBGTexture) {
        if (m_BGRawImage && m_BGRawImage->GetTexture() == m_CurrentBGTexture) m_BGRawImage->SetTexture(nullptr);
        CResourceManager::Instance()->ReturnTexture(m_CurrentBGTexture);
    }
    m_CurrentBGTexture = nullptr;
    m_CurrentBGTextureName.clear();
}

void CUIStory::OnUpdateSafeScale(Vec3 scale) {
    if (m_AdventureBg) AreaPicture::KeepScreenSize(m_AdventureBg->GetNode(), m_AdventureBgBaseScale, scale);
    if (m_BGRawImage) AreaPicture::KeepScreenSize(m_BGRawImage->GetNode(), m_BGRawImageBaseScale, scale);
}
