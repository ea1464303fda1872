/*
 * Shows one list of options to filter or sort by, picked by category, and writes the choice into
 * the caller's filter state on confirm. Opening builds new entries and marks them from the state's
 * set for that category. Clicks change only those entries and the single all toggle that the
 * multiple-choice lists share, so closing without a confirm leaves the state as it was. This
 * matters because the state is shared with the caller, not copied. Confirm goes the other way,
 * from the entries to the same set, and then calls the result callback before closing.
 */
#include "ui/filters/option_list_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/templet_manager.h"
#include "engine/scene/node.h"
#include "foundation/graphic_helpers.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "ui/display/filter_options.h"

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;

namespace {

using Stat = UI_FILTER_STAT_OPTION;

// Keeps five stats out of the lists built by StatEntries. Confirm touches only listed entries, so
// if a set already holds one of these, it stays there unseen.
bool IsOfferedStat(Stat stat) {
    return stat != Stat::HIT_HP_RECOVERY && stat != Stat::ACCURACY_ADD && stat != Stat::AVOID_ADD &&
           stat != Stat::AVOID_RATE && stat != Stat::ACCURACY_RATE;
}

// Makes unmarked entries for the values from first up to but not including end: 1 and 4 give 1, 2
// and 3. The enum must have no gaps in that range. Names are left empty for the caller to fill in.
template <class T>
std::vector<CUIFilterListOptionEntry<T>> Entries(int first, int end) {
    std::vector<CUIFilterListOptionEntry<T>> entries;
    for (int value = first; value < end; ++value)
        entries.push_back(MakeShared<CUIFilterListOptionData<T>>(T(value), false, std::string()));
    return entries;
}

std::vector<StatOptionEntry> StatEntries() {
    auto entries = Entries<Stat>(1, int(Stat::COUNT));
    // Dropped before the naming loop, so names are looked up only for stats that are shown.
    std::erase_if(entries, [](const StatOptionEntry& entry) { return !IsOfferedStat(entry->m_Type); });
    for (const auto& entry : entries) entry->name = CUtilUI::GetStatNameByFilterStatOption(entry->m_Type);
    return entries;
}

}  // namespace

// The team list shows its stats in this order. It is built from this list directly and does not
// pass through IsOfferedStat.
CUIFilterListOptionPopup::CUIFilterListOptionPopup()
    : m_OopartsTeamOptionList{Stat::ATK_ADD,
                              Stat::DEF_ADD,
                              Stat::HP_ADD,
                              Stat::CRITICAL_RATE_OAT_ADD,
                              Stat::CRITICAL_DMG_RATE_OAT_ADD,
                              Stat::BUFF_CHANCE_ADD,
                              Stat::BUFF_RESIST_ADD,
                              Stat::DAMAGE_BOOST,
                              Stat::DAMAGE_REDUCE} {}

void CUIFilterListOptionPopup::OnAwake() {
    // The lists hold entries of different types, so a generic lambda wires them all and
    // OnClickScrollCell works out the type from the entry. The sort list is wired apart because it
    // allows a single choice.
    const auto multiple = [this](auto list) {
        list->OnClickAction = [this, list](const auto& entry) { this->OnClickScrollCell(entry, *list); };
    };
    multiple(m_StatOptionScroll);
    multiple(m_SetScroll);
    multiple(m_filterBattleOptionScroll);
    multiple(m_SetOopartsTeamOptionScroll);
    multiple(m_OopartsOptionScroll);
    m_SortStatOptionScroll->OnClickAction = [this](const StatOptionEntry& entry) { OnClickSortCell(entry); };
}

// The close chime sounds however the popup is closed, before the caller hears of it; the tween runs silent.
void CUIFilterListOptionPopup::Close() { CloseAfterTween(UI_SOUND_TYPE::NONE); }

void CUIFilterListOptionPopup::OnClose() {
    PopupWindow::OnClose();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // Called after a confirm as well as after a plain close; only a confirm has changed the state
    // by then. The local copy keeps the callback alive if it opens this popup again and so
    // replaces the member.
    if (const auto close = m_CloseAction) close(m_FilterResult);
}

