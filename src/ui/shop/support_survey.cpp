/*
 * Sells research-point goods by season in two places, a page of the general shop and a window of
 * its own, and lists the dungeons that give those points in a shortcut popup that both can open.
 * Opening either one closes the popup, prepares the season tabs and asks CShopManager for
 * products; the answer stores the list and fills the page from it. A clicked product passes
 * through the buy popup to BuyProductItem, which checks it again before the purchase. The group
 * cache must be emptied before each request, because it is worked out from buy counts that a
 * purchase changes. The record of seasons already looked at is kept in player prefs and shared by
 * both places.
 */
#include "ui/shop/support_survey.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/controls/toggle_state.h"
#include "ui/display/asset_names.h"
#include "ui/display/number_texts.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/stored_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// A season is known by its product category number throughout: as toggle index, as m_nSubTabIndex
// and in the saved list of seen seasons.
constexpr int SeasonOne = int(PRODUCT_CATEGORY::PC_RESEARCH);
constexpr int SeasonTwo = int(PRODUCT_CATEGORY::PC_RESEARCH_2);

// An unset handle is passed over, so nodes that a layout leaves out need no test at the call.
void SetShown(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

/// The season tabs report their product category.
void IndexSeasonToggles(const Handle<CUIToggleGroup>& group) {
    // PrepareSeasonTabs finds the second season by this index, so it has to be set before the
    // first opening. The size tests let a group with fewer than two tabs through.
    const auto toggles = group->Toggles();
    if (toggles.size() > 0) toggles[0]->m_nIndex = SeasonOne;
    if (toggles.size() > 1) toggles[1]->m_nIndex = SeasonTwo;
}

/// Every season tab shown and no red dot; the second season is hidden while it is locked or closed, and carries its
/// red dot until it has been looked at once.
void PrepareSeasonTabs(const Handle<CUIToggleGroup>& group, const std::vector<Handle<Node>>& redDots) {
    // Everything is put back to its plain state first, because a former opening may have hidden
    // the tab or lit the dot. The exceptions for the second season follow.
    for (const auto& dot : redDots) SetShown(dot, false);
    group->SetActiveToggles(true);
    for (const auto& toggle : group->Toggles()) {
        if (toggle->m_nIndex != SeasonTwo) continue;
        // The hidden case is tested first, so a season that cannot be opened does not light its
        // dot.
        if (!SupportSurveySeasons::IsSecondSeasonShown()) {
            toggle->GetNode()->SetActive(false);
        } else if (SupportSurveySeasons::IsSeasonOpenedRedDot(SeasonTwo) && redDots.size() > 1) {
            // Index 1 is the place that GetRedDotListIndex gives the second season; the two must
            // agree for the dot to be put out again.
            SetShown(redDots[1], true);
        }
    }
}

/// Those of the season that pass the rule, buyable first and otherwise in the delivered order.
template <class Passes>
CUtils::ShopProductList BuyableFirst(const CUtils::ShopProductList& from, Passes&& passes) {
    // The product and its Templet are tested before the rule is called, so a rule may read
    // product->Templet without a test of its own.
    CUtils::ShopProductList kept;
    for (const auto& product : from)
        if (product && product->Templet && product->IsValidProduct() && passes(product)) kept.push_back(product);
    // The key is false for a buyable product, and false sorts before true. With A sold out and B
    // and C buyable, the delivered order A, B, C becomes B, C, A; the stable sort keeps B ahead of
    // C.
    std::ranges::stable_sort(kept, {}, [](const auto& product) { return !product->IsBuyable(); });
    return kept;
}

/// A buy that the popup confirmed: refused here when it cannot be paid or an equipment item finds no room.
bool MayBuy(const Shared<CShopProductData>& product, int count) {
    // A count of 0 or a product without its row ends here without a message.
    if (count == 0 || !product || !product->Templet) return false;
    if (!product->IsPurchasable(count)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return false;
    }
    const auto& row = *product->Templet;
    if (row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_ITEM) {
        // Only equipment is tested for room. Other items, and goods that are not items, need no
        // more than to be affordable.
        const auto item = ItemTables::Instance().GetItemTemplet(row.ProductGoodsID);
        if (item && item->ItemType == ITEM_TYPE::IT_EQUIP && CPlayer::ItemInventory().IsInventoryFull(true, 0, 0))
            return false;
    }
    return true;
}

void ShowResearchPoints(const Handle<Text>& text) {
    if (text) text->SetText(CUtilUI::GetNumberText(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_RESEARCH)));
}

}  // namespace

