// The rules that every handler stands on, without a server process.

#include "assets/content_test.h"
#include "data/dungeons/story_tables.h"
#include "server/database.h"
#include "server/handler.h"
#include "server/states.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

// Exists only for these tests. Its period of a day is what makes the account hand out a fresh
// record, with Count back at 0, once the date changes.
struct DailyTallyRecord {
    static constexpr Period Lasts = Period::Day;
    int Count = 0;
    REFLECT(DailyTallyRecord, Count)
};

class ServerAccountTest : public ContentTest {
protected:
    ServerAccountTest() {
        // The clock is held before the account is created, so that whatever the account records
        // about time starts from a known noon.
        ServerClock::Hold(Start);
        Accounts::CreateTables(m_Database);
        Accounts::Transact(m_Database, [](Accounts& accounts) { accounts.Create("someone"); });
    }

    // Runs the work as one transaction on the test account. A Refusal thrown by the work passes
    // through to the caller, and the changes made so far are dropped.
    void InRequest(const std::function<void(Account&)>& work) {
        Accounts::Transact(m_Database, [&](Accounts& accounts) { work(*accounts.Find("someone")); });
    }

    const DateTime Start{2025, 3, 5, 12};

private:
    // Lives in memory, so every test begins with a new database and a newly created account.
    Database m_Database{":memory:"};
};

}  // namespace

TEST_F(ServerAccountTest, BundlesHoldTotalsAndARefusalKeepsNothing) {
    using enum ASSET_TYPE;
    InRequest([](Account& account) {
        account.Grant(AT_CRYSTAL_PAID, 500);
        account.GrantItem(21001, 5);
        EXPECT_FALSE(account.GrantCharacter(2000005));
        // The price empties the free crystals and takes the rest from the paid ones.
        account.Pay(AT_CRYSTAL, 3200);

        const WSRewardData total = account.Granted();
        // The bundle states what is held after the payment, not the 500 that were granted. Items
        // work alike: 5 granted on top of the 20 held reads 25.
        EXPECT_EQ(total.AssetList.at(0).Quantity, 300);
        EXPECT_EQ(account.Asset(AT_CRYSTAL_FREE).Quantity, 0);
        EXPECT_EQ(total.ItemList.at(0).Quantity, 25);
        // A character grant that returns false gives pieces of that character, so the character
        // list stays empty.
        EXPECT_EQ(total.PieceList.at(0).CharID, 2000005);
        EXPECT_TRUE(total.CharList.empty());
    });

    for (const int64_t price : {50001, -1}) {
        const auto buy = [&](Account& account) {
            // The items are paid first and really reach 0 within the request, so the refused gold
            // payment has something to roll back. The second price can pay 25 items again only
            // because the first attempt was undone.
            account.PayItemByID(21001, 25);
            EXPECT_EQ(account.Paid().ItemList.at(0).Quantity, 0);
            account.Pay(AT_GOLD, price);
        };
        EXPECT_THROW(InRequest(buy), Refusal);
    }
    InRequest([](Account& account) { EXPECT_EQ(account.ItemCount(21001), 25); });
}

TEST_F(ServerAccountTest, TicketsRefillAndDailyRecordsStartAfresh) {
    // The clock now stands at 15:00, which puts midnight 540 minutes later, at the last moment
    // tried below.
    ServerClock::Hold(Start.AddHours(3));
    InRequest([](Account& account) {
        account.Pay(TICKET_TYPE::TICKET_STAMINA, 10);
        account.Pay(TICKET_TYPE::TICKET_GOLD, 2);
        account.Get<DailyTallyRecord>().Count = 4;
    });

    struct Moment {
        int minutes, stamina, gold, tally;
    };
    // Stamina returns one ticket per five minutes and stops at 60. Reading at 12 minutes gives 52
    // and keeps the two minutes left over, so 15 minutes gives 53. Gold tickets and the daily
    // record wait for midnight: nothing changes at minute 539, and at 540 they stand at 3 and 0.
    for (const Moment at : {Moment{4, 50, 1, 4}, {12, 52, 1, 4}, {15, 53, 1, 4}, {539, 60, 1, 4}, {540, 60, 3, 0}}) {
        SCOPED_TRACE(at.minutes);
        ServerClock::Hold(Start.AddHours(3).AddMinutes(at.minutes));
        InRequest([&](Account& account) {
            EXPECT_EQ(account.Ticket(TICKET_TYPE::TICKET_STAMINA).Quantity, at.stamina);
            EXPECT_EQ(account.Ticket(TICKET_TYPE::TICKET_GOLD).Quantity, at.gold);
            EXPECT_EQ(account.Get<DailyTallyRecord>().Count, at.tally);
        });
    }
}

