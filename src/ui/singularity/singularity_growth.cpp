/*
 * Lets the player pick a piece of equipment, see what its singularity step would change, and pay
 * for that step. The list works out which pieces to show and reports the chosen UID through a
 * callback, with 0 for none. The window turns that UID into the item, hands it to the info panel,
 * and sets up materials, price and button from the step's table row. An upgrade asks first, sends
 * the request with the windows locked, plays its effects, and then rebuilds the list, which
 * reports a selection again and so refreshes the rest.
 */
#include "ui/singularity/singularity_growth.h"

#include "assets/sound_manager.h"
#include "data/dungeons/challenge_tables.h"
#include "data/items/item_tables.h"
#include "engine/ui/text.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/messages/answer_steps.h"
#include "player/messages/item_growth_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/controls/toggle.h"
#include "ui/display/filter_options.h"
#include "ui/display/stat_texts.h"
#include "ui/filters/equipment_filter_popup.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/singularity/singularity_options.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/option_lines.h"

#include <algorithm>

namespace {

// The panel and the window both read the step's row here, so the gains shown and the price asked
// come from the same entry. The row depends on the item's kind alone, and callers must handle a
// null one.
Row<CSingularityEquipEnchantTemplet> StepUpRow(const CItem& item) {
    return ChallengeTables::Instance().GetSingularityEquipEnchantTemplet(item.ItemSubType(),
                                                                         SINGULARITY_ENCHANT_TYPE::SET_ENCHANT);
}

// An unset handle is passed over, so callers can switch parts that a layout may not have.
void Show(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// ---- Rules ----

bool SingularityGrowthRules::IsListed(const CItem& item, ITEM_SUB_TYPE kind) {
    using enum ITEM_SUB_TYPE;
    // The order runs from the general rule to the item's own state: equipment only, never the
    // ooparts or exclusive kinds, even when one of those is the kind asked for. ITS_NONE as the
    // kind lets every remaining kind through.
    if (item.ItemType() != ITEM_TYPE::IT_EQUIP) return false;
    if (item.ItemSubType() == ITS_EQUIP_OOPARTS || item.ItemSubType() == ITS_EQUIP_EXCLUSIVE) return false;
    if (kind != ITS_NONE && item.ItemSubType() != kind) return false;
    return item.IsSingularityActivate();
}

std::vector<int64_t> SingularityGrowthRules::ListedItems(ITEM_SUB_TYPE kind, const Shared<CFilterResult>& filter) {
    const SharedItems candidates =
        CPlayer::ItemInventory().Where([kind](const CItem& item) { return IsListed(item, kind); });
    SharedItems ordered = filter ? CFilterResult::GetFilterItemData(filter, candidates) : candidates;
    // Worn pieces come first, and the stable partition keeps the filter's order inside both
    // halves: UIDs 5, 8, 3, 9 with 8 and 9 worn become 8, 9, 5, 3.
    std::ranges::stable_partition(ordered, [](const Shared<CItem>& item) { return item->CharacterUID > 0; });
    std::vector<int64_t> uids;
    uids.reserve(ordered.size());
    for (const auto& item : ordered) uids.push_back(item->UID);
    return uids;
}

CUIEnums::UI_FILTER_POPUP_TYPE SingularityGrowthRules::FilterPopupOf(ITEM_SUB_TYPE kind) {
    return CUtilUI::GetItemSubTypeToPopupType(kind);
}

// ---- The list ----

void CUISingularityItemScrollCell::UpdateContent(const int64_t& uid) {
    // The cell is bound to a UID and looks the item up on each bind, so it draws the item's
    // present state. The UID is kept apart from the item because a click reports it.
    m_nItemUID = uid;
    m_Item = CPlayer::ItemInventory().GetItem(uid);
    if (m_Item) m_ItemSlot->SetData(m_Item);
    m_NameText->SetText(m_Item ? m_Item->Name() : std::string());
    Show(m_SelectedObj, m_ScrollView && m_ScrollView->SelectUID() == uid);
    // Every text line is written, with empty strings where the item has no such option; otherwise
    // a reused cell would keep the stats of the piece it showed before. The value texts may be
    // fewer than the type texts, hence the separate bounds check.
    for (size_t i = 0; i < m_StatTypeText.size(); ++i) {
        const Handle<Text>& type = m_StatTypeText[i];
        const Handle<Text> value = i < m_StatValueText.size() ? m_StatValueText[i] : Handle<Text>();
        std::string typeText, valueText;
        if (m_Item && i < m_Item->m_MainOptionList.size() && m_Item->m_MainOptionList[i]->Templet) {
            const CItemMainOption& option = *m_Item->m_MainOptionList[i];
            switch (option.Templet->OptionType) {
                case ITEM_OPTION_TYPE::IOT_STAT:
                    typeText = CUtilUI::GetStatTypeText(option.Templet->StatType);
                    valueText = CUtilUI::GetStatValue(option);
                    break;
                case ITEM_OPTION_TYPE::IOT_BUFF:
                    // A buff option without its templet leaves both strings empty, so the line is
                    // blank.
                    if (!option.BuffTemplet) break;
                    typeText = CUtilUI::GetStatTypeBuffText(option.BuffTemplet, OPTION_APPLYING_TYPE::OAT_NONE);
                    valueText = CUtilUI::GetStatBuffValue(option.BuffTemplet);
                    break;
                case ITEM_OPTION_TYPE::IOT_CHAIN_DAMAGE:
                    typeText = GetML("SYS_STAT_SKILLCHAIN_DMG");
                    valueText = CUtilUI::GetStatValue(option);
                    break;
                default: break;
            }
        }
        if (type) type->SetText(typeText);
        if (value) value->SetText(valueText);
    }
}

void CUISingularityItemScrollCell::OnClickSelect() {
    // The mark is moved before the click is passed on, so the list already holds the new UID when
    // the click is handled.
    if (m_ScrollView) m_ScrollView->SelectUID(m_nItemUID);
    OnCellClick();
}

void CUISingularityItemScrollCell::OnLongClick() {
    if (!m_Item) return;
    const Handle<CUIItemInfoPopup> popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    if (!popup) return;
    popup->Open(m_Item, nullptr, false, false);
    // The buttons are switched off after opening, which leaves the held piece's popup for reading
    // only.
    popup->SetActiveButtonRoot(false);
}

void CUISingularityItemScrollView::SelectUID(int64_t uid) {
    m_SelectUID = uid;
    // Both the cell that loses the mark and the one that gains it must be redrawn, as each
    // compares its own UID with m_SelectUID when bound.
    UpdateCells();
}

void CUISingularityItemScrollView::Release() {
    CUIReuseScrollView<int64_t>::Release();
    // 0 stands for no selection, so a later list does not start with an old piece marked.
    m_SelectUID = 0;
}

void CUISingularityItemScrollView::InitializeCell(Handle<CUIReuseCell<int64_t>> cell) {
    CUIReuseScrollView<int64_t>::InitializeCell(cell);
    const Handle<CUISingularityItemScrollCell> item = cell.As<CUISingularityItemScrollCell>();
    if (!item) return;
    // Each cell needs its list for reading and setting the selected UID; without it the cell draws
    // no mark.
    item->SetScroll(Handle<CUISingularityItemScrollView>(this));
    // Held, a piece shows its information alone.
    item->OnLongPressAction = [item](int) {
        // The handle is tested when the press happens, since the action may outlive the moment it
        // was set.
        if (item) item->OnLongClick();
    };
}

void CUISingularityGrowthEnhanceEquipList::OnCreated() {
    // The filter result must exist before the first toggle or Open: OnToggle uses it without a
    // null check.
    m_EquipFilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::EQUIP_ALL);
    m_ToggleGroup->InitToggleGroup(Guard([this](int value) { OnToggle(value); }));
}

void CUISingularityGrowthEnhanceEquipList::Open(std::function<void(int64_t)> itemAction) {
    m_ItemAction = std::move(itemAction);
    m_ScrollView->OnClickAction = Guard([this](int64_t uid) { OnClickSlot(uid); });
    Show(m_EquipFilterOnObject, false);
    // The tab is set without notifying, because UpdateUI follows anyway and OnToggle would build
    // the list a second time. The callback is stored above for the same call, which reports the
    // first piece at once.
    m_ToggleGroup->SetIsOnWithoutNotify(int(m_eItemSubType));
    UpdateUI();
}

void CUISingularityGrowthEnhanceEquipList::UpdateUI() {
    const std::vector<int64_t> uids = SingularityGrowthRules::ListedItems(m_eItemSubType, m_EquipFilterResult);
    m_ScrollView->SetData(uids, false, true);
    // A local copy keeps the callable alive while it runs, even if the call leads to Release,
    // which clears the member.
    const auto action = m_ItemAction;
    if (uids.empty()) {
        // UID 0 tells the window that nothing is chosen, so it clears the piece shown before.
        if (action) action(0);
        Show(m_NoneObject, true);
        return;
    }
    // Each rebuild chooses the first piece again, whichever was selected before. SetData and
    // SelectUID do not report to the window themselves here, so the callback is called directly.
    if (action) action(uids.front());
    m_ScrollView->SelectUID(uids.front());
    Show(m_NoneObject, false);
}

void CUISingularityGrowthEnhanceEquipList::OnToggle(int value) {
    // The toggle's value is the ITEM_SUB_TYPE number itself. The same filter result goes on to the
    // new kind, so the filter mark is read again after ClearSetOptionFilter has run.
    m_eItemSubType = ITEM_SUB_TYPE(value);
    m_EquipFilterResult->ClearSetOptionFilter(m_eItemSubType);
    Show(m_EquipFilterOnObject, m_EquipFilterResult->IsFillteringNew());
    UpdateUI();
}

void CUISingularityGrowthEnhanceEquipList::OnClickSlot(int64_t uid) {
    if (const auto action = m_ItemAction) action(uid);
}

void CUISingularityGrowthEnhanceEquipList::OnClickFilter() {
    const Handle<CUIFilterEquipmentPopup> popup = CUIManager::Instance().GetUI<CUIFilterEquipmentPopup>();
    if (!popup) return;
    // The popup gets the current result to start from and answers later through
    // EquipFilterComplete, so the list is not touched here.
    popup->Open(SingularityGrowthRules::FilterPopupOf(m_eItemSubType), m_EquipFilterResult,
                Guard([this](Shared<CFilterResult> result) { EquipFilterComplete(std::move(result)); }));
}

void CUISingularityGrowthEnhanceEquipList::EquipFilterComplete(Shared<CFilterResult> result) {
    // A null result leaves the filter, its mark and the list as they were.
    if (!result) return;
    m_EquipFilterResult = std::move(result);
    Show(m_EquipFilterOnObject, m_EquipFilterResult->IsFillteringNew());
    UpdateUI();
}

void CUISingularityGrowthEnhanceEquipList::Release() {
    // Callback, filter and cells are dropped, but m_eItemSubType stays, so the next Open comes
    // back to the same tab.
    m_ItemAction = {};
    if (m_EquipFilterResult) m_EquipFilterResult->Clear();
    m_ScrollView->Release();
}

// ---- The chosen piece ----

void CUISingularityGrowthEnhanceInfo::Open(const Shared<CItem>& item) {
    // The notice and the details exclude each other. With no item the method ends here, and the
    // details keep their old contents while hidden.
    Show(InfoObject, item != nullptr);
    Show(NoticeObject, item == nullptr);
    if (!item) return;

    m_TargetItemSlot->SetData(item);
    // The frame is that of the next step, as a preview: a piece at step 0 is framed as step 1,
    // while the slot's data is still the present item.
    m_TargetItemSlot->SetFrameImage(item->ItemGrade(), item->SingularityStep + 1);
    m_ItemNameText->SetText(GetML("SYS_SINGULAR_ENHANCE_COMPLETE_ADD_NAME", item->Name()));
    m_EquipNameText->SetText(GetML(CSystemString::ITEM_GRADE_NAMES[item->ItemGrade()]) + " " +
                             GetML(CSystemString::EQUIP_ITEM_NAMES[item->ItemSubType()]));
    m_EquipNameText->SetColor(CUICommonSprites::GetColor(item->ItemGrade()));
    if (m_LimitClassText) {
        const bool limited = item->ClassLimit() != CHARACTER_CLASS_TYPE::CCT_NONE;
        m_LimitClassText->SetText(limited ? GetML(CSystemString::CHARACTER_CLASS_NAMES[item->ClassLimit()]) + " " +
                                                GetML("SYS_EQUIP_LIMITS")
                                          : std::string());
        m_LimitClassText->GetNode()->SetActive(limited);
    }

    // The last piece's icon is given back and its root hidden before anything else, so a piece
    // that nobody wears shows no face. The root is shown again only when a wearer is found.
    ReleaseFaceIcon();
    const Shared<CCharacterData> wearer =
        item->CharacterUID > 0 ? CPlayer::CharacterInventory().GetCharacter(item->CharacterUID) : nullptr;
    if (wearer && m_EquipFaceIconRoot) {
        m_EquipFaceIcon =
            CUIFaceIcon::GetFaceIconModelCheck(m_EquipFaceIcon, *wearer, FACE_TYPE::EQUIP, m_EquipFaceIconRoot);
        if (m_EquipFaceIcon) m_EquipFaceIcon->GetNode()->SetSiblingIndex(0);
        m_EquipFaceIconRoot->GetNode()->SetActive(true);
    }

    // The main options at the piece's enchant and break limit, with the factor of the step about to be taken.
    const float enchant = item->GetEnchantFactor(item->EnchantLevel);
    const float breakLimit = item->GetBreakLimitFactor(item->BreakLimitCount);
    const float singularity = item->GetSingularityFactor(item->SingularityStep + 1, item->SingularityLevel);
    for (size_t i = 0; i < m_MainOptionList.size(); ++i) {
        const bool shown = i < item->m_MainOptionList.size();
        m_MainOptionList[i]->GetNode()->SetActive(shown);
        if (!shown) continue;
        // Each line compares the item's own option with a temporary one built from the same ID and
        // the three factors. Only the singularity factor is taken for a later step, and the item
        // itself is not changed. Lines beyond the item's options are hidden.
        const Shared<CItemMainOption>& option = item->m_MainOptionList[i];
        m_MainOptionList[i]->SetChangeData(
            option, MakeShared<CItemMainOption>(option->ID(), enchant, breakLimit, item.Get(), singularity));
    }

    const auto row = StepUpRow(*item);
    for (size_t i = 0; i < m_SingularityOptionList.size(); ++i) {
        const Handle<CUIItemStatText>& line = m_SingularityOptionList[i];
        line->GetNode()->SetActive(row != nullptr && i < 2);
        if (!row || i >= 2) continue;
        if (i == 0)
            line->SetCommonBeforeAfter(GetML("SYS_SINGULAR_ACTIVE_MAX_LEVEL"),
                                       Format("+{0}", CItem::MAX_ITEM_ENCHANT_LEVEL),
                                       Format("+{0}", CItem::MAX_ITEM_ENCHANT_LEVEL + row->AddMaxLevel));
        else
            line->SetCommonBeforeAfter(
                GetML("SYS_SINGULAR_ACTIVE_SMELTING"), GetML("SYS_CHECK_COUNT", CItem::MAX_ITEM_SMELTING_COUNT),
                GetML("SYS_CHECK_COUNT", CItem::MAX_ITEM_SMELTING_COUNT + row->AddSmeltingCount));
    }
}

void CUISingularityGrowthEnhanceInfo::ReleaseFaceIcon() {
    CUIFaceIcon::Return(m_EquipFaceIcon);
    // The handle is emptied once the icon is returned, so the same icon is not handed back twice
    // and the next request does not start from it.
    m_EquipFaceIcon = {};
    if (m_EquipFaceIconRoot) m_EquipFaceIconRoot->GetNode()->SetActive(false);
}

// ---- The window ----

TextHash CUISingularityGrowthEnhance::GetWindowNameID() {
    return Symbol::GetCustomHashCode("SYS_SINGULAR_ENHANCE_TITLE");
}

void CUISingularityGrowthEnhance::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_BG, TT_STAMINA, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU};
}

