// The popups that greet the player each time the lobby refreshes: one at a time, in a fixed order.

#include "ui/events/event_festival.h"
#include "ui/events/event_global.h"
#include "ui/events/event_omikuji.h"
#include "ui/events/return_user_popup.h"
#include "ui/events/settlement.h"
#include "ui/events/supporters_popup.h"
#include "ui/events/total_event_popup.h"
#include "ui/lobby/lobby.h"

#include "account/platform/account_service_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/events/draw_lots.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/total_event_manager.h"
#include "features/friends/friend_messages.h"
#include "features/friends/friends.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "features/support_events/anniversary.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/support_events/support_event.h"
#include "foundation/shop_checks.h"
#include "net/http_game.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "net/wire/item_records.h"
#include "player/attendance.h"
#include "player/messages/item_growth_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/lobby_scene.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/framework/message_box.h"
#include "ui/framework/red_dot.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/item_growth/item_growth.h"
#include "ui/lobby/banner_popup.h"
#include "ui/lobby/event_buttons.h"
#include "ui/lobby/intelligence_package_button.h"
#include "ui/lobby/lobby_slide.h"
#include "ui/recruit/recruit_mileage.h"
#include "ui/shop/first_buy_popup.h"
#include "ui/shop/subscribe.h"
#include "ui/social/friend_popups.h"

#include <algorithm>

namespace {

// Days between two account-link reminders to a guest; ShowPopups compares it with a stored UTC
// time, not with a calendar day.
constexpr int GuestReminderDays = 3;
constexpr int ShopNoticeMinutes = 3;
constexpr int AccountOptionTab = 4;

// Day number on the server's clock, for example 32 on 1 February. The daily marks below store it
// and compare for equality, so they turn over with the server's date and not the device's.
int Today() { return CPlayer::ServerTime_RealTime().DayOfYear(); }

// Puts the user's UID into a preference key, so that accounts sharing one device keep separate
// marks.
std::string UserKey(std::string_view format) { return Format(format, CPlayer::UserUID()); }

// A product without a templet, or with a group below 1, stands as a group of its own under its
// ProductID: product 501 with group 0 gives 501, with group 7 it gives 7.
int GroupOf(const CShopProductData& product) {
    const int group = product.Templet ? product.Templet->ProductGroupID : 0;
    return group < 1 ? product.ProductID : group;
}

// Both the category and the goods type must match; a product without a templet is never a
// subscription.
bool IsSubscription(const CShopProductData& product) {
    return product.Templet && product.Templet->ProductCategory == PRODUCT_CATEGORY::PC_SUBSCRIBE &&
           product.Templet->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_DAILY;
}

/// The day's check-in, taken on entering the lobby: the server grants the day's reward once, and the board stamps it.
/// The event hub's first opening takes the check-ins of its own pages.
Routine TakeDailyCheckIn() {
    CAttendance& attendance = CPlayer::Attendance();
    const Shared<CAttendanceData> track = attendance.GetAttendanceData(ATTENDANCE_TYPE::ATT_NORMAL);
    if (!attendance.IsInitialized || !track) co_return;
    co_await attendance.ReqAttendanceReward(track);
    // Read only after the request has finished. If the flag is still unset, the board stays closed
    // and the track is left as it was.
    if (!track->IsReceiveReward) co_return;
    // Set before the popup opens, because the popup is handed this same track.
    track->IsShowRewardPopup = true;
    co_await CAttendance::OpenAttendecnePopup(track);
}

/// Opens a window that may wait for an answer before it shows, and waits until it closes; one whose answer fails
/// never shows, and the chain goes on.
template <typename Window>
Routine OpenAndWaitClosed(Handle<Window> window, int tab) {
    if (!window) co_return;
    // Fetched before Open and captured by value below, so the wait can still read it once the
    // window itself is gone.
    const auto closed = window->Result();
    window->Open(tab);
    // Ends when the result is done, when the window no longer exists, or when it is neither open
    // nor pending. The pending test matters: without it, a window still waiting for its answer
    // would count as closed on the first check.
    co_await Until(
        [window, closed] { return closed->IsDone || !window || (!window->IsOpen && !window->IsOpenPending()); });
}

}  // namespace