// The seasons

namespace SupportSurveySeasons {

// The user's UID is part of the key, so accounts on one device keep separate records. The spelling
// is part of it too: with another one, the saved records would no longer be found and seen seasons
// would show their dot again.
std::string SeenKey() { return Format("SURVERY_SHOP_{0}", CPlayer::UserUID()); }

// True means that the category is not in the saved list, that is, not yet looked at.
bool IsSeasonOpenedRedDot(int category) {
    const auto seen = CUtilUI::LoadPlayerPrefsFromJson<std::vector<int>>(SeenKey());
    return std::ranges::find(seen, category) == seen.end();
}

// Returns true only when the category is newly added, and callers put out the dot on that answer
// alone. A repeated call saves nothing, so the list holds no duplicates from here.
bool MarkSeen(int category) {
    auto seen = CUtilUI::LoadPlayerPrefsFromJson<std::vector<int>>(SeenKey());
    if (std::ranges::find(seen, category) != seen.end()) return false;
    seen.push_back(category);
    CUtilUI::SavePlayerPrefsToJson(SeenKey(), seen);
    return true;
}

// Any category other than the second season maps to place 0.
int GetRedDotListIndex(int category) { return category == SeasonTwo ? 1 : 0; }

// Two separate conditions: the player must have unlocked the content, and no notice may have the
// shop locked at the moment.
bool IsSecondSeasonShown() {
    const auto category = PRODUCT_CATEGORY::PC_RESEARCH_2;
    return CUIContentManager::IsUnLock(CExtension::ProductCategoryResearchToContentLock(category)) &&
           !CNoticeManager::Instance()->IsShopLocked(category);
}

// Only a hidden second season is replaced: it turns into the first, while any other selection
// comes back unchanged.
int ShownSeason(int selected) { return selected == SeasonTwo && !IsSecondSeasonShown() ? SeasonOne : selected; }

}  // namespace SupportSurveySeasons

// The product cell

UI_REWARD_ITEM_TYPE CUISupportSurveyShopScrollCell::GetUIItemType(const CProductTemplet& product) {
    // Goods of any other type get UIT_NONE; the thumbnail still receives their ID and value.
    switch (product.ProductGoodsType) {
        case PRODUCT_GOODS_TYPE::PGT_GOLD: return UI_REWARD_ITEM_TYPE::UIT_ASSET;
        case PRODUCT_GOODS_TYPE::PGT_ITEM: return UI_REWARD_ITEM_TYPE::UIT_ITEM;
        case PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE: return UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE;
        default: return UI_REWARD_ITEM_TYPE::UIT_NONE;
    }
}

// No value means that the limit line is hidden altogether, as for products that do not reset or
// that reset only at the end of their period. The caller must have checked the Templet.
std::optional<std::string> CUISupportSurveyShopScrollCell::LimitText(const CShopProductData& product) {
    const PRODUCT_RESET_TYPE reset = product.Templet->ProductResetType;
    if (reset == PRODUCT_RESET_TYPE::PRT_NONE || reset == PRODUCT_RESET_TYPE::PRT_PERIOD_END) return std::nullopt;
    // A grouped product counts what is left over its whole group.
    return CUtilUI::GetShopProductLimitText(product);
}

// Pieces are named first, since their goods ID is not looked up among the items. For the rest, an
// ID without an item row, or an item without a name symbol, falls back to the product's own name.
std::string CUISupportSurveyShopScrollCell::GoodsName(const CProductTemplet& product) {
    if (product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE)
        return CUtilUI::GetPieceName(product.ProductGoodsID);
    if (const auto item = ItemTables::Instance().GetItemTemplet(product.ProductGoodsID); item && item->NameIDSymbol)
        return GetML(item->NameIDSymbol);
    return product.ProductName();
}

