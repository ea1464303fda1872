/*
 * Edits the account's setting for automatic selling or dissolving. Opening copies the account's
 * option into m_FilterResult and ConvertType; a toggle tap changes the matching set and redraws
 * that category from it, so the sets hold the choice and the toggles only show it. Confirm and
 * reset both end in SaveSettings, which sends the whole option and stores it in the item inventory
 * only once the server has answered.
 */
#include "ui/inventory/auto_sell_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "engine/scene/node.h"
#include "engine/ui/toggle.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/display/filter_options.h"
#include "ui/framework/ui_manager.h"

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;

namespace {

// OnClickItemConvertTypeTab casts the tab index straight to ITEM_CONVERT_TYPE, so these two
// numbers have to match the DISSOLVE and SELL enumerators.
constexpr int DissolveTab = 1;
constexpr int SellTab = 2;
// Counts the single grades, without ALL. It has to agree with the four grades tested in OnOpen and
// the list written in SaveSettings.
constexpr int GradeCount = 4;
constexpr int StarCount = 6;

// NONE counts as automatic selection too. For other types SetCategorys leaves the rows' visibility
// alone and LoadFilterDatas draws nothing.
bool IsAutoSelect(UI_FILTER_POPUP_TYPE type) {
    return type == UI_FILTER_POPUP_TYPE::NONE || type == UI_FILTER_POPUP_TYPE::AUTO_SELECT ||
           type == UI_FILTER_POPUP_TYPE::AUTO_SELECT_SELL;
}

}  // namespace

void CUIAutoSellDecompositionPopup::OnAwake() {
    m_ConvertTypeTab->InitToggleGroup(Guard([this](int index) { OnClickItemConvertTypeTab(index); }));
    // Emplace keeps an existing key, so without the clear a second run would hold on to the old
    // rows.
    m_StarDic.clear();
    for (const auto& row : m_Stars) {
        m_StarDic.emplace(row->m_Type, row);
        // The toggle's new value is ignored: the tap is worked out from the set, and the toggles
        // are then redrawn to match.
        row->m_Toggle->OnValueChanged.Add(
            [this, value = int(row->m_Type)](bool) { SetResultDatasOnClickToggle(FILTER_STAR, value); });
    }
    m_ItemGradeDic.clear();
    for (const auto& row : m_Grades) {
        m_ItemGradeDic.emplace(row->m_Type, row);
        row->m_Toggle->OnValueChanged.Add(
            [this, value = int(row->m_Type)](bool) { SetResultDatasOnClickToggle(FILTER_ITEM_GRADE, value); });
    }
}

void CUIAutoSellDecompositionPopup::Open(Action action) {
    m_action = std::move(action);
    OpenUI();
}

