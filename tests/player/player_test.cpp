/*
 * Checks the account state that CPlayer keeps in static members, together with the tickets,
 * mailbox, attendance tracks, buffs and lobby set-ups built around it. The fixture fixes the
 * server clock at noon on 3 May 2030, and the times in its tests are chosen against that moment. A
 * test hands in wire records directly, applies an answer object to its request, or lays down
 * replies on Service and runs a coroutine or steps the clock. It then reads the state back and
 * often counts the requests Service recorded. Because the state is static and outlives a test,
 * tests empty the holders they depend on first, and several put back what they changed.
 */
#include "base/format.h"
#include "data/events/event_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "engine/services/reporting.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/events/total_event_manager.h"
#include "features/support_events/support_event.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/conversions.h"
#include "foundation/option.h"
#include "net/service_test.h"
#include "net/wire/reward_records.h"
#include "player/attendance.h"
#include "player/characters/supporter_data.h"
#include "player/lobby_custom.h"
#include "player/lobby_custom_data.h"
#include "player/mailbox.h"
#include "player/player_queries.h"
#include "player/profile_data.h"
#include "player/ticket_manager.h"
#include "player/user/mail_messages.h"
#include "player/user/user_info_messages.h"
#include "player/user/user_messages.h"
#include "ui/dialogs/data_scheduler.h"

namespace {

// googletest builds a new fixture for each test, so this constructor runs before every PlayerTest
// body. It sets only the tables, clock, reset time, experience and login day itself; a test that
// relies on another CPlayer member sets it in its own body.
struct PlayerTest : ServiceTest {
    PlayerTest() {
        LoadSampleTables();
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12, 0, 0));
        // This reset is midnight of the fixture's own day, twelve hours past at noon. A test that
        // needs a reset still to come sets another, as the rhythm counter test does with 4 May.
        CPlayer::SetResetInfo({"2030-05-03T00:00:00Z", "", ""});
        // Only zero takes the level back to 1. A lower figure above zero would leave the level an
        // earlier test had reached.
        CPlayer::SetUserExp(0);
        CNetwork::Instance()->LoginDay = 3;
    }
};

}  // namespace

// The daily allowance works out as two. With one already received, one more take succeeds and the
// next is refused.
TEST_F(PlayerTest, TheRhythmCounterLastsUntilTheNextDailyReset) {
    CPlayer::SetResetInfo({"2030-05-04T00:00:00Z", "", ""});
    CPlayer::SetRhythmGameDailyRewardReceivedCount(1);
    int count = 0;
    EXPECT_TRUE(CPlayer::TryReceiveRhythmGameDailyReward(count));
    EXPECT_FALSE(CPlayer::TryReceiveRhythmGameDailyReward(count));

    // The clock jumps past the reset of 4 May, so the received count starts from zero again. One
    // take out of two then leaves one.
    CPlayer::SetServerTime(DateTime(2030, 5, 6, 0, 0, 0));
    EXPECT_TRUE(CPlayer::TryReceiveRhythmGameDailyReward(count));
    EXPECT_EQ(CPlayer::RhythmGameDailyRewardRemainCount(), 1);
}

// The steps run in order on the same state, so their order matters. 260 reaches level 3, and -5
// and 120 keep it although both are too low for it. Only the 0 step brings the level down, after
// which 99 stays at level 1 and 100, the exact total, gives level 2.
TEST_F(PlayerTest, ExperienceOnlyEverRaisesTheLevelAndZeroStartsAgainAtOne) {
    struct Step {
        int exp;
        int level;
        int next;
    };
    // 100 and 260 are the totals of levels 2 and 3; 99999999 is past the level cap.
    for (const Step& step : {Step{260, 3, 480}, Step{-5, 3, 480}, Step{120, 3, 480}, Step{99999999, 60, 0},
                             Step{0, 1, 100}, Step{99, 1, 100}, Step{100, 2, 260}}) {
        CPlayer::SetUserExp(step.exp);
        // The experience is stored as given, even when it is negative or past the cap; only the
        // level refuses to fall.
        EXPECT_EQ(CPlayer::UserExp(), step.exp);
        EXPECT_EQ(CPlayer::UserLevel(), step.level) << step.exp;
        // The next figure is the total of the following level, not the amount still missing: at
        // level 3 it is 480 for 260 and for 120 alike. At the cap of 60 there is no following
        // level and it is 0.
        EXPECT_EQ(CPlayer::NextLevelUserExp(), step.next) << step.exp;
    }
}

TEST_F(PlayerTest, TheServerClockRunsOnInWholeSecondsOfRealTime) {
    const DateTime set(2030, 5, 3, 12, 0, 0);
    CPlayer::SetServerTime(set);
    StepSeconds(2.9);
    // Comparing doubles for equality is sound here because the clock moves by whole seconds. After
    // 2.9 seconds it has moved by 2 or by 3, depending on where in a second it was set, and a
    // fraction such as 2.9 would fail.
    const double passed = (CPlayer::ServerTime_RealTime() - set).TotalSeconds();
    EXPECT_TRUE(passed == 2 || passed == 3) << passed;
}

TEST_F(PlayerTest, ARewardAddsOnlyFramesAndTitlesNotYetOwnedAndAFirstTicketChangesByNothing) {
    // An empty list passed with true leaves no frame held, and the same goes for titles below. The
    // sizes of 1 after the reward depend on that start.
    CPlayer::AddUserFrame({}, true);
    CPlayer::AddUserTitle({}, true);
    // The slot is emptied rather than set to zero, because the point is the change reported when
    // no ticket was held at all.
    CPlayer::Tickets[size_t(TICKET_TYPE::TICKET_PVP)].reset();
    WSRewardData reward;
    // Each ID comes twice within one reward. The second has to be recognised as owned through the
    // first, so checking only against what was held before the reward would add it twice.
    reward.FrameList = {{8300002, {}, {}}, {8300002, {}, {}}};
    reward.UserTitleList = {{7987301, {}, {}}, {7987301, {}, {}}};
    reward.TicketList = {{int(TICKET_TYPE::TICKET_PVP), 5, "2030-05-04T00:00:00Z"}};

    const RewardChanges changes = CPlayer::SetRewardList(reward);
    EXPECT_EQ(CPlayer::HaveFrameList.size(), 1u);
    EXPECT_EQ(CPlayer::UserTitleDataList.size(), 1u);
    ASSERT_EQ(changes.Tickets.size(), 1u);
    // The entries are optional, since a ticket record can lead to no change, so presence is
    // asserted before the quantity is read.
    ASSERT_TRUE(changes.Tickets[0]);
    // The ticket rises from nothing to 5 and yet the change is 0. Assets differ: a type not held
    // before reports its whole new amount as the change.
    EXPECT_EQ(changes.Tickets[0]->Quantity, 0) << "a slot held nothing to change from";
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_PVP), 5);

    // A title ID of 0 stands for no title and must not be added.
    CPlayer::AddUserTitle(0);
    EXPECT_EQ(CPlayer::UserTitleDataList.size(), 1u);
}

TEST_F(PlayerTest, AssetChangesAreCountedFromWhatWasHeld) {
    // Erasing the type, rather than setting it to 0, covers the case where no earlier amount
    // exists.
    CPlayer::Assets.erase(ASSET_TYPE::AT_MILEAGE);
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 500);
    // The list carries new totals, not differences. Gold goes from 500 to 350 and reports -150,
    // while mileage has nothing to subtract and reports 40. The changes come back in the order of
    // the list.
    const auto changes = CPlayer::SetAssetList({{ASSET_TYPE::AT_GOLD, 350}, {ASSET_TYPE::AT_MILEAGE, 40}});
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].Quantity, -150);
    EXPECT_EQ(changes[1].Quantity, 40) << "a type not held changes by all it now holds";
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MILEAGE), 40);
}

TEST_F(PlayerTest, OnlyAnotherAccountClearsTheRankingReportCoolDown) {
    // The account is set before the report time, because a change of account clears that time and
    // would wipe the value under test.
    CPlayer::SetUserAuthLevelAndUID(AUTH_LEVEL::AL_NORMAL, 41);
    const DateTime reported(2030, 5, 3, 11, 0, 0);
    CPlayer::LastRankingReportTime = reported;
    EXPECT_EQ(CPlayer::GetRankingReportRemainingSeconds(reported), 3600);
    // After 1800.5 seconds, 1799.5 of the 3600 are left and 1800 is given, so the half second is
    // not simply cut off.
    EXPECT_EQ(CPlayer::GetRankingReportRemainingSeconds(reported.AddSeconds(1800.5)), 1800);
    // Two hours is past the cool down, and the answer stops at 0 instead of going negative.
    EXPECT_EQ(CPlayer::GetRankingReportRemainingSeconds(reported.AddHours(2)), 0);

    // Signing in again with the same UID must keep the cool down, or a new sign-in would be a way
    // round it.
    CPlayer::SetUserAuthLevelAndUID(AUTH_LEVEL::AL_NORMAL, 41);
    EXPECT_EQ(CPlayer::LastRankingReportTime, reported);
    CPlayer::SetUserAuthLevelAndUID(AUTH_LEVEL::AL_NORMAL, 42);
    // Asked for the very moment of the report, which gave 3600 before, the answer is now 0 because
    // UID 42 has no report of its own.
    EXPECT_EQ(CPlayer::GetRankingReportRemainingSeconds(reported), 0);
    EXPECT_EQ(CPlayer::UserUID(), 42);
}

