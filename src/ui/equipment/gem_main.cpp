/*
 * Runs the gem workshop: one tab merges two gems, one merges a whole grade and one changes a gem's
 * option. OnChangeToggle shows a tab and calls its Open with a bottom bar, into which the tab
 * writes its price and callbacks. In each tab Init rebuilds the list and then calls Refresh, which
 * redraws the choice, the price and the button. The first and third tabs run request and effect as
 * a coroutine with the windows locked, and m_bLocking notes that lock so that OnClose can undo it.
 */
#include "ui/equipment/gem_main.h"

#include "assets/sound_manager.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "features/progression/tasks/task_contents.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/messages/answer_steps.h"
#include "player/messages/craft_messages.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/display/stat_texts.h"
#include "ui/display/text_colors.h"
#include "ui/filters/gem_filter_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

void ShowWorkshopPart(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

std::vector<Shared<CItem>> OwnedGems() {
    return CPlayer::ItemInventory().Where([](const CItem& item) { return item.ItemType() == ITEM_TYPE::IT_GEM; });
}

bool HasGold(int64_t cost) { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) >= cost; }

void SayNotEnoughGold() { CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2); }

/// The gem of a result line: the stack that it names, or else any stack of that kind.
Shared<CItem> GemOfLine(const CUIRewardInfo& line) {
    CItemInventory& items = CPlayer::ItemInventory();
    // The lookup by kind also covers a line whose UID the inventory does not hold.
    if (line.m_nItemUId != 0)
        if (auto gem = items.GetItem(line.m_nItemUId)) return gem;
    return items.FindItemByTempletID(line.m_nItemID);
}

}  // namespace

// --- Rules

int64_t GemMergeRules::MergePrice(int star) {
    // A grade without a row in the table costs 0.
    const auto row = ItemGrowthTables::Instance().GetGemMergeTemplet(star);
    return row ? row->MergePrice : 0;
}

int64_t GemMergeRules::ChangePrice(int star) {
    const auto row = ItemGrowthTables::Instance().GetGemMergeTemplet(star);
    return row ? row->ChangePrice : 0;
}

// Gems pair up across stacks and an odd one is not charged: stacks of 3 and 4 at a unit price of
// 100 hold 7 gems, which make 3 pairs and cost 300. Null stacks count as nothing.
int64_t GemMergeRules::TotalMergeCost(int64_t unitPrice, const std::vector<Shared<CItem>>& stacks) {
    int64_t total = 0;
    for (const auto& stack : stacks)
        if (stack) total += stack->Quantity;
    return unitPrice * (total / 2);
}

// Allows two gems at most, each below the highest grade. Both may come from one stack if it holds
// enough: a stack of 3 can be chosen twice, a stack of 1 only once.
bool GemMergeRules::CanChooseForMerge(const std::vector<Shared<CItem>>& chosen, const Shared<CItem>& gem,
                                      int maxGrade) {
    if (!gem || chosen.size() >= 2 || gem->BasicStar() >= maxGrade) return false;
    // The list offers only the first gem's grade once one is chosen.
    return !(chosen.size() == 1 && chosen.front()->UID == gem->UID && gem->Quantity <= 1);
}

// The gem is looked up only after the inventory has taken in the answer, so the caller gets the
// inventory's own object. An answer without ItemGem gives null, though its other item and the gold
// are still booked.
Shared<CItem> GemMergeRules::ApplyOptionChange(const CWebRES_ItemGemChangeOption& answer) {
    CItemInventory& items = CPlayer::ItemInventory();
    if (answer.Item) items.CreateItem(*answer.Item, true);
    if (answer.ItemGem) items.CreateItem(*answer.ItemGem, true);
    AnswerSteps::FeedTasks(AnswerSteps::SettleGold(answer.Asset_0));
    return answer.ItemGem ? items.GetItem(answer.ItemGem->ItemUID) : nullptr;
}

// --- Bottom bar

void CUIGemBottomMergeButtonItem::SetData(int64_t cost, std::function<void()> merge, std::function<void()> filter,
                                          const std::string& name) {
    SetCost(cost);
    SetButtonEnable(false);
    // The tab for two gems and the option tab share one bar, so these replace the callbacks of
    // whichever was shown before.
    m_MergeAction = std::move(merge);
    m_FilterAction = std::move(filter);
    for (const auto& text : m_ButtonTexts) CExtension::SetText(text, name);
}

