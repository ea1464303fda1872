/*
 * Runs a popup that turns a stack of one item into the next step of its family, or splits it into
 * the step below, a chosen number of times. Opening finds the merge and split rows for the target,
 * SetData paints the steps, and SetMergePage picks one row and copies its amounts and the owned
 * stack into members. The count handlers and the confirm check work from those members, so they
 * depend on SetMergePage having run. Confirming sends the request, plays two effects with the
 * windows locked, then repaints from the inventory.
 */
#include "ui/item_growth/item_merge.h"

#include "assets/sound_manager.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/asset_names.h"
#include "ui/display/number_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <cmath>

// --- The sums

int ItemMergeCount::Limit(int64_t owned, int perOperation) {
    // A zero `perOperation` must stop here, since the next line divides by it.
    if (owned <= 0 || perOperation <= 0) return 0;
    // The cap is applied in 64 bits before the cast, so a huge stack can't overflow the int. 47
    // units at 10 each allow 4 operations; 50,000 at 10 would allow 5,000 and give 999.
    return int(std::min<int64_t>(owned / perOperation, m_nCountCap));
}

// The inner max keeps the bounds of std::clamp in order if maxCount is below minCount.
int ItemMergeCount::FromSlider(float value, int minCount, int maxCount) {
    return std::clamp(int(std::nearbyint(value)), minCount, std::max(minCount, maxCount));
}

// --- The window

namespace {

std::string MergeItemName(int itemID) {
    const auto templet = ItemTables::Instance().GetItemTemplet(itemID);
    return templet ? GetML(templet->NameIDSymbol) : std::string();
}

int64_t OwnedQuantity(int itemID) {
    const Shared<CItem> owned = CPlayer::ItemInventory().FindItemByTempletID(itemID);
    return owned ? owned->Quantity : 0;
}

}  // namespace

// The target must be stored before ShowOpening, which looks up the family by it and may close the
// window again at once.
void CUIItemMerge::Open(int templetID, std::function<void(int)> onUpdate) {
    m_nTargetId = templetID;
    m_UIUpdateAction = std::move(onUpdate);
    m_bMergeMode = true;
    OpenUI();
    ShowOpening();
}

void CUIItemMerge::ShowOpening() {
    const ItemGrowthTables& tables = ItemGrowthTables::Instance();
    const RowList<CItemMergeTemplet> merges = tables.GetItemMergeList(m_nTargetId, true);
    // A family that only splits, or none at all, has nothing to show here.
    if (merges.empty()) return Close();
    const RowList<CItemMergeTemplet> splits = tables.GetItemMergeList(m_nTargetId, false);

    m_TabToggleGroup->GetNode()->SetActive(!splits.empty());
    // If no merge row yields the target but splits exist, the window opens on the split tab. Given
    // merge rows A to B and B to C, a target of A opens there, while B opens on merging.
    const bool produced = std::ranges::any_of(
        merges, [&](const Row<CItemMergeTemplet>& row) { return row->ResultItemID == m_nTargetId; });
    if (!produced && !splits.empty()) {
        SwitchDissolveMode();
        m_TabToggleGroup->SetIsOnWithoutNotify(1);
        return;
    }
    m_bMergeMode = true;
    m_MergeList = merges;
    m_TabToggleGroup->SetIsOnWithoutNotify(0);
    SetData(m_nTargetId);
}

void CUIItemMerge::SwitchMergeMode() {
    m_bMergeMode = true;
    m_MergeList = ItemGrowthTables::Instance().GetItemMergeList(m_nTargetId, true);
    SetData(m_nTargetId);
}

void CUIItemMerge::SwitchDissolveMode() {
    RowList<CItemMergeTemplet> splits = ItemGrowthTables::Instance().GetItemMergeList(m_nTargetId, false);
    // With nothing to split, the mode and list stay as they were and the toggle goes back to
    // merging.
    if (splits.empty()) {
        m_TabToggleGroup->SetIsOnWithoutNotify(0);
        return;
    }
    m_bMergeMode = false;
    // The highest step comes first when splitting.
    std::ranges::reverse(splits);
    m_MergeList = std::move(splits);
    SetData(m_nTargetId);
}

