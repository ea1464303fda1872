/*
 * Sells heroes and their pieces for recruiting mileage and shows how mileage left over from an
 * ended period was converted. The shop popup keeps a banner and a callback, derives the mileage
 * kind and the eligible heroes from the banner's recruit type, and lists the mileage products that
 * match both. A tap travels from the row through the scroll view to the popup, which runs the
 * purchase as one coroutine: confirmation, checks, request, presentation, reward window, refresh.
 * The confirmation window answers that coroutine through its result, so its product must be stored
 * before it opens. The exchange popup works on its own from a conversion record and sends no
 * request.
 */
#include "ui/recruit/recruit_mileage.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "foundation/event_type.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/asset_names.h"
#include "ui/display/item_names.h"
#include "ui/display/period.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/progression/notice_popup.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/recruit/recruit_pages.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using enum RECRUIT_TYPE;
using enum UI_REWARD_ITEM_TYPE;

// Ownership is looked up afresh on each call, so a row or window filled before a purchase shows
// the old state until it is filled again.
bool IsOwned(int characterID) { return bool(CPlayer::CharacterInventory().GetCharacterByID(characterID)); }

/// The hero itself, or its pieces and the public pieces of its grade once it is owned.
void ShowGoods(const std::vector<Handle<CUIItemThumbnailSlot>>& slots, const CProductTemplet& product, bool owned) {
    // The first slot carries the main goods. A second slot is optional in the layout and serves
    // the public pieces, so its presence is tested each time.
    if (slots.empty()) return;
    const int hero = product.ProductGoodsID;
    const auto character = CharacterTables::Instance().GetCharacterTemplet(hero);
    if (owned) {
        slots[0]->SetData(UIT_CHARACTER_PIECE, hero, product.ProductGoodsValue);
        if (slots.size() > 1 && character)
            slots[1]->SetData(UIT_PUBLIC_PIECE, 0, CUtilUI::GetGradePublicPieceCount(character->BasicStar));
    } else {
        // A hero on offer is shown as it comes, so without a level.
        slots[0]->SetData(UIT_CHARACTER, hero, 0);
        slots[0]->SetVisibleLevelText(false);
    }
    // Rows are reused for other products, so the visibility of both slots is set on each call and
    // not taken over from the product shown before.
    slots[0]->GetNode()->SetActive(true);
    if (slots.size() > 1) slots[1]->GetNode()->SetActive(owned);
}

// Turns a ticket's goods ID into the slot type that pictures it. The IDs are not contiguous: 4 and
// 9 are known, while 5 falls through to UIT_NONE.
UI_REWARD_ITEM_TYPE TicketSlotType(int ticket) {
    switch (ticket) {
        case 0: return UIT_TICKET_STAMINA;
        case 1: return UIT_TICKET_GOLD;
        case 2: return UIT_TICKET_EXP;
        case 3: return UIT_TICKET_WEEK;
        case 4: return UIT_TICKET_PVP;
        case 9: return UIT_TICKET_FARMING;
        default: return UIT_NONE;
    }
}

/// The goods of a product by their kind, for a hero not yet owned; a kind that has no picture hides the slot.
void SetRewardThumbnail(CUIItemThumbnailSlot& slot, const CProductTemplet& product) {
    using enum PRODUCT_GOODS_TYPE;
    const int id = product.ProductGoodsID;
    const int value = product.ProductGoodsValue;
    // Switched on before the kind is examined, because the default case may have hidden this slot
    // for the row's previous product.
    slot.GetNode()->SetActive(true);
    switch (product.ProductGoodsType) {
        case PGT_GOLD: return slot.SetData(UIT_CREDIT, 0, value);
        case PGT_CRYSTAL: return slot.SetData(UIT_CRISTAL_FREE, 0, value);
        case PGT_ITEM:
            if (!ItemTables::Instance().GetItemTemplet(id))
                return CDebug::LogError(Format("Item Templet not Found!! [{0}]", id));
            return slot.SetData(UIT_ITEM, id, value);
        // The goods ID of a ticket goes into the slot type and not into the slot's ID: ID 3 with
        // value 2 becomes UIT_TICKET_WEEK, 0, 2.
        case PGT_TICKET: return slot.SetData(TicketSlotType(id), 0, value);
        case PGT_CHARACTER_PIECE: return slot.SetData(UIT_CHARACTER_PIECE, id, 0);
        case PGT_CHARACTER: slot.SetData(UIT_CHARACTER, id, 0); return slot.SetVisibleLevelText(false);
        case PGT_BATTLE_PASS_POINT:
        case PGT_BATTLE_PASS_PREMIUM: return slot.SetData(UIT_BATTLEPASS_COIN, id, 0);
        default: slot.GetNode()->SetActive(false);
    }
}

