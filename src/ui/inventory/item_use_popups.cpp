/*
 * Runs the popups in which the player chooses how many of something to use, buy or sell, and which
 * content of a choice box or league bundle to take. An opening method makes a fresh result, resets
 * the widgets for its mode and fills them; the result is completed later, on confirm, cancel or
 * close, with the count or pick. Sliders and taps lead to a count or choice method that bounds or
 * rejects the value before any widget shows it. Using a box or buying a product is left to the
 * opener, through the result or a callback, while selling sends its own request. The popups are
 * reused, so fields left by one opening steer the next unless they are reset.
 */
#include "ui/inventory/item_use_popups.h"

#include "assets/sound_manager.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "features/progression/unlock/content_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "net/wire/collection_records.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_tooltip.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/display/item_names.h"
#include "ui/display/number_texts.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/text_colors.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/item_thumbnail.h"
#include "ui/thumbnails/option_lines.h"

// --- How many

int CUIItemUsePopup::ProductMaximum(int64_t held, int price, int maxBuyCount, int bought) {
    // Starts from what the money covers and then applies the purchase limit, where a limit of 0
    // means none. With 1000 held, a price of 300, a limit of 5 and 3 already bought, the money
    // allows 3 and the limit 2, so the result is 2. A price of 0 gives 0. The clamp turns an
    // overrun limit into 0 and keeps a huge quotient within int.
    int64_t most = price > 0 ? held / price : 0;
    if (maxBuyCount != 0) most = std::min<int64_t>(most, maxBuyCount - bought);
    return int(std::clamp<int64_t>(most, 0, INT32_MAX));
}

// Opens for a stack in the bag and starts at the whole stack. If the stack is not found, the
// result is answered with 0 at once and the popup stays shut, so a caller can wait on it in either
// case.
Shared<WindowResult<int>> CUIItemUsePopup::Open(int64_t itemUID) {
    const auto result = NewResult();
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(itemUID);
    if (!item) {
        result->Done(0);
        return result;
    }
    // The popup may last have served a product or an ad. ShowCount looks at m_ProductMode and
    // m_AdMobID to decide what else to refresh, so stale values would redraw prices or ad rewards
    // over this item.
    m_ProductMode = false;
    m_UseCristalCheck = false;
    m_AdMobID = -1;
    m_AdRewardRoot->SetActive(false);
    ShowConfirm(false);
    m_DescText1->GetNode()->SetActive(true);
    m_DescText1->SetText(GetML("SYS_ITEM_USE_TOOLTIP"));
    m_DescText2->SetText(GetML("SYS_ITEM_USE_RANDOMBOX_TOOLTIP"));
    m_TitleText->SetText(item->Name());
    // The thumbnail is borrowed on first need and kept while the popup is open; Close gives it
    // back and clears the pointer.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetItemThumbnail(m_ThumbnailParent);
    if (m_Thumbnail) m_Thumbnail->SetData(item);
    m_ThumbnailParent->SetActive(true);
    m_MaxCount = item->Quantity;
    Show();
    UpdateCount(m_MaxCount);
    return result;
}

// Opens for a purchase, where the count is a number of products and the confirm button carries the
// price. A product without a Templet still opens, with a price and a maximum of 0 and no currency
// icon.
Shared<WindowResult<int>> CUIItemUsePopup::Open(const CShopProductData& product, bool startAtMaximum) {
    const auto result = NewResult();
    m_ProductMode = true;
    m_AdMobID = -1;
    m_ThumbnailParent->SetActive(false);
    m_DescText1->GetNode()->SetActive(false);
    ShowConfirm(true);
    m_TitleText->SetText(product.ProductName());
    // The first slot shows the product; the others stay hidden.
    for (size_t i = 0; i < m_ThumbnailSlots.size(); ++i) m_ThumbnailSlots[i]->GetNode()->SetActive(i == 0);
    if (!m_ThumbnailSlots.empty()) m_ThumbnailSlots.front()->SetProductData(product);
    m_AdRewardRoot->SetActive(!m_ThumbnailSlots.empty());
    m_ProductPrice = product.Templet ? product.Templet->PriceValue : 0;
    const Shared<Sprite> icon = product.Templet ? CUtilUI::GetProductBuyIcon(product.Templet) : nullptr;
    m_BuyType->GetNode()->SetActive(icon != nullptr);
    if (icon) m_BuyType->SetSprite(icon);
    // Read by UpdatePriceUI, which replaces the plain question set on the next line with the
    // crystal warning when ShowCount runs below.
    m_UseCristalCheck = product.Templet && product.Templet->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CRYSTAL;
    m_DescText2->SetText(GetML("SYS_PRODUCT_BUY_MSG"));
    m_MaxCount = product.Templet ? ProductMaximum(CUtilUI::GetQuantityWithProductBuyType(product.Templet),
                                                  m_ProductPrice, product.Templet->MaxBuyCount, product.BuyCount)
                                 : 0;
    Show();
    // The count is set as it stands, without the slider's bounds: with nothing to pay for it still reads 1, and
    // the host decides what a confirmed count means.
    m_UseCount = startAtMaximum && m_MaxCount >= 2 ? m_MaxCount : 1;
    ShowCount();
    return result;
}

// Adds up what the views from 1 to count give, merging the rewards into one list. A count of 3
// asks the table for rows 3, 2 and 1; a view without a row adds nothing, and a count of 0 gives an
// empty list.
std::vector<Shared<CUIDisplayItem>> CUIItemUsePopup::AdRewards(int adMobID, int count) {
    DisplayItemList items;
    for (int view = count; view >= 1; --view) {
        if (const auto row = ShopTables::Instance().GetAdMobTemplet(adMobID, view))
            CUtilUI::CombineDisplayItems(CUtilUI::GetDisplayItemListFromRewardID(row->RewardID), items);
    }
    return items;
}

Shared<WindowResult<int>> CUIItemUsePopup::AdRewardOpen(int adMobID) {
    const auto result = NewResult();
    m_ProductMode = false;
    m_UseCristalCheck = false;
    m_ThumbnailParent->SetActive(false);
    m_AdRewardRoot->SetActive(true);
    ShowConfirm(false);
    m_DescText1->GetNode()->SetActive(true);
    m_DescText1->SetText(GetML("SYS_ITEM_USE_TOOLTIP"));
    m_DescText2->SetText(GetML("SYS_ITEM_USE_RANDOMBOX_TOOLTIP"));
    m_TitleText->SetText(GetML("SYS_OPTION_TICKET_1_PUSH_TITLE"));
    // Must be set before UpdateCount below, because ShowCount fills the reward slots only when
    // this is not -1.
    m_AdMobID = adMobID;
    const int used = CPlayer::GetRemainAdMobCount(adMobID).Count;
    // The player's Count is subtracted from the table's maximum as views already used: with 5 in
    // the table and 2 used, 3 remain. The lower bound covers a table maximum that is smaller than
    // what was used.
    m_MaxCount = std::max(ShopTables::Instance().GetAdMobTempletMaxCount(adMobID) - used, 0);
    Show();
    // As the slider hands it on: a slider from 1 to none holds 1, which no views left bring down to 0.
    UpdateCount(std::max(m_MaxCount, 1));
    return result;
}