// A click on the tab already in force does nothing, which keeps the chosen row and count; a real
// switch repaints and starts the count over.
void CUIItemMerge::OnClickTab(int index) {
    if (index == 0 && !m_bMergeMode)
        SwitchMergeMode();
    else if (index == 1 && m_bMergeMode)
        SwitchDissolveMode();
}

// Buttons past the end of the list are hidden. m_ItemLists is indexed without a check of its own,
// so it needs a slot for each shown button.
void CUIItemMerge::SetData(int templetID) {
    for (size_t i = 0; i < m_ItemButtons.size(); ++i) {
        const bool shown = i < m_MergeList.size();
        m_ItemButtons[i]->GetNode()->SetActive(shown);
        if (!shown) continue;
        const int result = m_MergeList[i]->ResultItemID;
        m_ItemLists[i]->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, result, OwnedQuantity(result));
    }
    SetMergePage(templetID);
}

void CUIItemMerge::SetMergePage(int templetID) {
    const bool anyProduces = std::ranges::any_of(
        m_MergeList, [&](const Row<CItemMergeTemplet>& row) { return row->ResultItemID == templetID; });
    Row<CItemMergeTemplet> selected;
    std::vector<bool> marked(m_MergeList.size(), false);
    for (size_t i = 0; i < m_MergeList.size(); ++i) {
        const Row<CItemMergeTemplet>& row = m_MergeList[i];
        bool chosen = row->ResultItemID == templetID;
        // The first row also stands in for the end of the family that no row produces. Merging
        // with A to B and B to C, a target of A picks A to B. Splitting with C to B and B to A, a
        // target of C picks C to B.
        if (i == 0) chosen = chosen || (m_bMergeMode ? row->ItemID == templetID : !anyProduces);
        marked[i] = chosen;
        if (!chosen) continue;
        m_MaterialItem->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, row->ItemID, 0);
        m_TargetItem->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, row->ResultItemID, 0);
        m_MaterialName->SetText(MergeItemName(row->ItemID));
        m_TargetName->SetText(MergeItemName(row->ResultItemID));
        selected = row;
    }
    for (size_t i = 0; i < m_MergeList.size() && i < m_ItemSelectObjects.size(); ++i)
        m_ItemSelectObjects[i]->SetActive(marked[i]);

    if (selected) {
        Templet = selected;
        // The target moves on to the row's result, so a later tab switch looks up the family from
        // that item and not from the one first asked for.
        m_nTargetId = selected->ResultItemID;
        m_nChangeValue = selected->ItemCount;
        m_nResultValue = selected->ResultItemCount;
        m_nPriceValue = selected->Price;
        // LimitOf also records the UID and quantity of the owned stack, which UpdateCount and
        // OnClickConfirm read later.
        m_nMaxCount = LimitOf(*selected);
    }

    if (m_nMaxCount < 1) {
        m_nCurrentCount = 0;
        m_MergeDescText->SetText(GetML(m_bMergeMode ? "SYS_ITEM_MERGE_NOTENOUGH" : "SYS_ITEM_SPLIT_NOTENOUGH"));
        m_MultiCountSlider->SetMinValue(0);
        m_MultiCountSlider->SetMaxValue(1);
        m_MultiCountSlider->SetInteractable(false);
    } else {
        m_nCurrentCount = 1;
        m_MergeDescText->SetText(GetML(m_bMergeMode ? "SYS_ITEM_MERGE_DESC_01" : "SYS_ITEMFIX_TOOLTIP03"));
        // A maximum of 1 gets the range 0 to 1 so that the slider still has a width. Dragging it
        // to 0 gives a count of 1 all the same, because OnChangeValue clamps to m_nMinCount().
        m_MultiCountSlider->SetMinValue(m_nMaxCount == 1 ? 0 : 1);
        m_MultiCountSlider->SetMaxValue(float(m_nMaxCount));
        m_MultiCountSlider->SetInteractable(true);
    }
    m_ConfirmButton->SetInteractable(m_nMaxCount > 0);
    m_ConfirmText->SetText(GetML(m_bMergeMode ? "SYS_ITEM_MERGE" : "SYS_ITEMFIX_DISSOLVE"));
    UpdateCount(m_nCurrentCount);
}