TEST_F(PlayerTest, AnAccountWithoutOptionsLocksNewEquipmentAndPushesNothing) {
    // With an empty list the three options below still get entries: the equipment lock starts at 1
    // and both notices at 0.
    CPlayer::InitUserOptionList({});
    EXPECT_EQ(CPlayer::UserOptionDic.ValueOr(USER_OPTION_TYPE::EQUIP_AUTO_LOCK), 1);
    EXPECT_EQ(CPlayer::UserOptionDic.ValueOr(USER_OPTION_TYPE::NOTI_AGREE), 0);
    EXPECT_EQ(CPlayer::UserOptionDic.ValueOr(USER_OPTION_TYPE::NOTI_NIGHT_AGREE), 0);

    // A later list changes the options it names and leaves the others. Type 9 is not among the
    // known ones, so the count stays at 3.
    CPlayer::SetUserOptionList({{int(USER_OPTION_TYPE::NOTI_AGREE), 1}, {9, 1}});
    EXPECT_EQ(CPlayer::UserOptionDic.ValueOr(USER_OPTION_TYPE::NOTI_AGREE), 1);
    EXPECT_EQ(CPlayer::UserOptionDic.size(), 3u) << "an unknown option is not added";
}

TEST_F(PlayerTest, TheUserAnswersReplaceWhatTheyCarryAndKeepWhatTheyLeaveOut) {
    CWebRES_UserCharacter characters;
    characters.CharPieceList = {{2000001, 4}};
    characters.CharBreakPieceList = {{2000001, 7}};
    characters.OnApply(CWebREQ_UserCharacter{});
    // The same answer is applied a second time with both lists empty. An empty piece list means no
    // pieces are left, so the 4 become 0, while an empty break piece list means nothing was sent,
    // so the 7 stay.
    characters.CharPieceList.clear();
    characters.CharBreakPieceList.clear();
    characters.OnApply(CWebREQ_UserCharacter{});
    EXPECT_EQ(CPlayer::CharacterInventory().GetPieceCount(2000001), 0) << "pieces are always replaced";
    EXPECT_EQ(CPlayer::CharacterInventory().GetBreakPieceCount(2000001), 7) << "break pieces only when sent";

    CWebRES_UserEtc etc;
    etc.UserLastReportTime = "2030-05-03T11:30:00Z";
    etc.FrameList = {{8300002, {}, {}}};
    etc.UserTitleInfo = {{7987301, {}, {}}};
    etc.AdMobInfo = {{1, 2, {}}};
    etc.OnApply(CWebREQ_UserEtc{});
    EXPECT_EQ(CPlayer::LastRankingReportTime, DateTime(2030, 5, 3, 11, 30, 0));
    // A time of "0" means that no report was made and reads as DateTime::Min(). It replaces the
    // earlier 11:30 rather than being passed over.
    etc.UserLastReportTime = "0";
    // The second answer names other frames, titles and adverts. Each list takes the place of the
    // old one as a whole, so IDs from the first answer are no longer owned.
    etc.FrameList = {{8300003, {}, {}}};
    etc.UserTitleInfo = {{7987302, {}, {}}};
    etc.AdMobInfo = {{3, 1, {}}};
    etc.OnApply(CWebREQ_UserEtc{});
    EXPECT_EQ(CPlayer::LastRankingReportTime, DateTime::Min());
    EXPECT_FALSE(CPlayer::IsHaveUserFrame(8300002));
    EXPECT_TRUE(CPlayer::IsHaveUserFrame(8300003));
    EXPECT_FALSE(CPlayer::IsHaveUserTitle(7987301));
    EXPECT_TRUE(CPlayer::IsHaveUserTitle(7987302));
    ASSERT_EQ(CPlayer::UserAdMobDataList.size(), 1u);
    EXPECT_EQ(CPlayer::UserAdMobDataList[0].AdID, 3);

    CWebRES_UserInfo info;
    info.ResetInfo = WSResetInfo{"2030-05-04T00:00:00Z", "", ""};
    info.UserInfo = WSUserInfo{};
    info.UserInfo->ServerLocalTime = "2030-05-03T12:00:00Z";
    info.AdditionalEntriresList = std::vector<WSUserAdditionalEntries>{{1, 2}};
    info.OnApply(CWebREQ_UserInfo{});
    // Emptying the optional makes the second answer silent about additional entries, so the 2
    // taken from the first answer remain.
    info.AdditionalEntriresList.reset();
    info.OnApply(CWebREQ_UserInfo{});
    EXPECT_EQ(CPlayer::GetAddEntrires(ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE), 2);
}

TEST_F(PlayerTest, ASavedDeckIsRecordedPerDeckInOrderWithItsFirstFourCharacters) {
    CWebREQ_UserDeckUpdate saved;
    saved.DeckList = {{.Num = 2, .CharList = {"11", "12", "13", "14", "15"}}, {.Num = 1, .CharList = {"21"}}};
    // The answer is built empty and carries no deck, so the decks recorded can come only from the
    // request.
    CWebRES_UserDeckUpdate().OnApply(saved);
    std::vector<std::string> events;
    // The analytics recorder keeps calls of every kind, so only the deck events are picked out
    // before the comparison.
    for (const std::string& call : GetSystem<LocalAnalytics>().Calls())
        if (call.starts_with("LogEvent deck")) events.push_back(call);
    // One event is written per deck in the order of the request, deck 2 before deck 1. The keys of
    // CharList count places from 1, and the fifth character, 15, is left out.
    EXPECT_EQ(events, (std::vector<std::string>{
                          R"(LogEvent deck Num="2" CharList="{"1":"11","2":"12","3":"13","4":"14"}")",
                          R"(LogEvent deck Num="1" CharList="{"1":"21"}")",
                      }));
}

TEST_F(PlayerTest, ARenameTakesTheCrystalsOnlyWhenItHadAPriceAndAlwaysTheName) {
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 50);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 20);
    CWebREQ_UserHeroName renamed;
    // The name travels in base64 and is decoded when the answer is applied, which is why the
    // checks below compare plain text.
    renamed.HeroName = CExtension::EncodeBase64("Maren");
    CWebRES_UserHeroName answer;
    // These amounts differ from the 50 and 20 held, so a free rename that wrongly took them over
    // would show at once.
    answer.Asset_1 = 5;
    answer.Asset_2 = 6;
    answer.OnApply(renamed);
    EXPECT_EQ(CPlayer::HeroName(), "Maren");
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), 50) << "a free rename";
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), 20);

    renamed.HeroName = CExtension::EncodeBase64("Ilse");
    // A price above zero makes the amounts in the answer count. They are taken as the new totals:
    // 50 and 20 less 65 would leave 5 in all, while 5 and 6 are what is held afterwards.
    answer.useAsset = 65;
    answer.OnApply(renamed);
    EXPECT_EQ(CPlayer::HeroName(), "Ilse");
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), 5);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), 6);
}

