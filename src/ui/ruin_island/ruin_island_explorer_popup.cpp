/*
 * Lets the player put together a team of explorers and start an exploration with it. The popup
 * keeps the chosen UIDs in m_SettingCharacterUIDs; taps on the list, the auto and clear buttons
 * and the deselect event change that vector and then call UpdateSelected, which passes it on to
 * the list, the places and the start button. Refresh rereads weather, cost and remaining count,
 * then rebuilds the list. List cells and team places draw their option icons through the same
 * helper. A start is announced as an event that carries the UIDs, after which the popup closes.
 */
#include "ui/ruin_island/ruin_island_explorer_popup.h"

#include "assets/resource_manager.h"
#include "data/config/game_config_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/shop_checks.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/ruin_island/ruin_island_common.h"
#include "ui/ruin_island/ruin_island_tool_tips.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>

namespace {

CRuinIslandData& ExplorerIsland() { return *CDataManager::m_RuinIsland(); }

// Null entries are dropped here, so the sorts below can dereference every element. Because those
// sorts are stable, characters equal in all keys stay in the order of the inventory.
std::vector<Shared<CCharacterData>> Roster() {
    std::vector<Shared<CCharacterData>> roster;
    for (const auto& character : CPlayer::CharacterInventory().Datas.Values())
        if (character) roster.push_back(character);
    return roster;
}

bool Has(const std::vector<int64_t>& list, int64_t uid) { return std::ranges::find(list, uid) != list.end(); }

}  // namespace

// The three lists are matched by index and may differ in length or hold empty handles. A UID
// without a character yields neither record nor lines, so its icons are hidden and its buttons
// lose their handlers.
void ShowExplorerBuffIcons(int64_t uid, const std::vector<Handle<Image>>& icons,
                           const std::vector<Handle<CUIButton>>& buttons, const std::vector<Handle<Node>>& inactive) {
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
    const auto record = character ? CRuinIslandData::GetExplorationTeamTemplet(
                                        character->Element(), character->BasicStar(), character->Star())
                                  : nullptr;
    const bool suited = character && character->Element() == CUtils::ExplorationWeatherTypeToCounterElement(
                                                                 ExplorerIsland().m_CurWeatherType);
    for (size_t index = 0; index < icons.size(); ++index) {
        if (!icons[index]) continue;
        // Icons beyond the record's options are hidden: with two options, the image at index 2
        // fails 2 < 2. An empty name hides its icon too. The state is set both ways because a cell
        // may have shown another character before.
        const bool shown = record && index < record->OptionIconList.size() && !record->OptionIconList[index].empty();
        icons[index]->GetNode()->SetActive(shown);
        if (shown)
            icons[index]->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON,
                                                                            record->OptionIconList[index]));
        // The inactive mark goes only on a visible icon, when the explorer's element isn't the one
        // that counters the current weather.
        if (index < inactive.size() && inactive[index]) inactive[index]->SetActive(shown && !suited);
    }
    // Each icon tells its own line of what this explorer alone would bring.
    const std::vector<std::string> lines =
        character ? ExplorerIsland().GetExplorationCharEfcDescs({uid}) : std::vector<std::string>();
    for (size_t index = 0; index < buttons.size(); ++index) {
        const Handle<CUIButton> button = buttons[index];
        if (!button) continue;
        // Handlers of the character shown before must go first; otherwise they would pile up on a
        // reused cell and one press would open several tooltips.
        button->OnClick.Clear();
        if (lines.empty()) continue;
        // A button past the last line still gets a handler, but with no text: two lines give index
        // 2 a nullopt.
        const std::optional<std::string> line =
            index < lines.size() ? std::optional<std::string>(lines[index]) : std::nullopt;
        // The handle and the line are captured by value because the press comes after this
        // function's locals are gone. The position is read at the press, so the tooltip follows a
        // list that has scrolled since.
        button->OnClick.Add([button, line] {
            const auto popup = CUIManager::Instance().GetUI<CUIToolTipTextsPopup>();
            if (!popup || !button) return;
            const Vec3 at = button->GetNode()->Position();
            popup->Open(CUIToolTipTextsDataBuilder().SetInfoStrs({line}).SetUIPos(at.x, at.y).Build());
        });
    }
}

// The list