void CUIFilterListOptionPopup::Open(UI_FILTER_CATEGORY_TYPE category, Shared<CFilterResult> state, Callback result,
                                    Callback close) {
    OpenUI();
    m_FilterResult = std::move(state);
    m_CurrFilterCategoryType = category;
    m_ResultAction = std::move(result);
    m_CloseAction = std::move(close);

    // Main and sub stats share one scroll; the stored category alone tells confirm which of the
    // two sets to write.
    const bool stat = category == FILTER_MAIN_STAT_OPTION || category == FILTER_SUB_STAT_OPTION;
    m_StatOptionScroll->GetNode()->SetActive(stat);
    m_SetScroll->GetNode()->SetActive(category == FILTER_SET_OPTION);
    m_SortStatOptionScroll->GetNode()->SetActive(category == SORT_OPTION);
    m_filterBattleOptionScroll->GetNode()->SetActive(category == FILTER_ITEM_BATTLE);
    m_SetOopartsTeamOptionScroll->GetNode()->SetActive(category == FILTER_ITEM_OOPARTS_TEAM);
    m_OopartsOptionScroll->GetNode()->SetActive(category == FILTER_ITEM_OOPARTS);
    // A sort needs exactly one stat, so an all toggle has no meaning there.
    m_AllObj->SetActive(category != SORT_OPTION);
    // Without a state the right list is shown but not filled, since the setters below read from
    // the state.
    if (!m_FilterResult) return;

    switch (category) {
        case FILTER_MAIN_STAT_OPTION:
        case FILTER_SUB_STAT_OPTION:
        case SORT_OPTION: return SetStatOptionList(category);
        case FILTER_SET_OPTION: return SetSetOptionList();
        case FILTER_ITEM_BATTLE: return SetBattleOpitonList();
        case FILTER_ITEM_OOPARTS: return SetOopartsOptionList();
        case FILTER_ITEM_OOPARTS_TEAM: return SetOopartsTeamOptionList();
        default: return;
    }
}

template <class T, class List>
void CUIFilterListOptionPopup::SetMultipleList(List& list, T all, const std::set<T>& set,
                                               std::vector<CUIFilterListOptionEntry<T>> entries) {
    // The listener holds a reference to the list now on show, so the one from the previous opening
    // has to go, or it would clear the marks of another category's list.
    CExtension::RemoveAllListenersAndAddListener(m_AllToggle->OnValueChanged, [this, &list](bool on) {
        m_AllToggle->SetToggleOnAndBlock(on);
        if (!on) return;
        // All and single marks exclude each other: switching all on clears the entries, while
        // switching it off leaves them alone.
        for (const auto& entry : *list.CellData()) entry->isOn = false;
        list.UpdateCells();
    });
    // This follows the stored all value, not whether the set is empty, so an empty set opens with
    // the toggle off and nothing marked.
    m_AllToggle->SetToggleOnAndBlock(set.contains(all));
    for (const auto& entry : entries) entry->isOn = set.contains(entry->m_Type);
    list.SetData(std::move(entries), false, true);
}

void CUIFilterListOptionPopup::SetStatOptionList(UI_FILTER_CATEGORY_TYPE category) {
    const CFilterResult& state = *m_FilterResult;
    if (category == SORT_OPTION) {
        // A confirm without a click keeps the list's own choice rather than one left from an earlier opening.
        m_SelectedSortStatOption = state.m_SelectedSortStatOption;
        auto entries = StatEntries();
        // At most one entry matches, and none does if the saved stat is not among those offered.
        for (const auto& entry : entries) entry->isOn = entry->m_Type == state.m_SelectedSortStatOption;
        m_SortStatOptionScroll->SetData(std::move(entries), false, true);
        return;
    }
    // Confirm must make the same choice between the two sets, or the marks of one would end up in
    // the other.
    const auto& set =
        category == FILTER_MAIN_STAT_OPTION ? state.m_ItemStatMainOptionSelectSet : state.m_ItemStatSubOptionSelectSet;
    SetMultipleList(*m_StatOptionScroll, Stat::ALL, set, StatEntries());
}

void CUIFilterListOptionPopup::SetSetOptionList() {
    auto entries = Entries<UI_FILTER_SET>(1, int(UI_FILTER_SET::COUNT));
    for (const auto& entry : entries) entry->name = CUtilUI::GetSetNameByFilter(entry->m_Type);
    SetMultipleList(*m_SetScroll, UI_FILTER_SET::ALL, m_FilterResult->m_ItemSetSelectSet, std::move(entries));
}

void CUIFilterListOptionPopup::SetBattleOpitonList() {
    auto entries = Entries<CHARACTER_CLASS_TYPE>(1, int(CHARACTER_CLASS_TYPE::CCT_MAX));
    for (const auto& entry : entries) entry->name = GetML(CSystemString::CHARACTER_CLASS_NAMES[entry->m_Type]);
    // This enum has no ALL of its own in use here; CCT_NONE plays that part, and confirm has to
    // pass the same value.
    SetMultipleList(*m_filterBattleOptionScroll, CHARACTER_CLASS_TYPE::CCT_NONE,
                    m_FilterResult->m_ItemBattleOptionSelectSet, std::move(entries));
}

void CUIFilterListOptionPopup::SetOopartsOptionList() {
    auto entries = Entries<UI_FILTER_OOPARTS_OPTION>(1, int(UI_FILTER_OOPARTS_OPTION::COUNT));
    for (const auto& entry : entries) entry->name = CUtilUI::GetOopartsOptionText(entry->m_Type);
    SetMultipleList(*m_OopartsOptionScroll, UI_FILTER_OOPARTS_OPTION::ALL, m_FilterResult->m_IteOopartsOptionSelectSet,
                    std::move(entries));
}

