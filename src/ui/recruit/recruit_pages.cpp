/*
 * Fills and drives the recruit screen's banner pages, tabs, banner list, hero popups and result
 * cards from the recruit tables and the player's recruit state. A page takes a banner through
 * SetData, which stores its group row first; pity, period, pictures and click handlers then read
 * that stored row, and many of them do nothing while it is null. Cells, slots and thumbnails get
 * reused, so setters also hide or reset what the previous banner or hero left behind. Choices
 * travel outward through callbacks, except the custom banner's, which are written straight into
 * the recruit manager's selection. A result card is filled first and animated afterwards.
 */
#include "ui/recruit/recruit_pages.h"

#include "ui/controls/tween_group.h"
#include "ui/recruit/recruit_festival.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/recruit_records.h"
#include "data/shop/recruit_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "features/progression/missions/mission_manager.h"
#include "features/recruit/recruit_manager.h"
#include "foundation/collections.h"
#include "foundation/conversions.h"
#include "foundation/graphic_helpers.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/character_select_popup.h"
#include "ui/dialogs/character_tooltip.h"
#include "ui/display/item_names.h"
#include "ui/display/text_colors.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/recruit/recruit_demiurge.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/recruit_result_slot.h"

#include <algorithm>

namespace {

// Banner pictures for the tabs and the banner list come from the first bundle, page backgrounds
// from the second; a picture name means something only together with its bundle.
constexpr std::string_view BannerBundle = "texture/recruitpickup";
constexpr std::string_view PageBundle = "texture/recruit";

// The text key is built from the enumerator's own name, so CUSTOM gives "SYS_RECRUIT_TYPE_CUSTOM".
// Renaming an enumerator therefore changes which text is looked up.
std::string TypeKey(RECRUIT_TYPE type) { return "SYS_RECRUIT_TYPE_" + EnumName(type); }

/// Whether a table names a picture by `name`: empty and "0" name none.
bool IsPictureName(std::string_view name) { return !name.empty() && name != "0"; }

// Null when the table names no picture, without asking the resource manager. The caller then
// leaves its image as it was.
Shared<Texture> TableTexture(std::string_view bundle, std::string_view name) {
    return IsPictureName(name) ? CResourceManager::Instance()->GetTexture(bundle, name) : nullptr;
}

// Each handle may be null, as layouts differ in what they show, but the entries of `stars` may
// not. An unknown hero changes nothing, so the texts of the last one stay.
void ShowCharacter(Row<CCharacterTemplet> character, const Handle<Text>& name, const Handle<Text>& nickname,
                   const Handle<Image>& element, const std::vector<Handle<Node>>& stars) {
    if (!character) return;
    if (name) name->SetText(GetML(character->NameIDSymbol));
    if (nickname) nickname->SetText(GetML(character->NickNameIDSymbol));
    if (element) element->SetSprite(CUICommonSprites::GetIcon(character->Element));
    // Lights the first BasicStar objects and puts out the rest: with three stars and five objects,
    // indices 0 to 2 are on, 3 and 4 off.
    for (size_t i = 0; i < stars.size(); ++i) stars[i]->SetActive(int(i) < character->BasicStar);
}

// The first pick-up id stands for the whole banner. An empty list looks up id 0, and callers check
// the row for null before they use it.
Row<CCharacterTemplet> FeaturedCharacter(const CRecruitGroupTemplet& group) {
    return CharacterTables::Instance().GetCharacterTemplet(group.PickupIDsList.empty() ? 0
                                                                                       : group.PickupIDsList.front());
}

// The festival banner's picture names its hero; a seasonal one has a name of its own for the season.
std::string FeaturedName(const CRecruitGroupTemplet& group, const CCharacterTemplet& character) {
    // The empty name is a signal as well: the tab cell hides its name text when it gets one.
    if (group.RecruitType == RECRUIT_TYPE::TELVA_FES) return "";
    // The key is the hero's id and a fixed ending: id 1001 would give "1001_Seasonal_Name". Each
    // seasonal hero needs such a text entry.
    if (group.RecruitType == RECRUIT_TYPE::SEASONAL) return GetML(std::to_string(character.ID) + "_Seasonal_Name");
    return GetML(character.NameIDSymbol);
}

/// A demiurge's title; nothing for the other banners.
std::string FeaturedNickname(const CRecruitGroupTemplet& group, Row<CCharacterTemplet> character) {
    return group.RecruitType == RECRUIT_TYPE::DEMIURGE && character ? GetML(character->NickNameIDSymbol) : "";
}

// For a festival banner shown in Japanese, a table name "A" becomes "A_JPN", so that bundle entry
// has to exist beside the plain one.
std::string BannerPicture(const CRecruitGroupTemplet& group) {
    std::string picture = group.BannerImageName;
    if (group.RecruitType == RECRUIT_TYPE::TELVA_FES && COption::LanguageType() == COption::LANGUAGE_TYPE::JAPANESE)
        picture += "_JPN";
    return picture;
}

}  // namespace

// Opens the info popup for a hero as it would be when fully grown, whether or not the player owns
// it. An unknown id opens nothing.
void RecruitCards::OpenFullPower(int characterID, bool skillPreview) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!character) return;
    const GrowthTables& growth = GrowthTables::Instance();
    // The popup takes bytes, so the table values are clamped before they are narrowed. A value of
    // 300 becomes 255 here; a bare cast would wrap it to 44. Level and skill start at 1, while
    // transcendence may be 0.
    const auto level =
        uint8_t(std::clamp(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL), 1, 255));
    const auto trans = uint8_t(std::clamp(growth.GetCharacterMaxTranscendentByBasicStar(character->BasicStar), 0, 255));
    const auto skill = uint8_t(std::clamp(growth.GetSkillMaxLevelByBasicStar(character->BasicStar), 1, 255));
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    // One maximum serves all four skills, since it depends on the hero's stars alone. The
    // full-power and preview switches are set after Open, on the popup it has just filled.
    popup->Open(characterID, level, trans, std::vector<uint8_t>(4, skill));
    popup->SetActiveFullPowerCharacter(true);
    if (skillPreview) popup->SetActiveSkillPreviewButton(true);
}

// Pity

