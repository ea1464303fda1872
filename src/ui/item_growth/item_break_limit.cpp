/*
 * Lets the player choose what pays for a breakthrough, previews the outcome and sends the request.
 * `m_MaterialDic` is the one source of the choice: a tap on the list or on a place changes it,
 * then `UpdateBreakLimitAddCount` derives levels, options and price from it, and
 * `UpdateScrollList` redraws the places and the list's marks. Whoever changes the choice has to
 * run both. `SetItem` starts over with an empty choice, both for a new piece and after a finished
 * breakthrough, and `OnClickEnchant` turns the choice into the request.
 */
#include "ui/item_growth/item_break_limit.h"

#include "assets/sound_manager.h"
#include "data/items/item_growth_tables.h"
#include "engine/ui/text.h"
#include "features/tutorial/tutorial_manager.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/messages/answer_steps.h"
#include "player/messages/item_growth_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/pointer_down_up_handler.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/lists/item_scroll_view.h"
#include "ui/lists/item_scroll_view_legacy.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/option_lines.h"
#include "ui/thumbnails/set_option_text.h"

#include <tuple>

namespace {

using enum ITEM_SUB_TYPE;

// Relies on the armour types standing together in the enum, with the helmet first and the shoes
// last.
bool IsArmour(ITEM_SUB_TYPE type) { return type >= ITS_EQUIP_HELMET && type <= ITS_EQUIP_SHOES; }

/// What may pay for the item's breakthrough: breakthrough materials of its grade, and free spares of its family.
bool IsCandidate(const CItem& candidate, const CItem& target) {
    if (candidate.UID == target.UID) return false;
    const int family = target.Templet->BreakLimitGroupID;
    // Locked spares pass here on purpose: they are listed last, and `OnClickMultiItemSlot` refuses
    // them with a message.
    if (candidate.ItemType() == ITEM_TYPE::IT_EQUIP)
        return candidate.Templet->BreakLimitGroupID == family && !candidate.IsEquippingItem() &&
               !candidate.IsPVPEquip();
    const ITEM_SUB_TYPE type = candidate.ItemSubType();
    // The general material fits any piece, the armour material only a target from helmet to shoes.
    if (type != ITS_MATERIAL_EQUIP_BREAKLIMIT &&
        !(type == ITS_MATERIAL_ARMOR_BREAKLIMIT && IsArmour(target.ItemSubType())))
        return false;
    // Below unique, any material up to rare will do; from unique upwards the grades must be equal.
    // A unique material therefore does not fit a rare piece, nor a rare material a unique one.
    const bool grade = target.ItemGrade() < ITEM_GRADE::IG_UNIQUE ? candidate.ItemGrade() <= ITEM_GRADE::IG_RARE
                                                                  : candidate.ItemGrade() == target.ItemGrade();
    // Group 0 marks a material that is not tied to a family.
    const int group = candidate.Templet->BreakLimitGroupID;
    return grade && (group == 0 || group == family);
}

}  // namespace

void CUIBreakLimitMaterial::OnCreated() {
    Behaviour::OnCreated();
    m_Button = GetNode()->GetComponent<CUIButton>();
    m_Handler = GetNode()->GetComponent<CPointerDownUpHandler>();
}

void CUIBreakLimitMaterial::Set(const Shared<CUIDisplayItem>& entry) {
    if (!entry) return Reset();
    m_bSet = true;
    m_ItemUID = entry->m_nItemUID;
    m_Thumbnail->GetNode()->SetActive(true);
    if (const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_ItemUID)) m_Thumbnail->SetData(item);
    // Materials show the units chosen; a spare piece is always one.
    m_Thumbnail->SetShowCount(entry->m_bVisibleCount);
    // A spare stops here, so no count is written on its thumbnail.
    if (!entry->m_bVisibleCount) return;
    if (entry->m_bVisibleUseCount)
        m_Thumbnail->SetUseCount(entry->m_nUseCount, entry->m_nCount);
    else
        m_Thumbnail->SetCount(entry->m_nCount);
}