void CUIRuinIslandExplorerCharacterScrollCell::UpdateContent(const int64_t& uid) {
    m_nCharacterUID = uid;
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
    if (character && m_CharacterThumbnail) m_CharacterThumbnail->SetData(character);
    // The selection is asked for by data index, not by UID; a cell whose function hasn't been set
    // counts as unselected.
    const bool selected = IsSelectFunc && IsSelectFunc(DataIndex);
    if (m_SelectIconImage) m_SelectIconImage->SetActive(selected);
    if (m_CharacterThumbnail) m_CharacterThumbnail->SetDim(selected);
    ShowExplorerBuffIcons(uid, m_BuffIconImages, m_BuffIconBtnList, m_BuffDeActiveImge);
}

void CUIRuinIslandExplorerCharacterScrollView::InitializeCell(Handle<CUIReuseCell<int64_t>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The function reads the view's data and m_SelectedItems at each call, so it is set once per
    // cell and needs no renewal when the team or the list changes. An index outside the data
    // counts as unselected.
    if (const auto own = cell.As<CUIRuinIslandExplorerCharacterScrollCell>())
        own->IsSelectFunc = Guard([this](int index) {
            const auto& uids = *CellData();
            return index >= 0 && size_t(index) < uids.size() && Has(m_SelectedItems, uids[size_t(index)]);
        });
}

// A place of the team

void CUIRuinIslandExplorerSelectedCharacterItem::SetData(int64_t uid) {
    m_CharUID = uid;
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
    if (m_CharacterThumbnail) {
        m_CharacterThumbnail->GetNode()->SetActive(bool(character));
        if (character) m_CharacterThumbnail->SetData(character);
    }
    if (m_NameText) {
        m_NameText->SetText(character ? character->Name() : std::string());
        m_NameText->GetNode()->SetActive(bool(character));
    }
    if (m_DeselecteBtn) m_DeselecteBtn->SetActive(bool(character));
    if (m_BuffBGObject) m_BuffBGObject->SetActive(true);
    ShowExplorerBuffIcons(uid, m_BuffIconImages, m_BuffIconBtnList, m_BuffDeActiveImge);
}

// The UID goes back to 0, which OnClickDeSelect takes as an empty place and answers with no event.
void CUIRuinIslandExplorerSelectedCharacterItem::SetEmpty() {
    m_CharUID = 0;
    if (m_CharacterThumbnail) m_CharacterThumbnail->GetNode()->SetActive(false);
    if (m_NameText) {
        m_NameText->SetText({});
        m_NameText->GetNode()->SetActive(false);
    }
    if (m_DeselecteBtn) m_DeselecteBtn->SetActive(false);
    if (m_BuffBGObject) m_BuffBGObject->SetActive(false);
}

// The place doesn't empty itself. The popup receives the event, removes the UID from the team and
// redraws every place through SetData or SetEmpty.
void CUIRuinIslandExplorerSelectedCharacterItem::OnClickDeSelect() {
    if (m_CharUID != 0) CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_EXPLORER_POPUP_DESELECTE, {m_CharUID});
}

// The popup

void CUIRuinIslandExplorerPopup::OnOpen() {
    PopupWindow::OnOpen();
    // The filter object is made at the first opening and kept; closing clears it without dropping
    // it. The element given here is just a start value, as Refresh sets m_SelecteCharElement from
    // the weather before the list is filtered.
    if (!m_FilterResult)
        m_FilterResult = MakeShared<CFilterResult>(
            CFilterResultDataBuilder()
                .SetUIFilterPopupType(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_EXPLORATION_RUINISLAND)
                .SetSelectedElement(CHARACTER_ELEMENT_TYPE::CET_FIRE)
                .Build());
    m_ScrollView->OnClickAction = Guard([this](const int64_t& uid) { OnClickCellItem(uid); });
    Refresh();
    CUIManager::Instance().AttachEvent(this);
}

// The team doesn't outlast a close: the next opening begins with empty places. Detaching matches
// the AttachEvent of OnOpen.
void CUIRuinIslandExplorerPopup::OnClose() {
    m_SettingCharacterUIDs.clear();
    m_WeatherCounterElement = CHARACTER_ELEMENT_TYPE(-1);
    if (m_FilterResult) m_FilterResult->Clear();
    if (m_Tooltip) m_Tooltip->Close();
    CUIManager::Instance().DetachEvent(this);
}

// The discount is an amount, not a percentage, and can't push the cost below zero: a cost of 10
// becomes 7 with a buff of 3, and 0 with a buff of 15.
int CUIRuinIslandExplorerPopup::NeedStamina() const {
    int cost = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EXPLORATION_REQUIRE_STAMINA);
    if (const auto discount = CBuffSystemManager::Instance().GetIsEnableEventBuffDataByType(
            EVENT_BUFF_TYPE::EBT_EXPLORLATION_STAMINA_DISCOUNT))
        cost = std::max(0, cost - int(discount->m_nBuffValue));
    return cost;
}

