#include <gmock/gmock.h>

#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

class BossGauge : public UITest {
protected:
    BossGauge() {
        // m_Gauge is already set here, because member initializers run before the constructor's
        // body.
        m_Gauge->Initialize();
        m_Gauge->GetNode()->SetActive(true);
    }

    /// The fill of each line from the front (line 0) to the back.
    std::vector<float> Fills() const {
        std::vector<float> fills;
        // Lines left over from a boss with more of them stay in HPLines but are inactive, so they
        // are skipped.
        for (const auto& line : m_Gauge->HPLines())
            if (line->GetNode()->IsActive()) fills.push_back(line->FillAmount());
        return fills;
    }
    // An empty result means that the counter is missing or hidden, as it is for a single line.
    std::string Counter() const {
        const auto text = m_Gauge->GetNode()->FindByName("LineCount");
        return text && text->IsActive() ? text->GetComponent<Text>()->GetText() : "";
    }
    /// The index among its siblings of the line that the delayed bar is drawn just behind.
    int DelayIsBehind() const {
        // The bar must come directly before a line in sibling order to count as behind it; -1
        // means that it precedes none of them.
        const auto delay = m_Gauge->GetNode()->FindByName("HPDelay");
        for (size_t i = 0; i < m_Gauge->HPLines().size(); ++i)
            if (m_Gauge->HPLines()[i]->GetNode()->SiblingIndex() == delay->SiblingIndex() + 1) return int(i);
        return -1;
    }

    Handle<CHudBossGauge> m_Gauge =
        Instantiate("CHudBossGauge", CUIRoot::Instance()->RootRectTransform->GetNode())->GetComponent<CHudBossGauge>();
};

using testing::ElementsAre;
using testing::FloatEq;

TEST_F(BossGauge, LinesTakeTheirColoursFromTheBackAndReuseForTheNextBoss) {
    m_Gauge->SetLines(7, 7000);
    m_Gauge->SetHP(7000, 0, 0);
    std::vector<std::string> colours;
    // Walks from the back line to the front. Five colours repeat, so the sixth line from the back
    // starts again with the first colour.
    for (auto it = m_Gauge->HPLines().rbegin(); it != m_Gauge->HPLines().rend(); ++it)
        colours.push_back((*it)->GetColor().ToHexRgb());
    EXPECT_THAT(colours, ElementsAre("D62309", "F38528", "0EB044", "95BCFC", "9553FD", "D62309", "F38528"));
    EXPECT_EQ(Counter(), "x7");

    m_Gauge->SetLines(1, 500);
    m_Gauge->SetHP(500, 0, 0);
    EXPECT_EQ(m_Gauge->HPLines().size(), 7u);
    EXPECT_THAT(Fills(), ElementsAre(1));
    EXPECT_EQ(m_Gauge->HPLines()[0]->GetColor().ToHexRgb(), "D62309");
    EXPECT_EQ(Counter(), "");
}

TEST_F(BossGauge, AHitAcrossTwoBordersEmptiesTheLinesOnTheWayAndAHealRefills) {
    m_Gauge->SetLines(4, 4000);
    m_Gauge->SetHP(4000, 0, 0);
    EXPECT_EQ(DelayIsBehind(), 0);

    m_Gauge->SetHP(1500, 0, 0);
    EXPECT_EQ(m_Gauge->CurrentHPIndex, 2);
    EXPECT_THAT(Fills(), ElementsAre(0, 0, FloatEq(0.5f), 1));
    EXPECT_EQ(DelayIsBehind(), 2);
    EXPECT_EQ(Counter(), "x2");

    m_Gauge->SetHP(2500, 0, 0);
    EXPECT_EQ(m_Gauge->CurrentHPIndex, 1);
    EXPECT_THAT(Fills(), ElementsAre(0, FloatEq(0.5f), 1, 1));
    EXPECT_EQ(DelayIsBehind(), 1);
    EXPECT_EQ(Counter(), "x3");
}

