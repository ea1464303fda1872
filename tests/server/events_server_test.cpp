/*
 * Claims event rewards as a client would and checks that the server pays them by its own records:
 * once, within their limits and while their event runs. A test puts the account into a named
 * sample state, loads it into the client, sends requests and compares balances. Refusals go
 * through a helper that also clears away the prompt and the error they leave. Time is moved by
 * setting the local server's clock, mostly followed by a reload of the account. Random games are
 * judged by a chi-square sum over a thousand draws.
 */
#include "data/config/game_config_tables.h"
#include "data/events/event_game_tables.h"
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/conversions.h"
#include "foundation/language.h"
#include "player/attendance.h"
#include "player/mailbox.h"
#include "player/user/attendance_messages.h"
#include "player/user/mail_messages.h"
#include "player/user/user_info_messages.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Shared steps for the event tests: entering a sample state, expecting a refusal and building the
// short requests that several tests send.
class EventsServerTest : public ServerTest {
protected:
    // The state is written on the server first and then loaded. In the other order the client
    // would go on with the balances of the earlier state.
    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    // Waits for the answer, requires it to have failed, then closes the prompt and takes the
    // error, so that neither is left for the next step. The wait for a prompt has its result
    // dropped: a refusal that shows none is still accepted. The ASSERT leaves only this method,
    // and the calling test goes on.
    template <class R>
    void ExpectRefused(R request) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    static CWebREQ_EventLuckyBoxOpen Open(int count) {
        CWebREQ_EventLuckyBoxOpen request;
        request.OpenCount = count;
        return request;
    }

    static CWebREQ_HotTimeReward HotTime(int id) {
        CWebREQ_HotTimeReward request;
        request.EventTimeRewardID = id;
        return request;
    }
};

// A fresh account sees 8500010 but not 8500001, which appears once the account is in the older
// state. The account's state decides the list, as the clock is not moved here.
TEST_F(EventsServerTest, TheHubListsEventsWithTheirPeriodsAndTheBoardsOnlyForPlayersOfSomeDays) {
    const auto fresh = Send(CWebREQ_EventUIInfo{});
    ASSERT_TRUE(fresh);
    const auto has = [](const CWebRES_EventUIInfo& info, int id) {
        return std::ranges::any_of(info.SubCategoryList, [id](const auto& sub) { return sub.EventID == id; });
    };
    EXPECT_TRUE(has(*fresh.Result(), 8500010));
    EXPECT_FALSE(has(*fresh.Result(), 8500001));

    StartAs("events");
    const auto older = Send(CWebREQ_EventUIInfo{});
    ASSERT_TRUE(older);
    EXPECT_TRUE(has(*older.Result(), 8500001));
    // Each listed period must have some length; an event whose start equals its end fails too.
    for (const auto& sub : older->SubCategoryList) EXPECT_LT(sub.StartTime, sub.EndTime) << sub.EventID;

    // The festival's check-in is offered only to its players, and only they can check in to it.
    EXPECT_FALSE(has(*older.Result(), 9000009));
    // The same request is sent in both states. It is refused in the first and paid in the second,
    // so only the account's state can make the difference.
    CWebREQ_AttendanceReward festival;
    festival.AttendanceType = ATTENDANCE_TYPE::ATT_RUREZI_FESTIVAL;
    festival.Day = 1;
    ExpectRefused(festival);
    StartAs("events-festival");
    const auto joined = Send(CWebREQ_EventUIInfo{});
    ASSERT_TRUE(joined);
    EXPECT_TRUE(has(*joined.Result(), 9000009));
    EXPECT_TRUE(Send(festival));
}