// Each stage is awaited before the next one is tested, so later conditions see what earlier stages
// changed. A stage whose condition fails falls through to the next; nothing here ends the chain
// early.
Routine CUILobby::ShowPopups() {
    // Unscaled time, so a paused or slowed game clock can't stretch the wait. The limit covers
    // only the tutorial check just below.
    const double giveUp = Time::UnscaledNow() + AnswerWaitLimit;
    // The scene is looked up again on every check, as it may go away during the wait; its absence
    // also ends the wait.
    co_await Until([giveUp] {
        const Handle<CLobbyScene> scene = CLobbyScene::Instance();
        return !scene || scene->TutorialCheckComplete || Time::UnscaledNow() >= giveUp;
    });
    // This wait has no time limit: a running tutorial holds back the whole chain until it is over.
    co_await Until([] { return !IsTutorialRunning(); });
    // The board's first opening, from the hub or a shortcut, finds it made.
    CUIEventGlobal::PrepareAhead();
    NoteStep("Attendance");

    CAttendance& attendance = CPlayer::Attendance();
    if (attendance.IsEnableAttendance(ATTENDANCE_TYPE::ATT_RETURN))
        co_await CUIManager::Instance().GetUI<CUIReturnUserPopup>()->Open(ATTENDANCE_TYPE::ATT_RETURN);
    co_await TakeDailyCheckIn();
    if (attendance.IsEnableAnyAttendanceInTotalEvent() || CTotalEventManager::Instance().HasAreaOpenReward())
        co_await CUIManager::Instance().GetUI<CUITotalEventPopup>()->OpenResult(0);

    if (const Handle<CLobbyScene> scene = CLobbyScene::Instance(); scene && scene->IsShowFullBanner) {
        // Cleared before the first banner is awaited, so another pass started meanwhile doesn't
        // show the same banners again.
        scene->IsShowFullBanner = false;
        // Loops over a copy, because the routine is suspended while a banner is open and the
        // manager's list may change in that time.
        for (const auto& banner : std::vector(CTotalEventManager::Instance().m_LobbyBannerPopupDataList)) {
            if (!banner) continue;
            // The key carries user, banner and day, so a value of 1 hides that banner for that
            // user on that day only; the next day reads a different key.
            const std::string ignore = CUIBannerPopup::IgnoreKey(CPlayer::UserUID(), banner->m_nBannerUID, Today());
            if (Preferences().GetInt(ignore) == 1) continue;
            const auto popup = CUIManager::Instance().GetUI<CUIBannerPopup>();
            if (!popup) continue;
            co_await popup->Open(banner->m_nBannerUID, banner->m_BannerImageURL, banner->m_LinkURL.value_or(""));
            co_await WaitSeconds(0.1f);
        }
    }

    // Looked up afresh, since the popups above may have been open for a long time.
    const Handle<CLobbyScene> scene = CLobbyScene::Instance();
    // The point count is checked first, so no request goes out when there is nothing to collect.
    if (scene && scene->IsFriendDataRefreshed && CFriends::AvailableFriendPoint(false) > 0) {
        const auto answer = co_await CNetwork::Request(CWebREQ_FriendSupporterPointGet());
        if (answer && answer->GetPoint >= 1 && answer->List) {
            if (const auto popup = CUIManager::Instance().GetUI<CUIFriendPointPopUp>())
                co_await popup->Open(answer->GetPoint, *answer->List);
        }
    }

    // The day's draw of lots, once a day; a draw that does not succeed leaves the lobby to its next popup.
    co_await CoDrawLots();

    // The two kinds of change are held in separate records, so both questions can come up in one
    // pass, one after the other.
    if (CPlayer::IsHaveSaveOptionChangeData()) co_await CoSavedOptionChange(false);
    if (CPlayer::IsHaveSaveSingularityOptionChangeData()) co_await CoSavedOptionChange(true);

    if (CPlayer::RureziSupportors().IsShowPopup())
        co_await CUIManager::Instance().GetUI<CUIRureziSupprotersPopup>()->Open();

    if (CAccountServiceManager::Instance().IsLoginTypeGuest()) {
        const std::string key = UserKey("ShowGuestNoti{0}");
        const auto last = DateTime::Parse(Preferences().GetString(key));
        // UTC on both sides of the comparison, so a change of the device's time zone doesn't shift
        // the interval.
        const DateTime now = Time::UtcNow();
        // A stored text that yields no date counts as due. Otherwise the reminder needs more than
        // three full days: shown on the 10th at 09:00, it is due again just after 09:00 on the
        // 13th.
        if (!last || *last < now.AddDays(-GuestReminderDays)) {
            // Stored before the question is asked, so a refusal starts the three days as well.
            Preferences().SetString(key, now.ToString());
            const auto box =
                CUIMessageBox::QuestionMessage(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_ACCOUNT_CONNECT_MSG"))
                    ->SetNo(GetML("SYS_CANCEL"))
                    ->SetMove(GetML("SYS_ACCOUNT_CONNECT"));
            if (co_await box->ResultButton()) CUIManager::MoveWindow(MENU_STATE::SETTINGS, AccountOptionTab, false);
        }
    }

    co_await CoSettlementPopup();

    auto& festival = CPlayer::AnniversaryFestival();
    const std::string festivalKey = UserKey("ANNIRVERSARY_FESTIVAL_DAILY_FIRST_OPEN_{0}");
    // The default of -1 can't equal a day number, so a user without a mark passes this test.
    if (festival.IsEnable() && Preferences().GetInt(festivalKey, -1) != Today() && festival.IsNotiAttend()) {
        // Marked before the window opens, so the day counts as used even if the window's answer
        // fails and it never shows.
        Preferences().SetInt(festivalKey, Today());
        co_await OpenAndWaitClosed(CUIManager::Instance().GetUI<CUIAnniversaryFestivalMain>(), 0);
    }
}

// Asks about an item option change that is still held in CPlayer. Going to the item opens the
// growth window on the matching tab; any other answer sends the request for that item and drops
// the record. The caller must make sure the record for the chosen kind exists, as it is read here
// without a test.
Routine CUILobby::CoSavedOptionChange(bool singularity) {
    const auto box = CUIMessageBox::QuestionMessage(GetML(singularity ? "SYS_OPTION_REPLACE_RESULT_TOOLTIP_02"
                                                                      : "SYS_OPTION_REPLACE_RESULT_TOOLTIP_01"))
                         ->SetYes(GetML("SYS_MOVE"));
    if (co_await box->ResultButton()) {
        using Tab = CUIItemGrowth::ITEM_GROWTH_TABTYPE;
        const int64_t item =
            singularity ? CPlayer::SaveSingularityOptionChangeData->ItemUID : CPlayer::SaveOptionChangeData->ItemUID;
        CUIManager::Instance().GetUI<CUIItemGrowth>()->Open(item, false,
                                                            singularity ? Tab::ENCHANT : Tab::OPTION_CHANGE);
        // The record is kept on this path, since the change has not been settled yet; while it is
        // held, a later pass asks again.
        co_return;
    }
    if (singularity) {
        CWebREQ_ItemSingularityOptionConfirm request;
        request.ItemUID = std::to_string(CPlayer::SaveSingularityOptionChangeData->ItemUID);
        co_await CNetwork::Request(std::move(request));
        // Reset only after the request has ended; the request was built from this record's item
        // UID.
        CPlayer::SaveSingularityOptionChangeData.reset();
    } else {
        CWebREQ_ItemSubOptionChange request;
        request.ItemUID = std::to_string(CPlayer::SaveOptionChangeData->ItemUID);
        co_await CNetwork::Request(std::move(request));
        CPlayer::SaveOptionChangeData.reset();
    }
}

// Works in three cases: an enabled settlement opens its window at most once a day; one that is
// within its time but not enabled does nothing; outside its time, rewards of completed missions
// are collected.
Routine CUILobby::CoSettlementPopup() {
    const CRureziSettlement& settlement = CPlayer::RureziSettlement();
    const std::string key = UserKey("RUREZI_SETTLEMENT_DAILY_FIRST_OPEN_{0}");
    if (settlement.IsEnable()) {
        // Besides the daily mark, the window needs a reason: the new-user attendance is enabled,
        // or the demi mission is not. If neither holds, the mark isn't written, so a later entry
        // on the same day can still open it.
        if (Preferences().GetInt(key, -1) != Today() &&
            (CPlayer::Attendance().IsEnableAttendance(ATTENDANCE_TYPE::ATT_NEW) || !settlement.IsEnableDemiMission())) {
            Preferences().SetInt(key, Today());
            co_await OpenAndWaitClosed(CUIManager::Instance().GetUI<CUIRureziSettlementMain>(), 0);
        }
        co_return;
    }
    if (settlement.IsEnableTime()) co_return;

    // Outside the settlement's period, its finished stamina missions still pay out.
    std::vector<int> groups;
    if (const auto missions = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_NEW_USER_STAMINA)) {
        for (const auto& [group, tasks] : missions->MissionGroupDic) {
            // One completed task is enough to list its group. The push comes after the scan, so a
            // group with three completed tasks is still sent once.
            const bool completed = std::ranges::any_of(
                tasks, [](const auto& task) { return task && task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED; });
            if (completed) groups.push_back(group);
        }
    }
    // Without a group to claim, neither the request nor the reward popup follows.
    if (groups.empty()) co_return;
    CWebREQ_MissionComplete request;
    request.Type = uint8_t(MISSION_CATEGORY_TYPE::MCT_NEW_USER_STAMINA);
    // All groups go into a single request, so the player sees one reward popup instead of one for
    // each group.
    request.TaskGroupIDList = groups;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;
    // Refreshed before the reward popup is awaited, so the top menu doesn't have to wait for the
    // player to close it.
    CUIManager::Instance().UpdateTopMenuProperty();
    co_await CUIManager::Instance()
        .OpenReward(answer->ResultInfoList)
        ->SetTitle(GetML("SYS_RUREZI_SETTLEMENT_REWARD_TITLE"))
        ->SetMessage(GetML("SYS_RUREZI_SETTLEMENT_REWARD"))
        ->Result();
}

