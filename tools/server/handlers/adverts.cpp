// Rewarded videos: so many a day, each some time after the one before.

#include "data/shop/shop_tables.h"
#include "player/user/user_messages.h"
#include "server/handler.h"

HANDLE(CWebREQ_UserAdMobReward) {
    const int most = ShopTables::Instance().GetAdMobTempletMaxCount(request.AdID);
    Require(most > 0, "there is no such advert");
    WSAdMobData& views = EnsureEntry(account.Get<AdvertRecord>().Views, &WSAdMobData::AdID, request.AdID);
    Require(request.Count >= 1 && request.Count <= most - views.Count, "no more of that advert today");

    // The wait before a view is that view's own, counted from the one before.
    const auto next = ShopTables::Instance().GetAdMobTemplet(request.AdID, views.Count + 1);
    if (const auto last = DateTime::Parse(views.UpdateTime); last && next)
        Require(last->AddSeconds(next->IntervalTime) <= ServerClock::Now(), "the advert is not ready yet");

    for (int view = 1; view <= request.Count; ++view) {
        if (const auto row = ShopTables::Instance().GetAdMobTemplet(request.AdID, views.Count + view))
            account.GrantReward(row->RewardID);
    }
    views.Count += request.Count;
    views.UpdateTime = ServerClock::NowText();
    answer.AdData = views;
    answer.RewardList = account.RewardList();
}