TEST_F(BossGauge, AHugeBossAndEmptyDivisorsStayInRange) {
    // A boss of 700 x 5,000,000 HP in seven lines: the top of the front line is beyond 32 bits.
    m_Gauge->SetLines(7, 700LL * 5'000'000);
    m_Gauge->SetHP(1'800'000'000, 0, 0);
    EXPECT_EQ(m_Gauge->CurrentHPIndex, 3);
    EXPECT_THAT(Fills(), ElementsAre(0, 0, 0, FloatEq(0.6f), 1, 1, 1));
    EXPECT_EQ(Counter(), "x4");

    // From here the line count and the maxima of shield, weak point and rage are all zero. The
    // health per line becomes 0, and the rage and weak point displays are hidden.
    m_Gauge->SetLines(0, 1000);
    EXPECT_EQ(m_Gauge->MaxHPPerLine(), 0);
    m_Gauge->SetHP(10, 5, 0);
    m_Gauge->SetWG(3, 0);
    m_Gauge->SetRage(RAGE_TRIGGER_TYPE::HP_RATE, 300, 10, 0, true);
    EXPECT_FALSE(m_Gauge->GetNode()->FindByName("Rage")->IsActive());
    EXPECT_FALSE(m_Gauge->GetNode()->FindByName("WeakPoint")->IsActive());
}

// Outside a guild raid the health is written but stays hidden.
TEST_F(BossGauge, TheGuildRaidHealthShowsOnlyWhereTheSetUpShowsIt) {
    m_Gauge->SetGuildRiadHPString(300, 1000);
    const Handle<Node> text = m_Gauge->GetNode()->FindByName("m_GuildRaidHPText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetComponent<Text>()->GetText(), "300/1000");
    EXPECT_FALSE(text->IsActive());
}

TEST_F(BossGauge, TheRageNoticeAndItsText) {
    m_Gauge->SetLines(1, 1000);
    m_Gauge->SetRageStatus(RAGE_STATUS::NORMAL, 0);
    m_Gauge->SetRage(RAGE_TRIGGER_TYPE::HP_RATE, 300, 250, 1000, true);
    const auto text = [&](std::string_view name) {
        return m_Gauge->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    };
    // The current value is 250 of 1000, so 25%. The trigger of 300 is in thousandths: rage comes
    // at 30% health left, which is 70% lost.
    EXPECT_EQ(text("RageText"), "25% / 70%");
    EXPECT_THAT(text("RageNoticeText"), testing::HasSubstr("30"));
    EXPECT_TRUE(m_Gauge->GetNode()->FindByName("RageNotice")->IsActive());

    m_Gauge->SetRageStatus(RAGE_STATUS::RAGE, 3);
    EXPECT_FALSE(m_Gauge->GetNode()->FindByName("RageNotice")->IsActive());
    m_Gauge->SetRage(RAGE_TRIGGER_TYPE::LOSE_HP_VALUE, 1, 200, 500, true);
    EXPECT_EQ(text("RageText"), "200 / 500");
    // For a trigger by lost health the notice gives what is still missing: 500 - 200 = 300.
    EXPECT_THAT(text("RageNoticeText"), testing::HasSubstr("300"));
    m_Gauge->SetWG(2, 5);
    EXPECT_EQ(text("WeakPointText"), "2 / 5");

    m_Gauge->SetLines(4, 4000);
    m_Gauge->SetHP(4000, 0, 0);
    m_Gauge->SetHP(2300, 120, 200);
    m_Gauge->StartTweenHPGauge();
    m_Gauge->Show();
    Play({"seconds 1.2", "shot boss_gauge.png"});
}

TEST_F(BossGauge, WithAShieldOnlyItsDelayedBarPlays) {
    m_Gauge->SetLines(1, 1000);
    m_Gauge->SetHP(600, 50, 100);
    const auto shieldDelay = m_Gauge->GetNode()->FindByName("ShieldDelay")->GetComponent<Image>();
    const auto hpDelay = m_Gauge->GetNode()->FindByName("HPDelay")->GetComponent<Image>();
    m_Gauge->StartTweenHPGauge();
    Step(60);
    // The shield is 50 of 100. The health bar's delayed part stays at 1, although health is
    // already at 600 of 1000.
    EXPECT_FLOAT_EQ(shieldDelay->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(hpDelay->FillAmount(), 1);

    // With the shield gone, the next tween moves the delayed health bar, down to 600 / 1000.
    m_Gauge->SetHP(600, 0, 100);
    m_Gauge->StartTweenHPGauge();
    Step(60);
    EXPECT_FLOAT_EQ(hpDelay->FillAmount(), 0.6f);
}
