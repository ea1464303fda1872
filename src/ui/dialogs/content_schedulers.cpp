/*
 * Fetches the shop, recruit, dungeon, side story and remains lists, and decides when the shop and
 * the banners have a notice. Each Fetch takes the same path: it sends its request past the lock,
 * gives false when no answer comes, and otherwise builds the entries and passes them to Receive,
 * which stores them, runs the waiting callbacks and tells the watchers. Anything else a callback
 * may read must therefore be set before Receive. The other three schedulers keep the base's
 * notice, which is on while their list is not empty.
 */
#include "ui/dialogs/content_schedulers.h"

#include "data/templet_manager.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/side_story_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "features/remains/remains_list_data.h"
#include "features/remains/remains_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/dungeon_modes.h"
#include "net/network.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/player.h"
#include "ui/display/period.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

template <class R>
NetworkRequest<typename R::Answer> FetchPastLock() {
    R request;
    request.UseRequestLock = false;
    return CNetwork::Request(request);
}

/// Tabs of these categories never light the shop's button.
bool IsQuietCategory(PRODUCT_CATEGORY category) {
    using enum PRODUCT_CATEGORY;
    return IsAnyOf(category, PC_RETURN_USER, PC_STEPUP_PACKAGE, PC_COUPON, PC_SYSTEM);
}

// The elemental deadline is tested ahead of the banner's own period, so that notice can show even
// outside the banner's dates.
bool HasBannerNotice(const Shared<CUIRecruitData>& banner) {
    using enum RECRUIT_TYPE;
    const auto group = banner->Templet;
    if (!group) return false;

    const DateTime now = CPlayer::ServerTime_RealTime();
    const DateTime elementalEnd = CRecruitManager::Instance()->m_ElememntalPickupEndTime;
    // The first comparison keeps out an end already past, whose negative difference would also be
    // below one day. With 23 hours left the notice is on; with 25 the later tests decide.
    if (group->RecruitType == ELEMENTAL && now < elementalEnd && (elementalEnd - now).TotalDays() < 1) return true;

    if (!CUtilUI::IsValidPeriod(group->StartDateTime, group->EndDateTime)) return false;
    if (banner->IsBuyFree()) return true;

    const auto& missions = CMissionManager::Instance();
    if (IsAnyOf(group->RecruitType, SEASONAL, SEASONAL_SELECTION)) return missions.CheckSeasonalMissionNoti(group->ID);
    return group->RecruitType == EQUIPMENT_SELECTION && missions.CheckRecruitEquipMissionNoti(group->ID);
}

}  // namespace

RoutineOf<bool> CUIGeneralShopDataScheduler::Fetch() {
    const auto answer = co_await FetchPastLock<CWebREQ_ShopInfo>();
    if (!answer) co_return false;

    SchedulerList entries;
    // Rebuilt from nothing, or each new fetch would add the same products to their categories
    // again.
    m_ProductListByCategory.clear();
    for (const auto& product : CShopManager::Instance()->GetProductList()) {
        if (!product) continue;
        entries.push_back(product);
        // A product whose record is gone has no category to be found under; it still counts as listed.
        if (product->Templet) m_ProductListByCategory[product->Templet->ProductCategory].push_back(product);
    }
    // Set before Receive, since a waiting callback may read it through GetReciveDataList.
    m_ReceivedBonusRewardIDList = answer->ReceivedBonusRewardIDList;

    Receive(std::move(entries));
    CUIManager::Instance().Notify(IEventType::DATA_SCHEDUL_RESPONCE_SHOP_INFO, {answer.Result()});
    co_return true;
}

bool CUIGeneralShopDataScheduler::AlramCheck() const {
    const auto shop = CShopManager::Instance();
    std::map<SHOP_TAB_TYPE, bool> notices;
    CUtils::GetShopTabNoti(shop->SetProductListByType(), notices);

    // One quiet category silences its whole tab, even when the tab has a notice and holds other
    // categories too.
    return std::ranges::any_of(notices, [&](const auto& tab) {
        return tab.second &&
               std::ranges::none_of(shop->m_ShopTabTypeProductCategoryListDic.ValueOr(tab.first), IsQuietCategory);
    });
}