// A title without the player's language would show in English in its place.
TEST_F(EventsServerTest, TheHubNamesEveryCategoryEventAndBannerInEachLanguage) {
    StartAs("events");
    const auto info = Send(CWebREQ_EventUIInfo{});
    ASSERT_TRUE(info);
    // The pairs point at titles inside the answer, so the answer must stay alive until the loop is
    // done. Categories, events and banners are gathered here to share one check.
    std::vector<std::pair<int64_t, const OrderedMap<int, std::string>*>> titles;
    for (const auto& main : info->MainCategoryList) titles.emplace_back(main.MainCategoryUID, &main.Title);
    for (const auto& sub : info->SubCategoryList) titles.emplace_back(sub.EventID, &sub.Title);
    for (const auto& banner : info->BannerCategoryList) titles.emplace_back(banner.BannerCategoryUID, &banner.Title);
    // Guards the loop below, which would pass without checking anything if the lists were empty.
    ASSERT_GT(titles.size(), 10u);
    for (const auto& [id, title] : titles)
        for (int language = 0; language < int(COption::LANGUAGE_TYPE::MAX); ++language)
            EXPECT_FALSE(CExtension::DecodeBase64(title->ValueOr(language)).empty()) << id << " in " << language;

    // The loop above would accept the same English text in every language. Two known translations
    // of one title show that the languages really differ. Titles travel as Base64 and are decoded
    // before they are compared.
    const auto roulette = std::ranges::find(info->SubCategoryList, 9120005, &WSEventUISubCategoryData::EventID);
    ASSERT_NE(roulette, info->SubCategoryList.end());
    EXPECT_EQ(CExtension::DecodeBase64(roulette->Title.at(int(COption::LANGUAGE_TYPE::SPANISH))),
              "Ruleta de la suerte");
    EXPECT_EQ(CExtension::DecodeBase64(roulette->Title.at(int(COption::LANGUAGE_TYPE::JAPANESE))),
              "ラッキールーレット");
}

TEST_F(EventsServerTest, AVisitedLinkSendsItsGiftByMailOnceAndIsKnownVisitedAfterwards) {
    const auto info = Send(CWebREQ_EventUIInfo{});
    ASSERT_TRUE(info);
    ASSERT_EQ(info->LinkRedDotInfo.size(), 1u);
    // A reference into the answer, which the lambda below also uses, so the answer has to outlive
    // both.
    const WSEventUILinkRedDotData& link = info->LinkRedDotInfo.front();
    ASSERT_EQ(link.Items.size(), 1u);
    // Counts the mails whose single attachment matches the link's item in value and quantity. The
    // count is compared with an earlier one, so a like mail already in the box does no harm.
    const auto gifts = [this, &link] {
        const auto mails = Send(CWebREQ_MailInfo(CMailbox::NormalMail, 1));
        return std::ranges::count_if(*mails->MailList, [&](const WSMailData& mail) {
            return mail.AttachList.size() == 1 &&
                   mail.AttachList.front().AttachValue == link.Items.front().AttachValue &&
                   mail.AttachList.front().AttachQuantity == link.Items.front().AttachQuantity;
        });
    };
    const auto before = gifts();
    CWebREQ_EventUILinkRedDotRewardReceive visit;
    // The id is sent as text, so the server must also cope with text that is not a number.
    visit.RedDotUID = std::to_string(link.RedDotUID);
    EXPECT_TRUE(Send(visit));
    EXPECT_EQ(gifts(), before + 1);
    ExpectRefused(visit);
    // An id that was not offered, a number with a letter behind it, and no text at all.
    for (const char* forged : {"99", "1x", ""}) {
        visit.RedDotUID = forged;
        ExpectRefused(visit);
    }
    EXPECT_EQ(gifts(), before + 1);
    // The visit must also be in the user information, and only this one: the forged ids left no
    // entry.
    const auto user = Send(CWebREQ_UserInfo{});
    ASSERT_TRUE(user);
    EXPECT_EQ(user->LinkRedDotRewardList, std::vector<int64_t>{link.RedDotUID});
}

TEST_F(EventsServerTest, ABoxOpeningIsPaidOnceAndNeverBeyondTheBoxesHeld) {
    StartAs("events");
    // Three boxes held; a forged count, none, too many at once: refused, nothing opened.
    for (const int count : {4, 0, 11, -1}) ExpectRefused(Open(count));
    // After four refusals the client and the server must still agree, so no box was taken off on
    // one side only.
    ExpectAgreement();

    // Opens exactly the three boxes held, the largest count that can succeed. Point is the number
    // of boxes left: 0 here, and 2 after the exchange below.
    const auto opened = Send(Open(3));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->EventData.Point, 0);
    EXPECT_GE(opened->Grade, 1);
    EXPECT_FALSE(opened->ResultInfoList.empty());
    ExpectRefused(Open(1));

    // The stamina spent turns into two boxes, and only once.
    const auto restored = Send(CWebREQ_EventLuckyBox{});
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->EventData.Point, 2);
    ExpectRefused(CWebREQ_EventLuckyBox{});
    ExpectAgreement();
}

