#include "features/events/draw_lots.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "net/service_test.h"
#include "player/player.h"

#include <set>

namespace {

using enum EVENT_GAME_TYPE;

/// A week of lots from the 1st to the 8th; rows 11 to 14 are the reroll, two ordinary cards and the best prize.
struct DrawLotsTest : WithService<TableTest> {
    DrawLotsTest() {
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
        LoadRows(TEMPLET_TYPE::EventGameTemplet,
                 R"(<Row ID="5" EventGameType="EGT_DRAW_LOTS" StartDate="2030-05-01" EndDate="2030-05-08"/>)");
        LoadRows(TEMPLET_TYPE::DrawLotsTemplet,
                 R"(<Row ID="1" EventGameID="5" ModelID="101,102,103" Opening_DescList="O1,O2,O3,OL"
                     Closin_DescList="C1,C2,C3,CL" GetMaxReward="true"/>)");
        LoadRows(TEMPLET_TYPE::DrawLotsRewardTemplet, R"(<Defaults EventGameID="5"/>
            <Row ID="11" Reroll="true"/>
            <Row ID="12" RewardID="0"/>
            <Row ID="13" RewardID="0"/>
            <Row ID="14" LastReward="true"/>
            <Row ID="21" EventGameID="6"/>)");
    }

    Shared<CEventGameData_DrawLot> Info(const std::string& json) {
        EXPECT_TRUE(Send(CWebREQ_EventInfo(), json));
        return CEventGameManager::Instance().GetEventGameData<CEventGameData_DrawLot>(EGT_DRAW_LOTS);
    }

    void Draw(CEventGameData_DrawLot& lots, int card, bool reroll = false) {
        const auto answer =
            Send(CWebREQ_EventDrawLotsReward(),
                 Format(R"({{"EventDrawLotsRewardDataID":{0},"IsReroll":{1}}})", card, reroll ? "true" : "false"));
        ASSERT_TRUE(answer);
        lots.InitReponseData(*answer.Result());
    }

    static std::vector<int> Cards(const CEventGameData_DrawLot& lots) {
        std::vector<int> ids;
        for (const auto& card : lots.GetRewardTempleteList()) ids.push_back(card->ID);
        return ids;
    }
};

}  // namespace

TEST_F(DrawLotsTest, TheRecordTakesTheCountsAndADayWithItsDrawMadeDrawsNoMore) {
    auto lots = Info(R"({"EventDrawLotsInfo":{"EventGameID":5,"BestPickCount":1,"DrawCount":4,"DailyDrawCount":1}})");
    ASSERT_TRUE(lots);
    EXPECT_EQ(lots->EventGameID(), 5);
    EXPECT_EQ(lots->GetEventGameID(), 5);
    EXPECT_EQ(lots->GameType, EGT_NONE);  // Built on an empty entry, stored under its type all the same.
    EXPECT_FALSE(lots->IsPlayable);
    EXPECT_EQ(std::tuple(lots->BestPickCount(), lots->m_DrawCount, int(lots->DailyDrawCount())), std::tuple(1, 4, 1));
    EXPECT_FALSE(lots->IsRewardItem());

    // Without the server's state the game starts afresh, with today's draw to make.
    lots = Info("{}");
    ASSERT_TRUE(lots);
    EXPECT_TRUE(lots->IsRewardItem());
    EXPECT_EQ(lots->m_DrawCount, 0);
    // Opened before any draw: no card, nothing granted, an ordinary day.
    EXPECT_TRUE(lots->GetRewardTempleteList().empty());
    EXPECT_TRUE(lots->GetRewardList().empty());
    EXPECT_FALSE(lots->IsEndDayEvent());
}