// Does more than its name says: it runs a second series of popups, for packages, event buttons and
// converted assets, and refreshes the adventure red dot last, once they have closed.
Routine CUILobby::UpdateRedDot() {
    const double giveUp = Time::UnscaledNow() + AnswerWaitLimit;
    // Holds the series back while another request has the lock. A missing network object or the
    // time limit also ends the wait, so a stuck request can't block these popups for good.
    co_await Until([giveUp] {
        return CNetwork::IsNull() || !CNetwork::Instance()->HttpGame().IsLock() || Time::UnscaledNow() >= giveUp;
    });
    co_await CPopupPackageManager::Instance().OpenPackagePopup();
    co_await RunCheckIntelligencePackage();
    co_await CPopupPackageManager::Instance().OpenSpecialPackagePopup();
    co_await ShowEventButtonPopup(0);

    // A copy again, because each popup suspends the loop; the original is emptied once the loop
    // has finished.
    for (const auto& convert : std::vector(CPlayer::AssetConvertData))
        co_await CUIManager::Instance().GetUI<CUIMileagePopup>()->Open(convert);
    CPlayer::AssetConvertData.clear();
    RefreshAdventureRedDot();
}

// The delay is in seconds; zero or less skips the wait, as in the call from UpdateRedDot.
Routine CUILobby::ShowEventButtonPopup(float delay) {
    if (delay > 0) co_await WaitSeconds(delay);
    for (const auto& button : std::vector(m_EventButtons)) {
        if (!button) continue;
        // Must come before the flag is read, so that the decision to show a popup rests on the
        // button's refreshed data.
        button->SetData();
        if (button->IsShowLobbyPopup) co_await button->ShowLobbyPopup();
    }
}

