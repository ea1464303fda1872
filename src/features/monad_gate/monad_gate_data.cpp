/*
 * Holds the account's monad gate state and answers questions about the theme, its grade and the
 * route in play. State comes in through the Set methods, which take over the parts that an answer
 * carries and leave the rest as it was. Most lookups then go through GetThemeID, so they depend on
 * the active or remembered theme and fall back to a default when the server has sent nothing for
 * it. Characters, decks and the player's team hang together: the setters that change them clear
 * derived objects or rebuild the team after the new lists are in place.
 */
#include "features/monad_gate/monad_gate_data.h"

#include "base/numeric.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/record_search.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_deck.h"

namespace {

constexpr auto CachedThemeKey = "CacheThemeID_{0}";

// A field that was not sent keeps what is held, while a list sent empty empties it. Building from
// a range lets a sent vector also fill a set, as with the enchant nodes.
template <class Held, class Sent>
void ReplaceIfSent(Held& held, const std::optional<Sent>& sent) {
    if (sent) held = Held(sent->begin(), sent->end());
}

}  // namespace

int64_t CMonadGateData::LoadNumber(std::string_view key, int64_t fallback) {
    // A key that was never stored and text that is not a number both end in the fallback.
    return ParseInt64(Preferences().GetString(Format(key, CPlayer::UserUID()))).value_or(fallback);
}

void CMonadGateData::StoreNumber(std::string_view key, int64_t value) {
    Preferences().SetString(Format(key, CPlayer::UserUID()), std::to_string(value));
}

void CMonadGateData::Initialize() {
    m_ThemeID = 0;
    // The key contains the account's UID, so the account must be known before this runs. With
    // m_ThemeID at 0, GetThemeID gives this remembered theme until one becomes active.
    m_CacheThemeID = int(LoadNumber(CachedThemeKey));
    LoadReportCache();
    m_savedEventNodeTemplet = nullptr;
    m_CacheGradeLevelUp = m_IsEventBattleWin = false;
    m_CacheClearEffecNodeID = 0;
}

void CMonadGateData::Release() {
    m_CacheGradeLevelUp = m_IsEventBattleWin = false;
    m_CacheClearEffecNodeID = m_CacheCurrentReportMissionTaskID = m_CacheTotalReportMissionTaskID = 0;
    m_CacheCurrenReportValue = 0;
    // Zeroes the fields alone. The theme stored in the preferences stays, and the next Initialize
    // reads it back.
    InitThemeID();
    ClearRouteData();
    m_ResetTemplateList.clear();
    m_MonadGateList.clear();
    m_MonadGateCharacterDic.clear();
    m_MonadGateArtifactArchiveList.clear();
    m_MonadGateRouteList.clear();
    m_MonadGateEnchantSet.clear();
    m_MonadGateItemList.clear();
}

// Waits for the answer, then looks for the theme of an unfinished route. READY counts here, though
// GetPlayRouteData leaves it out. The first route whose table rows are both found decides; if
// there is none, m_ThemeID stays as it was.
Routine CMonadGateData::RequestMonadGateInfo() {
    CDebug::Log("Log CMonadGateData.RequestMonadGateInfo()");
    co_await CNetwork::Request(CWebREQ_MonadGateInfo());

    using enum MONAD_GATE_ROUTE_STATUS_TYPE;
    for (const WSMonadGateRouteData& held : m_MonadGateRouteList) {
        if (!IsAnyOf(held.Status, READY, PLAY, REWARD)) continue;

        const auto route = MonadGateTables::Instance().GetMonadGateRouteTemplet(held.RouteID);
        if (!route) {
            // A missing row is logged and the loop goes on, so a later route can still name the
            // theme.
            Log::Error("CMonadGateRouteTemplet = null, ID = {}", held.RouteID);
        } else if (const auto depth = MonadGateTables::Instance().GetMonadGateDepthTemplet(route->DepthID)) {
            m_ThemeID = depth->ThemeID;
            break;
        } else {
            Log::Error("CMonadGateDepthTemplet = null, ID = {}", route->DepthID);
        }
    }
}

bool CMonadGateData::HasThemeID(int themeID) const {
    return FirstWith(m_MonadGateList, &WSMonadGateData::ThemeID, themeID) != nullptr;
}

// Remembers the theme without making it active: while m_ThemeID is not 0, GetThemeID still prefers
// that one.
void CMonadGateData::SetCacheTheme(int themeID) {
    m_CacheThemeID = themeID;
    StoreNumber(CachedThemeKey, themeID);
}

const WSMonadGateData* CMonadGateData::GetThemeData() const {
    return FirstWith(m_MonadGateList, &WSMonadGateData::ThemeID, GetThemeID());
}