/// What is held of the mileage that pays for a product.
int64_t HeldMileage(const CProductTemplet& product) {
    // AT_MAX is treated as "no such asset" and counts as a balance of 0, so a product with that
    // buy type and a positive price fails the balance check in RequestShopBuy.
    const ASSET_TYPE mileage = CUtilUI::GetAssetTypeByProductBuyType(product.ProductBuyType);
    return mileage == ASSET_TYPE::AT_MAX ? 0 : CPlayer::GetAssetQuantity(mileage);
}

// Puts the nickname and a space before the name when the nickname is visible. A hero without a
// record gives an empty string.
std::string HeroName(int characterID) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!character) return {};
    const std::string name = GetML(character->NameIDSymbol);
    return CharacterTables::Instance().GetCharacterVisibleNickNameByID(characterID)
               ? GetML(character->NickNameIDSymbol) + " " + name
               : name;
}

/// The hero of the first reward line of a kind, or 0.
int FirstHero(const RewardInfoList& lines, UI_REWARD_ITEM_TYPE type) {
    // Null lines are skipped. With the lines credit, character 12 and character 15, asking for
    // UIT_CHARACTER gives 12.
    const auto found = std::ranges::find_if(lines, [type](const auto& line) { return line && line->m_eType == type; });
    return found == lines.end() ? 0 : (*found)->m_nItemID;
}

/// The name of a hero, for the purchase's message.
std::string FirstHeroName(int characterID) {
    // Leaves out the nickname that HeroName adds. An ID without a character record gives an empty
    // name instead of failing, which covers the 0 that FirstHero may return.
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    return character ? GetML(character->NameIDSymbol) : std::string();
}

}  // namespace

// The kinds of mileage

RecruitMileageKind RecruitMileage::KindOf(RECRUIT_TYPE type) {
    using enum ASSET_TYPE;
    using enum PRODUCT_BUY_TYPE;
    // Each entry names the assets for the icon and the balance, the buy type a product must have
    // to be listed, and the text key of the notice. The two assets differ for CUSTOM alone.
    switch (type) {
        case DEMIURGE:
            return {AT_DEMIURGE_MILEAGE, AT_DEMIURGE_MILEAGE, PBT_DEMIURGE_MILEAGE, "SYS_RECRUIT_MILEAGE_TOOLTIP_03"};
        case ELEMENTAL:
            return {AT_ELEMENTAL_MILEAGE, AT_ELEMENTAL_MILEAGE, PBT_ELEMENTAL_MILEAGE,
                    "SYS_RECRUIT_ELEMENT_SELECT_TOOLTIP"};
        // Seasonal and festival banners spend the same mileage and match the same products; what
        // separates them here is the notice.
        case SEASONAL:
        case SEASONAL_SELECTION:
            return {AT_TELVA_FES_MILEAGE, AT_TELVA_FES_MILEAGE, PBT_TELVA_FES_MILEAGE,
                    "SYS_RECRUIT_MILEAGE_TOOLTIP_04"};
        case TELVA_FES:
        case TELVA_FES_SELECTION:
            return {AT_TELVA_FES_MILEAGE, AT_TELVA_FES_MILEAGE, PBT_TELVA_FES_MILEAGE,
                    "SYS_RECRUIT_MILEAGE_TOOLTIP_05"};
        case CUSTOM:
            return {AT_ELEMENTAL_MILEAGE, AT_CUSTOM_PICKUP_MILEAGE, PBT_CUSTOM_PICKUP_MILEAGE,
                    "SYS_RECRUIT_MILEAGE_TOOLTIP_06"};
        // Types without a case of their own, NORMAL and PICKUP among them, use the common mileage.
        default: return {AT_MILEAGE, AT_MILEAGE, PBT_MILEAGE, "SYS_RECRUIT_MILEAGE_TOOLTIP_01"};
    }
}