// Starts the routine without waiting for it, for callers that can't await; UpdateRedDot awaits the
// routine itself to keep its popups in order.
void CUILobby::CheckIntelligencePackage() { Run(RunCheckIntelligencePackage()); }

Routine CUILobby::RunCheckIntelligencePackage() {
    // An intelligence package popup that is already open is left to close first, and one more
    // frame passes before the next is requested.
    co_await Until([] { return !CUIManager::Instance().IsOpen("CUIIntelligencePackagePopup"); });
    co_await NextFrame();
    co_await CPopupPackageManager::Instance().OpenIntelliencePackagePopup();
    // Done after the popup call has returned, so the button is set from the deals as they stand
    // then.
    InitIntelligencePackageButton();
}

void CUILobby::InitIntelligencePackageButton() {
    // The button is optional, and its deals are looked up anew on each call.
    if (m_IntelligenceButton) m_IntelligenceButton->SetData(CurrentLoginDeals());
}

Routine CUILobby::ShowFirstBuyPopup() {
    // Not over the tutorial, whose focus it would cover; it comes at the next entry instead.
    if (Preferences().GetInt(CUIFirstBuyPopup::ShownKey()) == 0 && !CUIFirstBuyPopup::IsGetReward() &&
        !IsTutorialRunning()) {
        co_await CUIManager::Instance().GetUI<CUIFirstBuyPopup>()->Open();
        co_return;
    }
    // When no popup is due, the routine still takes a frame instead of finishing at once.
    co_await NextFrame();
}

