/*
 * Tests the display over a unit's head. The fixture makes a fresh one under the UI root for each
 * test, which drives it through its setters and reads the outcome back from child nodes found by
 * name.
 */
#include <gtest/gtest.h>

#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "ui/battle/head_ui.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

class HeadUI : public UITest {
protected:
    Handle<Image> Bar(std::string_view name) const {
        return m_Head->GetNode()->FindByName(name)->GetComponent<Image>();
    }

    Handle<CHeadUI> m_Head =
        Instantiate("CHeadUI", CUIRoot::Instance()->RootRectTransform->GetNode())->GetComponent<CHeadUI>();
};

TEST_F(HeadUI, HPAndShieldShareTheBarWhenTheyExceedTheMaximum) {
    struct Case {
        int hp, shield;
        bool shieldShown;
        float shieldFill, hpFill;
    };
    // The shield's fill covers HP plus shield: 300 + 200 of 1000 gives 0.5. Once the sum passes
    // the maximum, the sum becomes the scale, so 600 + 600 gives HP 600 / 1200 = 0.5.
    for (const auto& c :
         {Case{600, 600, true, 1, 0.5f}, Case{300, 200, true, 0.5f, 0.3f}, Case{300, 0, false, 0, 0.3f}}) {
        m_Head->SetHP(c.hp, 1000, c.shield);
        EXPECT_EQ(Bar("Shield")->GetNode()->IsActive(), c.shieldShown) << c.hp << " " << c.shield;
        if (c.shieldShown) EXPECT_FLOAT_EQ(Bar("Shield")->FillAmount(), c.shieldFill) << c.hp << " " << c.shield;
        EXPECT_FLOAT_EQ(Bar("HP")->FillAmount(), c.hpFill) << c.hp << " " << c.shield;
    }
    // Zero HP of a zero maximum must read as an empty bar.
    m_Head->SetHP(0, 0, 0);
    EXPECT_FLOAT_EQ(Bar("HP")->FillAmount(), 0);
}

TEST_F(HeadUI, TurnsLeftHideBelowOneAndHidingKeepsTheDisplayActive) {
    m_Head->SetRemainTurnCount(2);
    EXPECT_TRUE(m_Head->GetNode()->FindByName("TurnsLeft")->IsActive());
    m_Head->SetRemainTurnCount(0);
    EXPECT_FALSE(m_Head->GetNode()->FindByName("TurnsLeft")->IsActive());

    m_Head->SetTurnTarget(true, Color::Red, 3);
    m_Head->SetHP(700, 1000, 200);
    m_Head->SetRemainTurnCount(2);
    Play({"seconds 1.2", "shot head_ui.png"});
    m_Head->SetHide(true);
    EXPECT_TRUE(m_Head->IsHide());
    EXPECT_TRUE(m_Head->GetNode()->IsActive());
}