void CUISingularityGrowthEnhance::Open() { OpenUI(); }

void CUISingularityGrowthEnhance::OnOpen() {
    CUIWindow::OnOpen();
    // Effects go off before the list opens. Opening the list calls UpdateSelectedItem at once,
    // with the first piece or 0, and that fills the rest of the window.
    EffectsOff();
    m_ItemList->Open(Guard([this](int64_t uid) { UpdateSelectedItem(uid); }));
}

void CUISingularityGrowthEnhance::Release() {
    // The target is forgotten together with the list, so OnClickUpgrade does nothing until a piece
    // is chosen again.
    m_nTargetItemUID = 0;
    m_TargetItem = nullptr;
    m_ItemList->Release();
    EffectsOff();
}

void CUISingularityGrowthEnhance::EffectsOff() {
    for (const Handle<Node>& effect : m_MaterialItemEffectList) Show(effect, false);
    Show(m_SpecialItemEffect, false);
    Show(m_SpecialItemEffect2, false);
}

void CUISingularityGrowthEnhance::UpdateItemList() { m_ItemList->UpdateUI(); }

void CUISingularityGrowthEnhance::UpdateSelectedItem(int64_t uid) {
    m_nTargetItemUID = uid;
    m_TargetItem = uid != 0 ? CPlayer::ItemInventory().GetItem(uid) : nullptr;
    m_ItemInfo->Open(m_TargetItem);
    // All material parents are shown again first, because the loop below hides those that the last
    // piece did not need.
    for (const Handle<Node>& parent : m_MaterialParentList) Show(parent, true);

    // The step is offered only from step 0. A piece that has already taken it gets no row, just
    // like an empty choice or a kind without one, and all three end in the branch that hides
    // materials, price and buy button.
    const auto row = m_TargetItem && m_TargetItem->SingularityStep == 0 ? StepUpRow(*m_TargetItem) : nullptr;
    m_TargetItemSlot->GetNode()->SetActive(m_TargetItem != nullptr);
    if (m_TargetItem) m_TargetItemSlot->SetData(m_TargetItem);
    if (!row) {
        for (const auto& slot : m_MaterialItemList) slot->GetNode()->SetActive(false);
        m_BuyButton->GetNode()->SetActive(false);
        Show(m_NoneButton, true);
        m_PriceText->GetNode()->SetActive(false);
        m_nPrice = 0;
        return;
    }

    m_BuyButton->GetNode()->SetActive(true);
    Show(m_NoneButton, false);
    m_nPrice = row->UpgradePrice;
    // Starts from the gold and can only be turned off below: one material that falls short is
    // enough to block the button.
    bool affordable = CPlayer::IsEnoughGold(m_nPrice);
    for (size_t i = 0; i < m_MaterialItemList.size(); ++i) {
        // A slot is used only if both arrays reach it and its ID is not 0. With three slots and
        // IDs 101 and 0, slot 0 is filled and the parents of slots 1 and 2 are hidden.
        const bool needed =
            i < row->MaterialIDArr.size() && i < row->MaterialCountArr.size() && row->MaterialIDArr[i] != 0;
        if (!needed) {
            if (i < m_MaterialParentList.size()) Show(m_MaterialParentList[i], false);
            continue;
        }
        const int id = row->MaterialIDArr[i];
        const int count = row->MaterialCountArr[i];
        const Shared<CItem> held = CPlayer::ItemInventory().GetItemFromTempleteID(id);
        // Holding none of a material gives no item at all, which has to be shown as 0.
        const int64_t quantity = held ? held->Quantity : 0;
        const Handle<CUIItemThumbnailSlot>& slot = m_MaterialItemList[i];
        slot->GetNode()->SetActive(true);
        slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, id, quantity);
        slot->SetHaveCount(count, quantity);
        if (!CPlayer::IsEnoughItemCount(id, count)) affordable = false;
    }
    // A step that cannot be paid keeps its button and price in view; the button just takes no
    // clicks.
    m_BuyButton->SetInteractable(affordable);
    m_PriceText->GetNode()->SetActive(true);
    m_PriceText->SetText(Format("{0:N0}", m_nPrice));
}