void CUIRecruitPityInfo::RefreshPityUI() {
    // The root object alone decides whether this layout has a pity area; once it is there, both
    // count texts are used without a check.
    if (!m_PityObject) return;
    const auto group = m_RecruitGroupTemplet;
    m_PityObject->SetActive(group && group->UsePity);
    if (!group || !group->UsePity) return;

    // A player may have no record for this group yet, which counts as zero pity and zero draws.
    // Negative counts are raised to zero too.
    const WSRecruitPityData* record = CRecruitManager::Instance()->GetRecruitPityData(group->ID);
    const int pity = record ? std::max(0, record->PityCount) : 0;
    const int draws = record ? std::max(0, record->RecruitCount) : 0;
    // A completed pity greys both counts; otherwise they keep the colours that they were made with.
    if (!m_IsPityTextColorCached) {
        // The colours are read once, before this method first paints the texts. Reading them on
        // each refresh would pick up the disabled grey after a completed pity and keep it for the
        // next banner.
        m_PityCountTextColor = m_PityCountText->GetColor();
        m_PityRecruitCountTextColor = m_PityRecruitCountText->GetColor();
        m_IsPityTextColorCached = true;
    }
    const int cycles = group->MaxPityCount;
    // A maximum of zero means no limit to reach, so such a banner is never complete and its cycle
    // count is hidden. With a maximum of 2 and a pity of 3, the banner is complete and the text
    // shows (2/2), as the shown number is capped.
    const bool complete = cycles > 0 && pity >= cycles;

    m_PityCountText->GetNode()->SetActive(cycles > 0);
    m_PityCountText->SetText(
        GetML("SYS_RECRUIT_RENEWAL_COMPLETE_COUNT", Format("({0}/{1})", std::min(pity, cycles), cycles)));
    // Draws are capped the same way: 25 draws with 20 per cycle read (20/20). A completed pity
    // shows a dash, as there is no further cycle to count towards.
    const int perCycle = std::max(0, group->MaxPityRecruitCount);
    m_PityRecruitCountText->SetText(
        complete ? "-" : GetML("SYS_RECRUIT_RENEWAL_COUNT", Format("({0}/{1})", std::min(draws, perCycle), perCycle)));
    m_PityCountText->SetColor(complete ? CUtilUI::TEXT_DISABLE_COLOR : m_PityCountTextColor);
    m_PityRecruitCountText->SetColor(complete ? CUtilUI::TEXT_DISABLE_COLOR : m_PityRecruitCountTextColor);
}

// Picks the explanation by the kind of banner. A kind outside the switch keeps an empty key and
// opens the message with the title and an empty body, so the empty key never reaches the text
// lookup.
void CUIRecruitPityInfo::OnClickPityInfo() {
    if (!m_RecruitGroupTemplet) return;
    using enum RECRUIT_TYPE;
    std::string key;
    switch (m_RecruitGroupTemplet->RecruitType) {
        case PICKUP:
        case SEASONAL:
        case TELVA_FES:
        case TELVA_FES_SELECTION:
        case SEASONAL_SELECTION: key = "SYS_RECRUIT_PITY_DESC_01"; break;
        case DEMIURGE: key = "SYS_RECRUIT_PITY_DESC_03"; break;
        case CUSTOM: key = "SYS_RECRUIT_PITY_DESC_02"; break;
        default: break;
    }
    CUIMessageBox::OpenMessage(GetML("SYS_RECRUIT_PITY_TITLE"), key.empty() ? std::string() : GetML(key));
}

// Pages

void CUIRecruitPage::ShowPeriod(const Handle<Text>& text, DateTime start, DateTime end) {
    if (!text) return;
    // The tables leave a date out as the first or the last day there is, which is no date to show.
    const bool set = CExtension::IsValidDateTime(start) && CExtension::IsValidDateTime(end) && end != DateTime::Max();
    text->GetNode()->SetActive(set);
    if (set) text->SetText(Format("{0:yyyy.MM.dd}~{1:yyyy.MM.dd}", start, end));
}

// The base step for every page: derived pages call it first and then adjust what it has shown.
// With a null banner the page is still activated, the stored row is cleared and the pity area is
// refreshed for no group, then it stops.
void CUIRecruitPage::SetData(const Shared<CUIRecruitData>& banner) {
    GetNode()->SetActive(true);
    SetRecruitGroupTemplet(banner ? banner->Templet : nullptr);
    const auto group = m_RecruitGroupTemplet;
    if (!group) return;

    if (m_TitleText) m_TitleText->SetText(GetML(TypeKey(group->RecruitType)));
    ShowPeriod(m_DateText, group->StartDateTime, group->EndDateTime);
    const int featured = group->PickupIDsList.empty() ? 0 : group->PickupIDsList.front();
    // An id of zero or less counts as no featured hero: the whole block is hidden and its texts
    // are left untouched, out of sight.
    if (m_FeaturedObject) m_FeaturedObject->SetActive(featured > 0);
    if (featured > 0)
        ShowCharacter(CharacterTables::Instance().GetCharacterTemplet(featured), m_NameText, m_NickNameText,
                      m_ElementIconImage, m_StarImages);
}

// Stores the row before anything is refreshed, because the pity area is given this member and not
// the argument.
void CUIRecruitPage::SetRecruitGroupTemplet(Row<CRecruitGroupTemplet> group) {
    m_RecruitGroupTemplet = group;
    if (group && m_RawImage_Texture) {
        // A picture still being decoded for the previous banner must be stopped, or it could
        // arrive late and cover the new one.
        m_CoTexture.Stop();
        m_RawImage_Texture->GetNode()->SetActive(!group->BGImageName.empty());
        // The banner's picture is large: it is decoded off the frame and shown when it comes.
        if (IsPictureName(group->BGImageName))
            m_CoTexture =
                CExtension::SetTextureOffFrame(*this, m_RawImage_Texture, std::string(PageBundle), group->BGImageName);
    }
    // Runs for a null group as well, which is how the pity area of a former banner gets hidden.
    RefreshPityUI();
}

void CUIRecruitPage::RefreshPityUI() {
    if (m_PityInfo) m_PityInfo->SetData(m_RecruitGroupTemplet);
}

// The pick-up page, and the featured demiurge's

void CUIRecruitPickUpPage::OnCreated() {
    // The base runs first; the video is then aimed once at creation, while SetData loads the clip
    // for each banner.
    CUIRecruitPage::OnCreated();
    RecruitPageVideo::AimAtMainCamera(m_PickupVideo);
}