std::vector<int> RecruitMileage::PickupIDsOf(const CUIRecruitData& banner, const RecruitBanners& all) {
    std::vector<int> ids;
    if (!banner.Templet) return ids;
    // Collects the pickup heroes of the banners of one kind, on request limited to those whose
    // period is valid now. IDs are not made unique: a hero featured on two banners appears twice,
    // which makes no difference to the membership test in CanRecruitProduct.
    const auto gather = [&](RECRUIT_TYPE kind, bool openOnly) {
        RecruitBanners banners;
        for (const auto& other : all) {
            if (!other || !other->Templet || other->Templet->RecruitType != kind) continue;
            if (openOnly && !CUtilUI::IsValidPeriod(other->Templet->StartDateTime, other->Templet->EndDateTime))
                continue;
            banners.push_back(other);
        }
        // The current banner first, the others in their own order.
        std::ranges::stable_partition(banners, [&](const auto& other) { return other->GroupID == banner.GroupID; });
        for (const auto& other : banners)
            for (const int id : other->PickupIDList()) ids.push_back(id);
    };
    switch (banner.Templet->RecruitType) {
        // A NORMAL banner offers the heroes of the open PICKUP banners, so the caller has to
        // supply those in the list even when the current banner is of another kind.
        case NORMAL:
        case PICKUP: gather(PICKUP, true); break;
        case DEMIURGE: gather(DEMIURGE, false); break;
        case TELVA_FES: gather(TELVA_FES, true); break;
        // The remaining types, such as CUSTOM and SEASONAL, offer just their own heroes. Neither
        // the other banners nor the period are looked at.
        default: ids = banner.PickupIDList(); break;
    }
    return ids;
}

// The list

void CUIRecruitMileageGoodsScrollCell::UpdateContent(const MileageGoods& goods) {
    m_Data = goods;
    if (!goods || !goods->Templet) return;
    const CProductTemplet& product = *goods->Templet;
    // The goods ID is read as a hero ID whatever the kind of goods. This holds because
    // CanRecruitProduct admits a product only if its ID has a character record.
    const int hero = product.ProductGoodsID;
    GetNode()->SetName(std::to_string(hero));
    m_bHaveCharacter = IsOwned(hero);
    if (m_bHaveCharacter) {
        ShowGoods(m_ItemThumbnailSlots, product, true);
    } else if (!m_ItemThumbnailSlots.empty()) {
        // A hero not owned shows the goods by their kind; a kind without a record leaves the slot as it stood.
        SetRewardThumbnail(*m_ItemThumbnailSlots[0], product);
        if (m_ItemThumbnailSlots.size() > 1) m_ItemThumbnailSlots[1]->GetNode()->SetActive(false);
    }
    // Despite the field's name this is the price of the product. The balance is shown once for the
    // whole list, by the popup.
    m_RemainMileageText->SetText(std::to_string(product.PriceValue));
    // The title follows the goods shown: an owned hero is sold as pieces, so the name of the
    // pieces takes the place of the hero's.
    m_ProductNameText->SetText(m_bHaveCharacter ? CUtilUI::GetPieceName(hero) : HeroName(hero));
    if (const auto icon = CUtilUI::GetProductBuyIcon(goods->Templet)) m_MileageIconImage->SetSprite(icon);
}