void CUIRuinIslandExplorerPopup::Refresh() {
    const CRuinIslandData& island = ExplorerIsland();
    m_WeatherCounterElement = CUtils::ExplorationWeatherTypeToCounterElement(island.m_CurWeatherType);
    m_RecommendText->SetText(GetML("SYS_EXPLORATION_POPUP_RECOMMEND",
                                   GetML(CSystemString::EXPLORATION_WEATHER_TYPENAMES[island.m_CurWeatherType]),
                                   GetML(CSystemString::CHARACTER_ELEMENT_NAMES[m_WeatherCounterElement])));
    m_CountText->SetText(
        GetML("SYS_EXPLORATION_POPUP_COUNT", island.m_RemainExplorationCount, island.m_MaxExplorationCount));

    // The cost is kept because the start button compares the stamina with this value, so the price
    // checked is the one shown. Stamina equal to the cost is enough.
    m_NeedCount = NeedStamina();
    const bool enough = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA) >= m_NeedCount;
    m_StaminaCountText->SetText(Format("{0}", m_NeedCount));
    m_StaminaCountText->SetColor(enough ? Color::White : Color(1, 0, 0, 1));

    // The setting is taken as minutes: 90 becomes TimeSpan(0, 90, 0), an hour and a half.
    const int minutes = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EXPLORATION_TIME);
    m_TimeDescText->SetText(GetML("SYS_EXPLORATION_POPUP_TIME_DESC", RuinIslandCountdown(TimeSpan(0, minutes, 0))));

    // This must come before RefreshList, which filters with this object; otherwise the list would
    // follow the element of the previous weather.
    if (m_FilterResult) m_FilterResult->m_SelecteCharElement = m_WeatherCounterElement;
    if (m_Tooltip) m_Tooltip->Close();
    if (m_FilterOnImage) m_FilterOnImage->SetActive(m_FilterResult && m_FilterResult->IsFillteringNew());
    RefreshList();
}

// The later of two stable sorts decides first, so base star outranks star: base 5 with star 5
// comes before base 4 with star 6, but after base 5 with star 6. The filter narrows only the list;
// an explorer it hides keeps the place in the team.
void CUIRuinIslandExplorerPopup::RefreshList() {
    auto roster = Roster();
    std::ranges::stable_sort(roster, std::greater{}, [](const auto& character) { return character->Star(); });
    std::ranges::stable_sort(roster, std::greater{}, [](const auto& character) { return character->BasicStar(); });
    if (m_FilterResult) roster = CFilterResult::GetFilterCharacterData(m_FilterResult, roster);
    std::vector<int64_t> uids;
    for (const auto& character : roster) uids.push_back(character->UID);
    m_ScrollView->SetData(uids);
    // Comes after SetData because the cells look up their selection mark by index in the new data.
    UpdateSelected();
}

void CUIRuinIslandExplorerPopup::OnClickFilterButton() {
    const auto popup = CUIManager::Instance().GetUI<CUIFilterCharacterPopup>();
    if (!popup) return;
    popup->Open(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_EXPLORATION_RUINISLAND, m_FilterResult,
                Guard([this](Shared<CFilterResult> result) {
                    // A null result keeps the filter that was in use.
                    if (result) m_FilterResult = std::move(result);
                    if (m_FilterOnImage) m_FilterOnImage->SetActive(m_FilterResult->IsFillteringNew());
                    RefreshList();
                }));
}

void CUIRuinIslandExplorerPopup::OnClickInfoButton() {
    if (!m_Tooltip) return;
    std::vector<std::optional<std::string>> lines;
    // The lines describe the whole team together, while the option icons describe one explorer
    // alone.
    for (std::string& line : ExplorerIsland().GetExplorationCharEfcDescs(m_SettingCharacterUIDs))
        lines.emplace_back(std::move(line));
    m_Tooltip->GetNode()->SetActive(true);
    m_Tooltip->Open(GetML("SYS_EXPLORATION_POPUP_TOOLTIP_TITLE"), lines);
}