// Adds the demiurge timer, the hero's class and thumbnail and the video to the base page. One page
// object serves both kinds of banner, so the demiurge parts are switched on or off at each call.
void CUIRecruitPickUpPage::SetData(const Shared<CUIRecruitData>& banner) {
    // Stopped before the new row is set, so that a countdown begun for a demiurge does not go on
    // under another banner.
    m_TimeCheckRoutine.Stop();
    CUIRecruitPage::SetData(banner);
    const bool demiurge = m_RecruitGroupTemplet && m_RecruitGroupTemplet->RecruitType == RECRUIT_TYPE::DEMIURGE;
    if (m_ChangeDemiurgeButton) m_ChangeDemiurgeButton->GetNode()->SetActive(demiurge);
    if (m_RemainTimeText) m_RemainTimeText->GetNode()->SetActive(demiurge);
    if (demiurge) {
        // The featured demiurge's period stands in for the banner's.
        if (m_DateText) m_DateText->GetNode()->SetActive(false);
        // The first refresh draws the text at once and tells whether the period is still running.
        // A period already over needs no routine, since its button is open and its text final.
        if (RefreshDemiurgeTimer()) m_TimeCheckRoutine = Run(CoDemiurgeTimer());
    }
    if (!m_RecruitGroupTemplet) return;
    // The featured hero's class and picture beside its name; a banner without one keeps what it showed.
    if (const auto character = FeaturedCharacter(*m_RecruitGroupTemplet)) {
        // These follow the same first pick-up id that the base page used for the name, so name,
        // class and thumbnail belong to one hero.
        if (m_ClassIconImage) m_ClassIconImage->SetSprite(CUICommonSprites::GetIcon(character->Class));
        if (m_CharacterThumbnail) m_CharacterThumbnail->SetData(character->ID, 1, character->BasicStar, 0);
    }
    // The clip last loaded is passed along with the new file name, so the loader can tell what the
    // player already holds.
    RecruitPageVideo::Load(*this, m_PickupVideo, m_RecruitGroupTemplet->VideoFileName, m_CurrentVideoClip);
}

void CUIRecruitPickUpPage::OnClickInfoButton() {
    if (!m_RecruitGroupTemplet) return;
    if (const auto character = FeaturedCharacter(*m_RecruitGroupTemplet))
        RecruitCards::OpenFullPower(character->ID, true);
}

void CUIRecruitPickUpPage::Close() {
    // The countdown refreshes this page's button and text each second, so it ends before the page
    // closes.
    m_TimeCheckRoutine.Stop();
    CUIRecruitPage::Close();
}

void CUIRecruitPickUpPage::SetNoticeTextOne(const std::string& text) {
    if (m_NoticeOneText) m_NoticeOneText->SetText(text);
}

void CUIRecruitPickUpPage::SetNoticeTextTwo(const std::string& text) {
    if (m_NoticeTwoText) m_NoticeTwoText->SetText(text);
}

// Chooses the button's text by the time left. With 2 days and 5 hours the total of about 2.2 is
// cut to 2 and the day text is used; with 23 hours it is cut to 0 and the shorter remaining-time
// text is used; at zero or below it is the prompt to select.
std::string CUIRecruitPickUpPage::DemiurgeRemainText(DateTime end, DateTime now) {
    const TimeSpan left = end - now;
    if (left <= TimeSpan::Zero()) return GetML("SYS_RECRUIT_SELECT_DEMIURGE_TITLE");
    if (const int days = int(left.TotalDays()); days >= 1) return GetML("SYS_RECRUIT_SELECT_DEMIURGE_PERIOD_BTN", days);
    return CUtilUI::GetRemainTimeText(left);
}

// Sets the change button and its text from one reading of the server clock and returns whether the
// period still runs. The end moment itself counts as ended, matching DemiurgeRemainText, so the
// button opens together with the prompt to select.
bool CUIRecruitPickUpPage::RefreshDemiurgeTimer() {
    const DateTime end = CRecruitManager::Instance()->m_DemiurgePickupEndTime;
    const DateTime now = CPlayer::ServerTime_RealTime();
    const bool ended = end <= now;
    if (m_ChangeDemiurgeButton) m_ChangeDemiurgeButton->SetInteractable(ended);
    if (m_RemainTimeText) m_RemainTimeText->SetText(DemiurgeRemainText(end, now));
    return !ended;
}

Routine CUIRecruitPickUpPage::CoDemiurgeTimer() {
    // Waits before refreshing because SetData has just drawn the first state. The refresh that
    // finds the period over also unlocks the button, and its false result ends the loop.
    do {
        co_await WaitSeconds(1.0f);
    } while (RefreshDemiurgeTimer());
}

void CUIRecruitPickUpPage::OnClickChangeDemiurgePopOpen() {
    // The page does not switch demiurges itself: the chosen group id goes to whoever set
    // OnChangeDemiurge. The callback is copied before the call, so replacing the member from
    // inside it does no harm to the running one.
    CUIManager::Instance().GetUI<CUIRecruitDemiurgeSelectPopup>()->Open(Guard([this](int groupID) {
        if (const auto action = OnChangeDemiurge) action(groupID);
    }));
}

// The custom banner