void CUISupportSurveyShopScrollCell::UpdateContent(const Shared<CShopProductData>& product) {
    // Without a row to show, the cell keeps its former content.
    if (!product || !product->Templet) return;
    m_Root->SetActive(false);
    const auto& row = *product->Templet;
    const auto limit = LimitText(*product);
    m_LimitObj->SetActive(limit.has_value());
    m_ResetCountText->SetText(limit.value_or(""));
    m_Root->SetActive(true);
    GetNode()->SetName(std::to_string(row.ID));

    m_ItemThumbnail->SetData(GetUIItemType(row), row.ProductGoodsID, row.ProductGoodsValue, 0, 1, false);
    m_ItemNameText->SetText(GoodsName(row));
    const auto icon = product->GetIcon(true);
    // Cells are reused, so a missing icon has to hide the image; otherwise the icon of the product
    // shown before would remain.
    m_PriceIconImage->GetNode()->SetActive(bool(icon));
    if (icon) m_PriceIconImage->SetSprite(icon);
    m_PriceText->SetText(CUtilUI::GetNumberText(product->Price()));
    // A product that cannot be bought stays in the list, at its end, and is only dimmed.
    m_DimImage->SetActive(!product->IsBuyable());
    SetShown(m_RedDot, product->CheckRedDot());
}

// The places that give research points

int CUISupportSurveyShortcutScrollCell::Points(int base, int rate) {
    // The rate is a bonus in percent, and below 1 the base stays as it is. A base of 30 at rate 25
    // gives 30 * 125 / 100 = 37.5, cut to 37.
    if (rate < 1) return base;
    return TruncateToInt(float(base * (rate + 100)) / 100.0f);
}

// Works out one line in one of three ways: the towers by the level reached, the remains loop by
// floors cleared, and any other dungeon by its daily clears. BasePoint is without the bonus, which
// UpdateContent adds.
CUISupportSurveyShortcutScrollCell::Line CUISupportSurveyShortcutScrollCell::Describe(const CDungeonTemplet& dungeon) {
    using enum DUNGEON_MODE;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    Line line;
    const DUNGEON_MODE mode = dungeon.DungeonMode;
    if (mode == DM_TOWER || mode == DM_TOWER_HARD || mode == DM_TOWER_VERY_HARD) {
        const char* difficulty = mode == DM_TOWER        ? "SYS_DIFFICULTY_NORMAL"
                                 : mode == DM_TOWER_HARD ? "SYS_DIFFICULTY_HARD"
                                                         : "SYS_TOWER_VERY_HARD_DIFFICULTY";
        const WSPveInfo* pve = dungeons.GetDungeonPveData(mode, int(DUNGEON_SUB_MODE::DSM_NONE));
        // Without a record for this tower the level counts as 0. The tower's text counts up from
        // there to the top level, where the other two kinds of line show what is left.
        const int level = pve ? pve->DungeonLevel : 0;
        const int top = CDungeonDataManager::GetPveMaxLevel(mode, int(DUNGEON_SUB_MODE::DSM_NONE));
        line.Name = GetML("SYS_PVE_TOWER") + " - " + GetML(difficulty);
        line.Count = GetML("SYS_CHALLENGE_SHOP_SHORTCUT_TOWER", level, top);
        line.BasePoint = CDungeonDataManager::GetSupportSurveyPoint(Row<CDungeonTemplet>(&dungeon));
        line.Open = dungeons.IsOpenDungeonMode(mode);
        line.Done = level == top;
        return line;
    }
    if (mode == DM_REMAINS) {
        const CPveRemainsDataManager& remains = CPveRemainsDataManager::Instance();
        const int most = CPveRemainsDataManager::GetLoopMaxQuantity();
        const int cleared = remains.GetClearLoopFloorCount();
        line.Name = GetML("SYS_CHALLENGE_DUNGEON_REMAIN_LOOP");
        // Shows the runs left, then the maximum: with a maximum of 5 and 2 cleared, the text
        // receives 3 and 5, and the line is done once 5 are cleared.
        line.Count = GetML("SYS_CHALLENGE_SHOP_SHORTCUT_REMAIN", most - cleared, most);
        const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::REMAINS_LOOP_RESEARCH_POINT);
        // The points are found in two steps: the config value is the ID of a reward row, and that
        // row's ResearchCoin is the amount. If either is absent, the line shows 0 points.
        const auto reward = config ? RewardTables::Instance().GetRewardTemplet(config->Value) : nullptr;
        line.BasePoint = reward ? reward->ResearchCoin : 0;
        line.Open = CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVE_REMAINS_LOOP);
        line.Done = cleared == most;
        return line;
    }
    const auto data = dungeons.GetDungeonData(dungeon.ID);
    const int today = data ? data->ClearCountDaily : 0;
    line.Name = dungeon.SeasonFullName();
    // Counts down the clears left today: a limit of 3 with 1 clear reads 2/3, and a dungeon
    // without player data reads as not cleared today.
    line.Count =
        Format("{0} {1}/{2}", GetML("SYS_SIDE_STORY_ENTER_COUNT"), dungeon.LimitCount - today, dungeon.LimitCount);
    line.BasePoint = CDungeonDataManager::GetSupportSurveyPoint(Row<CDungeonTemplet>(&dungeon));
    // Player data for the dungeon is what makes it open. Without data it is neither open nor done,
    // so it shows the lock and not the used-up look.
    line.Open = data != nullptr;
    line.Done = data && today == dungeon.LimitCount;
    return line;
}

