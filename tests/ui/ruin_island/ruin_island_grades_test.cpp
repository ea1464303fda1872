#include "data/config/game_config_tables.h"
#include "engine/io/preferences.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "ui/controls/tween.h"
#include "ui/ruin_island/ruin_island_main.h"
#include "ui/ruin_island/ruin_island_state_test.h"

namespace {

/// A new player's island at grade 1, with grade 2 open to move to, and the main window over it.
struct RuinIslandGradesTest : RuinIslandStateTest {
    RuinIslandGradesTest() : RuinIslandStateTest("island-two-grades") {
        Ui().GetUI<CUIRuinIsland>()->Open();
        Play({"wait CUIRuinIsland/ChangeGrade", "seconds 0.5"});
    }
};

TEST_F(RuinIslandGradesTest, ThePickerStaysWithinTheOpenGradesAndMovesOnlyToAnother) {
    Play({"tap CUIRuinIsland/ChangeGrade", "wait GradeToolTip/SelectedGrade",
          "expect GradeToolTip/SelectedGrade \"Grade 1\"", "tap GradeToolTip/Front", "tap GradeToolTip/Front",
          "expect GradeToolTip/SelectedGrade \"Grade 2\"", "tap GradeToolTip/Back", "tap GradeToolTip/Back",
          "tap GradeToolTip/Back", "expect GradeToolTip/SelectedGrade \"Grade 1\"",
          "tap GradeToolTip/ChangeGradeButton"});
    ExpectToast("The island is at that grade already.");

    Play({"tap GradeToolTip/Front", "tap GradeToolTip/ChangeGradeButton", "wait GradeConfirm/GradeTitle",
          "expect GradeConfirm/GradeTitle \"Move the island to grade 2?\"",
          "expect GradeConfirm/GradeCount \"Changes left today: 3/3\"", "tap GradeConfirm/ConfirmChange"});
    ExpectToast("The island is now at grade 2.");
    EXPECT_EQ(Island().m_CurGrade, 2);
    EXPECT_EQ(Island().m_RemainChangeGradeCount, 2);
    Play({"expect CUIRuinIsland/Grade \"Grade 2\""});

    // With no change left the panel still opens and says so, and its change goes nowhere.
    Island().m_RemainChangeGradeCount = 0;
    Play({"tap CUIRuinIsland/ChangeGrade", "wait GradeToolTip/SelectedGrade", "tap GradeToolTip/Back",
          "tap GradeToolTip/ChangeGradeButton", "wait GradeConfirm/GradeTitle",
          "expect GradeConfirm/GradeCount \"Changes left today: 0/3\"", "tap GradeConfirm/ConfirmChange"});
    ExpectToast("No grade changes are left today.");
    EXPECT_EQ(Island().m_CurGrade, 2);
}

// The start shows its effect over the locked windows for the length of its animation, then sends the team and puts
// the start button away; a start that the server refuses ends the same way, with the windows given back.
TEST_F(RuinIslandGradesTest, AStartPlaysItsEffectOverLockedWindowsAndEndsTheSameWhenRefused) {
    const Handle<CUIRuinIsland> window = Ui().FindOpen<CUIRuinIsland>();
    ASSERT_TRUE(window);
    const Handle<Node> effect = Node::FindAnywhere("CUIRuinIsland/StartEffect", true);
    const Handle<Node> start = Node::FindAnywhere("CUIRuinIsland/ExploreButton", true);
    ASSERT_TRUE(effect && start);
    const auto expectStart = [&](const std::function<void()>& send, std::vector<std::string>* logged) {
        start->SetActive(true);
        send();
        EXPECT_TRUE(StepUntil([&] { return effect->IsActive(); }, logged));
        int frames = 0;
        StepUntil([&] { return ++frames > 54; }, logged);
        EXPECT_TRUE(effect->IsActive()) << "the animation lasts 1.2 s";
        EXPECT_TRUE(window->IsLocked());
        EXPECT_TRUE(StepUntil([&] { return !effect->IsActive() && !window->IsLocked(); }, logged));
        EXPECT_TRUE(StepUntil([&] { return !start->IsActive(); }, logged));
    };

    expectStart(
        [&] {
            Play({"tap CUIRuinIsland/ExploreButton", "wait CUIRuinIslandExplorerPopup/Auto", "seconds 0.5",
                  "tap CUIRuinIslandExplorerPopup/Auto", "tap CUIRuinIslandExplorerPopup/Start"});
        },
        nullptr);
    EXPECT_EQ(Island().m_ExplorationCharUIDList.size(), 3U);
    EXPECT_TRUE(Island().m_IsPlayExploration);

    // A team of nobody is refused.
    std::vector<std::string> logged;
    expectStart([&] { Ui().Notify(IEventType::RUIN_ISLAND_EXPLORATION_START, {std::vector<int64_t>{}}); }, &logged);
    EXPECT_EQ(logged, std::vector<std::string>{
                          "an error was logged: Request CWebRES_ExplorationSpotStart Error !!! - Code : 900002"});
    EXPECT_EQ(Island().m_ExplorationCharUIDList.size(), 3U);
}

// The weather's effect plays by itself only while the device has not seen it, for the duration of its particles.
TEST_F(RuinIslandGradesTest, TheWeathersEffectPlaysForItsParticlesOnTheFirstVisitOnly) {
    using enum CEnums::EXPLORATION_WEATHER_TYPE;
    const std::map<CEnums::EXPLORATION_WEATHER_TYPE, std::string> names = {{WT_EARTHQUAKE, "Earthquake"},
                                                                           {WT_TORNADO, "Tornado"},
                                                                           {WT_HEATWAVE, "Heatwave"},
                                                                           {WT_SUNNY, "Sunny"},
                                                                           {WT_DARK, "Dark"}};
    ASSERT_TRUE(names.contains(Island().m_CurWeatherType));
    const Handle<Node> effect = Node::FindAnywhere("WeatherEffects/" + names.at(Island().m_CurWeatherType), true);
    ASSERT_TRUE(effect);
    const float seconds = effect->GetComponent<ParticleSystem>()->Duration;
    const auto playsFor = [&] {
        int frames = 0;
        EXPECT_TRUE(StepUntil([&] {
            ++frames;
            return !effect->IsActive();
        }));
        return frames / 60.0f;
    };
    // The window has shown it once already.
    EXPECT_TRUE(StepUntil([&] { return !effect->IsActive(); }));
    EXPECT_TRUE(Preferences().HasKey(CRuinIslandData::m_FirstWeatherEffectKey));
    Ui().Notify(IEventType::RUIN_ISLAND_SET_INFO);
    Step(2);
    EXPECT_FALSE(effect->IsActive()) << "seen already";

    Preferences().DeleteKey(CRuinIslandData::m_FirstWeatherEffectKey);
    Ui().Notify(IEventType::RUIN_ISLAND_SET_INFO);
    Step(2);
    EXPECT_TRUE(effect->IsActive());
    EXPECT_TRUE(Preferences().HasKey(CRuinIslandData::m_FirstWeatherEffectKey));
    EXPECT_NEAR(playsFor(), seconds, 0.1f);
}

// The gauge glows until a main boss of the grade falls, and only on an island of more than one grade; once one has
// fallen, the grade can no longer be changed and the button says why.
TEST_F(RuinIslandGradesTest, TheGaugeGlowsUntilAMainBossFallsAndThenTheGradeStays) {
    const Handle<Node> glow = Node::FindAnywhere("CUIRuinIsland/GaugeFade", true);
    ASSERT_TRUE(glow && glow->GetComponent<CTweenFade>());
    ASSERT_GT(Island().m_MaxGrade, 1);
    EXPECT_TRUE(glow->IsActive());
    EXPECT_TRUE(glow->GetComponent<CTweenFade>()->IsPlaying());

    const int maxGrade = Island().m_MaxGrade;
    Island().m_MaxGrade = 1;
    Ui().Notify(IEventType::RUIN_ISLAND_SET_PROGRESS);
    Step(2);
    EXPECT_FALSE(glow->IsActive()) << "a single grade";

    Island().m_MaxGrade = maxGrade;
    Island().m_CurProgress = 1;
    Ui().Notify(IEventType::RUIN_ISLAND_SET_PROGRESS);
    Step(2);
    EXPECT_FALSE(glow->IsActive()) << "a main boss has fallen";
    Play({"tap CUIRuinIsland/ChangeGrade"});
    ExpectToast(GetML("SYS_EXPLORATION_GRADE_CHANGE_WARNNING"));
    EXPECT_FALSE(Node::FindAnywhere("GradeToolTip/SelectedGrade", false)) << "the picker stays shut";
}

// A boss's warning plays its effect, and names the boss only when it is given a name. The weather's tool tip leads
// with its own line under the weather and the grade; the top bar's try count opens the sale of one more try.
TEST_F(RuinIslandGradesTest, TheWarningNamesOnlyANamedBossAndTheWeatherAndTriesOpenTheirPanels) {
    struct Case {
        EventArgs args;
        std::string told;
    };
    for (const Case& c : {Case{{}, ""}, Case{{std::string("Stonejaw")}, "Stonejaw"}}) {
        SCOPED_TRACE(c.told);
        Ui().Notify(IEventType::RUIN_ISLAND_WEANING_PRODUCTION, c.args);
        Play({"wait CUIRuinIsland/Warning", "gone CUIRuinIsland/Warning"});
        if (c.told.empty())
            Play({"gone CUIMessageBox"});
        else
            ExpectToast(GetML("SYS_EXPLORATION_WARNING_NAME", c.told));
    }

    const std::string weather = GetML(CSystemString::EXPLORATION_WEATHER_TYPENAMES[Island().m_CurWeatherType]) + " (" +
                                GetML("SYS_EXPLORATION_TOOLTIP_GRADE_INFO", Island().m_CurGrade) + ")";
    Play({"tap CUIRuinIsland/Weather", "wait WeatherToolTip/Title",
          "expect WeatherToolTip/Title \"" + GetML("SYS_EXPLORATION_WEATHER_INFO", weather) + "\""});
    std::vector<std::string> lines;
    for (const Handle<Node>& line : Node::FindAnywhere("WeatherToolTip/Lines", true)->Children())
        if (line->IsActive()) lines.push_back(line->GetComponent<Text>()->GetText());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), GetML("SYS_EXPLORATION_WEATHER_INFO_DESC"));
    Play({"tap WeatherToolTip/CloseWeather", "gone WeatherToolTip"});

    Play({"expect CUITopMenu/TextButton \"" +
              GetML("SYS_EXPLORATION_TRY_COUNT", Island().m_RemainExplorationCount, Island().m_MaxExplorationCount) +
              "\"",
          "tap CUITopMenu/TextButton", "wait CUIExplorationBuyCountPopup"});
}

}  // namespace