void CUIRecruitMileageGoodsScrollCell::Release() {
    CExtension::Release(m_ItemThumbnailSlots);
    m_Data = nullptr;
}

void CUIRecruitMileageGoodsScrollView::InitializeCell(Handle<CUIReuseCell<MileageGoods>> cell) {
    // The base sets the cell up first, then the row's buy handler is tied to this view. The row
    // passes an index, and the view turns it into the goods for the popup.
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto row = cell.As<CUIRecruitMileageGoodsScrollCell>())
        row->OnClickBuy = Guard([this](int index) {
            // Read at the moment of the tap, so the index is applied to the list now shown and not
            // to the one present when the cell was made.
            const auto& goods = *CellData();
            // With three goods, 0 to 2 pass. The negative test must come before the cast to
            // size_t, which would turn -1 into a huge index.
            if (index < 0 || index >= std::ssize(goods)) return;
            if (const auto action = OnClickBuy) action(goods[size_t(index)]);
        });
}

// The confirmation

Shared<WindowResult<bool>> CUIRecruitMileageBuyConfirmPopup::Open(MileageGoods goods) {
    const auto result = NewResult();
    result->Clear();
    // Stored before OpenUI because OnOpen dereferences the product without a test. A product
    // without a record completes the result with false at once, so an awaiting caller goes on and
    // no window appears.
    m_ShopProductData = std::move(goods);
    if (!m_ShopProductData || !m_ShopProductData->Templet) {
        result->Done(false);
        return result;
    }
    OpenUI();
    return result;
}

void CUIRecruitMileageBuyConfirmPopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_TweenGroupPlayer->Play("Open");
    const CProductTemplet& product = *m_ShopProductData->Templet;
    // Kept for OnClickCharInfo, which has no product at hand.
    m_CharacterID = product.ProductGoodsID;
    const bool owned = IsOwned(m_CharacterID);
    ShowGoods(m_ItemThumbnailSlots, product, owned);
    m_PieceTextObject->SetActive(owned);
    m_CharacterTextObject->SetActive(!owned);
    m_CharInfoButton->GetNode()->SetActive(!owned);

    if (m_PieceTextWarning) {
        // The star limit is tested first and so decides the text when both limits are reached.
        // With neither reached the text is empty, and that hides the line.
        const std::string warning = CPlayer::IsMaxStar(m_CharacterID)    ? GetML("SYS_CHARACTER_UPGRADE_ALREADY_01")
                                    : CPlayer::IsMaxPiece(m_CharacterID) ? GetML("SYS_CHARACTER_UPGRADE_ALREADY_02")
                                                                         : std::string();
        m_PieceTextWarning->SetText(warning);
        m_PieceTextWarning->GetNode()->SetActive(!warning.empty());
    }
    if (const auto icon = CUtilUI::GetProductBuyIcon(m_ShopProductData->Templet)) m_MileageIconImage->SetSprite(icon);
    // With a price of 200 and a balance of 350, the cost line starts with "200P(" and the held
    // text inside the brackets receives "350P".
    const int64_t held = HeldMileage(product);
    // What is held has a line of its own: the shared remaining-time line would put "Ends in" before the balance.
    m_CostText->SetText(
        Format("{0}P({1})", product.PriceValue, GetML("SYS_RECRUIT_MILEAGE_HELD", Format("{0}P", held))));
}

// Separate from OnClose because the shop popup also calls it from its own Release.
void CUIRecruitMileageBuyConfirmPopup::ReleaseSlots() { CExtension::Release(m_ItemThumbnailSlots); }

void CUIRecruitMileageBuyConfirmPopup::OnClose() {
    // Completing the result lets the awaiting purchase continue, so the slots are given up first.
    // The answer it reads is the Value set by the buttons.
    ReleaseSlots();
    m_Result->Done();
}