// Runs on every change of the count in ad mode, so slots are switched both on and off: lowering
// the count can shorten the list. Rewards beyond the number of slots are not displayed.
void CUIItemUsePopup::UpdateAdRewardUI() {
    const DisplayItemList items = AdRewards(m_AdMobID, m_UseCount);
    for (size_t i = 0; i < m_ThumbnailSlots.size(); ++i) {
        const bool shown = i < items.size();
        m_ThumbnailSlots[i]->GetNode()->SetActive(shown);
        if (shown) m_ThumbnailSlots[i]->SetData(items[i]);
    }
}

// Takes the slider's range from m_MaxCount, so an opener assigns that first and sets the count
// after this call.
void CUIItemUsePopup::Show() {
    GetNode()->SetActive(true);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    // A slider never runs backwards: with nothing to take its range is the one step 1.
    m_CountSlider->SetMinValue(1);
    m_CountSlider->SetMaxValue(float(std::max(m_MaxCount, 1)));
    m_CountSlider->SetWholeNumbers(true);
}

// The two confirm buttons stand in for each other: the plain one for items and ads, the one with
// currency and price for products.
void CUIItemUsePopup::ShowConfirm(bool withPrice) {
    m_NoramlOK->GetNode()->SetActive(!withPrice);
    m_BuyTypeOK->GetNode()->SetActive(withPrice);
}

void CUIItemUsePopup::UpdateCount(int count) {
    // Anything below 1 becomes 1, and the rest is cut to the maximum. With a maximum of 5, a count
    // of 9 gives 5 and a count of -2 gives 1; with a maximum of 0, a count of 1 gives 0.
    m_UseCount = count < 1 ? 1 : std::min(count, m_MaxCount);
    ShowCount();
}

// Brings the widgets in line with m_UseCount without bounding it, which lets a product open at 1
// even when its maximum is 0. The slider is written without notifying, so the update does not come
// back through OnSliderChange.
void CUIItemUsePopup::ShowCount() {
    m_CountText->SetText(CUtilUI::GetNumberText(m_UseCount));
    m_CountSlider->SetValueWithoutNotify(float(m_UseCount));
    if (m_AdMobID != -1) UpdateAdRewardUI();
    if (m_ProductMode) UpdatePriceUI();
}

void CUIItemUsePopup::UpdatePriceUI() {
    // Widened before the multiplication: a price of 50,000 times a count of 100,000 is
    // 5,000,000,000, which does not fit in 32 bits.
    const int64_t total = int64_t(m_ProductPrice) * m_UseCount;
    m_ProductPriceText->SetText(CUtilUI::GetNumberText(total));
    // Crystals are spent with a word of warning that names the whole sum.
    if (m_UseCristalCheck) m_DescText2->SetText(CUtilUI::GetUseCristalDesc(total, GetML("SYS_PRODUCT_BUY_MSG")));
}

// Rounds to the nearest whole number instead of cutting off, so a slider value of 2.9999 counts as
// 3 and not 2.
void CUIItemUsePopup::OnSliderChange(float value) { UpdateCount(int(std::nearbyint(value))); }

void CUIItemUsePopup::OnClickCancel() {
    // Close reports m_UseCount as it stands, so the count has to be zeroed first for the opener to
    // learn of a cancel.
    m_UseCount = 0;
    Close();
}

void CUIItemUsePopup::OnClickConfirm() {
    // A full bag refuses whatever the count is for, a purchase included; the chosen count stays.
    if (CPlayer::ItemInventory().IsInventoryFull()) return;
    Close();
}

void CUIItemUsePopup::Close() {
    // A popup that is already hidden has given its answer; without this check a second call would
    // play the sound and complete the result again.
    if (!GetNode()->IsActive()) return;
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
    m_AdMobID = -1;
    // Answered last, when the popup is hidden and its thumbnail returned. Should the waiting code
    // run straight from this call and open the popup again, nothing after it would undo the new
    // opening.
    m_Result->Done(m_UseCount);
}

void CUIItemUsePopup::CloseIfOpen() {
    if (IsOpen()) Close();
}

bool CUIItemUsePopup::IsOpen() const { return GetNode()->IsActive(); }

// --- The choice of a choice box

namespace {

using enum REWARD_ITEM_TYPE;

// Tells entries whose ID is a hero's from those whose ID belongs to an item. The answer selects
// the hero grid or the item list, and with it which count slider and which card are used.
bool IsCharacterReward(REWARD_ITEM_TYPE type) {
    return type == RIT_CHARACTER || type == RIT_PIECE || type == RIT_CHARACTER_BREAK_PIECE ||
           type == RIT_CHARACTER_MAX || type == RIT_CHARACTER_GROWTH;
}

// Gives how many more pieces the hero can take before the cap. Break pieces have a cap of their
// own; every other kind is measured by the ordinary piece cap.
int MissingPieces(const ChoiceEntry& entry) {
    return entry.Reward == RIT_CHARACTER_BREAK_PIECE ? CPlayer::GetRemainMaxBreakPieceCount(entry.ID)
                                                     : CPlayer::GetRemainMaxPieceCount(entry.ID);
}

std::string HeroName(int characterID) {
    const auto record = CharacterTables::Instance().GetCharacterTemplet(characterID);
    return record ? GetML(record->NameIDSymbol) : std::string();
}

void Tell(const std::string& words) { CUIManager::Instance().SimpleMessage(words, 2); }

}  // namespace

// Returns the words that tell the player why a hero cannot be picked, or an empty string when the
// pick is allowed. A whole hero is refused on the same ground as its pieces, a full piece count,
// while growth heroes and items fall to the default and are not refused.
std::string ItemChoiceRules::RefusalOf(const ChoiceEntry& entry) {
    switch (entry.Reward) {
        case RIT_CHARACTER_BREAK_PIECE:
            return CPlayer::IsMaxCharBreakPiece(entry.ID) ? GetML("SYS_CHARACTER_BREAK_PIECE_GET_FAIL_MSG_2") : "";
        case RIT_CHARACTER_MAX:
            return CPlayer::IsEnableMaxSelectCharacter(entry.ID)
                       ? ""
                       : GetML("SYS_POPUP_FULLGROWTH_CHARACTER_SELECT_DESC_2");
        case RIT_CHARACTER:
        case RIT_PIECE: return CPlayer::IsMaxPiece(entry.ID) ? GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_00") : "";
        default: return "";
    }
}

// Divides and rounds up: 25 missing at 10 a box gives (25 + 9) / 10 = 3, though the last box is
// only half used. Nothing missing gives 0, and a box that gives no pieces counts as 1 instead of
// dividing by zero.
int ItemChoiceRules::BoxesNeeded(int missing, int perBox) {
    if (missing <= 0) return 0;
    if (perBox <= 0) return 1;
    return (missing + perBox - 1) / perBox;
}

bool ItemChoiceRules::AllBreakPiecesFull(const std::vector<ChoiceEntry>& choices) {
    // True for an empty list as well. OpenItem calls this only after the last choice proved to be
    // a break piece, so the list has at least one entry there. The check goes by ID alone and
    // ignores the reward kind.
    return std::ranges::all_of(choices,
                               [](const ChoiceEntry& entry) { return CPlayer::IsMaxCharBreakPiece(entry.ID); });
}