void CUIBreakLimitMaterial::Reset() {
    m_bSet = false;
    m_ItemUID = 0;
    m_Thumbnail->GetNode()->SetActive(false);
    ShowEffect(false);
}

void CUIBreakLimitMaterial::ShowEffect(bool show) {
    // Because of `m_bSet`, `OnClickEnchant` can call this on every place and only the filled ones
    // light up.
    if (m_MeterialMoveEffectObject) m_MeterialMoveEffectObject->SetActive(show && m_bSet);
}

void CUIItemBreakLimit::OnCreated() {
    CUIItemGrowthPanel::OnCreated();
    Init();
}

void CUIItemBreakLimit::Init() {
    // Both `OnCreated` and `SetItem` come through here, whichever runs first; the flag keeps the
    // callbacks from being bound twice.
    if (m_bInit) return;
    m_bInit = true;
    m_ScrollView->MultiSelect = true;
    m_ScrollView->OnClickAction = Guard([this](const Shared<CUIDisplayItem>& entry) { OnClickMultiItemSlot(entry); });
    m_ScrollView->OnLongPressAction =
        Guard([this](const Shared<CUIDisplayItem>& entry) { OnLongPushItemInfo(entry ? entry->m_nItemUID : 0); });
    for (int slot = 0; slot < std::ssize(m_RegisterMaterials); ++slot) {
        // `slot` is captured by value, so each callback keeps its own index after the loop has
        // moved on.
        m_RegisterMaterials[slot]->m_OnClick = Guard([this, slot] { OnClickRegisterMaterialSlot(slot); });
        m_RegisterMaterials[slot]->m_OnLongPush = Guard([this, slot] { OnLongPushSlotInfo(slot); });
    }
}

void CUIItemBreakLimit::Open(int64_t itemUID) {
    CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::ITEM_BREAK_LIMIT);
    Show(true);
    SetItem(itemUID);
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
}

void CUIItemBreakLimit::Close() {
    m_MaterialDic.clear();
    if (m_ScrollView) m_ScrollView->Release();
    for (const Handle<CUIBreakLimitMaterial>& slot : m_RegisterMaterials) slot->Reset();
    Show(false);
}

void CUIItemBreakLimit::SetGrowthItem(int64_t itemUID) {
    if (!m_Growth) return;
    m_Growth->SetCurrentTab(CUIItemGrowth::ITEM_GROWTH_TABTYPE::BREAK);
    m_Growth->SetItem(itemUID);
}

void CUIItemBreakLimit::SetItem(int64_t itemUID) {
    Init();
    m_TargetItem = CPlayer::ItemInventory().GetItem(itemUID);
    // `m_TargetItem` is already null at this point, which the other methods test before they use
    // the piece.
    if (!m_TargetItem) return;
    ItemUID = itemUID;
    ItemID = m_TargetItem->ID();
    m_ItemThumbnail->SetData(m_TargetItem);
    const bool worn = m_TargetItem->CharacterUID != 0;
    SetShown(m_LeftMoveObject, worn);
    SetShown(m_RightMoveObject, worn);

    const bool open = m_TargetItem->BreakLimitEnable();
    // Emptied before the two updates below, which would otherwise count the last piece's materials
    // towards this one.
    m_MaterialDic.clear();
    FillCandidates();
    for (const Handle<Node>& mark : m_MaxValueObjs) SetShown(mark, !open);
    if (open) SetShown(m_MaterialRoot, true);
    m_ResultBreakCount->GetNode()->SetActive(open);
    // For a piece that can go no further this is what disables the button, as
    // `UpdateBreakLimitAddCount` leaves it alone then. For an open piece that method switches it
    // off again until something is chosen.
    m_ButtonBreakLimit->SetInteractable(open);
    m_bInteractable = true;
    UpdateBreakLimitAddCount();
    UpdateScrollList();
}

