/*
 * Works out what the shop's tabs show: notice dots, locked and sold-out tabs, "new" flags, and
 * whether an always-open event has anything left. The functions at the end combine small helpers
 * that ask the managers and tables, and that turn a missing record into an empty result or a fixed
 * answer. Apart from the products' own flags, the lasting state is a list of seen product ids in
 * the preferences, one for each account. TakeNewFlags reads and extends that list, and
 * SaveSeenProducts writes it back. The event checks fill the group cache that their caller passes
 * in.
 */
#include "base/json.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/events/event_tables.h"
#include "data/shop/shop_tables.h"
#include "engine/io/preferences.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/shop_checks.h"
#include "player/attendance.h"
#include "player/player.h"
#include "ui/dialogs/content_schedulers.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace CUtils {

namespace {

using ShopProduct = const Shared<CShopProductData>&;

// A missing product and a product without a record look the same to callers, so one test covers
// both.
Row<CProductTemplet> TempletOf(ShopProduct product) { return product ? product->Templet : nullptr; }

// This and the next two read the product without a test, so the lists given to them must hold no
// null.
bool IsBuyable(ShopProduct product) { return product->IsBuyable(); }

bool IsProductValid(ShopProduct product) { return product->IsValidProduct(); }

bool AsksForDot(ShopProduct product) { return product->CheckRedDot(); }

/// Clears the product's flag, and gives its id if that was set.
std::optional<int> TakeNewFlag(ShopProduct product) {
    // The flag is read and cleared in one step, so asking again gives nothing.
    return std::exchange(product->IsNewProduct, false) ? std::optional(product->ProductID) : std::nullopt;
}

std::optional<std::vector<PRODUCT_CATEGORY>> CategoriesOfTab(SHOP_TAB_TYPE tab) {
    const auto* categories = CShopManager::Instance()->m_ShopTabTypeProductCategoryListDic.Find(tab);
    return categories ? std::optional(*categories) : std::nullopt;
}

/// Whether the window that the tab's main category names is still locked.
bool IsShopOfTabLocked(SHOP_TAB_TYPE tab) {
    const auto window =
        ShopTables::Instance().GetProductCategoryGroupTemplet(CShopManager::Instance()->GetMainCatergoryType(tab));
    // A tab whose category has no window record counts as open.
    return window && !CShopManager::IsShopUnLock(window->PopupName, false);
}

bool IsCategoryBlocked(PRODUCT_CATEGORY category) { return CNoticeManager::Instance()->IsShopLocked(category); }

/// A buy-count mission counts the category that its first task names.
bool CountsCategory(const Shared<CMissionData>& mission, PRODUCT_CATEGORY category) {
    if (!mission || mission->MissionTaskList.empty()) return false;
    // Only the first task is read, so a mission's tasks are taken to count the same category.
    return mission->MissionTaskList.front()->Templet->ConditionValue() == int(category);
}

/// Whether the monthly buy-count mission of this category, or else the lasting one, has a completed task.
bool HasBuyCountReward(PRODUCT_CATEGORY category) {
    const CMissionManager& missions = CMissionManager::Instance();
    Shared<CMissionData> mission = missions.GetMissionData(MISSION_CATEGORY_TYPE::MCT_PRODUCT_CATEGORY_BUY_COUNT_MONTH);
    // The lasting mission is looked up only if the monthly one is missing or counts another
    // category. A monthly mission that fits but has no completed task settles the answer as false.
    if (!CountsCategory(mission, category))
        mission = missions.GetMissionData(MISSION_CATEGORY_TYPE::MCT_PRODUCT_CATEGORY_BUY_COUNT);
    if (!CountsCategory(mission, category)) return false;
    return std::ranges::any_of(mission->MissionTaskList, [](const Shared<CMissionTaskData>& task) {
        // MST_COMPLETED and MST_DONE are different states: this one raises the dot, while
        // AreEventMissionsDone accepts only the other.
        return task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED;
    });
}

std::optional<DateTime> SubscriptionEnd(const CProductPackageGroupTemplet& part) {
    if (part.Type == REWARD_ITEM_TYPE::RIT_PACKAGE_ATTENDANCE) {
        // What TypeID means depends on the part's type: an attendance type here, the id of a buff
        // group below.
        const auto attendance = CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE(part.TypeID));
        return attendance ? std::optional(attendance->ExpiryTime) : std::nullopt;
    }
    if (part.Type == REWARD_ITEM_TYPE::RIT_PACKAGE_BUFF) {
        const auto group = CBuffSystemManager::Instance().GetEventBuffGroup(part.TypeID);
        // A group without a running buff falls through to the empty result, as do parts of any
        // other type.
        if (group && group->CurrentEventBuff()) return group->CurrentEventBuff()->m_EndTime;
    }
    return std::nullopt;
}

bool TabHasNotice(SHOP_TAB_TYPE tab, const ShopProductList& products) {
    const auto categories = CategoriesOfTab(tab);
    if (products.empty() || !categories) return false;
    // The missions are asked first; the products are asked only when no category has a reward
    // waiting.
    return std::ranges::any_of(*categories, HasBuyCountReward) || std::ranges::any_of(products, AsksForDot);
}

