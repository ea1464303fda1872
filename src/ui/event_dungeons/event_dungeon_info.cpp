/*
 * Fills the card of one event from its table rows and from the week that `CurrentChapter` picks.
 * `Open` stores the event and the week's bonus heroes, swaps the background and writes the dates,
 * then `ShowBonusCharacters` draws the faces. Frames, icon roots, faces and icon names are
 * parallel vectors, one index for each slot, so they are sized together before use. The texture
 * and the faces are borrowed and go back through `Release`, which `Close` and the destructor hook
 * share. The click handlers work on the stored row and id list, which `Close` empties.
 */
#include "ui/event_dungeons/event_dungeon_info.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/enums/shop_enums.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/item_names.h"
#include "ui/display/period.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr auto InfoDateFormat = "yyyy.MM.dd HH:mm";

// Table times are held in UTC, as the comparison with `Time::UtcNow` below shows, and turn local
// just for display.
std::string LocalDate(DateTime time) { return time.ToLocalTime().ToString(InfoDateFormat); }

/// The week of the event that runs now, or else its first.
Row<CEventDungeonChapterTemplet> CurrentChapter(int groupID) {
    // This list can hold weeks that are not running, hence the period test; if two periods
    // overlap, the earlier entry wins.
    const auto chapters = EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(groupID);
    for (const auto& chapter : chapters)
        if (CUtilUI::IsValidPeriod(chapter->StartDateTime, chapter->EndDateTime)) return chapter;
    // Null when the event has no chapters, so `Open` tests the result before reading it.
    return chapters.empty() ? nullptr : chapters.front();
}

}  // namespace

void CUIEventDungeonInfo::Open(int eventID) {
    // Resizing keeps what the slots already hold, so opening again can reuse faces that are still
    // loaded.
    m_BonusCharRoots.resize(m_CharacterList.size());
    m_BonusChars.resize(m_CharacterList.size());
    m_strLoadedIcon.resize(m_CharacterList.size());
    // A face hangs under the first child of its frame, or under the frame itself when that has no
    // children.
    for (size_t i = 0; i < m_CharacterList.size(); ++i)
        m_BonusCharRoots[i] = m_CharacterList[i] && m_CharacterList[i]->ChildCount() > 0 ? m_CharacterList[i]->Child(0)
                                                                                         : m_CharacterList[i];
    CExtension::SetActive(m_RedDotObject,
                          CDungeonDataManager::Instance().IsNoticeCategoryEventDungdonStarReward(eventID));

    const auto event = eventID != 0 ? EventDungeonTables::Instance().GetEventDungeonTemplet(eventID) : nullptr;
    // An unknown event also gives back what an earlier `Open` had loaded and clears the stored id.
    if (!event) return Close();
    m_nEventID = eventID;
    m_CurrentEventDungeonData = event;
    m_EventTitleText->SetText(GetML(event->NameIDSymbol));
    m_EventDescText->SetText(GetML(event->EventDiscriptionIDSymbol));

    // The card's own picture, in a bundle of its own for each event, stands behind it when there is one.
    if (m_BGTexture) CResourceManager::Instance()->ReturnTexture(m_BGTexture);
    // Event 7 gives "007", and so the asset name ends in "T_Event_BG_007".
    const std::string number = Format("{0:D3}", eventID);
    m_BGTexture = Shared<Texture>(
        CResourceManager::Instance()
            ->LoadAsset<Texture>(Format("{0}/T_Event_BG_{1}", BundleNames::Tex_EventDungeon, number), number)
            .Share());
    if (m_EventBGImage) {
        m_EventBGImage->SetTexture(m_BGTexture);
        // Without a texture the image is switched off, which leaves the card's own picture in
        // view.
        m_EventBGImage->GetNode()->SetActive(bool(m_BGTexture));
    }

    const auto chapters =
        EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(event->GroupID);
    // The two maxima are independent: weeks ending on day 7 and day 14, with shops closing on day
    // 20 and day 18, give day 14 for the stages and day 20 for the shop.
    DateTime stages;
    DateTime shop;
    for (const auto& chapter : chapters) {
        stages = std::max(stages, chapter->EndDateTime);
        shop = std::max(shop, chapter->EndDateShopTime);
    }
    const bool always = event->AlwaysOpen();
    // With no chapters the maxima would still be default dates, so both texts are hidden then, as
    // they are for an event that is always open.
    CExtension::SetActive(m_EventEndTimeText, !always && !chapters.empty());
    CExtension::SetActive(m_EventRewardEndTimeText, !always && !chapters.empty());
    if (!always && !chapters.empty()) {
        m_EventEndTimeText->SetText(GetML("SYS_DUNGEON_ENDDATE", LocalDate(stages)));
        m_EventRewardEndTimeText->SetText(GetML("SYS_3RD_FESTIVAL_SHOP_ENDDATE", LocalDate(shop)));
    }

    const auto chapter = CurrentChapter(event->GroupID);
    m_nBonusCharIDList = chapter ? chapter->BonusCharIDsList : std::vector<int>{};
    // The text shows one total: values of 10, 20 and 30 are written as 60.
    const int bonus = chapter ? std::accumulate(chapter->BonusValueList.begin(), chapter->BonusValueList.end(), 0) : 0;
    CExtension::SetActive(m_EventBonusText, chapter && !chapter->BonusDiscription.empty());
    if (chapter && !chapter->BonusDiscription.empty())
        m_EventBonusText->SetText(GetML(chapter->BonusDiscription, bonus));
    // This reads `m_nBonusCharIDList`, so it has to follow the assignment above.
    ShowBonusCharacters();
    GetNode()->SetActive(true);
}