void CUIAutoSellDecompositionPopup::OnOpen() {
    PlayOpenTween(UI_SOUND_TYPE::POPUP_OPEN);
    m_bSaving = false;
    // The toggle shows the listing's direction as it is.
    if (m_OrderToggle) m_OrderToggle->SetIsOnWithoutNotify(m_FilterResult.m_SortOrder.second);
    // ConvertTypePrev keeps the kind that was in force at opening; SaveSettings needs it to tell
    // which conversion has been switched off.
    ConvertType = ConvertTypePrev = ITEM_CONVERT_TYPE::NONE;
    auto& grades = m_FilterResult.m_ItemGradeSelectSet;
    auto& stars = m_FilterResult.m_StarSelectSet;
    // The filter result outlives the popup's closing, so choices that were not saved have to be
    // dropped here.
    grades.clear();
    stars.clear();
    if (const auto& option = CPlayer::ItemInventory().ItemConvertOption) {
        ConvertType = ConvertTypePrev = ITEM_CONVERT_TYPE(option->ConvertType);
        // With conversion off the popup offers selling first, with the grades and stars that were kept.
        if (ConvertType == ITEM_CONVERT_TYPE::NONE) ConvertType = ITEM_CONVERT_TYPE::SELL;
        m_ConvertTypeTab->SetIsOnWithoutNotify(ConvertType == ITEM_CONVERT_TYPE::DISSOLVE ? DissolveTab : SellTab);
        for (const int grade : option->GradeOption) grades.insert(UI_FILTER_ITEM_GRADE(grade));
        // SaveSettings writes ALL out as the full list of grades; this turns a full list back into
        // ALL.
        if (grades.contains(UI_FILTER_ITEM_GRADE::NORMAL) && grades.contains(UI_FILTER_ITEM_GRADE::MAGIC) &&
            grades.contains(UI_FILTER_ITEM_GRADE::RARE) && grades.contains(UI_FILTER_ITEM_GRADE::UNIQUE))
            CFilterResult::InitSelectSet(UI_FILTER_ITEM_GRADE::ALL, grades);
        for (const int star : option->BasicStarOption) stars.insert(UI_FILTER_STAR(star));
        bool allStars = true;
        // With stars 1 to 5 kept, the test for 6 fails and the five stay ticked singly; only all
        // six become ALL.
        for (int star = 1; star <= StarCount; ++star) allStars = allStars && stars.contains(UI_FILTER_STAR(star));
        if (allStars) CFilterResult::InitSelectSet(UI_FILTER_STAR::ALL, stars);
    } else {
        ConvertType = ITEM_CONVERT_TYPE::SELL;
        m_ConvertTypeTab->SetIsOnWithoutNotify(SellTab);
    }
    SetCategorys(m_CurrentPopupType);
}

void CUIAutoSellDecompositionPopup::OnClose() {
    // Runs a copy, so that an action which opens this popup again, and so replaces m_action, does
    // not destroy the function being run.
    if (const auto action = m_action) action();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
}

void CUIAutoSellDecompositionPopup::SetCategorys(UI_FILTER_POPUP_TYPE type) {
    m_CurrentPopupType = type;
    if (IsAutoSelect(type)) {
        for (const auto& tag : m_FilterObjs)
            tag->GetNode()->SetActive(tag->m_Type == FILTER_STAR || tag->m_Type == FILTER_ITEM_GRADE);
    }
    LoadFilterDatas();
}

void CUIAutoSellDecompositionPopup::LoadFilterDatas() {
    if (!IsAutoSelect(m_CurrentPopupType)) return;
    LoadFilterData(FILTER_STAR);
    LoadFilterData(FILTER_ITEM_GRADE);
}

void CUIAutoSellDecompositionPopup::LoadFilterData(UI_FILTER_CATEGORY_TYPE category) {
    if (category == FILTER_STAR)
        SetFilterCategoryToggles(UI_FILTER_STAR::ALL, m_Stars, &m_FilterResult.m_StarSelectSet);
    else if (category == FILTER_ITEM_GRADE)
        SetFilterCategoryToggles(UI_FILTER_ITEM_GRADE::ALL, m_Grades, &m_FilterResult.m_ItemGradeSelectSet);
}

void CUIAutoSellDecompositionPopup::SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value) {
    if (category == FILTER_ITEM_GRADE) {
        const auto row = m_ItemGradeDic.find(UI_FILTER_ITEM_GRADE(value));
        if (row == m_ItemGradeDic.end()) return;
        CUtilUI::SetFilterResultDataOnToggleClick(UI_FILTER_ITEM_GRADE::ALL, row->second, m_ItemGradeDic, GradeCount,
                                                  m_FilterResult.m_ItemGradeSelectSet);
    } else if (category == FILTER_STAR) {
        const auto row = m_StarDic.find(UI_FILTER_STAR(value));
        if (row == m_StarDic.end()) return;
        CUtilUI::SetFilterResultDataOnToggleClick(UI_FILTER_STAR::ALL, row->second, m_StarDic, StarCount,
                                                  m_FilterResult.m_StarSelectSet);
    } else {
        return;
    }
    // The whole category is redrawn, since one tap can change more than the tapped toggle.
    LoadFilterData(category);
}

