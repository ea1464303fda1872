/*
 * Drives the popup that filters and sorts an equipment list on a private copy of the list's state.
 * Open copies the state, shows the window and draws the rows for the kind of list. Each toggle's
 * listener ends in SetResultDatasOnClickToggle, which changes the copy and, for filters, redraws
 * the rows from it, so the copy and not the toggles is the truth for filters. Option kinds and the
 * option sort go on to the option list popup, which shares the copy and calls back to redraw.
 * Confirm hands the copy to the caller's action. OnAwake has to index the rows before anything is
 * drawn, because drawing a sort row looks it up in m_SortsDic.
 */
#include "ui/filters/equipment_filter_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "engine/scene/node.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "ui/controls/tween_group.h"
#include "ui/display/filter_options.h"
#include "ui/filters/option_list_popup.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;

namespace {

using EquipType = UI_FILTER_POPUP_TYPE;
using Tags = std::vector<UI_FILTER_CATEGORY_TYPE>;

// An initializer_list only refers to its array. At namespace scope that array lives as long as the
// program, so the list can be joined at any time.
constexpr std::initializer_list<UI_FILTER_CATEGORY_TYPE> EquipSorts = {SORT_ITEM_GRADE,   SORT_STAR,    SORT_GET,
                                                                       SORT_BREAKTHROUGH, SORT_REFORGE, SORT_OPTION};

// Appends the parts in the order given and drops no duplicates, so one tag list can be written as
// filters, then sorts, then focuses. An empty part adds nothing.
Tags JoinTags(std::initializer_list<std::initializer_list<UI_FILTER_CATEGORY_TYPE>> parts) {
    Tags tags;
    for (const auto& part : parts) tags.insert(tags.end(), part.begin(), part.end());
    return tags;
}

/// What a kind of equipment list shows: its filter sections, sort entries and focus entries.
std::optional<Tags> ShownEquipTags(EquipType type) {
    // NONE is treated as the full equipment list. A kind that is not handled gives nullopt, which
    // is different from an empty list: SetCategorys then leaves the sections as they are instead
    // of hiding them all.
    switch (type) {
        case EquipType::NONE:
        case EquipType::EQUIP_ALL:
        case EquipType::EQUIP_ARMOR:
            return JoinTags({{FILTER_STAR, FILTER_ITEM_GRADE, FILTER_ALL_STAT_OPTION, FILTER_MAIN_STAT_OPTION,
                              FILTER_SUB_STAT_OPTION, FILTER_SET_OPTION},
                             EquipSorts,
                             {FOCUS_EXCLUDINGEQUIPMENT, FOCUS_SINGULARITY}});
        // These kinds offer the FILTER_ITEM_BATTLE option where armour offers the set option.
        // ClearFiltersByMoveSubType in CFilterResult follows the same split when it drops options.
        case EquipType::EQUIP_WEAPON:
        case EquipType::EQUIP_ACCESSORY:
            return JoinTags({{FILTER_STAR, FILTER_ITEM_GRADE, FILTER_ALL_STAT_OPTION, FILTER_MAIN_STAT_OPTION,
                              FILTER_SUB_STAT_OPTION, FILTER_ITEM_BATTLE},
                             EquipSorts,
                             {FOCUS_EXCLUDINGEQUIPMENT, FOCUS_SINGULARITY}});
        // There is no main stat, sub stat or set option here, and only three of the sorts are
        // offered, so EquipSorts cannot be reused.
        case EquipType::EQUIP_SPECIAL:
            return JoinTags({{FILTER_STAR, FILTER_ITEM_GRADE, FILTER_ALL_STAT_OPTION, FILTER_ITEM_OOPARTS,
                              FILTER_ITEM_OOPARTS_TEAM},
                             {SORT_ITEM_GRADE, SORT_STAR, SORT_GET},
                             {FOCUS_EXCLUDINGEQUIPMENT}});
        case EquipType::EQUIP_TALISMAN:
            return JoinTags({{FILTER_STAR, FILTER_ITEM_GRADE}, EquipSorts, {FOCUS_EXCLUDINGEQUIPMENT}});
        case EquipType::EQUIP_ENCHANT:
            // No focus entries are listed, which goes with the false in DrawnEquipRows for this
            // kind. The two switches describe the same lists and have to be changed together.
            return JoinTags({{FILTER_STAR, FILTER_ITEM_GRADE, FILTER_ALL_STAT_OPTION, FILTER_MAIN_STAT_OPTION,
                              FILTER_SUB_STAT_OPTION, FILTER_SET_OPTION},
                             EquipSorts});
        default: return std::nullopt;
    }
}

/// The rows that a kind of list draws, in their order; the sort rows come after them, and the focus rows when asked.
struct DrawnRows {
    Tags filters;
    // On unless a kind says otherwise, so an initializer that gives only the filters also gets its
    // focus rows drawn.
    bool focus = true;
};

// Has to name every filter section that ShownEquipTags shows for the same kind; one left out would
// stay visible with the toggle and label of an earlier drawing. Sort rows need no entry, since
// LoadSortDatas goes through all of them, hidden ones included.
std::optional<DrawnRows> DrawnEquipRows(EquipType type) {
    switch (type) {
        case EquipType::NONE:
        case EquipType::EQUIP_ALL:
        case EquipType::EQUIP_ARMOR:
            // The FILTER_ITEM_BATTLE row is refreshed too, although ShownEquipTags does not show
            // that section here. Drawing sets only the toggle and the label, so the section's
            // visibility stays as SetCategorys left it.
            return DrawnRows{{FILTER_STAR, FILTER_ITEM_GRADE, FILTER_ALL_STAT_OPTION, FILTER_MAIN_STAT_OPTION,
                              FILTER_SUB_STAT_OPTION, FILTER_SET_OPTION, FILTER_ITEM_BATTLE}};
        case EquipType::EQUIP_WEAPON:
        case EquipType::EQUIP_ACCESSORY:
            return DrawnRows{{FILTER_STAR, FILTER_ITEM_GRADE, FILTER_ALL_STAT_OPTION, FILTER_MAIN_STAT_OPTION,
                              FILTER_SUB_STAT_OPTION, FILTER_ITEM_BATTLE}};
        case EquipType::EQUIP_SPECIAL:
            return DrawnRows{{FILTER_STAR, FILTER_ITEM_GRADE, FILTER_ALL_STAT_OPTION, FILTER_ITEM_OOPARTS,
                              FILTER_ITEM_OOPARTS_TEAM}};
        case EquipType::EQUIP_TALISMAN: return DrawnRows{{FILTER_STAR, FILTER_ITEM_GRADE}};
        case EquipType::EQUIP_ENCHANT:
            return DrawnRows{{FILTER_STAR, FILTER_ITEM_GRADE, FILTER_ALL_STAT_OPTION, FILTER_MAIN_STAT_OPTION,
                              FILTER_SUB_STAT_OPTION, FILTER_SET_OPTION},
                             false};
        default: return std::nullopt;
    }
}

/// A header, then "name ," for each chosen value, less the last separator.
template <class T, class Name>
std::string OptionLabel(std::string label, const std::set<T>& set, Name name) {
    // Names come in ascending order of the enum values, because the set is sorted, and not in the
    // order in which they were chosen.
    for (const T value : set) label += name(value);
    // Takes off exactly two characters, so each name function must end its text in " ,". With
    // header "H : " and names "A ," and "B ,", the label grows to "H : A ,B ," and is cut to "H :
    // A ,B". An empty set skips the cut, which would otherwise eat the end of the header.
    if (!set.empty()) label.resize(label.size() - 2);
    return label;
}

/// Cut short to the label's width.
void ShowOptionLabel(const Handle<CUIText>& text, const std::string& label) {
    text->SetText(CExtension::SubDotStr(text, label));
}

// Builds the lookup from a row's value to the row and ties each toggle to the handler. Clearing
// empties only the lookup, not the listeners, so a second call on the same rows would make every
// click be handled twice; OnAwake calls it once for each group.
template <class Row, class Dic>
void IndexEquipRows(const std::vector<Handle<Row>>& rows, Dic& dic, std::function<void(int, bool)> onChanged) {
    dic.clear();
    dic.reserve(rows.size());
    for (const auto& row : rows) {
        // The emplace reports false when the value is already a key. Two rows with one value would
        // leave one of them out of reach of the lookups, so a wrong layout stops here instead of
        // misdirecting clicks.
        if (!dic.emplace(row->m_Type, row).second) throw std::logic_error("two filter rows have the same value");
        // The value is captured while indexing, so a later change to the row's m_Type would reach
        // neither the listener nor the key in the lookup.
        row->m_Toggle->OnValueChanged.Add([onChanged, value = int(row->m_Type)](bool on) { onChanged(value, on); });
    }
}

// The kinds chosen in the option list popup. FILTER_ALL_STAT_OPTION is not one of them: it has no
// list of its own and only resets the others. A new kind also needs its place in OptionHoldsAll,
// NoOptionFilters, LoadFilterData and the reset in SetResultDatasOnClickToggle.
bool IsOptionCategory(UI_FILTER_CATEGORY_TYPE category) {
    switch (category) {
        case FILTER_MAIN_STAT_OPTION:
        case FILTER_SUB_STAT_OPTION:
        case FILTER_SET_OPTION:
        case FILTER_ITEM_BATTLE:
        case FILTER_ITEM_OOPARTS:
        case FILTER_ITEM_OOPARTS_TEAM: return true;
        default: return false;
    }
}

}  // namespace

