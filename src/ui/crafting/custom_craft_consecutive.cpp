/*
 * Rolls a craft's sub options again and again until a set meets the targets the player marked. The
 * target popup turns the item's option group into rows, each with a mark and a level, and hands
 * out the marked ones as a list; the notice popup repeats that list; the running popup then waits,
 * sends a request, stores the answer and compares it in a loop. The popups do not call each other:
 * the first two leave a flag (SelectOptionChange, Next) and hide, and the custom craft panel that
 * opens them reads it. Levels count from 0 in the data and from 1 on screen.
 */
#include "ui/crafting/custom_craft_consecutive.h"

#include "assets/sound_manager.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "engine/template/clone.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/home_base/crafting.h"
#include "features/home_base/facility_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/messages/craft_messages.h"
#include "player/player.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/repeat_power_saving.h"
#include "ui/controls/button.h"
#include "ui/crafting/custom_craft_select.h"
#include "ui/display/stat_texts.h"
#include "ui/display/stored_lists.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using ConsecutiveRules::ActiveMaxItem;
using ConsecutiveRules::MaxLevel;

constexpr float RunRollSeconds = 1.3f;

int RunConfig(GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); }

std::string TargetLevelText(int level) {
    const std::string text = Format("Lv.{0}", level + 1);
    return level >= MaxLevel ? Format("<color=#1081c6>{0}</color>", text) : text;
}

std::string TargetStatName(const CItemOptionTemplet& option) {
    return CUtilUI::GetStatTypeText(option.StatType) +
           (option.ApplyingType == OPTION_APPLYING_TYPE::OAT_RATE ? "%" : "");
}

/// A target as the notice and the running popup list it: the value says whether it is a rate.
std::string TargetLine(const WSSubOption& target) {
    const auto option = ItemTables::Instance().GetItemOptionTemplet(target.OptionID);
    if (!option) return {};
    return Format("{0} {1} +{2}", TargetLevelText(target.Level), CUtilUI::GetStatTypeText(option->StatType),
                  CUtilUI::GetStatValue(option->StatType, option->ApplyingType,
                                        ConsecutiveRules::ValueAt(*option, target.Level)));
}

void FillTargetRows(const std::vector<Handle<Text>>& rows, const std::vector<WSSubOption>& targets) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool shown = i < targets.size();
        rows[i]->GetNode()->SetActive(shown);
        if (shown) rows[i]->SetText(TargetLine(targets[i]));
    }
}

/// The end of a roll's effect: the windows take touches again and the custom craft window shows the roll.
Routine SettleRoll(Handle<CUICustomCraftSelectSubOption> panel, Shared<bool> settled) {
    co_await WaitRealSeconds(RunRollSeconds);
    // Pairs with the LockWindows(true) in CoOptionPicking. The panel handle is checked because the
    // panel may be gone after the wait, while settled is shared, so it can be written even when
    // the popup's loop has stopped waiting for it.
    CUIManager::Instance().LockWindows(false);
    if (panel && panel->m_OnChangeData) panel->m_OnChangeData();
    *settled = true;
}

}  // namespace

// Rules

int ConsecutiveRules::ValueAt(const CItemOptionTemplet& option, int level) {
    // The growth is linear from level 0 and then capped: base 10, factor 5 and maximum 22 give 10,
    // 15, 20 and, at level 3, 22 instead of 25.
    return std::min(option.OptionValue + level * option.OptionFactor, option.OptionMaxValue);
}

// Each entry is the level of one sub option. With a count of 1 at level 3 and 2 at level 2, {3, 2,
// 2} passes while {3, 3} fails on the second 3.
bool ConsecutiveRules::LevelsAssignable(const std::vector<int>& levels, int levelGroupID) {
    const auto rows = ItemTables::Instance().GetItemSubOptionLevelTempletFromGroup(levelGroupID);
    if (levels.empty() || rows.empty()) return true;
    int highest = 0;
    std::map<int, int> allowed;
    for (const auto row : rows) {
        highest = std::max(highest, row->Level);
        allowed[row->Level] = row->MaxCount;
    }
    std::map<int, int> used;
    for (const int level : levels) {
        if (level > highest) return false;
        // The map gives 0 for a level the group does not list, so a gap below the highest level is
        // refused on its first use.
        if (++used[level] > allowed[level]) return false;
    }
    return true;
}