TEST_F(EventsServerTest, AHotTimeRewardIsTakenOnceADayWithinItsHours) {
    // Tomorrow at 10:00 whatever the hour now, because Date() drops the time of day first. That
    // lies before the window of 12 to 14 used for the refusal below.
    Local.SetTime(Local.Now().Date().AddDays(1).AddHours(10));
    LoadAccount();
    const int64_t stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    ASSERT_TRUE(Send(HotTime(8500001)));
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina + 30);
    // Taken already; outside its hours (12 to 14); unknown.
    for (const int id : {8500001, 8500002, 99}) ExpectRefused(HotTime(id));
    // Still a single payment of 30 after the three refusals.
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina + 30);
    ExpectAgreement();
}

TEST_F(EventsServerTest, EveryEventRequestIsRefusedOutsideItsPeriod) {
    StartAs("events");
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo{}));  // The calendar begins on the day that it is first read.
    // Three weeks on, every sample event is over.
    Local.SetTime(Local.Now().AddDays(21));
    LoadAccount();
    // Read after the reload, so that a change the reload brings is not taken for a payment.
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();

    CWebREQ_AttendanceReward board;
    board.AttendanceType = ATTENDANCE_TYPE::ATT_EVENT_1;
    board.Day = 1;
    ExpectRefused(board);
    ExpectRefused(HotTime(8500001));
    // This state holds three boxes, so a single one is not refused for want of boxes.
    ExpectRefused(Open(1));
    CWebREQ_MissionTaskReward limited;
    limited.Type = MISSION_CATEGORY_TYPE::MCT_ATTENDANCE;
    limited.TaskIDList = {8500001};
    ExpectRefused(limited);

    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
    ExpectAgreement();
}

// The claim names a day by its task id, and the server compares it with the days that the player
// came. On the first day only 8500001 can be paid, and only once.
TEST_F(EventsServerTest, TheLimitedCheckInPaysOnlyTheDaysThePlayerCame) {
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    CWebREQ_MissionTaskReward claim;
    claim.Type = MISSION_CATEGORY_TYPE::MCT_ATTENDANCE;
    claim.TaskIDList = {8500002};  // The second day, on the first.
    ExpectRefused(claim);
    claim.TaskIDList = {8500001};
    ASSERT_TRUE(Send(claim));
    ExpectRefused(claim);
    ExpectAgreement();
}

TEST_F(EventsServerTest, AThousandBoxesFallWithinTheRatesOfTheirTable) {
    StartAs("events");
    // Counts of the grades drawn, set against the summed rates of the table's rows. Several rows
    // may share a grade, so their rates are added up before the comparison.
    std::map<int, int> byGrade;
    std::map<int, double> rates;
    double total = 0;
    for (const auto& row : EventGameTables::Instance().GetEventLuckyBoxTempletList()) {
        rates[row->Grade] += row->Rate;
        total += row->Rate;
    }
    // One box an opening, so that each opening's grade is one draw.
    constexpr int Draws = 1000;
    // An opening spends a box, so this state has to hold at least a thousand. The ASSERT in the
    // loop ends the test at the first opening that fails.
    Local.PutInState(CPlayer::UserUID(), "events-boxes");
    for (int i = 0; i < Draws; ++i) {
        const auto opened = Send(Open(1));
        ASSERT_TRUE(opened);
        ++byGrade[opened->Grade];
    }
    // Sums the squared distance from the expected count, divided by that count. A grade with half
    // of the total rate expects 500 draws; 520 would add 400 / 500 = 0.8. A grade that was not
    // drawn reads as 0 and adds its whole expected count. The rates must be above zero, since the
    // expected count is the divisor.
    double chi = 0;
    for (const auto& [grade, rate] : rates) {
        const double expected = Draws * rate / total;
        chi += std::pow(byGrade[grade] - expected, 2) / expected;
    }
    // Three grades, two degrees of freedom: 9.21 at 1 %.
    EXPECT_LT(chi, 9.21);
}