void CUIRecruitCustomSlot::Show(int characterID, bool locked) {
    m_nCharacterID = characterID;
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    // A slot is filled when the id is positive and the tables know the hero; anything else shows
    // as open. The rows below read `character` only behind this flag.
    const bool chosen = characterID > 0 && character;
    if (m_RecruitSelectionCharInfoItem) {
        m_RecruitSelectionCharInfoItem->m_nCharacterID = characterID;
        m_RecruitSelectionCharInfoItem->GetNode()->SetActive(chosen);
    }
    m_IllustParentTransform->GetNode()->SetActive(true);
    m_CharacterThumbnail->GetNode()->SetActive(chosen);
    // A filled slot shows either the change mark or the lock, by the state of the pick-up. An open
    // slot shows neither, even when locked.
    m_ChangeImage->SetActive(chosen && !locked);
    m_LockImage->SetActive(chosen && locked);
    // An open slot names no one: the name and marks of the hero it held before would mislead.
    m_EmptyObject->SetActive(!chosen);
    m_ElementIconImage->GetNode()->SetActive(chosen);
    m_ClassIconImage->GetNode()->SetActive(chosen);
    for (size_t i = 0; i < m_StarObjects.size(); ++i)
        m_StarObjects[i]->SetActive(chosen && int(i) < character->BasicStar);
    if (!chosen) {
        // The illustration is hidden but kept, so that the next hero's request can be handed the
        // old object. Release is what gives it up.
        if (m_Illust) m_Illust->GetNode()->SetActive(false);
        m_NameText->SetText(GetML("SYS_RECRUIT_CUSTOM_EMPTY_SLOT"));
        return;
    }
    m_CharacterThumbnail->SetData(characterID, 1, character->BasicStar, 0);
    // The previous illustration goes in and the result takes its place in the same member, so the
    // slot holds one at a time. The result may be null, and the thumbnail and texts still show the
    // hero then.
    m_Illust = CUIIllust::GetIllist(m_Illust, characterID, ILLUST_TYPE::VIEW_RECURIT_SELECT, m_IllustParentTransform);
    if (m_Illust) m_Illust->GetNode()->SetActive(true);
    m_NameText->SetText(GetML(character->NameIDSymbol));
    m_ElementIconImage->SetSprite(CUICommonSprites::GetIcon(character->Element));
    m_ClassIconImage->SetSprite(CUICommonSprites::GetIcon(character->Class));
}

// Gives the illustration back and clears the handle, so that a later Show asks for one from
// scratch and does not pass on a released object.
void CUIRecruitCustomSlot::Release() {
    m_IllustParentTransform->GetNode()->SetActive(false);
    if (m_Illust) m_Illust->Release();
    m_Illust = {};
}

// Shows the player's stored selection, one id per slot.
void CUIRecruitCustomPage::SetData(const Shared<CUIRecruitData>& banner) {
    CUIRecruitPage::SetData(banner);
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
    // Points at the manager's own selection, not at a copy: edits made on this page persist there.
    // It must be set before the loop, as ShowSlot asks it for the lock state.
    CustomPickup = &CRecruitManager::Instance()->RecruitCustomPickup;
    // Sized to the slots before the loop, because ShowSlot writes with `at`, which throws for an
    // index out of range.
    m_CustomPickupCharIDList.assign(m_RecruitCustomSlots.size(), 0);
    // The stored selection may be shorter than the row of slots. With one stored id and three
    // slots, slot 0 shows that hero and slots 1 and 2 get 0 and appear open.
    for (size_t i = 0; i < m_RecruitCustomSlots.size(); ++i)
        ShowSlot(i, i < CustomPickup->SelectedCharIDList.size() ? CustomPickup->SelectedCharIDList[i] : 0);
    if (m_RemainTimeText && m_RecruitGroupTemplet)
        m_RemainTimeText->SetText(CUtilUI::GetRemainTimeText(m_RecruitGroupTemplet->EndDateTime));
}

void CUIRecruitCustomPage::ShowSlot(size_t index, int characterID) {
    m_CustomPickupCharIDList.at(index) = characterID;
    m_RecruitCustomSlots.at(index)->Show(characterID, CustomPickup->IsLock());
}

void CUIRecruitCustomPage::Close() {
    // The null pointer doubles as the sign that the page is closed: OnClickSlot refuses input and
    // a selection still waiting in CoSelectSlot drops its result.
    CustomPickup = nullptr;
    for (const auto& slot : m_RecruitCustomSlots) slot->Release();
    GetNode()->SetActive(false);
}

void CUIRecruitCustomPage::OnClickSlot(int index) {
    // A locked pick-up cannot be changed. These checks also guard CoSelectSlot, which uses the
    // selection and the group row at once without testing them.
    if (!CustomPickup || CustomPickup->IsLock() || !m_RecruitGroupTemplet) return;
    if (index < 0 || index >= int(m_RecruitCustomSlots.size())) return;
    Run(CoSelectSlot(index));
}

Routine CUIRecruitCustomPage::CoSelectSlot(int index) {
    // Gives every slot an entry, adding 0 for those still open, and touches nothing when the list
    // is long enough already.
    if (int(CustomPickup->SelectedCharIDList.size()) < CRecruitCustomPickup::MAX_SLOT_COUNT)
        CustomPickup->SelectedCharIDList.resize(CRecruitCustomPickup::MAX_SLOT_COUNT);

    // The banner's three-star characters that no slot holds yet.
    std::vector<int> candidates;
    for (const auto& recipe : RecruitTables::Instance().GetRecruitRecipeTempletsByGrade(m_RecruitGroupTemplet->ID, 3)) {
        const int id = recipe->CharacterID;
        // The test covers the clicked slot too, so the hero it holds now is not offered again. The
        // second search keeps a hero with several recipes from being listed twice.
        if (std::ranges::find(CustomPickup->SelectedCharIDList, id) == CustomPickup->SelectedCharIDList.end() &&
            std::ranges::find(candidates, id) == candidates.end())
            candidates.push_back(id);
    }
    const int chosen = co_await CUIManager::Instance().GetUI<CUICharacterSelectPopup>()->Open(candidates, false);
    // The page may have been closed while the player chose.
    if (chosen <= 0 || !CustomPickup) co_return;
    // The selection is updated first, then the slot is drawn again; the lock state is read afresh
    // in ShowSlot.
    CustomPickup->AddSelectedCharacter(index, chosen);
    ShowSlot(size_t(index), chosen);
}

// The elemental banners

void CUIRecruitElementSelectPopup::Open(int groupID, std::function<void(int)> onConfirm) {
    // Callback and group id are kept because the confirm and info buttons need them later. An
    // unknown group returns before the popup is filled or shown.
    m_OnClickConfirm = std::move(onConfirm);
    m_PickUpGroupID = groupID;
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    const auto group = RecruitTables::Instance().GetRecruitGroupTemplet(groupID);
    if (!group) return;
    // Each hero at full power: the highest level and the highest transcendence of its stars.
    const int level = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL);
    const GrowthTables& growth = GrowthTables::Instance();
    for (size_t i = 0; i < m_CharacterThumbnails.size(); ++i) {
        // Thumbnails beyond the end of the list get id 0. A thumbnail without a known hero is
        // hidden, so a group with fewer heroes leaves no stale ones.
        const int id = i < group->PickupIDsList.size() ? group->PickupIDsList[i] : 0;
        const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
        m_CharacterThumbnails[i]->GetNode()->SetActive(bool(character));
        if (character)
            m_CharacterThumbnails[i]->SetData(id, level,
                                              growth.GetCharacterMaxTranscendentByBasicStar(character->BasicStar), 0);
    }
    m_ElementalText->SetText(ElementLine(*group) + "\n" + GetML("SYS_RECRUIT_ELEMENT_SELECT_TOOLTIP_CONFIRM"));
    GetNode()->SetActive(true);
}