// Each target is looked for on its own, so the order of the rolled set does not matter and extra
// rolled options are ignored. An empty target list is met at once; a target whose option is not in
// the table can never be met.
bool ConsecutiveRules::TargetsMet(const std::vector<WSSubOption>& targets, const std::vector<WSSubOption>& rolled) {
    return std::ranges::all_of(targets, [&](const WSSubOption& target) {
        const auto wanted = ItemTables::Instance().GetItemOptionTemplet(target.OptionID);
        if (!wanted) return false;
        const int value = ValueAt(*wanted, target.Level);
        return std::ranges::any_of(rolled, [&](const WSSubOption& entry) {
            const auto option =
                entry.OptionID != 0 ? ItemTables::Instance().GetItemOptionTemplet(entry.OptionID) : nullptr;
            // Values are compared, not option IDs or levels: with a wanted value of 20, a
            // different option of the same stat that reaches 22 at a lower level also counts.
            return option && option->StatType == wanted->StatType && option->ApplyingType == wanted->ApplyingType &&
                   ValueAt(*option, entry.Level) >= value;
        });
    });
}

// A target row

void CUICustomCraftConsecutivelyMainItem::SetEvent(
    std::function<bool()> checkActiveMaxItem, std::function<void()> onChangeCount,
    std::function<bool(CUICustomCraftConsecutivelyMainItem*, int)> checkLevelAssignable) {
    m_CheckActiveMaxItem = std::move(checkActiveMaxItem);
    m_OptionChangeCount = std::move(onChangeCount);
    m_CheckLevelAssignable = std::move(checkLevelAssignable);
}

// Rows are reused between openings, so the mark and level left by the previous candidate are
// cleared here before drawing.
void CUICustomCraftConsecutivelyMainItem::Init(Row<CItemOptionTemplet> option) {
    m_CItemOptionTemplet = option;
    m_ActiveCheckButton->SetActive(false);
    m_CrtLevel = 0;
    UpdateUI();
}

// The row's own node counts too, because a surplus row from an earlier opening is hidden but may
// still carry its mark.
bool CUICustomCraftConsecutivelyMainItem::GetActiveCheckButton() const {
    return m_ActiveCheckButton->IsActive() && GetNode()->IsActive();
}

WSSubOption CUICustomCraftConsecutivelyMainItem::GetCItemSubOptionData() const {
    return {m_CItemOptionTemplet ? m_CItemOptionTemplet->ID : 0, uint8_t(m_CrtLevel), uint8_t(m_CrtLevel)};
}

bool CUICustomCraftConsecutivelyMainItem::IsLevelAssignable(int level) {
    return !m_CheckLevelAssignable || m_CheckLevelAssignable(this, level);
}

void CUICustomCraftConsecutivelyMainItem::UpdateUI() {
    if (!m_CItemOptionTemplet) return;
    m_TitleText->SetText(TargetStatName(*m_CItemOptionTemplet));
    m_ValueText->SetText(CUtilUI::GetStatValue(m_CItemOptionTemplet->StatType, m_CItemOptionTemplet->ApplyingType,
                                               ConsecutiveRules::ValueAt(*m_CItemOptionTemplet, m_CrtLevel)));
    if (m_LevelText) m_LevelText->SetText(TargetLevelText(m_CrtLevel));
    const bool marked = m_ActiveCheckButton->IsActive();
    // The two Off nodes are switched on when their step is impossible. A marked row at level 0 has
    // the left one on, and the right one as well if level 1 is not assignable; an unmarked row has
    // both on.
    m_OffRightButton->SetActive(!(marked && m_CrtLevel + 1 <= m_MaxLevel && IsLevelAssignable(m_CrtLevel + 1)));
    m_OffLeftButton->SetActive(m_CrtLevel < 1 || !marked);
}