// Only the colour tells of missing gold: the button stays as it is, and the tabs check the gold
// themselves before they send anything.
void CUIGemBottomMergeButtonItem::SetCost(int64_t cost) {
    CExtension::SetText(m_CostText, CExtension::ToShortString(cost));
    m_CostText->SetColor(HasGold(cost) ? Color::White : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
}

void CUIGemBottomMergeButtonItem::SetButtonEnable(bool enabled) {
    ShowWorkshopPart(m_EnableButtonObject, enabled);
    ShowWorkshopPart(m_DisableButtonObject, !enabled);
}

// The state is not stored but read back from the node that SetButtonEnable switches; without that
// node the answer is false.
bool CUIGemBottomMergeButtonItem::IsButtonEnabled() const {
    return m_EnableButtonObject && m_EnableButtonObject->IsActive();
}

// The enabled state is not tested here, so each tab's handler checks its own choice again.
void CUIGemBottomMergeButtonItem::OnClickMergeButton() {
    if (const auto action = m_MergeAction) action();
}

void CUIGemBottomMergeButtonItem::OnClickFilterButton() {
    if (const auto action = m_FilterAction) action();
}

// --- A gem shown large

void CUIGemInfoItem::SetData(const Shared<CItem>& gem) {
    // Null leaves the former gem in place, so callers hide the whole node instead.
    if (!gem) return;
    m_Thumbnail->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, gem->ID(), 1);
    CExtension::SetText(m_NameText, gem->Name());
    CExtension::SetText(m_OptionText, gem->GetGemOptionStr());
}

void CUIGemInfoItem::Release() { m_Thumbnail->Release(); }

// --- Merging two

void CUIGemNormalMergeItem::Open(Handle<CUIGemBottomMergeButtonItem> bar) {
    // A merge stopped by closing the window may have left its effects or its result on, so both go
    // off first.
    for (const auto& effect : m_EffectObjects) ShowWorkshopPart(effect, false);
    ShowWorkshopPart(m_ResultInfoItem->GetNode(), false);
    m_SelectGemList.clear();
    m_BottomMerge = bar;
    m_BottomMerge->SetData(0, Guard([this] { OnClickMerge(); }), Guard([this] { OnClickFilterButton(); }),
                           GetML("SYS_ITEM_MERGE"));
    ShowWorkshopPart(m_FilterOnObject, m_FilterResult->IsFillteringNew());
    Init();
}

// Rebuilds the list, which GetDataList narrows by the first chosen gem; Refresh alone leaves the
// list as it is. So this is the one to call when the first gem is chosen or the last one removed.
void CUIGemNormalMergeItem::Init() {
    m_ScrollView->OnClickAction = Guard([this](const Shared<CItem>& gem) { OnClickGemItem(gem); });
    const auto list = GetDataList();
    ShowWorkshopPart(m_EmptyObject, list.empty());
    m_ScrollView->SetData(list, false, true);
    Refresh();
}

std::vector<Shared<CItem>> CUIGemNormalMergeItem::GetDataList() const {
    // Grade 0 stands for no limit. Once a grade 2 gem is chosen, only grade 2 stacks are offered.
    // The highest grade is left out in both cases, as CanChooseForMerge would refuse it.
    const int grade = m_SelectGemList.empty() ? 0 : m_SelectGemList.front()->BasicStar();
    std::vector<Shared<CItem>> gems;
    for (const auto& gem : OwnedGems())
        if (gem->BasicStar() != CUIGemMain::GemMaxGrade && (grade == 0 || gem->BasicStar() == grade))
            gems.push_back(gem);
    return CFilterResult::GetFilterGemItemData(m_FilterResult, gems);
}

