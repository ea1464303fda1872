/*
 * Shows what opening an item's singularity costs and sends that step to the server. SetItem()
 * looks up the item and its cost row, fills the cards and settles m_bCanBuy for the button; it
 * also runs again after a card's action. OnClickUpgrade() checks gold, asks, and hands over to
 * CoActionUpgrade(), which holds the growth windows locked from the request to the last effect. On
 * success the enchant tab is clicked again through m_Growth, so that it can show the item in its
 * new state.
 */
#include "ui/item_growth/item_singularity_active.h"

#include "assets/sound_manager.h"
#include "base/reflect.h"
#include "data/dungeons/challenge_tables.h"
#include "data/items/item_tables.h"
#include "engine/ui/text.h"
#include "foundation/debug.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/messages/item_growth_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/singularity/singularity_growth.h"
#include "ui/singularity/singularity_options.h"
#include "ui/thumbnails/item_slot.h"

void CUIItemSingularityActive::Open(int64_t nItemUID) {
    Show(true);
    EffectAllOff();
    SetItem(nItemUID);
}

void CUIItemSingularityActive::Close() {
    EffectAllOff();
    if (m_TargetItemSlot) m_TargetItemSlot->Release();
    if (m_ItemInfo) m_ItemInfo->ReleaseFaceIcon();
    for (const Handle<CUIItemThumbnailSlot>& slot : m_MaterialItemList) {
        if (slot) slot->Release();
    }
    m_nPrice = 0;
    m_nTargetItemUID = 0;
    // Without a target, OnClickUpgrade(), MoveItem() and OnClickMaxEnchantOption() do nothing.
    m_TargetItem = nullptr;
    m_bCanBuy = false;
    Show(false);
}

void CUIItemSingularityActive::EffectAllOff() {
    for (const Handle<Node>& effect : m_MaterialItemEffectList) SetShown(effect, false);
    SetShown(m_SpecialItemEffect, false);
    SetShown(m_SpecialItemEffect2, false);
}

void CUIItemSingularityActive::SetItem(int64_t nItemUID) {
    m_nTargetItemUID = nItemUID;
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(nItemUID);
    if (!item || !item->IsSingularityActivate()) return;
    m_TargetItem = item;
    const auto row = ChallengeTables::Instance().GetSingularityEquipEnchantTemplet(
        item->ItemSubType(), SINGULARITY_ENCHANT_TYPE::SET_ENCHANT);
    if (!row) {
        CDebug::LogError("Not found singularity active templet, ItemSubType : " + EnumName(item->ItemSubType()));
        return;
    }

    const bool worn = item->CharacterUID != 0;
    SetShown(m_LeftMoveObject, worn);
    SetShown(m_RightMoveObject, worn);
    m_ItemInfo->Open(item);
    m_TargetItemSlot->SetData(item);

    m_nPrice = row->UpgradePrice;
    // Gold gives the starting value and the loop below can only lower it, so one short or unknown
    // material is enough to disable the button.
    m_bCanBuy = CPlayer::IsEnoughGold(m_nPrice);
    for (size_t i = 0; i < m_MaterialItemList.size(); ++i) {
        // A card is used only where both arrays reach its place and the ID is not 0. With IDs
        // {101, 0, 103} and counts {5, 0, 2}, cards 0 and 2 are shown and card 1 is hidden.
        const bool counted =
            i < row->MaterialIDArr.size() && i < row->MaterialCountArr.size() && row->MaterialIDArr[i] != 0;
        if (i < m_MaterialParentList.size()) SetShown(m_MaterialParentList[i], counted);
        const Handle<CUIItemThumbnailSlot>& slot = m_MaterialItemList[i];
        if (!slot) continue;
        slot->GetNode()->SetActive(counted);
        if (!counted) continue;
        const int id = row->MaterialIDArr[i];
        if (!ItemTables::Instance().GetItemTemplet(id)) {
            CDebug::LogError(Format("Not found singularity material templet, ItemID : {0}", id));
            m_bCanBuy = false;
            continue;
        }
        const Shared<CItem> owned = CPlayer::ItemInventory().GetItemFromTempleteID(id);
        slot->SetItemDataWithNeedCount(id, row->MaterialCountArr[i]);
        // A material that merges offers it on its card, and what was merged counts at once.
        slot->SetMergeMenu(true);
        slot->SetAction(Guard([this] { SetItem(m_nTargetItemUID); }));
        if (!owned || owned->Quantity < row->MaterialCountArr[i]) m_bCanBuy = false;
    }
    // Parents beyond the last card are not reached by the loop above and would keep their former
    // state.
    for (size_t i = m_MaterialItemList.size(); i < m_MaterialParentList.size(); ++i)
        SetShown(m_MaterialParentList[i], false);

    m_BuyButton->SetInteractable(m_bCanBuy);
    m_PriceText->SetText(CExtension::ToCurrency(m_nPrice));
}

