/*
 * Draws the banners that feature a festival hero, with shared helpers for the hero, the video and
 * the logo in the player's language. One page shows a single banner; the other has a half to
 * choose a hero and a half for the hero chosen, and the recruit manager's stored selection decides
 * which is on. A confirmed choice goes to the server, then into that selection, and only then is
 * the window opened again, since the page reads the selection to pick its half.
 */
#include "ui/recruit/recruit_festival.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/shop/recruit_records.h"
#include "data/shop/recruit_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/recruit/recruit.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

// The first pick-up ID stands for the banner's hero. An empty row or an empty list gives 0, which
// the callers treat as no hero.
int FestivalPickupOf(const Row<CRecruitGroupTemplet>& group) {
    return group && !group->PickupIDsList.empty() ? group->PickupIDsList.front() : 0;
}

// An unknown ID changes nothing, so the icon and thumbnail keep what they showed before.
void ShowFestivalHero(int characterID, const Handle<Image>& classIcon, const Handle<CUICharacterThumbnail>& thumbnail) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!character) return;
    if (classIcon) classIcon->SetSprite(CUICommonSprites::GetIcon(character->Class));
    if (thumbnail) thumbnail->SetData(character->ID, 1, character->BasicStar, 0);
}

}  // namespace

// A file name of "0" means no video, just like an empty one. The bundle name is lowercased but the
// asset name keeps its case: "Fes_A" is looked up as "Fes_A" in "video/fes_a". The callback writes
// to the caller's field by reference, so the field must belong to the guarded page. If the clip
// can't be loaded, the former one stays.
void RecruitPageVideo::Load(const Component& page, const Handle<VideoPlayer>& player, const std::string& fileName,
                            Asset<VideoClip>& current) {
    if (!player || fileName.empty() || fileName == "0") return;
    if (!player->TargetCamera) player->TargetCamera = Camera::Main();
    // The page may have gone while the bundle came.
    CUtils::EnsureRecruitVideo(fileName, page.Guard([player, fileName, &current] {
        if (!player) return;
        std::string bundle = "video/" + fileName;
        std::ranges::transform(bundle, bundle.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const Asset<VideoClip> clip = CResourceManager::Instance()->LoadAsset<VideoClip>(bundle, fileName);
        if (!clip) return;
        current = clip;
        player->SetClip(clip);
    }));
}

void RecruitPageVideo::AimAtMainCamera(const Handle<VideoPlayer>& player) {
    if (player) player->TargetCamera = Camera::Main();
}

size_t RecruitFestivalLogo::IndexOf(COption::LANGUAGE_TYPE language) {
    using enum COption::LANGUAGE_TYPE;
    switch (language) {
        case JAPANESE: return 1;
        case CHINESE_S: return 2;
        case CHINESE_T: return 3;
        default: return 0;
    }
}

// A page with fewer logos than languages falls back to the first: with two logos, CHINESE_S gives
// index 2 and shows logo 0. An empty list shows nothing.
void RecruitFestivalLogo::Show(const std::vector<Handle<Node>>& logos) {
    size_t shown = IndexOf(COption::LanguageType());
    if (shown >= logos.size()) shown = 0;
    for (size_t i = 0; i < logos.size(); ++i) logos[i]->SetActive(i == shown);
}

// The festival banner

void CUIRecruitTelvaFesPage::OnCreated() {
    CUIRecruitPage::OnCreated();
    RecruitPageVideo::AimAtMainCamera(m_PickupVideo);
}

// The logo depends on the language alone, so it is set even when there is no banner row.
void CUIRecruitTelvaFesPage::SetData(const Shared<CUIRecruitData>& banner) {
    CUIRecruitPage::SetData(banner);
    RecruitFestivalLogo::Show(m_TelvaFesLogos);
    if (!m_RecruitGroupTemplet) return;
    ShowFestivalHero(FestivalPickupOf(m_RecruitGroupTemplet), m_ClassIconImage, m_CharacterThumbnail);
    RecruitPageVideo::Load(*this, m_PickupVideo, m_RecruitGroupTemplet->VideoFileName, m_CurrentVideoClip);
}

void CUIRecruitTelvaFesPage::OnClickInfoButton() {
    if (m_RecruitGroupTemplet) RecruitCards::OpenFullPower(FestivalPickupOf(m_RecruitGroupTemplet), true);
}

// The festival selection

void CUIRecruitTelvaFesSelectionPage::OnCreated() {
    CUIRecruitPage::OnCreated();
    RecruitPageVideo::AimAtMainCamera(m_PickupVideo);
}

// An empty row leads to ID 0, finds no character and hides the item. That is how ShowSelectPage
// clears items it has no banner for.
void TelvaFesSelectionItem::SetData(Row<CRecruitGroupTemplet> group) {
    RecruitGroupTemplet = group;
    CharacterID = FestivalPickupOf(group);
    const auto character = CharacterTables::Instance().GetCharacterTemplet(CharacterID);
    GetNode()->SetActive(bool(character));
    if (!character) return;
    m_NameText->SetText(GetML(character->NameIDSymbol));
    if (m_SubNameText) m_SubNameText->SetText(GetML(character->NickNameIDSymbol));
    if (m_ElementImage) m_ElementImage->SetSprite(CUICommonSprites::GetIcon(character->Element));
    if (m_ClassImage) m_ClassImage->SetSprite(CUICommonSprites::GetIcon(character->Class));
    m_OwnCharObject->SetActive(bool(CPlayer::CharacterInventory().GetCharacterByID(CharacterID)));
}

// The banner passed in is ignored: the page finds its own through the stored selection. Both
// halves rely on the checks here, as ShowSelectPage takes the front of the list, which must not be
// empty.
void CUIRecruitTelvaFesSelectionPage::SetData(const Shared<CUIRecruitData>&) {
    GetNode()->SetActive(true);
    m_TelvaFesSeletion = &CRecruitManager::Instance()->RecruitTelvaFesSeletion;
    m_RecruitGroupTempletList = RecruitTables::Instance().GetRecruitGroupList(RECRUIT_TYPE::TELVA_FES_SELECTION);
    if (m_RecruitGroupTempletList.empty()) {
        CDebug::Log("한정 동료 선택 영입 데이터 템플릿 없음!!!!");
        if (const auto recruit = CUIManager::Instance().FindOpen<CUIRecruit>()) recruit->CloseUI();
        return;
    }
    if (m_TelvaFesSeletion->IsSelected()) {
        ShowRecruitPage();
    } else {
        ShowSelectPage();
    }
}

void CUIRecruitTelvaFesSelectionPage::ShowSelectPage() {
    SelectPage->SetActive(true);
    RecruitPage->SetActive(false);
    // The select half stands on the selection's own banner, so that the page has its picture and pity.
    const auto group =
        m_TelvaFesSeletion->Templet() ? m_TelvaFesSeletion->Templet() : m_RecruitGroupTempletList.front();
    SetRecruitGroupTemplet(group);
    ShowPeriod(m_SelectDateText, group->StartDateTime, group->EndDateTime);
    // With three banners and five items, items 3 and 4 get an empty row and hide. Banners beyond
    // the number of items are not shown.
    for (size_t i = 0; i < m_TelvaFesSelectionItems.size(); ++i)
        m_TelvaFesSelectionItems[i]->SetData(i < m_RecruitGroupTempletList.size() ? m_RecruitGroupTempletList[i]
                                                                                  : Row<CRecruitGroupTemplet>());
}

void CUIRecruitTelvaFesSelectionPage::ShowRecruitPage() {
    SelectPage->SetActive(false);
    RecruitPage->SetActive(true);
    const int chosen = m_TelvaFesSeletion->PickupCharID;
    // The chosen hero is matched to a banner by its first pick-up. The base SetData is then called
    // by its qualified name; the page's own override would lead straight back here without end.
    const auto it = std::ranges::find_if(m_RecruitGroupTempletList,
                                         [&](const auto& group) { return FestivalPickupOf(group) == chosen; });
    // No banner features the hero any more: the page shows the choice alone.
    if (it != m_RecruitGroupTempletList.end()) CUIRecruitPage::SetData(MakeShared<CUIRecruitData>((*it)->ID));
    RecruitFestivalLogo::Show(m_TelvaFesLogos);
    ShowFestivalHero(chosen, m_ClassIconImage, m_CharacterThumbnail);
    if (m_RecruitGroupTemplet)
        RecruitPageVideo::Load(*this, m_PickupVideo, m_RecruitGroupTemplet->VideoFileName, m_CurrentVideoClip);
}

// An index outside the list gives an empty handle, which both click handlers check before use.
Handle<TelvaFesSelectionItem> CUIRecruitTelvaFesSelectionPage::ItemAt(int index) const {
    return index >= 0 && index < std::ssize(m_TelvaFesSelectionItems) ? m_TelvaFesSelectionItems[size_t(index)]
                                                                      : Handle<TelvaFesSelectionItem>();
}

void CUIRecruitTelvaFesSelectionPage::OnClickCharacterInfo(int index) {
    const auto item = ItemAt(index);
    if (!item || item->CharacterID == 0) return;
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    // An owned hero opens with the player's own record, any other from its ID alone.
    if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(item->CharacterID)) {
        popup->Open(owned);
    } else {
        popup->Open(item->CharacterID, 1, 0);
    }
}