void CUIAutoSellDecompositionPopup::OnClickItemConvertTypeTab(int index) {
    ConvertType = ITEM_CONVERT_TYPE(index);
    CDebug::Log(Format("ConvertType = {0}", index));
    m_ConvertTypeTab->SetIsOnWithoutNotify(index);
}

void CUIAutoSellDecompositionPopup::OnClickOrder(bool on) { m_FilterResult.m_SortOrder.second = on; }

void CUIAutoSellDecompositionPopup::OnClickConfirm() {
    CUIManager& ui = CUIManager::Instance();
    // Stars are checked first, so with both sets empty only the star message shows.
    if (m_FilterResult.m_StarSelectSet.empty())
        ui.SimpleCommonMessage(GetML("SYS_CHOOSE_STAR"));
    else if (m_FilterResult.m_ItemGradeSelectSet.empty())
        ui.SimpleCommonMessage(GetML("SYS_CHOOSE_GRADE"));
    else
        Run(SaveSettings());
}

// Skips the checks of OnClickConfirm on purpose: two empty sets are what makes SaveSettings send
// NONE. If the request fails, the toggles stay cleared while the account's option remains as it
// was.
void CUIAutoSellDecompositionPopup::OnClickInitFilter() {
    m_FilterResult.m_ItemGradeSelectSet.clear();
    m_FilterResult.m_StarSelectSet.clear();
    LoadFilterDatas();
    Run(SaveSettings());
}

Routine CUIAutoSellDecompositionPopup::SaveSettings() {
    // A second tap while the first save is on its way sends nothing more.
    if (m_bSaving) co_return;
    WSItemConvertOptionData option;
    for (const auto grade : m_FilterResult.m_ItemGradeSelectSet) {
        if (grade == UI_FILTER_ITEM_GRADE::ALL) {
            // The assignment replaces grades already pushed, so the place of ALL in the set does
            // not matter.
            option.GradeOption = {0, 1, 2, 3};
            break;
        }
        option.GradeOption.push_back(int(grade));
    }
    for (const auto star : m_FilterResult.m_StarSelectSet) {
        if (star == UI_FILTER_STAR::ALL) {
            option.BasicStarOption = {1, 2, 3, 4, 5, 6};
            break;
        }
        option.BasicStarOption.push_back(int(star));
    }
    option.ConvertType = uint8_t(ConvertType);
    if (option.GradeOption.empty() && option.BasicStarOption.empty())
        option.ConvertType = uint8_t(ITEM_CONVERT_TYPE::NONE);

    CWebREQ_ItemConvertOption request;
    request.ConvertType = option.ConvertType;
    // Copied, not moved, because the option itself is stored after the answer.
    request.GradeOption = option.GradeOption;
    request.BasicStarOption = option.BasicStarOption;
    m_bSaving = true;
    CUIManager::Instance().LockWindows(true);
    const auto answer = co_await CNetwork::Request(std::move(request));
    // The lock and the flag are released before the answer is tested, so a failed request leaves
    // the popup open and ready to save again.
    CUIManager::Instance().LockWindows(false);
    m_bSaving = false;
    if (!answer) co_return;

    const auto type = ITEM_CONVERT_TYPE(option.ConvertType);
    CPlayer::ItemInventory().SetItemConvertOption(std::move(option));
    // The new kind picks the message; for NONE the previous kind does. SELL to NONE gives the
    // "off" message for selling, while NONE to NONE leaves the key null and shows nothing.
    const char* key = nullptr;
    if (type == ITEM_CONVERT_TYPE::SELL)
        key = "SYS_AUTOSELL_ON";
    else if (type == ITEM_CONVERT_TYPE::DISSOLVE)
        key = "SYS_AUTOBREAK_ON";
    else if (ConvertTypePrev == ITEM_CONVERT_TYPE::SELL)
        key = "SYS_AUTOSELL_OFF";
    else if (ConvertTypePrev == ITEM_CONVERT_TYPE::DISSOLVE)
        key = "SYS_AUTOBREAK_OFF";
    if (key) CUIManager::Instance().SimpleCommonMessage(GetML(key));
    Close();
}