void CUISupportSurveyShortcutScrollCell::UpdateContent(const CUISupportSurveyShortcutScrollData& data) {
    // Stored before the test, so that OnClickMove follows the entry given last; for an entry
    // without a dungeon the click then does nothing.
    m_Data = data;
    if (!data.m_DungeonTemplet) return;
    const Line line = Describe(*data.m_DungeonTemplet);
    // The bonus depends on the dungeon's mode. The same rate raises the points shown and lights
    // the hot time mark, so the two agree.
    const int rate = CBuffSystemManager::Instance().GetEnableResearchPointRate(data.m_DungeonTemplet->DungeonMode);
    const std::string points = GetML("SYS_REWARD_RESERCHPOINT_VALUE2", Points(line.BasePoint, rate));
    for (const auto& text : m_NameText) text->SetText(line.Name);
    for (const auto& text : m_LimitCountText) text->SetText(line.Count);
    for (const auto& text : m_RewardPointText) text->SetText(points);
    m_NormalRoot->SetActive(line.Open);
    m_LockRoot->SetActive(!line.Open);
    m_HotTimeEventObject->SetActive(rate > 0);
    UpdateClearCountUI(line.Done);
}

// Both states are set in full each time, because a reused cell may have shown a finished place
// before.
void CUISupportSurveyShortcutScrollCell::UpdateClearCountUI(bool done) {
    for (const auto& text : m_RewardPointText) text->GetNode()->SetActive(!done);
    m_ArrowBtn->SetActive(!done);
    // A place used up for today reads greyed.
    const auto state = done ? CUIEnums::UI_TOGGLE_STATE::DISABLED : CUIEnums::UI_TOGGLE_STATE::SELECTED;
    // A text without a toggle state component keeps its look.
    for (const auto& text : m_LimitCountText)
        if (const auto toggle = text->GetComponent<CUIToggleState>()) toggle->OnToggle(state);
}

void CUISupportSurveyShortcutScrollCell::OnClickMove() {
    const auto dungeon = m_Data.m_DungeonTemplet;
    if (!dungeon) return;
    CUIManager& ui = CUIManager::Instance();
    // Only the survey's own window is looked for here. It is closed and taken out of the opened
    // window steps before the move, so that it does not remain as a step to return to.
    if (const Handle<CUISupportSurveyShop> shop = ui.FindOpen<CUISupportSurveyShop>()) {
        shop->CloseUI(false);
        ui.RemoveOpenedWindowStep(Handle<CUIWindow>(shop));
    }
    using enum DUNGEON_MODE;
    const DUNGEON_MODE mode = dungeon->DungeonMode;
    if (mode == DM_TOWER || mode == DM_TOWER_HARD || mode == DM_TOWER_VERY_HARD) {
        // A tower is entered at the dungeon of the group that matches the player's level, with
        // level 0 when there is no record. If no group fits, the move gets 0 for the dungeon.
        const WSPveInfo* pve = CDungeonDataManager::Instance().GetDungeonPveData(mode, int(DUNGEON_SUB_MODE::DSM_NONE));
        const auto group = DungeonGroupTables::Instance().GetPVEGroupTemplet(mode, DUNGEON_SUB_MODE::DSM_NONE,
                                                                             pve ? pve->DungeonLevel : 0);
        return CUIManager::MoveWindow(MENU_STATE::DMTOWER, group ? group->DungeonID : 0, false);
    }
    if (mode == DM_REMAINS) return CUIManager::MoveWindow(MENU_STATE::DMREMAINS_LOOP);
    // Every mode not handled above is treated as a story dungeon and opened by its ID.
    CUIManager::MoveStoryWindow(dungeon->ID);
}