void CUISingularityGrowthEnhance::OnClickUpgrade() {
    if (m_nTargetItemUID == 0) return;
    // The price is the one stored when the piece was selected. Too little gold brings a message in
    // place of the question.
    if (!CPlayer::IsEnoughGold(m_nPrice)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
        return;
    }
    Run(CoUpgrade());
}

Routine CUISingularityGrowthEnhance::CoUpgrade() {
    const auto box =
        CUIMessageBox::QuestionMessage(GetML("SYS_SINGULAR_ENHANCE_TITLE"), GetML("SYS_SINGULAR_ENHANCE_WARNNING"));
    // Anything but a yes ends the routine before a request is sent or the windows are locked.
    if (!co_await box->ResultButton()) co_return;
    co_await Co_ActionUpgrade();
}

Routine CUISingularityGrowthEnhance::Co_ActionUpgrade() {
    // The UID is copied because the routine waits several times, and the answer must be matched to
    // the piece that was sent, not to whatever is selected by then.
    const int64_t uid = m_nTargetItemUID;
    CUIManager& ui = CUIManager::Instance();
    // Every way out of the routine after this has to unlock the windows again: the failure branch
    // and the end each do so.
    ui.LockWindows(true);
    CWebREQ_ItemSingularityStepUp request;
    request.ItemUID = std::to_string(uid);
    const auto answer = co_await CNetwork::Request(std::move(request));

    // The item is fetched anew after the answer, and a step still at 0 counts as failure even when
    // an answer came. Failure shows no message here; it only unlocks.
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
    if (!answer || !item || item->SingularityStep == 0) {
        ui.LockWindows(false);
        co_return;
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Equip_Enchant");
    AnswerSteps::RefreshTopBar();
    // The effects run in two stages, 2 seconds and then 1 more, so the windows stay locked for
    // about 3 seconds after a successful answer.
    for (const Handle<Node>& effect : m_MaterialItemEffectList) Show(effect, true);
    Show(m_SpecialItemEffect, true);
    co_await WaitSeconds(2);
    Show(m_SpecialItemEffect2, true);
    co_await WaitSeconds(1);

    EffectsOff();
    ui.SimpleMessage(GetML("SYS_SINGULAR_ENHANCE_COMPLETE"), 2);
    // Rebuilding the list selects its first piece, which need not be the one just upgraded, and
    // sets materials and button for it. The windows are unlocked only after that, so no click
    // meets the old state.
    UpdateItemList();
    ui.LockWindows(false);
}

void CUISingularityGrowthEnhance::OnClickInventory() {
    CUIManager::Instance().SetMoveQuickBeforeWindow();
    CUIManager::MoveWindow(MENU_STATE::INVENTORY);
}

void CUISingularityGrowthEnhance::OnClickMaxEnchantOption() {
    // With an empty list UpdateSelectedItem(0) has left the target null, and there are no options
    // to show.
    if (!m_TargetItem) return;
    if (const auto popup = CUIManager::Instance().GetUI<CUISingularityOptionInfo>()) popup->Open(m_TargetItem);
}
