// Rewarded videos: so many a day, one a request, each some time after the one before.

#include "data/shop/shop_tables.h"
#include "player/user/user_messages.h"
#include "server/handler.h"

HANDLE(CWebREQ_UserAdMobReward) {
    const int most = ShopTables::Instance().GetAdMobTempletMaxCount(request.AdID);
    Require(most > 0, "there is no such advert");
    // Several views at once are a skip of the adverts, which only a buff gives, and this server grants none: every view
    // is watched, and waits for its own time.
    Require(request.Count == 1, "one advert is watched at a time");
    WSAdMobData& views = EnsureEntry(account.Get<AdvertRecord>().Views, &WSAdMobData::AdID, request.AdID);
    Require(views.Count < most, "no more of that advert today");

    // The wait before a view is that view's own, counted from the one before.
    const auto next = ShopTables::Instance().GetAdMobTemplet(request.AdID, views.Count + 1);
    if (const auto last = DateTime::Parse(views.UpdateTime); last && next)
        Require(last->AddSeconds(next->IntervalTime) <= ServerClock::Now(), "the advert is not ready yet");

    if (next) account.GrantReward(next->RewardID);
    ++views.Count;
    views.UpdateTime = ServerClock::NowText();
    answer.AdData = views;
    answer.RewardList = account.RewardList();
}
