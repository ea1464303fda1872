#pragma once

#include "base/pointers.h"
#include "data/characters/character_records.h"
#include "data/enums/character_enums.h"
#include "data/enums/filter_enums.h"
#include "data/enums/item_enums.h"

#include <set>
#include <utility>
#include <vector>

class CCharacterData;
class CItem;
struct CCharacterTemplet;

/// One entry of the inventory while it sells or dissolves.
struct CInventoryItem {
    enum class INVENTORY_STATE { DEFAULT, SELL, DISSOLVE };

    int64_t ItemUID = 0;
    INVENTORY_STATE State = INVENTORY_STATE::DEFAULT;

    void SetState(INVENTORY_STATE state) { State = state; }
};

/// What a list is made with: its kind and, for one that favours an element, that element.
struct CFilterResultData {
    CUIEnums::UI_FILTER_POPUP_TYPE m_UIFilterPopupType = CUIEnums::UI_FILTER_POPUP_TYPE::NONE;
    CHARACTER_ELEMENT_TYPE m_SelectedElement = CHARACTER_ELEMENT_TYPE::CET_NONE;
};

class CFilterResultDataBuilder {
public:
    CFilterResultDataBuilder& SetUIFilterPopupType(CUIEnums::UI_FILTER_POPUP_TYPE type) {
        m_FilterResultData.m_UIFilterPopupType = type;
        return *this;
    }
    CFilterResultDataBuilder& SetSelectedElement(CHARACTER_ELEMENT_TYPE element) {
        m_FilterResultData.m_SelectedElement = element;
        return *this;
    }
    CFilterResultData Build() const { return m_FilterResultData; }

private:
    CFilterResultData m_FilterResultData;
};

/// What a long list shows: the values chosen in each category, the sort and what comes first. A set that is empty or
/// holds its category's all value filters nothing; the values of one set are alternatives. Nothing of it is stored.
///
/// The fields up to `GemOptionSelectList` belong to the older filter popup, which fills and reads them itself.
class CFilterResult {
public:
    using UI_FILTER_POPUP_TYPE = CUIEnums::UI_FILTER_POPUP_TYPE;
    using UI_FILTER_CATEGORY_TYPE = CUIEnums::UI_FILTER_CATEGORY_TYPE;
    using UI_FILTER_STAT_OPTION = CUIEnums::UI_FILTER_STAT_OPTION;

    /// Every current set empty, which filters nothing.
    CFilterResult() = default;
    explicit CFilterResult(UI_FILTER_POPUP_TYPE type) { Init(type); }
    explicit CFilterResult(const CFilterResultData& data);
    /// The older form: the current sets stay empty.
    explicit CFilterResult(CUIEnums::FILTER_POPUP_TYPE type);
    /// Copies are deep: every member is a value.
    CFilterResult(const CFilterResult&) = default;
    CFilterResult& operator=(const CFilterResult&) = default;

    void Init(UI_FILTER_POPUP_TYPE type);
    /// Back to the defaults of the state's own kinds of list; those and the favoured element stay.
    void Clear();
    /// Whether the player narrowed or re-sorted the list: the direction alone does not count.
    bool IsFillteringNew() const;
    /// An equipment list that moves to another slot type drops the categories that do not apply to it.
    void ClearSetOptionFilter(ITEM_SUB_TYPE subType);
    void ClearFiltersByMoveSubType(ITEM_SUB_TYPE subType);

    static UI_FILTER_CATEGORY_TYPE GetFilterSortOrderBasic(UI_FILTER_POPUP_TYPE type);
    static UI_FILTER_CATEGORY_TYPE GetFilterFocusBasic(UI_FILTER_POPUP_TYPE type);
    static CUIEnums::FILTER_SORT_ORDER GetFilterSortOrder(CUIEnums::FILTER_POPUP_TYPE type);

    template <class T>
    static void InitSelectSet(T all, std::set<T>& set) {
        set.clear();
        set.insert(all);
    }
    /// Whether a category narrows anything.
    template <class T>
    static bool IsFiltering(T all, const std::set<T>& set) {
        return !set.empty() && !set.contains(all);
    }

    // Characters: those that pass, by focus and then by the sort. A missing state or source gives an empty list.
    static std::vector<Shared<CCharacterData>> GetFilterCharacterData(
        const Shared<CFilterResult>& _result, const std::vector<Shared<CCharacterData>>& sourceData);
    /// The focus puts some entries first and keeps the order within each group; the sort then orders within the
    /// groups of that same focus.
    static std::vector<Shared<CCharacterData>> GetFilterCharacterFocus(std::vector<Shared<CCharacterData>> sequence,
                                                                       UI_FILTER_CATEGORY_TYPE focus);
    static std::vector<Shared<CCharacterData>> GetFilterCharacterSort(std::vector<Shared<CCharacterData>> sequence,
                                                                      UI_FILTER_CATEGORY_TYPE sort, bool descending,
                                                                      const CFilterResult* state,
                                                                      UI_FILTER_CATEGORY_TYPE focus);
    static std::vector<Row<CCharacterTemplet>> GetFilterCharacterTempletData(
        const Shared<CFilterResult>& _result, const std::vector<Row<CCharacterTemplet>>& sourceData);
    static std::vector<Row<CCharacterTemplet>> GetFilterCharTempletFocus(std::vector<Row<CCharacterTemplet>> sequence,
                                                                         UI_FILTER_CATEGORY_TYPE focus);
    static std::vector<Row<CCharacterTemplet>> GetFilterCharTempletSort(std::vector<Row<CCharacterTemplet>> sequence,
                                                                        UI_FILTER_CATEGORY_TYPE sort, bool descending,
                                                                        UI_FILTER_CATEGORY_TYPE focus);