TEST_F(EventsServerTest, TheEventsDailyMissionsPayOnlyWhatTheServerCountedAndOnlyWhileTheEventRuns) {
    StartAs("events-missions");
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    // Daily missions are claimed by group through one request and the clear-count rewards by task
    // id through another, hence two builders.
    const auto complete = [](int group) {
        CWebREQ_MissionComplete request;
        request.Type = uint8_t(MISSION_CATEGORY_TYPE::MCT_EVENT_DAILY);
        request.TaskGroupIDList = {group};
        return request;
    };
    const auto clearCount = [](std::vector<int> ids) {
        CWebREQ_MissionTaskReward request;
        request.Type = MISSION_CATEGORY_TYPE::MCT_EVENT_COMPLETE;
        request.TaskIDList = std::move(ids);
        return request;
    };
    // Four daily steps taken: the fifth mission is not done, and the all-done reward is short of its points.
    ExpectRefused(complete(9000005));
    CWebREQ_MissionReward all;
    all.Type = uint8_t(MISSION_CATEGORY_TYPE::MCT_EVENT_DAILY);
    all.RewardNumList = {0};
    ExpectRefused(all);
    const auto first = Send(complete(9000001));
    ASSERT_TRUE(first);
    // One daily mission is worth 20 points, and the answer carries the points reached so far.
    EXPECT_EQ(first->Point, 20);
    ExpectRefused(complete(9000001));
    // Two days all done: the first two clear-count rewards in one claim, not the third.
    ExpectRefused(clearCount({9000011, 9000012, 9000013}));
    // The same two ids were part of the refused list just before. That they are paid now shows
    // that a refused list takes none of its parts.
    ASSERT_TRUE(Send(clearCount({9000011, 9000012})));
    ExpectAgreement();

    // Once the event is over nothing more is paid.
    Local.SetTime(Local.Now().AddDays(21));
    LoadAccount();
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    // Group 9000002 has not been claimed before, so this refusal can't be that of a repeated
    // claim.
    ExpectRefused(complete(9000002));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
    ExpectAgreement();
}

TEST_F(EventsServerTest, TheAnniversaryPaysOnceForEachCostumeOwnedAndItsLobbyOnlyForTheWholeCollectionWhileItRuns) {
    StartAs("events-anniversary");
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo{}));
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    // Costumes and the lobby differ only in category and id, so one builder serves both.
    const auto claim = [](MISSION_CATEGORY_TYPE type, int id) {
        CWebREQ_MissionTaskReward request;
        request.Type = type;
        request.TaskIDList = {id};
        return request;
    };
    using enum MISSION_CATEGORY_TYPE;
    // The fifth costume is not owned (nor in the game), and the lobby waits for four costumes claimed.
    ExpectRefused(claim(MCT_ANNIVERSARY, 9000305));
    ExpectRefused(claim(MCT_ANNIVERSARY_COMPLETE, 9000306));
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    // Three claims bring 90 crystals together. They are one short of the four that the lobby
    // needs, so its claim is refused again below.
    for (const int id : {9000301, 9000302, 9000303}) ASSERT_TRUE(Send(claim(MCT_ANNIVERSARY, id))) << id;
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 90);
    ExpectRefused(claim(MCT_ANNIVERSARY, 9000301));
    ExpectRefused(claim(MCT_ANNIVERSARY_COMPLETE, 9000306));
    ExpectAgreement();

    // Once the anniversary is over, the fourth costume owned no longer pays.
    Local.SetTime(Local.Now().AddDays(21));
    LoadAccount();
    // This mission was left unclaimed while the event ran. Its refusal now comes from the date and
    // not from an earlier payment.
    ExpectRefused(claim(MCT_ANNIVERSARY, 9000304));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 90);
    ExpectAgreement();
}

// The claim names only a mission, so whether its stage was cleared is for the server to know. The
// refused claim comes first and must not get in the way of the one that is due.
TEST_F(EventsServerTest, AStoryClearMissionPaysOnlyForAStageTheServerSawCleared) {
    StartAs("events");
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    CWebREQ_MissionTaskReward claim;
    claim.Type = MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR;
    claim.TaskIDList = {9000023};  // A stage of the second area, not played yet.
    ExpectRefused(claim);
    claim.TaskIDList = {9000021};
    ASSERT_TRUE(Send(claim));
    ExpectRefused(claim);
    ExpectAgreement();
}

