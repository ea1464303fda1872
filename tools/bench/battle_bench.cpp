// unity: off
#include "assets/resource_manager.h"
#include "base/format.h"
#include "base/json.h"
#include "base/strings.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/states/state_scenario.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "bench/benchmark.h"
#include "content/packed_content.h"
#include "data/loader/table_store.h"
#include "data/templet_manager.h"
#include "engine/io/folders.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "engine/template/scenes.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/scenario/scenario_dialog.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

// Seeded automatic battles of the sample game: random teams of its heroes fight its dungeons, with their real models
// and scenes, played by the battle scene itself on the virtual clock. It is the same code as a battle on screen, with
// nothing drawn.

namespace {

constexpr int DefaultBattles = 1000;
/// The first ordinary dungeon of the sample game; its road of dungeons follows from it.
constexpr int FirstDungeonID = 100101;
constexpr int MaxHeroLevel = 30;
/// A battle that has not ended after this much game time is taken to hang.
constexpr double GameSecondsLimit = 900;
/// A battle scene that has not come up after this much game time has failed to load.
constexpr double LoadSecondsLimit = 10;
/// Memory is measured from this battle on, once the pools and caches have grown to their working size.
constexpr int WarmBattles = 100;

int EnvironmentCount(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const std::optional<int> count = text ? ParseInt(text) : std::nullopt;
    return count && *count > 0 ? *count : fallback;
}

int BattleCount() { return EnvironmentCount("TELVARAN_BENCH_BATTLES", DefaultBattles); }

/// The seed of the first battle; with a count of 1 it replays that battle alone.
int FirstSeed() { return EnvironmentCount("TELVARAN_BENCH_FIRST_SEED", 1); }

/// Draws every frame off screen, to show that drawing changes nothing in a battle.
bool Drawing() { return EnvironmentCount("TELVARAN_BENCH_DRAW", 0) > 0; }

class OffscreenDrawing : public System {
public:
    OffscreenDrawing() {
        Display::Open({.Mode = DisplayMode::Offscreen, .Size = {320, 180}});
        FrameRenderer::SetDrawEveryFrame(true);
        Hook(Phase::Input, Display::PumpEvents, -100);
        Hook(Phase::Draw, FrameRenderer::DrawFrame);
    }
    ~OffscreenDrawing() override {
        FrameRenderer::SetDrawEveryFrame(false);
        Display::Close();
    }
};

/// Resident memory in kilobytes.
double ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return double(ParseInt(Trim(line.substr(6, line.size() - 9))).value_or(0));
    }
    return 0;
}

// The sample game

/// The packed sample content on a device of the bench's own, with its tables loaded.
bool LoadContent() {
    InstallPackedContent();
    CTempletManager& tables = CTempletManager::Instance();
    tables.SetStore(MakeBundleTableStore());
    tables.Initialize();
    if (tables.LoadAllData()) return true;
    Log::Error("The sample tables do not load: {0}", Join(tables.FailLoadXmlNames(), ", "));
    return false;
}

struct SampleGame {
    std::vector<int> Heroes;
    std::vector<int> Dungeons;  ///< The road from the first dungeon on, each opening the next.
};

SampleGame ReadSampleGame() {
    const CTempletManager& tables = CTempletManager::Instance();
    SampleGame game;
    for (const Row<CCharacterTemplet> character : tables.GetCharacterTempletEditor())
        if (character->Type == CHARACTER_TYPE::CT_PC) game.Heroes.push_back(character->ID);
    std::set<int> seen;
    for (Row<CDungeonTemplet> dungeon = tables.GetDungeonTemplet(FirstDungeonID);
         dungeon && dungeon->SceneID != 0 && seen.insert(dungeon->ID).second;
         dungeon = tables.GetDungeonTemplet(dungeon->NextOpenDungeonID))
        game.Dungeons.push_back(dungeon->ID);
    if (game.Heroes.size() < CCharacterDeck::SlotCount || game.Dungeons.empty())
        Log::Error("The sample game has {0} heroes and {1} dungeons", game.Heroes.size(), game.Dungeons.size());
    return game;
}

/// A team of different heroes, of one level.
void UseDeck(const std::vector<int>& ids, int level) {
    auto deck = MakeShared<CCharacterDeck>();
    for (size_t slot = 0; slot < ids.size() && slot < CCharacterDeck::SlotCount; ++slot) {
        const int64_t uid = int64_t(slot) + 1;
        deck->AddCharactrer(int(slot), uid,
                            MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = ids[slot], .Level = level}));
    }
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Temp);
    CPlayer::Deck().SetSkillPracticeDeck(deck);
}

// The battle

/// What a battle that has not ended looks like: a loop that stopped handing out turns shows units at or above the
/// maximum action point that nobody takes, a stalemate shows units that still act but never fall.
void DescribeUnits() {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    if (!manager) return;
    const auto isQueued = [&](const CCharacterBattle* unit) {
        return std::ranges::any_of(manager->m_TurnQueue, [unit](const auto& queued) { return queued.Get() == unit; });
    };
    for (const auto& [uid, character] : manager->m_dicCharacterList) {
        const auto* unit = dynamic_cast<const CCharacterBattle*>(character.Get());
        if (!unit) continue;
        Log::Warning("  {0} ({1}): {2}, {3} HP, {4} action points, speed {5}{6}", unit->ID(), uid,
                     EnumName(unit->LiveType), unit->HP(), unit->ActionPoint(),
                     unit->CharacterData ? unit->CharacterData->Speed() : 0, isQueued(unit) ? ", queued" : "");
    }
}

struct BattleRun {
    bool Ended = false;
    double GameSeconds = 0;
    std::string Log;  ///< What the battle came to, for comparing two runs of one seed.
};