void CUIFilterEquipmentPopup::OnAwake() {
    IndexEquipRows(m_Stars, m_StarDic, [this](int value, bool on) { OnClickToggle(FILTER_STAR, value, on); });
    IndexEquipRows(m_ItemGrades, m_ItemGradeDic,
                   [this](int value, bool on) { OnClickToggle(FILTER_ITEM_GRADE, value, on); });
    // These rows are single members of two row types, brought to their common base so that one
    // loop can wire them. The category sent to the handler comes from this table and not from the
    // row's m_Type.
    const std::pair<Handle<CUIFilterBase<UI_FILTER_CATEGORY_TYPE>>, UI_FILTER_CATEGORY_TYPE> options[] = {
        {m_AllStatOption, FILTER_ALL_STAT_OPTION}, {m_MainStatOption, FILTER_MAIN_STAT_OPTION},
        {m_SubStatOption, FILTER_SUB_STAT_OPTION}, {m_Set, FILTER_SET_OPTION},
        {m_BattleType, FILTER_ITEM_BATTLE},        {m_OopartsOption, FILTER_ITEM_OOPARTS},
        {m_OopartsTeam, FILTER_ITEM_OOPARTS_TEAM}};
    for (const auto& [row, category] : options)
        row->m_Toggle->OnValueChanged.Add(
            [this, category, value = int(row->m_Type)](bool on) { OnClickToggle(category, value, on); });
    // A sort or focus row's value is itself a category, so it is cast back and passed as both
    // arguments. Star and grade rows differ: their category is fixed and the value tells the rows
    // apart.
    IndexEquipRows(m_Sorts, m_SortsDic,
                   [this](int value, bool on) { OnClickToggle(UI_FILTER_CATEGORY_TYPE(value), value, on); });
    // The direction toggles all report to one handler without saying which row they belong to,
    // because the state keeps a single direction for the chosen sort.
    for (const auto& row : m_Sorts) row->m_OrderToggle->OnValueChanged.Add([this](bool on) { OnClickOrder(on); });
    IndexEquipRows(m_Focus, m_FocusDic,
                   [this](int value, bool on) { OnClickToggle(UI_FILTER_CATEGORY_TYPE(value), value, on); });
}

