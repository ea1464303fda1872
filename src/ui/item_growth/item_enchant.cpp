/*
 * Runs the enchant tab: the player picks stacks from the bag, sees the level, stats and price they
 * would bring, and sends them off to be spent. SetItem loads the target piece and starts an empty
 * selection, BuildCandidates lists what can be fed to it, and the click handlers change
 * m_Selection and then call Refresh. Refresh derives the rest from that selection: the map of
 * units per stack, the added experience, the price, the bars and the slots. OnClickEnchant sends
 * what the last Refresh left in those members, so a change to the selection has to be followed by
 * a Refresh before it counts. After a successful answer the bar is animated and SetItem starts the
 * cycle again with the grown piece.
 */
#include "ui/item_growth/item_enchant.h"

#include "engine/io/preferences.h"
#include "engine/tween/tweens.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/messages/answer_steps.h"
#include "player/messages/item_growth_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/text_colors.h"
#include "ui/filters/equipment_filter_popup.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/lists/item_scroll_view.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/option_lines.h"

#include <utility>

namespace {

/// Not kept per user: the order is the device's habit.
constexpr std::string_view OrderPreference = "ItemEnhanceOderBy";

using enum ITEM_SUB_TYPE;

// Spare equipment counts only while it is untouched: a piece with any enchant experience, a worn
// one, a PVP one or a special one is left out, and so is the target itself. Locked pieces pass
// here on purpose; the lock is tested when they are tapped.
bool IsEnchantFodder(const CItem& item, int64_t target) {
    return item.UID != target && item.ItemType() == ITEM_TYPE::IT_EQUIP && !item.IsEquippingItem() &&
           !item.IsPVPEquip() && item.EnchantExp == 0 && !item.GetIsSpecialItem();
}

// Takes a snapshot of the item for the selection rules. UnitExp is for a single unit, so a stack's
// worth is UnitExp times the count chosen. IsLocked can go stale while the list stands, which is
// why RefreshLocks exists.
EnchantMaterial MaterialOf(const CItem& item) {
    return {.UID = item.UID,
            .Quantity = item.Quantity,
            .UnitExp = item.AcquireExp(),
            .Grade = item.ItemGrade(),
            .IsEnchantMaterial = item.ItemSubType() == ITS_MATERIAL_EQUIP_ENCHANT,
            .IsLocked = item.IsLock,
            .IsSpecial = item.GetIsSpecialItem()};
}

Color PriceColor(int64_t price) { return CPlayer::IsEnoughGold(price) ? Color::White : Color::FromRgb(0xFF3C28); }

}  // namespace

void CUIItemEnchant::OnCreated() {
    CUIItemGrowthPanel::OnCreated();
    // The exchange returns the old flag and sets it in one step, so a second call leaves before it
    // resets the filter or wires the lists again.
    if (std::exchange(m_bInit, true)) return;
    m_bOderBy = Preferences().GetInt(OrderPreference) == 1;
    SetShown(m_OnOrderByObject, m_bOderBy);
    m_FilterResult = MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::EQUIP_ALL);
    SetShown(m_FilterOnObject, false);
    m_ScrollView->MultiSelect = true;
    m_ScrollView->OnClickAction = Guard([this](const Shared<CUIDisplayItem>& entry) { OnClickItemSlot(entry); });
    m_MaterialScrollView->OnClickAction =
        Guard([this](const Shared<CUIDisplayItem>& entry) { OnClickMaterialSlot(entry); });
    // A long press has its own handlers because its meaning depends on the entry: equipment opens
    // a card, while other materials are passed on to the click handlers.
    m_ScrollView->OnLongPressAction =
        Guard([this](const Shared<CUIDisplayItem>& entry) { OnLongClickItemSlot(entry); });
    m_MaterialScrollView->OnLongPressAction =
        Guard([this](const Shared<CUIDisplayItem>& entry) { OnLongClickMaterialSlot(entry); });
}

// Both effects are switched off first, so a glow left on by an earlier enchant does not show when
// the tab opens again.
void CUIItemEnchant::Open(int64_t itemUID) {
    if (m_ExpGageEffectObject) m_ExpGageEffectObject->SetActive(false);
    if (m_EnchantEndEffectObject) m_EnchantEndEffectObject->SetActive(false);
    Show(true);
    SetItem(itemUID);
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
}