// Turns a choice into the row that the hero grid displays. The flags for full pieces and grown
// heroes are read from the player at this moment, so the rows must be built again to follow later
// changes.
CCharacterSelectItemData ItemChoiceRules::HeroEntryOf(const ChoiceEntry& choice) {
    const REWARD_ITEM_TYPE type = choice.Reward;
    return {.m_CharacterID = choice.ID,
            .m_PieceCount = choice.Count,
            .m_IsPiece = type == RIT_PIECE,
            .m_bMaxGradePiece = CPlayer::IsMaxPiece(choice.ID),
            .m_bMaxChacterSelect = type == RIT_CHARACTER_MAX,
            .m_bAlreadyMaxChacter = type == RIT_CHARACTER_MAX && !CPlayer::IsEnableMaxSelectCharacter(choice.ID),
            .m_IsBreakPiece = type == RIT_CHARACTER_BREAK_PIECE,
            .m_bMaxGradeBreakPiece = CPlayer::IsMaxCharBreakPiece(choice.ID),
            .m_bGrowthCharacter = type == RIT_CHARACTER_GROWTH,
            .m_RewardGroupExpansionID = choice.ExpansionID};
}

std::vector<CCharacterSelectItemData> ItemChoiceRules::OwnedMarkOrder(std::vector<CCharacterSelectItemData> entries) {
    // Sorts by a pair in which false comes before true: heroes with room for pieces first, and
    // within each half those not owned before those owned. The sort is stable, so equal heroes
    // keep the order they came in.
    std::ranges::stable_sort(entries, {}, [](const CCharacterSelectItemData& entry) {
        const bool owned = CPlayer::CharacterInventory().GetCharacterByID(entry.m_CharacterID) != nullptr;
        return std::pair(entry.m_bMaxGradePiece, owned);
    });
    return entries;
}

// Lists what a box offers by walking the reward's static groups in order and turning each row into
// an entry. An unknown reward gives an empty list, the same as a reward without rows.
std::vector<ChoiceEntry> CUIItemSelectPopup::ChoicesOf(int rewardID) {
    std::vector<ChoiceEntry> choices;
    const auto reward = RewardTables::Instance().GetRewardTemplet(rewardID);
    if (!reward) return choices;
    for (const int group : reward->StaticGroupIDList) {
        for (const auto entry : RewardTables::Instance().RewardGroupData().GetAllRewardItems(group)) {
            UI_REWARD_ITEM_TYPE type = UI_REWARD_ITEM_TYPE::UIT_ITEM;
            switch (entry->Type) {
                case RIT_CHARACTER:
                case RIT_CHARACTER_MAX:
                case RIT_CHARACTER_GROWTH: type = UI_REWARD_ITEM_TYPE::UIT_CHARACTER; break;
                case RIT_PIECE: type = UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE; break;
                case RIT_CHARACTER_BREAK_PIECE: type = UI_REWARD_ITEM_TYPE::UIT_CHARACTER_BREAK_PIECE; break;
                default: break;
            }
            // Break pieces are offered only for heroes the player has.
            if (entry->Type == RIT_CHARACTER_BREAK_PIECE &&
                !CPlayer::CharacterInventory().GetCharacterByID(entry->TypeID))
                continue;
            // The two null pointers, for product and goods, mark a choice that comes from a box.
            // Naming, cards and buying look at them to tell it from a league product.
            choices.push_back(ChoiceEntry{type, entry->TypeID, entry->MinCount, entry->Type,
                                          entry->RewardGroupExpansionID, nullptr, nullptr});
        }
    }
    // Heroes whose pieces can still be used come first, in the box's order otherwise.
    std::ranges::stable_sort(choices, {}, [](const ChoiceEntry& entry) {
        // The key is true for heroes that are full, and true sorts last. Grown heroes share one
        // key and so stay in table order, which is why DefaultPick has to search for the first
        // that can still be taken.
        switch (entry.Reward) {
            case RIT_CHARACTER_BREAK_PIECE: return CPlayer::IsMaxCharBreakPiece(entry.ID);
            case RIT_CHARACTER_MAX: return false;
            case RIT_CHARACTER:
            case RIT_PIECE:
            case RIT_CHARACTER_GROWTH: return CPlayer::IsMaxPiece(entry.ID);
            default: return false;
        }
    });
    return choices;
}

// Turns a bundle into entries, one per product, each represented by the first of its goods.
// Products that are null, lack a Templet, cannot be bought or give nothing to display are left
// out, so the code behind the list can read the Templet without a check.
std::vector<ChoiceEntry> CUIItemSelectPopup::ProductsOf(const CUIPVPLeagueBundleData& bundle) {
    std::vector<ChoiceEntry> products;
    for (const Shared<CShopProductData>& product : bundle.m_ProductDataList) {
        if (!product || !product->Templet || !product->IsBuyable()) continue;
        DisplayItemList goods;
        CUtilUI::GetDisplayItemsFromProduct(product->Templet, goods);
        if (goods.empty() || !goods.front()) continue;
        const CUIDisplayItem& first = *goods.front();
        // The reward kind is RIT_ITEM even if the goods are hero pieces. That keeps products out
        // of the hero paths, and lets SetChoices add an entry to all three of its lists.
        products.push_back(ChoiceEntry{first.m_eRewardItemType, first.m_nTempletID, int(first.m_nCount), RIT_ITEM,
                                       product->Templet->RewardGroupExpansionID, product, goods.front()});
    }
    return products;
}

static Shared<CUIDisplayItem> ChoiceItem(const ChoiceEntry& entry) {
    // A copy, so that the card's changes stay off the goods the product holds.
    if (entry.Goods) return MakeShared<CUIDisplayItem>(*entry.Goods);
    return CUIDisplayItem::OfType(entry.Type, entry.ID, entry.Count);
}

/// What the player holds of a currency that a product gives; crystals count paid and free together.
static int64_t HeldAsset(UI_ASSET_TYPE asset) {
    if (asset == UI_ASSET_TYPE::CRISTAL || asset == UI_ASSET_TYPE::CRISTAL_FREE)
        return CPlayer::GetCrystalAssetQuantity();
    // The conversion runs only from the player's currency to the displayed one, so the reverse is
    // found by trying every value. A displayed currency without a match counts as 0 held.
    for (const ASSET_TYPE held : EnumValues<ASSET_TYPE>())
        if (CExtension::ConvertToUIAssetType(held) == asset) return CPlayer::GetAssetQuantity(held);
    return 0;
}