TEST_F(EventsServerTest, AWorldBossMissionPaysForTheRunsTheServerSawFinishedTodayAndOnlyOnce) {
    const auto claim = [](int id) {
        CWebREQ_MissionTaskReward request;
        request.Type = MISSION_CATEGORY_TYPE::MCT_WORLD_BOSS;
        request.TaskIDList = {id};
        return request;
    };
    StartAs("raids-worldboss-played");  // No run today.
    // The state has a run on record but none today, which is not enough even for the first
    // mission.
    ExpectRefused(claim(9000031));

    StartAs("raids-worldboss-missions");  // Two runs today.
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    // Two runs reach missions 9000031 and 9000032 but not 9000033. The claims below pay the first
    // two and refuse a repeat.
    ExpectRefused(claim(9000033));
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ASSERT_TRUE(Send(claim(9000031)));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 30);
    ExpectRefused(claim(9000031));
    ASSERT_TRUE(Send(claim(9000032)));
    ExpectAgreement();
}

TEST_F(EventsServerTest, TheBattleCountRewardsPayForTheMatchesTheServerSawToday) {
    // The goals are claimed by group. Three matches reach 9000041 and 9000042, but not 9000043.
    const auto complete = [](int group) {
        CWebREQ_MissionComplete request;
        request.Type = uint8_t(MISSION_CATEGORY_TYPE::MCT_PVP_REALTIME_DAILY);
        request.TaskGroupIDList = {group};
        return request;
    };
    StartAs("events");  // No match today.
    ExpectRefused(complete(9000041));

    StartAs("events-realtime");  // Three matches today.
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    ExpectRefused(complete(9000043));
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    // The higher goal is claimed before the lower one, so the goals need not be taken in order,
    // and taking one does not use up the other.
    ASSERT_TRUE(Send(complete(9000042)));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 40);
    ExpectRefused(complete(9000042));
    ASSERT_TRUE(Send(complete(9000041)));
    ExpectAgreement();

    // The arena's milestones count today's arena battles, two of them.
    CWebREQ_MissionComplete arena;
    // The arena has a category and a count of its own. Two battles reach 9000051 but not 9000052,
    // whatever the matches above have counted.
    arena.Type = uint8_t(MISSION_CATEGORY_TYPE::MCT_PVP_DAILY);
    arena.TaskGroupIDList = {9000052};
    ExpectRefused(arena);
    arena.TaskGroupIDList = {9000051};
    ASSERT_TRUE(Send(arena));
    ExpectRefused(arena);
    ExpectAgreement();

    // The next day's count starts again from nothing.
    Local.SetTime(Local.Now().AddDays(1));
    LoadAccount();
    ExpectRefused(complete(9000041));
}

TEST_F(EventsServerTest, TheSingularityWeeklyMissionsPayForTheRunsOfThisWeekAndTheirCompletionForThoseRewarded) {
    const auto claim = [](MISSION_CATEGORY_TYPE type, std::vector<int> ids) {
        CWebREQ_MissionTaskReward request;
        request.Type = type;
        request.TaskIDList = std::move(ids);
        return request;
    };
    using enum MISSION_CATEGORY_TYPE;
    StartAs("singular-weekly");  // Two runs this week.
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    // One goal out of reach refuses the whole list: 9000061 is due but is not paid until it is
    // claimed without 9000063.
    ExpectRefused(claim(MCT_SINGULARITY_WEEKLY, {9000061, 9000063}));
    ASSERT_TRUE(Send(claim(MCT_SINGULARITY_WEEKLY, {9000061, 9000062})));
    ExpectRefused(claim(MCT_SINGULARITY_WEEKLY, {9000062}));
    // Two weekly missions rewarded: the one that completes three is not reached.
    ExpectRefused(claim(MCT_SINGULARITY_WEEKLY_COMPLETE, {9000064}));
    ExpectAgreement();
}

// Shared steps for the arcade, where plays and purchases are paid with coins.
class ArcadeServerTest : public ServerTest {
protected:
    /// A player of some days with 60 arcade coins, whose client knows the arcade's games.
    void StartInArcade() {
        // The state must be in place before the load, and the games are asked for last, so that
        // the client learns them for the loaded account.
        Local.PutInState(CPlayer::UserUID(), "events-arcade");
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_EventInfo{}));
    }

    // Reads the client's own count, which shows what it took from the answers. ExpectAgreement is
    // what sets it against the server.
    static int64_t Coins() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ARCADE_COIN); }

    static CWebREQ_MissionTaskReward Claim(std::vector<int> ids) {
        CWebREQ_MissionTaskReward request;
        request.Type = MISSION_CATEGORY_TYPE::MCT_ARCADE_EVENT_DAILY;
        request.TaskIDList = std::move(ids);
        return request;
    }
};