Row<CMonadGateThemeTemplet> CMonadGateData::GetCurrentThemeTemplet() const {
    return MonadGateTables::Instance().GetMonadGateThemeTemplet(GetThemeID());
}

int CMonadGateData::GetRemainPlayCount() const {
    const auto theme = GetCurrentThemeTemplet();
    const WSMonadGateData* state = GetThemeData();
    // With 3 plays allowed and 1 used, 2 remain; with 5 used the result is 0 and not -2. Without a
    // theme row the allowance is 0, and without a server entry nothing counts as played.
    return std::max(0, (theme ? theme->MonadGateRoutePlayCount : 0) - (state ? state->WeeklyPlay : 0));
}

int64_t CMonadGateData::GetMonadGateAssetArtifactCount() const {
    const auto theme = GetCurrentThemeTemplet();
    return theme ? CPlayer::GetAssetQuantity(theme->MonadGateAsset_01) : 0;
}

int64_t CMonadGateData::GetMonadGateAssetEnchantCount() const {
    const auto theme = GetCurrentThemeTemplet();
    return theme ? CPlayer::GetAssetQuantity(theme->MonadGateAsset_02) : 0;
}

const WSResetTemplateData* CMonadGateData::GetResetTemplateData(RESET_TYPE type) const {
    return FirstWith(m_ResetTemplateList, &WSResetTemplateData::ResetType, type);
}

int CMonadGateData::GetGrade() const { return GetThemeData() ? GetThemeData()->Grade : 1; }

// Without an entry for the theme the highest grade is 1, which makes GetClearMaxGrade 0.
int CMonadGateData::GetMaxGrade() const { return GetThemeData() ? GetThemeData()->MaxGrade : 1; }

Row<CMonadGateDepthTemplet> CMonadGateData::DepthOf(int grade) const {
    return MonadGateTables::Instance().GetMonadGateDepthTemplet(GetThemeID(), grade);
}

RowList<CMonadGateDepthTemplet> CMonadGateData::GetCurrentGradeTemplets() const {
    return MonadGateTables::Instance().GetMonadGateDepthTempletList(GetThemeID());
}

std::string CMonadGateData::GetGradeLevelUpDesc() const {
    // After a level-up the current grade is taken to be the newly opened one, so the grade just
    // cleared is one lower. At grade 4 with the flag set, cleared is 3 and next is the row of
    // grade 4; without the flag, cleared is 4 and next is grade 5.
    const int cleared = GetGrade() - (m_CacheGradeLevelUp ? 1 : 0);
    const auto next = DepthOf(cleared + 1);
    // This has to come first, as the checks below read next. It covers both the end of the table
    // and a following grade that is not to be shown.
    if (!next || !next->IsDepthAppear) return GetML("SYS_MONAD_GATE_LEVEL_CLEAR_MSG4", cleared);
    if (!m_CacheGradeLevelUp) return GetML("SYS_MONAD_GATE_LEVEL_CLEAR_MSG2", cleared);
    if (next->DepthOpenStageID != 0) return GetML("SYS_MONAD_GATE_LEVEL_CLEAR_MSG", cleared, cleared + 1);
    return GetML("SYS_MONAD_GATE_LEVEL_CLEAR_MSG3", cleared);
}

const WSMonadGateRouteData* CMonadGateData::GetPlayRouteData() const {
    using enum MONAD_GATE_ROUTE_STATUS_TYPE;
    for (const WSMonadGateRouteData& route : m_MonadGateRouteList) {
        if (IsAnyOf(route.Status, PLAY, REWARD)) return &route;
    }
    return nullptr;
}

void CMonadGateData::AddJoinCount(int count) {
    // The cast takes off the const that the getter adds. The record lies in this object's own
    // list, and this method is not const. Without a route in play the count is dropped.
    if (auto* route = const_cast<WSMonadGateRouteData*>(GetPlayRouteData())) route->JoinCount += count;
}

RowList<CMonadGateRouteTemplet> CMonadGateData::GetCurrentRouteTemplet() const {
    auto routes = MonadGateTables::Instance().GetMonadGateStageTempletList(GetThemeID(), GetGrade());
    // Trims a local copy of the table's list, so the rows keep the table's order and the table
    // itself is unchanged.
    std::erase_if(routes, [this](Row<CMonadGateRouteTemplet> route) {
        return !FirstWith(m_MonadGateRouteList, &WSMonadGateRouteData::RouteID, route->ID);
    });
    return routes;
}

bool CMonadGateData::IsCompleteRoute(int routeID) const {
    // Looks through the whole list instead of stopping at the first entry with this id, so an
    // entry in another status does not hide a finished one.
    return std::ranges::any_of(m_MonadGateRouteList, [&](const WSMonadGateRouteData& route) {
        return route.RouteID == routeID && route.Status == MONAD_GATE_ROUTE_STATUS_TYPE::FINISH;
    });
}