TEST_F(PlayerTest, ClaimedRewardsMarkEveryRecordOfTheirIdAndAnAdvertWithoutATotalCountsNothing) {
    // This is a reference to the manager's own optional list, so the changes made when the answers
    // are applied can be read through it without fetching it again.
    auto& hotTimes = CTotalEventManager::Instance().m_HotTimeRewardDatas;
    hotTimes = std::vector<WSHotTimeRewardData>{{5, 0, {}}, {6, 0, {}}, {5, 0, {}}};
    CWebREQ_HotTimeReward claimed;
    // ID 5 stands in the list twice and both records must be marked. ID 9, claimed next, is in no
    // record, so one is appended for it already marked as received.
    claimed.EventTimeRewardID = 5;
    CWebRES_HotTimeReward().OnApply(claimed);
    claimed.EventTimeRewardID = 9;
    CWebRES_HotTimeReward().OnApply(claimed);
    ASSERT_EQ(hotTimes->size(), 4u);
    // Places 0 and 2 hold ID 5, and place 3 is the record appended for ID 9.
    for (const size_t at : {0, 2, 3}) {
        EXPECT_EQ((*hotTimes)[at].IsReward, 1) << at;
        // The time written is the server clock as month, day and year, not the form with T and Z
        // used in the wire records.
        EXPECT_EQ((*hotTimes)[at].UpdateTime, "05/03/2030 12:00:00") << at;
    }
    EXPECT_EQ((*hotTimes)[1].IsReward, 0);
    EXPECT_EQ((*hotTimes)[3].HotTimeID, 9);

    CPlayer::UserAdMobDataList = {{1, 2, {}}, {2, 1, {}}};
    CWebRES_UserAdMobReward advert;
    // The answer reports a count of 3 for advert 1. It is taken over only if a bundle of type
    // RT_TOTAL comes with it, so the first application leaves the count at 2.
    advert.AdData = WSAdMobData{1, 3, {}};
    advert.RewardList = {WSRewardData{}};
    advert.RewardList[0].RewardType = REWARD_TYPE::RT_NORMAL;
    advert.OnApply(CWebREQ_UserAdMobReward{});
    EXPECT_EQ(CPlayer::UserAdMobDataList[0].Count, 2) << "no total, no count";
    advert.RewardList[0].RewardType = REWARD_TYPE::RT_TOTAL;
    advert.OnApply(CWebREQ_UserAdMobReward{});
    // The size must stay at 2, because the new record takes the place of the one with the same
    // AdID and is not added at the end.
    ASSERT_EQ(CPlayer::UserAdMobDataList.size(), 2u);
    EXPECT_EQ(CPlayer::UserAdMobDataList[0].Count, 3) << "replaced where it stood";
}

TEST_F(PlayerTest, SkillAnimationsAreSkippedByTheOptionButPlayInTheFirstTutorialBattle) {
    using enum COption::SKILL_SKIP_TYPE;
    const int hero = 2000001;
    // Passing a day other than the last one empties the list of characters already shown. Going
    // through 0 and then 123 ensures a change of day whatever an earlier test left behind, and
    // only then is the hero marked as shown.
    CPlayer::CheckShowSkillListDay(0);
    CPlayer::CheckShowSkillListDay(123);
    CPlayer::AddShowSkillCharacterID(hero);
    struct Case {
        // Read the option by its effect and not by its type's name: ON plays the animations and
        // OFF skips them.
        COption::SKILL_SKIP_TYPE option;
        bool tutorialCleared;
        int character;
        DUNGEON_MODE mode;
        bool skipped;
    };
    const auto normal = DUNGEON_MODE::DM_NORMAL;
    // ON still skips in real-time PvP. OFF plays while the first tutorial battle is not cleared.
    // DAILY_ONE skips the hero already shown today but plays for 2000002, who has not been shown.
    for (const Case& c :
         {Case{ON, true, hero, normal, false}, Case{ON, true, hero, DUNGEON_MODE::DM_PVP_REALTIME, true},
          Case{OFF, true, hero, normal, true}, Case{OFF, false, hero, normal, false},
          Case{DAILY_ONE, true, hero, normal, true}, Case{DAILY_ONE, true, 2000002, normal, false}}) {
        COption::SetSkipSkillType(c.option);
        CTutorialManager::Instance().SetTutorialList(
            c.tutorialCleared ? std::vector{CTutorialManager::TUTORIAL_STEP_DUNGEON_START} : std::vector<int>{});
        EXPECT_EQ(CPlayer::CheckSkipAnimation(c.character, c.mode), c.skipped)
            << int(c.option) << " " << c.tutorialCleared << " " << c.character;
    }
    // The loop's last case leaves DAILY_ONE set and the tutorial cleared, and this check relies on
    // both. Day 124 empties the list, so the hero counts as not yet shown.
    CPlayer::CheckShowSkillListDay(124);
    EXPECT_FALSE(CPlayer::CheckSkipAnimation(hero, normal)) << "a new day shows each animation once again";
    // The option is static and would reach the following tests if it were not set back.
    COption::SetSkipSkillType(ON);
}

TEST_F(PlayerTest, AChatBanHoldsFromItsStartUntilItsEndAndTheEarliestActiveOneIsNamed) {
    // The second ban has a start that cannot be parsed, which is reported as an error. The error
    // is announced before the query that causes it.
    ExpectError("Error ParseDateTime Value : garbled");
    std::optional<WSChatSanctionData> active;
    // At noon the first ban ended a second ago and the second is passed over for its unreadable
    // start, although its end is tomorrow. The last two both hold, and the one named stands last,
    // so the order of the list does not decide.
    CPlayer::ChatSanctionList = {{"2030-05-03T11:00:00Z", "2030-05-03T11:59:59Z", "ended"},
                                 {"garbled", "2030-05-04T00:00:00Z", "unreadable"},
                                 {"2030-05-03T12:00:00Z", "2030-05-03T13:00:00Z", "later"},
                                 {"2030-05-03T10:00:00Z", "2030-05-03T12:00:01Z", "earlier"}};
    EXPECT_TRUE(CPlayer::IsChatSanction(active));
    ASSERT_TRUE(active);
    EXPECT_EQ(active->Reason, "earlier");

    // Dropping the last ban leaves "later", whose start equals the current time, so the start
    // counts as part of the ban.
    CPlayer::ChatSanctionList.resize(3);
    EXPECT_TRUE(CPlayer::IsChatSanction(active));
    EXPECT_EQ(active->Reason, "later") << "one that starts right now holds";
    // Neither of the two remaining bans holds. The out value must be emptied too, or a caller
    // would still see the ban found by the call before.
    CPlayer::ChatSanctionList.resize(2);
    EXPECT_FALSE(CPlayer::IsChatSanction(active));
    EXPECT_FALSE(active);
    CPlayer::ChatSanctionList.clear();
}

TEST_F(PlayerTest, SmallQueriesOfTheAccountAnswerByTheirRules) {
    using enum CONTENT_SWITCH_TYPE;
    // Each record holds the switch, the content type and the group ID. For MISSION the content
    // type must match, and 9 finds nothing and gives 0.
    CPlayer::ContentSwitchList = {{MISSION, 3, 30}, {GUIDE_QUEST, 7, 70}, {MISSION, 4, 40}, {GUIDE_QUEST, 1, 10}};
    EXPECT_EQ(CPlayer::GetContentSwitchGroupID(MISSION, 4), 40);
    EXPECT_EQ(CPlayer::GetContentSwitchGroupID(MISSION, 9), 0);
    // GUIDE_QUEST has two records and neither has content type 9. The answer is 70, from the one
    // listed first.
    EXPECT_EQ(CPlayer::GetContentSwitchGroupID(GUIDE_QUEST, 9), 70) << "the content type is not compared";

    const DateTime now = CPlayer::ServerTime_RealTime();
    const DateTime created = CPlayer::CreateTime();
    // The shop is open for less than 30 days after the account was made: 29.9 days still counts
    // and exactly 30 does not.
    CPlayer::SetCreateTime(now.AddDays(-29.9));
    EXPECT_TRUE(CPlayer::AvailRecommendShop());
    CPlayer::SetCreateTime(now.AddDays(-30));
    EXPECT_FALSE(CPlayer::AvailRecommendShop());
    // The creation time and the switches are static, so both are put back before the next part.
    CPlayer::SetCreateTime(created);
    CPlayer::ContentSwitchList.clear();

    using enum TICKET_TYPE;
    // Stamina is left at 0 on purpose. The guild dungeon then passes on its own 2 tickets, and the
    // world boss, which falls back to stamina, fails.
    CPlayer::SetTicketList(
        {{int(TICKET_STAMINA), 0, "2030-05-03T11:00:00Z"}, {int(TICKET_GUILD_DUNGEON), 2, "2030-05-03T11:00:00Z"}});
    EXPECT_TRUE(CPlayer::CheckTicket(DUNGEON_MODE::DM_GUILD_DUNGEON, 2));
    EXPECT_FALSE(CPlayer::CheckTicket(DUNGEON_MODE::DM_WORLD_BOSS, 1)) << "any other mode needs stamina";

    // The birthday is the day and month of the server's date, whatever the year; one never given is no day at all.
    const DateTime birthday = CPlayer::Birthday;
    for (const auto& [given, today] : {std::pair{DateTime(1999, now.Month(), now.Day()), true},
                                       {DateTime(1999, now.Month(), now.Day()).AddDays(1), false},
                                       {DateTime::Min(), false}}) {
        CPlayer::Birthday = given;
        EXPECT_EQ(CPlayer::IsBirthDay(), today) << given.ToString("yyyy-MM-dd");
    }
    CPlayer::Birthday = birthday;
}