// The answer is kept at once and heard when the window has closed.
void CUIRecruitMileageBuyConfirmPopup::OnClickConfirm() {
    m_Result->Value = true;
    Close();
}

void CUIRecruitMileageBuyConfirmPopup::OnClickCancel() {
    m_Result->Value = false;
    Close();
}

void CUIRecruitMileageBuyConfirmPopup::OnClickCharInfo() { RecruitCards::OpenFullPower(m_CharacterID); }

// The shop

void CUIRecruitMileageGoodsPopup::Open(Shared<CUIRecruitData> banner, std::function<void()> onDone) {
    // Without a banner record the window stays shut and onDone is dropped without being called.
    if (!banner || !banner->Templet) return;
    m_CurrentRecruitData = std::move(banner);
    // This callback reports a completed purchase, not the closing of the window.
    m_Result = std::move(onDone);
    OpenUI();
}

void CUIRecruitMileageGoodsPopup::OnAwake() {
    m_ScrollView->OnClickBuy = Guard([this](const MileageGoods& goods) { OnClickBuy(goods); });
}

void CUIRecruitMileageGoodsPopup::OnOpen() {
    // A confirmation still open belongs to an earlier choice of product, so it is closed before
    // the list is filled for the present banner.
    if (const auto confirm = CUIManager::Instance().FindOpen<CUIRecruitMileageBuyConfirmPopup>()) confirm->Close();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_TweenGroupPlayer->Play("Open");
    SetData();
}

void CUIRecruitMileageGoodsPopup::Close() {
    // Closing never runs the action of a purchase.
    m_Result = nullptr;
    PopupWindow::Close();
}

void CUIRecruitMileageGoodsPopup::Release() {
    // The confirmation popup is fetched during a purchase, so this is null until the first one
    // gets that far.
    if (m_MileageConfirmPopup) m_MileageConfirmPopup->ReleaseSlots();
}

void CUIRecruitMileageGoodsPopup::SetData() {
    // Runs on opening and again after a purchase, since buying changes the balance and turns a
    // newly owned hero's row into one for pieces.
    if (!m_CurrentRecruitData || !m_CurrentRecruitData->Templet) return;
    const RecruitMileageKind kind = RecruitMileage::KindOf(m_CurrentRecruitData->Templet->RecruitType);
    if (const auto icon = CUICommonSprites::GetIcon(kind.Icon)) m_MileageIconImage->SetSprite(icon);
    m_MileageText->SetText(Format("{0:N0}", CPlayer::GetAssetQuantity(kind.Held)));
    m_NoticeOneText->SetText(GetML(kind.Notice));

    // Has to precede the loop below, because CanRecruitProduct tests each product against the list
    // built here.
    SetPickupIDList();
    m_MileageProductDatas.clear();
    for (const auto& product : CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_MILEAGE))
        if (product && product->Templet && CanRecruitProduct(*product)) m_MileageProductDatas.push_back(product);
    m_EmptyObject->SetActive(m_MileageProductDatas.empty());
    m_ScrollView->SetData(m_MileageProductDatas);
}

void CUIRecruitMileageGoodsPopup::SetPickupIDList() {
    // Fetches the three kinds for which PickupIDsOf looks beyond the banner itself. The banner is
    // dereferenced without a test, so SetData checks it before calling.
    RecruitBanners all;
    for (const auto type : {PICKUP, DEMIURGE, TELVA_FES})
        std::ranges::copy(CRecruitManager::Instance()->GetRecruitDataList(type), std::back_inserter(all));
    m_PickupIDList = RecruitMileage::PickupIDsOf(*m_CurrentRecruitData, all);
}