bool CMonadGateData::HasItemInInventory(int itemID) const {
    return std::ranges::any_of(m_MonadGateItemList,
                               [&](const auto& item) { return item.ItemID == itemID && item.Quantity > 0; });
}

void CMonadGateData::SetMonadGateInfo(const CWebRES_MonadGateInfo& answer) {
    ReplaceIfSent(m_MonadGateList, answer.MonadGateList);
    ReplaceIfSent(m_MonadGateEnchantSet, answer.MonadGateEnchantList);
    SetCharacterList(answer.MonadGateCharacterList);
    ReplaceIfSent(m_MonadGateDeckList, answer.MonadGateDeckList);
    // Runs even if no deck was sent, because the characters may have changed. It must follow both
    // lists, or the team would be built from the old ones.
    RefrershDeck();
    ReplaceIfSent(m_MonadGateNodeList, answer.MonadGateNodeList);
    ReplaceIfSent(m_MonadGateArtifactArchiveList, answer.MonadGateArtifactArchiveList);
    ReplaceIfSent(m_MonadGateRouteList, answer.MonadGateRouteList);
    ReplaceIfSent(m_MonadGateItemList, answer.MonadGateItemList);

    // Starts both kinds again at group 0, so a kind that the answer leaves out does not keep its
    // former group.
    m_ResetTemplateList = {{RESET_TYPE::RET_MONAD_GATE_WEEKLY_RESET, 0, ""},
                           {RESET_TYPE::RET_MONAD_GATE_MISSION_REROLL, 0, ""}};
    for (const WSResetTemplateData& sent : answer.ResetTemplateList) {
        // Takes over the group alone, and ignores kinds other than the two above.
        // SetResetTemplateData, in contrast, adds an unknown kind.
        if (auto* held = FirstWith(m_ResetTemplateList, &WSResetTemplateData::ResetType, sent.ResetType))
            held->GroupID = sent.GroupID;
    }
    SetCubeList(answer.MonadGateCubeList);
}

void CMonadGateData::SetMonadGateInfo(const CWebRES_MonadGateGetNode& answer) {
    SetCharacterList(answer.MonadGateCharacterList);
    ReplaceIfSent(m_MonadGateNodeList, answer.MonadGateNodeList);
    ReplaceIfSent(m_MonadGateArtifactArchiveList, answer.MonadGateArtifactArchiveList);
    ReplaceIfSent(m_MonadGateRouteList, answer.MonadGateRouteList);
    ReplaceIfSent(m_MonadGateItemList, answer.MonadGateItemList);
    SetCubeList(answer.MonadGateCubeList);
}

void CMonadGateData::SetMonadGateInfo(const CWebRES_MonadGateGetArtifact& answer) {
    ReplaceIfSent(m_MonadGateArtifactArchiveList, answer.MonadGateArtifactArchiveList);
}

void CMonadGateData::SetMonadGateTmemeStartData(const CWebRES_MonadGateThemeStart& answer) {
    ReplaceIfSent(m_MonadGateList, answer.MonadGateList);
    ReplaceIfSent(m_MonadGateRouteList, answer.MonadGateRouteList);
    ReplaceIfSent(m_MonadGateNodeList, answer.MonadGateNodeList);
    ReplaceIfSent(m_MonadGateArtifactArchiveList, answer.MonadGateArtifactArchiveList);
}

void CMonadGateData::SetMonadGateRouteStartData(const CWebRES_MonadGateRouteStart& answer, int routeID) {
    if (answer.MonadGateCharacterList) {
        SetCharacterList(answer.MonadGateCharacterList);
        WSMonadGateDeckData party;
        for (const auto& character : *answer.MonadGateCharacterList) party.CharList.push_back(character.CharID);
        // Brings the party to the full number of slots: with 3 characters and, say, 5 slots, two
        // zero entries follow. A longer list would be cut.
        party.CharList.resize(CCharacterDeck::SlotCount);
        // This one party replaces all decks held, and RefrershDeck then reads it as deck 0.
        m_MonadGateDeckList = {party};
        RefrershDeck();
    }
    ReplaceIfSent(m_MonadGateArtifactArchiveList, answer.MonadGateArtifactArchiveList);
    // The status is set here because no route list is taken from this answer. From now on
    // GetPlayRouteData can find the route; an id that is not held changes nothing.
    if (auto* route = FirstWith(m_MonadGateRouteList, &WSMonadGateRouteData::RouteID, routeID))
        route->Status = MONAD_GATE_ROUTE_STATUS_TYPE::PLAY;
}