    // Equipment, gems and the inventory's automatic selection.
    static std::vector<Shared<CItem>> GetFilterItemData(const Shared<CFilterResult>& _result,
                                                        const std::vector<Shared<CItem>>& sourceData);
    static std::vector<Shared<CItem>> GetFilterItemFocus(std::vector<Shared<CItem>> sequence,
                                                         UI_FILTER_CATEGORY_TYPE focus);
    static std::vector<Shared<CItem>> GetFilterItemSort(std::vector<Shared<CItem>> sequence,
                                                        UI_FILTER_STAT_OPTION sortStat, UI_FILTER_CATEGORY_TYPE sort,
                                                        bool descending);
    template <class Options>
    static bool CheckStatOption(const std::set<UI_FILTER_STAT_OPTION>& set, const Options& options);
    static std::vector<Shared<CItem>> GetFilterGemItemData(const Shared<CFilterResult>& _result,
                                                           const std::vector<Shared<CItem>>& sourceData);
    static std::vector<Shared<CItem>> GetFilterGemItemSort(std::vector<Shared<CItem>> sequence,
                                                           UI_FILTER_CATEGORY_TYPE sort, bool descending);
    static std::vector<CInventoryItem> GetFilterAutoSelectItem(const Shared<CFilterResult>& _result,
                                                               const std::vector<CInventoryItem>& sourceData);

    // The older filter popup's
    CUIEnums::FILTER_POPUP_TYPE m_eFilterPopupType = CUIEnums::FILTER_POPUP_TYPE::NONE;
    std::pair<CUIEnums::FILTER_SORT_ORDER, bool> SortOrder{CUIEnums::FILTER_SORT_ORDER::BATTLEPOWER, true};
    std::set<ITEM_GRADE> HashGrade;
    std::set<int> HashStar;
    std::set<CHARACTER_ELEMENT_TYPE> HashElement;
    std::set<CHARACTER_CLASS_TYPE> HashClass;
    std::set<int> HashLevel;
    std::set<int> HashStatOption;
    std::set<int> HashSetID;
    std::set<int> HashPhase;
    std::set<int> HashGemOption;
    std::vector<int> SortSelectList;
    std::vector<int> GradeSelectList;
    std::vector<int> StarSelectList;
    std::vector<int> ElementSelectList;
    std::vector<int> ClassSelectList;
    std::vector<int> LevelSelectList;
    std::vector<int> StatOptionSelectList;
    std::vector<int> SetIDSelectList;
    std::vector<int> PhaseSelectList;
    std::vector<int> GemOptionSelectList;

    // The current popups'
    UI_FILTER_POPUP_TYPE m_eUIFilterPopupType = UI_FILTER_POPUP_TYPE::NONE;
    std::set<CUIEnums::UI_FILTER_STAR> m_StarSelectSet;
    std::set<CUIEnums::UI_FILTER_STAR> m_StarBornSelectSet;
    std::set<CHARACTER_ELEMENT_TYPE> m_ElementSelectSet;
    std::set<CHARACTER_CLASS_TYPE> m_ClassSelectSet;
    std::set<CUIEnums::UI_FILTER_CHAIN> m_ChainSelectSet;
    std::set<CUIEnums::UI_FILTER_ITEM_GRADE> m_ItemGradeSelectSet;
    std::set<UI_FILTER_STAT_OPTION> m_ItemStatMainOptionSelectSet;
    std::set<UI_FILTER_STAT_OPTION> m_ItemStatSubOptionSelectSet;
    std::set<CUIEnums::UI_FILTER_SET> m_ItemSetSelectSet;
    std::set<CHARACTER_CLASS_TYPE> m_ItemBattleOptionSelectSet;
    std::set<CUIEnums::UI_FILTER_OOPARTS_OPTION> m_IteOopartsOptionSelectSet;
    std::set<UI_FILTER_STAT_OPTION> m_ItemOopartsTeamOptionSelectSet;
    std::set<UI_FILTER_STAT_OPTION> m_GemStatOption;
    std::set<CUIEnums::UI_FILTER_GEM_GRADE> m_GemGradeSet;
    std::set<CUIEnums::UI_FILTER_ENHANCE> m_EnhanceSelectSet;
    /// True: descending.
    std::pair<UI_FILTER_CATEGORY_TYPE, bool> m_SortOrder{UI_FILTER_CATEGORY_TYPE::SORT_BATTLEPOWER, true};
    /// The stat that `SORT_OPTION` sorts equipment by; `ALL` for none.
    UI_FILTER_STAT_OPTION m_SelectedSortStatOption = UI_FILTER_STAT_OPTION::ALL;
    UI_FILTER_CATEGORY_TYPE m_Focus = UI_FILTER_CATEGORY_TYPE::FOCUS_NONE;
    /// The element that `SORT_SELECT_ELEMENT` puts first.
    CHARACTER_ELEMENT_TYPE m_SelecteCharElement = CHARACTER_ELEMENT_TYPE::CET_FIRE;

private:
    void ResetSelectSets();
    bool AnySetFilters() const;
};