std::vector<Shared<CShopProductData>> CUIGeneralShopDataScheduler::GetProductDatByCategory(
    PRODUCT_CATEGORY category) const {
    const auto found = m_ProductListByCategory.find(category);
    return found != m_ProductListByCategory.end() ? found->second : CShopManager::Products();
}

RoutineOf<bool> CUIRecruitDataScheduler::Fetch() {
    const auto answer = co_await FetchPastLock<CWebREQ_RecruitInfo>();
    if (!answer) co_return false;

    const RecruitBanners banners = CRecruitManager::Instance()->SetRecruitInfo(*answer.Result());
    Receive({banners.begin(), banners.end()});
    co_return true;
}

bool CUIRecruitDataScheduler::AlramCheck() const {
    // HasBannerNotice dereferences each banner, so the list must hold nothing but CUIRecruitData,
    // as Fetch sees to.
    return std::ranges::any_of(Content.GetDataList<CUIRecruitData>(), HasBannerNotice);
}

RoutineOf<bool> CUIDungeonPveDataScheduler::Fetch() {
    using enum DUNGEON_MODE;
    const auto answer = co_await FetchPastLock<CWebREQ_PveInfo>();
    if (!answer) co_return false;

    SchedulerList entries;
    // Every mode named here gets an entry, with or without records in the answer, so the list has
    // twelve entries in this order.
    for (const DUNGEON_MODE mode :
         {DM_GOLD, DM_EXP, DM_DAYOFWEEK, DM_FARMING, DM_RAID_1, DM_RAID_2, DM_TOWER, DM_TOWER_HARD, DM_TOWER_VERY_HARD,
          DM_TOWER_ELEMENT, DM_ZIVODO_DUNGEON, DM_GUILD_DUNGEON})
        entries.push_back(CreateDataFromMode(mode, answer->List));
    Receive(std::move(entries));
    co_return true;
}

Shared<CUIDungeonPveData> CUIDungeonPveDataScheduler::CreateDataFromMode(DUNGEON_MODE mode,
                                                                         const std::vector<WSPveInfo>& records) {
    using enum DUNGEON_MODE;
    const auto data = MakeShared<CUIDungeonPveData>(mode);
    // Taken by copy, because the farming step changes the record while the answer's list is const.
    for (WSPveInfo record : records) {
        if (record.DungeonMode != int(mode)) continue;
        if (mode == DM_FARMING) CExtension::SetPveInfoSubType(record, CExtension::GetPveInfoSubType(record));
        data->PveDatas.push_back(record);
    }

    std::vector<int> subTypes;
    // These three modes are filled up to their full set of sub types, whatever the server sent.
    // The others get blanks only when they have no record at all: DM_RAID_1 with none gets 1, 2
    // and 3, but with a single record for 2 it keeps just that one. DM_GOLD with none gets a 0,
    // and DM_GUILD_DUNGEON stays empty.
    if (IsAnyOf(mode, DM_TOWER_ELEMENT, DM_DAYOFWEEK, DM_FARMING)) {
        subTypes = CExtension::GetPveInfoSubTypeValues(mode);
    } else if (data->PveDatas.empty() && mode != DM_GUILD_DUNGEON) {
        subTypes = IsAnyOf(mode, DM_RAID_1, DM_RAID_2) ? std::vector{1, 2, 3} : std::vector{0};
    }
    for (const int subType : subTypes) {
        // Keeps a sub type that the server did send from getting a blank beside it.
        if (!data->FindPveInfo(subType)) data->AddPveInfo(subType);
    }
    return data;
}

RoutineOf<bool> CUISideStoryDataScheduler::Fetch() {
    const auto answer = co_await FetchPastLock<CWebREQ_SideStoryInfo>();
    if (!answer) co_return false;

    SchedulerList entries;
    for (const auto& record : answer->List) entries.push_back(MakeShared<CUISideStoryData>(record));
    // An answer without records comes here too, so the callbacks run with an empty list and
    // HasData still turns true.
    Receive(std::move(entries));
    co_return true;
}

RoutineOf<bool> CUIRemainsDataScheduler::Fetch() {
    const auto answer = co_await FetchPastLock<CWebREQ_RemainsInfo>();
    if (!answer) co_return false;

    SchedulerList entries;
    for (const auto& record : answer->RemainsList) entries.push_back(MakeShared<CUIRemainsData>(record));
    Receive(std::move(entries));
    co_return true;
}