// Cells are reused for different entries as the list scrolls, so each widget has to be set or
// hidden on every call; a widget skipped in one case would keep showing the previous entry.
void CUIItemSelectScrollCell::UpdateContent(const ChoiceEntry& entry) {
    GetNode()->SetName(entry.Product ? Format("Product{0}", entry.Product->ProductID) : Format("Choice{0}", entry.ID));
    m_Slot->SetData(entry.Type, entry.ID, entry.Count);
    const auto item = ChoiceItem(entry);
    CExtension::SetActive(m_DimObj, item && (item->m_bDim || item->m_bSelectDisable));
    // Stays null for anything but an item. The owned count and the option lines below then hide
    // themselves, since both depend on this row.
    m_ItemTemplet =
        entry.Type == UI_REWARD_ITEM_TYPE::UIT_ITEM ? ItemTables::Instance().GetItemTemplet(entry.ID) : nullptr;
    std::string name = item ? item->DisplayNameStr() : "";
    // Pieces go by the name of their hero.
    if (name.empty() && entry.Reward != RIT_ITEM) name = HeroName(entry.ID);
    // The box's own choices are named plainly; goods that ask for it wear their grade's colour.
    if (item && item->m_bIsSetColor && entry.Goods && !name.empty())
        name = CUtilUI::WrapTextWithColorTag(name, CUtilUI::GetItemTitleColor(item->ItemGrade()));
    m_ItemNameText->SetText(name);

    const auto templet = m_ItemTemplet;
    const bool equipment = templet && templet->ItemType == ITEM_TYPE::IT_EQUIP;
    if (m_ItemCountText) {
        // Equipment is not looked up and its count line is hidden. For other items a missing stack
        // reads as 0 owned.
        const Shared<CItem> owned =
            templet && !equipment ? CPlayer::ItemInventory().GetItemFromTempleteID(entry.ID) : nullptr;
        m_ItemCountText->SetText(
            Format(GetML("SYS_INVENTORY_CARD_OWNED"), CUtilUI::GetNumberText(int64_t(owned ? owned->Quantity : 0))));
        m_ItemCountText->GetNode()->SetActive(templet && !equipment);
    }
    // Each main option as the range its group may roll in; signature gear of fixed options reads those instead.
    std::vector<int> groups;
    if (equipment) {
        groups = templet->MainOptionGroupIDList;
        const bool special = templet->ItemSubType == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE ||
                             templet->ItemSubType == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
        if (const auto expansion = special && entry.ExpansionID > 0
                                       ? RewardTables::Instance().GetRewardGroupExpansionTemplet(entry.ExpansionID)
                                       : nullptr) {
            groups = expansion->MainOptionIDList;
        }
    }
    for (size_t i = 0; i < m_ItemStatTexts.size(); ++i) {
        // Lines beyond the options get id 0 and are hidden: with three text lines and two groups,
        // the third disappears.
        const int id = i < groups.size() ? groups[i] : 0;
        RowList<CItemOptionTemplet> choices;
        if (id != 0) choices = ItemTables::Instance().GetItemOptionTempletFromGroup(id);
        // An id that names no group is tried as a single option and wrapped in a list of one. Both
        // the rolled ranges and the fixed options of an expansion row can thus go through the same
        // CItemMainOption.
        if (id != 0 && choices.empty())
            if (const auto single = ItemTables::Instance().GetItemOptionTemplet(id)) choices.push_back(single);
        m_ItemStatTexts[i]->GetNode()->SetActive(!choices.empty());
        if (!choices.empty()) m_ItemStatTexts[i]->SetMainData(MakeShared<CItemMainOption>(choices));
    }
    // A reused cell may still wear the highlight of its former entry, so the selection is read
    // again at the end.
    UpdateSelection();
}

void CUIItemSelectScrollCell::UpdateSelection() { m_SelectImage->SetActive(IsSelected()); }

// The selected index lives in the view and the cells ask for it, so a cell that scrolls away and
// returns under another index displays the right state. After changing Selected, call
// UpdateCellsSelection for the visible cells to follow.
void CUIItemSelectScrollView::InitializeCell(Handle<CUIReuseCell<ChoiceEntry>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const Handle<IReuseCellSelect> select = cell.As<IReuseCellSelect>())
        select->IsSelectFunc = Guard([this](int index) { return index == Selected; });
}

// Replaces the choices together with the lists derived from them. The ID list has an entry for
// every choice, the other two only for those that are not heroes: three items fill them 3, 3 and
// 3, three heroes 3, 0 and 0. Positions therefore match across the lists only when no hero is
// among the choices.
void CUIItemSelectPopup::SetChoices(std::vector<ChoiceEntry> choices) {
    m_Choices = std::move(choices);
    m_ItemIDList.clear();
    m_ItemCountList.clear();
    m_RewardGroupExpansionIDList.clear();
    for (const ChoiceEntry& choice : m_Choices) {
        m_ItemIDList.push_back(choice.ID);
        // A hero is known by its id alone.
        if (IsCharacterReward(choice.Reward)) continue;
        m_ItemCountList.push_back(choice.Count);
        m_RewardGroupExpansionIDList.push_back(choice.ExpansionID);
    }
}

bool CUIItemSelectPopup::IsCharacterChoice() const { return IsCharacterReward(m_eCurrentRewardItemType); }

// Goes by what is visible, so ShowAreas has to run before UpdateCount; otherwise the count would
// be written to the other area's text and slider.
bool CUIItemSelectPopup::HeroAreaShown() const { return m_CharacterSelectObj->IsActive(); }

// Forgets what the previous opening worked on. An m_ItemUID of 0 then stands for a preview or a
// bundle: confirming does nothing and the select button is hidden until a real box sets it.
void CUIItemSelectPopup::InitializeExternalData() {
    m_ItemUID = 0;
    m_ItemID = 0;
    m_PVPLeagueBundleData = {};
    m_ProductBuyResult = nullptr;
}

// Opens a box from the bag, or a preview if templetID is not 0, in which case boxUID is ignored.
// The result carries the picked ID and the count, or nothing when no pick is made or the popup
// cannot open.
Shared<WindowResult<ItemSelectPopupData>> CUIItemSelectPopup::OpenItem(int64_t boxUID, int templetID) {
    const auto result = NewResult();
    InitializeExternalData();
    if (templetID != 0) {
        OpenPreview(templetID);
        // A preview that does not open has nothing to wait for.
        if (!IsOpen) result->Done();
        return result;
    }
    const Shared<CItem> box = CPlayer::ItemInventory().GetItem(boxUID);
    if (!box) {
        result->Done();
        return result;
    }
    // A box whose reward is missing from the tables offers nothing; the opener hears of no pick.
    if (!RewardTables::Instance().GetRewardTemplet(box->MaterialValue())) {
        CDebug::LogWarning(Format("Not Found Reward id : {0}", box->MaterialValue()));
        result->Done();
        return result;
    }
    SetChoices(ChoicesOf(box->MaterialValue()));
    // One entry, the last, sets the kind for the whole popup and thereby the area and the default
    // pick. An empty box counts as an item box.
    m_eCurrentRewardItemType = m_Choices.empty() ? RIT_ITEM : m_Choices.back().Reward;
    // A box of break pieces whose heroes are all full has nothing to give: the opener hears of no pick.
    if (m_eCurrentRewardItemType == RIT_CHARACTER_BREAK_PIECE && ItemChoiceRules::AllBreakPiecesFull(m_Choices)) {
        Tell(GetML("SYS_CHARACTER_BREAK_PIECE_GET_FAIL_MSG"));
        result->Done();
        return result;
    }
    // Set only after every refusal above has passed, so an opening that was turned down leaves the
    // popup without a box.
    m_ItemUID = boxUID;
    m_ItemID = box->ID();
    // Kept at 1 or more because SetPieceCounts uses it as the upper bound of a clamp whose lower
    // bound is 1, and std::clamp is undefined when the bounds cross.
    m_nStackCount = std::max(box->Quantity, 1);
    m_MaxCount = m_nStackCount;
    m_TitleText->SetText(box->Name());
    OpenUI();
    UpdateItemUI();
    return result;
}

