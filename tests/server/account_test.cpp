// The rules that every handler stands on, without a server process.

#include "assets/content_test.h"
#include "server/database.h"
#include "server/handler.h"

namespace {

struct DailyTallyRecord {
    static constexpr Period Lasts = Period::Day;
    int Count = 0;
    REFLECT(DailyTallyRecord, Count)
};

class ServerAccountTest : public ContentTest {
protected:
    ServerAccountTest() {
        ServerClock::Hold(Start);
        Accounts::CreateTables(m_Database);
        Accounts::Transact(m_Database, [](Accounts& accounts) { accounts.Create("someone"); });
    }

    void InRequest(const std::function<void(Account&)>& work) {
        Accounts::Transact(m_Database, [&](Accounts& accounts) { work(*accounts.Find("someone")); });
    }

    const DateTime Start{2025, 3, 5, 12};

private:
    Database m_Database{":memory:"};
};

}  // namespace

TEST_F(ServerAccountTest, BundlesHoldTotalsAndARefusalKeepsNothing) {
    using enum ASSET_TYPE;
    InRequest([](Account& account) {
        account.Grant(AT_CRYSTAL_PAID, 500);
        account.GrantItem(21001, 5);
        EXPECT_FALSE(account.GrantCharacter(2000005));
        account.Pay(AT_CRYSTAL, 3200);

        const WSRewardData total = account.Granted();
        EXPECT_EQ(total.AssetList.at(0).Quantity, 300);
        EXPECT_EQ(account.Asset(AT_CRYSTAL_FREE).Quantity, 0);
        EXPECT_EQ(total.ItemList.at(0).Quantity, 25);
        EXPECT_EQ(total.PieceList.at(0).CharID, 2000005);
        EXPECT_TRUE(total.CharList.empty());
    });

    for (const int64_t price : {50001, -1}) {
        const auto buy = [&](Account& account) {
            account.PayItemByID(21001, 25);
            EXPECT_EQ(account.Paid().ItemList.at(0).Quantity, 0);
            account.Pay(AT_GOLD, price);
        };
        EXPECT_THROW(InRequest(buy), Refusal);
    }
    InRequest([](Account& account) { EXPECT_EQ(account.ItemCount(21001), 25); });
}

TEST_F(ServerAccountTest, TicketsRefillAndDailyRecordsStartAfresh) {
    ServerClock::Hold(Start.AddHours(3));
    InRequest([](Account& account) {
        account.Pay(TICKET_TYPE::TICKET_STAMINA, 10);
        account.Pay(TICKET_TYPE::TICKET_GOLD, 2);
        account.Get<DailyTallyRecord>().Count = 4;
    });

    struct Moment {
        int minutes, stamina, gold, tally;
    };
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