void CUIFilterListOptionPopup::SetOopartsTeamOptionList() {
    std::vector<StatOptionEntry> entries;
    const std::string team = GetML("SYS_TEAM_OPTION");
    // A team text of "Team" and a stat name of "Attack" would give the label "[Team] Attack".
    for (const Stat stat : m_OopartsTeamOptionList)
        entries.push_back(MakeShared<CUIFilterListOptionData<Stat>>(
            stat, false, Format("[{0}] {1}", team, CUtilUI::GetStatNameByFilterStatOption(stat))));
    SetMultipleList(*m_SetOopartsTeamOptionScroll, Stat::ALL, m_FilterResult->m_ItemOopartsTeamOptionSelectSet,
                    std::move(entries));
}

template <class T, class List>
void CUIFilterListOptionPopup::OnClickScrollCell(const CUIFilterListOptionEntry<T>& entry, List& list) {
    entry->isOn = !entry->isOn;
    const auto& entries = *list.CellData();
    const auto marked = std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e && e->isOn; });
    // Marking nothing and marking everything both count as all. With three entries, marking two
    // turns the all toggle off; marking the third makes the count 3, so the toggle goes on and the
    // three marks are cleared. Unmarking the only marked entry also brings all back.
    const bool allState = marked == 0 || marked == std::ssize(entries);
    m_AllToggle->SetToggleOnAndBlock(allState);
    if (!allState) return;
    for (const auto& e : entries)
        if (e) e->isOn = false;
    list.UpdateCells();
}

void CUIFilterListOptionPopup::OnClickSortCell(const StatOptionEntry& entry) {
    // The choice waits here until confirm, so the state keeps its old sort if the popup is just
    // closed.
    m_SelectedSortStatOption = entry->m_Type;
    entry->isOn = !entry->isOn;
    // Unmarks the others, so no more than one entry is marked at a time.
    for (const auto& other : *m_SortStatOptionScroll->CellData())
        if (other && other->m_Type != entry->m_Type) other->isOn = false;
    m_SortStatOptionScroll->UpdateCells();
}

// Brings the set into line with the list by adding what is marked and removing what is not. With
// all off and entries 2 and 5 marked, the set loses the all value and holds 2 and 5 of those
// listed. Values that have no entry in the list are left as they are.
template <class T, class List>
void CUIFilterListOptionPopup::SetFilterResultData(T all, const List& list, std::set<T>& set) {
    if (m_AllToggle->IsOn())
        set.insert(all);
    else
        set.erase(all);
    for (const auto& entry : *list.CellData()) {
        if (!entry) continue;
        if (entry->isOn)
            set.insert(entry->m_Type);
        else
            set.erase(entry->m_Type);
    }
}

void CUIFilterListOptionPopup::OnClickConform() {
    // With no state there is nothing to write, and neither the callback nor Close runs.
    if (!m_FilterResult) return;
    CFilterResult& state = *m_FilterResult;
    // Each case must name the same scroll, set and all value that filled the list when the popup
    // opened.
    switch (m_CurrFilterCategoryType) {
        case FILTER_MAIN_STAT_OPTION:
            SetFilterResultData(Stat::ALL, *m_StatOptionScroll, state.m_ItemStatMainOptionSelectSet);
            break;
        case FILTER_SUB_STAT_OPTION:
            SetFilterResultData(Stat::ALL, *m_StatOptionScroll, state.m_ItemStatSubOptionSelectSet);
            break;
        case FILTER_SET_OPTION: SetFilterResultData(UI_FILTER_SET::ALL, *m_SetScroll, state.m_ItemSetSelectSet); break;
        case FILTER_ITEM_BATTLE:
            SetFilterResultData(CHARACTER_CLASS_TYPE::CCT_NONE, *m_filterBattleOptionScroll,
                                state.m_ItemBattleOptionSelectSet);
            break;
        case FILTER_ITEM_OOPARTS:
            SetFilterResultData(UI_FILTER_OOPARTS_OPTION::ALL, *m_OopartsOptionScroll,
                                state.m_IteOopartsOptionSelectSet);
            break;
        case FILTER_ITEM_OOPARTS_TEAM:
            SetFilterResultData(Stat::ALL, *m_SetOopartsTeamOptionScroll, state.m_ItemOopartsTeamOptionSelectSet);
            break;
        case SORT_OPTION: state.m_SelectedSortStatOption = m_SelectedSortStatOption; break;
        default: break;
    }
    // The state is already written when the callback runs, and it is the caller's own object. The
    // close callback follows separately, from OnClose.
    if (const auto result = m_ResultAction) result(m_FilterResult);
    Close();
}