// Shows what a box would give without owning one. m_ItemUID remains 0 from the reset in OpenItem,
// which turns off the count area, the select button and confirming. An unknown item or reward
// returns before anything opens, and OpenItem then answers the result.
void CUIItemSelectPopup::OpenPreview(int templetID) {
    const auto templet = ItemTables::Instance().GetItemTemplet(templetID);
    if (!templet) return;
    if (!RewardTables::Instance().GetRewardTemplet(templet->MaterialValue)) {
        CDebug::LogWarning(Format("Not Found Reward id : {0}", templet->MaterialValue));
        return;
    }
    m_ItemID = templetID;
    SetChoices(ChoicesOf(templet->MaterialValue));
    m_eCurrentRewardItemType = m_Choices.empty() ? RIT_ITEM : m_Choices.back().Reward;
    m_nStackCount = 1;
    m_MaxCount = 1;
    m_TitleText->SetText(GetML(templet->NameIDSymbol));
    OpenUI();
    UpdateItemUI();
}

void CUIItemSelectPopup::OpenLeague(CUIPVPLeagueBundleData bundle, ProductBuyResult onBuy) {
    // Nobody receives this result, since a purchase is reported through onBuy, but OnClose
    // completes m_Result on every way out and needs one that belongs to this opening.
    NewResult();
    InitializeExternalData();
    m_PVPLeagueBundleData = std::move(bundle);
    m_ProductBuyResult = std::move(onBuy);
    m_TitleText->SetText(m_PVPLeagueBundleData.m_CategoryData ? m_PVPLeagueBundleData.m_CategoryData->Name() : "");
    OpenUI();
    UpdatePVPLeagueBundleProductUI();
}

// Puts the areas into their starting state for the mode. The hero count and the buy limit start
// hidden, because they depend on the pick: OnChoose and ShowBuyLimit bring them up.
void CUIItemSelectPopup::ShowAreas(bool heroes, bool bundle) {
    m_ItemSelectObj->SetActive(!heroes);
    m_CharacterSelectObj->SetActive(heroes);
    m_CountSettingObj->SetActive(!heroes && !bundle);
    m_CharacterCountSettingObj->SetActive(false);
    m_BuyLimitObj->SetActive(false);
    m_BuyPriceObj->SetActive(bundle);
    m_BuyButton->GetNode()->SetActive(bundle);
    // A preview has nothing to open: no select button.
    m_CharacterSelectButton->SetActive(!bundle && m_ItemUID != 0);
}

void CUIItemSelectPopup::UpdateItemUI() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    // Set without notifying, since the toggle's handler would sort the hero list and make a pick
    // before either has been prepared.
    m_CharacterCheckToggle->SetIsOnWithoutNotify(false);
    const bool heroes = IsCharacterChoice();
    ShowAreas(heroes, false);
    if (m_ItemUID == 0) m_CountSettingObj->SetActive(false);
    m_SelectIndex = -1;
    m_nSelectID = 0;
    m_UseCount = 1;
    // Both sliders get the range, although one area is visible. The hero slider's upper end is
    // narrowed again when pieces are picked.
    for (const Handle<Slider>& slider : {m_CountSlider, m_CharacterCountSlider}) {
        slider->SetMinValue(1);
        slider->SetMaxValue(float(m_MaxCount));
        slider->SetWholeNumbers(true);
    }
    m_ItemScrollView->Selected = -1;
    // Handlers from an earlier opening are dropped before new data goes in; afterwards only the
    // list in use receives one.
    m_ItemScrollView->OnClickAction = nullptr;
    m_CharacterScrollView->OnClickAction = nullptr;
    if (heroes) {
        m_SelectCharacterDataList.clear();
        for (const ChoiceEntry& choice : m_Choices)
            m_SelectCharacterDataList.push_back(ItemChoiceRules::HeroEntryOf(choice));
        // Break pieces go only to owned heroes, so marking the owned ones would tell nothing.
        m_CharacterCheckObj->SetActive(m_eCurrentRewardItemType != RIT_CHARACTER_BREAK_PIECE);
        m_CharacterScrollView->ClearSelectItems();
        // The unsorted list is kept beside the displayed one, so that switching the owned marks
        // off can return to the box's order.
        m_SortedSelectCharacterDataList = m_SelectCharacterDataList;
        m_CharacterScrollView->SetData(m_SortedSelectCharacterDataList, false, true);
        m_CharacterScrollView->OnClickAction =
            Guard([this](const CCharacterSelectItemData& entry) { OnClickCharacter(entry.m_CharacterID); });
    } else {
        m_ItemScrollView->SetData(m_Choices);
        // The list hands out entries, not places; find the place of the one that was tapped.
        m_ItemScrollView->OnClickAction = Guard([this](const ChoiceEntry& entry) {
            const auto found = std::ranges::find_if(m_Choices, [&](const ChoiceEntry& choice) {
                return choice.ID == entry.ID && choice.Type == entry.Type;
            });
            if (found != m_Choices.end()) OnChoose(int(found - m_Choices.begin()));
        });
    }
    UpdateCount(1);
    // Disabled until OnChoose accepts a pick. If no default exists, or the default hero is
    // refused, the button stays off until the player taps another entry.
    m_OKButton->SetInteractable(false);
    const int first = DefaultPick();
    if (first < 0) return;
    OnChoose(first);
    // The first grown hero still to be had may sit far down a long list: bring it to the middle.
    if (m_eCurrentRewardItemType == RIT_CHARACTER_MAX) {
        const auto place = std::ranges::find(m_SortedSelectCharacterDataList, m_Choices[size_t(first)].ID,
                                             &CCharacterSelectItemData::m_CharacterID);
        m_CharacterScrollView->GotoCell(int(place - m_SortedSelectCharacterDataList.begin()), JumpOffset::Center);
    }
}

// Returns a place in m_Choices, or -1 for none. Heroes are displayed from a separate sorted list,
// so the hero at its head has to be looked up by ID. OnChoose may still refuse the one returned
// here.
int CUIItemSelectPopup::DefaultPick() const {
    if (m_Choices.empty()) return -1;
    // A box of grown heroes starts on the first hero that it can still grow; with none, nothing is picked.
    if (m_eCurrentRewardItemType != RIT_CHARACTER_MAX) {
        if (!IsCharacterChoice() || m_SortedSelectCharacterDataList.empty()) return 0;
        return IndexOfHero(m_SortedSelectCharacterDataList.front().m_CharacterID);
    }
    for (const CCharacterSelectItemData& hero : m_SortedSelectCharacterDataList)
        if (!hero.m_bAlreadyMaxChacter) return IndexOfHero(hero.m_CharacterID);
    return -1;
}

// Gives -1 for a hero that is not among the choices; OnChoose ignores that value, so callers pass
// it on unchecked.
int CUIItemSelectPopup::IndexOfHero(int characterID) const {
    const auto found = std::ranges::find_if(m_Choices, [&](const ChoiceEntry& choice) {
        return choice.ID == characterID && IsCharacterReward(choice.Reward);
    });
    return found == m_Choices.end() ? -1 : int(found - m_Choices.begin());
}

