/*
 * Checks the scrolling lists that show a character's skills, a stage's enemies and immunities to
 * buffs, along with where a skill's tooltip stands. Lists are instantiated from templates under
 * the UI root, filled through SetData and then read back from their cells' nodes. The skill texts
 * and tooltip positions come from static functions and need no list. The last case switches the
 * global language and must put English back, because other cases compare English text.
 */
#include "ui/lists/character_info_lists.h"
#include "battle/rules/skill.h"
#include "data/table_test.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "foundation/language.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/layout_groups.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/ui_test.h"

namespace character_info_lists {

constexpr int Hero = 2000001;

class CharacterInfoLists : public UITest {
protected:
    // The component is looked up on the template's root node, so T has to sit there and not on a
    // child. One step is run before the list is handed out to be filled.
    template <class T>
    Handle<T> NewList(std::string_view name, Vec2 place = {0, 0}) {
        const Handle<Node> node = Instantiate(name, CUIRoot::Instance()->RootRectTransform->GetNode());
        node->GetRect()->SetAnchoredPosition(place);
        Step();
        return node->GetComponent<T>();
    }

    // The skill is initialized with a plain pointer to its owner, so the cases keep the character
    // in a local that outlives the skill.
    static Shared<CSkill> SkillOf(const CCharacterData& owner, int id, int level) {
        const auto skill = MakeShared<CSkill>();
        skill->SetID(id);
        skill->Initialize(&owner, level);
        return skill;
    }

