/*
 * Runs the battle checks on built character prefabs and floating texts, first as they stand and
 * then with one thing spoilt, and expects either no complaints or exactly one that names the
 * fault. The later fixtures go beyond the checks: one takes units from the resource pool and hands
 * them back, the other packs a small scratch content tree and reads the errors that come out. The
 * spoilt characters depend on mount order, since the built art goes in first and a controller held
 * in memory is laid over it.
 */
#include "content/battle_checks.h"

#include "assets/bundle_names.h"
#include "assets/content_test.h"
#include "base/strings.h"
#include "battle/units/character_battle.h"
#include "engine/io/files.h"
#include "presentation/character/character_render.h"
#include "support/engine_test.h"
#include "support/paths.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

/// The generated cast, and a controller of the first hero's that a case may spoil.
class BattleChecksTest : public EngineTest {
protected:
    BattleChecksTest() { Assets::Mount(m_Art); }

    /// The first hero's model, with a controller made on top of its own.
    std::vector<std::string> CheckHero(const std::string& controller, const std::string& objects = "BODY, FACE") {
        // The new controller names the hero's own as its base and holds only the states passed in,
        // so an empty string changes nothing. Repeated calls mount the same path again, and the
        // cases rely on the latest one being found.
        Assets::Mount(
            AssetSource::FromMemory("spoilt", {{"character/pc/2000001/AC_Spoilt.controller",
                                                R"(<Controller base="AC_2000001">)" + controller + "</Controller>"}}));
        const std::string prefab = Files::Read(BuildFolder() / "art/prefabs/character/2000001.xml");
        // Both swaps match literal text, so they depend on the prefab build writing these
        // attributes exactly so. If this one missed, the check would read the hero's own
        // controller and the spoilt state would go unnoticed.
        std::string xml = Replace(prefab, R"(Controller="AC_2000001")", R"(Controller="AC_Spoilt")");
        xml = Replace(xml, R"(m_ObjectList="BODY, SKIN, FACE, HAIR, WEAPON")", "m_ObjectList=\"" + objects + '"');
        return CheckBattleCharacter(Template("2000001.xml", xml));
    }

    // Initialised before the constructor's body runs, although it is declared below it, so the
    // mount there gets an opened folder.
    std::shared_ptr<AssetSource> m_Art = AssetSource::OpenFolder(BuildFolder() / "art");
};

TEST_F(BattleChecksTest, TheGeneratedCastHasAllThatABattleWaitsFor) {
    for (const char* id : {"2000001", "2400016", "3000002", "4000001"}) {
        const std::string file = (BuildFolder() / "art/prefabs/character" / (std::string(id) + ".xml")).string();
        EXPECT_THAT(CheckBattleCharacter(Template(file, Files::Read(file))), IsEmpty()) << id;
    }
}

TEST_F(BattleChecksTest, ACharacterThatWouldHangABattleIsRefused) {
    // Each pair is a state laid over the hero's controller and a part of the complaint it must
    // cause. The Support case has one dark scene start and one end, but the end at 0.1 comes
    // before the start at 0.5, so matching counts are not enough: an end must follow its start.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<State name="Idle" tag="ST_STAND_BLINK"/>)", "its first state needs the tag ST_STAND"},
        {R"(<State name="Approach" tag="ST_STAND"/>)", "the move state Approach needs the tag ST_MOVE"},
        {R"(<State name="BattleEntry"> <Event at="0.5" call="EventSound" arg="SE_Battle_Hit"/> </State>)",
         "the state BattleEntry never raises EventEntryFinish"},
        {R"(<State name="Skill2"> <Event at="0.5" call="EventAttackStart" arg="DMG_SKILL_A"/> </State>)",
         "the skill state Skill2 never raises EventSkillFinish"},
        {R"(<State name="Strike"> <Event at="0.9" call="EventSkillFinish"/> </State>)",
         "the state Strike never raises EventCallStriker"},
        {R"(<State name="Skill3"> <Event at="0.1" call="EventDarkSceneStart" arg="ENEMY, 0.7"/>
                                  <Event at="0.9" call="EventSkillFinish"/> </State>)",
         "the state Skill3 does not end each EventDarkSceneStart"},
        {R"(<State name="Support"> <Event at="0.1" call="EventDarkSceneEnd"/> <Event at="0.5" call="EventDarkSceneStart"/>
                                   <Event at="0.9" call="EventSkillFinish"/> </State>)",
         "the state Support does not end each EventDarkSceneStart"},
        {R"(<State name="Victory"> <Event at="0.9" call="EventSound" arg="SE_Battle_Hit"/> </State>)",
         "the state Victory never raises EventResultFinish"},
        {R"(<State name="ChainReady"> <Event at="0.1" call="EventResetPostponeEvent"/> </State>)",
         "the state ChainReady never raises EventSkillChainReadyFinish"},
        {R"(<State name="ChainReadyEnd"> <Event at="0.1" call="EventSound" arg="SE_Battle_Hit"/> </State>)",
         "the state ChainReadyEnd after ChainReady never raises EventFlushPostponeEvent"},
    };
    // The baseline: with no state changed and only two objects listed the hero passes, so a
    // complaint below comes from the change alone.
    EXPECT_THAT(CheckHero(""), IsEmpty());
    // ElementsAre with one matcher demands exactly one complaint, so a change that also upset a
    // second rule would fail here.
    for (const auto& [change, complaint] : cases)
        EXPECT_THAT(CheckHero(change), ElementsAre(HasSubstr(complaint))) << change;
}