void CUIGemNormalMergeItem::Refresh() {
    // Marks go by object identity, so the choice must hold the same objects as the list. One stack
    // chosen twice fills two places below but has one mark.
    m_ScrollView->SelectItem(&m_SelectGemList);
    for (size_t i = 0; i < m_SelectGemInfoItems.size(); ++i) {
        const bool chosen = i < m_SelectGemList.size();
        ShowWorkshopPart(m_SelectGemInfoItems[i]->GetNode(), chosen);
        if (chosen) m_SelectGemInfoItems[i]->SetData(m_SelectGemList[i]);
        if (i < m_EmptyGemInfos.size()) ShowWorkshopPart(m_EmptyGemInfos[i], !chosen);
    }
    if (m_SelectGemList.empty()) {
        m_nCost = 0;
        m_BottomMerge->SetCost(0);
        m_BottomMerge->SetButtonEnable(false);
        return;
    }
    // One gem already fixes the price, since the second has the same grade; the button waits for
    // both.
    m_nCost = GemMergeRules::MergePrice(m_SelectGemList.front()->BasicStar());
    m_BottomMerge->SetCost(m_nCost);
    m_BottomMerge->SetButtonEnable(m_SelectGemList.size() == 2);
}

void CUIGemNormalMergeItem::OnClickGemItem(const Shared<CItem>& gem) {
    if (!GemMergeRules::CanChooseForMerge(m_SelectGemList, gem, CUIGemMain::GemMaxGrade)) return;
    m_SelectGemList.push_back(gem);
    if (m_SelectGemList.size() == 2)
        Refresh();
    else
        Init();
}

// The gem after the removed one moves up a place. The list is rebuilt only when none is left,
// because the grade limit stands while one remains.
void CUIGemNormalMergeItem::OnClickRemoveSelectGemButton(int index) {
    if (index < 0 || index >= int(m_SelectGemList.size())) return;
    m_SelectGemList.erase(m_SelectGemList.begin() + index);
    if (m_SelectGemList.empty())
        Init();
    else
        Refresh();
}

void CUIGemNormalMergeItem::OnClickMerge() {
    if (m_SelectGemList.size() != 2) return;
    if (!HasGold(m_nCost)) return SayNotEnoughGold();
    Run(CoMerge());
}

// Sends the merge, plays the effect, books the spent gems, shows the result for a second and ends
// with the reward popup. The lock and m_bLocking must change together on each way out, or OnClose
// would lift a lock that is gone or leave one standing.
Routine CUIGemNormalMergeItem::CoMerge() {
    CUIManager& ui = CUIManager::Instance();
    CWebREQ_ItemGemMerge request;
    // Two gems from one stack send its UID twice.
    for (const auto& gem : m_SelectGemList) request.ItemUIDList.push_back(std::to_string(gem->UID));
    request.IsSingle = true;
    // Noted before the request, so that the later subtraction starts from these numbers whatever
    // the answer has changed by then.
    std::vector<std::pair<int64_t, int>> before;
    for (const auto& gem : m_SelectGemList) before.emplace_back(gem->UID, gem->Quantity);
    ui.LockWindows(true);
    m_bLocking = true;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        // The connection has told the player; the choice stays for another try.
        m_bLocking = false;
        ui.LockWindows(false);
        Init();
        co_return;
    }

    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Equip_SpecialEquip_GemSynthesis");
    for (const auto& effect : m_EffectObjects) ShowWorkshopPart(effect, true);
    std::vector<Vec3> homes;
    // The effect moves these views, so their places are kept here and put back after it.
    for (const auto& view : m_SelectGemInfoItems) homes.push_back(view->GetNode()->LocalPosition());
    if (m_SelectGemInfoItems.size() >= 2) {
        const Handle<Node> first = m_SelectGemInfoItems[0]->GetNode();
        const Handle<Node> second = m_SelectGemInfoItems[1]->GetNode();
        const float firstY = homes[0].y;
        const float secondY = homes[1].y;
        // The two moves mirror each other: from y 100 the first view goes to 135 and then to 20,
        // in 0.2 and 0.1 seconds. Both end within the 0.85 seconds waited below, so they no longer
        // run when the places are restored.
        Tweens::MoveLocalY(first, firstY + 35, 0.2f).SetUnscaled().OnComplete([first, firstY] {
            Tweens::MoveLocalY(first, firstY - 80, 0.1f).SetUnscaled();
        });
        Tweens::MoveLocalY(second, secondY - 35, 0.2f).SetUnscaled().OnComplete([second, secondY] {
            Tweens::MoveLocalY(second, secondY + 80, 0.1f).SetUnscaled();
        });
    }
    co_await WaitRealSeconds(0.85f);

    for (const auto& effect : m_EffectObjects) ShowWorkshopPart(effect, false);
    // Null when there is no result line or its gem cannot be found; the stacks are still booked,
    // and only the result view and the popup are left out.
    const Shared<CItem> merged = answer->ResultInfoList.empty() ? nullptr : GemOfLine(*answer->ResultInfoList.front());
    if (merged) {
        ShowWorkshopPart(m_ResultInfoItem->GetNode(), true);
        m_ResultInfoItem->SetData(merged);
    }
    for (size_t i = 0; i < m_SelectGemInfoItems.size(); ++i) {
        m_SelectGemInfoItems[i]->GetNode()->SetLocalPosition(homes[i]);
        ShowWorkshopPart(m_SelectGemInfoItems[i]->GetNode(), false);
    }
    // The two stacks as they stand after the merge, from what they held before it.
    CItemInventory& items = CPlayer::ItemInventory();
    // Two stacks of 5 and 3 go to 4 and 2, while one stack of 5 chosen twice is updated once, to
    // 3. A stack no longer in the inventory is skipped.
    const bool oneStack = before.size() == 2 && before[0].first == before[1].first;
    for (size_t i = 0; i < (oneStack ? 1 : before.size()); ++i)
        if (items.GetItem(before[i].first)) items.UpdateItem(before[i].first, before[i].second - (oneStack ? 2 : 1));
    AnswerSteps::RefreshTopBar();
    co_await WaitRealSeconds(1);

    ShowWorkshopPart(m_ResultInfoItem->GetNode(), false);
    // Emptied before Init, so that the list is no longer limited to the merged grade.
    m_SelectGemList.clear();
    Init();
    // Unlocked before the popup, which holds the other windows itself while it reveals.
    m_bLocking = false;
    ui.LockWindows(false);
    if (merged)
        ui.OpenReward(CUIRewardInfo::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, merged->ID(), 1, false))
            ->SetTitle(GetML("SYS_ITEM_MERGE_RESULT"));
}