TEST_F(ServerAccountTest, AnUnheldClockRunsInTheSampleSeasonFromAFoldersFirstStart) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "sample-clock";
    // A clock file left by an earlier run would make this a later start, so the folder is emptied
    // first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto near = [](DateTime expected) {
        // The clock is running here, so a few seconds either way are allowed.
        const TimeSpan off = ServerClock::Now() - expected;
        return off >= TimeSpan::FromSeconds(-5) && off <= TimeSpan::FromSeconds(5);
    };

    // The first start is the sample's first day, whatever today is.
    ServerClock::RunInSampleSeason(folder);
    EXPECT_TRUE(near(ServerClock::SampleStart())) << ServerClock::NowText();

    // A folder first used a day and an hour ago stands that much after it, and a held clock is let go.
    ServerClock::Hold(Start);
    const DateTime since = DateTime::FromUnixSeconds(std::time(nullptr)) - TimeSpan::FromHours(25);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // clock reads it.
    std::ofstream(folder / "clock.txt") << since.ToString() << '\n';
    ServerClock::RunInSampleSeason(folder);
    EXPECT_TRUE(near(ServerClock::SampleStart().AddHours(25))) << ServerClock::NowText();
    // The clock is shared by the whole process, so it is held again rather than left running.
    ServerClock::Hold(Start);
}

namespace {

// Filled by the steps of the states below, in the order they run. It outlasts a test, so it is
// cleared before use.
std::vector<std::string> s_StepsRun;
const AccountState s_TestBase("test-base", "", [](Account&) { s_StepsRun.push_back("base"); });
const AccountState s_TestTop("test-top", "test-base", [](Account&) { s_StepsRun.push_back("top"); });
// These two name each other as base. Bases are looked up by name when a state is applied, so a
// state may name one that is defined later.
const AccountState s_TestLoopA("test-loop-a", "test-loop-b", [](Account&) {});
const AccountState s_TestLoopB("test-loop-b", "test-loop-a", [](Account&) {});

}  // namespace

TEST_F(ServerAccountTest, AStateRunsItsBasesFirstAndRefusesWhatIsNotThere) {
    s_StepsRun.clear();
    InRequest([](Account& account) { AccountState::Apply(account, "test-top"); });
    EXPECT_THAT(s_StepsRun, testing::ElementsAre("base", "top"));

    // A loop of bases must end in a Refusal like an unknown name does, not in endless recursion.
    for (const char* name : {"no such state", "test-loop-a"})
        EXPECT_THROW(InRequest([&](Account& account) { AccountState::Apply(account, name); }), Refusal) << name;
}

TEST_F(ServerAccountTest, TheRoadLeavesTheTutorialAndTheFirstAreaBehind) {
    InRequest([](Account& account) {
        AccountState::Apply(account, "road");
        EXPECT_EQ(account.Level(), 20);
        // The ids come from the story tables, so a tutorial added to the content must also be
        // finished by this state; their order does not matter.
        EXPECT_THAT(account.Get<ProfileRecord>().Tutorials,
                    testing::UnorderedElementsAreArray(StoryTables::Instance().GetTutorialIds()));
        EXPECT_GE(account.Asset(ASSET_TYPE::AT_GOLD).Quantity, 500000);
    });
}
