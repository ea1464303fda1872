#include <gtest/gtest.h>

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