void CUIGemNormalMergeItem::OnClickFilterButton() {
    using Type = CFilterResult::UI_FILTER_POPUP_TYPE;
    CUIManager::Instance().GetUI<CUIFilterGemPopup>()->Open(
        Type::GEM, m_FilterResult, Guard([this](Shared<CFilterResult> result) {
            // A null result keeps the filter. Gems already chosen stay chosen, even when the new
            // filter hides them from the list.
            if (result) m_FilterResult = result;
            ShowWorkshopPart(m_FilterOnObject, m_FilterResult->IsFillteringNew());
            Init();
        }));
}

void CUIGemNormalMergeItem::OnClose() {
    // A window closed during the effect stops it; the windows that it held go free.
    if (std::exchange(m_bLocking, false)) CUIManager::Instance().LockWindows(false);
    m_FilterResult->Clear();
    ShowWorkshopPart(m_FilterOnObject, false);
}

void CUIGemNormalMergeItem::Release() {
    for (const auto& view : m_SelectGemInfoItems) view->Release();
    m_ResultInfoItem->Release();
    m_ScrollView->SetData(std::vector<Shared<CItem>>{});
    m_SelectGemList.clear();
}

// --- Merging all of a grade

void CUIGemTotalMergeScrollCell::UpdateContent(const Shared<CItem>& gem) {
    // A reused cell may still show the effect of its former stack.
    ShowWorkshopPart(m_MergeEffect, false);
    if (!gem) {
        m_Thumbnail->GetNode()->SetActive(false);
        // Cleared by hand, because UpdateSelection is not reached for a blank cell and
        // ShowMergeEffect reads this flag.
        m_bSelect = false;
        return;
    }
    m_Thumbnail->GetNode()->SetActive(true);
    m_Thumbnail->SetData(gem, nullptr);
    UpdateSelection();
}

void CUIGemTotalMergeScrollCell::UpdateSelection() {
    m_bSelect = IsSelected();
    m_Thumbnail->SetCheck(m_bSelect);
    m_Thumbnail->SetDim(m_bSelect);
}

void CUIGemTotalMergeScrollCell::ShowMergeEffect() { ShowWorkshopPart(m_MergeEffect, m_bSelect); }

void CUIGemTotalMergeScrollCell::Release() {
    m_Thumbnail->GetNode()->SetActive(false);
    m_Thumbnail->Release();
}