void CUIEventDungeonInfo::ShowBonusCharacters() {
    // A fixed story team takes no bonus heroes.
    const auto team = CUIManager::Instance().FindOpen<CUIDungeonTeam>();
    const bool storyTeam = team && team->m_bUseStoryTeam;
    for (size_t i = 0; i < m_CharacterList.size(); ++i) {
        const Handle<Node>& frame = m_CharacterList[i];
        if (!frame) continue;
        // With four frames and two heroes, frames 2 and 3 are hidden. A hidden frame keeps its
        // face and icon name, so showing the same hero again needs no new load.
        const bool shown = i < m_nBonusCharIDList.size() && !storyTeam;
        frame->SetActive(shown);
        if (!shown) continue;
        const auto character = CharacterTables::Instance().GetCharacterTemplet(m_nBonusCharIDList[i]);
        const std::string name = character ? CUtilUI::GetFaceIconName(character) : std::string();
        // The name alone is not enough: a slot without a face stores an empty name, which would
        // match a hero missing from the tables.
        if (name == m_strLoadedIcon[i] && m_BonusChars[i]) continue;
        CUIFaceIcon::Return(m_BonusChars[i]);
        m_BonusChars[i] = character ? CUIFaceIcon::GetFaceIcon({}, character, FACE_TYPE::LOBBY,
                                                               RectTransform::Of(m_BonusCharRoots[i]))
                                    : Handle<CUIFaceIcon>();
        // The name is kept just when a face was made, so a failed load is tried again on the next
        // draw.
        m_strLoadedIcon[i] = m_BonusChars[i] ? name : std::string();
    }
}

void CUIEventDungeonInfo::Release() {
    if (m_BGTexture) {
        // The image lets go of the texture before it is returned, but a texture set by someone
        // else is left alone.
        if (m_EventBGImage && m_EventBGImage->GetTexture() == m_BGTexture) m_EventBGImage->SetTexture(nullptr);
        CResourceManager::Instance()->ReturnTexture(m_BGTexture);
        // Clearing the handle keeps a second `Release`, such as `Close` followed by destruction,
        // from returning the texture twice.
        m_BGTexture = nullptr;
    }
    for (Handle<CUIFaceIcon>& face : m_BonusChars) CUIFaceIcon::Return(face);
    // A name left here would stand for a face that has already been given back.
    std::ranges::fill(m_strLoadedIcon, std::string());
}

void CUIEventDungeonInfo::Close() {
    Release();
    m_nBonusCharIDList.clear();
    m_nEventID = 0;
    m_CurrentEventDungeonData = nullptr;
    GetNode()->SetActive(false);
}

void CUIEventDungeonInfo::OnClickBonusChar(int index) {
    if (index < 0 || size_t(index) >= m_nBonusCharIDList.size()) return;
    const int id = m_nBonusCharIDList[size_t(index)];
    auto& ui = CUIManager::Instance();
    // An owned hero opens with the player's own record, any other by its id alone.
    if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(id))
        return ui.GetUI<CUICharacterInfoPopup>()->Open(owned);
    ui.GetUI<CUICharacterInfoPopup>()->Open(id);
}

// An event whose time is over says so; the page that holds the card leads into the stages.
void CUIEventDungeonInfo::OnClickEventDungeon() {
    if (m_CurrentEventDungeonData && m_CurrentEventDungeonData->EndDateTime < Time::UtcNow())
        CUIManager::Instance().SimpleCommonMessage(GetML("SYS_EVENT_FINISH_MES"));
}

void CUIEventDungeonInfo::OnClickEventShop() {
    if (!m_CurrentEventDungeonData) return;
    CUIManager::Instance().CloseAllNotification();
    const bool always = m_CurrentEventDungeonData->AlwaysOpen();
    CUIManager::MoveWindow(MENU_STATE::SHOP, int(always ? SHOP_TAB_TYPE::EVENT_ALWAYS : SHOP_TAB_TYPE::EVENT), false);
}