// Each chime plays once: the tweens run silent, and the close chime sounds however the popup is closed.
void CUIFilterEquipmentPopup::OnOpen() {
    PlayOpenTween(UI_SOUND_TYPE::NONE);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
}

void CUIFilterEquipmentPopup::Close() { CloseAfterTween(UI_SOUND_TYPE::NONE); }

void CUIFilterEquipmentPopup::OnClose() {
    PopupWindow::OnClose();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
}

// The copy is made before the window is shown, so no edit can reach the caller's state before
// confirm; a null state starts from a default one. SetCategorys comes last because its drawing
// reads the new copy and needs the indexed rows. Opening again replaces both the copy and the
// action.
void CUIFilterEquipmentPopup::Open(UI_FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state, ResultAction action) {
    m_ResultAction = std::move(action);
    m_FilterResult = state ? MakeShared<CFilterResult>(*state) : MakeShared<CFilterResult>();
    OpenUI();
    SetCategorys(type);
}

// Every section is switched on or off, so nothing remains from the kind shown before. For an
// unknown kind neither this step nor LoadFilterDatas does anything, and the rows keep their last
// look.
void CUIFilterEquipmentPopup::SetCategorys(UI_FILTER_POPUP_TYPE type) {
    m_CurrentPopupType = type;
    if (const auto shown = ShownEquipTags(type))
        for (const auto& tag : m_FilterObjs)
            tag->GetNode()->SetActive(std::ranges::find(*shown, tag->m_Type) != shown->end());
    LoadFilterDatas();
}