void CUIGemTotalMergeItemScrollView::ShowMergeEffects() {
    for (const auto& cell : GetActiveScrollCells<CUIGemTotalMergeScrollCell>()) cell->ShowMergeEffect();
}

// A cell is tested by the UID of the stack at its index, so marks follow the stacks and not their
// positions. Indexes outside the list and blank entries count as not chosen.
void CUIGemTotalMergeItemScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CItem>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const Handle<IReuseCellSelect> select = cell.As<IReuseCellSelect>())
        select->IsSelectFunc = Guard([this](int index) {
            if (index < 0 || index >= int(m_CellData->size()) || !m_CellData->at(size_t(index))) return false;
            return std::ranges::find(m_SelectedUIDs, m_CellData->at(size_t(index))->UID) != m_SelectedUIDs.end();
        });
}

// The toggle is set without notice because the selection is made here. AutoSelectMergeGem must
// come before Init, whose Refresh shows and prices what it chose.
void CUIGemTotalMergeItem::Open(Handle<CUIGemBottomMergeButtonItem> bar) {
    m_GradeToggleGroup->SetIsOnWithoutNotify(m_CurrentSelectGrade);
    m_BottomMerge = bar;
    m_BottomMerge->SetData(0, Guard([this] { OnClickMerge(); }), {}, GetML("SYS_ITEM_MERGE"));
    m_ScrollView->OnClickAction = Guard([this](const Shared<CItem>& gem) { OnClickGemItem(gem); });
    AutoSelectMergeGem();
    Init();
}

// The toggle names the grade to make, and the gems used are one grade lower: 3 works on stacks of
// grade 2. The limits keep that lower grade at 1 or more and the value within uint8_t.
void CUIGemTotalMergeItem::OnClickTargetMergeGrade(int grade) {
    if (grade < 2 || grade > 255) return;
    m_CurrentSelectGrade = uint8_t(grade);
    AutoSelectMergeGem();
    Init();
}

// Asks for the same stacks as GetDataList, so everything listed starts out chosen.
void CUIGemTotalMergeItem::AutoSelectMergeGem() {
    m_SelectGemList = CPlayer::ItemInventory().GetGemIncludeGrade(uint8_t(m_CurrentSelectGrade - 1));
}

std::vector<Shared<CItem>> CUIGemTotalMergeItem::GetDataList() const {
    return CPlayer::ItemInventory().GetGemIncludeGrade(uint8_t(m_CurrentSelectGrade - 1));
}

void CUIGemTotalMergeItem::Init() {
    const auto list = GetDataList();
    ShowWorkshopPart(m_EmptyObject, list.empty());
    m_ScrollView->SetData(list, true, true);
    Refresh();
}

// The total counts gems, not stacks: chosen stacks of 1 and 4 give 5 gems and 2 merges, with 1
// left over. A single gem leaves the button disabled. The UIDs must be in the view before
// UpdateCellsSelection, since the cells' test reads them.
void CUIGemTotalMergeItem::Refresh() {
    m_ScrollView->m_SelectedUIDs.clear();
    int64_t total = 0;
    for (const auto& gem : m_SelectGemList) {
        m_ScrollView->m_SelectedUIDs.push_back(gem->UID);
        total += gem->Quantity;
    }
    m_ScrollView->UpdateCellsSelection();
    m_nCost = GemMergeRules::TotalMergeCost(GemMergeRules::MergePrice(m_CurrentSelectGrade - 1), m_SelectGemList);
    CExtension::SetText(m_SelectCountText, Format(GetML("SYS_GEM_TOTAL_MERGE_COUNT"), total, total / 2));
    m_BottomMerge->SetCost(m_nCost);
    m_BottomMerge->SetButtonEnable(total > 1);
}

// A click turns a whole stack on or off; the match is by UID, not by object.
void CUIGemTotalMergeItem::OnClickGemItem(const Shared<CItem>& gem) {
    if (!gem) return;
    const auto chosen = std::ranges::find(m_SelectGemList, gem->UID, &CItem::UID);
    if (chosen != m_SelectGemList.end())
        m_SelectGemList.erase(chosen);
    else
        m_SelectGemList.push_back(gem);
    Refresh();
}

