#include "ui/trust/affinity_window.h"

#include "data/characters/trust_records.h"
#include "engine/scene/node.h"
#include "ui/ui_test.h"

namespace {

using State = CUIAffinityScene::AffinityState;

struct AffinityWindowTest : UITest {
    AffinityWindowTest() {
        row.ActionType = TouchActionType::SWIPE;
        window = Ui().GetUI<CUIAffinityScene>();
        window->Open(0);
        Step();
    }

    CEmotionConnectTemplet row;
    Handle<CUIAffinityScene> window;
};

// Back, the gift and the gauge belong to their own states: the scene's back step leads out only while the hero stands,
// and is used up in every other state without leaving.
TEST_F(AffinityWindowTest, EachStateShowsItsOwnControlsAndBackLeavesOnlyWhileStanding) {
    struct Case {
        State state;
        bool standing;
        bool gauge;
        std::string_view gesture;
    };
    for (const Case& test : {Case{State::ENTER, false, false, ""}, Case{State::READY, false, true, "Swipe"},
                             Case{State::RESULT, false, false, "Swipe"}, Case{State::STAND, true, false, "Swipe"}}) {
        window->InitUI(test.state, Row<CEmotionConnectTemplet>(&row));
        Step();
        EXPECT_EQ(CanReach("CUIAffinityScene/BackButton"), test.standing) << int(test.state);
        EXPECT_EQ(CanReach("CUIAffinityScene/GiftButton"), test.standing) << int(test.state);
        Play({test.gauge ? "wait CUIAffinityScene/Gauge" : "gone CUIAffinityScene/Gauge"});
        // The gesture's name is written when the hero waits for it, and stays until a point starts over.
        const std::string gesture = test.gesture.empty()
                                        ? std::string("gone CUIAffinityScene/Gesture")
                                        : "expect CUIAffinityScene/Gesture " + std::string(test.gesture);
        Play({gesture});
        if (test.standing) continue;
        EXPECT_FALSE(window->OnTopMenuBackStep()) << int(test.state);
        Step();
        EXPECT_TRUE(window->IsOpen) << int(test.state);
    }
}

}  // namespace