// The fifth pick-up hero, at index 4, decides the element named in the question. A list of four
// looks up id 0 instead, and without a hero, or with an element outside the three cases, the line
// is empty.
std::string CUIRecruitElementSelectPopup::ElementLine(const CRecruitGroupTemplet& group) {
    const int fifth = group.PickupIDsList.size() >= 5 ? group.PickupIDsList[4] : 0;
    const auto character = CharacterTables::Instance().GetCharacterTemplet(fifth);
    if (!character) return {};
    switch (character->Element) {
        case CHARACTER_ELEMENT_TYPE::CET_EARTH: return GetML("SYS_RECRUIT_ELEMENT_SELECT_TOOLTIP_EARTH");
        case CHARACTER_ELEMENT_TYPE::CET_WATER: return GetML("SYS_RECRUIT_ELEMENT_SELECT_TOOLTIP_WATER");
        case CHARACTER_ELEMENT_TYPE::CET_FIRE: return GetML("SYS_RECRUIT_ELEMENT_SELECT_TOOLTIP_FIRE");
        default: return {};
    }
}

void CUIRecruitElementSelectPopup::OnClickConfirmButton() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // Called on a copy while the popup is still active; the popup is hidden afterwards. A callback
    // that opens this same popup again would thus see it closed.
    if (const auto confirm = m_OnClickConfirm) confirm(m_PickUpGroupID);
    GetNode()->SetActive(false);
}

void CUIRecruitElementSelectPopup::OnClickCloseButton() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

void CUIRecruitElementSelectPopup::Release() {
    for (const auto& thumbnail : m_CharacterThumbnails)
        if (thumbnail) thumbnail->Release();
}

void CUIRecruitElementSelectPopup::OnClickInfoButton(int index) {
    const auto group = RecruitTables::Instance().GetRecruitGroupTemplet(m_PickUpGroupID);
    // The index comes from a button, so it is checked against this group's list, which may be
    // shorter than the row of thumbnails.
    if (!group || index < 0 || index >= int(group->PickupIDsList.size())) return;
    RecruitCards::OpenFullPower(group->PickupIDsList[size_t(index)]);
}

// Shows the group's heroes as thumbnails with one of them in detail. Its confirm callback takes no
// group id, unlike the select popup's.
void CUIRecruitElementCharacterInfoPopup::Open(int groupID, std::function<void()> onConfirm) {
    m_OnClickConfirm = std::move(onConfirm);
    m_PickUpGroupID = groupID;
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    const auto group = RecruitTables::Instance().GetRecruitGroupTemplet(groupID);
    if (!group) return;
    const int level = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL);
    const GrowthTables& growth = GrowthTables::Instance();
    for (size_t i = 0; i < m_CharacterThumbnails.size(); ++i) {
        const int id = i < group->PickupIDsList.size() ? group->PickupIDsList[i] : 0;
        const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
        m_CharacterThumbnails[i]->GetNode()->SetActive(bool(character));
        if (character)
            m_CharacterThumbnails[i]->SetData(id, level,
                                              growth.GetCharacterMaxTranscendentByBasicStar(character->BasicStar), 0);
    }
    GetNode()->SetActive(true);
    // Starts with the first hero in detail. This relies on the group id stored above, as the
    // handler looks the group up again; a group with no heroes leaves the detail as it was.
    OnClickInfoButton(0);
}

// Serves both a tap on a thumbnail and the first display from Open. An index past the list or an
// unknown hero keeps the detail shown before.
void CUIRecruitElementCharacterInfoPopup::OnClickInfoButton(int index) {
    const auto group = RecruitTables::Instance().GetRecruitGroupTemplet(m_PickUpGroupID);
    if (!group || index < 0 || index >= int(group->PickupIDsList.size())) return;
    const int id = group->PickupIDsList[size_t(index)];
    const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
    if (!character) return;
    // The hero at full power: the highest level, and the highest transcendence and skills of its stars.
    const GrowthTables& growth = GrowthTables::Instance();
    // Kept within a byte because the skill levels are passed as uint8_t below, the same maximum
    // four times.
    const int skill = std::clamp(growth.GetSkillMaxLevelByBasicStar(character->BasicStar), 1, 255);
    m_ShownCharacterID = id;
    m_CharacterToolTip->Open(id, GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL),
                             growth.GetCharacterMaxTranscendentByBasicStar(character->BasicStar),
                             std::vector<uint8_t>(4, uint8_t(skill)), nullptr, false);
    m_CharacterToolTip->SetActiveFullPowerCharacter(true);
}

void CUIRecruitElementCharacterInfoPopup::Release() {
    for (const auto& thumbnail : m_CharacterThumbnails)
        if (thumbnail) thumbnail->Release();
}

void CUIRecruitElementCharacterInfoPopup::OnClickConfirmButton() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // The callback runs before the popup is hidden, and on a copy, so it may replace the stored
    // one. Closing by the other button skips it.
    if (const auto confirm = m_OnClickConfirm) confirm();
    GetNode()->SetActive(false);
}

void CUIRecruitElementCharacterInfoPopup::OnClickCloseButton() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

// Tabs

void CUIRecruitBadge::SetBadge(RECRUIT_BADGE_TYPE type) {
    using enum RECRUIT_BADGE_TYPE;
    // At most one mark is on, as each compares with the same type. NONE matches none of them and
    // clears the badge.
    m_NewObject->SetActive(type == NEW);
    m_HotObject->SetActive(type == HOT);
    m_PickupObject->SetActive(type == PICKUP);
    m_BattlePassObject->SetActive(type == BATTLEPASS);
    m_PremiumObject->SetActive(type == PREMIUM);
    m_SeasonalObject->SetActive(type == SEASONAL);
    m_TelvaFesObject->SetActive(type == TELVA_FES);
}

