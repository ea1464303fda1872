#include "ui/shop/step_up_package.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "features/shop/model/shop_manager.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int Winter = 7880001;  // steps 7880011, 7880012 and 7880013

struct StepUpPackageTest : LobbyUITest {
    ~StepUpPackageTest() override { CShopManager::Instance()->Release(); }

    static void Bought(int steps) {
        CShopManager::Instance()->Release();
        std::vector<WSProductSimpleData> states;
        for (int step = 0; step < 3; ++step)
            states.push_back({.ProductID = 7880011 + step, .BuyCount = int16_t(step < steps ? 1 : 0)});
        CShopManager::Instance()->SetProductList(states);
    }

    void OpenWindow() {
        Ui().GetUI<CUIStepUpPackageMain>()->Open(Winter);
        Play({"wait CUIStepUpPackageMain/StepList/7880013", "seconds 0.5"});
    }

    static bool Shown(std::string_view path) { return Node::FindAnywhere(path) != nullptr; }

    static float Bar() {
        const auto node = Node::FindAnywhere("CUIStepUpPackageMain/StepBar");
        const auto bar = node ? node->GetComponent<Slider>() : nullptr;
        return bar ? bar->NormalizedValue() : -1;
    }
};

TEST_F(StepUpPackageTest, TheNextStepIsChosenAndTheBarReachesTheMiddleOfTheLastOneBought) {
    const struct {
        int bought;
        const char* chosen;
        float bar;
    } cases[] = {
        // How far along the bar, in canvas units, under steps 280 wide 12 apart.
        {0, "CUIStepUpPackageMain/7880011/Selected", 0.f},
        {1, "CUIStepUpPackageMain/7880012/Selected", 140.f},
        {3, nullptr, 140.f + 2 * 292.f},
    };
    for (const auto& test : cases) {
        Bought(test.bought);
        OpenWindow();
        for (const char* step : {"CUIStepUpPackageMain/7880011/Selected", "CUIStepUpPackageMain/7880012/Selected",
                                 "CUIStepUpPackageMain/7880013/Selected"})
            EXPECT_EQ(Shown(step), test.chosen && std::string_view(step) == test.chosen) << test.bought << " " << step;
        const float width = Node::FindAnywhere("CUIStepUpPackageMain/StepBar")->GetRect()->Size().x;
        ASSERT_GT(width, 0.f);
        EXPECT_NEAR(Bar(), test.bar / width, 1e-4) << test.bought;
        EXPECT_EQ(Shown("CUIStepUpPackageMain/7880011/Complete"), test.bought >= 1);
        EXPECT_EQ(Shown("CUIStepUpPackageMain/7880013/Complete"), test.bought >= 3);
        Ui().GetUI<CUIStepUpPackageMain>()->Close();
        Play({"gone CUIStepUpPackageMain"});
    }
}

}  // namespace