// Prices are 10 for a spin, 5 for a hand and 20 for a capsule. From 60 coins, one spin leaves 50;
// a hand and two capsules then leave 50 - 5 - 40 = 5.
TEST_F(ArcadeServerTest, EachPlayCostsItsGamesPriceAndNoneIsPlayedOnCoinsNotHeld) {
    StartInArcade();
    ASSERT_EQ(Coins(), 60);
    const auto spin = Send(CWebREQ_EventRoulette{});
    ASSERT_TRUE(spin);
    // The answer names a row of the table, which must lead to a sector number of zero or more.
    EXPECT_GE(EventGameTables::Instance().GetRouletteNumber(spin->EventRouletteDataID), 0);
    EXPECT_FALSE(spin->ResultInfoList.empty());
    EXPECT_EQ(Coins(), 50);
    ASSERT_TRUE(Send(CWebREQ_EventRps{}));
    ASSERT_TRUE(Send(CWebREQ_EventGacha{}));
    ASSERT_TRUE(Send(CWebREQ_EventGacha{}));
    EXPECT_EQ(Coins(), 5);
    ExpectAgreement();

    // Five coins left: a capsule (20) and a spin (10) are refused with nothing taken; a hand (5) is not.
    ExpectRefused(CWebREQ_EventGacha{});
    ExpectRefused(CWebREQ_EventRoulette{});
    EXPECT_EQ(Coins(), 5);
    ExpectAgreement();
    // The price equals the coins held, the last amount at which a play is still allowed.
    ASSERT_TRUE(Send(CWebREQ_EventRps{}));
    EXPECT_EQ(Coins(), 0);
    ExpectRefused(CWebREQ_EventRps{});
    ExpectAgreement();

    // The plays are counted by game.
    const auto info = Send(CWebREQ_EventInfo{});
    ASSERT_TRUE(info);
    // Refused plays must not count: two spins were asked for and one was played, three hands and
    // two played, three capsules and two played.
    std::map<EVENT_GAME_TYPE, int> plays;
    for (const auto& game : info->EventMiniGameList) plays[game.Type] = game.Point;
    EXPECT_EQ(plays[EVENT_GAME_TYPE::EGT_ROULETTE], 1);
    EXPECT_EQ(plays[EVENT_GAME_TYPE::EGT_RPS], 2);
    EXPECT_EQ(plays[EVENT_GAME_TYPE::EGT_GACHA], 2);
}

TEST_F(ArcadeServerTest, NothingIsPlayedOnceTheArcadeIsOver) {
    StartInArcade();
    // The 60 coins would pay for any one of these games, so the refusals come from the date. The
    // coins must still be there at the end.
    Local.SetTime(Local.Now().AddDays(21));
    LoadAccount();
    ExpectRefused(CWebREQ_EventRoulette{});
    ExpectRefused(CWebREQ_EventRps{});
    ExpectRefused(CWebREQ_EventGacha{});
    ExpectRefused(Claim({9120041}));
    EXPECT_EQ(Coins(), 60);
    ExpectAgreement();
}

TEST_F(ArcadeServerTest, ADailyMissionPaysForTheCoinsTheServerSawSpentTodayAndOnlyOnce) {
    StartInArcade();
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    // Nothing has been spent yet, so even the first goal is refused.
    ExpectRefused(Claim({9120041}));
    ASSERT_TRUE(Send(CWebREQ_EventRoulette{}));
    ASSERT_TRUE(Send(CWebREQ_EventRps{}));
    ASSERT_TRUE(Send(CWebREQ_EventRps{}));
    // Twenty coins spent: the first goal (10) is reached, the second (30) is not.
    ExpectRefused(Claim({9120041, 9120042}));
    // The first goal was also in the list refused just before, and it can still be claimed alone.
    ASSERT_TRUE(Send(Claim({9120041})));
    ExpectRefused(Claim({9120041}));
    ExpectAgreement();

    // The next day counts afresh, and the missions start over.
    Local.SetTime(Local.Now().Date().AddDays(1).AddHours(1));
    LoadAccount();
    ExpectRefused(Claim({9120041}));
    // One spin spends 10 and reaches the first goal again. It pays although it was paid yesterday,
    // and the 20 coins of yesterday no longer count.
    ASSERT_TRUE(Send(CWebREQ_EventRoulette{}));
    ASSERT_TRUE(Send(Claim({9120041})));
}

