/*
 * Merges a season's bans into rows and draws them in reused list cells. BanRows joins the lists of
 * the season record with the bans that the realtime manager holds, and SetupBanList hands the
 * result to the scroll view, whose cells switch between a character, an element and a class
 * layout. Open has to store the season before it opens the window, because OnOpen fills the list
 * from that stored row. The strip's cell at the end stands apart and draws a bare character id
 * with the ban mark.
 */
#include "ui/pvp/pvp_realtime_ban.h"

#include "data/characters/character_tables.h"
#include "engine/ui/text.h"
#include "features/realtime/messages/battle_server_records.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>
#include <array>

namespace {

// The cell pairs entry i here with m_ElementMarkers[i], so the two orders must change together or
// the wrong marker lights up.
constexpr std::array BanElements = {CHARACTER_ELEMENT_TYPE::CET_EARTH, CHARACTER_ELEMENT_TYPE::CET_WATER,
                                    CHARACTER_ELEMENT_TYPE::CET_FIRE, CHARACTER_ELEMENT_TYPE::CET_LIGHT,
                                    CHARACTER_ELEMENT_TYPE::CET_DARK};
constexpr std::array BanClasses = {CHARACTER_CLASS_TYPE::CCT_ATTACKER, CHARACTER_CLASS_TYPE::CCT_MAGE,
                                   CHARACTER_CLASS_TYPE::CCT_RANGER, CHARACTER_CLASS_TYPE::CCT_DEFENDER,
                                   CHARACTER_CLASS_TYPE::CCT_PRIEST};

/// The same reason as the season's list gives, by its number; none for an empty one.
std::string ReasonText(std::string_view reason) {
    // A reason "2" looks up SYS_PVP_REALTIME_BAN_REASON_2. The empty check keeps a key without a
    // number from being looked up.
    return reason.empty() ? std::string() : GetML("SYS_PVP_REALTIME_BAN_REASON_" + std::string(reason));
}

std::string CharacterName(int characterID) {
    // An id without a character record gives an empty name. Otherwise the nickname, where it is to
    // be shown, goes before the name with a space between.
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!hero) return {};
    const std::string name = hero->NameIDSymbol.GetText();
    return CharacterTables::Instance().GetCharacterVisibleNickNameByID(characterID)
               ? hero->NickNameIDSymbol.GetText() + " " + name
               : name;
}

}  // namespace

GlobalBanData GlobalBanData::CreateCharacter(int characterID, std::string reason) {
    return {.BanType = GLOBAL_BAN_TYPE::CHARACTER, .CharacterID = characterID, .BanReason = std::move(reason)};
}

GlobalBanData GlobalBanData::CreateElement(CHARACTER_ELEMENT_TYPE element, std::string reason) {
    return {.BanType = GLOBAL_BAN_TYPE::ELEMENT, .ElementType = element, .BanReason = std::move(reason)};
}

GlobalBanData GlobalBanData::CreateClass(CHARACTER_CLASS_TYPE kind, std::string reason) {
    return {.BanType = GLOBAL_BAN_TYPE::CLASS, .ClassType = kind, .BanReason = std::move(reason)};
}

// A row

void CUIPVPRealtimeGlobalBanScrollCell::UpdateContent(const GlobalBanData& row) {
    const bool character = row.BanType == GLOBAL_BAN_TYPE::CHARACTER;
    // Cells are reused for rows of other types, so all three roots are set each time; otherwise
    // the previous row's layout would stay visible.
    m_ThumbnailHolder->SetActive(character);
    m_ElementRoot->SetActive(row.BanType == GLOBAL_BAN_TYPE::ELEMENT);
    m_ClassRoot->SetActive(row.BanType == GLOBAL_BAN_TYPE::CLASS);
    switch (row.BanType) {
        case GLOBAL_BAN_TYPE::CHARACTER:
            // A thumbnail is fetched only when the cell holds none, so going from one character
            // row to another keeps the same one.
            if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailHolder);
            if (m_Thumbnail) m_Thumbnail->SetData(row.CharacterID, 1, 0, 0);
            m_NameText->SetText(CharacterName(row.CharacterID));
            break;
        case GLOBAL_BAN_TYPE::ELEMENT: {
            ReturnThumbnail();
            // The loop stops at the shorter of the two lists. An element outside BanElements
            // leaves every visited marker off.
            for (size_t i = 0; i < BanElements.size() && i < m_ElementMarkers.size(); ++i)
                m_ElementMarkers[i]->SetActive(BanElements[i] == row.ElementType);
            const TextHash name = CSystemString::CHARACTER_ELEMENT_NAMES[row.ElementType];
            // A default hash stands for an element without a name and shows as empty text instead
            // of being looked up.
            m_NameText->SetText(name == TextHash() ? std::string() : GetML(name));
            break;
        }
        case GLOBAL_BAN_TYPE::CLASS:
            ReturnThumbnail();
            for (size_t i = 0; i < BanClasses.size() && i < m_ClassMarkers.size(); ++i)
                m_ClassMarkers[i]->SetActive(BanClasses[i] == row.ClassType);
            m_NameText->SetText(GetML(CSystemString::CHARACTER_CLASS_NAMES[row.ClassType]));
            break;
    }
    m_ReasonText->SetText(row.BanReason);
}