// Redraws everything from the working copy and changes nothing in it, so it can be called again
// after any change, as OnClickInitFilter does.
void CUIFilterEquipmentPopup::LoadFilterDatas() {
    const auto drawn = DrawnEquipRows(m_CurrentPopupType);
    if (!drawn) return;
    for (const auto category : drawn->filters) LoadFilterData(category);
    LoadSortDatas(m_FilterResult.Get());
    if (drawn->focus) LoadFocusData(m_FilterResult.Get());
}

// Draws one kind of filter from the working copy without writing to it. The handlers call it after
// changing a set, which also puts right a toggle that the click itself has just flipped.
void CUIFilterEquipmentPopup::LoadFilterData(UI_FILTER_CATEGORY_TYPE category) {
    if (!m_FilterResult) return;
    const CFilterResult& state = *m_FilterResult;
    switch (category) {
        case FILTER_STAR: return SetFilterCategoryToggles(UI_FILTER_STAR::ALL, m_Stars, &state.m_StarSelectSet);
        case FILTER_ITEM_GRADE:
            return SetFilterCategoryToggles(UI_FILTER_ITEM_GRADE::ALL, m_ItemGrades, &state.m_ItemGradeSelectSet);
        case FILTER_ALL_STAT_OPTION: return LoadAllStatOption();
        case FILTER_MAIN_STAT_OPTION:
            return SetFilterCategoryStatOptionToggle(m_MainStatOption, state.m_ItemStatMainOptionSelectSet);
        case FILTER_SUB_STAT_OPTION:
            return SetFilterCategoryStatOptionToggle(m_SubStatOption, state.m_ItemStatSubOptionSelectSet);
        case FILTER_SET_OPTION: return SetFilterCategorySetToggle(m_Set, state.m_ItemSetSelectSet);
        case FILTER_ITEM_BATTLE: return SetBattleTypeToggle(m_BattleType, state.m_ItemBattleOptionSelectSet);
        case FILTER_ITEM_OOPARTS: return SetOOpartsAPCPToggle(m_OopartsOption, state.m_IteOopartsOptionSelectSet);
        case FILTER_ITEM_OOPARTS_TEAM:
            return SetOopartsTeamToggle(m_OopartsTeam, state.m_ItemOopartsTeamOptionSelectSet);
        default: return;
    }
}

// Expects a working copy, unlike the loaders that return without one. An empty set does not hold
// its all value and so counts as filtering here. Categories that are no option give true, so they
// can never make the list look filtered.
bool CUIFilterEquipmentPopup::OptionHoldsAll(UI_FILTER_CATEGORY_TYPE category) const {
    const CFilterResult& state = *m_FilterResult;
    switch (category) {
        case FILTER_MAIN_STAT_OPTION: return state.m_ItemStatMainOptionSelectSet.contains(UI_FILTER_STAT_OPTION::ALL);
        case FILTER_SUB_STAT_OPTION: return state.m_ItemStatSubOptionSelectSet.contains(UI_FILTER_STAT_OPTION::ALL);
        case FILTER_SET_OPTION: return state.m_ItemSetSelectSet.contains(UI_FILTER_SET::ALL);
        case FILTER_ITEM_BATTLE: return state.m_ItemBattleOptionSelectSet.contains(CHARACTER_CLASS_TYPE::CCT_NONE);
        case FILTER_ITEM_OOPARTS: return state.m_IteOopartsOptionSelectSet.contains(UI_FILTER_OOPARTS_OPTION::ALL);
        case FILTER_ITEM_OOPARTS_TEAM:
            return state.m_ItemOopartsTeamOptionSelectSet.contains(UI_FILTER_STAT_OPTION::ALL);
        default: return true;
    }
}