TEST_F(PlayerTest, ATicketRecordWithoutAResetTimeChangesNothingButStillSyncsTheTicketManager) {
    const auto stamina = TICKET_TYPE::TICKET_STAMINA;
    // Type 0 is stamina. The records are stored before Initialize, because the manager builds its
    // tickets from those the player holds.
    CPlayer::SetTicketList({{0, 1, "2030-05-03T11:50:00Z"}});
    CTicketManager::Instance()->Initialize();
    const auto ticket = CTicketManager::Instance()->GetTicket(stamina);
    ASSERT_TRUE(ticket);
    const DateTime reset = ticket->ResetTime;
    // The minimum serves as a marker: any later value shows that the manager was handed a ticket
    // again.
    ticket->ResetTime = DateTime::Min();

    // The record without a reset time gives an empty change and does not store its 5. Type 77
    // gives no entry at all. The last record is therefore counted from the original 1, and 3 less
    // 1 gives 2.
    const auto changes =
        CPlayer::SetTicketList({{0, 5, ""}, {77, 5, "2030-05-03T11:55:00Z"}, {0, 3, "2030-05-03T11:55:00Z"}});
    ASSERT_EQ(changes.size(), 2u) << "the unknown type is skipped";
    EXPECT_FALSE(changes[0]);
    ASSERT_TRUE(changes[1]);
    EXPECT_EQ(changes[1]->Quantity, 2);
    EXPECT_EQ(CPlayer::GetTicketQuantity(stamina), 3);
    EXPECT_GT(ticket->ResetTime, reset) << "handed the held ticket each time";

    // The marker is set again and only the record without a reset time is sent. The manager still
    // receives the ticket held, with its time of 11:55, which is later than the first one of
    // 11:50.
    ticket->ResetTime = DateTime::Min();
    CPlayer::SetTicketList({{0, 5, ""}});
    EXPECT_GT(ticket->ResetTime, reset);
}

TEST_F(PlayerTest, ADueTicketIsRestoredOnlyWhileShownAndAfterARefusalAgain) {
    // With a reset at 11:50 and a refill every five minutes, stamina was due at 11:55:01 and is
    // overdue at noon. The unknown type 77 must not disturb the manager.
    CPlayer::SetTicketList({{0, 1, "2030-05-03T11:50:00Z"}, {77, 1, "2030-05-03T11:50:00Z"}});
    CTicketManager::Instance()->Initialize();
    // The refusal is used up by the first request; later ones get the lasting answer below.
    Service.AnswerNext("user/ticketRestore", ServiceReply::Code(8201));
    Service.Answer("user/ticketRestore",
                   R"({"TicketData":{"TicketType":0,"Quantity":3,"ResetTime":"2030-05-03T12:00:00Z"}})");
    // Six seconds pass while the ticket is due but nobody listens for updates, and no request may
    // go out.
    StepSeconds(6);
    EXPECT_TRUE(Service.Paths().empty());

    const auto stamina = TICKET_TYPE::TICKET_STAMINA;
    // Listening for updates is what makes the ticket count as shown. The subscription is held in a
    // named variable so that it lasts through the wait below.
    const Subscription shown = CTicketManager::Instance()->AddUpdateEvent(stamina, [](const auto&, bool) {});
    ASSERT_TRUE(RunUntil([&] { return CPlayer::GetTicketQuantity(stamina) == 3; }));
    // One request was refused and one succeeded, which shows that a refusal does not stop the
    // manager from asking again.
    EXPECT_EQ(Service.Paths().size(), 2u);
    // The restored reset time of 12:00:00 plus five minutes and the extra second gives 12:05:01.
    EXPECT_EQ(CTicketManager::Instance()->GetTicket(stamina)->NextTime, DateTime(2030, 5, 3, 12, 5, 1));
}

TEST_F(PlayerTest, EachRestoreRuleNamesItsNextTimeAndOnlyTimedRulesBelowTheirMostAskForMore) {
    using enum TICKET_TYPE;
    struct Case {
        TICKET_TYPE type;
        int quantity;
        const char* reset;
        DateTime next;
    };
    // Stamina comes back every 5 minutes and is full at 60; gold each day at midnight; the chase ticket is earned.
    const Case cases[] = {{TICKET_STAMINA, 60, "2030-05-03T11:50:00Z", DateTime(2030, 5, 3, 11, 55, 1)},
                          {TICKET_GOLD, 1, "2030-05-02T17:30:00Z", DateTime(2030, 5, 3, 0, 0, 0)},
                          {TICKET_IRREGULAR_CHASE, 1, "2030-04-29T09:00:00Z", DateTime(2030, 5, 2, 12, 0, 0)}};
    // The manager lets go of its tickets before the new records are set, so Initialize builds them
    // from the three cases.
    CTicketManager::Instance()->Release();
    for (const Case& c : cases) CPlayer::SetTicket({int(c.type), c.quantity, c.reset});
    CTicketManager::Instance()->Initialize();
    // The only reply laid down is for type 1, gold, the one ticket expected to ask.
    Service.Answer("user/ticketRestore",
                   R"({"TicketData":{"TicketType":1,"Quantity":3,"ResetTime":"2030-05-03T00:00:00Z"}})");

    std::vector<Subscription> shown;
    for (const Case& c : cases) {
        const auto ticket = CTicketManager::Instance()->GetTicket(c.type);
        ASSERT_TRUE(ticket) << int(c.type);
        EXPECT_EQ(ticket->NextTime, c.next) << int(c.type);
        // The subscriptions are collected so that all three tickets stay shown together. Otherwise
        // a missing request could simply mean that a ticket was not shown.
        shown.push_back(CTicketManager::Instance()->AddUpdateEvent(c.type, [](const auto&, bool) {}));
    }
    StepSeconds(6);
    ASSERT_EQ(Service.Paths().size(), 1u) << "full stamina and the earned ticket ask for nothing, though due";
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_GOLD), 3);
    // This confirms the reason stamina stayed silent: 60 is its most.
    EXPECT_TRUE(CTicketManager::Instance()->GetTicket(TICKET_STAMINA)->IsMaxQuantity());
}

TEST(TicketTimes, AResetTimeIsReadInUniversalTimeWithOrWithoutItsZoneAndFraction) {
    struct Case {
        const char* text;
        DateTime utc;
    };
    const DateTime noon(2030, 5, 3, 12, 0, 0);
    // An offset is taken off to reach universal time: 21:00 at +09:00 and 07:30 at -04:30 are both
    // noon. A text without a zone is read as universal time already. Seven digits of fraction are
    // kept to the tick, a ten-millionth of a second.
    for (const Case& c : {Case{"2030-05-03T12:00:00.5Z", noon.AddMilliseconds(500)},
                          {"2030-05-03T21:00:00+09:00", noon},
                          {"2030-05-03 12:00:00.1234567", noon + TimeSpan::FromTicks(1234567)},
                          {"2030-05-03 07:30:00-04:30", noon},
                          {"2030-05-03T12:00:00", noon},
                          {"2030-05-03 12:00:00", noon},
                          {"2030/05/03 12:00", noon}})
        EXPECT_EQ(CTicketManager::ParseUtcFlexible(c.text), c.utc) << c.text;
    // Text that holds no time throws instead of giving a default, so a caller has to be ready for
    // the exception.
    for (const char* bad : {"", "  ", "tomorrow"})
        EXPECT_THROW(CTicketManager::ParseUtcFlexible(bad), std::invalid_argument) << bad;
}

