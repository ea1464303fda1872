#include "ui/controls/developer_panels.h"

#include "engine/ui/text.h"
#include "ui/ui_test.h"

namespace {

class FrameRate : public UITest {
protected:
    ~FrameRate() override { CFPSViewer::SetShowFPS(false); }
};

TEST(FrameRateColours, RedBelow25YellowBelow30GreenFromThere) {
    const Color red(1, 0, 0, 1), yellow(1, 235 / 255.0f, 4 / 255.0f, 1), green(0, 1, 0, 1);
    for (const auto& [rate, colour] : {std::pair(24.9f, red), {25.0f, yellow}, {29.99f, yellow}, {30.0f, green}})
        EXPECT_EQ(CFPSViewer::RateColor(rate), colour) << rate;
}

// The rate reads 0 until half a second has been counted, and is then the mean of the frames in it.
TEST_F(FrameRate, TheCounterShowsTheMeanRateOfEachHalfSecond) {
    CFPSViewer::SetShowFPS(true);
    ASSERT_TRUE(CFPSViewer::ShowFPS());
    const Handle<Text> label = CFPSViewer::Instance()->GetNode()->FindByName("Rate")->GetComponent<Text>();
    EXPECT_EQ(label->GetText(), "0.00");
    EXPECT_EQ(label->GetAlignment(), Alignment::UpperLeft);
    Step(40);
    EXPECT_EQ(label->GetText(), "60.00");
    EXPECT_EQ(label->GetColor(), CFPSViewer::RateColor(60));
}

}  // namespace