// Looks at all six kinds, also those the current list hides. A talisman resource filter left in
// the state therefore keeps the all row off in an armour list, until a click on that row resets
// it.
bool CUIFilterEquipmentPopup::NoOptionFilters() const {
    return std::ranges::all_of(std::initializer_list{FILTER_MAIN_STAT_OPTION, FILTER_SUB_STAT_OPTION, FILTER_SET_OPTION,
                                                     FILTER_ITEM_BATTLE, FILTER_ITEM_OOPARTS, FILTER_ITEM_OOPARTS_TEAM},
                               [this](UI_FILTER_CATEGORY_TYPE category) { return OptionHoldsAll(category); });
}

void CUIFilterEquipmentPopup::LoadAllStatOption() { m_AllStatOption->m_Toggle->SetToggleOnAndBlock(NoOptionFilters()); }

// Serves both the main and the sub stat row. The header is picked by the row's own m_Type, and any
// type other than the sub option gets the main header.
void CUIFilterEquipmentPopup::SetFilterCategoryStatOptionToggle(const Handle<CUIFilterStatOption>& row,
                                                                const std::set<UI_FILTER_STAT_OPTION>& set) {
    // The toggle is the reverse of the all value: {ALL} draws the row off, and a set with one stat
    // and no ALL draws it on. The other option rows follow the same rule with their own all value.
    row->m_Toggle->SetToggleOn(!set.contains(UI_FILTER_STAT_OPTION::ALL));
    const auto header =
        GetML(row->m_Type == FILTER_SUB_STAT_OPTION ? "SYS_FILTER_SUB_OPTION" : "SYS_FILTER_MAIN_OPTION");
    ShowOptionLabel(row->m_Text, OptionLabel(header, set, [](UI_FILTER_STAT_OPTION stat) {
                        return CUtilUI::GetStatNameByFilterStatOption(stat) + " ,";
                    }));
}

void CUIFilterEquipmentPopup::SetFilterCategorySetToggle(const Handle<CUIFilterSet>& row,
                                                         const std::set<UI_FILTER_SET>& set) {
    row->m_Toggle->SetToggleOn(!set.contains(UI_FILTER_SET::ALL));
    ShowOptionLabel(row->m_Text, OptionLabel(GetML("SYS_FILTER_SET"), set, [](UI_FILTER_SET value) {
                        return CUtilUI::GetSetNameByFilter(value) + " ,";
                    }));
}

void CUIFilterEquipmentPopup::SetBattleTypeToggle(const Handle<CUIFilterStatOption>& row,
                                                  const std::set<CHARACTER_CLASS_TYPE>& set) {
    row->m_Toggle->SetToggleOn(!set.contains(CHARACTER_CLASS_TYPE::CCT_NONE));
    // CCT_NONE is this set's all value and gets its own text, so the table of class names is read
    // only for real classes.
    const auto label = OptionLabel(GetML("SYS_GUIDE_CHARACTER_05_NAME") + " : ", set, [](CHARACTER_CLASS_TYPE type) {
        return (type == CHARACTER_CLASS_TYPE::CCT_NONE ? GetML("SYS_FILETR_ALL")
                                                       : GetML(CSystemString::CHARACTER_CLASS_NAMES[type])) +
               " ,";
    });
    ShowOptionLabel(row->m_Text, label);
}

void CUIFilterEquipmentPopup::SetOOpartsAPCPToggle(const Handle<CUIFilterStatOption>& row,
                                                   const std::set<UI_FILTER_OOPARTS_OPTION>& set) {
    row->m_Toggle->SetToggleOn(!set.contains(UI_FILTER_OOPARTS_OPTION::ALL));
    const auto label = OptionLabel(
        GetML("SYS_FILTER_TALISMAN_RESOURCE") + " : ", set,
        [](UI_FILTER_OOPARTS_OPTION option) { return Format("{0} ,", CUtilUI::GetOopartsOptionText(option)); });
    ShowOptionLabel(row->m_Text, label);
}