std::vector<CUISupportSurveyShortcutScrollData> CUISupportSurveyShortcutPopup::Entries(
    const std::vector<DUNGEON_MODE>& modes) {
    const StageTables& stages = StageTables::Instance();
    std::vector<CUISupportSurveyShortcutScrollData> entries;
    // Hard area dungeons come first, and those worth less than 1 point are left out.
    for (const auto area : stages.GetAllAreaTempletFromGroup(AREA_GROUP_TYPE::AGT_HARD))
        for (const auto dungeon : stages.GetDungeonTemplets(area->ID))
            if (CDungeonDataManager::GetSupportSurveyPoint(dungeon) >= 1) entries.push_back({dungeon});
    for (const DUNGEON_MODE mode : modes) {
        for (const auto dungeon : stages.GetDungeonTemplets()) {
            if (dungeon->DungeonMode != mode) continue;
            entries.push_back({dungeon});
            // One dungeon is enough for each mode, so the first found stands for all of them. A
            // mode without any dungeon adds no line.
            break;
        }
    }
    return entries;
}

Shared<WindowResult<>> CUISupportSurveyShortcutPopup::Open() {
    const auto result = NewResult();
    GetNode()->SetActive(true);
    // The entries are gathered anew at each opening, so that counts, locks and bonus rates are
    // current.
    m_ScrollView->SetData(Entries(m_DungeonModes), false, true);
    return result;
}

void CUISupportSurveyShortcutPopup::Close() {
    m_ScrollView->Release();
    GetNode()->SetActive(false);
    // Completes the result that Open handed to its caller.
    m_Result->Done();
}

// The shop's research page

CUtils::ShopProductList CUIGeneralShopResearchPageItem::SeasonProducts(const CUtils::ShopProductList& all, int category,
                                                                       CUtils::CurrentProductCache& cache) {
    // The group rule is always given the whole product list, not the season's part of it, because
    // the current product of a group depends on the group and not on what the page shows.
    const auto inGroup = [&](const auto& product) { return CUtils::CheckProductGroupID(cache, all, product->Templet); };
    const auto page = BuyableFirst(all, inGroup);
    // The second pass keeps the order of the first and only narrows it to the category. Its group
    // checks use the cache that the first pass already worked with.
    return BuyableFirst(page, [&](const auto& product) {
        return int(product->Templet->ProductCategory) == category && inGroup(product);
    });
}

void CUIGeneralShopResearchPageItem::OnCreated() {
    m_ScrollView->OnClickAction = Guard([this](const Shared<CShopProductData>& product) { OnClickShopItem(product); });
    m_AssetTabToggleGroup->InitToggleGroup(Guard([this](int category) { OnClickShopSubTab(category); }));
    IndexSeasonToggles(m_AssetTabToggleGroup);
}

void CUIGeneralShopResearchPageItem::Open() {
    GetNode()->SetActive(true);
    OnOpen();
}

void CUIGeneralShopResearchPageItem::OnOpen() {
    // The flag goes to the scroll view as the last argument of SetData. Opening and a change of
    // tab set it; the product answer clears it after filling the page, and a click on a product
    // clears it as well, so the refresh after a purchase passes false.
    m_bResetList = true;
    m_ShorcutPopup->Close();
    PrepareSeasonTabs(m_AssetTabToggleGroup, m_ShopOpenedRedDots);
    // A season that has been hidden since it was chosen gives way to the first.
    m_nSubTabIndex = SupportSurveySeasons::ShownSeason(m_nSubTabIndex);
    // The request comes last because its answer fills the page for m_nSubTabIndex, which must
    // already point to a season that is shown.
    ReqProductData(false);
}

bool CUIGeneralShopResearchPageItem::ReqProductData(bool manual) {
    // A purchase can move a group on to its next product. With the old entries kept, the page
    // would go on showing the product that was current before.
    m_GroupsCurrentIDDic.clear();
    return CShopManager::Instance()->RefreshProductList(manual, Guard([this] {
                                                            m_CurrentProductList =
                                                                CShopManager::Instance()->GetProductList();
                                                            SetShopPage(m_nSubTabIndex);
                                                            m_bResetList = false;
                                                        }));
}