// A buff on a ticket's maximum restarts the stamina's refill clock whichever way it goes, and adds its rise to what is
// held only when the buff system asks for that; a buff that ends takes nothing held away.
TEST_F(PlayerTest, ABuffOnATicketsMostRestartsTheStaminaClockAndAddsItsRiseOnlyWhenAsked) {
    using enum TICKET_TYPE;
    // The row defines a buff that raises the daily entrances of the gold dungeon by 2. It has no
    // effect until the buff is switched on near the end of the test.
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK"/>
        <Row ID="91" GroupID="91" BuffType="EBT_DAILY_ENTRANCE" BuffValue="2" DungeonModeList="DM_GOLD"/>)");
    CPlayer::SetTicketList(
        {{int(TICKET_STAMINA), 10, "2030-05-03T11:50:00Z"}, {int(TICKET_GOLD), 1, "2030-05-03T00:00:00Z"}});
    CTicketManager& tickets = *CTicketManager::Instance();
    tickets.Initialize();
    const auto stamina = tickets.GetTicket(TICKET_STAMINA);
    const auto gold = tickets.GetTicket(TICKET_GOLD);
    ASSERT_TRUE(stamina && gold);
    // Both maxima are read before any buff applies, so the checks compare against the tables and
    // no fixed number is needed.
    const int mostStamina = stamina->MaxQuantity;
    const int mostGold = gold->MaxQuantity;
    const DateTime goldNext = gold->NextTime;
    // The clock is read only after the change, when the stamina's reset should equal the current
    // time and its next refill lie five minutes and one second ahead.
    const auto expectRestarted = [&](const char* when) {
        const DateTime now = CPlayer::ServerTime_RealTime();
        EXPECT_EQ(stamina->ResetTime, now) << when;
        EXPECT_EQ(stamina->NextTime, now.AddMinutes(5).AddSeconds(1)) << when;
    };
    CBuffSystemManager& buffs = CBuffSystemManager::Instance();

    StepSeconds(30);
    buffs.AddCustomEventBuff(EVENT_BUFF_TYPE::EBT_MAX_ENTRANCE, 5);
    EXPECT_EQ(stamina->MaxQuantity, mostStamina + 5);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_STAMINA), 10) << "the gift's rise is not added";
    expectRestarted("raised");

    // Time has to pass here. Otherwise the reset left by the rise would still equal the current
    // time, and a missing restart would go unnoticed.
    StepSeconds(30);
    // The custom buff is taken away and the maxima are then worked out again. The most falls by 5,
    // and the 10 held stay as they are.
    buffs.SetCustomEventBuff();
    tickets.UpdateBuffEventTicketMax(true);
    EXPECT_EQ(stamina->MaxQuantity, mostStamina);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_STAMINA), 10);
    expectRestarted("lowered");

    // Gold held goes from 1 to 3 together with the rise of 2 in its most, unlike the stamina under
    // the custom buff, where only the most moved.
    buffs.UpdateEventBuff(std::vector<WSBuffInfo>{{91, "2030-05-03T13:00:00Z"}});
    EXPECT_EQ(gold->MaxQuantity, mostGold + 2);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_GOLD), 3) << "a bought entrance buff adds its rise";
    EXPECT_EQ(gold->NextTime, goldNext) << "only the stamina's clock restarts";
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_STAMINA), 10);
}

TEST_F(PlayerTest, TakingMailReceivesItAndPaysOnlyTheTotalBundle) {
    // A ReceiveDate of "0" marks the mail as not yet taken, so it starts in the normal list and
    // not in the history.
    CPlayer::Mailbox().SetMailData(
        {WSMailData{.MailUID = 7, .ReceiveDate = "0", .ExpiryDate = "2030-06-01T00:00:00Z"}});
    CWebREQ_MailGetItem request;
    request.MailList = {"7"};
    // The reply holds two bundles with different gold totals. Only the one of type 0 may reach the
    // player; applying both, or the wrong one, would not end at 1500.
    const auto taken =
        Send(request, R"({"RewardList":[{"RewardType":1,"AssetList":[{"AssetType":0,"Quantity":99999}]},)"
                      R"({"RewardType":0,"AssetList":[{"AssetType":0,"Quantity":1500}]}]})");
    ASSERT_TRUE(taken.IsSucceeded());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 1500);
    EXPECT_EQ(taken.Result()->ResultInfoList.size(), 1u);
    EXPECT_TRUE(CPlayer::Mailbox().GetNormalMails().empty());
    ASSERT_EQ(CPlayer::Mailbox().GetHistoryMails().size(), 1u);
    EXPECT_EQ(CPlayer::Mailbox().GetHistoryMails().front()->MailUID, 7);
    // A page of the unreceived mail names the last UID of the mailbox's list 1, its history; the others none.
    EXPECT_EQ(CWebREQ_MailInfo(1, 1).MailUID, "7");
    EXPECT_EQ(CWebREQ_MailInfo(2, 1).MailUID, "0");
}

TEST_F(PlayerTest, ALoopingTrackStartsAgainAndIsCheckedInOnceADay) {
    // The last check-in was at 23:00 on 2 May, before the reset at midnight, so today's is still
    // open. Day 7 is the last of the track, which makes the next day 1.
    Service.Answer("attendance/info", R"({"List":[{"AttendanceType":0,"Day":7,"AttenTime":"2030-05-02T23:00:00Z"}]})");
    Service.Answer("attendance/reward",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":0,"Quantity":7}]}]})");
    CAttendance& attendance = CPlayer::Attendance();
    ASSERT_TRUE(RunToEnd(attendance.CoCheckAttendance()));

    const auto track = attendance.GetAttendanceData(ATTENDANCE_TYPE::ATT_NORMAL);
    ASSERT_TRUE(RunToEnd(attendance.ReqAttendanceReward(track)));
    // The first call marks today as done on the same track object, so the second finishes without
    // sending a request.
    ASSERT_TRUE(RunToEnd(attendance.ReqAttendanceReward(track)));
    EXPECT_EQ(Service.Requests("attendance/reward").size(), 1u);
    EXPECT_EQ(track->Day, 1);
    // The reply's only bundle is of type 0, so its 7 must not become the amount of gold.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 1000) << "only the RT_NORMAL bundle counts";
}

TEST_F(PlayerTest, TheAccountsStateKeepsItsOwnTracksWhichLeadTheOrderAndTheResetMovesADayAtATime) {
    using enum ATTENDANCE_TYPE;
    using enum ACTIVITY_STATE_TYPE;
    // A local object is used so that the tracks of the player's own attendance cannot mix with
    // these.
    CAttendance attendance;
    const auto tracksAfter = [&](ACTIVITY_STATE_TYPE state) {
        // The tracks are created again for each state, since the state before may have removed
        // some. The order of creation differs from every expected order, and ATT_NORMAL is not
        // created here although each result contains it.
        for (const ATTENDANCE_TYPE type : {ATT_EVENT_2, ATT_GUILD, ATT_NEW, ATT_RETURN})
            attendance.CreateAttendance(type);
        attendance.CheckAttendanceReward(state);
        std::vector<ATTENDANCE_TYPE> types;
        for (const auto& [type, track] : attendance.SortedAttendanceDataList) types.push_back(type);
        return types;
    };
    using Types = std::vector<ATTENDANCE_TYPE>;
    // A returning player loses the track for new players, a new player loses the returning one,
    // and a normal player loses both. An unknown state, such as 7, removes neither.
    EXPECT_EQ(tracksAfter(AST_RETURN), (Types{ATT_RETURN, ATT_NORMAL, ATT_GUILD, ATT_EVENT_2}));
    EXPECT_EQ(tracksAfter(AST_NEW), (Types{ATT_NEW, ATT_NORMAL, ATT_GUILD, ATT_EVENT_2}));
    EXPECT_EQ(tracksAfter(AST_NORMAL), (Types{ATT_NORMAL, ATT_GUILD, ATT_EVENT_2}));
    EXPECT_EQ(tracksAfter(ACTIVITY_STATE_TYPE(7)), (Types{ATT_NEW, ATT_RETURN, ATT_NORMAL, ATT_GUILD, ATT_EVENT_2}));

    attendance.SetAttendanceData({});
    CPlayer::SetServerTime(DateTime(2030, 5, 5, 12, 0, 0));
    // Asking for the reset time has an effect: each call moves it on by at most one day while the
    // clock is past the next one. It goes from 3 May to 4 May, then to 5 May, and stays there
    // because 6 May has not come.
    EXPECT_EQ(attendance.ResetTime(), DateTime(2030, 5, 4, 0, 0, 0));
    EXPECT_EQ(attendance.ResetTime(), DateTime(2030, 5, 5, 0, 0, 0));
    EXPECT_EQ(attendance.ResetTime(), DateTime(2030, 5, 5, 0, 0, 0));
}