void CUIFilterEquipmentPopup::SetOopartsTeamToggle(const Handle<CUIFilterStatOption>& row,
                                                   const std::set<UI_FILTER_STAT_OPTION>& set) {
    row->m_Toggle->SetToggleOn(!set.contains(UI_FILTER_STAT_OPTION::ALL));
    const auto label =
        OptionLabel(GetML("SYS_FILTER_TALISMAN_TEAM_OPTION") + " : ", set, [](UI_FILTER_STAT_OPTION stat) {
            // The all value stands without the team prefix, which is put only before real stats.
            // Both forms end in " ,", as OptionLabel needs.
            if (stat == UI_FILTER_STAT_OPTION::ALL) return Format("{0} ,", GetML("SYS_FILETR_ALL"));
            return Format("[{0}] {1} ,", GetML("SYS_TEAM_OPTION"), CUtilUI::GetStatNameByFilterStatOption(stat));
        });
    ShowOptionLabel(row->m_Text, label);
}

void CUIFilterEquipmentPopup::LoadSortDatas(const CFilterResult* state) {
    if (!state) return;
    for (const auto& row : m_Sorts) LoadSortData(row->m_Type, state);
}

// With m_SortOrder {SORT_STAR, false}, the star row is on with its direction toggle off, while
// every other row is off with its direction toggle on. A sort chosen afresh therefore starts with
// direction true unless its toggle was changed. The lookup throws for a sort that has no row.
void CUIFilterEquipmentPopup::LoadSortData(UI_FILTER_CATEGORY_TYPE sort, const CFilterResult* state) {
    if (!state) return;
    const auto& row = m_SortsDic.at(sort);
    row->m_Toggle->SetToggleOn(state->m_SortOrder.first == sort);
    row->m_OrderToggle->SetToggleOn(state->m_SortOrder.first != sort || state->m_SortOrder.second);
    // Only the stat sort has a changing label: it names the chosen stat, or shows the plain title
    // while the stat is ALL. A row without a text is accepted.
    if (sort != SORT_OPTION || !row->m_Text) return;
    const auto stat = state->m_SelectedSortStatOption;
    row->m_Text->SetText(stat != UI_FILTER_STAT_OPTION::ALL
                             ? GetML("SYS_FILTER_SUB_OPTION") + CUtilUI::GetStatNameByFilterStatOption(stat)
                             : GetML("SYS_FILTER_SORT_OPTION_TITLE"));
}

void CUIFilterEquipmentPopup::LoadFocusData(const CFilterResult* state) {
    if (!state) return;
    for (const auto& row : m_Focus) row->m_Toggle->SetToggleOn(state->m_Focus == row->m_Type);
}

// Passes the working copy itself and not another copy, so the list popup's choices are already in
// the state when a callback runs. That is why the callbacks ignore their argument for the filters
// and only redraw. Nothing happens when the list popup cannot be had.
void CUIFilterEquipmentPopup::OpenOptionList(UI_FILTER_CATEGORY_TYPE category) {
    const auto list = CUIManager::Instance().GetUI<CUIFilterListOptionPopup>();
    if (!list) return;
    if (category == SORT_OPTION) {
        const auto redraw = Guard([this](Shared<CFilterResult> state) { LoadSortData(SORT_OPTION, state.Get()); });
        return list->Open(SORT_OPTION, m_FilterResult, redraw, redraw);
    }
    // The first callback only ever switches the all row off, once this kind filters. The second
    // works the all row out again from all six sets, so it can come back on when the last filter
    // is gone.
    list->Open(category, m_FilterResult, Guard([this, category](Shared<CFilterResult>) {
                   LoadFilterData(category);
                   if (!OptionHoldsAll(category)) m_AllStatOption->m_Toggle->SetToggleOnAndBlock(false);
               }),
               Guard([this, category](Shared<CFilterResult>) {
                   LoadAllStatOption();
                   LoadFilterData(category);
               }));
}