void CUIRecruitTabScrollCell::UpdateContent(const Shared<CUIRecruitData>& banner) {
    // A null banner leaves the cell wholly as it was. One without a group row gets its name and
    // cleared red dots, and the rest stays.
    if (!banner) return;
    m_RecruitData = banner;
    // The node's name is the group id, the form of name that GetIndexByName on the list turns back
    // into an index.
    GetNode()->SetName(std::to_string(banner->GroupID));
    // Cleared first because the cell may have shown another banner, and kinds with no rule below
    // would otherwise keep its dots.
    ShowRedDots(false);
    if (!banner->Templet) return;
    const CRecruitGroupTemplet& group = *banner->Templet;
    using enum RECRUIT_TYPE;

    RECRUIT_BADGE_TYPE ribbon = group.RibbonType;
    const bool free = banner->IsBuyFree();
    // For these kinds the dot means that a free draw is waiting.
    if (IsAnyOf(group.RecruitType, NORMAL, DEMIURGE, CUSTOM)) ShowRedDots(free);
    // A seasonal banner marks the rewards of its missions.
    if (group.RecruitType == SEASONAL) ShowRedDots(CMissionManager::Instance().CheckSeasonalMissionNoti(group.ID));
    // The equipment banner marks its monthly task once it can be claimed.
    if (group.RecruitType == EQUIPMENT_SELECTION)
        ShowRedDots(CMissionManager::Instance().CheckRecruitEquipMissionNoti(group.ID));
    // The dot for a free draw takes the ribbon's place on these two kinds, so both are not shown
    // together.
    if (IsAnyOf(group.RecruitType, DEMIURGE, CUSTOM) && free) ribbon = RECRUIT_BADGE_TYPE::NONE;

    m_TypeText->SetText(GetML(TypeKey(group.RecruitType)));
    const auto character = FeaturedCharacter(group);
    // A banner without a featured hero names none, whatever the cell showed before.
    const std::string featured = character ? FeaturedName(group, *character) : std::string();
    m_PickupText->SetText(featured);
    // The name keeps to its width beside the hero's picture; with no name it takes no room at all.
    m_PickupText->GetNode()->SetActive(!featured.empty());
    if (m_NickText) {
        const std::string nick = FeaturedNickname(group, character);
        m_NickText->SetText(nick);
        m_NickText->GetNode()->SetActive(!nick.empty());
    }
    std::string picture = group.BannerImageName;
    // A selection still to be made shows the common picture of its kind in place of a hero's.
    const CRecruitManager& recruit = *CRecruitManager::Instance();
    if (group.RecruitType == TELVA_FES_SELECTION && !recruit.RecruitTelvaFesSeletion.IsSelected())
        picture = "CM_Btn_Recruit_Element";
    if (group.RecruitType == SEASONAL_SELECTION && !recruit.RecruitSeasonalSelection.IsSelected()) {
        picture = "CM_Btn_Recruit_Limited";
        // Replaces whatever ribbon was chosen above; it counts because the badges are set further
        // down.
        ribbon = RECRUIT_BADGE_TYPE::NEW;
    }
    // The list shows every banner at once: their pictures are decoded off the frame and come as they are ready.
    for (auto& routine : m_CoBanners) routine.Stop();
    // The stopped routines are dropped before new ones are added, so the list holds one for each
    // image of the current banner. Without the stop, a slow picture of the former banner could
    // appear on the reused cell.
    m_CoBanners.clear();
    for (const auto& image : m_ImageBanners)
        m_CoBanners.push_back(CExtension::SetTextureOffFrame(*this, image, std::string(BannerBundle), picture));
    for (const auto& badge : m_Badges) badge->SetBadge(ribbon);
    UpdateSelection();
}

void CUIRecruitTabScrollCell::ShowRedDots(bool shown) {
    for (const auto& dot : m_RedDotObjects) dot->SetActive(shown);
}

// Asks the list whether this cell's current index is the selected one, so a reused cell needs no
// flag of its own. With no function set it shows as not selected.
void CUIRecruitTabScrollCell::UpdateSelection() {
    const bool selected = IsSelectFunc && IsSelectFunc(DataIndex);
    m_OnObject->SetActive(selected);
    m_OffObject->SetActive(!selected);
}

// The banner list

void CUIRecruitMainScrollItem::OnCreated() { m_SelectObject->SetActive(false); }

void CUIRecruitMainScrollItem::SetData(int nRecruitID) {
    m_nRecruitID = nRecruitID;
    SetData();
}

// An unknown group leaves the item untouched. A group without a hero keeps the former name, but
// its nickname is emptied, as FeaturedNickname gives an empty text without a hero.
void CUIRecruitMainScrollItem::SetData() {
    const auto group = RecruitTables::Instance().GetRecruitGroupTemplet(m_nRecruitID);
    if (!group) return;
    const auto character = FeaturedCharacter(*group);
    if (character) m_Text->SetText(FeaturedName(*group, *character));
    if (m_NickText) m_NickText->SetText(FeaturedNickname(*group, character));
    if (m_ImageBanner)
        if (const auto texture = TableTexture(BannerBundle, BannerPicture(*group))) m_ImageBanner->SetTexture(texture);
    if (m_Badge) m_Badge->SetBadge(group->RibbonType);
    if (m_RedDotObject)
        m_RedDotObject->SetActive(group->RecruitType == RECRUIT_TYPE::SEASONAL &&
                                  CMissionManager::Instance().CheckSeasonalMissionNoti(group->ID));
}

void CUIRecruitMainScrollItem::SetSelect(bool selected) { m_SelectObject->SetActive(selected); }

void CUIRecruitMainScrollItem::OnClick() {
    if (const auto click = OnClickItem) click(Handle<CUIRecruitMainScrollItem>(this));
}

void CUIRecruitTabScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CUIRecruitData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The cells receive a question and not an answer: each asks for its own index whenever it
    // redraws, so moving the selection needs just UpdateCellsSelection.
    if (auto* tab = dynamic_cast<CUIRecruitTabScrollCell*>(cell.Get()))
        tab->IsSelectFunc = Guard([this](int index) { return index == m_CurrentSelectedIndex; });
}

// Finds the banner by comparing the shared handles, not the group ids; -1 when it is not in the
// list.
int CUIRecruitTabScrollView::IndexOf(const Shared<CUIRecruitData>& banner) const {
    const auto& entries = *CellData();
    const auto found = std::ranges::find(entries, banner);
    return found == entries.end() ? -1 : int(found - entries.begin());
}