namespace {

struct RuinIslandEmptyTest : RuinIslandStateTest {
    RuinIslandEmptyTest() : RuinIslandStateTest("island-two-grades") {}
};

// Nobody explores: the island shows its full count of empty places, numbered from 0, and each keeps the place drawn
// for it, unless that was the very origin.
TEST_F(RuinIslandEmptyTest, AnIslandWithoutExplorersHasItsEmptyPlacesAndEachKeepsItsDrawnPosition) {
    const int count = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EXPLORATION_MAX_SPOT_COUNT);
    ASSERT_GT(count, 0);
    ASSERT_EQ(int(Island().m_SpotDataDic.size()), count);
    for (int id = 0; id < count; ++id) {
        const auto* spot = Island().m_SpotDataDic.Find(id);
        ASSERT_TRUE(spot) << id;
        EXPECT_EQ(spot->Build()->m_SpotState, EXPLORATION_SPOT_STATE::EMPTY) << id;
        EXPECT_EQ(Island().GetSpotPos(id, EXPLORATION_SPOT_TYPE::NONE, {9, 9}, 0), spot->Build()->m_Pos) << id;
    }

    using enum EXPLORATION_SPOT_TYPE;
    EXPECT_EQ(Island().GetSpotPos(40, BOSS, {0, 0}, 0), Vec2(0, 0));
    EXPECT_EQ(Island().GetSpotPos(40, BOSS, {3, 4}, 0), Vec2(3, 4)) << "a place at the origin is drawn again";
    EXPECT_EQ(Island().GetSpotPos(40, BOSS, {7, 7}, 0), Vec2(3, 4));
    EXPECT_EQ(Island().GetSpotPos(40, CHARACTER, {5, 5}, 0), Vec2(5, 5)) << "a boss's place is kept apart";
    const Vec2 drawn = Island().GetSpotPos(41, CHARACTER, {10, 10}, 2);
    EXPECT_LE(glm::length(drawn - Vec2(10, 10)), 2.0f);
}

}  // namespace