void CUIRecruitTelvaFesSelectionPage::OnClickInfoButton() {
    if (m_RecruitGroupTemplet) RecruitCards::OpenFullPower(FestivalPickupOf(m_RecruitGroupTemplet), true);
}

// The coroutine gets its own copy of the handle, so a later click that changes m_SelectSlotItem
// does not alter a choice already being confirmed.
void CUIRecruitTelvaFesSelectionPage::OnClickSelectConfirm(int index) {
    m_SelectSlotItem = ItemAt(index);
    if (!m_SelectSlotItem || !m_SelectSlotItem->RecruitGroupTemplet) {
        CDebug::LogError("슬롯 데이터가 없음!!!!!");
        return;
    }
    Run(CoSelectConfirm(m_SelectSlotItem));
}

// The name is built before the first wait, so the closing message does not need the item. The item
// is checked again after each wait, as the page may have gone by then.
Routine CUIRecruitTelvaFesSelectionPage::CoSelectConfirm(Handle<TelvaFesSelectionItem> item) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(item->CharacterID);
    const std::string name =
        character ? GetML(character->NickNameIDSymbol) + " " + GetML(character->NameIDSymbol) : std::string();
    const bool accepted =
        co_await CUIMessageBox::QuestionMessage(GetML("SYS_FES_RECRUIT_SELECTION_INFO_03"),
                                                Format(GetML("SYS_FES_RECRUIT_SELECTION_WARNNING"), name))
            ->SetYes(GetML("SYS_OK"))
            ->ResultButton();
    if (!accepted || !item) co_return;
    CWebREQ_RecruitSelectGroup request;
    request.GroupID = item->RecruitGroupTemplet->ID;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer || !item) co_return;
    // The choice is the item's banner for the period the server answered; the window opens again on its hero.
    CRecruitSeletionData& selection = CRecruitManager::Instance()->RecruitTelvaFesSeletion;
    if (answer->RecruitGroupSelectData)
        selection.AddSelectedCharacter(item->RecruitGroupTemplet, *answer->RecruitGroupSelectData);
    // The selection has to be stored before this, because the reopened page reads it to decide
    // between its two halves. If the answer brought no selection data, the stored one is used as
    // it was.
    if (const auto recruit = CUIManager::Instance().FindOpen<CUIRecruit>())
        recruit->Open(FestivalPickupOf(selection.Templet()));
    CUIManager::Instance().SimpleMessage(Format(GetML("SYS_FES_RECRUIT_SELECTION_COMPLETE"), name), 2);
}