TEST_F(BattleChecksTest, ACharacterWithoutAMaterialWouldNeverFinishDying) {
    // The controller is left as it was and the object list is emptied, which leaves the renderer
    // no material.
    EXPECT_THAT(CheckHero("", ""), ElementsAre(HasSubstr("at least one material")));
}

/// With the interface's templates and theme.
class FloatingTextChecksTest : public ContentTest {};

TEST_F(FloatingTextChecksTest, AFloatingTextMustFadeBackToItsPool) {
    for (const char* text : {"CHudTextDamage", "CHudTextCP"}) {
        const std::string file = SourcePath(std::string("content/ui/battle/") + text + ".xml").string();
        EXPECT_THAT(CheckFloatingTexts(Template(file, Files::Read(file))), IsEmpty()) << text;
    }

    const auto check = [](std::string_view group) {
        return CheckFloatingTexts(Template("CHudTextSpoilt.xml", Format(R"(
            <Box class="CHudText" size="320 48"> <Text field="m_Text"/> {0} </Box>)",
                                                                        group)));
    };
    const std::string pop = R"(<Fade from="1" to="0" duration="0.3"/>)";
    EXPECT_THAT(check(R"(<TweenGroup name="Pop" complete="OnFadeComplete">)" + pop + "</TweenGroup>"), IsEmpty());
    // Three ways to lose the way back: the Pop group without its completion call, the call on a
    // group of another name, and no group at all. The fade itself is the same wherever there is
    // one.
    for (const std::string& spoilt :
         {"<TweenGroup name=\"Pop\">" + pop + "</TweenGroup>",
          "<TweenGroup name=\"Show\" complete=\"OnFadeComplete\">" + pop + "</TweenGroup>", std::string()})
        EXPECT_THAT(check(spoilt), ElementsAre(HasSubstr("OnFadeComplete"))) << spoilt;
}

}  // namespace

namespace {

/// As a battle has them: from the pool, after the download.
class BattleModelsTest : public ContentTest {};

TEST_F(BattleModelsTest, AUnitComesFromThePoolWithItsControllerAndGoesBack) {
    for (const char* model : {"2400001", "3000004", "4000001"}) {
        SCOPED_TRACE(model);
        const Handle<Node> unit = Resources->GetGameObject(RESOURCE_TYPE::RT_CHARACTER, model);
        // An assertion, not an expectation, because the lines below dereference the unit.
        ASSERT_TRUE(unit);
        ASSERT_TRUE(unit->GetComponent<CCharacterBattle>());
        // Pooled objects wait inactive; a battle places them on its field.
        unit->SetParent(Node::Create("Field"), false);
        unit->SetActive(true);
        const Handle<Animator> animator = unit->GetComponent<Animator>();
        ASSERT_TRUE(animator && animator->Controller());
        EXPECT_EQ(animator->Controller()->States.front().Name, "Idle");
        EXPECT_FALSE(unit->GetComponent<CCharacterRender>()->m_MaterialList.empty());

        // Each model has a bundle of its own under the shared prefix, so 2400001 is looked up in
        // the folder of that name as AC_2400001_Lobby.
        const std::string bundle = std::string(BundleNames::Character_PC) + "/" + model;
        const auto lobby = Resources->LoadAsset<AnimatorController>(bundle, std::string("AC_") + model + "_Lobby");
        ASSERT_TRUE(lobby);
        // The lobby's controller must start in the very tag that the battle check refuses for a
        // first state, so the two controllers can't stand in for each other.
        EXPECT_EQ(lobby->States.front().TagHash, AnimatorHash("ST_STAND_BLINK"));
        Resources->ReturnObject(unit, RESOURCE_TYPE::RT_CHARACTER);
    }
}

}  // namespace

namespace {

class SpecialAttackers : public TableTest {
protected:
    ScratchContent Content;
};

TEST_F(SpecialAttackers, ALeaguesAttackerMustBeACharacterWhoseModelIsABattleUnit) {
    // A bare node is enough for this rule: model 555 has a prefab under the character folder,
    // while 777 has none.
    Content.Put("prefabs/character/555.xml", R"(<Node/>)");
    Content.Put("tables/characters/CharacterTemplet.xml", R"(<Table>
        <Row ID="5" ModelID="555"/>
        <Row ID="7" ModelID="777"/>
    </Table>)");
    Content.Put("tables/battle/WorldBossLeagueTemplet.xml", R"(<Table>
        <Row ID="1" AttackerCharacterID="5"/>
        <Row ID="2" AttackerCharacterID="7"/>
        <Row ID="3" AttackerCharacterID="8"/>
        <Row ID="4" AttackerCharacterID="0"/>
        <Row ID="5"/>
    </Table>)");

    const std::vector<std::string> errors = Content.Pack().Errors;
    // Contains lets the pack report other errors about so small a tree without failing the test.
    EXPECT_THAT(errors, testing::Contains(HasSubstr("WorldBossLeagueTemplet.xml:3: the league 2 sends the special "
                                                    "attacker 7, whose model 777 is no battle unit")));
    EXPECT_THAT(errors, testing::Contains(HasSubstr(
                            "WorldBossLeagueTemplet.xml:4: the league 3 sends the special attacker 8, which is no "
                            "character")));
    EXPECT_THAT(errors, testing::Not(testing::Contains(HasSubstr("special attacker 5,"))));
    // The count covers leagues 4 and 5, which no message above names: a complaint about either
    // would make it more than two.
    EXPECT_EQ(std::ranges::count_if(
                  errors, [](const std::string& error) { return error.find("special attacker") != std::string::npos; }),
              2);
}

}  // namespace