// The server keeps a festival record for every run; only while the festival has a demiurge does the track exist, and
// then from the record that ends last.
TEST_F(PlayerTest, TheFestivalTrackComesFromItsLatestRecordOnlyWhileTheFestivalRuns) {
    using enum ATTENDANCE_TYPE;
    // Two records share the latest end, 20 May. The earlier of the two in the list is used, so the
    // day is 9 and not 5.
    const std::vector<WSAttendanceData> records{{ATT_ZIVODO_DEMIURGE, 3, "", "2030-05-10T00:00:00Z"},
                                                {ATT_ZIVODO_DEMIURGE, 9, "", "2030-05-20T00:00:00Z"},
                                                {ATT_ZIVODO_DEMIURGE, 5, "", "2030-05-20T00:00:00Z"}};
    CAttendance attendance;
    // Without a demiurge the records are ignored completely, even though their ends are still to
    // come.
    CPlayer::Zivodo().m_DemiurgeTemplet = nullptr;
    attendance.SetAttendanceData(records);
    EXPECT_FALSE(attendance.GetAttendanceData(ATT_ZIVODO_DEMIURGE));

    CPlayer::Zivodo().m_DemiurgeTemplet = TableLoader::GetTemplet<CEventRecruitTemplet>(9600011);
    ASSERT_TRUE(CPlayer::Zivodo().m_DemiurgeTemplet);
    // The records are handed in again because the demiurge is looked at while they are being
    // applied; setting it afterwards would not create the track.
    attendance.SetAttendanceData(records);
    const auto track = attendance.GetAttendanceData(ATT_ZIVODO_DEMIURGE);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->Day, 9);
    EXPECT_EQ(track->GroupID(), 9600001);
    // The demiurge belongs to the shared player state and is taken out again for the tests that
    // follow.
    CPlayer::Zivodo().m_DemiurgeTemplet = nullptr;
}

// A track past its end gives its day only when its schedule vouches for it.
TEST_F(PlayerTest, AnExpiredTrackIsCheckedInOnlyWhenItsScheduleVouchesForIt) {
    Service.Answer("attendance/reward", R"({"RewardList":[]})");
    // Requests add up over both rounds, so the round that must send none comes first: the count is
    // 0 and then 1.
    for (const bool vouched : {false, true}) {
        LoadRows(
            TEMPLET_TYPE::AttendanceScheduleTemplet,
            Format(R"(<Row ID="1" AttendanceType="ATT_PACKAGE_1" AttendanceGroup="1" MaxDays="7" VouchReward="{0}"/>)",
                   vouched ? "True" : "False"));
        // The schedule is loaded before the old tracks are released and the new one is set, so the
        // track is built on the row of this round.
        CAttendance& attendance = CPlayer::Attendance();
        attendance.Release();
        // The track ended on 1 May, two days before the fixture's clock, so it is expired in both
        // rounds and only VouchReward differs.
        attendance.SetAttendanceData(
            {{ATTENDANCE_TYPE::ATT_PACKAGE_1, 2, "2030-04-30T00:00:00Z", "2030-05-01T00:00:00Z"}});
        const auto track = attendance.GetAttendanceData(ATTENDANCE_TYPE::ATT_PACKAGE_1);
        ASSERT_TRUE(track);
        EXPECT_TRUE(track->IsExpired());
        EXPECT_EQ(track->CanAttendance(), vouched);
        // The coroutine runs to its end even when the check-in is not allowed; only the number of
        // requests shows the difference.
        ASSERT_TRUE(RunToEnd(attendance.ReqAttendanceReward(track)));
        EXPECT_EQ(Service.Requests("attendance/reward").size(), vouched ? 1u : 0u) << vouched;
    }
}

// Only the event tracks keep to the dates of their schedule; a track that ran out of days stops unless it loops.
TEST_F(PlayerTest, AnEventTrackIsCheckedInOnlyBetweenItsScheduleDates) {
    using enum ATTENDANCE_TYPE;
    // Event 1 has not begun and event 2 is over. The package track has dates that could never be
    // met, yet it stays open because it is no event track. Events 4 and 5 stand at day 7 of 7
    // without dates, and only Loop keeps event 5 open.
    LoadRows(TEMPLET_TYPE::AttendanceScheduleTemplet, R"(<Defaults MaxDays="7"/>
        <Row ID="1" AttendanceType="ATT_EVENT_1" AttendanceGroup="1" StartDateTime="2030-06-01"/>
        <Row ID="2" AttendanceType="ATT_EVENT_2" AttendanceGroup="2" EndDateTime="2030-05-01"/>
        <Row ID="3" AttendanceType="ATT_PACKAGE_1" AttendanceGroup="3" StartDateTime="2030-06-01"
             EndDateTime="2030-05-01"/>
        <Row ID="4" AttendanceType="ATT_EVENT_3" AttendanceGroup="4" StartDateTime="2030-05-01"
             EndDateTime="2030-06-01"/>
        <Row ID="5" AttendanceType="ATT_EVENT_4" AttendanceGroup="5"/>
        <Row ID="6" AttendanceType="ATT_EVENT_5" AttendanceGroup="6" Loop="1"/>)");
    CAttendance& attendance = CPlayer::Attendance();
    attendance.Release();
    attendance.SetAttendanceData({{ATT_EVENT_1, 1, "", ""},
                                  {ATT_EVENT_2, 1, "", ""},
                                  {ATT_PACKAGE_1, 1, "", ""},
                                  {ATT_EVENT_3, 1, "", ""},
                                  {ATT_EVENT_4, 7, "", ""},
                                  {ATT_EVENT_5, 7, "", ""}});
    const std::pair<ATTENDANCE_TYPE, bool> cases[] = {{ATT_EVENT_1, false}, {ATT_EVENT_2, false}, {ATT_PACKAGE_1, true},
                                                      {ATT_EVENT_3, true},  {ATT_EVENT_4, false}, {ATT_EVENT_5, true}};
    for (const auto& [type, open] : cases) EXPECT_EQ(attendance.IsEnableAttendance(type), open) << int(type);

    Service.Answer("attendance/reward", R"({"RewardList":[]})");
    ASSERT_TRUE(RunToEnd(attendance.ReqAttendanceReward(attendance.GetAttendanceData(ATT_EVENT_5))));
    ASSERT_EQ(Service.Requests("attendance/reward").size(), 1u);
    EXPECT_EQ(Service.Requests("attendance/reward").front()["Day"].AsInt64(), 1) << "a looping track starts again";
}

TEST_F(PlayerTest, MailIsReadByPagesAndExpiresIntoTheHistory) {
    // Five mails make a full page, so the next page is asked for. That one is empty, and the store
    // mail's first page is empty too, which gives three requests.
    Service.AnswerNext("mail/info", R"({"MailList":[{"MailUID":1,"ReceiveDate":"0","ExpiryDate":"2030-05-03T13:00:00Z"},
        {"MailUID":2},{"MailUID":3},{"MailUID":4},{"MailUID":5}]})");
    Service.Answer("mail/info", "{}");
    ASSERT_TRUE(RunToEnd(CMailbox::CoRefreshMail()));
    EXPECT_EQ(Service.Paths().size(), 3u);
    EXPECT_EQ(CPlayer::Mailbox().GetNormalMails().size(), 5u);

    // At 14:00 the first mail is an hour past its expiry. It shows up in the history without
    // another request to the service.
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 14, 0, 0));
    EXPECT_EQ(CPlayer::Mailbox().GetHistoryMails().size(), 1u);
}

TEST_F(PlayerTest, TheMailIsAskedForAgainFiveMinutesAfterAnyAnswerOrWhenForced) {
    CMailbox& mailbox = CPlayer::Mailbox();
    const DateTime now(2030, 5, 3, 12, 0, 0);
    CPlayer::SetServerTime(now);
    Service.Answer("mail/info", "{}");
    ASSERT_TRUE(RunToEnd(CMailbox::CoRefreshMail()));
    EXPECT_FALSE(mailbox.IsRefreshData()) << "an answer without a list is still an answer";

    // The extra second puts the clock clearly past the five minutes, so the check does not depend
    // on the exact border.
    CPlayer::SetServerTime(now + TimeSpan::FromMinutes(5) + TimeSpan::FromSeconds(1));
    EXPECT_TRUE(mailbox.IsRefreshData());
    CPlayer::SetServerTime(now + TimeSpan::FromMinutes(1));
    EXPECT_FALSE(mailbox.IsRefreshData());
    // The clock is only one minute past the answer, so it is the reset alone that makes a refresh
    // due.
    mailbox.ResetRefresh();
    EXPECT_TRUE(mailbox.IsRefreshData());

    // Setting the mail, even an empty list, counts as a new answer and makes the refresh not due
    // again. What follows can then come only from ForceRefresh.
    mailbox.SetMailData({});
    mailbox.ForceRefresh = true;
    EXPECT_TRUE(mailbox.IsRefreshData());
    // Asking uses up the flag, so IsRefreshData is not a plain query: a caller that asks twice
    // loses the forced refresh.
    EXPECT_FALSE(mailbox.IsRefreshData()) << "forcing counts once";
}