void CUIPVPRealtimeGlobalBanScrollCell::ReturnThumbnail() {
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    // With the handle cleared, a second call returns nothing twice, and the next character row
    // knows to fetch a thumbnail.
    m_Thumbnail = nullptr;
}

void CUIPVPRealtimeGlobalBanScrollCell::OnDestroy() {
    ReturnThumbnail();
    CUIReuseCell::OnDestroy();
}

// The window

bool CUIPVPRealtimeGlobalBan::HasGlobalBan(const CPVPRealTimeScheduleTemplet* season) {
    // Without a season the answer is false, even if the manager's list has bans. Ids of 0 or less
    // and the NONE values do not count as bans.
    if (!season) return false;
    const auto& realtime = CPVPRealTimeManager::PRMInstance();
    return std::ranges::any_of(season->GlobalBanCharacterList, [](int id) { return id > 0; }) ||
           std::ranges::any_of(realtime.GlobalBanInfoList, [](const auto& ban) { return ban.CharID > 0; }) ||
           std::ranges::any_of(season->GlobalBanElementList,
                               [](auto element) { return element != CHARACTER_ELEMENT_TYPE::CET_NONE; }) ||
           std::ranges::any_of(season->GlobalBanClassList,
                               [](auto kind) { return kind != CHARACTER_CLASS_TYPE::CCT_NONE; });
}

std::vector<GlobalBanData> CUIPVPRealtimeGlobalBan::BanRows(const CPVPRealTimeScheduleTemplet& season,
                                                            const std::vector<CPVPRealtimeBanInfo>& serverBans) {
    std::vector<GlobalBanData> rows;
    const auto& reasons = season.BanCharacterReasonList;
    // Reasons belong to characters by index. With three characters and two reasons, the third row
    // gets an empty reason.
    for (size_t i = 0; i < season.GlobalBanCharacterList.size(); ++i)
        rows.push_back(GlobalBanData::CreateCharacter(season.GlobalBanCharacterList[i],
                                                      i < reasons.size() ? ReasonText(reasons[i]) : std::string()));
    for (const CPVPRealtimeBanInfo& ban : serverBans) {
        // A character in both lists keeps the season's row and reason. Season {101, 102} with
        // server {102, 205} gives 101, 102, 205.
        if (ban.CharID <= 0 || std::ranges::count(season.GlobalBanCharacterList, ban.CharID) > 0) continue;
        // The server sends the reason as a number: 3 becomes the text ending in _3, while anything
        // below 1 means no reason.
        rows.push_back(GlobalBanData::CreateCharacter(
            ban.CharID, ban.BanReasonType < 1 ? std::string() : ReasonText(std::to_string(ban.BanReasonType))));
    }
    // Element and class rows share this one text, so it is looked up once, outside the loops.
    const std::string other = GetML("SYS_PVP_REALTIME_BAN_REASON_4");
    for (const auto element : season.GlobalBanElementList)
        if (element != CHARACTER_ELEMENT_TYPE::CET_NONE) rows.push_back(GlobalBanData::CreateElement(element, other));
    for (const auto kind : season.GlobalBanClassList)
        if (kind != CHARACTER_CLASS_TYPE::CCT_NONE) rows.push_back(GlobalBanData::CreateClass(kind, other));
    return rows;
}

void CUIPVPRealtimeGlobalBan::Open(Row<CPVPRealTimeScheduleTemplet> season) {
    m_ScheduleTemplet = season;
    OpenUI();
}

void CUIPVPRealtimeGlobalBan::OnOpen() {
    PopupWindow::OnOpen();
    SetupBanList();
}

void CUIPVPRealtimeGlobalBan::Release() {
    PopupWindow::Release();
    m_ScrollView->Release();
    // After this SetupBanList does nothing until Open stores a season again.
    m_ScheduleTemplet = nullptr;
}

void CUIPVPRealtimeGlobalBan::SetupBanList() {
    if (!m_ScheduleTemplet) return;
    m_ScrollView->SetData(BanRows(*m_ScheduleTemplet, CPVPRealTimeManager::PRMInstance().GlobalBanInfoList));
}

// The strip

void CUIPVPRealtimeGlobalBanAddScrollCell::UpdateContent(const int& characterID) {
    // Unlike the list's cell, this one neither fetches nor returns a thumbnail; it expects the
    // field to be set already.
    m_Thumbnail->SetData(characterID, 1, 0, 0);
    m_Thumbnail->SetBan(true);
}