TEST_F(ArcadeServerTest, TheArcadeShopSellsForCoinsWithinItsLimitsAndTheCoinsCountForTheCoinMissions) {
    StartInArcade();
    ASSERT_TRUE(Send(CWebREQ_ShopInfo{}));
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    // This item costs 15 coins: 60 - 15 = 45.
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(9120063, 1)));
    EXPECT_EQ(Coins(), 45);
    // Once only; two of the three stamina at once are allowed, not four; the grand prize is more than is held.
    ExpectRefused(CWebREQ_ShopBuy(9120063, 1));
    // Four would cost 20 of the 45 coins held, so the limit refuses them and not the price.
    ExpectRefused(CWebREQ_ShopBuy(9120062, 4));
    ExpectRefused(CWebREQ_ShopBuy(9120064, 1));
    // Two at 5 coins each: 45 - 10 = 35.
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(9120062, 2)));
    EXPECT_EQ(Coins(), 35);
    ExpectAgreement();

    // Twenty-five coins spent in the shop reach the first coin mission (20), not the second (100).
    CWebREQ_MissionTaskReward claim;
    claim.Type = MISSION_CATEGORY_TYPE::MCT_ARCADE_EVENT_COIN_USE;
    claim.TaskIDList = {9120051, 9120052};
    ExpectRefused(claim);
    // Asked for together with the second mission, the first was not paid. Alone it is, and then
    // only once.
    claim.TaskIDList = {9120051};
    ASSERT_TRUE(Send(claim));
    ExpectRefused(claim);

    // Once the arcade is over its shop sells nothing.
    Local.SetTime(Local.Now().AddDays(21));
    LoadAccount();
    // This item has not been bought before, so no purchase limit can be the reason for the
    // refusal.
    ExpectRefused(CWebREQ_ShopBuy(9120061, 1));
    EXPECT_EQ(Coins(), 35);
    ExpectAgreement();
}

TEST_F(ArcadeServerTest, AThousandSpinsLandOnEverySectorAlike) {
    StartInArcade();
    // A thousand spins at 10 coins each cost exactly what is granted here.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_ARCADE_COIN), 10000);
    ASSERT_TRUE(Send(CWebREQ_EventInfo{}));
    constexpr int Spins = 1000;
    std::map<int, int> bySector;
    for (int i = 0; i < Spins; ++i) {
        const auto spin = Send(CWebREQ_EventRoulette{});
        ASSERT_TRUE(spin);
        ++bySector[EventGameTables::Instance().GetRouletteNumber(spin->EventRouletteDataID)];
    }
    // Must come before the sum. A sector that was not hit has no entry in the map, so the loop
    // below would leave it out instead of counting it against the wheel.
    ASSERT_EQ(bySector.size(), 6u);
    double chi = 0;
    // About 166.7 spins a sector. One with 190 would add 23.3 squared / 166.7, about 3.3.
    const double expected = Spins / 6.0;
    for (const auto& [sector, count] : bySector) chi += std::pow(count - expected, 2) / expected;
    // Six sectors, five degrees of freedom: 15.09 at 1 %.
    EXPECT_LT(chi, 15.09);
}

}  // namespace