void CUIGeneralShopResearchPageItem::SetShopPage(int category) {
    // Marked without notifying, because the tab's own callback leads to this method.
    m_AssetTabToggleGroup->SetIsOnWithoutNotify(category);
    m_CurrentPageProductList = BuyableFirst(m_CurrentProductList, [this](const auto& product) {
        return CUtils::CheckProductGroupID(m_GroupsCurrentIDDic, m_CurrentProductList, product->Templet);
    });
    // m_CurrentPageProductList holds the products of all categories that pass the group rule,
    // while m_Listed holds only the chosen season and is what the player sees.
    m_Listed = SeasonProducts(m_CurrentProductList, category, m_GroupsCurrentIDDic);
    m_ScrollView->SetData(m_Listed, false, m_bResetList);
    ShowResearchPoints(m_AssetText);
    const int dot = GetRedDotListIndex(category);
    // Showing the second season while its dot is lit counts as having looked at it. The first
    // season is excluded, as PrepareSeasonTabs lights no dot for it.
    if (category != SeasonOne && size_t(dot) < m_ShopOpenedRedDots.size() &&
        m_ShopOpenedRedDots[size_t(dot)]->IsActiveInTree())
        SeasonOpenedRedDotOff(category);
}

void CUIGeneralShopResearchPageItem::OnClickShopSubTab(int category) {
    // Pressing the chosen tab again neither refills the list nor sets the reset flag.
    if (category == m_nSubTabIndex) return;
    m_nSubTabIndex = category;
    m_bResetList = true;
    // Filled from the list already in hand. No request is made, so the group cache still fits the
    // list and is kept.
    SetShopPage(category);
}

void CUIGeneralShopResearchPageItem::SeasonOpenedRedDotOff(int category) {
    // The record is saved first, and the dot goes out only if this call was the one that added it.
    if (!SupportSurveySeasons::MarkSeen(category)) return;
    const size_t dot = size_t(GetRedDotListIndex(category));
    if (dot < m_ShopOpenedRedDots.size()) m_ShopOpenedRedDots[dot]->SetActive(false);
}

void CUIGeneralShopResearchPageItem::OnClickShopItem(const Shared<CShopProductData>& product) {
    // Clicks are ignored while the refresh lock is set.
    if (m_IsRefeshLock || !product || !product->Templet) return;
    if (!CShopManager::CheckBuy(product)) return;
    m_bResetList = false;
    CShopManager::Instance()->OnClickItemSlot({
        .m_ProductData = product,
        .m_ShopProductBuyPopupBuyEndCallBack =
            Guard([this](Shared<CShopProductData> bought, int count) { BuyProductItem(bought, count); }),
    });
}

void CUIGeneralShopResearchPageItem::BuyProductItem(const Shared<CShopProductData>& product, int count) {
    if (!MayBuy(product, count)) return;
    // The shop hears of the end at once, under the goods still shown.
    Run(BuyShopPageProduct(
        product, count,
        [] {
            // The top bar is brought up to date only if there is one.
            if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
        },
        false));
}

void CUIGeneralShopResearchPageItem::OnClickShopShortcut() { m_ShorcutPopup->Open(); }

void CUIGeneralShopResearchPageItem::OnClose() {
    GetNode()->SetActive(false);
    // The lists are dropped so that a closed page does not hold on to products. m_nSubTabIndex
    // stays, so the next opening returns to the same season if it is still shown.
    m_CurrentProductList.clear();
    m_CurrentPageProductList.clear();
    m_Listed.clear();
    m_ShorcutPopup->Close();
}

// The survey's own shop

CONTENT_LOCK_TYPE CUISupportSurveyShop::GetContentLockType(int category) {
    // A category that is not one of the two seasons has no lock of its own.
    if (category == SeasonOne) return CONTENT_LOCK_TYPE::SUPPORT_SURVEY_SHOP;
    if (category == SeasonTwo) return CONTENT_LOCK_TYPE::SUPPORT_SURVEY_SHOP_SEASON_2;
    return CONTENT_LOCK_TYPE::NONE;
}

std::pair<MENU_STATE, int> CUISupportSurveyShop::WayBack(AREA_GROUP_TYPE previousAreaType) {
    if (previousAreaType == AREA_GROUP_TYPE::AGT_NEW_NORMAL || previousAreaType == AREA_GROUP_TYPE::AGT_NEW_HARD)
        return {MENU_STATE::MAIN_STORY, 0};
    // The value is the dungeon to return to, and 0 stands for none in particular. Only the hard
    // area looks one up, taking the first dungeon of AREA_HARD_MODE_ID; if there is none, the
    // value stays 0.
    int value = 0;
    if (previousAreaType == AREA_GROUP_TYPE::AGT_HARD) {
        for (const auto dungeon : StageTables::Instance().GetDungeonTemplets()) {
            if (dungeon->AreaID != AREA_HARD_MODE_ID) continue;
            value = dungeon->ID;
            break;
        }
    }
    return {MENU_STATE::ORIGIN_STORY, value};
}