// Rebuilds the subscription lists from the shop data. The total list keeps every subscription,
// while the active one holds those that are valid and also pass the group check.
// CheckSubscribePopup reads the results, so this has to run before it.
void CUILobby::SetSubScribeProductDatas() {
    m_ProductList = CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP);
    m_ActiveSubscripbeProductList.clear();
    m_TotalSubscripbeProductList.clear();
    for (const auto& product : m_ProductList) {
        // Null products are dropped here, which is why the later loops over both lists use the
        // pointers without a test.
        if (!product || !IsSubscription(*product)) continue;
        m_TotalSubscripbeProductList.push_back(product);
        if (product->IsValidProduct() &&
            CUtils::CheckProductGroupID(m_GroupsCurrentIDDic, m_ProductList, product->Templet))
            m_ActiveSubscripbeProductList.push_back(product);
    }
    // Takes the first match in list order, or null if the group has no active product.
    const auto firstOf = [this](int group) -> Shared<CShopProductData> {
        const auto found = std::ranges::find_if(m_ActiveSubscripbeProductList,
                                                [group](const auto& product) { return GroupOf(*product) == group; });
        return found == m_ActiveSubscripbeProductList.end() ? nullptr : *found;
    };
    m_PrimiumPack = firstOf(m_PrimiumPackID);
    m_AdventurePack = firstOf(m_AdventurePackID);
}

// Reminds a buyer of the two packs that one is about to run out or has done so. Each state is
// announced once, for as long as it stays in m_SubscribeNotiPrefStateSet.
Routine CUILobby::CheckSubscribePopup() {
    int premiumBought = 0;
    int adventureBought = 0;
    // Counts over the total list, so purchases of products that are no longer active still mark
    // the player as a buyer. GroupOf lets several products of one group add up.
    for (const auto& product : m_TotalSubscripbeProductList) {
        if (GroupOf(*product) == m_PrimiumPackID) premiumBought += product->BuyCount;
        if (GroupOf(*product) == m_AdventurePackID) adventureBought += product->BuyCount;
    }
    if (premiumBought < 1 && adventureBought < 1) {
        co_await NextFrame();
        co_return;
    }

    bool added = false;
    const auto note = [this, &added](const Shared<CShopProductData>& pack, PlayerPrefsSubscribeNotiState soon,
                                     PlayerPrefsSubscribeNotiState over) {
        // The cast drops the fraction: 4.2 days gives 4 and records nothing, 3.9 gives 3 and
        // records the early notice, 0.4 gives 0 and records the expiry.
        const int days = int(CUtils::GetSubScripbeRemainTime(pack).TotalDays());
        // The second member of insert's result is true only for a state not yet in the set, so a
        // repeated call on the same day leaves added false and opens nothing.
        if (days >= 1 && days <= 3 && m_SubscribeNotiPrefStateSet.insert(soon).second) added = true;
        if (days < 1 && m_SubscribeNotiPrefStateSet.insert(over).second) added = true;
    };
    using enum PlayerPrefsSubscribeNotiState;
    if (premiumBought >= 1) note(m_PrimiumPack, PrimiumPack3DayLeft, PrimiumPackExpiry);
    if (adventureBought >= 1) note(m_AdventurePack, AdventurePack3DayLeft, AdventurePackExpiryt);
    if (!added) co_return;

    std::vector<std::string> parts;
    // The whole set is written, not just the new states, because the stored string is replaced;
    // states 1 and 3 would become "1,3".
    for (const auto state : m_SubscribeNotiPrefStateSet) parts.push_back(std::to_string(int(state)));
    // Saved before the popup opens, so closing the game while it is showing doesn't bring the same
    // notice back.
    Preferences().SetString(m_SubscribeNotiPrefKey, Join(parts, ","));
    if (const auto popup = CUIManager::Instance().GetUI<CUISubscribePopup>()) {
        const auto result = popup->OpenLobby();
        co_await Until([result] { return result->IsDone; });
    }
}