// Sorts from the box's original list each time, not from the one on display, so toggling back and
// forth does not pile up orders. The old marks are cleared first, because a selected cell stands
// both for the pick and for an owned hero.
void CUIItemSelectPopup::SetCharacterList(bool ownedMark) {
    m_CharacterScrollView->ClearSelectItems();
    if (ownedMark) {
        m_SortedSelectCharacterDataList = ItemChoiceRules::OwnedMarkOrder(m_SelectCharacterDataList);
        std::vector<int> owned;
        for (const CCharacterSelectItemData& hero : m_SortedSelectCharacterDataList)
            if (CPlayer::CharacterInventory().GetCharacterByID(hero.m_CharacterID)) owned.push_back(hero.m_CharacterID);
        m_CharacterScrollView->SetData(m_SortedSelectCharacterDataList, false, true);
        m_CharacterScrollView->AddSelectedCharacter(owned);
    } else {
        m_SortedSelectCharacterDataList = m_SelectCharacterDataList;
        m_CharacterScrollView->SetData(m_SortedSelectCharacterDataList, false, true);
    }
}

void CUIItemSelectPopup::OnToggleCheckCharacter(bool on) {
    SetCharacterList(on);
    // The list has a new head, so the pick moves to it. If that hero is refused, the player is
    // told why and the earlier pick remains.
    if (!m_SortedSelectCharacterDataList.empty())
        OnClickCharacter(m_SortedSelectCharacterDataList.front().m_CharacterID);
}

void CUIItemSelectPopup::OnClickCharacter(int characterID) { OnChoose(IndexOfHero(characterID)); }

// Shows a hero at the strength the box would give: growth heroes from their expansion row, fully
// grown ones from the game config. Other entries show the player's own hero, or the plain hero at
// level 1 if there is none. A growth entry without an expansion row takes that last path too.
void CUIItemSelectPopup::ShowHeroCard(const ChoiceEntry& entry) {
    if (entry.Reward == RIT_CHARACTER_GROWTH) {
        if (const auto grown = GrowthTables::Instance().GetCharacterExpansionTemplet(entry.ExpansionID)) {
            m_CharacterToolTip->Open(entry.ID, grown->Level, grown->TransStar, grown->GetSkillLevelByteList(), nullptr,
                                     false);
            return;
        }
    }
    if (entry.Reward == RIT_CHARACTER_MAX) {
        const GameConfigTables& config = GameConfigTables::Instance();
        const auto skill = uint8_t(config.GetGameConfigValue(GAME_CONFIG::BOX_TYPE_CHOICE_CHAR_MAX_SKILL_LEVEL));
        m_CharacterToolTip->Open(entry.ID, config.GetGameConfigValue(GAME_CONFIG::BOX_TYPE_CHOICE_CHAR_MAX_LEVEL), 0,
                                 {skill, skill, skill, skill}, nullptr, false);
        return;
    }
    if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(entry.ID))
        m_CharacterToolTip->Open(owned, false);
    else
        m_CharacterToolTip->Open(entry.ID, 1, 0, {}, nullptr, false);
}

void CUIItemSelectPopup::ShowItemCard(const ChoiceEntry& entry) {
    const Shared<CUIDisplayItem> item = ChoiceItem(entry);
    if (!item) return;
    // The fixed options of a chosen piece of equipment, shown as the plain record would be.
    item->m_RewardGroupExpansionID = entry.ExpansionID;
    item->m_bSimpleEquipItem = true;
    // The card's count is what the player holds; the amount a box gives stands on the choice itself.
    if (entry.Type == UI_REWARD_ITEM_TYPE::UIT_ITEM) {
        const Shared<CItem> owned = CPlayer::ItemInventory().GetItemFromTempleteID(entry.ID);
        item->m_nCount = owned && owned->ItemType() != ITEM_TYPE::IT_EQUIP ? owned->Quantity : 0;
    }
    // Comes after the item count so that a currency's holding has the last word. Clearing
    // m_bRewardCount marks the number as an amount held and not one given.
    if (item->m_eAssetType != UI_ASSET_TYPE::NONE) {
        item->m_nCount = HeldAsset(item->m_eAssetType);
        item->m_bRewardCount = false;
    }
    m_ItemToolTip->Open(item, false, false);
}

// Taps, default picks and the owned toggle for a box arrive here. The index is a place in
// m_Choices, and one outside it, such as the -1 for an unknown hero, changes nothing.
void CUIItemSelectPopup::OnChoose(int index) {
    if (index < 0 || index >= int(m_Choices.size())) return;
    const ChoiceEntry entry = m_Choices[size_t(index)];
    if (IsCharacterReward(entry.Reward)) {
        // A refused hero leaves the pick where it was.
        if (const std::string refusal = ItemChoiceRules::RefusalOf(entry); !refusal.empty()) return Tell(refusal);
        ShowHeroCard(entry);
        m_CharacterScrollView->SelectCharacter(entry.ID);
        m_UseCount = 1;
        // Only pieces are counted; a hero comes once, whatever the stack.
        const bool counted = m_ItemUID != 0 && (entry.Reward == RIT_PIECE || entry.Reward == RIT_CHARACTER_BREAK_PIECE);
        m_CharacterCountSettingObj->SetActive(counted);
        if (counted)
            SetPieceCounts(entry);
        else
            m_MaxCount = 1;
        // Follows the new m_MaxCount, since it bounds the count by that value before writing text
        // and slider.
        UpdateCount(m_UseCount);
        // The count area may just have appeared or vanished, so the surrounding layout is computed
        // again now.
        if (const auto layout = RectTransform::Of(m_CharacterSelectLayoutGroup)) RebuildLayoutNow(layout);
    } else {
        // Items keep the count already set on the slider, since the limit is the stack whichever
        // item is picked.
        m_ItemScrollView->Selected = index;
        m_ItemScrollView->UpdateCellsSelection();
        ShowItemCard(entry);
    }
    // Recorded at the end, after the early return for a refused hero, so the index and ID
    // confirmed later are those of an accepted pick.
    m_SelectIndex = index;
    m_nSelectID = entry.ID;
    m_OKButton->SetInteractable(true);
}

// Works out how many boxes can be opened and suggests a start. With 25 pieces missing, 10 a box
// and a stack of 8, 3 are needed: break pieces get a maximum of 3, ordinary pieces a maximum of 8,
// and both start at 3. With a stack of 2, both the maximum and the start are 2. A hero missing
// nothing starts at 1.
void CUIItemSelectPopup::SetPieceCounts(const ChoiceEntry& entry) {
    const int needed = ItemChoiceRules::BoxesNeeded(MissingPieces(entry), entry.Count);
    // Break pieces past the cap are lost, so no more boxes than bring the missing ones; pieces may be kept.
    m_MaxCount = entry.Reward == RIT_CHARACTER_BREAK_PIECE ? std::clamp(needed, 1, m_nStackCount) : m_nStackCount;
    m_CharacterCountSlider->SetMaxValue(float(m_MaxCount));
    m_UseCount = std::clamp(std::min(needed, m_nStackCount), 1, m_MaxCount);
}

