/*
 * Sends events and review requests through CEventLogManager and compares the text of the calls
 * that the local analytics and store review services recorded. Events are given either as
 * alternating names and values or as named pairs, while a review runs to its end as a sequence of
 * request and launch.
 */
#include "scenes/event_log_manager.h"

#include "base/format.h"
#include "engine/log.h"
#include "engine/services/reporting.h"
#include "support/engine_test.h"

#include <algorithm>

namespace {

class EventLog : public EngineTest {
protected:
    std::vector<std::string> Calls() const {
        const auto& calls = GetSystem<LocalAnalytics>().Calls();
        return {calls.begin(), calls.end()};
    }
};

TEST_F(EventLog, OnlyDoublesAndLongNumbersStayNumbersForAnalytics) {
    // The attribution call quotes every value. In LogEvent the plain int is quoted while the
    // int64_t and the double stay bare, so the cast on 4 decides its form.
    CEventLogManager::Event("char_levelup", {"CharID", 2000009, "PrevLv", int64_t(4), "Rate", 0.5});
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           R"(LogAttribution char_levelup CharID="2000009" PrevLv="4" Rate="0.5")",
                           R"(LogEvent char_levelup CharID="2000009" PrevLv=4 Rate=0.5)",
                       }));
}

TEST_F(EventLog, ANameWithoutAValueIsDropped) {
    CEventLogManager::Event("ItemEnchant", {"ItemID", 7, "PrevLv"});
    EXPECT_EQ(Calls().back(), R"(LogEvent ItemEnchant ItemID="7")");
}

TEST_F(EventLog, NamedValuesKeepTheirOrderAndABareEventHasNone) {
    // The uint8_t must come out as the digit 2, not as a character.
    CEventLogManager::Event({{"Num", uint8_t(2)}, {"CharList", std::string("1:10,2:0")}}, "deck");
    CEventLogManager::Event("Land_lobby");
    const auto calls = Calls();
    EXPECT_NE(std::ranges::find(calls, R"(LogEvent deck Num="2" CharList="1:10,2:0")"), calls.end());
    EXPECT_EQ(calls.back(), "LogEvent Land_lobby");
}

TEST_F(EventLog, TheReviewAsksAndThenLaunchesWithWhatTheStoreGave) {
    LogCapture log;
    // The queued answer "flow-7" has to reappear as the argument of Launch.
    GetSystem<LocalStoreReview>().AnswerNext("Request", ServiceResult::Success("flow-7"));
    ASSERT_TRUE(RunToEnd(CEventLogManager::Review()));
    const auto& calls = GetSystem<LocalStoreReview>().Calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.end()),
              (std::vector<std::string>{"Request", "Launch flow-7"}));
    EXPECT_TRUE(log.Contains("review end!"));
}

TEST_F(EventLog, AFailedReviewStepLogsItsCodeAndGoesNoFurther) {
    struct Case {
        const char* failing;
        int code;
        const char* lastCall;
    };
    // A failed request means no launch at all; a failed launch has already been recorded. Both
    // steps log their code under the same text.
    for (const Case& c : {Case{"Request", 3, "Request"}, Case{"Launch", 5, "Launch review"}}) {
        SCOPED_TRACE(c.failing);
        // A fresh capture each round keeps the first round's lines out of the second's checks.
        LogCapture log;
        GetSystem<LocalStoreReview>().FailNext(c.failing, c.code);
        ASSERT_TRUE(RunToEnd(CEventLogManager::Review()));
        EXPECT_EQ(GetSystem<LocalStoreReview>().Calls().back(), c.lastCall);
        EXPECT_TRUE(log.Contains(Format("requestFlowOperation:{0}", c.code)));
        EXPECT_FALSE(log.Contains("review end!"));
    }
}

}  // namespace