// Steps down until the level fits beside the other marked rows. A row left at level 3 that is
// marked again after another row took the single place at level 3 drops to 2 if that is free.
// Level 0 is the floor and is kept without asking.
void CUICustomCraftConsecutivelyMainItem::ClampLevel() {
    while (m_CrtLevel > 0 && (m_CrtLevel > m_MaxLevel || !IsLevelAssignable(m_CrtLevel))) --m_CrtLevel;
}

void CUICustomCraftConsecutivelyMainItem::OnClickSelectStat() {
    const bool marked = m_ActiveCheckButton->IsActive();
    if (!marked && m_CheckActiveMaxItem && !m_CheckActiveMaxItem()) return;
    m_ActiveCheckButton->SetActive(!marked);
    // The mark is set before the clamp, and the count callback and the redraw come last, so both
    // see the final mark and level.
    if (!marked) ClampLevel();
    if (const auto onChange = m_OptionChangeCount) onChange();
    UpdateUI();
}

void CUICustomCraftConsecutivelyMainItem::OnClickIncreaseLevel() {
    // These are the conditions that switch the right Off node, tested again at the click because
    // marks and levels on other rows may have changed since this row was drawn.
    if (!m_ActiveCheckButton->IsActive() || m_CrtLevel + 1 > m_MaxLevel || !IsLevelAssignable(m_CrtLevel + 1)) return;
    ++m_CrtLevel;
    UpdateUI();
}

void CUICustomCraftConsecutivelyMainItem::OnClickDecreaseLevel() {
    if (!m_ActiveCheckButton->IsActive() || m_CrtLevel <= 0) return;
    --m_CrtLevel;
    UpdateUI();
}

// The target popup

bool CUICustomCraftConsecutivelyMainPopup::IsShown() const { return GetNode()->IsActive(); }

void CUICustomCraftConsecutivelyMainPopup::Hide() { GetNode()->SetActive(false); }

int CUICustomCraftConsecutivelyMainPopup::GetSubOptionLevelGroupID() {
    return RunConfig(GAME_CONFIG::SUB_OPTION_GROUP_ID);
}

void CUICustomCraftConsecutivelyMainPopup::Open(int craftedItemID, const std::vector<int>& mainOptionIDs) {
    GetNode()->SetActive(true);
    // Cleared on each opening, so closing without confirming is not taken for an earlier
    // confirmation.
    SelectOptionChange = false;
    std::vector<Row<CItemOptionTemplet>> candidates;
    if (const auto item = ItemTables::Instance().GetItemTemplet(craftedItemID);
        item && !item->SubOptionGroupIDList.empty())
        for (const auto row : ItemTables::Instance().GetItemOptionTempletFromGroup(item->SubOptionGroupIDList.front()))
            candidates.push_back(row);
    // A stat that a main option already gives is no target.
    for (const int id : mainOptionIDs) {
        const auto main = ItemTables::Instance().GetItemOptionTemplet(id);
        if (!main) continue;
        const auto same = std::ranges::find_if(candidates, [&](const auto& row) {
            return row->StatType == main->StatType && row->ApplyingType == main->ApplyingType;
        });
        if (same != candidates.end()) candidates.erase(same);
    }
    // Earlier rows are hidden first. After an opening with 8 candidates, one with 5 shows rows 0
    // to 4 again and leaves 5 to 7 hidden, where their old marks do not count.
    for (const auto& row : m_CUICustomCraftConsecutivelyMainItemList) row->GetNode()->SetActive(false);
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (i >= m_CUICustomCraftConsecutivelyMainItemList.size()) {
            const Handle<Node> copy = Clone(m_CUICustomCraftConsecutivelyMainItem, m_Content);
            const auto row = copy->GetComponent<CUICustomCraftConsecutivelyMainItem>();
            row->SetEvent(Guard([this] { return CheckActiveMaxItem(); }), Guard([this] { UpdatemButtonOption(); }),
                          Guard([this](CUICustomCraftConsecutivelyMainItem* asked, int level) {
                              return CheckLevelAssignable(asked, level);
                          }));
            m_CUICustomCraftConsecutivelyMainItemList.push_back(row);
        }
        const auto& row = m_CUICustomCraftConsecutivelyMainItemList[i];
        row->GetNode()->SetActive(true);
        row->Init(candidates[i]);
    }
    SetDropBox();
    SetTopLevelNotice();
    UpdatemButtonOption();
}