// Applies one click to the working copy. The value matters only for star and grade rows; for the
// others the category says enough. The cases that return have redrawn their rows already, while
// those that break go on to the check at the end.
void CUIFilterEquipmentPopup::SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value, bool on) {
    if (!m_FilterResult) return;
    CFilterResult& state = *m_FilterResult;
    switch (category) {
        case FILTER_STAR:
            CUtilUI::SetFilterResultDataOnToggleClick(UI_FILTER_STAR::ALL, m_StarDic.at(UI_FILTER_STAR(value)),
                                                      m_StarDic, 6, state.m_StarSelectSet);
            return LoadFilterData(FILTER_STAR);
        case FILTER_ITEM_GRADE:
            CUtilUI::SetFilterResultDataOnToggleClick(UI_FILTER_ITEM_GRADE::ALL,
                                                      m_ItemGradeDic.at(UI_FILTER_ITEM_GRADE(value)), m_ItemGradeDic, 4,
                                                      state.m_ItemGradeSelectSet);
            return LoadFilterData(FILTER_ITEM_GRADE);
        case FILTER_ALL_STAT_OPTION:
            // Every kind of option goes back to all, also those that this list does not show.
            m_AllStatOption->m_Toggle->SetToggleOnAndBlock(on);
            CFilterResult::InitSelectSet(UI_FILTER_STAT_OPTION::ALL, state.m_ItemStatMainOptionSelectSet);
            CFilterResult::InitSelectSet(UI_FILTER_STAT_OPTION::ALL, state.m_ItemStatSubOptionSelectSet);
            CFilterResult::InitSelectSet(UI_FILTER_SET::ALL, state.m_ItemSetSelectSet);
            CFilterResult::InitSelectSet(CHARACTER_CLASS_TYPE::CCT_NONE, state.m_ItemBattleOptionSelectSet);
            CFilterResult::InitSelectSet(UI_FILTER_OOPARTS_OPTION::ALL, state.m_IteOopartsOptionSelectSet);
            CFilterResult::InitSelectSet(UI_FILTER_STAT_OPTION::ALL, state.m_ItemOopartsTeamOptionSelectSet);
            // The all row is redrawn last, from sets that by now all hold their all value. It
            // therefore ends up on even when the click had turned it off.
            for (const auto redrawn :
                 {FILTER_MAIN_STAT_OPTION, FILTER_SUB_STAT_OPTION, FILTER_SET_OPTION, FILTER_ITEM_BATTLE,
                  FILTER_ITEM_OOPARTS, FILTER_ITEM_OOPARTS_TEAM, FILTER_ALL_STAT_OPTION})
                LoadFilterData(redrawn);
            return;
        case FILTER_MAIN_STAT_OPTION:
        case FILTER_SUB_STAT_OPTION:
        case FILTER_SET_OPTION:
        case FILTER_ITEM_BATTLE:
        case FILTER_ITEM_OOPARTS:
        case FILTER_ITEM_OOPARTS_TEAM: OpenOptionList(category); break;
        case SORT_ITEM_GRADE:
        case SORT_STAR:
        case SORT_GET:
        case SORT_BREAKTHROUGH:
        case SORT_REFORGE:
        case SORT_OPTION: {
            const auto& row = m_SortsDic.at(category);
            // Only a toggle that is on writes the order. When one sort goes off because another
            // was picked, its event changes nothing, and the new sort brings the direction of its
            // own row.
            if (row->m_Toggle->IsOn()) state.m_SortOrder = {category, row->m_OrderToggle->IsOn()};
            // The list for choosing the stat opens only when the row is switched on, not when the
            // player leaves this sort for another.
            if (category == SORT_OPTION && on) OpenOptionList(SORT_OPTION);
            break;
        }
        case FOCUS_EXCLUDINGEQUIPMENT:
        case FOCUS_SINGULARITY:
            // The state holds a single focus, and a row that is off stores FOCUS_NONE instead of
            // keeping the old value.
            state.m_Focus = m_FocusDic.at(category)->m_Toggle->IsOn() ? category : FOCUS_NONE;
            break;
        default: break;
    }
    // A click flips an option toggle before anything has been chosen. Redrawing from the set puts
    // it back: with {ALL} the row goes off again, and it comes on only once the list popup has put
    // a real choice into the set.
    if (IsOptionCategory(category)) LoadFilterData(category);
}

void CUIFilterEquipmentPopup::OnClickOrder(bool on) {
    if (m_FilterResult) m_FilterResult->m_SortOrder.second = on;
}

void CUIFilterEquipmentPopup::OnClickConfirm() {
    // The action is copied to a local first, since opening this popup again from inside the action
    // would replace m_ResultAction while it runs. The receiver shares the working copy itself, and
    // the next Open makes a new one. Without an action, confirm just closes.
    if (const auto action = m_ResultAction) action(m_FilterResult);
    Close();
}

void CUIFilterEquipmentPopup::OnClickInitFilter() {
    // Clear takes the default sort and focus from the popup type stored in the state, not from
    // m_CurrentPopupType. The caller sees the reset only after confirm.
    m_FilterResult->Clear();
    LoadFilterDatas();
}
