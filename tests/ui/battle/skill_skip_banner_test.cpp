/*
 * Opens the skill banner for either side and checks its mirroring, its text, the time it stays up
 * and the pictures it keeps. The fixture loads two skill rows, instantiates the banner and runs
 * one frame; the tests then call Open, which picks side, hero and skill together.
 */
#include "ui/battle/skill_skip_banner.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/template/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "ui/controls/character_pictures.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

constexpr int FireHero = 2000001;

class SkillSkipBanner : public UITest {
protected:
    SkillSkipBanner() {
        // Only 1102 has a SkipNameID, so 1101 exercises the fallback to NameID.
        LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(
            <Row ID="1101" NameID="SKILL_1101_NAME"/> <Row ID="1102" NameID="SKILL_1102_NAME" SkipNameID="SKILL_1102_SKIP"/>)");
        m_Banner = Instantiate("CUIHudSkillSkipPopup", CUIRoot::Instance()->RootRectTransform->GetNode())
                       ->GetComponent<CUIHudSkillSkipPopup>();
        Step();
    }

    float ScaleOf(std::string_view name) const { return m_Banner->GetNode()->FindByName(name)->LocalScale().x; }
    std::string Name() const {
        return m_Banner->GetNode()->FindByName("m_SkillNameText")->GetComponent<Text>()->GetText();
    }

    Handle<CUIHudSkillSkipPopup> m_Banner;
};

TEST_F(SkillSkipBanner, AnEnemysBannerIsMirroredAndASkillWithoutASkipNameShowsItsOwn) {
    m_Banner->Open(TEAM_TYPE::ENEMY, FireHero, 1102);
    EXPECT_TRUE(m_Banner->GetNode()->IsActive());
    EXPECT_EQ(ScaleOf("m_RootRectTransform"), -1);
    // The text is flipped as well as the root: under a mirrored parent, -1 times -1 gives 1, which
    // keeps the letters readable.
    EXPECT_EQ(ScaleOf("m_TextRectTransform"), -1);
    EXPECT_EQ(Name(), GetML("SKILL_1102_SKIP"));

    // Opened again while still showing, so both scales must be set back to 1, not just left alone.
    m_Banner->Open(TEAM_TYPE::USER, FireHero, 1101);
    EXPECT_EQ(ScaleOf("m_RootRectTransform"), 1);
    EXPECT_EQ(ScaleOf("m_TextRectTransform"), 1);
    EXPECT_EQ(Name(), GetML("SKILL_1101_NAME"));

    Play({"seconds 1.1"});
    EXPECT_TRUE(m_Banner->GetNode()->IsActive());
    // The banner hides itself: still up after 1.1 s, gone by about 1.4 s from the last Open.
    Play({"seconds 0.3"});
    EXPECT_FALSE(m_Banner->GetNode()->IsActive());
}

// One illustration a character, made once and kept; only the glow of the character's element shows.
TEST_F(SkillSkipBanner, EachCharacterKeepsOneIllustrationAndTheGlowOfItsElement) {
    m_Banner->Open(TEAM_TYPE::USER, FireHero, 1101);
    const Handle<CUIIllust> first = m_Banner->GetIllust(FireHero);
    // Stops here on a null handle, since two nulls would pass the equality check below.
    ASSERT_TRUE(first);
    EXPECT_EQ(m_Banner->GetIllust(FireHero), first);
    const Handle<CUIIllust> other = m_Banner->GetIllust(2000006);
    EXPECT_NE(other, first);
    EXPECT_EQ(m_Banner->GetIllust(2000006), other);

    std::string glows;
    for (int n = 1; n <= 5; ++n)
        glows += m_Banner->GetNode()->FindByName("Glow" + std::to_string(n))->IsActive() ? '*' : '.';
    // Position n stands for Glow n, so only Glow3 is on; asking for another hero's illustration
    // has not changed it.
    EXPECT_EQ(glows, "..*..") << "fire";
}

}  // namespace