// Full pages lead on to the next, up to ten pages of mail and nine of store mail.
TEST_F(PlayerTest, RefreshingTheMailStopsAtTheLastPageOfEachKind) {
    // Every request gets the same full page, so no short page ever ends the reading and only the
    // page limits can.
    Service.Answer("mail/info", R"({"MailList":[{"MailUID":1},{"MailUID":2},{"MailUID":3},{"MailUID":4},
        {"MailUID":5}]})");
    ASSERT_TRUE(RunToEnd(CMailbox::CoRefreshMail()));
    std::vector<std::pair<int64_t, int64_t>> asked;
    for (const auto& request : Service.Requests("mail/info"))
        asked.emplace_back(request["Type"].AsInt64(), request["Page"].AsInt64());
    ASSERT_EQ(asked.size(), 19u);
    // Ten pages of type 1 fill places 0 to 9, and type 2 starts again at page 1 in place 10. Its
    // nine pages bring the total to 19.
    EXPECT_EQ(asked[9], (std::pair<int64_t, int64_t>{1, 10}));
    EXPECT_EQ(asked[10], (std::pair<int64_t, int64_t>{2, 1}));
    EXPECT_EQ(asked.back(), (std::pair<int64_t, int64_t>{2, 9}));
}

TEST_F(PlayerTest, AWaitingMailsCostumeCountsHoweverItIsAttachedAndOnlyUntilTheMailIsTaken) {
    // Mails are built as not yet taken unless a received date is given, because "0" is the mark
    // for that.
    const auto mail = [](int64_t uid, std::vector<WSAttachData> attachments, std::string received = "0") {
        return WSMailData{.MailUID = uid,
                          .ReceiveDate = std::move(received),
                          .ExpiryDate = "2030-06-01T00:00:00Z",
                          .AttachList = std::move(attachments)};
    };
    const int16_t costume = int16_t(REWARD_ITEM_TYPE::RIT_COSTUME);
    const int16_t packagedCostume = int16_t(REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME);
    CMailbox& mailbox = CPlayer::Mailbox();
    // Costume 71 is attached directly and 72 as part of a package, and both count. Costume 73 lies
    // in a mail already taken on 1 May and does not, and 74 is in no mail.
    mailbox.SetMailData({mail(1, {{costume, 71, 1}}), mail(2, {{packagedCostume, 72, 1}}),
                         mail(3, {{costume, 73, 1}}, "2030-05-01T00:00:00Z")});
    const std::pair<int, bool> cases[] = {{71, true}, {72, true}, {73, false}, {74, false}};
    for (const auto& [id, waiting] : cases) EXPECT_EQ(mailbox.IsContainsCostume(id), waiting) << id;

    mailbox.ReceiveMail(1);
    EXPECT_FALSE(mailbox.IsContainsCostume(71));
}

TEST_F(PlayerTest, OnlySystemMailFarAheadAndMailThatExpiredBefore2000LastForever) {
    struct Case {
        MAIL_TYPE Type;
        const char* Expiry;
        bool Limitless, Expired;
    };
    // On 3 May 2030 the date in June 2031 is 399 days ahead, far enough for system and free store
    // mail to last forever but not for MT_STORE. The 1990 date gives both answers at once,
    // limitless and expired, so a caller has to mind which it asks first. A date of "0" gives
    // neither.
    const Case cases[] = {
        {MAIL_TYPE::MT_SYSTEM, "2031-06-06T00:00:00Z", true, false},
        {MAIL_TYPE::MT_STORE_FREE, "2031-06-06T00:00:00Z", true, false},
        {MAIL_TYPE::MT_STORE, "2031-06-06T00:00:00Z", false, false},
        {MAIL_TYPE::MT_SYSTEM, "2030-06-01T00:00:00Z", false, false},
        {MAIL_TYPE::MT_STORE, "1990-01-01T00:00:00Z", true, true},
        {MAIL_TYPE::MT_STORE, "0", false, false},
    };
    for (const Case& c : cases) {
        const CMailData mail(WSMailData{.MailUID = 1, .MailType = c.Type, .ExpiryDate = c.Expiry});
        EXPECT_EQ(mail.IsLimitless(), c.Limitless) << c.Expiry << " " << int(c.Type);
        EXPECT_EQ(mail.IsExpired(), c.Expired) << c.Expiry << " " << int(c.Type);
    }
}

TEST_F(PlayerTest, RefreshingTheMailGivesUp) {
    Service.Answer("mail/info", ServiceReply::Code(123456));
    ASSERT_TRUE(RunToEnd(CMailbox::CoRefreshMail()));
    // With every reply refused, three requests are made and the coroutine then ends by itself
    // instead of asking forever.
    EXPECT_EQ(Service.Paths().size(), 3u);
    TakeError("");
}

TEST_F(PlayerTest, ALobbyPresetPutInUseIsTheOnlyOneInUseAndFillsTheEmptySlots) {
    CLobbyCustom custom;
    const auto preset = [](int num, int music, int inUse) {
        return WSLobbyCustomData{.Num = num, .SelectBGMID = music, .IsUse = inUse};
    };
    // A preset numbered n goes into slot n - 1, so 2 and 4 land in slots 1 and 3, while 0 and 6
    // have no slot. Of the two valid ones in use, the one later in the list wins, which is 2 and
    // not the higher number.
    custom.SetLobbyCustomData({preset(0, 100, 1), preset(4, 104, 1), preset(2, 102, 1), preset(6, 106, 1)}, {}, {});
    std::vector<int> filled;
    for (const auto& slot : custom.m_LobbyCustomDataPresets) filled.push_back(slot ? slot->m_SelectBGMID : 0);
    EXPECT_EQ(filled, (std::vector{0, 102, 0, 104, 0})) << "numbers outside one to five are skipped";
    ASSERT_TRUE(custom.m_LobbyCustomDataTemp);
    EXPECT_EQ(custom.m_LobbyCustomDataTemp->m_SelectBGMID, 102) << "the later of two in use";

    CLobbyCustom none;
    ASSERT_TRUE(RunToEnd(none.SetRandomRobbyPreset()));
    EXPECT_TRUE(Service.Requests("lobby/save").empty()) << "no preset to draw";

    Service.Answer("lobby/save", "{}");
    custom.SetLobbyCustomData({preset(4, 104, 0)}, {}, {});
    // LoadPreset takes the slot, counted from zero, while the service is sent the preset number:
    // slot 3 is saved as Num 4.
    ASSERT_TRUE(RunToEnd(custom.LoadPreset(3)));
    std::vector<int> inUse;
    // A slot without a set-up would show as -1. After the load there is none, as the empty slots
    // have been filled with set-ups not in use.
    for (const auto& slot : custom.m_LobbyCustomDataPresets) inUse.push_back(slot ? slot->m_IsUse : -1);
    EXPECT_EQ(inUse, (std::vector{0, 0, 0, 1, 0})) << "the empty slots hold empty set-ups";
    ASSERT_EQ(Service.Requests("lobby/save").size(), 1u);
    EXPECT_EQ(Service.Requests("lobby/save").back()["SaveLobbyData"]["Num"].AsInt64(), 4);
    EXPECT_EQ(custom.m_LobbyCustomDataTemp->m_SelectBGMID, 104);

    // A save that fails leaves the choice in place.
    Service.Answer("lobby/save", ServiceReply::Code(123456));
    ASSERT_TRUE(RunToEnd(custom.LoadPreset(1)));
    // The failed save does not undo the switch: slot 1 is in use and slot 3 no longer is. The
    // current set-up is the empty one, so its music is not 104.
    inUse.clear();
    for (const auto& slot : custom.m_LobbyCustomDataPresets) inUse.push_back(slot ? slot->m_IsUse : -1);
    EXPECT_EQ(inUse, (std::vector{0, 1, 0, 0, 0}));
    EXPECT_NE(custom.m_LobbyCustomDataTemp->m_SelectBGMID, 104);
    TakeError("");
}

// Whether an edit changed the lobby: places and turns within the tolerance count as the same.
TEST(LobbyCustomData, TwoSetUpsAreTheSameWithinTheTolerance) {
    // Each set-up differs from the base in just one value, so a failing case points at the
    // comparison that caused it.
    const auto lobby = [](float x, float turn, int hero, int music) {
        auto setUp = MakeShared<CLobbyCustomData>();
        setUp->m_SelectCharIDs = {hero, 0, 0};
        setUp->m_CharacterMovePositions[0] = Vec3(x, 0, 0);
        setUp->m_CharacterRotations[0] = turn;
        setUp->m_SelectBGMID = music;
        return setUp;
    };
    const auto base = lobby(1, 10, 7, 100);
    struct Case {
        Shared<CLobbyCustomData> other;
        bool same;
        const char* what;
    };
    // With a tolerance of 0.01, differences of 0.005 pass and 0.02 fail, both clear of the border
    // where float rounding could decide. Heroes and music are IDs and must match exactly, and a
    // null set-up is never the same as a real one.
    for (const Case& c :
         {Case{lobby(1.005f, 10, 7, 100), true, "a place 0.005 away"},
          Case{lobby(1.02f, 10, 7, 100), false, "a place 0.02 away"},
          Case{lobby(1, 10.005f, 7, 100), true, "a turn 0.005 off"},
          Case{lobby(1, 10.02f, 7, 100), false, "a turn 0.02 off"}, Case{lobby(1, 10, 8, 100), false, "another hero"},
          Case{lobby(1, 10, 7, 101), false, "other music"}, Case{nullptr, false, "nothing"}}) {
        EXPECT_EQ(CLobbyCustom::IsSameAs(base, c.other, 0.01f), c.same) << c.what;
    }
}