void CUISupportSurveyShop::Open(AREA_GROUP_TYPE previousAreaType, bool fromAreaList) {
    // Kept before the window opens, because the back step later works out its destination from the
    // area type.
    m_ePrevAreaType = previousAreaType;
    m_bPrevAreaList = fromAreaList;
    OpenUI(false);
}

TextHash CUISupportSurveyShop::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_SUPPORT_SURVEY_TITLE"); }

void CUISupportSurveyShop::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_HELP, TT_MAIL, TT_CHAT};
}

void CUISupportSurveyShop::OnAwake() {
    m_ScrollView->OnClickAction = Guard([this](const Shared<CShopProductData>& product) { OnClickShopItem(product); });
    m_AssetTabToggleGroup->InitToggleGroup(Guard([this](int category) { OnClickShopSubTab(category); }));
    IndexSeasonToggles(m_AssetTabToggleGroup);
}

void CUISupportSurveyShop::OnOpen() {
    // The order matters as on the shop's page: the tabs are prepared and the season settled before
    // the request, whose answer fills the page for m_nSubTabIndex.
    m_bResetList = true;
    m_ShorcutPopup->Close();
    PrepareSeasonTabs(m_AssetTabToggleGroup, m_ShopOpenedRedDots);
    // A season that has been hidden since it was chosen gives way to the first.
    m_nSubTabIndex = SupportSurveySeasons::ShownSeason(m_nSubTabIndex);
    ReqProductData(false);
}

void CUISupportSurveyShop::OnClose() {
    m_CurrentProductList.clear();
    m_CurrentPageProductList.clear();
    m_Listed.clear();
    m_ShorcutPopup->Close();
}

bool CUISupportSurveyShop::CheckProductGroupID(const CUtils::ShopProductList& products,
                                               const CProductTemplet& product) {
    const int group = product.ProductGroupID;
    // Group 0 means that the product belongs to no group, and it is always shown.
    if (group == 0) return true;
    auto cached = m_GroupsCurrentIDDic.find(group);
    if (cached == m_GroupsCurrentIDDic.end()) {
        int sum = 0;
        // Purchases are added up over the whole group: buy counts of 1 and 2 give 3, and the
        // tables then name the product that is current at 3. Only the product with that ID passes;
        // the other members are left out of the page.
        for (const auto& other : products)
            if (other && other->Templet && other->Templet->ProductGroupID == group) sum += other->BuyCount;
        const int current = ProductTables::Instance().GetProducTempletsBySameGroupbyCurrentProductID(
            product.ProductGoodsType, group, sum);
        // The answer is kept for each group, so its other members need no new sum until
        // ReqProductData empties the cache.
        cached = m_GroupsCurrentIDDic.emplace(group, current).first;
    }
    return product.ID == cached->second;
}

bool CUISupportSurveyShop::ReqProductData(bool manual) {
    // The buy counts may differ in the new list, so the current product of each group has to be
    // worked out again.
    m_GroupsCurrentIDDic.clear();
    return CShopManager::Instance()->RefreshProductList(manual, Guard([this] {
                                                            m_CurrentProductList =
                                                                CShopManager::Instance()->GetProductList();
                                                            SetShopPage(m_nSubTabIndex);
                                                            // Cleared only after the page has been filled, so
                                                            // that the first fill after opening still resets the
                                                            // list.
                                                            m_bResetList = false;
                                                        }));
}

void CUISupportSurveyShop::SetShopPage(int category) {
    m_AssetTabToggleGroup->SetIsOnWithoutNotify(category);
    const auto inGroup = [this](const auto& product) {
        return CheckProductGroupID(m_CurrentProductList, *product->Templet);
    };
    m_CurrentPageProductList = BuyableFirst(m_CurrentProductList, inGroup);
    // Narrows the sorted list to one season. The group rule still looks at the full
    // m_CurrentProductList, so the sums do not depend on the filter.
    m_Listed = BuyableFirst(m_CurrentPageProductList, [&](const auto& product) {
        return int(product->Templet->ProductCategory) == category && inGroup(product);
    });
    m_ScrollView->SetData(m_Listed, false, m_bResetList);
    ShowResearchPoints(m_AssetText);
    const size_t dot = size_t(GetRedDotListIndex(category));
    if (category != SeasonOne && dot < m_ShopOpenedRedDots.size() && m_ShopOpenedRedDots[dot]->IsActive())
        SeasonOpenedRedDotOff(category);
}