TEST_F(EventsServerTest, OneLotIsDrawnADayAndItsCardIsNeverTheRerollOne) {
    // The sample lots run through 2026 and 2027, after the road's days.
    ASSERT_FALSE(Send(CWebREQ_EventInfo{})->EventDrawLotsInfo);
    // Inside the period of the lots, with room for forty daily draws, the last of them on 9 April.
    Local.SetTime(DateTime(2026, 3, 1, 9));
    LoadAccount();
    const auto info = Send(CWebREQ_EventInfo{});
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->EventDrawLotsInfo);
    // The id is taken from the answer, and the draw below must name this same game.
    const int game = info->EventDrawLotsInfo->EventGameID;
    ASSERT_NE(game, 0);
    EXPECT_EQ(info->EventDrawLotsInfo->DailyDrawCount, 0);

    CWebREQ_EventDrawLotsReward draw;
    draw.EventGameID = game + 1;  // Another game's id.
    ExpectRefused(draw);

    draw.EventGameID = game;
    int bestPicks = 0;
    // Holds the ids of the cards drawn, with 0 added as a mark once a draw reports a reroll. The
    // checks after the loop rely on that double use: three entries mean the mark and at least two
    // different cards.
    std::set<int> seen;
    for (int day = 1; day <= 40; ++day) {
        const auto drawn = Send(draw);
        ASSERT_TRUE(drawn) << "day " << day;
        const auto card = EventGameTables::Instance().GetDrawLotRewardTemplet(game, drawn->EventDrawLotsRewardDataID);
        ASSERT_TRUE(card) << drawn->EventDrawLotsRewardDataID;
        EXPECT_FALSE(card->Reroll);
        // A card without a reward must bring no items, and a card with one must bring some.
        EXPECT_EQ(card->RewardID != 0, !drawn->ResultInfoList.empty());
        if (card->LastReward) ++bestPicks;
        seen.insert(card->ID);
        if (drawn->IsReroll) seen.insert(0);
        ExpectRefused(draw);  // Once a day.

        const auto after = Send(CWebREQ_EventInfo{});
        ASSERT_TRUE(after);
        // The draws and best picks add up over the days while the daily count starts again. On the
        // fortieth day the values are 40, the best picks counted here, and 1.
        EXPECT_EQ(std::tuple(after->EventDrawLotsInfo->DrawCount, after->EventDrawLotsInfo->BestPickCount,
                             int(after->EventDrawLotsInfo->DailyDrawCount)),
                  std::tuple(day, bestPicks, 1));
        ExpectAgreement();
        // Nine o'clock on the next day. Date() drops the hour first, so the hour does not grow
        // from one turn to the next.
        Local.SetTime(Local.Now().Date().AddDays(1).AddHours(9));
        LoadAccount();
    }
    // Forty days show the reroll and both ordinary cards at least once.
    EXPECT_TRUE(seen.contains(0));
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(EventsServerTest, TheNewAndReturningPlayersBoardsAreListedAndPaidOnlyToTheirOwnPlayers) {
    // Returns a bool, so it can't use ASSERT. The test of the answer in the return keeps a failed
    // request from being read.
    const auto listed = [this](int id) {
        const auto info = Send(CWebREQ_EventUIInfo{});
        EXPECT_TRUE(info);
        return info && std::ranges::any_of(info->SubCategoryList, [id](const auto& sub) { return sub.EventID == id; });
    };
    const auto board = [](ATTENDANCE_TYPE type) {
        CWebREQ_AttendanceReward request;
        request.AttendanceType = type;
        request.Day = 1;
        return request;
    };
    // Each case gives the state, the player's own board with its event, and the other group's
    // board with its event. The two cases mirror each other.
    const std::tuple<const char*, ATTENDANCE_TYPE, int, ATTENDANCE_TYPE, int> cases[] = {
        {"events-newcomer", ATTENDANCE_TYPE::ATT_NEW, 9100101, ATTENDANCE_TYPE::ATT_RETURN, 9100102},
        {"events-returner", ATTENDANCE_TYPE::ATT_RETURN, 9100102, ATTENDANCE_TYPE::ATT_NEW, 9100101},
    };
    // A player who is neither new nor returning sees no board of the two and is paid by neither.
    StartAs("events");
    EXPECT_FALSE(listed(9100101));
    EXPECT_FALSE(listed(9100102));
    ExpectRefused(board(ATTENDANCE_TYPE::ATT_NEW));
    ExpectRefused(board(ATTENDANCE_TYPE::ATT_RETURN));
    for (const auto& [state, own, ownEvent, other, otherEvent] : cases) {
        // Names the state in a failure message, since both cases run the same lines.
        SCOPED_TRACE(state);
        StartAs(state);
        EXPECT_TRUE(listed(ownEvent));
        EXPECT_FALSE(listed(otherEvent));
        ExpectRefused(board(other));
        const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
        ASSERT_TRUE(Send(board(own)));
        // The crystals are compared after a reload, so the gain is read from the account as the
        // server has it.
        LoadAccount();
        EXPECT_GT(CPlayer::GetCrystalAssetQuantity(), crystals);
        ExpectRefused(board(own));  // Once a day.
    }
    ExpectAgreement();
}