bool CUIRecruitMileageGoodsPopup::CanRecruitProduct(const CShopProductData& goods) const {
    const CProductTemplet& product = *goods.Templet;
    if (!CharacterTables::Instance().GetCharacterTemplet(product.ProductGoodsID)) {
        CDebug::LogError(Format("존재하지 않는 캐릭터 마일리지 상품 : {0}", product.ProductGoodsID));
        return false;
    }
    if (!m_CurrentRecruitData || !m_CurrentRecruitData->Templet) return false;
    // Both conditions are needed: a hero may be listed for a festival banner and also be sold for
    // common mileage, and that second product must not appear there.
    const bool listed = std::ranges::find(m_PickupIDList, product.ProductGoodsID) != m_PickupIDList.end();
    return listed &&
           product.ProductBuyType == RecruitMileage::KindOf(m_CurrentRecruitData->Templet->RecruitType).BuyType;
}

void CUIRecruitMileageGoodsPopup::OnClickBuy(const MileageGoods& goods) {
    // A tap while m_CoBuy is set is ignored, so two purchases do not run side by side.
    if (!goods || !goods->Templet || m_CoBuy) return;
    m_CoBuy = Run(RequestShopBuy(goods));
}

Routine CUIRecruitMileageGoodsPopup::RequestShopBuy(MileageGoods goods) {
    // The banner is taken at the tap, and isCustom stays fixed from it for the whole purchase,
    // even if the popup's current banner changes during a wait.
    const Shared<CUIRecruitData> banner = m_CurrentRecruitData;
    const CRecruitCustomPickup& custom = CRecruitManager::Instance()->RecruitCustomPickup;
    const bool isCustom = banner->Templet->RecruitType == CUSTOM;
    if (isCustom && !custom.IsAllSelected()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_MSG_CUSTOM_RECRUIT_EMPTY_SLOT"));
        co_return;
    }
    m_MileageConfirmPopup = CUIManager::Instance().GetUI<CUIRecruitMileageBuyConfirmPopup>();
    // False comes from the cancel button or from a product without a record. Nothing has been sent
    // at this point, so there is nothing to undo.
    if (!co_await m_MileageConfirmPopup->Open(goods)) co_return;
    const CProductTemplet& product = *goods->Templet;
    // A MaxBuyCount of 0 or less means no limit. With a limit of 3, counts 0 to 2 pass and 3 is
    // refused. This check and the next follow the confirmation, so they use the values held after
    // that wait.
    if (product.MaxBuyCount > 0 && goods->BuyCount >= product.MaxBuyCount) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT"), 2);
        co_return;
    }
    // An exact balance is enough: for a price of 200, 200 passes and 199 is refused.
    if (HeldMileage(product) < product.PriceValue) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
        co_return;
    }
    const int hero = product.ProductGoodsID;
    // The confirmation merely displayed a warning for such a hero; here the player must agree
    // expressly, and any other answer ends the purchase.
    if (CPlayer::IsMaxStar(hero) || CPlayer::IsMaxPiece(hero)) {
        if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_DEFAULT_NOTIFY"),
                                                     GetML("SYS_CHARACTER_UPGRADE_ALREADY_03"))
                 ->ResultButton())
            co_return;
    }
    // The selection is sent ahead of the purchase, and a failed update stops it. Since custom
    // refers to the manager's own object, the heroes are those selected now and not a copy from
    // the tap.
    if (isCustom) {
        CWebREQ_CustomPickUpUpdate update;
        update.CharIDList = custom.SelectedCharIDList;
        if (!co_await CNetwork::Request(update)) co_return;
    }

    // Set before the request so that notices raised by the purchase wait for the presentation and
    // the reward window. The three ways out below each set it back, and an early exit added later
    // must do so too, or the notices stay held.
    CUINoticePopup::DelayOpen = true;
    CWebREQ_ShopBuy request;
    request.ProductID = product.ID;
    request.BuyCount = 1;
    const auto answer = co_await CNetwork::RequestShopBuy(request);
    if (!answer) {
        // The notices held back for the purchase come out after all.
        CUINoticePopup::DelayOpen = false;
        co_return;
    }
    // Adds the same 1 that was requested, so the limit check counts this purchase next time. The
    // product is looked up again by ID and skipped if the manager no longer has it.
    if (const auto bought = CShopManager::Instance()->GetProductData(product.ID)) bought->AddBuyCount(1);

    const CWebRES_ShopBuy& result = *answer.Result();
    // With no reward lines there is nothing to present, but the purchase has succeeded, so the
    // list is refreshed and the callback still runs.
    if (result.ResultInfoList.empty()) {
        CUINoticePopup::DelayOpen = false;
        SetData();
        if (const auto action = m_Result) action();
        co_return;
    }
    std::string name;
    if (result.GetCharacter) {
        // The popup and the recruit screen make way for the presentation. After the wait the two
        // steps are undone in reverse order.
        SetHideUI(true);
        CUIManager::Instance().Notify(IEventType::UI_RECRUIT_HIDE, {true});
        // The hero of the first character line is named and presented; the new character stands in without one.
        int presented = FirstHero(result.ResultInfoList, UIT_CHARACTER);
        name = FirstHeroName(presented);
        if (presented == 0) presented = result.GetCharacter->CharID;
        co_await CUIManager::Instance().GetUI<CUIRecruitDirecting>()->Open(presented, true);
        CUIManager::Instance().Notify(IEventType::UI_RECRUIT_HIDE, {false});
        SetHideUI(false);
    } else {
        // Pieces get a sound in place of the presentation, and the name for the message comes from
        // the first piece line.
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
        name = FirstHeroName(FirstHero(result.ResultInfoList, UIT_CHARACTER_PIECE));
    }
    co_await CUIManager::Instance()
        .GetUI<CUIRewardPopup>()
        ->Open(result.ResultInfoList, true)
        ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"), GetML("SYS_PRODUCT_BUY_COMPLETE", name))
        ->RewardResult();

    CUIManager::Instance().UpdateTopMenuProperty();
    // Released after the reward window has been answered, so the held notices do not compete with
    // it.
    CUINoticePopup::DelayOpen = false;
    SetData();
    // Null once Close has run, hence the test. The call goes through a local copy, so the action
    // may itself close the popup and clear m_Result while it is running.
    if (const auto action = m_Result) action();
}