void CUISupportSurveyShop::OnClickShopSubTab(int category) {
    if (category == m_nSubTabIndex) return;
    m_nSubTabIndex = category;
    m_bResetList = true;
    SetShopPage(category);
}

void CUISupportSurveyShop::SeasonOpenedRedDotOff(int category) {
    if (!SupportSurveySeasons::MarkSeen(category)) return;
    const size_t dot = size_t(GetRedDotListIndex(category));
    if (dot < m_ShopOpenedRedDots.size()) m_ShopOpenedRedDots[dot]->SetActive(false);
}

void CUISupportSurveyShop::OnClickShopItem(const Shared<CShopProductData>& product) {
    if (m_IsRefeshLock || !product || !product->Templet) return;
    // Only a used-up limit is refused before the popup. Whether the player can pay and has room
    // depends on the count, or is left until then, and is checked by MayBuy after confirming.
    if (product->IsBuy() == CShopProductData::SHOP_BUY_CHECK::LIMIT_COUNT) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT"));
        return;
    }
    // The popup is kept in a member because the purchase routine and the back step both have to
    // close it later.
    m_ShopProductBuyPopup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
    if (!m_ShopProductBuyPopup) return;
    m_ShopProductBuyPopup->Open(
        product, Guard([this](Shared<CShopProductData> bought, int count) { BuyProductItem(bought, count); }));
}

void CUISupportSurveyShop::BuyProductItem(const Shared<CShopProductData>& product, int count) {
    if (!MayBuy(product, count)) return;
    Run(CoBuyProductItem(product, count));
}

// The product is taken by value, so the routine shares its ownership while it waits for the
// answer, even if the lists are cleared meanwhile.
Routine CUISupportSurveyShop::CoBuyProductItem(Shared<CShopProductData> product, int count) {
    const auto answer = co_await CNetwork::Request(CWebREQ_ShopBuy(product->ProductID, count));
    // After a failed request nothing is changed: the popup stays as it is, and there is no sound,
    // reward or refresh.
    if (!answer) co_return;
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    // The player may have closed the popup while the request was under way, so it is closed only
    // if still open.
    if (m_ShopProductBuyPopup && m_ShopProductBuyPopup->IsOpen) m_ShopProductBuyPopup->Close();
    if (!answer->ResultInfoList.empty())
        CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                              GetML("SYS_PRODUCT_BUY_COMPLETE", product->ProductName()));
    // Fetches the products again, which also empties the group cache, so that a group whose count
    // has gone up shows its next product.
    ReqProductData(true);
}

void CUISupportSurveyShop::OnClickShopShortcut() { m_ShorcutPopup->Open(); }

// Returns true when the step has been dealt with here, and false to leave it to the caller.
bool CUISupportSurveyShop::OnTopSubMenuBackStep() {
    // With the buy popup open, a step back closes only the popup, and the shop stays.
    if (m_ShopProductBuyPopup && m_ShopProductBuyPopup->IsOpen) {
        m_ShopProductBuyPopup->Close();
        return true;
    }
    const auto [state, value] = WayBack(m_ePrevAreaType);
    // A move to a locked story, or to a dungeon that the player cannot enter yet, is refused once the shop has closed,
    // and would leave the player on an empty screen: then the shop steps back to the story that it was opened from.
    const bool open = state == MENU_STATE::ORIGIN_STORY ? CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::ORIGIN_STORY)
                                                        : CUIContentManager::IsUnLock(state);
    if (!open || !CDungeonDataManager::CanMoveStoryDungeon(value, false)) return false;
    // Reached only when the destination has passed both checks. The shop is closed and its step
    // removed first, so that it is not left among the opened windows behind the story.
    CloseUI(false);
    CUIManager::Instance().RemoveOpenedWindowStep(Handle<CUIWindow>(this));
    CUIManager::MoveWindow(state, value, false);
    return true;
}