int CUICustomCraftConsecutivelyMainPopup::MarkedCount() const {
    return int(std::ranges::count_if(m_CUICustomCraftConsecutivelyMainItemList,
                                     [](const auto& row) { return row->GetActiveCheckButton(); }));
}

bool CUICustomCraftConsecutivelyMainPopup::CheckOptionSetting() const { return MarkedCount() > 0; }

bool CUICustomCraftConsecutivelyMainPopup::CheckActiveMaxItem() const { return MarkedCount() < ActiveMaxItem; }

bool CUICustomCraftConsecutivelyMainPopup::CheckLevelAssignable(CUICustomCraftConsecutivelyMainItem* asked,
                                                                int level) const {
    // Builds the set of levels as it would be after the change. With rows marked at 3 and 1,
    // asking level 2 for the second tests {3, 2}; an unmarked row asking for 2 tests {3, 1, 2}.
    std::vector<int> levels;
    bool askedMarked = false;
    for (const auto& row : m_CUICustomCraftConsecutivelyMainItemList) {
        if (!row->GetActiveCheckButton()) continue;
        const bool isAsked = row.Get() == asked;
        askedMarked = askedMarked || isAsked;
        levels.push_back(isAsked ? level : row->GetCrtLevel());
    }
    if (!askedMarked) levels.push_back(level);
    return ConsecutiveRules::LevelsAssignable(levels, GetSubOptionLevelGroupID());
}

std::vector<WSSubOption> CUICustomCraftConsecutivelyMainPopup::GetOptionList() const {
    std::vector<WSSubOption> targets;
    for (const auto& row : m_CUICustomCraftConsecutivelyMainItemList)
        if (row->GetActiveCheckButton()) targets.push_back(row->GetCItemSubOptionData());
    return targets;
}

void CUICustomCraftConsecutivelyMainPopup::SetDropBox() {
    m_optionList.clear();
    for (const int minutes : CUtilUI::GetSleepTimeList()) m_optionList.push_back(GetML("SYS_MINUTE_AFTER", minutes));
    m_SleepModeTimeDropdown->SetOptions(m_optionList);
    // The sleep time is the device's, as the repeated battles keep it, not the account's.
    m_SleepModeTimeDropdown->SetValueWithoutNotify(
        CRepeatBattleManager::GetDevicePref(CRepeatBattleManager::KEY_SLEEP_MODE_INDEX, 0));
    m_SleepModeTimeDropdown->Select();
}

void CUICustomCraftConsecutivelyMainPopup::OnSelectDropBox(int index) { CUtilUI::SetSleepTime(index); }

// The notice tells how many sub options may have the top level, taken from the level group; it is
// hidden when the group has no row for that level or a count of 0.
void CUICustomCraftConsecutivelyMainPopup::SetTopLevelNotice() {
    if (!m_TopLevelNoticeText) return;
    int count = 0;
    for (const auto row : ItemTables::Instance().GetItemSubOptionLevelTempletFromGroup(GetSubOptionLevelGroupID()))
        if (row->Level == MaxLevel) count = row->MaxCount;
    m_TopLevelNoticeText->GetNode()->SetActive(count > 0);
    if (count > 0)
        m_TopLevelNoticeText->SetText(GetML("SYS_CUSTOM_CRAFT_SUB_OPTION_TOP_LEVEL_LIMIT", count, ActiveMaxItem));
}