// The exchange of an ended period

Shared<WindowResult<>> CUIMileagePopup::Open(const WSAssetConvertData& convert) {
    const auto result = NewResult();
    if (m_PeriodText) m_PeriodText->SetText("");
    // Each exchange has its title and the three lines under it.
    struct Exchange {
        // The four strings are text keys, resolved by GetML once an exchange has been chosen.
        const char* Title;
        const char* Tooltip;
        const char* Ended;
        const char* Value;
        UI_REWARD_ITEM_TYPE Mileage;
        UI_REWARD_ITEM_TYPE Received;
        // Left at its default, this means that the quantity passes over one to one. Otherwise it
        // names the config entry that holds the multiplier.
        GAME_CONFIG Rate{};
    };
    std::optional<Exchange> exchange;
    switch (convert.ResetType) {
        case RESET_TYPE::RET_PVP_LEAGUE:
            exchange = Exchange{"SYS_PVP_LEAGUE_MEDAL_EXCHANGE",
                                "SYS_PVP_LEAGUE_MEDAL_EXCHANGE_TOOLTIP",
                                "SYS_PVP_LEAGUE_MEDAL_EXCHANGE_MES",
                                "SYS_PVP_LEAGUE_MEDAL_EXCHANGE_VALUE",
                                UIT_PVP_LEAGUE_MEDAL,
                                UIT_PVP};
            break;
        case RESET_TYPE::RET_RECRUIT_ELEMENTAL:
            exchange = Exchange{"SYS_RECRUIT_ELEMENT_MILEAGE_EXCHANGE",
                                "SYS_RECRUIT_ELEMENT_MILEAGE_EXCHANGE_TOOLTIP",
                                "SYS_RECRUIT_ELEMENT_MILEAGE_EXCHANGE_MES",
                                "SYS_RECRUIT_ELEMENT_MILEAGE_EXCHANGE_VALUE",
                                UIT_ELEMENTAL_MILEAGE,
                                UIT_MILEAGE};
            break;
        // Seasonal and festival mileage become UIT_MEMORY_STAR at a configured rate; the other
        // three exchanges carry no rate.
        case RESET_TYPE::RET_RECRUIT_SEASONAL:
            exchange = Exchange{"SYS_MILEAGE_SEASONAL_EXCHANGE",
                                "SYS_MILEAGE_SEASONAL_EXCHANGE_TOOLTIP",
                                "SYS_MILEAGE_SEASONAL_EXCHANGE_MES",
                                "SYS_MILEAGE_SEASONAL_EXCHANGE_VALUE",
                                UIT_SEASONAL_MILEAGE,
                                UIT_MEMORY_STAR,
                                GAME_CONFIG::SEASONAL_MILEAGE_EXCHANGE_TO_STAR_MEMORY};
            break;
        case RESET_TYPE::RET_RECRUIT_TELVA_FES:
            exchange = Exchange{"SYS_MILEAGE_TELVA_FES_EXCHANGE",
                                "SYS_MILEAGE_TELVA_FES_EXCHANGE_TOOLTIP",
                                "SYS_MILEAGE_TELVA_FES_EXCHANGE_MES",
                                "SYS_MILEAGE_TELVA_FES_EXCHANGE_VALUE",
                                UIT_TELVA_FES_MILEAGE,
                                UIT_MEMORY_STAR,
                                GAME_CONFIG::TELVA_FES_MILEAGE_EXCHANGE_TO_STAR_MEMORY};
            break;
        case RESET_TYPE::RET_RECRUIT_CUSTOM:
            exchange = Exchange{"SYS_RECRUIT_CUSTOM_MILEAGE_EXCHANGE",
                                "SYS_RECRUIT_CUSTOM_MILEAGE_EXCHANGE_TOOLTIP",
                                "SYS_RECRUIT_CUSTOM_MILEAGE_EXCHANGE_MES",
                                "SYS_RECRUIT_CUSTOM_MILEAGE_EXCHANGE_VALUE",
                                UIT_CUSTOM_MILEAGE,
                                UIT_MILEAGE};
            break;
        default: break;
    }
    // A reset type without an exchange opens no window. The result is still completed, or a caller
    // awaiting it would wait without end.
    if (!exchange) {
        CDebug::LogError(Format("{0} 처리 미구현", EnumName(convert.ResetType)));
        result->Done();
        return result;
    }
    // Computed for display, in 64 bits to leave room for the multiplication.
    int64_t received = convert.Quantity;
    if (exchange->Rate != GAME_CONFIG{}) {
        const auto rate = GameConfigTables::Instance().GetGameConfig(exchange->Rate);
        // A missing config entry falls back to 5: a quantity of 30 then shows 150 received, while
        // an entry of 10 would show 300.
        received *= rate ? rate->Value : 5;
    }
    m_TitleText->SetText(GetML(exchange->Title));
    m_DescText->SetText(GetML(exchange->Tooltip));
    m_TimeEndMsgText->SetText(GetML(exchange->Ended));
    m_CountText->SetText(GetML(exchange->Value, convert.Quantity));
    m_MileageSlot->SetData(exchange->Mileage, 0, convert.Quantity);
    m_MemoryStarSlot->SetData(exchange->Received, 0, received);
    // Opened last, since OnOpen fills in nothing and just plays the tween.
    OpenUI();
    return result;
}

void CUIMileagePopup::OnOpen() { m_TweenGroupPlayer->Play("Open"); }

void CUIMileagePopup::Close() { CloseAfterTween(UI_SOUND_TYPE::NONE); }

void CUIMileagePopup::OnClose() {
    // The slots are released before the result completes, so whoever awaited this window continues
    // after its content has been given up.
    m_MileageSlot->Release();
    m_MemoryStarSlot->Release();
    m_Result->Done();
}