TEST_F(DrawLotsTest, EachDayTakesItsEntriesAndTheListsWrap) {
    const auto lots = Info(R"({"EventDrawLotsInfo":{"DrawCount":0}})");
    ASSERT_TRUE(lots);
    const std::vector<std::tuple<int, std::string, std::string>> days{
        {101, "O1", "C1"}, {102, "O2", "C2"}, {103, "O3", "C3"}, {101, "OL", "CL"}, {102, "O1", "C1"}};
    for (size_t day = 0; day < days.size(); ++day) {
        Draw(*lots, 12);
        EXPECT_EQ(lots->m_DrawCount, int(day) + 1);
        EXPECT_EQ(std::tuple(lots->GetCharacterID(), lots->GetOpenDesc(), lots->GetCloseDesc()), days[day])
            << "day " << day + 1;
    }
    EXPECT_FALSE(lots->IsRewardItem());
    EXPECT_EQ(Cards(*lots), std::vector{12});
}

TEST_F(DrawLotsTest, TheBestPrizeFirstDrawnOnTheLastDayStagesItsCardsAndTakesTheLastLines) {
    CPlayer::SetServerTime(DateTime(2030, 5, 7, 12));  // Half a day left.
    struct Case {
        int bestBefore;
        int card;
        bool reroll;
        std::vector<int> cards;
        std::string open;
    };
    // Day 2 in every case; 0 stands for the ordinary card staged.
    const Case cases[]{
        {0, 14, true, {11, 0, 14}, "OL"},  // Rerolled: the reroll card, the staged card, then the prize.
        {0, 14, false, {0, 14}, "OL"},
        {1, 14, true, {11, 14}, "O2"},  // The prize was drawn before: an ordinary day.
        {0, 13, false, {13}, "O2"},
        {0, 21, true, {11}, "O2"},  // A card of another event has no row: only the reroll card is left.
    };
    for (const Case& c : cases) {
        const auto lots =
            Info(Format(R"({{"EventDrawLotsInfo":{{"BestPickCount":{0},"DrawCount":1}}}})", c.bestBefore));
        ASSERT_TRUE(lots);
        Draw(*lots, c.card, c.reroll);
        std::vector<int> cards = Cards(*lots);
        for (size_t i = 0; i < cards.size() && i < c.cards.size(); ++i)
            if (c.cards[i] == 0 && (cards[i] == 12 || cards[i] == 13)) cards[i] = 0;
        EXPECT_EQ(cards, c.cards) << "card " << c.card << " after " << c.bestBefore;
        EXPECT_EQ(lots->GetOpenDesc(), c.open) << "card " << c.card << " after " << c.bestBefore;
        EXPECT_EQ(lots->m_EventDrawLotsRewardDataID, c.card);
    }

    // The last of the ordinary cards is never staged while there is another.
    {
        const auto lots = Info(R"({"EventDrawLotsInfo":{"DrawCount":1}})");
        Draw(*lots, 14);
        std::set<int> staged;
        for (int i = 0; i < 40; ++i) staged.insert(lots->GetRewardTempleteList().front()->ID);
        EXPECT_EQ(staged, (std::set<int>{12}));
    }
    // A single ordinary card is always the one staged.
    {
        LoadRows(TEMPLET_TYPE::DrawLotsRewardTemplet, R"(<Defaults EventGameID="5"/>
            <Row ID="11" Reroll="true"/><Row ID="13" RewardID="0"/><Row ID="14" LastReward="true"/>)");
        const auto lots = Info(R"({"EventDrawLotsInfo":{"DrawCount":1}})");
        Draw(*lots, 14);
        EXPECT_EQ(Cards(*lots), (std::vector{13, 14}));
    }
    LoadRows(TEMPLET_TYPE::DrawLotsRewardTemplet, R"(<Defaults EventGameID="5"/>
        <Row ID="11" Reroll="true"/><Row ID="12" RewardID="0"/><Row ID="13" RewardID="0"/>
        <Row ID="14" LastReward="true"/>)");

    // Two days before the end the prize is an ordinary day's card.
    CPlayer::SetServerTime(DateTime(2030, 5, 6, 0));
    const auto lots = Info(R"({"EventDrawLotsInfo":{"DrawCount":1}})");
    Draw(*lots, 14);
    EXPECT_EQ(lots->BestPickCount(), 1);
    EXPECT_FALSE(lots->IsEndDayEvent());
    EXPECT_EQ(Cards(*lots), std::vector{14});
}