// The server keeps each coordinate of a lobby's places in six characters and each turn in whole degrees.
TEST(LobbyCustomData, PlacesTravelAsSixCharacterTextsAndTurnsAsWholeDegrees) {
    struct Case {
        float value;
        const char* sent;
        float back;
    };
    // Texts are cut at six characters and not rounded. 1234567 loses its last digit and comes back
    // as 123456, and a very small number loses its exponent, so "1.234E" cannot be read and comes
    // back as 0.
    for (const Case& c : {Case{-0.1234567f, "-0.123", -0.123f}, Case{0.5f, "0.5", 0.5f},
                          Case{1234567.0f, "123456", 123456.0f}, Case{0.00001234f, "1.234E", 0.0f}}) {
        CLobbyCustomData lobby;
        lobby.m_CharacterMovePositions[1].y = c.value;
        // Turns lose their fraction towards zero: 359.7 becomes 359 and -12.9 becomes -12.
        lobby.m_CharacterRotations = {359.7f, -12.9f, 0};
        const WSLobbyCustomData wire = lobby.SaveWSData(2);
        ASSERT_EQ(wire.CharacterMovePositions.size(), 9u);
        // The nine texts are x, y and z for three places in turn, so the y of place 1 is at 1 * 3
        // + 1 = 4.
        EXPECT_EQ(wire.CharacterMovePositions[4], c.sent) << c.value;
        EXPECT_EQ(wire.CharacterRotations, (std::vector<int>{359, -12, 0}));
        EXPECT_EQ(wire.Num, 2);
        EXPECT_FLOAT_EQ(CLobbyCustomData(wire).m_CharacterMovePositions[1].y, c.back) << c.value;
    }
    WSLobbyCustomData garbled = CLobbyCustomData().SaveWSData(1);
    // A coordinate that cannot be read becomes 0 without spoiling the others, and blanks around a
    // number are accepted.
    garbled.CharacterMovePositions[0] = "north";
    garbled.CharacterMovePositions[1] = " 2.5 ";
    EXPECT_EQ(CLobbyCustomData(garbled).m_CharacterMovePositions[0], Vec3(0, 2.5f, 0));
}

// Outside the lobby scene there are no default places, and so no default lobby.
TEST(LobbyCustomData, ADefaultMadeOutsideTheLobbySceneIsLeftBlank) {
    const CLobbyCustomData lobby;
    EXPECT_EQ(lobby.GetCurrentMemberCount(), 0);
    EXPECT_EQ(lobby.m_SelectBGOID, 0);
    EXPECT_EQ(lobby.m_SelectBGMID, 0);
    EXPECT_FALSE(lobby.IsEnableEditChar(3));
}

TEST_F(PlayerTest, ATimedTitleExpiresWhenTheServerSaysAndOtherwiseNever) {
    LoadRows(TEMPLET_TYPE::UserNickNameTemplet, R"(<Row ID="1" Period="7"/><Row ID="2"/>)");
    EXPECT_EQ(CUserTitleData(1, "").ExpireDateTime, DateTime::Min()) << "no expiry from the server";
    // The date comes from the server and not from the period: seven days after the fixture's noon
    // would be noon on 10 May, while midnight is expected. A row without a period ignores the date
    // altogether.
    EXPECT_EQ(CUserTitleData(1, "2030-05-10T00:00:00Z").ExpireDateTime, DateTime(2030, 5, 10));
    EXPECT_EQ(CUserTitleData(2, "2030-05-10T00:00:00Z").ExpireDateTime, DateTime::Min()) << "a lasting title";
}

// The lobby's day-bound marks: the challenge sweep until it is opened today, the returning player's first week, and
// the hot-time marks of the menus that have one.
TEST_F(PlayerTest, TheLobbyMarksFollowTheDayTheReturnAndTheMenu) {
    // The mark is kept per account as the day of the year on which the sweep was last opened. A
    // missing or different day gives the notice, and today's day removes it.
    const std::string sweepKey = Format("CHALLENGE_SWEEP_OPEN_COUNT_{0}", CPlayer::UserUID());
    const int today = CPlayer::ServerTime_RealTime().DayOfYear();
    for (const auto [opened, notice] : {std::pair{0, true}, {today - 1, true}, {today, false}}) {
        Preferences().SetInt(sweepKey, opened);
        EXPECT_EQ(CPlayer::IsNotice(MENU_STATE::CHALLENGE_SWEEP, 0), notice) << opened;
    }
    // The preference is deleted so that it cannot outlive the test.
    Preferences().DeleteKey(sweepKey);

    const DateTime now = CPlayer::ServerTime_RealTime();
    const DateTime returned = CPlayer::ReturnTime();
    // The window runs from the return itself up to but not including the seventh day. A return
    // that lies a day in the future does not count either.
    for (const auto [daysAgo, active] : {std::pair{0.0, true}, {6.5, true}, {7.0, false}, {-1.0, false}}) {
        CPlayer::SetReturnTime(now.AddDays(-daysAgo));
        EXPECT_EQ(CPlayer::IsReturnUserLobbyActive(), active) << daysAgo;
        EXPECT_FALSE(CPlayer::IsReturnUserNoti()) << "no returning track, no notice";
    }
    // The return time is shared state and is put back once the loop is done.
    CPlayer::SetReturnTime(returned);

    EXPECT_FALSE(CPlayer::IsHotTime(MENU_STATE::CHARACTER)) << "a menu without a hot time";
    EXPECT_FALSE(CPlayer::IsRedDotSupportSurveyShop());
}

// A restart forgets who was signed in and empties the holders; what the next sign-in overwrites stays meanwhile.
TEST_F(PlayerTest, ARestartForgetsTheAccountAndEmptiesItsHoldersButKeepsWhatTheNextSignInOverwrites) {
    // Every value set here differs from the one expected after the restart, so each check below
    // can tell a cleared member from one that was never filled.
    CPlayer::SetUserAuthLevelAndUID(AUTH_LEVEL::AL_NORMAL, 77);
    CPlayer::LastRankingReportTime = CPlayer::ServerTime_RealTime();
    CPlayer::CurrentSideStoryID = 5;
    CPlayer::SetUserExp(5000);
    ASSERT_GT(CPlayer::UserLevel(), 1);
    CPlayer::MySupporterDic[CHARACTER_ELEMENT_TYPE(1)] = MakeShared<CSupporterData>();
    CPlayer::ContentSwitchList = {WSContentSwitchData{}};
    CPlayer::NotityInfo.m_CheckDateTime = CPlayer::ServerTime_RealTime();
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1234);
    CPlayer::SelectedCharacterUID = 9;
    // Only the address is kept, to be compared later. The object behind it may be gone after
    // RemoveAll and must not be used through this pointer.
    CUIDataSchedulerManager* const scheduler = &CPlayer::UIDataScheduler();

    CPlayer::RemoveAll();
    EXPECT_EQ(CPlayer::UserUID(), 0);
    EXPECT_EQ(CPlayer::LastRankingReportTime, DateTime::Min());
    EXPECT_EQ(CPlayer::CurrentSideStoryID, 0);
    // The 5000 experience had lifted the level above 1, so reaching 1 again needs a real reset and
    // not just a lower figure.
    EXPECT_EQ(CPlayer::UserLevel(), 1);
    EXPECT_TRUE(CPlayer::MySupporterDic.empty());
    EXPECT_TRUE(CPlayer::ContentSwitchList.empty());
    EXPECT_EQ(CPlayer::NotityInfo.m_CheckDateTime, DateTime::Max());
    EXPECT_NE(&CPlayer::UIDataScheduler(), scheduler) << "the scheduler is made anew";

    // Assets and the selected character survive the restart, so code running before the next
    // sign-in still sees the values of the account before.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 1234);
    EXPECT_EQ(CPlayer::SelectedCharacterUID, 9);
    // RemoveAll leaves this member alone, so the test has to clear it itself.
    CPlayer::SelectedCharacterUID = 0;
}