void CUICustomCraftConsecutivelyMainPopup::UpdatemButtonOption() {
    const int marked = MarkedCount();
    m_ButtonOption->SetText(
        Format("{0} ({1}/{2})", GetML("SYS_CUSTOM_CRAFT_AUTO_OPTION_CHANGE_START"), marked, ActiveMaxItem));
    m_OptionSelectButton->SetInteractable(marked > 0);
}

void CUICustomCraftConsecutivelyMainPopup::OnClickOptionSelect() {
    if (!CheckOptionSetting()) return;
    // The flag is set before hiding, because the waiting panel goes on once the popup is no longer
    // shown.
    SelectOptionChange = true;
    Hide();
}

// The notice popup

void CUICustomCraftConsecutivelyNoticePopup::Open(const std::vector<WSSubOption>& targets) {
    GetNode()->SetActive(true);
    // Until OnClickNext runs the answer counts as a refusal, so hiding the popup in another way
    // ends the process.
    Next = false;
    std::string lines;
    for (const WSSubOption& target : targets) lines += TargetLine(target) + "\n";
    m_OptionStat->SetText(lines);
}

bool CUICustomCraftConsecutivelyNoticePopup::IsShown() const { return GetNode()->IsActive(); }

void CUICustomCraftConsecutivelyNoticePopup::Hide() { GetNode()->SetActive(false); }

void CUICustomCraftConsecutivelyNoticePopup::OnClickNext() {
    Next = true;
    Hide();
}

void CUICustomCraftConsecutivelyNoticePopup::OnClickClose() {
    Next = false;
    Hide();
}

// The running popup

void CUICustomCraftConsecutivelyAfootPopup::Open(std::vector<WSSubOption> targets,
                                                 Handle<CUICustomCraftSelectSubOption> panel) {
    GetNode()->SetActive(true);
    m_StopButton->SetInteractable(true);
    m_ChangeEffect->SetActive(false);
    FillTargetRows(m_LeftStatOptionItems, targets);
    m_fColorAlpha = 0;
    m_fPowerSavingModeCrtTime = 0;
    m_ItemSubOptionDatas = std::move(targets);
    m_RolledSubOptions.clear();
    m_CustomCraftSelectSubOption = panel;
    // The stored time is in minutes: 3 gives 180 seconds, and a device without the setting gets
    // 60.
    m_fPowerSavingModeTime =
        float(CRepeatBattleManager::GetDevicePref(CRepeatBattleManager::KEY_SLEEP_MODE_TIME, 1)) * 60;
    UpdateUI();
}

bool CUICustomCraftConsecutivelyAfootPopup::IsShown() const { return GetNode()->IsActive(); }

void CUICustomCraftConsecutivelyAfootPopup::Hide() {
    // Hiding a popup that is already hidden must do nothing, for example when the panel hides its
    // popups on being enabled: UnLockAllWindows could otherwise drop locks that have nothing to do
    // with a run.
    if (!GetNode()->IsActive()) return;
    CloseSleepScreen();
    GetNode()->SetActive(false);
    CUIManager::Instance().UnLockAllWindows();
}

void CUICustomCraftConsecutivelyAfootPopup::CloseSleepScreen() {
    if (cUIPowerSavingMode && cUIPowerSavingMode->IsOpen) cUIPowerSavingMode->Close();
    cUIPowerSavingMode = nullptr;
}

bool CUICustomCraftConsecutivelyAfootPopup::CheckSleepMode() const {
    return cUIPowerSavingMode && cUIPowerSavingMode->IsOpen;
}

void CUICustomCraftConsecutivelyAfootPopup::UpdateUI() {
    const CCustomCraftData& craft = CFacilityManager::CustomCraft().m_CraftData;
    const bool rolled = craft.GetIsHaveChangeSubOption();
    m_Arrow->SetActive(rolled);
    m_RightStatUI->SetActive(rolled);
    if (rolled) CUICustomCraftSelectSubOption::FillRows(m_RightStatOptionItems, craft.ChangeSubOptionList);
    m_CraftCostText->SetText(Format("{0:N0}", CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION)));
}