void CUIItemBreakLimit::FillCandidates() {
    SharedItems candidates =
        CPlayer::ItemInventory().Where([&](const CItem& item) { return IsCandidate(item, *m_TargetItem); });
    // Unlocked first; materials before equipment; then by the list's keys, the enchant level leading, all descending.
    using Sort = CUIItemScrollView_Legacy::UI_ITEM_SORT;
    // Tuples compare from left to right, so a later key matters only when all before it are equal.
    // The lock is negated because true ranks above false: in descending order the unlocked items
    // come first.
    const auto keys = [](const CItem& item) {
        const auto value = [&](Sort sort) { return CUIItemScrollView_Legacy::GetSortValue(item, sort); };
        return std::tuple(!item.IsLock, int(item.ItemSubType()), value(Sort::ENHANCE), value(Sort::STAR),
                          value(Sort::GRADE), int(item.BreakLimitCount), value(Sort::TIME));
    };
    // The swapped arguments make the order descending; being stable, the sort leaves equal items
    // in inventory order.
    std::ranges::stable_sort(candidates,
                             [&](const Shared<CItem>& a, const Shared<CItem>& b) { return keys(*b) < keys(*a); });
    std::vector<Shared<CUIDisplayItem>> entries;
    for (const Shared<CItem>& item : candidates) entries.push_back(CUIDisplayItem::OfItem(*item));
    // The added entries are null and draw as blanks: 2 lines of 5 make 10 of them. A negative
    // setting counts as 0, and taps on null entries are ignored.
    entries.resize(entries.size() + size_t(std::max(m_FillEmptyLine, 0) * m_ScrollView->CountPerLine()));
    m_ScrollView->SetData(std::move(entries), true);
    // Asks `candidates` and not the entries, which have been moved away and could have held
    // nothing but blanks.
    SetShown(m_ItemListRoot, !candidates.empty());
    SetShown(m_NoneListRoot, candidates.empty());
}

// The pointer leads into `m_MaterialDic` and is valid only until an entry is added or erased. Null
// means the stack is not chosen.
int* CUIItemBreakLimit::CountOf(int64_t uid) {
    const auto found = std::ranges::find(m_MaterialDic, uid, &std::pair<int64_t, int>::first);
    return found == m_MaterialDic.end() ? nullptr : &found->second;
}

bool CUIItemBreakLimit::EnableAddMaterial() const {
    // Uses the count from the last `UpdateBreakLimitAddCount`, so that has to run after each
    // change of the choice. A piece at 3 with 1 level added stands at the limit of 4 and takes no
    // more.
    return m_TargetItem && m_TargetItem->BreakLimitEnable() &&
           m_nAddBreakCount + m_TargetItem->BreakLimitCount < BreakLimitRules::MAX_COUNT;
}

std::vector<BreakLimitMaterial> CUIItemBreakLimit::ChosenMaterials() const {
    std::vector<BreakLimitMaterial> materials;
    for (const auto& [uid, count] : m_MaterialDic) {
        const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
        // A stack that has left the inventory since it was chosen adds nothing.
        if (!item) continue;
        materials.push_back({count, item->BreakLimitCount, item->EnchantLevel, item->SmeltingCount});
    }
    return materials;
}

void CUIItemBreakLimit::OnClickMultiItemSlot(const Shared<CUIDisplayItem>& entry) {
    if (!entry) return;
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(entry->m_nItemUID);
    if (!item) return;
    // The choice stays as it was; the list is only given its marks again.
    if (item->IsLock) {
        Toast("SYS_ITEMLOCK_ERROR_02");
        return UpdateScrollList();
    }

    // A second tap means different things: a spare is taken out again, while a material gives one
    // more unit, up to the stack's quantity. With 3 of 3 units chosen, a further tap changes
    // nothing.
    if (int* count = CountOf(item->UID)) {
        if (item->ItemType() == ITEM_TYPE::IT_EQUIP) {
            std::erase_if(m_MaterialDic, [&](const auto& chosen) { return chosen.first == item->UID; });
        } else if (!EnableAddMaterial()) {
            Toast("SYS_BREAKLIMIT_MAX_COUNT");
        } else if (*count < item->Quantity) {
            ++*count;
        }
    } else if (!EnableAddMaterial()) {
        Toast("SYS_BREAKLIMIT_MAX_COUNT");
    } else if (std::ssize(m_MaterialDic) < m_nSlotCount) {
        m_MaterialDic.emplace_back(item->UID, 1);
    }
    UpdateBreakLimitAddCount();
    UpdateScrollList();
}