void CUIGemTotalMergeItem::OnClickMerge() {
    int64_t total = 0;
    for (const auto& gem : m_SelectGemList) total += gem->Quantity;
    if (total < 2) return;
    CUIMessageBox::QuestionMessage(GetML("SYS_ITEM_MERGE_ALL"), GetML("SYS_ITEM_MERGE_ALL_TOOLTIP_01"))
        ->SetPrice(ASSET_TYPE::AT_GOLD, m_nCost, true)
        ->SetButton(Guard([this](bool yes) {
            if (!yes) return;
            // Checked only after the player agrees, against the price that Refresh last worked
            // out.
            if (!HasGold(m_nCost)) return SayNotEnoughGold();
            Send();
        }));
}

void CUIGemTotalMergeItem::Send() {
    CWebREQ_ItemGemMerge request;
    // Whole stacks are named, without counts; IsSingle tells this request apart from the merge of
    // two.
    for (const auto& gem : m_SelectGemList) request.ItemUIDList.push_back(std::to_string(gem->UID));
    request.IsSingle = false;
    CNetwork::Request(
        std::move(request), Guard([this](const auto& answer) {
            m_ScrollView->ShowMergeEffects();
            CUIManager::Instance().OpenReward(answer->ResultInfoList, true)->SetTitle(GetML("SYS_ITEM_MERGE_RESULT"));
            AnswerSteps::RefreshTopBar();
            // Emptied before Init, so the stacks still owned are listed with none chosen, unlike
            // on opening.
            m_SelectGemList.clear();
            Init();
        }));
}

void CUIGemTotalMergeItem::Release() {
    m_ScrollView->SetData(std::vector<Shared<CItem>>{});
    m_SelectGemList.clear();
}

// --- The options of a grade

void CUIGemChangeOptionListScrollCell::UpdateContent(const Shared<CItemOption>& option) {
    // An empty row keeps its background and only loses its texts.
    ShowWorkshopPart(m_BGObject, true);
    if (!option || !option->Templet) {
        CExtension::SetText(m_NameText, "");
        CExtension::SetText(m_ValueText, "");
        return;
    }
    CExtension::SetText(m_NameText,
                        CUtilUI::GetStatTypeText(option->Templet->StatType, OPTION_APPLYING_TYPE::OAT_NONE));
    CExtension::SetText(m_ValueText, CUtilUI::GetStatValue(*option));
}

// Each gem record of that grade gives one option, made from the first of its sub option groups. A
// record without any is left out, and equal options are not joined.
std::vector<Shared<CItemOption>> CUIGemChangeOptionStatListPopup::OptionsOfGrade(int star) {
    std::vector<Shared<CItemOption>> options;
    for (const auto& record :
         ItemTables::Instance().GetItemTempletListByItemType(ITEM_TYPE::IT_GEM, ITEM_SUB_TYPE::ITS_GEM))
        if (record->BasicStar == star && !record->SubOptionGroupIDList.empty())
            options.push_back(MakeShared<CItemOption>(record->SubOptionGroupIDList.front()));
    return options;
}

void CUIGemChangeOptionStatListPopup::Open(const Shared<CItem>& gem) {
    if (!gem) return;
    GetNode()->SetActive(true);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_ScrollView->SetData(OptionsOfGrade(gem->BasicStar()), false, true);
}

void CUIGemChangeOptionStatListPopup::OnClickClose() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

bool CUIGemChangeOptionStatListPopup::IsShown() const { return GetNode()->IsActive(); }

// Hides the popup without the closing sound of OnClickClose, and does no harm when it is hidden
// already.
void CUIGemChangeOptionStatListPopup::Release() {
    if (GetNode()->IsActive()) m_ScrollView->SetData(std::vector<Shared<CItemOption>>{});
    GetNode()->SetActive(false);
}

// --- Rerolling an option

void CUIGemOptionChangeItem::Open(Handle<CUIGemBottomMergeButtonItem> bar) {
    m_BottomMerge = bar;
    m_nCost = 0;
    ShowWorkshopPart(m_FilterOnObject, m_FilterResult->IsFillteringNew());
    m_BottomMerge->SetData(0, Guard([this] { OnClickChangeOption(); }), Guard([this] { OnClickFilter(); }),
                           GetML("SYS_ITEM_CHANGE_OPTION"));
    // The choice is dropped on each opening, so Init starts with price 0 and the button disabled.
    m_SelectItem = nullptr;
    Init();
}