void CUIRecruitTabScrollView::SelectTab(const Shared<CUIRecruitData>& banner) {
    if (!banner) return;
    // A banner missing from the list sets -1, which matches no row, so every tab shows as off.
    // MoveTab, by contrast, does not scroll in that case.
    m_CurrentSelectedIndex = IndexOf(banner);
    UpdateCellsSelection();
}

void CUIRecruitTabScrollView::MoveTab(const Shared<CUIRecruitData>& banner, JumpOffset offset) {
    if (!banner) return;
    if (const int index = IndexOf(banner); index >= 0) GotoCell(index, offset);
}

// Reads the name as a group id and finds its row. A name that is no number, or an id not in the
// list, gives -1.
int CUIRecruitTabScrollView::GetIndexByName(std::string_view name) const {
    const auto id = ParseInt(name);
    if (!id) return -1;
    const auto& entries = *CellData();
    const auto found =
        std::ranges::find_if(entries, [&](const auto& banner) { return banner && banner->GroupID == *id; });
    return found == entries.end() ? -1 : int(found - entries.begin());
}

// Results

namespace {

constexpr float SlotMoveSeconds = 0.2f;
constexpr float SingleMoveSeconds = 0.3f;

}  // namespace

// Switches on the one object at `index` and hides the others. An index outside the list, such as
// -1, hides them all, which callers use for an unknown hero.
void CUIRecruitResultSlot::ShowOnly(const std::vector<Handle<Node>>& objects, int index) {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) objects[i]->SetActive(int(i) == index);
}

// Zero for an item card, a released card or a hero that the tables do not know.
int CUIRecruitResultSlot::CharacterID() const { return m_CharacterTemplet ? m_CharacterTemplet->ID : 0; }

// Spreads the start of ten cards outward from the middle of their order: indices 4 and 5 start at
// once, 3 and 6 after 0.1 seconds, and 0 and 9 after 0.4. A negative index is the single card,
// which does not wait.
float CUIRecruitResultSlot::DelayOf(int index) {
    if (index < 0) return 0;
    return (index < 5 ? 4 - index : index - 5) * 0.1f;
}

// Fills the card with a hero and parks it for PlayAnimation. Every optional part is set or hidden
// here, since the same card may have shown an item or another hero.
void CUIRecruitResultSlot::SetData(int characterID, bool isNew, bool isPickup, int index, int pieceCount,
                                   RECRUIT_TYPE type) {
    m_IsCharacter = true;
    m_nIndex = index;
    // A move still running from the last result would pull the card away from its parked place,
    // and its callbacks would light effects on the new content.
    m_MoveTween.Kill();
    GetNode()->SetName(index < 0 ? "Slot" : "Slot" + std::to_string(index));
    m_CharacterRootObject->SetActive(true);
    m_ItemRootObject->SetActive(false);
    ShowEffects(false, false);
    m_CharacterTemplet = CharacterTables::Instance().GetCharacterTemplet(characterID);
    const int stars = m_CharacterTemplet ? m_CharacterTemplet->BasicStar : 0;
    m_NameText->SetText(m_CharacterTemplet ? GetML(m_CharacterTemplet->NameIDSymbol) : "");
    if (m_CharacterTemplet) m_CharacterThumbnail->SetData(characterID, 1, stars, 0);
    // The card's illustration, where the hero has one; the portrait stands in for it otherwise.
    if (m_CharacterRawImage) {
        const Shared<Texture> illust(
            CResourceManager::Instance()
                ->LoadAsset<Texture>(BundleNames::Tex_RecruitResult, Format("Illust_{0}", characterID))
                .Share());
        m_CharacterRawImage->SetTexture(illust);
        // Exactly one of the two pictures is shown. When this layout has no place for an
        // illustration, the block is skipped and the thumbnail's visibility is left alone.
        m_CharacterRawImage->GetNode()->SetActive(bool(illust));
        m_CharacterThumbnail->GetNode()->SetActive(!illust);
    }
    m_PickUpObject->SetActive(isPickup);
    // The pick-up mark wins: a new hero that is also a pick-up does not show the new mark.
    m_NewObject->SetActive(isNew && !isPickup);
    m_PieceRootObject->SetActive(false);
    m_PiceObject->SetActive(false);
    m_CommonPiceObject->SetActive(false);
    m_SeasonalSelectRewardObject->SetActive(false);
    ShowOnly(m_ElementObjects, m_CharacterTemplet ? int(m_CharacterTemplet->Element) : -1);
    // The class objects start one below the class values, so class 1 lights object 0. Element and
    // race serve as indices directly.
    ShowOnly(m_ClassObjects, m_CharacterTemplet ? int(m_CharacterTemplet->Class) - 1 : -1);
    ShowOnly(m_RaceObjects, m_CharacterTemplet ? int(m_CharacterTemplet->Race) : -1);
    ShowOnly(m_RankObjects, stars - 1);
    for (size_t i = 0; i < m_StarObjects.size(); ++i) m_StarObjects[i]->SetActive(int(i) < stars);

    if (!isNew) {
        // A hero held already comes as its pieces, and the common pieces of its stars.
        m_PieceRootObject->SetActive(true);
        m_PiceObject->SetActive(true);
        // The count is the text beside it.
        m_CharacterPieceItemThumbnail->SetData(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, characterID, 0);
        m_CharacterPieceCountText->SetText(Format("x{0}", pieceCount));
        // The common pieces depend on the stars alone; when the amount is zero their part is
        // hidden. The hero's own piece count comes from the caller.
        const int common = CUtilUI::GetGradePublicPieceCount(stars);
        m_PublicPieceCountText->SetText(Format("x{0}", common));
        m_CommonPiceObject->SetActive(common > 0);
    }
    if (type == RECRUIT_TYPE::SEASONAL_SELECTION && stars > 2) {
        // A three-star of the season that is no hero of any seasonal selection brings memory pieces.
        bool seasonHero = false;
        // Goes through all banners of this kind, not just the drawn one, so a hero offered by any
        // of them brings no memory pieces.
        for (const auto& banner : CRecruitManager::Instance()->GetRecruitDataList(RECRUIT_TYPE::SEASONAL_SELECTION)) {
            const std::vector<int> ids = banner->PickupIDList();
            seasonHero = seasonHero || std::ranges::find(ids, characterID) != ids.end();
        }
        if (!seasonHero) {
            // Switched on here again because a new hero skips the pieces block above, and the
            // memory reward sits under the same root.
            m_PieceRootObject->SetActive(true);
            m_SeasonalSelectRewardObject->SetActive(true);
            m_SeasonalSelectRewardCountText->SetText(Format(
                "x{0}", GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MEMORY_PIECE_SEASONAL_PICKUP)));
        }
    }
    m_AnimationEndShowRootObject->SetActive(false);
    const Vec3 place = m_SlotObject->LocalPosition();
    // Height alone is changed; the x from the layout is kept. PlayAnimation starts from the same
    // parked height.
    m_SlotObject->SetLocalPosition({place.x, ParkedHeightOf(index), 0});
}