// Picks up purchases the server has notices for, confirms them, and only then applies their local
// effects: mail, missions, buffs and attendance.
Routine CUILobby::ShopNotiConfirm() {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // A default DateTime means no check has been made yet. After one at 10:00:00, a call at
    // 10:02:59 is turned away and one at 10:03:00 goes through.
    if (CPlayer::LobbyShopNotiCheckTime != DateTime() &&
        now < CPlayer::LobbyShopNotiCheckTime.AddMinutes(ShopNoticeMinutes))
        co_return;
    // Set before the first request, so a second call during the wait is turned away, and a failed
    // request also waits out the interval.
    CPlayer::LobbyShopNotiCheckTime = now;

    CWebREQ_ShopNotiInfo info;
    info.UseRequestLock = false;
    const auto notices = co_await CNetwork::Request(std::move(info));
    if (!notices || (notices->IapList.empty() && notices->BoxList.empty())) co_return;

    CWebREQ_ShopNotiConfirm confirm;
    confirm.UseRequestLock = false;
    // The confirmation names notices by tid, while the effects further down go by ProductID; the
    // two must not be mixed up.
    for (const auto& entry : notices->IapList) confirm.IapTidList.push_back(entry.tid);
    for (const auto& entry : notices->BoxList) confirm.BoxTidList.push_back(entry.tid);
    // Nothing is counted locally unless the confirmation was answered, so an unconfirmed notice
    // doesn't advance missions here.
    if (!co_await CNetwork::Request(std::move(confirm))) co_return;

    if (co_await RequestBuilders::ReqMailInfo(1, 1)) CRedDotManager::Instance().UpdateAll();

    // Only the IapList entries have effects below; BoxList entries are confirmed and covered by
    // the mail refresh.
    for (const auto& entry : notices->IapList) {
        // Every entry counts as one purchase: first for tasks bound to this product, then once for
        // each of the three general task types.
        CContentTaskManager::Instance().CheckContentTask(CONTENT_TASK_TYPE::CTT_BUY_PRODUCT_PID, entry.ProductID);
        CTaskContents contents;
        contents.ProductID = entry.ProductID;
        for (const auto type : {CONTENT_TASK_TYPE::CTT_PACKAGE_BUY_COUNT, CONTENT_TASK_TYPE::CTT_STORE_BUY,
                                CONTENT_TASK_TYPE::CTT_PRODUCT_CATEGORY_BUY_COUNT})
            contents.CustomTask[type] = 1;
        CContentTaskManager::Instance().ProcessMission(contents);

        const auto product = ProductTables::Instance().GetProductTemplet(entry.ProductID);
        // By this point the missions have been counted; a product without a templet only misses
        // the package effects.
        if (!product) continue;
        // Wider than IsSubscription above: the category alone is enough, and so is an attendance
        // goods type in another category.
        const bool subscription = product->ProductCategory == PRODUCT_CATEGORY::PC_SUBSCRIBE ||
                                  product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_ATTENDANCE;
        const bool immediate = product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_PACKAGE_IMMEDIATE;
        if (!subscription && !immediate) continue;
        for (const auto& group : ProductTables::Instance().GetProductPackageGroupTemplets(product->ProductGoodsID)) {
            if (!group) continue;
            // Buffs apply to subscriptions and immediate packages alike, whereas the attendance
            // branch is for subscriptions only.
            if (group->Type == REWARD_ITEM_TYPE::RIT_PACKAGE_BUFF) {
                CBuffSystemManager::Instance().AddEventBuff(group->TypeID, group->Period);
            } else if (subscription && group->Type == REWARD_ITEM_TYPE::RIT_PACKAGE_ATTENDANCE) {
                CAttendance& attendance = CPlayer::Attendance();
                // Attendance is checked again before the lookup, so the track is searched for in
                // the renewed data. TypeID serves as the attendance type, and a missing track is
                // passed over.
                co_await attendance.CoCheckAttendance();
                if (const auto track = attendance.GetAttendanceData(ATTENDANCE_TYPE(group->TypeID)))
                    co_await attendance.ReqAttendanceReward(track);
            }
        }
    }
}

Routine CUILobby::CoDrawLots() {
    const auto lots =
        CEventGameManager::Instance().GetEventGameData<CEventGameData_DrawLot>(EVENT_GAME_TYPE::EGT_DRAW_LOTS);
    // Without this event or a reward to draw, no request is sent.
    if (!lots || !lots->IsRewardItem()) co_return;
    CWebREQ_EventDrawLotsReward draw;
    draw.EventGameID = lots->EventGameID();
    const auto answer = co_await CNetwork::Request(std::move(draw));
    if (!answer) co_return;
    // The answer is stored in the event data before IsOpenGame is read and before the window,
    // which receives the same object, is opened.
    lots->InitReponseData(*answer.Result());
    if (lots->IsOpenGame()) co_await CUIManager::Instance().GetUI<CUIEventOmikuji>()->Open(lots);
}