void CMonadGateData::SetMonadGateRouteCompleteData(const CWebRES_MonadGateRouteComplete& answer) {
    // The comparison must come before the lists are replaced, since GetMaxGrade reads the held
    // entry. Afterwards old and new would be equal and no level-up would be noticed.
    const auto* sent =
        answer.MonadGateList ? FirstWith(*answer.MonadGateList, &WSMonadGateData::ThemeID, GetThemeID()) : nullptr;
    if (sent && sent->MaxGrade > GetMaxGrade()) {
        const auto opened = DepthOf(sent->MaxGrade);
        // If the held maximum is 3 and 4 is sent, the flag follows whether grade 4 is shown. A
        // maximum beyond the table, as after the last grade, has no row and counts as a level-up
        // too.
        m_CacheGradeLevelUp = !opened || opened->IsDepthAppear;
    }

    ReplaceIfSent(m_MonadGateList, answer.MonadGateList);
    ReplaceIfSent(m_MonadGateArtifactArchiveList, answer.MonadGateArtifactArchiveList);
    ReplaceIfSent(m_MonadGateRouteList, answer.MonadGateRouteList);
    // Clearing before the decks and nodes are taken over means that those of the finished route
    // are gone even when the answer sends none.
    ClearRouteData();
    m_MonadGateItemList.clear();
    ReplaceIfSent(m_MonadGateDeckList, answer.MonadGateDeckList);
    if (answer.MonadGateDeckList) RefrershDeck();
    ReplaceIfSent(m_MonadGateNodeList, answer.MonadGateNodeList);
}

void CMonadGateData::SetMonadGateGradeChange(const CWebRES_MonadGateGradeChange& answer) {
    ReplaceIfSent(m_MonadGateList, answer.MonadGateList);
}

void CMonadGateData::SetMonadGateRouteResetAll(const CWebRES_MonadGateRouteResetAll& answer) {
    SetResetTemplateData(answer.ResetTemplateData);
    ReplaceIfSent(m_MonadGateRouteList, answer.MonadGateRouteList);
    InitThemeID();
}

void CMonadGateData::SetMonadGateCubeSelect(const CWebRES_MonadGateCubeSelect& answer) {
    ReplaceIfSent(m_MonadGateRouteList, answer.MonadGateRouteList);
    ReplaceIfSent(m_MonadGateArtifactArchiveList, answer.MonadGateArtifactArchiveList);
    SetCubeList(answer.MonadGateCubeList);
    // An empty list is passed over here, because SetCharacterList would take it as an order to
    // remove all characters.
    if (!CExtension::IsNullOrEmpty(answer.MonadGateCharacterList)) SetCharacterList(answer.MonadGateCharacterList);
}

void CMonadGateData::SetMonadGateRewardPreview(const CWebRES_MonadGateRouteRewardPreview& answer) {
    ReplaceIfSent(m_MonadGateRouteList, answer.MonadGateRouteList);
}

void CMonadGateData::SetMonadGateEnchant(const CWebRES_MonadGateEnchant& answer) {
    ReplaceIfSent(m_MonadGateEnchantSet, answer.MonadGateEnchantList);
}

void CMonadGateData::SetDeck(const CWebRES_MonadGateDeckUpdate& answer) {
    ReplaceIfSent(m_MonadGateDeckList, answer.MonadGateDeckList);
    if (answer.MonadGateDeckList) RefrershDeck();
}

void CMonadGateData::SetCharacterList(const std::optional<std::vector<WSMonadGateCharacterData>>& characters) {
    if (!characters) return;

    m_MonadGateCharacterDic.clear();
    // If a character id comes twice, the later record wins.
    for (const WSMonadGateCharacterData& character : *characters) m_MonadGateCharacterDic[character.CharID] = character;
    // The character objects were made from the former records, so they have to be built again on
    // the next request.
    ClearTempCharacterData();
}

void CMonadGateData::SetCubeList(const std::optional<std::vector<WSMonadGateCubeData>>& cubes) {
    ReplaceIfSent(m_MonadGateCubeList, cubes);
}

void CMonadGateData::SetResetTemplateData(const std::optional<WSResetTemplateData>& entry) {
    if (!entry) return;

    // Replaces the whole record of that kind, which keeps one entry per kind; a new kind is added
    // at the end.
    if (auto* held = FirstWith(m_ResetTemplateList, &WSResetTemplateData::ResetType, entry->ResetType)) {
        *held = *entry;
    } else {
        m_ResetTemplateList.push_back(*entry);
    }
}

void CMonadGateData::ClearRouteData() {
    m_MonadGateDeckList.clear();
    m_MonadGateNodeList.clear();
}