// The item counterpart of the hero card. It clears the hero row, so CharacterID gives 0 and a
// click on the card opens nothing.
void CUIRecruitResultSlot::SetItem(int itemID, int64_t itemUID, int64_t count, int index) {
    m_IsCharacter = false;
    m_nIndex = index;
    m_MoveTween.Kill();
    m_CharacterTemplet = nullptr;
    GetNode()->SetName(index < 0 ? "Slot" : "Slot" + std::to_string(index));
    m_CharacterRootObject->SetActive(false);
    m_ItemRootObject->SetActive(true);
    ShowEffects(false, false);
    m_ItemThumbnailSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, itemID, itemUID, count, false, false, false);
    const auto item = ItemTables::Instance().GetItemTemplet(itemID);
    // Equipment is named by its sub-type, other items by their type; an item missing from the
    // tables gets an empty text.
    const bool equipment = item && item->ItemType == ITEM_TYPE::IT_EQUIP;
    m_ItemTypeText->SetText(!item       ? ""
                            : equipment ? CUtilUI::GetItemSubTypeName(item->ItemSubType)
                                        : CUtilUI::GetItemTypeName(item->ItemType));
    // Only the reveal shows what the card holds.
    m_ItemThumbnailSlot->GetNode()->SetActive(false);
    m_ItemTypeText->GetNode()->SetActive(false);
    m_ItemGradeRoot->SetActive(false);
    m_AnimationEndShowRootObject->SetActive(false);
    const Vec3 place = m_ItemRootObject->LocalPosition();
    // An item card moves by its own root, while a hero card moves by the slot object, so each
    // filler parks a different node.
    m_ItemRootObject->SetLocalPosition({place.x, ParkedHeightOf(index), 0});
}

void CUIRecruitResultSlot::ShowEffects(bool start, bool loop) {
    const int stars = m_CharacterTemplet ? m_CharacterTemplet->BasicStar : 0;
    // The effect lists are ordered by stars: three stars light index 2. Without a hero, stars are
    // 0 and the index becomes -1, which leaves every effect off.
    ShowOnly(m_StartEffects, start ? stars - 1 : -1);
    ShowOnly(m_LoopEffects, loop ? stars - 1 : -1);
}

// Needs a filled card, since the kind and index stored there choose the node, the delay and the
// resting height. It parks the card again, so it can be replayed.
void CUIRecruitResultSlot::PlayAnimation() {
    const Handle<Node> card = MovingCard();
    m_MoveTween.Kill();
    const float x = card->LocalPosition().x;
    const bool single = m_nIndex < 0;
    card->SetLocalPosition({x, ParkedHeightOf(m_nIndex), 0});
    // A hero among several rests at -5; an item, or a card drawn alone, rests at -15.
    const float rest = m_IsCharacter && !single ? -5.0f : -15.0f;
    Sequence sequence = Tweens::NewSequence(GetNode());
    if (const float delay = DelayOf(m_nIndex); delay > 0) sequence.AppendInterval(delay);
    // Runs as the move begins: an item reveals its content here, a hero lights the start effect
    // for its stars.
    sequence.AppendCallback([this] {
        if (!m_IsCharacter) {
            m_ItemThumbnailSlot->GetNode()->SetActive(true);
            m_ItemTypeText->GetNode()->SetActive(true);
            m_ItemGradeRoot->SetActive(true);
            return;
        }
        ShowEffects(true, false);
    });
    sequence.Append(Tweens::MoveLocal(card, {x, rest, 0}, single ? SingleMoveSeconds : SlotMoveSeconds));
    // The loop effect is placed by time, not appended. For card 0 it comes at 0.4 + 0.2 = 0.6
    // seconds, as the card lands; for a single card it comes at 0.2, while the 0.3-second move
    // still runs.
    sequence.Insert(DelayOf(m_nIndex) + SlotMoveSeconds, Tweens::DelayedCall(GetNode(), 0, [this] {
                        if (m_IsCharacter) ShowEffects(true, true);
                    }));
    // A single card shows its closing parts by itself once it lands. A numbered card leaves that
    // to a call of OnAnimationEnd from outside the sequence.
    if (single) sequence.AppendCallback([this] { OnAnimationEnd(); });
    m_MoveTween = sequence;
}

void CUIRecruitResultSlot::OnAnimationEnd() { m_AnimationEndShowRootObject->SetActive(true); }

void CUIRecruitResultSlot::Release() {
    // The sequence's callbacks use this card's thumbnails, so it is killed before they are
    // released.
    m_MoveTween.Kill();
    m_CharacterPieceItemThumbnail->Release();
    m_ItemThumbnailSlot->Release();
    // Drops the card's hold on the large illustration; SetData loads it again when the hero is
    // next shown.
    if (m_CharacterRawImage) m_CharacterRawImage->SetTexture(nullptr);
    m_CharacterTemplet = nullptr;
}

void CUIRecruitResultSlot::OnClickCharacter() {
    if (!m_IsCharacter || !m_CharacterTemplet) return;
    // An owned hero opens with the player's own copy; one that is not owned opens from the tables
    // at level 1 with no transcendence.
    const auto owned = CPlayer::CharacterInventory().GetCharacterByID(m_CharacterTemplet->ID);
    if (owned) return CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(owned);
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_CharacterTemplet->ID, 1, 0);
}

void CUIRecruitResultSlot::OnClickCommonPiece() {
    CUIManager::Instance().GetUI<CUIItemInfoPopup>()->OpenPublicPiece(1);
}