// Gems of the highest grade are offered too, unlike for merging.
std::vector<Shared<CItem>> CUIGemOptionChangeItem::GetList() const {
    return CFilterResult::GetFilterGemItemData(m_FilterResult, OwnedGems());
}

void CUIGemOptionChangeItem::Init() {
    m_ScrollView->OnClickAction = Guard([this](const Shared<CItem>& gem) { OnClickGemItem(gem); });
    m_ScrollView->SetData(GetList(), true, true);
    Refresh();
}

// Works from m_SelectItem alone: without a gem the marks go, the price is 0 and the button is
// disabled. The mark needs the listed object itself, so a gem that the filter hides stays chosen
// but has none.
void CUIGemOptionChangeItem::Refresh() {
    m_ScrollView->SelectItem(m_SelectItem);
    const bool chosen = m_SelectItem != nullptr;
    ShowWorkshopPart(m_SelectObject, chosen);
    ShowWorkshopPart(m_NoSelectObject, !chosen);
    m_nCost = 0;
    if (chosen) {
        m_Thumbnail->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_SelectItem->ID(), 1);
        CExtension::SetText(m_NameText, m_SelectItem->Name());
        CExtension::SetText(m_OptionText,
                            Format(GetML("SYS_ITEM_CHANGE_RANDOM_OPTION"), m_SelectItem->GetGemOptionStr()));
        m_nCost = GemMergeRules::ChangePrice(m_SelectItem->BasicStar());
    }
    ShowWorkshopPart(m_TotalStatEnableObject, chosen);
    ShowWorkshopPart(m_TotalStatDisableObject, !chosen);
    m_BottomMerge->SetCost(m_nCost);
    m_BottomMerge->SetButtonEnable(chosen);
}

void CUIGemOptionChangeItem::OnClickGemItem(const Shared<CItem>& gem) {
    if (gem) m_SelectItem = gem;
    Refresh();
}

void CUIGemOptionChangeItem::OnClickChangeOption() {
    if (!m_SelectItem) return;
    if (!HasGold(m_nCost)) return SayNotEnoughGold();
    Run(CoChangeOption());
}

// Books the answer before the effect, then shows the old and the new option in the reward popup.
// As in CoMerge, the lock and m_bLocking change together. A failed request keeps the choice for
// another try.
Routine CUIGemOptionChangeItem::CoChangeOption() {
    CUIManager& ui = CUIManager::Instance();
    ui.LockWindows(true);
    m_bLocking = true;
    // Read before the request, since the popup needs the option as it was.
    const std::string oldText = m_SelectItem->GetGemOptionStr();
    CWebREQ_ItemGemChangeOption request;
    request.ItemUID = std::to_string(m_SelectItem->UID);
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        m_bLocking = false;
        ui.LockWindows(false);
        co_return;
    }

    // The answer goes into the inventory at once, so that nothing is lost if the window closes during the effect.
    const Shared<CItem> gem = GemMergeRules::ApplyOptionChange(*answer.Result());

    ShowWorkshopPart(m_OptionChangeEffect, true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Equip_SpecialEquip_GemSmelting");
    co_await WaitRealSeconds(0.7f);

    const std::string newText = gem ? gem->GetGemOptionStr() : std::string();
    AnswerSteps::RefreshTopBar();
    // The new gem becomes the choice before Init, so that the rebuilt list marks it; null leaves
    // nothing chosen. This falls halfway through the effect, after 0.7 of its 1.4 seconds.
    m_SelectItem = gem;
    Init();
    co_await WaitRealSeconds(0.7f);

    ShowWorkshopPart(m_OptionChangeEffect, false);
    m_bLocking = false;
    ui.LockWindows(false);
    if (gem) {
        const int64_t uid = gem->UID;
        ui.OpenReward(CUIRewardInfo::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, gem->ID(), 1, false))
            ->SetTitle(GetML("SYS_ITEM_CHANGE_OPTION_RESULT"))
            ->SetItemDesc(Format("{0}<color=#28d9ed> > {1}</color>", oldText, newText))
            ->OnComplete(Guard([this, uid] {
                // Looked up again by UID, because the inventory may have changed while the popup
                // stood; a gem gone by then clears the choice.
                m_SelectItem = CPlayer::ItemInventory().GetItem(uid);
                Refresh();
            }));
    }
}