bool CUICustomCraftConsecutivelyAfootPopup::CheckOption() const {
    return ConsecutiveRules::TargetsMet(m_ItemSubOptionDatas, m_RolledSubOptions);
}

void CUICustomCraftConsecutivelyAfootPopup::Update() {
    m_fColorAlpha += 2 * Time::Delta();
    // The cosine fades the text in and out: alpha starts at 1, reaches 0 after about 1.57 seconds
    // and is back at 1 after about 3.14.
    m_NoticeText->SetAlpha((std::cos(m_fColorAlpha) + 1) / 2);
    // Idle time is not counted while the sleep screen is open; after it closes, counting starts
    // again from 0.
    if (CheckSleepMode()) return;
    m_fPowerSavingModeCrtTime += Time::Delta();
    if (m_fPowerSavingModeCrtTime <= m_fPowerSavingModeTime) return;
    m_fPowerSavingModeCrtTime = 0;
    if ((cUIPowerSavingMode = CUIManager::Instance().GetUI<CUIPowerSavingMode>())) {
        cUIPowerSavingMode->Open();
        cUIPowerSavingMode->SetTitleName(GetML("SYS_CUSTOM_CRAFT_AUTO_OPTION_CHANGE_SLEEP"));
    }
}

Routine CUICustomCraftConsecutivelyAfootPopup::CoOptionPicking() {
    const auto panel = m_CustomCraftSelectSubOption;
    if (!panel) co_return;
    const int64_t price = RunConfig(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_SUB);
    const float wait = float(RunConfig(GAME_CONFIG::SUBOPTION_CONSECUTIVELY_TIME_MIL_SEC)) * 0.001f;
    const Handle<CUICustomCraftConsecutivelyAfootPopup> self(this);
    while (true) {
        // Checked before each roll, so a run ends with a message once the next roll cannot be
        // paid. The sleep screen is closed before the message is shown.
        if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION) < price) {
            CloseSleepScreen();
            CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
            break;
        }
        // The stop button works during the wait only. It is locked from the request until the next
        // wait, so it cannot cut off a roll that is already under way.
        m_StopButton->SetInteractable(true);
        float elapsed = 0;
        while (elapsed < wait && IsShown()) {
            elapsed += Time::Delta();
            m_Timer->SetValue(wait > 0 ? std::min(elapsed / wait, 1.f) : 1.f);
            co_await NextFrame();
        }
        // A stop during the wait leaves here, before the request is sent.
        if (!IsShown()) break;
        m_StopButton->SetInteractable(false);
        const auto answer = co_await CNetwork::Request(CWebREQ_ItemCustomSubOptionChangeInfo());
        if (!self || !answer) break;
        CUIManager& ui = CUIManager::Instance();
        ui.UpdateTopMenuProperty();
        // The first roll of a craft becomes its current set; later ones wait beside it.
        m_RolledSubOptions = answer->SubOptionList;
        CUICustomCraftSelectSubOption::StoreRolled(answer->SubOptionList);
        // While the right side is still hidden it is filled at once; when it is already shown, its
        // rows change only after the effect.
        if (!m_RightStatUI->IsActive()) UpdateUI();
        // The node is still active from the previous roll, and activating it again would change
        // nothing; switching it off first starts the effect anew.
        m_ChangeEffect->SetActive(false);
        m_ChangeEffect->SetActive(true);
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_SubOption_Change");
        ui.LockWindows(true);
        // The unlock and the window's refresh come after the effect even when the popup goes first; only the wait
        // for them ends with it.
        const auto settled = MakeShared<bool>(false);
        panel->Run(SettleRoll(panel, settled));
        while (!*settled && IsShown()) co_await NextFrame();
        // A hit leaves the loop with the set already in the craft data, where StoreRolled put it,
        // so the popup itself need not be redrawn.
        if (CheckOption()) break;
        UpdateUI();
    }
    CloseSleepScreen();
    Hide();
}