/// A damaged list is deleted and gives nothing.
std::optional<std::vector<int>> ReadSeenProducts(const std::string& key) {
    try {
        // The default is an empty list in JSON, so an account that has stored nothing reads as
        // having seen nothing, not as damaged.
        return FromJson<std::vector<int>>(Preferences().GetString(key, "[]"));
    } catch (const JsonError&) {
        // Without the damaged text the next read starts from an empty list. The empty result keeps
        // the present call from storing anything.
        Preferences().DeleteKey(key);
        return std::nullopt;
    }
}

std::optional<std::vector<int>> ReceivedAreaRewards(int areaId) {
    const std::vector<int>* steps = CDungeonDataManager::Instance().GetAreaRewardData(areaId);
    return steps ? std::optional(*steps) : std::nullopt;
}

/// Whether every task of the event and the chapter's sub type that the player's rank has opened is done.
bool AreEventMissionsDone(const CEventDungeonTemplet& event, const CEventDungeonChapterTemplet& chapter) {
    const auto missions = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON);
    // Without event missions there is nothing left to do, so they do not keep the event open.
    if (!missions) return true;
    return std::ranges::all_of(missions->MissionTaskList, [&](const Shared<CMissionTaskData>& task) {
        if (!task || !task->Templet) return true;
        const CMissionTaskTemplet& row = *task->Templet;
        // A task counts once the rank has reached it: at rank 3 a task of rank 3 must be done,
        // while one of rank 4 is left out.
        const bool counts = row.GroupID == event.ID && task->CurrentRank >= row.TaskGroupRank &&
                            row.MissionCategorySubType == chapter.MissionCategorySubType;
        return !counts || task->TaskStatus == MISSION_TASK_STATUS::MST_DONE;
    });
}

ShopProductList AlwaysOpenEventProducts() {
    const auto shop =
        CPlayer::UIDataScheduler().GetScheduler<CUIGeneralShopDataScheduler>(UI_DATA_SCHEDULE::GENERAL_SHOP);
    // Without the scheduler the list is empty, which IsEventShopSoldOut takes as nothing left to
    // buy.
    return shop ? shop->GetProductDatByCategory(PRODUCT_CATEGORY::PC_ALWAYS_EVENT_1) : ShopProductList{};
}

std::optional<int64_t> BestEventDamage(int groupId) {
    const WSDungeonEventData* event = CDungeonDataManager::Instance().GetEventDungeonData(groupId);
    return event ? std::optional<int64_t>(event->ChallengeMaxDamage) : std::nullopt;
}

bool IsEventShopSoldOut(const CEventDungeonTemplet& event, CurrentProductCache& cache) {
    const auto subCategory = ShopTables::Instance().GetProductSubCategoryTempletByEventID(event.ID);
    // An event without a shop sub category has no shop that could hold it open.
    if (!subCategory) return true;

    // Every product of the event is sorted out before any is asked whether it sells, so that the group cache holds
    // all of the event's groups afterwards, whatever sells.
    const ShopProductList products = AlwaysOpenEventProducts();
    ShopProductList onSale;
    for (ShopProduct product : products) {
        // The group check comes last because it writes to the cache; products of other sub
        // categories are dropped before they can add their groups. It gets the full list, since
        // the bought count adds up over the whole group.
        if (IsProductValid(product) && TempletOf(product)->ProductSubCategory == subCategory->ID &&
            CheckProductGroupID(cache, products, TempletOf(product)))
            onSale.push_back(product);
    }
    return std::ranges::none_of(onSale, IsBuyable);
}

bool HasBestEventRank(int groupId) {
    const std::optional<int64_t> damage = BestEventDamage(groupId);
    const auto reached =
        damage ? EventTables::Instance().GetEventRankChallengeTempletByDamage(groupId, *damage) : nullptr;
    return reached &&
           std::ranges::none_of(EventTables::Instance().GetEventRankChallengeTempletByGroupID(groupId),
                                [&](auto rank) { return rank->EventDungeonRank > reached->EventDungeonRank; });
}

}  // namespace

bool IsDiscounted(ShopProduct product) {
    const Row<CProductTemplet> record = TempletOf(product);
    return record && record->ProductCategory == PRODUCT_CATEGORY::PC_SUBSCRIBE && record->ProductGroupLevel == 1 &&
           record->ProductGroupID == CShopManager::m_PrimiumPackID;
}

bool IsNewShopProduct(ShopProduct product) {
    const Row<CProductTemplet> record = TempletOf(product);
    // This "new" is a tag in the product's record. It is separate from the IsNewProduct flag,
    // which TakeNewFlags clears.
    return record && std::ranges::count(record->TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW) > 0 &&
           IsProductValid(product) && IsBuyable(product);
}