void CUIItemBreakLimit::OnClickRegisterMaterialSlot(int slot) {
    if (!m_bInteractable || slot < 0 || slot >= std::ssize(m_RegisterMaterials)) return;
    const Handle<CUIBreakLimitMaterial>& place = m_RegisterMaterials[slot];
    if (!place->IsSet()) return;
    const int64_t uid = place->ItemUID();
    // Gives back one unit and drops the entry at zero, so that no chosen stack has a count below
    // 1: 2 becomes 1 and stays, 1 becomes 0 and goes. The places behind it then move up when they
    // are refilled.
    if (int* count = CountOf(uid); count && --*count < 1)
        std::erase_if(m_MaterialDic, [&](const auto& chosen) { return chosen.first == uid; });
    UpdateBreakLimitAddCount();
    UpdateScrollList();
}

void CUIItemBreakLimit::OnLongPushTargetItemInfo() {
    if (!m_bInteractable || !m_TargetItem) return;
    const auto popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    popup->Open(m_TargetItem, nullptr, true, false);
    popup->ShowDisabledButtons();
}

void CUIItemBreakLimit::OnLongPushSlotInfo(int slot) {
    if (!m_bInteractable || slot < 0 || slot >= std::ssize(m_RegisterMaterials)) return;
    const Handle<CUIBreakLimitMaterial>& place = m_RegisterMaterials[slot];
    if (!place->IsSet()) return;
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(place->ItemUID());
    if (!item) return;
    const auto popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    // Materials have no equipment card and are shown through a display entry instead.
    if (item->ItemType() != ITEM_TYPE::IT_EQUIP) return popup->Open(CUIDisplayItem::OfItem(*item));
    popup->Open(item, nullptr, true, false);
    popup->ShowDisabledButtons();
}

void CUIItemBreakLimit::OnLongPushItemInfo(int64_t uid) {
    if (!m_bInteractable) return;
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
    if (!item) return;
    const auto popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    if (item->ItemType() != ITEM_TYPE::IT_EQUIP) return popup->Open(CUIDisplayItem::OfItem(*item), {}, true);
    // A spare locked from its card cannot pay any more: it leaves its place as if it had been tapped there.
    popup->m_OnLockEquipItem = Guard([this, popup, uid] {
        popup->CloseUI();
        // Read again by UID, since the lock may have changed while the card was open. Unlocking a
        // piece takes nothing out of the choice.
        const Shared<CItem> locked = CPlayer::ItemInventory().GetItem(uid);
        if (locked && locked->IsLock && CountOf(uid))
            std::erase_if(m_MaterialDic, [&](const auto& chosen) { return chosen.first == uid; });
        // The lock is the first sort key, so the list is rebuilt. This comes before
        // `UpdateScrollList`, which puts the marks on the new entries.
        FillCandidates();
        UpdateBreakLimitAddCount();
        UpdateScrollList();
    });
    popup->Open(item, nullptr, true, true);
    popup->ShowDisabledButtons();
}