int CUIItemMerge::LimitOf(const CItemMergeTemplet& row) {
    const Shared<CItem> owned = CPlayer::ItemInventory().FindItemByTempletID(row.ItemID);
    m_nItemUID = owned ? owned->UID : 0;
    m_nMyCount = owned ? owned->Quantity : 0;
    return ItemMergeCount::Limit(m_nMyCount, row.ItemCount);
}

void CUIItemMerge::SetCount(int count) {
    m_nCurrentCount = count;
    UpdateCount(count);
}

// A count of 0 still shows the needs and price of one operation. At 10 units and 500 gold each, a
// count of 3 shows 30 and 1,500, and a count of 0 shows 10 and 500. The count text reads
// m_nCurrentCount, so that must be set before the call.
void CUIItemMerge::UpdateCount(int count) {
    m_MultiCountSlider->SetValueWithoutNotify(float(count));
    const int64_t shown = std::max(count, 1);
    m_MaterialItem->SetHaveCount(shown * m_nChangeValue, m_nMyCount);
    m_TargetItem->SetCount(shown * m_nResultValue);
    m_MultiCurrentCountText->SetText(CUtilUI::GetNumberText(m_nCurrentCount));
    const int64_t price = shown * m_nPriceValue;
    m_PriceText->SetText(CUtilUI::GetNumberText(price));
    m_PriceText->SetColor(CUtilUI::GetAssetValueColor(CPlayer::IsEnoughGold(price)));
}

void CUIItemMerge::OnChangeValue(float value) {
    SetCount(ItemMergeCount::FromSlider(value, m_nMinCount(), m_nMaxCount));
}

void CUIItemMerge::OnClickSlot(int index) {
    if (index < 0 || size_t(index) >= m_MergeList.size()) return;
    // SetMergePage finds a row by its result, so the result is passed and not the index.
    SetMergePage(m_MergeList[size_t(index)]->ResultItemID);
}

void CUIItemMerge::OnClickConfirm() {
    if (!Templet) return;
    CUIManager& ui = CUIManager::Instance();
    // The product is taken in 64 bits, and the stack is the one recorded when the page was last
    // set.
    if (m_nItemUID == 0 || m_nCurrentCount < 1 || m_nMyCount < int64_t(m_nChangeValue) * m_nCurrentCount) {
        ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_MATERIAL"), 1);
        return;
    }
    if (!CPlayer::IsEnoughGold(int64_t(m_nCurrentCount) * m_nPriceValue)) {
        ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 1);
        return;
    }
    Run(CoMerge());
}

Routine CUIItemMerge::CoMerge() {
    CWebREQ_ItemMerge request;
    request.ItemMergeID = Templet->ID;
    // The count never exceeds m_nCountCap, 999, so it fits in 16 bits.
    request.Count = int16_t(m_nCurrentCount);
    // The mode is copied before the wait, so the closing message names the operation that was
    // sent.
    const bool merging = m_bMergeMode;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;

    AnswerSteps::RefreshTopBar();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Char_Enchant");
    CUIManager& ui = CUIManager::Instance();
    // The lock holds through both effects, 3.2 seconds in all, and is released on the last line;
    // an early exit added in between must release it too.
    ui.LockWindows(true);
    m_MoveEffectObject->SetActive(true);
    co_await WaitSeconds(1.6f);
    m_MoveEffectObject->SetActive(false);
    m_EndEffectObject->SetActive(true);
    co_await WaitSeconds(1.6f);
    m_EndEffectObject->SetActive(false);

    const int result = answer->getItem ? answer->getItem->ItemID : m_nTargetId;
    // The callback runs from a copy, which stays alive even if it calls Open and replaces the
    // member.
    if (const auto update = m_UIUpdateAction) update(result);
    m_nTargetId = result;
    // Repainting looks up the owned stacks again and so renews the limit and count.
    SetData(result);
    ui.SimplePositiveMessage(GetML(merging ? "SYS_ITEM_MERGE_COMPLETE" : "SYS_ITEM_SPLIT_COMPLETE"), {}, 1);
    ui.LockWindows(false);
}

// Clearing Templet makes OnClickConfirm return at once until a row is selected again.
void CUIItemMerge::OnClose() {
    m_MergeList.clear();
    Templet = nullptr;
    m_MoveEffectObject->SetActive(false);
    m_EndEffectObject->SetActive(false);
}