TimeSpan GetSubScripbeRemainTime(ShopProduct product) {
    TimeSpan longest = TimeSpan::Min();
    const Row<CProductTemplet> record = TempletOf(product);
    if (!record) return longest;

    for (const auto part : ProductTables::Instance().GetProductPackageGroupTemplets(record->ProductGoodsID)) {
        // The start value is below every real span, so the first end found replaces it. Parts that
        // end in 2 days and in 5 hours give 2 days. An end that has passed gives a negative span.
        if (const auto end = SubscriptionEnd(*part)) longest = std::max(longest, *end - CPlayer::ServerTime_RealTime());
    }
    return longest;
}

std::optional<std::vector<int>> TakeNewFlags(const ShopProductList& products) {
    if (products.empty()) return std::nullopt;

    // The key must match the one in SaveSeenProducts; for account 42 both use "NewProduct42".
    std::optional<std::vector<int>> seen = ReadSeenProducts(Format("NewProduct{0}", CPlayer::UserUID()));
    bool changed = false;
    for (ShopProduct product : products) {
        // The flag is taken before the list is tested, so flags are cleared even when the stored
        // list could not be read or already holds the id.
        const std::optional<int> id = TakeNewFlag(product);
        if (!id || !seen || std::ranges::count(*seen, *id) > 0) continue;
        seen->push_back(*id);
        changed = true;
    }
    // With 5 stored and products 5 and 8 flagged, the result is 5 and 8. With only 5 flagged
    // nothing was gained, and the caller neither writes nor notifies.
    return changed ? seen : std::nullopt;
}

void SaveSeenProducts(const std::vector<int>& seen) {
    // Replaces the whole stored list, so `seen` must hold the earlier ids too, as TakeNewFlags
    // gives them. The write comes before the notice, so that whoever answers it can read the new
    // list.
    Preferences().SetString(Format("NewProduct{0}", CPlayer::UserUID()), ToJson(seen));
    CUIManager::Instance().Notify(IEventType::UI_CUISHOPBUY_CHECKREDDOT);
}

void ShowNewFlagItemNoti(const ShopProductList& products) {
    if (const auto seen = TakeNewFlags(products)) SaveSeenProducts(*seen);
}

void GetShopTabNoti(const ProductsByTab& products, std::map<SHOP_TAB_TYPE, bool>& notices) {
    notices.clear();
    for (const auto& [tab, list] : products) {
        if (!IsShopOfTabLocked(tab)) notices[tab] = TabHasNotice(tab, list);
    }
}

bool CheckShopTabAllProductsBought(SHOP_TAB_TYPE tab, const ProductsByTab& products) {
    // Only the always-open event tab can count as bought out, and it also does so with an empty
    // list. The contains test must precede at(), which throws for a missing tab.
    return tab == SHOP_TAB_TYPE::EVENT_ALWAYS && products.contains(tab) &&
           std::ranges::none_of(products.at(tab), IsBuyable);
}

bool CheckShopTabLocked(SHOP_TAB_TYPE tab, const ProductsByTab& products) {
    const auto categories = CategoriesOfTab(tab);
    // A tab without categories is locked, and an empty category list has the same effect because
    // all_of is then true. One category that is not blocked is enough to go on to the products.
    if (!categories || std::ranges::all_of(*categories, IsCategoryBlocked)) return true;
    return !products.contains(tab) || products.at(tab).empty();
}

bool IsAllGetAreaReward(int areaId) {
    const auto received = ReceivedAreaRewards(areaId);
    const Row<CAreaTemplet> area = StageTables::Instance().GetAreaTemplet(areaId);
    if (!received || !area) return false;

    for (int position = 0; position < std::ssize(area->RewardIDList); ++position) {
        // Rewards are recorded by their position in the list, not by their id: an area with three
        // rewards needs 0, 1 and 2 among those received.
        if (std::ranges::count(*received, position) == 0) return false;
    }
    return true;
}

bool IsAllwaysEventAllClear(Row<CEventDungeonTemplet> event, CurrentProductCache& cache) {
    if (!event) return false;
    // Each area asks all four in turn, so a chapter without areas asks nothing, and the shop's group cache fills
    // only as far as the first area that is not cleared.
    const auto isCleared = [&](Row<CEventDungeonChapterTemplet> chapter) {
        return std::ranges::all_of(chapter->AreaIDList, [&](int area) {
            return IsAllGetAreaReward(area) && AreEventMissionsDone(*event, *chapter) &&
                   IsEventShopSoldOut(*event, cache) && HasBestEventRank(event->GroupID);
        });
    };
    // An event with no opened chapters passes as clear, since there is nothing to fail.
    return std::ranges::all_of(EventDungeonTables::Instance().GetOpenedEventDungeonChapterTemplets(event->GroupID),
                               isCleared);
}

bool IsAllwaysEventAllClear(CurrentProductCache& cache) {
    // Stops at the first event that is not clear, so the later events add nothing to the cache.
    return std::ranges::all_of(EventDungeonTables::Instance().GetAlwaysOpenEventDungeonTemplets(),
                               [&](Row<CEventDungeonTemplet> event) { return IsAllwaysEventAllClear(event, cache); });
}

}  // namespace CUtils