void CUIItemSelectPopup::UpdateCount(int count) {
    // The inner max keeps the clamp's bounds in order should m_MaxCount be below 1.
    m_UseCount = std::clamp(count, 1, std::max(m_MaxCount, 1));
    const bool heroes = HeroAreaShown();
    const Handle<Text> text = heroes ? m_CharacterCountText : m_CountText;
    const Handle<Slider> slider = heroes ? m_CharacterCountSlider : m_CountSlider;
    text->SetText(CUtilUI::GetNumberText(m_UseCount));
    slider->SetValueWithoutNotify(float(m_UseCount));
}

void CUIItemSelectPopup::OnSliderChange(float value) { UpdateCount(int(std::nearbyint(value))); }

void CUIItemSelectPopup::OnClickConfirm() {
    // Ignored without a pick, while a question is still open, and in a preview, which has no box
    // to open.
    if (m_SelectIndex < 0 || m_SelectIndex >= int(m_Choices.size()) || m_bAsking || m_ItemUID == 0) return;
    // The entry and the count are handed over by value, so what is confirmed is what stood there
    // at the press, even if the pick changes while the question is open.
    Run(CoConfirm(m_Choices[size_t(m_SelectIndex)], m_UseCount));
}

void CUIItemSelectPopup::OnClickCancel() {
    m_nSelectID = 0;
    Close();
}

bool CUIItemSelectPopup::OnTopSubMenuBackStep() {
    m_nSelectID = 0;
    m_UseCount = 0;
    return PopupWindow::OnTopSubMenuBackStep();
}

void CUIItemSelectPopup::OnClose() {
    PopupWindow::OnClose();
    // A pick made and confirmed has answered already; any other way out answers with nothing.
    m_Result->Done();
    m_ItemToolTip->Close();
    m_ItemScrollView->Release();
    m_CharacterScrollView->Release();
    m_ProductBuyResult = nullptr;
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
}

// Asks first where the pick deserves a second thought, then answers the opener. A kind that needs
// no question leaves the box empty and goes straight to the answer.
Routine CUIItemSelectPopup::CoConfirm(ChoiceEntry entry, int count) {
    CUIMessageBox::Box question;
    switch (entry.Reward) {
        case RIT_CHARACTER:
            if (CPlayer::CharacterInventory().GetCharacterByID(entry.ID))
                question = CUIMessageBox::QuestionMessage(
                    GetML("SYS_SELECT_CHARACTER_INFO"),
                    GetML("SYS_SELECT_CHARACTER_DUPLICATE") + "\n\n" + GetML("SYS_SELECT_CHARACTER_TOOLTIP"));
            break;
        case RIT_PIECE:
            // Compares what all boxes together give with the room left: 4 boxes of 10 make 40
            // pieces, and with 25 missing the player is asked about the surplus. An exact fit
            // passes without a question.
            if (const int pieces = entry.Count * count; MissingPieces(entry) < pieces) {
                question = CUIMessageBox::QuestionMessage(
                    GetML("SYS_POPUP_WARNNING_CHARACTER_PIECE_OVER_TITLE"),
                    Format(GetML("SYS_POPUP_WARNNING_CHARACTER_PIECE_OVER_DESC"), pieces, HeroName(entry.ID),
                           CPlayer::CharacterInventory().GetPieceCount(entry.ID),
                           CPlayer::GetLimitMaxPieceCount(entry.ID)));
            }
            break;
        case RIT_CHARACTER_BREAK_PIECE:
            // OnChoose already refuses full heroes, but the holdings may have changed since the
            // pick, so it is checked once more before the answer.
            if (CPlayer::IsMaxCharBreakPiece(entry.ID)) {
                Tell(GetML("SYS_CHARACTER_BREAK_PIECE_GET_FAIL_MSG_2"));
                co_return;
            }
            break;
        case RIT_CHARACTER_MAX:
            question = CUIMessageBox::QuestionMessage(GetML("SYS_POPUP_FULLGROWTH_CHARACTER_SELECT_NAME"),
                                                      GetML("SYS_POPUP_FULLGROWTH_CHARACTER_SELECT_DESC"));
            break;
        default: break;
    }
    if (question) {
        // Raised for as long as the question is open, which makes OnClickConfirm ignore further
        // presses. It is lowered before the answer is examined, so a no leaves the popup usable.
        m_bAsking = true;
        const bool yes = co_await question->ResultButton();
        m_bAsking = false;
        if (!yes) co_return;
    }
    // Has to precede Close: OnClose completes the same result with nothing, and the opener would
    // then hear of no pick.
    m_Result->Done(ItemSelectPopupData{entry.ID, count});
    Close();
}

// --- A league bundle

void CUIItemSelectPopup::UpdatePVPLeagueBundleProductUI() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    ShowAreas(false, true);
    // Choices are filtered for what can be bought now, and the product list below is taken from
    // them, so an index means the same product in both.
    SetChoices(ProductsOf(m_PVPLeagueBundleData));
    m_ProductDataList.clear();
    for (const ChoiceEntry& choice : m_Choices) m_ProductDataList.push_back(choice.Product);
    m_SelectIndex = -1;
    m_nSelectID = 0;
    m_UseCount = 1;
    m_ItemScrollView->Selected = -1;
    m_ItemScrollView->OnClickAction = nullptr;
    m_ItemScrollView->SetData(m_Choices);
    m_ItemScrollView->OnClickAction = Guard([this](const ChoiceEntry& entry) {
        // Found by the product itself and not by item ID, since two products in a bundle may give
        // the same item at different prices.
        const auto found = std::ranges::find(m_Choices, entry.Product, &ChoiceEntry::Product);
        if (found != m_Choices.end()) OnClickPVPLeagueProduct(int(found - m_Choices.begin()));
    });
    m_BuyButton->SetInteractable(false);
    if (!m_Choices.empty()) OnClickPVPLeagueProduct(0);
}

// The bundle's counterpart to OnChoose: it moves the highlight, the card, the limit and the price
// to the product at this index. An index outside the list or an entry without a product changes
// nothing.
void CUIItemSelectPopup::OnClickPVPLeagueProduct(int index) {
    if (index < 0 || index >= int(m_Choices.size()) || !m_Choices[size_t(index)].Product) return;
    m_ItemScrollView->Selected = index;
    m_ItemScrollView->UpdateCellsSelection();
    m_SelectIndex = index;
    m_nSelectID = m_Choices[size_t(index)].ID;
    const CShopProductData& product = *m_Choices[size_t(index)].Product;
    ShowItemCard(m_Choices[size_t(index)]);
    ShowBuyLimit(product);
    const int price = product.Templet->PriceValue;
    m_BuyCostText->SetText(price == 0 ? GetML("SYS_SHOP_PRICE_FREE") : CUtilUI::GetNumberText(price));
    const Shared<Sprite> icon = CUtilUI::GetProductBuyIcon(product.Templet);
    m_BuyCostIconImage->GetNode()->SetActive(icon != nullptr);
    if (icon) m_BuyCostIconImage->SetSprite(icon);
    // Asked again at each pick, because the product may have stopped being buyable since the list
    // was built.
    m_BuyButton->SetInteractable(product.IsBuyable());
}

