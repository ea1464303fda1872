#pragma once

#include "engine/video/video_player.h"
#include "foundation/language.h"
#include "ui/recruit/recruit_pages.h"

class CUICharacterThumbnail;

namespace RecruitPageVideo {
/// Loads a banner's preview into the player once its bundle is ready; a banner without one, or a page without a
/// player, shows none. A clip that fails to load leaves the player as it was.
void Load(const Component& page, const Handle<VideoPlayer>& player, const std::string& fileName,
          Asset<VideoClip>& current);
/// A page's player, when it has one, plays to the scene's main camera.
void AimAtMainCamera(const Handle<VideoPlayer>& player);
}  // namespace RecruitPageVideo

namespace RecruitFestivalLogo {
/// The logo of the text language: Japanese, Simplified and Traditional Chinese have their own, the others share the
/// first. Only that one is shown.
size_t IndexOf(COption::LANGUAGE_TYPE language);
void Show(const std::vector<Handle<Node>>& logos);
}  // namespace RecruitFestivalLogo

/// The festival banner: its featured hero, its logo and its period.
class CUIRecruitTelvaFesPage : public CUIRecruitPage {
public:
    void OnCreated() override;
    void SetData(const Shared<CUIRecruitData>& banner) override;
    void OnClickInfoButton();

private:
    Handle<Image> m_ClassIconImage;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    std::vector<Handle<Node>> m_TelvaFesLogos;
    Handle<VideoPlayer> m_PickupVideo;
    Asset<VideoClip> m_CurrentVideoClip;

    REFLECT(CUIRecruitTelvaFesPage, Optional(m_ClassIconImage), Optional(m_CharacterThumbnail), m_TelvaFesLogos,
            Optional(m_PickupVideo), OnClickInfoButton)
};

/// One hero that the festival selection offers, standing for the banner that features it.
class TelvaFesSelectionItem : public Component {
public:
    void SetData(Row<CRecruitGroupTemplet> group);

    int CharacterID = 0;
    Row<CRecruitGroupTemplet> RecruitGroupTemplet;

private:
    Handle<Text> m_NameText;
    Handle<Text> m_SubNameText;
    Handle<Image> m_ElementImage;
    Handle<Image> m_ClassImage;
    Handle<Node> m_OwnCharObject;

    REFLECT(TelvaFesSelectionItem, m_NameText, Optional(m_SubNameText), Optional(m_ElementImage),
            Optional(m_ClassImage), m_OwnCharObject)
};

/// The festival selection: first the player chooses one of its heroes for good, then draws on that hero's banner.
class CUIRecruitTelvaFesSelectionPage : public CUIRecruitPage {
public:
    void OnCreated() override;
    void SetData(const Shared<CUIRecruitData>& banner) override;
    void OnClickSelectConfirm(int index);
    void OnClickCharacterInfo(int index);
    void OnClickInfoButton();

private:
    void ShowSelectPage();
    void ShowRecruitPage();
    Routine CoSelectConfirm(Handle<TelvaFesSelectionItem> item);
    Handle<TelvaFesSelectionItem> ItemAt(int index) const;

    Handle<Node> SelectPage;
    Handle<Node> RecruitPage;
    std::vector<Handle<TelvaFesSelectionItem>> m_TelvaFesSelectionItems;
    Handle<Text> m_SelectDateText;
    Handle<Image> m_ClassIconImage;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    std::vector<Handle<Node>> m_TelvaFesLogos;
    Handle<VideoPlayer> m_PickupVideo;
    Asset<VideoClip> m_CurrentVideoClip;
    Handle<TelvaFesSelectionItem> m_SelectSlotItem;
    RowList<CRecruitGroupTemplet> m_RecruitGroupTempletList;
    CRecruitSeletionData* m_TelvaFesSeletion = nullptr;  ///< The recruit's festival selection.

    REFLECT(CUIRecruitTelvaFesSelectionPage, SelectPage, RecruitPage, m_TelvaFesSelectionItems, m_SelectDateText,
            Optional(m_ClassIconImage), Optional(m_CharacterThumbnail), m_TelvaFesLogos, Optional(m_PickupVideo),
            OnClickSelectConfirm, OnClickCharacterInfo, OnClickInfoButton)
};