void CUIItemBreakLimit::UpdateBreakLimitAddCount() {
    if (!m_TargetItem) return;
    const bool open = m_TargetItem->BreakLimitEnable();
    // The levels the choice adds, which `EnableAddMaterial` and everything below build on.
    m_nAddBreakCount = open ? BreakLimitRules::AddedCount(ChosenMaterials()) : 0;
    if (open) m_ButtonBreakLimit->SetInteractable(!m_MaterialDic.empty());

    const int count = m_TargetItem->BreakLimitCount;
    // A spare can bring more levels than there is room for: a piece at 3 with 2 added would come
    // to 5 and is held at 4. Text, options and price all use this capped count.
    const int reached = std::min(m_nAddBreakCount + count, BreakLimitRules::MAX_COUNT);
    const std::string shown =
        m_nAddBreakCount != 0 ? Format("<color=#6491ee>{0}</color>", reached) : Format("{0}", reached);
    m_ResultBreakCount->SetText(Format("{0}/{1}", shown, BreakLimitRules::MAX_COUNT));
    m_MaterialCount->SetText(Format("{0}/{1}", m_MaterialDic.size(), m_nSlotCount));
    m_ItemThumbnail->SetBreakLimitMark(reached);

    const auto& options = m_TargetItem->m_MainOptionList;
    // Rows without an option are hidden, and options beyond the last row are not shown.
    for (size_t i = 0; i < m_ChangeOptionTexts.size(); ++i) {
        const bool shown = i < options.size();
        m_ChangeOptionTexts[i]->GetNode()->SetActive(shown);
        if (!shown) continue;
        Shared<CItemMainOption> changed;
        // With nothing added `changed` stays null, so the row has no second value to compare.
        // Otherwise only the breakthrough factor is taken at the new count; the enchant and
        // singularity factors stay as they are, so the difference shown comes from the
        // breakthrough alone.
        if (m_nAddBreakCount >= 1) {
            changed = MakeShared<CItemMainOption>(
                options[i]->ID(), m_TargetItem->GetEnchantFactor(m_TargetItem->EnchantLevel),
                m_TargetItem->GetBreakLimitFactor(reached), m_TargetItem.Get(),
                m_TargetItem->GetSingularityFactor(m_TargetItem->SingularityStep, m_TargetItem->SingularityLevel));
        }
        m_ChangeOptionTexts[i]->SetChangeData(options[i], changed);
    }

    // The unique options and the set bonus as they will stand at the count reached.
    if (m_UniqueOption) {
        const bool unique = !m_TargetItem->m_UniqueOptionList.empty();
        m_UniqueOption->GetNode()->SetActive(unique);
        // At count 0 the options are shown as they stand, from 1 on as they will be at `reached`.
        if (unique && reached < 1)
            m_UniqueOption->SetData(m_TargetItem);
        else if (unique)
            m_UniqueOption->SetNextData(m_TargetItem, reached);
    }
    if (m_SetOptionText) {
        const bool set = m_TargetItem->SetOptionID() > 0;
        m_SetOptionText->GetNode()->SetActive(set);
        if (set) m_SetOptionText->SetData(m_TargetItem, nullptr, reached, false);
    }

    const auto prices =
        ItemGrowthTables::Instance().GetBreakLimitTemplet(m_TargetItem->BasicStar(), m_TargetItem->ItemGrade());
    // Priced from the present count to the capped one: a piece at 1 with 2 added is priced from 1
    // to 3. Without a table entry the price is 0.
    m_nPrice = prices ? BreakLimitRules::Price(prices->PriceArr, count, reached) : 0;
    m_Price->SetText(Format("{0:N0}", m_nPrice));
    // The colour is only a hint; `OnClickEnchant` checks the gold again before it sends.
    m_Price->SetColor(CPlayer::IsEnoughGold(m_nPrice) ? Color::White : Color::FromRgb(0xFC3A3A));
}