// Produces the words for how many purchases are left, and reports through shown whether the area
// is visible. A group's shared limit comes first, then a discount with purchases remaining, then
// the product's own limit.
std::string CUIItemSelectPopup::BuyLimitText(const CShopProductData& product, bool& shown) {
    const CProductTemplet& row = *product.Templet;
    const bool discountLimit = row.DiscountLimitCount > 0;
    const auto limitFormat = [&](int64_t left, int64_t most) {
        return CUtilUI::GetShopProductResetCountText(row.ProductResetType, left, most);
    };
    if (row.ProductGroupID != 0) {
        shown = discountLimit;
        // Leaves the text empty, which ShowBuyLimit takes as a sign to keep the present words;
        // shown then depends on the discount alone.
        if (row.MaxBuyCount < 1) return {};
        const ProductTables& tables = ProductTables::Instance();
        const int total = tables.GetProducTempletsBySameGroupMaxCount(row.ProductGoodsType, row.ProductGroupID);
        const int sold = tables.GetProducTempletsBySameGroupbyCount(row.ID, row.ProductGoodsType, row.ProductGroupID,
                                                                    product.BuyCount);
        shown = total >= 1 || discountLimit;
        // The limit is shared across the group: with 5 allowed in total and 2 sold among its
        // products, the text gives 3 left of 5.
        return limitFormat(total - sold, total);
    }
    // While discounted purchases remain, their number is what the player reads: a discount limit
    // of 3 with 1 bought gives 2 of 3. Once they are used up, or when the limit is 0, the
    // product's own limit below applies.
    if (product.BuyCount < row.DiscountLimitCount) {
        shown = true;
        return GetML("SYS_DISCOUNT_PURCHASE_COUNT", row.DiscountLimitCount - product.BuyCount, row.DiscountLimitCount);
    }
    // A product with neither limit still gets a text, but shown is false and the area stays
    // hidden.
    shown = row.MaxBuyCount >= 1 || discountLimit;
    return limitFormat(row.MaxBuyCount - product.BuyCount, row.MaxBuyCount);
}

void CUIItemSelectPopup::ShowBuyLimit(const CShopProductData& product) {
    bool shown = false;
    const std::string text = BuyLimitText(product, shown);
    // A group without a limit of its own keeps the words it had; only its discount shows the area.
    if (!text.empty()) m_BuyLimitCountText->SetText(text);
    m_BuyLimitObj->SetActive(shown);
}

// Leads from the picked product to the count popup and on to the opener's callback. Each check
// that fails before the callback leaves this popup open with its pick intact.
void CUIItemSelectPopup::OnClickProductBuy() {
    if (m_SelectIndex < 0 || m_SelectIndex >= int(m_Choices.size())) return;
    const Shared<CShopProductData> product = m_Choices[size_t(m_SelectIndex)].Product;
    if (!product || !CShopManager::CheckBuy(product)) return;
    const auto popup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
    if (!popup) return;
    popup->Open(product, Guard([this](Shared<CShopProductData> bought, int count) {
                    // A missing product or a count below 1 means that nothing was chosen in the
                    // count popup.
                    if (!bought || count < 1) return;
                    // CheckBuy ran before a count was known, so the chosen number is tested here.
                    if (!bought->IsPurchasable(count)) return Tell(GetML("SYS_NOT_ENOUGH_ASSET"));
                    // The opener buys; the popup is done once it has handed the purchase over.
                    const ProductBuyResult onBuy = m_ProductBuyResult;
                    Close();
                    if (onBuy) onBuy(bought, count);
                }));
}

// --- Selling part of a stack

Shared<WindowResult<bool>> CUIItemSell::Open(int64_t uid, std::function<void()> onSellComplete) {
    // A uid without a stack gives a null item, which the other overload answers with false.
    return Open(CPlayer::ItemInventory().GetItem(uid), std::move(onSellComplete));
}

// Keeps the stack, its UID and the callback before opening, because OnOpen fills the widgets from
// m_Item. Without an item the result is answered with false and nothing opens.
Shared<WindowResult<bool>> CUIItemSell::Open(const Shared<CItem>& item, std::function<void()> onSellComplete) {
    const auto result = NewResult();
    if (!item) {
        result->Done(false);
        return result;
    }
    m_Item = item;
    m_ItemUID = item->UID;
    m_OnSellComplete = std::move(onSellComplete);
    OpenUI();
    return result;
}

void CUIItemSell::OnOpen() {
    PopupWindow::OnOpen();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    if (!m_Item) return;
    // This is the price of one piece; UpdateCount multiplies it by the chosen count.
    m_nPriceValue = m_Item->SellPrice();
    // The price is paid in the stack's own currency, which is not always gold.
    m_MultiBuyIconImages->SetSprite(CUICommonSprites::GetIcon(m_Item->Templet->PriceType));
    m_NameText->SetText(m_Item->Name());
    m_DescText->SetText(m_Item->Desc());
    UpdateContent();
}

// Runs at opening and again after a sale, so that the maximum follows what is left of the stack
// and the count starts over.
void CUIItemSell::UpdateContent() {
    if (!m_Item) return;
    m_ItemThumbnailSlot->SetData(m_Item);
    m_nMaxCount = m_Item->Quantity;
    m_MultiCountSlider->SetMinValue(1);
    m_MultiCountSlider->SetMaxValue(float(std::max(m_nMaxCount, 1)));
    m_MultiCountSlider->SetWholeNumbers(true);
    m_MultiCountSlider->SetValueWithoutNotify(0);
    // Cleared before UpdateCount(1), which rejects 1 when the stack is empty. The count then stays
    // at 0 and OnClickSell sends nothing.
    m_nCurrentCount = 0;
    UpdateCount(1);
}

// Lets go of the stack and the opener's callback, so the popup does not keep them alive, and
// returns the numbers to zero.
void CUIItemSell::Release() {
    m_Item = nullptr;
    m_ItemUID = 0;
    m_nCurrentCount = 0;
    m_nMaxCount = 0;
    m_nPriceValue = 0;
    m_OnSellComplete = {};
}

void CUIItemSell::UpdateCount(int count) {
    // A count out of range is dropped and not clamped: with 5 in the stack, a call with 6 leaves
    // the previous count and its price on display.
    if (count < 1 || count > m_nMaxCount) return;
    m_nCurrentCount = count;
    m_CountText->SetText(CUtilUI::GetNumberText(count));
    m_MultiCountSlider->SetValueWithoutNotify(float(count));
    if (m_nPriceValue > 0) m_PriceText->SetText(CUtilUI::GetNumberText(int64_t(m_nPriceValue) * count));
}

void CUIItemSell::OnClickSell() {
    // UID and count go in by value, so the request and its follow-up do not depend on later
    // changes to the fields.
    if (m_nCurrentCount > 0) Run(CoSell(m_ItemUID, m_nCurrentCount));
}

Routine CUIItemSell::CoSell(int64_t uid, int count) {
    CWebREQ_ItemSellConsumable request;
    request.ItemUID = uid;
    request.Quantity = count;
    const auto answer = co_await CNetwork::Request(request);
    // Without an answer the popup stays open with its count, the callback is kept and the result
    // remains pending, so the player can press sell again.
    if (!answer) co_return;
    if (answer->ResultInfo) CUIManager::Instance().OpenReward(answer->ResultInfo);
    CUITopMenu::UpdateProperties();
    UpdateContent();
    // The callback is taken out of the field before it is called, so it runs once for this opening
    // even if it leads back into this popup.
    if (const auto onSellComplete = std::exchange(m_OnSellComplete, {})) onSellComplete();
    m_Result->Done(true);
    Close();
}