void CUIGemOptionChangeItem::OnClickChangeOptionInfoButton() {
    if (m_SelectItem) m_OptionListPopup->Open(m_SelectItem);
}

// With the option list open, a back step closes just that and reports false; otherwise it changes
// nothing and reports true.
bool CUIGemOptionChangeItem::OnTopMenuBackStep() {
    if (!m_OptionListPopup->IsShown()) return true;
    m_OptionListPopup->OnClickClose();
    return false;
}

void CUIGemOptionChangeItem::OnClickFilter() {
    using Type = CFilterResult::UI_FILTER_POPUP_TYPE;
    CUIManager::Instance().GetUI<CUIFilterGemPopup>()->Open(
        Type::GEM, m_FilterResult, Guard([this](Shared<CFilterResult> result) {
            if (result) m_FilterResult = result;
            ShowWorkshopPart(m_FilterOnObject, m_FilterResult->IsFillteringNew());
            Init();
        }));
}

// Also undoes what a stopped coroutine leaves behind, the lock and the effect node, and hides the
// option list without a sound.
void CUIGemOptionChangeItem::OnClose() {
    if (std::exchange(m_bLocking, false)) CUIManager::Instance().LockWindows(false);
    m_FilterResult->Clear();
    ShowWorkshopPart(m_FilterOnObject, false);
    m_OptionListPopup->Release();
    ShowWorkshopPart(m_OptionChangeEffect, false);
}

void CUIGemOptionChangeItem::Release() {
    m_Thumbnail->Release();
    m_ScrollView->SetData(std::vector<Shared<CItem>>{});
    m_SelectItem = nullptr;
}

// --- Window

void CUIGemMain::Open() {
    // -1 stands for not read yet. The tab for two gems compares grades with this value, so it is
    // read before the window opens.
    if (GemMaxGrade == -1) GemMaxGrade = ItemGrowthTables::Instance().GetGemMaxGrade();
    OpenUI();
}

// A tab's node is shown before its Open runs, and Open replaces the choice made there earlier, so
// each switch starts anew. Numbers outside the three tabs are ignored.
void CUIGemMain::OnChangeToggle(int tab) {
    if (tab < 0 || tab > int(TAB_TYPE::OPTION_CHANGE)) return;
    const auto type = TAB_TYPE(tab);
    m_TabToggleGroup->SetIsOnWithoutNotify(tab);
    ShowWorkshopPart(m_NormalMerge->GetNode(), type == TAB_TYPE::NORMAL_MERGE);
    ShowWorkshopPart(m_TotalMerge->GetNode(), type == TAB_TYPE::TOTAL_MERGE);
    ShowWorkshopPart(m_OptionChange->GetNode(), type == TAB_TYPE::OPTION_CHANGE);
    // The whole-grade tab has a bar of its own, as it sets no filter callback; the other two share
    // the first.
    ShowWorkshopPart(m_BottomMergeBottomButtonItem->GetNode(), type != TAB_TYPE::TOTAL_MERGE);
    ShowWorkshopPart(m_BottomMergeBottomButtonNonFilterItem->GetNode(), type == TAB_TYPE::TOTAL_MERGE);
    m_CurrentTabType = type;
    switch (type) {
        case TAB_TYPE::NORMAL_MERGE: m_NormalMerge->Open(m_BottomMergeBottomButtonItem); break;
        case TAB_TYPE::TOTAL_MERGE: m_TotalMerge->Open(m_BottomMergeBottomButtonNonFilterItem); break;
        case TAB_TYPE::OPTION_CHANGE: m_OptionChange->Open(m_BottomMergeBottomButtonItem); break;
    }
}

TextHash CUIGemMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_GEM_MANAGE"); }

void CUIGemMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE};
}

bool CUIGemMain::OnTopMenuBackStep() { return m_OptionChange->OnTopMenuBackStep(); }

// The whole-grade tab needs no call here, as it keeps no filter and takes no lock.
void CUIGemMain::OnClose() {
    m_NormalMerge->OnClose();
    m_OptionChange->OnClose();
}

void CUIGemMain::Release() {
    m_NormalMerge->Release();
    m_TotalMerge->Release();
    m_OptionChange->Release();
}