// Drops the selection and everything derived from it. The growth window passes false when it
// changes tabs, so the filter survives the switch, and true when it closes, which puts the filter
// back to its default.
void CUIItemEnchant::Close(bool isFilterClear) {
    if (isFilterClear) {
        m_FilterResult = MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::EQUIP_ALL);
        SetShown(m_FilterOnObject, false);
    }
    m_CurrentItemList.clear();
    m_Candidates.clear();
    m_Selection.Clear();
    m_MaterialDic.clear();
    m_RegisterItemList.clear();
    m_nAddExp = 0;
    if (m_ScrollView) m_ScrollView->Release();
    if (m_MaterialScrollView) m_MaterialScrollView->Release();
    if (m_ThumbnailSlot) m_ThumbnailSlot->Release();
    Show(false);
}

// Goes through the growth window rather than SetItem here, because the next piece may belong to a
// singularity panel. OnClickTab makes that choice and reopens this panel if it is still the right
// one.
void CUIItemEnchant::SetGrowthItem(int64_t itemUID) {
    if (!m_Growth) return;
    m_Growth->SetItem(itemUID);
    m_Growth->OnClickTab(int(CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT));
}

// Loads the piece and starts the choice over. If the item is not in the bag, m_TargetItem stays
// null and the old display is left alone; Refresh, MoveItem and OnClickEnchant test for that null.
void CUIItemEnchant::SetItem(int64_t itemUID) {
    m_nTargetItemUID = itemUID;
    m_TargetItem = CPlayer::ItemInventory().GetItem(itemUID);
    if (!m_TargetItem) return;
    if (m_Growth) {
        // The tab is set before the item because the window's SetItem redraws the toggles from the
        // current tab.
        m_Growth->SetCurrentTab(CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
        m_Growth->SetItem(itemUID);
    }
    std::tie(m_nTotalNeedExp, m_nItemMaxLevel) = m_TargetItem->GetMaxNeedEnchantExp();
    m_MaxLevelText->SetText(Format("/{0}", m_nItemMaxLevel));
    m_ThumbnailSlot->SetData(m_TargetItem);
    // The selection is given the experience the piece has now and the total it can take, so it
    // must be rebuilt whenever the target or its experience changes.
    m_Selection = EnchantSelection(m_TargetItem->EnchantExp, m_nTotalNeedExp);
    m_RegisterItemList.clear();
    // The arrows are shown only for a piece that a character wears.
    const bool worn = m_TargetItem->CharacterUID != 0;
    SetShown(m_LeftMoveObject, worn);
    SetShown(m_RightMoveObject, worn);
    BuildCandidates();
    Refresh();
}

// Fills the list view and m_Candidates from the bag. It leaves m_Selection alone, so stacks
// already chosen stay chosen even when a new filter hides them from the list.
void CUIItemEnchant::BuildCandidates() {
    const CItemInventory& inventory = CPlayer::ItemInventory();
    SharedItems items =
        inventory.Where([](const CItem& item) { return item.ItemSubType() == ITS_MATERIAL_EQUIP_ENCHANT; });
    // The player's filter narrows and orders the spare equipment; the whetstones are always offered first.
    const SharedItems pieces =
        inventory.Where([this](const CItem& item) { return IsEnchantFodder(item, m_nTargetItemUID); });
    for (const Shared<CItem>& piece : CFilterResult::GetFilterItemData(m_FilterResult, pieces)) items.push_back(piece);

    // Both lists are filled before the partition below and so keep the unpartitioned order. With A
    // locked and B free, the view shows B, A while m_Candidates stays A, B.
    m_CurrentItemList = items;
    m_Candidates.clear();
    for (const Shared<CItem>& item : items) m_Candidates.push_back(MaterialOf(*item));
    // Locked items stay in view, behind the rest, so that the player sees why they are not taken; auto select still
    // goes by the list's own order.
    std::ranges::stable_partition(items, [](const Shared<CItem>& item) { return !item->IsLock; });
    std::vector<Shared<CUIDisplayItem>> entries;
    for (const Shared<CItem>& item : items) entries.push_back(CUIDisplayItem::OfItem(*item));
    m_ScrollView->SetData(std::move(entries), true);
    SetShown(m_EmptyObject, m_Candidates.empty());
}

void CUIItemEnchant::OnClickFilter() {
    CUIManager::Instance().GetUI<CUIFilterEquipmentPopup>()->Open(
        CFilterResult::UI_FILTER_POPUP_TYPE::EQUIP_ENCHANT, m_FilterResult, Guard([this](Shared<CFilterResult> result) {
            // A null result leaves the filter and the list as they were.
            if (!result) return;
            m_FilterResult = result;
            SetShown(m_FilterOnObject, m_FilterResult->IsFillteringNew());
            // The new filter is kept even without a target; the next SetItem will build its list
            // with it.
            if (!m_TargetItem) return;
            BuildCandidates();
            Refresh();
        }));
}

// Copies the current lock state from the bag into the candidates. It runs before a tap or an auto
// select is judged; a candidate no longer in the bag keeps its last known flag.
void CUIItemEnchant::RefreshLocks() {
    // A spare's card can lock it while the list stands.
    for (EnchantMaterial& candidate : m_Candidates) {
        if (const Shared<CItem> item = CPlayer::ItemInventory().GetItem(candidate.UID))
            candidate.IsLocked = item->IsLock;
    }
}

// The pointer leads into m_Candidates, so it must not be held across BuildCandidates or Close,
// which empty that vector. Null means the stack is not in the current list.
const EnchantMaterial* CUIItemEnchant::CandidateOf(int64_t uid) const {
    const auto found = std::ranges::find(m_Candidates, uid, &EnchantMaterial::UID);
    return found == m_Candidates.end() ? nullptr : &*found;
}

// Redraws the whole panel from m_Selection and the target. The derived members are reset and
// counted anew each time, so calling it twice gives the same result.
void CUIItemEnchant::Refresh() {
    if (!m_TargetItem) return;
    m_MaterialDic.clear();
    m_nAddExp = 0;
    for (const EnchantSelection::Entry& entry : m_Selection.Entries()) {
        m_MaterialDic[entry.UID] = entry.Count;
        // A stack that has left the bag since it was chosen gives nothing.
        if (CPlayer::ItemInventory().GetItem(entry.UID)) m_nAddExp += entry.UnitExp * entry.Count;
    }
    UpdateSlider(m_TargetItem->EnchantExp, m_nAddExp, false);

    // The first call yields the level and price after the chosen stacks are spent, the second the
    // level the piece has now. Nothing on the item is changed by the preview.
    const EnchantProgress after = m_TargetItem->GetEnchantLevel(m_TargetItem->EnchantExp, m_nAddExp);
    const int before = m_TargetItem->GetEnchantLevel(m_TargetItem->EnchantExp);
    m_nPrice = after.Price;
    const auto& options = m_TargetItem->m_MainOptionList;
    // Text lines beyond the piece's main options are hidden: with four lines and two options, the
    // last two go dark.
    for (size_t i = 0; i < m_ItemStatTexts.size(); ++i) {
        const bool shown = i < options.size();
        m_ItemStatTexts[i]->GetNode()->SetActive(shown);
        if (!shown) continue;
        Shared<CItemMainOption> changed;
        // A null change means the line shows the present value alone. A preview is built only if
        // the level really moves, so experience that stays within the level shows no stat change.
        if (after.Level != before && after.Level != 0) {
            changed = MakeShared<CItemMainOption>(options[i]->ID(), m_TargetItem->GetEnchantFactor(after.Level),
                                                  m_TargetItem->GetBreakLimitFactor(m_TargetItem->BreakLimitCount));
        }
        m_ItemStatTexts[i]->SetChangeData(options[i], changed);
    }

    m_Price->SetText(Format("{0:N0}", m_nPrice));
    m_Price->SetColor(PriceColor(m_nPrice));

    // The finest gear at its last level has nothing left to take; reforging is what comes next.
    const bool complete = m_TargetItem->EnchantLevel >= m_nItemMaxLevel && m_TargetItem->BasicStar() == 6 &&
                          m_TargetItem->ItemGrade() == ITEM_GRADE::IG_UNIQUE;
    // The material area and the completion text exclude each other. UpdateSlots is skipped for a
    // complete piece, since its slots are out of sight.
    SetShown(m_MaterialObject, !complete);
    SetShown(m_DescObject, complete);
    if (complete) {
        m_SmeltingCount->SetText(Format(GetML("SYS_EQUIP_ENCHANT_COMPLETE_DESC_01"), m_TargetItem->SmeltingCount,
                                        CItem::MAX_ITEM_SMELTING_COUNT));
    } else {
        UpdateSlots();
        m_MaterialCountText->SetText(Format("{0}/{1}", m_Selection.Entries().size(), MAX_SLOT_COUNT));
    }
    // Gold is not considered here: a price out of reach turns red, and the tap is answered with a
    // message in OnClickEnchant.
    m_ButtonEnchant->SetInteractable(!m_Selection.Entries().empty());
}

void CUIItemEnchant::UpdateSlots() {
    // Sorts a copy, so the order in which the player chose the stacks is kept in m_Selection.
    std::vector<EnchantSelection::Entry> chosen = m_Selection.Entries();
    std::ranges::stable_sort(chosen, [](const EnchantSelection::Entry& a, const EnchantSelection::Entry& b) {
        // Enchant materials come first, then equipment from the lowest grade up. The stable sort
        // leaves equals in the order they were chosen.
        if (a.IsEnchantMaterial != b.IsEnchantMaterial) return a.IsEnchantMaterial;
        return a.Grade < b.Grade;
    });
    std::vector<Shared<CUIDisplayItem>> slots;
    std::vector<int64_t> uids;
    for (const EnchantSelection::Entry& entry : chosen) {
        const Shared<CItem> item = CPlayer::ItemInventory().GetItem(entry.UID);
        if (!item) continue;
        Shared<CUIDisplayItem> slot = CUIDisplayItem::OfMaterial(item->ID(), entry.Count, false);
        // OnClickMaterialSlot finds the stack to take from by this UID, so a slot without it could
        // not be emptied.
        slot->m_nItemUID = entry.UID;
        slot->m_bVisibleCount = item->ItemType() != ITEM_TYPE::IT_EQUIP;
        slots.push_back(std::move(slot));
        uids.push_back(entry.UID);
    }
    // Pads the row with null entries: three chosen stacks leave five free slots. The slot handlers
    // therefore test for a null entry.
    slots.resize(MAX_SLOT_COUNT);
    m_RegisterItemList = std::move(slots);
    m_MaterialScrollView->SetData(m_RegisterItemList, false, false);
    m_ScrollView->SelectItems(uids);
}

// Draws the bars and level texts for exp plus addExp. The preview uses both bars, one for what the
// piece has and one for what it would reach; the run after an enchant uses the before bar alone.
void CUIItemEnchant::UpdateSlider(int exp, int addExp, bool endAnimation) {
    const EnchantProgress reached = m_TargetItem->GetEnchantLevel(exp, addExp);
    if (endAnimation) {
        m_ExpBeforeSlider->GetNode()->SetActive(true);
        // The floor of 1 keeps the bar from getting an empty range when RequireExp is 0.
        m_ExpBeforeSlider->SetMaxValue(float(std::max(reached.RequireExp, 1)));
        m_ExpBeforeSlider->SetValueWithoutNotify(float(reached.RemainExp));
        m_ExpAfterSlider->SetValueWithoutNotify(0);
    } else {
        m_ExpAfterSlider->SetMaxValue(float(std::max(reached.RequireExp, 1)));
        // At the last level there is no further step to preview, so the before bar is set to the
        // full requirement and the after bar to zero.
        if (reached.Level >= m_nItemMaxLevel) {
            m_ExpAfterSlider->SetValueWithoutNotify(0);
            m_ExpBeforeSlider->GetNode()->SetActive(true);
            m_ExpBeforeSlider->SetMaxValue(float(std::max(reached.RequireExp, 1)));
            m_ExpBeforeSlider->SetValueWithoutNotify(float(reached.RequireExp));
        } else if (reached.Level == m_TargetItem->EnchantLevel) {
            m_ExpAfterSlider->SetValueWithoutNotify(float(reached.RemainExp));
            const EnchantProgress now = m_TargetItem->GetEnchantLevel(exp, 0);
            m_ExpBeforeSlider->GetNode()->SetActive(true);
            m_ExpBeforeSlider->SetMaxValue(float(std::max(now.RequireExp, 1)));
            m_ExpBeforeSlider->SetValueWithoutNotify(float(now.RemainExp));
        } else {
            // A new level starts its own count, so the old progress has no place on this scale and
            // its bar is hidden.
            m_ExpAfterSlider->SetValueWithoutNotify(float(reached.RemainExp));
            m_ExpBeforeSlider->GetNode()->SetActive(false);
        }
    }
    m_CurrentLevelText->SetText(Format(GetML("SYS_COMMON_LEVELTXT"), reached.Level));
    m_CurrentExpText->SetText(Format("{0}", int(m_ExpAfterSlider->Value())));
    // Compared with the item's stored level: reaching 7 from 5 gives "(+2)", and no gain clears
    // the text.
    const int gain = reached.Level - m_TargetItem->EnchantLevel;
    m_AddLevelText->SetText(gain > 0 ? Format("(+{0})", gain) : std::string());
    m_NextExpText->SetText(Format("/{0}", int(m_ExpAfterSlider->MaxValue())));
}

// Adds from the tapped stack. Locks are read again first, because the piece's card may have
// changed them since the list was built. Refresh runs even after a refusal.
void CUIItemEnchant::OnClickItemSlot(const Shared<CUIDisplayItem>& entry) {
    if (!entry) return;
    RefreshLocks();
    const EnchantMaterial* material = CandidateOf(entry->m_nItemUID);
    if (!material) return;
    if (material->IsLocked) return Toast("SYS_ITEMLOCK_ERROR_02");
    if (!m_Selection.AddMaterial(*material)) {
        // A held stack stops adding at the first refusal, rather than repeating it.
        if (const auto refusal = m_Selection.AddRefusal(material->UID)) {
            Toast(*refusal);
            m_ScrollView->StopLongPress();
        }
    }
    Refresh();
}

void CUIItemEnchant::OnClickMaterialSlot(const Shared<CUIDisplayItem>& entry) {
    if (!entry) return;
    m_Selection.RemoveMaterial(entry->m_nItemUID);
    Refresh();
}

void CUIItemEnchant::OnLongClickItemSlot(const Shared<CUIDisplayItem>& entry) {
    if (!entry) return;
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(entry->m_nItemUID);
    // Anything but equipment is treated as another tap, which is how a held stack goes on being
    // added. For equipment the press is stopped before the card opens, so it does not keep firing
    // behind it.
    if (!item || item->ItemType() != ITEM_TYPE::IT_EQUIP) return OnClickItemSlot(entry);
    m_ScrollView->StopLongPress();
    CUIManager::Instance().GetUI<CUIItemInfoPopup>()->Open(entry);
}

void CUIItemEnchant::OnLongClickMaterialSlot(const Shared<CUIDisplayItem>& entry) {
    if (!entry) return;
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(entry->m_nItemUID);
    if (!item || item->ItemType() != ITEM_TYPE::IT_EQUIP) return OnClickMaterialSlot(entry);
    m_MaterialScrollView->StopLongPress();
    const auto popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    popup->Open(item, nullptr, false, false);
    popup->SetActiveButtonRoot(false);
}

// Passes the candidates in their own order together with the player's order switch; locks are
// refreshed first so that the choice rests on current flags.
void CUIItemEnchant::OnClickAuto() {
    if (m_Candidates.empty()) return;
    RefreshLocks();
    if (const auto message = m_Selection.AutoSelect(m_Candidates, m_bOderBy)) Toast(*message);
    Refresh();
}

// Saves the switch for the next auto select. The stacks already chosen are not touched.
void CUIItemEnchant::OnClickChangeAutoMaterialItemOrder() {
    m_bOderBy = !m_bOderBy;
    Preferences().SetInt(OrderPreference, m_bOderBy ? 1 : 0);
    SetShown(m_OnOrderByObject, m_bOderBy);
    Toast(m_bOderBy ? "SYS_ENCHANT_ASCENDING" : "SYS_ENCHANT_DESCENDING");
}

// Pieces that have begun their singularity, or are ready to, are skipped. When no neighbour is
// found the panel stays on the present piece.
void CUIItemEnchant::MoveItem(int step) {
    if (!m_TargetItem) return;
    const Shared<CItem> next = Neighbour(*m_TargetItem, step, [](const CItem& piece) {
        return piece.SingularityStep == 0 && !piece.IsSingularityActivate();
    });
    if (next) SetGrowthItem(next->UID);
}

// Sends the chosen stacks, then plays the result. The windows are locked from just before the
// request until the new state is drawn, so every way out after the lock has to unlock them.
Routine CUIItemEnchant::OnClickEnchant() {
    if (!m_TargetItem || m_Selection.Entries().empty()) co_return;
    if (!CPlayer::IsEnoughGold(m_nPrice)) {
        Toast("SYS_ERROR_TOOLTIP003");
        co_return;
    }

    CWebREQ_ItemEnchant request;
    request.ItemUID = std::to_string(m_nTargetItemUID);
    for (const auto& [uid, count] : m_MaterialDic) request.ItemList.emplace_back(uid, count);
    // Copied before the wait, because a Refresh in the meantime would overwrite the member.
    const int addExp = m_nAddExp;

    m_Growth->LockAllWindows();
    const auto answer = co_await CNetwork::Request(std::move(request));
    // On failure the selection is left as it was, so the player can try again.
    if (!answer || !answer->Item) {
        m_Growth->UnLockAllWindows();
        co_return;
    }

    // The bar runs from where the item stood to where it stands now.
    const int exp = answer->Item->Exp;
    // With 1500 returned, 400 added and a total need of 1300, the bar starts at 1100 and stops at
    // 1300 rather than running past the last level.
    const int from = exp - addExp;
    const int to = std::min(exp, m_nTotalNeedExp);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Equip_Enchant");
    m_MaterialScrollView->ShowEffect();
    if (m_ExpGageEffectObject) m_ExpGageEffectObject->SetActive(true);
    // The experience counts up evenly over a second, every whole value drawn as it is reached.
    co_await Tweens::Value(GetNode(), float(from), float(to), 1.0f,
                           Guard([this](float value) { UpdateSlider(int(value), 0, true); }))
        .SetEase(Ease::Linear);
    // Draws the exact end value, whatever whole number the animation drew last.
    UpdateSlider(to, 0, true);
    AnswerSteps::RefreshTopBar();
    // The end effect plays on by itself; the windows are free again while it does.
    Run(PlayEnchantEnd());
    // Loading the piece again empties the selection and lists the bag anew, so spent stacks
    // disappear from both lists.
    const int64_t uid = answer->Item->ItemUID;
    SetItem(uid);
    if (m_ExpGageEffectObject) m_ExpGageEffectObject->SetActive(false);

    // A piece that has just become ready for its singularity is handed to the window, which swaps
    // this panel for the activation one. The windows stay locked through the two seconds before
    // that.
    if (m_TargetItem && m_TargetItem->IsSingularityActivate()) {
        co_await WaitSeconds(2);
        Toast("SYS_MSG_SINGULAR_ACENDENT");
        SetGrowthItem(uid);
    }
    m_Growth->UnLockAllWindows();
}

Routine CUIItemEnchant::PlayEnchantEnd() {
    if (m_EnchantEndEffectObject) {
        // Switching off and on again restarts an effect that may still be active from the last
        // enchant.
        m_EnchantEndEffectObject->SetActive(false);
        m_EnchantEndEffectObject->SetActive(true);
    }
    // Lines that Refresh hid for want of an option are passed over.
    for (const Handle<CUIItemStatText>& line : m_ItemStatTexts) {
        if (line->GetNode()->IsActiveInTree()) line->SetShowEffect();
    }
    // The stats light up first; the word of success follows them.
    co_await WaitSeconds(0.75f);
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_ENCHANT_TOOLTIP_01"));
}