    // The hero's id and level 12 stand in for any enemy, since the cases here turn on the type and
    // on whether the level is hidden.
    static Shared<CUIMonsterSlotData> Enemy(CHARACTER_TYPE type, bool questionMark = false) {
        return MakeShared<CUIMonsterSlotData>(Hero, 12, type, false, 0, questionMark);
    }
};

TEST_F(CharacterInfoLists, ASkillTellsWhatItGivesAndCostsInOrder) {
    const Shared<CCharacterData> hero = CCharacterInventory::CreateTempCharacterData(Hero);
    // The parts are joined by two spaces, and a part with nothing to tell is left out: 1101 has no
    // cooldown, so its AP is followed directly by its break.
    EXPECT_EQ(CUISkillInfoScrollCell::InfoText(*SkillOf(*hero, 1102, 1)), "AP +25  Cooldown 3 turns  Break 2");
    EXPECT_EQ(CUISkillInfoScrollCell::InfoText(*SkillOf(*hero, 1101, 1)), "AP +20  Break 1");
    // Only a monster tells how long its skill waits before the first use.
    EXPECT_EQ(CUISkillInfoScrollCell::InfoText(*SkillOf(*hero, 1103, 1)), "AP +30  Cooldown 5 turns  Break 3");
    const Shared<CCharacterData> monster = CCharacterInventory::CreateTempCharacterData(3000001);
    EXPECT_EQ(CUISkillInfoScrollCell::InfoText(*SkillOf(*monster, 30012, 1)), "Cooldown 3 turns\nReady after 1 turns");
}

// A 64-unit icon and a 300 by 200 tooltip: the tooltip stands 202 to the side nearer the middle, level with the icon's
// middle, and a burst skill's at the canvas's middle height; near an edge of a 720-high canvas it moves 20 inside.
TEST(SkillInfoTooltip, StandsBesideItsIconTowardsTheMiddleAndInsideTheScreen) {
    const Vec2 icon{64, 64}, tip{300, 200};
    struct Case {
        Vec2 at;
        bool burst;
        Vec2 placed;
    };
    // The 202 is half the icon, the gap and half the tooltip: 32 + 20 + 150. So an icon at 100
    // puts the tooltip at 100 - 202 = -102. The height moves by half the tooltip less half the
    // icon, 100 - 32 = 68, which takes 50 to -18.
    for (const auto& [at, burst, placed] :
         {Case{{100, 50}, false, {-102, -18}}, Case{{-100, -50}, false, {102, 18}}, Case{{100, 50}, true, {-102, 0}}}) {
        const Vec2 got = CUISkillInfoScrollCell::TooltipBesideIcon(at, icon, tip, burst);
        EXPECT_FLOAT_EQ(got.x, placed.x) << at.x << burst;
        EXPECT_FLOAT_EQ(got.y, placed.y) << at.x << burst;
    }
    // The canvas reaches 360 either way from its middle. A tooltip at 300 with a half height of
    // 100 ends at 400, which is 40 too far, and with the margin of 20 it moves by -60. The
    // mirrored position moves by 60, and one at the middle stays.
    EXPECT_FLOAT_EQ(CUISkillInfoScrollCell::TooltipShiftInside(300, 100, 720), -(300 + 100 - 360 + 20));
    EXPECT_FLOAT_EQ(CUISkillInfoScrollCell::TooltipShiftInside(-300, 100, 720), -360 + 400 + 20);
    EXPECT_FLOAT_EQ(CUISkillInfoScrollCell::TooltipShiftInside(0, 100, 720), 0);
}

TEST_F(CharacterInfoLists, ALoneBossStandsLargeInTheMiddleAndARowStandsSmaller) {
    const auto list = NewList<CUIMonsterScrollView>("CUIMonsterScrollView");
    const Handle<CUIGridLayoutGroup> grid = list->GetNode()->GetComponentInChildren<CUIGridLayoutGroup>();
    // The cells are fetched again on each call, so the scale read belongs to the cells of the
    // latest SetData.
    const auto scaleOfFirst = [&] {
        const auto cells = list->GetNode()->GetComponentsInChildren<CUIMonsterScrollViewCell>(false);
        return cells.at(0)->GetNode()->FindByName("m_ThumbnailParent")->LocalScale();
    };
    list->SetData(std::vector{Enemy(CHARACTER_TYPE::CT_BOSS_MONSTER)});
    EXPECT_EQ(grid->ChildAlignment(), Alignment::MiddleCenter);
    EXPECT_EQ(scaleOfFirst(), Vec3(1));

    // A single enemy is not enough for the large layout: this one is alone too, but not of the
    // boss type, so it gets the row's alignment and scale.
    list->SetData(std::vector{Enemy(CHARACTER_TYPE::CT_NAMED_MONSTER)});
    EXPECT_EQ(grid->ChildAlignment(), Alignment::UpperLeft);
    EXPECT_EQ(scaleOfFirst(), Vec3(0.74f));

    // A boss with company loses the middle place as well. Its level is hidden, which the thumbnail
    // and the info click below rely on.
    list->SetData(std::vector{Enemy(CHARACTER_TYPE::CT_BOSS_MONSTER, true), Enemy(CHARACTER_TYPE::CT_MONSTER)});
    Step();
    EXPECT_EQ(grid->ChildAlignment(), Alignment::UpperLeft);
    const auto thumbnail = list->GetNode()->GetComponentInChildren<CUICharacterThumbnail>();
    EXPECT_EQ(thumbnail->GetNode()->FindByName("m_LevelText")->GetComponent<Text>()->GetText(), "???");
    // Nothing is told of an enemy whose level is hidden, and the toast that says so goes by itself.
    list->GetNode()->GetComponentsInChildren<CUIMonsterScrollViewCell>(false).at(0)->OnClickInfo();
    Play({"wait CUIMessageBox", "gone CUICharacterInfoPopup", "seconds 2.5", "gone CUIMessageBox"});
    list->Release();
}

// A debuff is tinted red and any other kind blue; a kind without an icon shows its name alone.
TEST_F(CharacterInfoLists, AnImmunityIsTintedByItsKindAndWithoutAnIconShowsOnlyItsName) {
    // The rows cover the three outcomes: 1 has an icon and is no debuff, 3 has an icon and is one,
    // 9 has no icon.
    LoadRows(TEMPLET_TYPE::BuffToolTipTemplet, R"(<Row ID="1" IconName="IC_Buff_Heal" NameID="BUFF_TIP_HEAL_NAME"/>
        <Row ID="3" IconName="IC_Debuff_Burn" NameID="BUFF_TIP_BURN_NAME" IsDebuff="true"/>
        <Row ID="9" NameID="BUFF_TIP_REVIVE_NAME"/>)");
    const auto list = NewList<CUICharacterImmuneInfoScrollView>("CUICharacterImmuneInfoScrollView");
    list->SetData(std::vector{1, 3, 9});
    Step();
    const auto cells = list->GetNode()->GetComponentsInChildren<CUICharacterImmuneInfoScrollCell>(false);
    ASSERT_EQ(cells.size(), 3u);
    struct Case {
        const char* name;
        bool icon;
        uint32_t tint;
    };
    // The tints are written as RGBA. The 0 of the last entry is never compared, because the colour
    // is checked only where an icon is expected.
    const Case cases[] = {{"BUFF_TIP_HEAL_NAME", true, 0x5ADEFFFF},
                          {"BUFF_TIP_BURN_NAME", true, 0xFD3875FF},
                          {"BUFF_TIP_REVIVE_NAME", false, 0}};
    for (size_t i = 0; i < cells.size(); ++i) {
        const Handle<Node> icon = cells[i]->GetNode()->FindByName("m_IconImage");
        EXPECT_EQ(cells[i]->GetNode()->FindByName("m_NameText")->GetComponent<Text>()->GetText(), GetML(cases[i].name));
        EXPECT_EQ(icon->IsActive(), cases[i].icon) << cases[i].name;
        if (cases[i].icon) EXPECT_EQ(icon->GetComponent<Image>()->GetColor(), CUtilUI::HexToColor(cases[i].tint));
    }
    list->Release();
}

// With TELVARAN_SHOTS set, leaves a hero's skills and a row of enemies in each of three languages to look at.
TEST_F(CharacterInfoLists, ASheetOfSkillsAndEnemiesInThreeLanguages) {
    const Shared<CCharacterData> hero = CCharacterInventory::CreateTempCharacterData(Hero);
    // The two lists are placed left and right of the middle so that one picture can hold both.
    const auto skills = NewList<CUISkillInfoScrollView>("CUISkillInfoScrollView", {-300, 0});
    const auto enemies = NewList<CUIMonsterScrollViewV2>("CUIMonsterScrollViewV2", {340, 0});
    enemies->SetData(std::vector{Enemy(CHARACTER_TYPE::CT_MONSTER), Enemy(CHARACTER_TYPE::CT_BOSS_MONSTER)});
    for (const auto [language, shot] : {std::pair{COption::LANGUAGE_TYPE::ENGLISH, "shot character_info_en.png"},
                                        {COption::LANGUAGE_TYPE::KOREAN, "shot character_info_ko.png"},
                                        {COption::LANGUAGE_TYPE::FRENCH, "shot character_info_fr.png"}}) {
        COption::SetLanguageType(language);
        // The skills are set again in every round, after the language has changed, because their
        // cells' texts are put together from the language current at that time. The enemies are
        // filled once, before the loop.
        Ui().ChangeLanguageText();
        skills->SetData(std::vector{SkillOf(*hero, 1101, 1), SkillOf(*hero, 1102, 3)});
        Step(2);
        Play({shot});
    }
    // The language is a global option that would outlast this case and change the texts other
    // cases compare.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    enemies->Release();
}

}  // namespace character_info_lists