void CUIItemBreakLimit::UpdateScrollList() {
    m_RegisterItemList.clear();
    m_UIDSet.clear();
    std::vector<int64_t> uids;
    for (const auto& [uid, count] : m_MaterialDic) {
        const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
        if (!item) continue;
        Shared<CUIDisplayItem> slot = CUIDisplayItem::OfMaterial(item->ID(), count, false);
        slot->m_nItemUID = uid;
        // Decides in `CUIBreakLimitMaterial::Set` whether units are written on the place.
        slot->m_bVisibleCount = item->ItemType() != ITEM_TYPE::IT_EQUIP;
        m_RegisterItemList.push_back(std::move(slot));
        m_UIDSet.insert(uid);
        uids.push_back(uid);
    }
    // Place i shows the i-th chosen stack, and the rest are emptied, which also clears a place
    // whose stack was just taken out.
    for (size_t i = 0; i < m_RegisterMaterials.size(); ++i) {
        if (i < m_RegisterItemList.size())
            m_RegisterMaterials[i]->Set(m_RegisterItemList[i]);
        else
            m_RegisterMaterials[i]->Reset();
    }
    m_ScrollView->SelectItems(uids);
}

void CUIItemBreakLimit::MoveItem(int step) {
    if (!m_TargetItem) return;
    // No filter is passed, so the arrows also stop at pieces that have reached their limit.
    if (const Shared<CItem> next = Neighbour(*m_TargetItem, step)) {
        SetItem(next->UID);
        // Tells the surrounding window as well, so that it stays on this tab with the same piece.
        SetGrowthItem(next->UID);
    }
}

Routine CUIItemBreakLimit::OnClickEnchant() {
    if (!m_TargetItem || m_MaterialDic.empty() || !m_bInteractable) co_return;
    if (!CPlayer::IsEnoughGold(m_nPrice)) {
        Toast("SYS_ERROR_TOOLTIP003");
        co_return;
    }
    // Asked before anything is sent or locked: a no leaves the choice untouched.
    if (BreakLimitRules::IsWasteful(m_TargetItem->BreakLimitCount, ChosenMaterials())) {
        const auto box = CUIMessageBox::QuestionMessage(GetML("SYS_BREAK_LIMIT"), GetML("SYS_BREAKLIMIT_TOOLTIP_01"));
        if (!co_await box->ResultButton()) co_return;
    }

    CWebREQ_ItemBreakLimit request;
    request.ItemUID = std::to_string(ItemUID);
    // The request lists units, not stacks, so a UID is repeated for each one: 2 of A and 1 of B go
    // out as A, A, B.
    for (const auto& [uid, count] : m_MaterialDic) {
        for (int unit = 0; unit < count; ++unit) request.ItemList.push_back(std::to_string(uid));
    }
    for (const Handle<CUIBreakLimitMaterial>& slot : m_RegisterMaterials) slot->ShowEffect(true);
    // While the answer is awaited this blocks a second request, taps on the places and the item
    // cards.
    m_bInteractable = false;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer || !answer->Item) {
        // On failure the glow goes out and the choice is kept, so the player can try again.
        for (const Handle<CUIBreakLimitMaterial>& slot : m_RegisterMaterials) slot->ShowEffect(false);
        m_bInteractable = true;
        co_return;
    }

    // Held through the whole show, about 2.4 seconds of waits (0.2 + 1.0 + 1.2), and released
    // below once the effects are hidden.
    m_Growth->LockAllWindows();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Equip_Overcome");
    co_await NextFrame();
    co_await WaitSeconds(0.2f);
    if (m_ProgressEffectObject) m_ProgressEffectObject->SetActive(true);
    co_await WaitSeconds(1.0f);
    for (const Handle<CUIBreakLimitMaterial>& slot : m_RegisterMaterials) slot->ShowEffect(false);
    co_await NextFrame();
    if (m_EndEffectObject) m_EndEffectObject->SetActive(true);
    // Done under the end effect, so the new count appears together with it. It reads the piece
    // again, empties the places and makes the tab interactive once more, while the windows are
    // still locked.
    SetItem(answer->Item->ItemUID);
    co_await WaitSeconds(1.2f);
    if (m_ProgressEffectObject) m_ProgressEffectObject->SetActive(false);
    if (m_EndEffectObject) m_EndEffectObject->SetActive(false);
    m_Growth->UnLockAllWindows();
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_BREAKLIMIT_TOOLTIP_03"));
    AnswerSteps::RefreshTopBar();
}
