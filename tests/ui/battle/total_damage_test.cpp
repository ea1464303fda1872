#include <gtest/gtest.h>

#include "battle/flow/dungeon_scene.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "ui/battle/hud_total_damage.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

class TotalDamage : public UITest {
protected:
    std::string Shown() const { return m_Counter->GetNode()->FindByName("Total")->GetComponent<Text>()->GetText(); }

    Handle<CHudTotalDamage> m_Counter =
        Instantiate("CHudTotalDamage", CUIRoot::Instance()->RootRectTransform->GetNode())
            ->GetComponent<CHudTotalDamage>();
};

TEST_F(TotalDamage, CountsUpToEachTotalAndSnapsASmallRest) {
    m_Counter->SetTotalDamage(1000);
    Step(10);
    EXPECT_GT(m_Counter->CurrentTotalDamage, 0);
    EXPECT_LT(m_Counter->CurrentTotalDamage, 1000);
    Step(17);
    EXPECT_EQ(m_Counter->CurrentTotalDamage, 1000);
    EXPECT_EQ(Shown(), "1000");

    // 1 at 2 a second is less than one a frame: it shows at once.
    m_Counter->SetTotalDamage(1);
    EXPECT_EQ(Shown(), "1001");
    Play({"shot total_damage.png"});

    m_Counter->HideTotalDamage();
    EXPECT_FALSE(m_Counter->GetNode()->IsActive());
    m_Counter->SetTotalDamage(300);
    Step(30);
    EXPECT_EQ(Shown(), "300");
}

// A second hit while the first still counts starts a second count-up at its own pace: both push the one count,
// which arrives sooner than either would alone and never passes the total on the way.
TEST_F(TotalDamage, AHitDuringACountUpAddsASecondCountUp) {
    m_Counter->SetTotalDamage(1000);
    Step(12);
    const int atSecondHit = m_Counter->CurrentTotalDamage;
    ASSERT_GT(atSecondHit, 0);
    ASSERT_LT(atSecondHit, 1000);

    m_Counter->SetTotalDamage(1000);
    const int frames = static_cast<int>(CHudTotalDamage::DURATION_MOVE * 60);
    int last = m_Counter->CurrentTotalDamage;
    for (int frame = 1; frame <= frames / 2; ++frame) {
        Step();
        EXPECT_LT(m_Counter->CurrentTotalDamage, 2000) << "frame " << frame;
        EXPECT_GE(m_Counter->CurrentTotalDamage, last) << "frame " << frame;
        EXPECT_EQ(Shown(), std::to_string(m_Counter->CurrentTotalDamage)) << "frame " << frame;
        last = m_Counter->CurrentTotalDamage;
    }
    // The second count-up alone would stand halfway now.
    EXPECT_GT(m_Counter->CurrentTotalDamage, atSecondHit + (2000 - atSecondHit) * 3 / 4);
    Step(6);
    EXPECT_EQ(m_Counter->CurrentTotalDamage, 2000);
    EXPECT_EQ(Shown(), "2000");
}

// A total near the largest the counter holds still counts up, to the total and never past it.
TEST_F(TotalDamage, ALargeTotalCountsUpWithoutOverflowing) {
    constexpr int Large = 2'000'000'000;
    m_Counter->SetTotalDamage(Large);
    Step(10);
    EXPECT_GT(m_Counter->CurrentTotalDamage, 0);
    EXPECT_LT(m_Counter->CurrentTotalDamage, Large);
    Step(20);
    EXPECT_EQ(m_Counter->CurrentTotalDamage, Large);
    EXPECT_EQ(Shown(), std::to_string(Large));
}

// A world boss's finishing blow is the whole total of its action, not one more hit on top.
TEST_F(TotalDamage, AWorldBossFinishReplacesTheTotal) {
    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    m_Counter->SetTotalDamage(20'000);
    Step(30);
    scene->IsUseWorldBossFinishAttack = true;
    m_Counter->SetTotalDamage(50'000);
    Step(30);
    EXPECT_EQ(m_Counter->CurrentTotalDamage, 50'000);
    EXPECT_EQ(Shown(), "50000");
}