// The sorts run from the least to the most important key, and their stability keeps the earlier
// orders among equals. With count 2, a counter element of base 4 and one of base 3 are both taken
// before another element of base 5. The popup's filter plays no part, and a small roster gives a
// team shorter than `count`.
std::vector<int64_t> CUIRuinIslandExplorerPopup::AutoTeam(CHARACTER_ELEMENT_TYPE counter, size_t count) {
    auto roster = Roster();
    std::ranges::stable_sort(roster, std::greater{}, [](const auto& character) { return character->Star(); });
    std::ranges::stable_sort(roster, std::greater{}, [](const auto& character) { return character->BasicStar(); });
    std::ranges::stable_sort(roster, std::greater{},
                             [counter](const auto& character) { return character->Element() == counter; });
    std::vector<int64_t> team;
    for (const auto& character : roster) {
        if (team.size() >= count) break;
        team.push_back(character->UID);
    }
    return team;
}

void CUIRuinIslandExplorerPopup::UpdateSelected() {
    // The view needs the new selection before UpdateCells, since the cells' marks are worked out
    // from m_SelectedItems.
    m_ScrollView->m_SelectedItems = m_SettingCharacterUIDs;
    m_ScrollView->UpdateCells();
    // Places fill from the front in the order of the team: removing 11 from 11, 22, 33 moves 22
    // and 33 up and empties the third place.
    for (size_t index = 0; index < m_SelectedCharacterItems.size(); ++index) {
        const auto& slot = m_SelectedCharacterItems[index];
        if (!slot) continue;
        if (index < m_SettingCharacterUIDs.size())
            slot->SetData(m_SettingCharacterUIDs[index]);
        else
            slot->SetEmpty();
    }
    // It still takes taps when it looks disabled, so that the player hears why.
    if (m_ExplorerButton) m_ExplorerButton->SetInteractable(!m_SettingCharacterUIDs.empty());
}

// A tap on a chosen explorer removes it, and a tap on another adds it at the end. With all places
// taken, a new one is ignored until a place is freed.
void CUIRuinIslandExplorerPopup::OnClickCellItem(int64_t uid) {
    if (const auto found = std::ranges::find(m_SettingCharacterUIDs, uid); found != m_SettingCharacterUIDs.end())
        m_SettingCharacterUIDs.erase(found);
    else if (m_SettingCharacterUIDs.size() < m_SelectedCharacterItems.size())
        m_SettingCharacterUIDs.push_back(uid);
    UpdateSelected();
}

void CUIRuinIslandExplorerPopup::OnClickAutoSettingButton() {
    // Replaces the whole team, including explorers picked by hand.
    m_SettingCharacterUIDs = AutoTeam(m_WeatherCounterElement, m_SelectedCharacterItems.size());
    UpdateSelected();
}

void CUIRuinIslandExplorerPopup::OnClickSettingClearButton() {
    m_SettingCharacterUIDs.clear();
    UpdateSelected();
}

// The first check that fails decides what the player sees: stamina, remaining count, empty team,
// incomplete team. After a ticket purchase the popup is just refreshed; the player has to press
// start again.
void CUIRuinIslandExplorerPopup::OnClickExplorerButton() {
    CUIManager& ui = CUIManager::Instance();
    if (CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA) < m_NeedCount) {
        if (const auto shop = ui.GetUI<CUIBuyTicketPopup>())
            shop->Open(TICKET_TYPE::TICKET_STAMINA, Guard([this] { Refresh(); }));
        return;
    }
    if (ExplorerIsland().m_RemainExplorationCount < 1)
        return void(ui.SimpleMessage(GetML("SYS_EXPLORATION_POPUP_SET_ERROR3")));
    if (m_SettingCharacterUIDs.empty()) return void(ui.SimpleMessage(GetML("SYS_EXPLORATION_POPUP_SET_ERROR")));
    // The team must fill every place: with three places, two explorers are refused.
    if (m_SettingCharacterUIDs.size() != m_SelectedCharacterItems.size())
        return void(ui.SimpleMessage(GetML("SYS_EXPLORATION_POPUP_SET_ERROR2")));
    // The event gets its own copy of the UIDs, because OnClose empties the member.
    ui.Notify(IEventType::RUIN_ISLAND_EXPLORATION_START, {std::vector<int64_t>(m_SettingCharacterUIDs)});
    Close();
}

void CUIRuinIslandExplorerPopup::HandleEvent(IEventType type, const EventArgs& args) {
    if (type != IEventType::RUIN_ISLAND_EXPLORER_POPUP_DESELECTE || args.empty()) return;
    // Erasing a UID that is no longer in the team changes nothing, so a repeated event does no
    // harm.
    std::erase(m_SettingCharacterUIDs, EventArg<int64_t>(args, 0));
    UpdateSelected();
}