/// Picks a dungeon of the road, a team and its level for the seed, and plays it in the dungeon's own scene.
BattleRun PlayBattle(Engine& engine, const SampleGame& game, uint64_t seed) {
    std::mt19937_64 random(seed);
    const auto below = [&](size_t count) {
        return size_t(std::uniform_int_distribution<size_t>(0, count - 1)(random));
    };
    const int dungeonID = game.Dungeons[below(game.Dungeons.size())];
    std::vector<int> heroes = game.Heroes;
    std::shuffle(heroes.begin(), heroes.end(), random);
    heroes.resize(CCharacterDeck::SlotCount);
    UseDeck(heroes, int(below(MaxHeroLevel)) + 1);
    Random::Rules().Seed(seed);
    Random::Ai().Seed(seed);
    Random::Presentation().Seed(seed);
    CPlayer::CurrentDungeonID = dungeonID;
    CPlayer::CurrentDungeonSpawnList.clear();
    // A practice battle: its end is answered here, as no server takes part.
    CPlayer::IsExerciseDungeon = true;

    BattleRun run;
    const Row<CDungeonTemplet> dungeon = CTempletManager::Instance().GetDungeonTemplet(dungeonID);
    CResourceManager::Instance()->LoadScene(std::to_string(dungeon->SceneID), SceneMode::Single);
    const double loading = Time::Now();
    while (!CDungeonScene::Instance() && Time::Now() - loading < LoadSecondsLimit) engine.Step();
    const Handle<CDungeonScene> scene(CDungeonScene::Instance());
    if (!scene) {
        Log::Error("The scene {0} of the dungeon {1} did not come up", dungeon->SceneID, dungeonID);
        return run;
    }

    const double start = Time::Now();
    const auto isOver = [&] {
        const BATTLE_STATE state = scene->GetCurrentState();
        return state == BATTLE_STATE::RESULT || state == BATTLE_STATE::RESULT_PVP;
    };
    while (!isOver() && Time::Now() - start < GameSecondsLimit) {
        // The story scenes of a battle are skipped, as a player who only fights would.
        if (CStateScenario* story = scene->GetCurrentState<CStateScenario>();
            story && CUIManager::Instance().FindOpen<CUIScenarioDialog>())
            story->OnEndDialog();
        engine.Step();
    }
    run.Ended = isOver();
    run.GameSeconds = Time::Now() - start;
    if (!run.Ended) {
        const CCharacterBattle* unit = scene->GetActiveCharacter();
        const CStateBattle* battle = scene->GetCurrentState<CStateBattle>();
        Log::Warning("The battle of seed {0} in the dungeon {1} stops in {2} {3} with {4} acting", seed, dungeonID,
                     EnumName(scene->GetCurrentState()), battle ? EnumName(battle->CurSubState) : std::string(),
                     unit ? unit->GetNode()->Name() : std::string("nobody"));
        DescribeUnits();
    }

    const WSBattleLog log = CBattleManager::Instance()->CreateBattleLog(nullptr);
    run.Log = Format("{0} {1} {2} {3} {4}", dungeonID, EnumName(scene->FinishType), scene->UserTurnCount(),
                     scene->TurnIndex(), ToJson(log.HpListAtkTeam) + ToJson(log.HpListDefTeam));
    scene->Release(true);
    scene->GetNode()->Destroy();
    engine.Step();
    return run;
}

const Benchmark s_BattleBenchmark("battle", [] {
    const int count = BattleCount();
    Engine engine({.virtualClock = true, .seed = 1});
    if (Drawing()) GetSystem<OffscreenDrawing>();
    // A device and a data folder of the bench's own, removed when it ends.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / Format("telvaran-bench-battle-{0}", getpid());
    Folders::SetRoot(folder);
    const SampleGame game = LoadContent() ? ReadSampleGame() : SampleGame();
    if (game.Dungeons.empty() || game.Heroes.size() < CCharacterDeck::SlotCount) {
        std::filesystem::remove_all(folder);
        return;
    }
    COption::SetAutoMode(true);
    // Story scenes wait for a reader; with story skipping they pass at once and the battle goes on.
    COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::OFF);

    const int errorsBefore = Log::ErrorCount();
    int hangs = 0;
    double gameSeconds = 0;
    double warmMemory = 0;
    const int warmAt = std::min(WarmBattles, std::max(1, count / 10));

    const auto wallStart = std::chrono::steady_clock::now();
    std::string firstLog;
    for (int battle = 0; battle < count; ++battle) {
        if (battle == warmAt) warmMemory = ResidentKilobytes();
        const BattleRun run = PlayBattle(engine, game, uint64_t(battle + FirstSeed()));
        if (!run.Ended) ++hangs;
        gameSeconds += run.GameSeconds;
        if (battle == 0) firstLog = run.Log;
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double endMemory = ResidentKilobytes();

    // The same seed must give the same battle.
    if (PlayBattle(engine, game, uint64_t(FirstSeed())).Log != firstLog)
        Log::Error("The battle of seed {0} came out differently the second time", FirstSeed());

    if (hangs > 0) Log::Error("{0} of {1} battles did not end", hangs, count);
    // Compared by hand between a run with drawing and one without.
    fmt::print("first_battle: {}\n", firstLog);
    ReportFigure("battles", count);
    ReportFigure("hangs", hangs);
    ReportFigure("errors", Log::ErrorCount() - errorsBefore - (hangs > 0 ? 1 : 0));
    ReportFigure("realtime_factor", wallSeconds > 0 ? gameSeconds / wallSeconds : 0);
    ReportFigure("memory_growth_percent", warmMemory > 0 ? (endMemory - warmMemory) / warmMemory * 100 : 0);
    std::filesystem::remove_all(folder);
});

}  // namespace