Routine CUIItemSingularityActive::OnClickUpgrade() {
    if (!m_TargetItem || !m_TargetItem->IsSingularityActivate()) co_return;
    // Gold may have changed since SetItem() set the button, so it is compared once more before the
    // question.
    if (!CPlayer::IsEnoughGold(m_nPrice)) {
        Toast("SYS_NOT_ENOUGH_ASSET");
        co_return;
    }
    const auto box =
        CUIMessageBox::QuestionMessage(GetML("SYS_SINGULAR_ENHANCE_TITLE"), GetML("SYS_SINGULAR_ENHANCE_WARNNING"));
    if (!co_await box->ResultButton()) co_return;
    co_await CoActionUpgrade();
}

Routine CUIItemSingularityActive::CoActionUpgrade() {
    // Kept in a local because Close() resets the member to 0, while the item is looked up again
    // after the wait.
    const int64_t uid = m_nTargetItemUID;
    m_Growth->LockAllWindows();
    CWebREQ_ItemSingularityStepUp request;
    request.ItemUID = std::to_string(uid);
    const auto answer = co_await CNetwork::Request(std::move(request));

    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
    // An answer alone does not count as success: the item in the inventory must also have left
    // step 0.
    if (!answer || !item || item->SingularityStep == 0) {
        m_Growth->UnLockAllWindows();
        co_return;
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Equip_Enchant");
    AnswerSteps::RefreshTopBar();
    for (const Handle<Node>& effect : m_MaterialItemEffectList) SetShown(effect, true);
    SetShown(m_SpecialItemEffect, true);
    // The second effect joins after 2 seconds and all are cleared 1 second later, so the windows
    // stay locked through about 3 seconds of effects.
    co_await WaitSeconds(SPECIAL_ITEM_EFFECT_DELAY);
    SetShown(m_SpecialItemEffect2, true);
    co_await WaitSeconds(COMPLETE_EFFECT_DELAY);

    EffectAllOff();
    Toast("SYS_SINGULAR_ENHANCE_COMPLETE");
    m_Growth->UnLockAllWindows();
    // The growth window may have closed during the waits, and then no tab is clicked.
    if (m_Growth->IsOpen) m_Growth->OnClickTab(int(CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT));
}

void CUIItemSingularityActive::OnClickMaxEnchantOption() {
    if (m_TargetItem) CUIManager::Instance().GetUI<CUISingularityOptionInfo>()->Open(m_TargetItem);
}

void CUIItemSingularityActive::SetGrowthItem(int64_t itemUID) {
    if (!m_Growth) return;
    m_Growth->SetItem(itemUID);
    m_Growth->OnClickTab(int(CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT));
}

void CUIItemSingularityActive::MoveItem(int step) {
    if (!m_TargetItem) return;
    // Only pieces still at step 0 that can be activated qualify, which keeps the arrows among
    // items that SetItem() accepts.
    const Shared<CItem> next = Neighbour(*m_TargetItem, step, [](const CItem& piece) {
        return piece.SingularityStep == 0 && piece.IsSingularityActivate();
    });
    if (next) SetGrowthItem(next->UID);
}
