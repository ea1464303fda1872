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
#include "content/table_source.h"
#include "content/table_writer.h"
#include "data/battle/battle_tables.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_registry.h"
#include "data/loader/table_store.h"
#include "drive/stage.h"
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
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

/// Draws every frame of every battle off screen, with TELVARAN_BENCH_DRAW=1.
bool Drawing() { return EnvironmentCount("TELVARAN_BENCH_DRAW", 0) > 0; }

/// Without drawing every battle, the replay is drawn, unless drawing is turned off with 0: drawing off screen is slow.
bool DrawsReplay() {
    const char* text = std::getenv("TELVARAN_BENCH_DRAW");
    return !Drawing() && !(text && ParseInt(text) == 0);
}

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
    TableLoader::Instance().SetStore(MakeBundleTableStore());
    TableLoader::Instance().Initialize();
    if (TableLoader::Instance().LoadAllData(true)) {
        // The battle also finds records by their class alone.
        TableLoader::Instance().SetTempletDic();
        return true;
    }
    Log::Error("The sample tables do not load: {0}", Join(TableLoader::Instance().FailLoadXmlNames(), ", "));
    return false;
}

struct SampleGame {
    std::vector<int> Heroes;
    std::vector<int> Dungeons;  ///< The road from the first dungeon on, each opening the next.
};

SampleGame ReadSampleGame() {
    SampleGame game;
    for (const Row<CCharacterTemplet> character : CharacterTables::Instance().GetCharacterTempletEditor())
        if (character->Type == CHARACTER_TYPE::CT_PC && character->ShowMainPage) game.Heroes.push_back(character->ID);
    std::set<int> seen;
    for (Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(FirstDungeonID);
         dungeon && dungeon->SceneID != 0 && seen.insert(dungeon->ID).second;
         dungeon = StageTables::Instance().GetDungeonTemplet(dungeon->NextOpenDungeonID))
        game.Dungeons.push_back(dungeon->ID);
    if (game.Heroes.size() < CCharacterDeck::SlotCount || game.Dungeons.empty())
        Log::Error("The sample game has {0} heroes and {1} dungeons", game.Heroes.size(), game.Dungeons.size());
    return game;
}

// Generated skills

/// One generated buff of every type, `BF_GEN_<number>`, in a group of this ID too.
constexpr int GeneratedGroupID = 990001;
constexpr int GeneratedBuffFirstID = 990000;
/// The buff family that the generated stacks count in.
constexpr int GeneratedStackToolTipID = 13;
/// The extra attack's skill, which the hero given that buff type gets.
constexpr int GeneratedExtraSkillID = 9901;

std::string GeneratedBuffID(BUFF_TYPE type) { return Format("BF_GEN_{0}", int(type)); }

/// Types that harm the unit they land on: generated as debuffs on the skill's targets.
bool IsHarmful(BUFF_TYPE type) {
    using enum BUFF_TYPE;
    if (CCharacterBattle::IsDotBuffType(type)) return true;
    if (type >= BT_REVERSE_HEAL_BASED_CASTER && type <= BT_REVERSE_HEAL_CAP) return true;
    if (type >= BT_IMMEDIATELY_BURN && type <= BT_IMMEDIATELY_PUNISH) return true;
    switch (type) {
        case BT_SEALED:
        case BT_AGGRO:
        case BT_MARKING:
        case BT_SILENCE:
        case BT_SEALED_RECEIVE_HEAL:
        case BT_REDUCE_RECEIVE_HEAL:
        case BT_FREEZE:
        case BT_STONE:
        case BT_STUN:
        case BT_GOLDEN_CURSE:
        case BT_SEALED_RESURRECTION:
        case BT_DEATH:
        case BT_AP_DECREASE:
        case BT_REMOVE_BUFF:
        case BT_EXTEND_DEBUFF:
        case BT_STEAL_BUFF:
        case BT_STATBUFF_CONVERT_TO_STATDEBUFF:
        case BT_ACTION_GAUGE_ENHANCE_REVERSE:
        case BT_RESOURCE_DOWN:
        case BT_WG_REVERSE_HEAL:
        case BT_SEAL_BT_CALL_BACKUP:
        case BT_SEAL_COUNTER:
        case BT_SEAL_ADDITIVE_ATTACK:
        case BT_SEAL_ADDITIVE_TURN: return true;
        default: return false;
    }
}

/// Types whose value counts turns, stacks, points or buffs rather than a share.
bool CountsSmall(BUFF_TYPE type) {
    using enum BUFF_TYPE;
    switch (type) {
        case BT_COOL_CHARGE:
        case BT_COOL2_CHARGE:
        case BT_COOL3_CHARGE:
        case BT_COOL_MAX_REDUCE:
        case BT_REMOVE_BUFF:
        case BT_REMOVE_DEBUFF:
        case BT_EXTEND_BUFF:
        case BT_EXTEND_DEBUFF:
        case BT_STEAL_BUFF:
        case BT_REDISTRIBUTE_BUFF:
        case BT_RESOURCE_USE_SKILL:
        case BT_RESOURCE_CHARGE:
        case BT_RESOURCE_DOWN:
        case BT_RESOURCE_CHARGE_BUFF_CASTER:
        case BT_STACK_CHANGE:
        case BT_DOT_LIMIT:
        case BT_WG_DMG:
        case BT_WG_REVERSE_HEAL:
        case BT_WG_HEAL: return true;
        default: return false;
    }
}

TableSource::Cells GeneratedBuff(BUFF_TYPE type, std::mt19937_64& random) {
    using enum BUFF_TYPE;
    const bool harmful = IsHarmful(type);
    const bool isGroup = type == BT_GROUP || type == BT_GROUP_CASTER_TOOLTIP_CHECK || type == BT_REMOVE_BY_GROUP_ID;
    const bool blocksTurn = type == BT_FREEZE || type == BT_STONE || type == BT_STUN || type == BT_GOLDEN_CURSE;
    const bool isStack = type == BT_STACK || type == BT_STACK_CHANGE || type == BT_STACK_STAT;
    // Only its holder has the skill for it, so it stays on the holder: it is neither spread nor copied.
    const bool isOwn = type == BT_EXTRA_ATTACK_ON_TURN_END;
    constexpr STAT_TYPE Stats[] = {STAT_TYPE::ST_ATK, STAT_TYPE::ST_DEF, STAT_TYPE::ST_SPEED,
                                   STAT_TYPE::ST_CRITICAL_RATE, STAT_TYPE::ST_HP};
    constexpr BUFF_TARGET_TYPE Friends[] = {BUFF_TARGET_TYPE::ME, BUFF_TARGET_TYPE::MY_TEAM,
                                            BUFF_TARGET_TYPE::MY_TEAM_LOWEST_HP_RATE};
    const int value = isGroup             ? GeneratedGroupID
                      : CountsSmall(type) ? 1 + int(random() % 2)
                                          : 100 + int(random() % 5) * 50;
    return {
        {"ID", std::to_string(GeneratedBuffFirstID + int(type))},
        {"BuffID", GeneratedBuffID(type)},
        {"Level", "1"},
        {"Type", std::string(EnumName(type))},
        {"TargetType", std::string(EnumName(harmful ? BUFF_TARGET_TYPE::ENEMY_SKILL_TARGET
                                            : isOwn ? BUFF_TARGET_TYPE::ME
                                                    : Friends[random() % std::size(Friends)]))},
        {"CreateRate", "1000"},
        {"StackCount", isStack ? "3" : "1"},
        {"BuffDebuffType", harmful ? "DEBUFF" : "BUFF"},
        {"IsIgnoreInterruption", isOwn ? "True" : "False"},
        {"BuffCCType", blocksTurn ? "BLOCK_TURN" : "NONE"},
        {"StatType", std::string(EnumName(Stats[random() % std::size(Stats)]))},
        {"ApplyingType", "OAT_RATE"},
        {"Value", std::to_string(value)},
        {"TargetSkillType", "SKT_FIRST"},
        {"BuffCreateType", "SKILL_FINISH"},
        {"CallerSkillType", "SKT_ALL"},
        {"TurnDuration", std::to_string(1 + int(random() % 2))},
        {"BuffRemoveType", "ON_TURN_END"},
        {"ToolTipID", isStack ? std::to_string(GeneratedStackToolTipID) : "0"},
    };
}

/// The sample game's tables read from the content, for changing and loading again.
TableSources ReadSampleTables(std::initializer_list<std::string_view> files) {
    TableSources sources = ReadTableSources(
        Stage::FindContent(), TableLoader::Instance().Registry(), [&](const std::filesystem::path& path) {
            // A table's rows may stand in several files: "CharacterTemplet.pvp.xml".
            const std::string name = path.filename().string();
            return std::ranges::find(files, name.substr(0, name.find('.'))) != files.end();
        });
    for (const std::string& error : sources.Errors) Log::Error("{0}", error);
    return sources;
}

using Cell = std::pair<std::string, std::string>;

/// The cell of that column, added empty if the row has none.
std::string& CellOf(TableSource::Cells& row, std::string_view column) {
    auto cell = std::ranges::find(row, column, &Cell::first);
    if (cell == row.end()) cell = row.insert(row.end(), {std::string(column), ""});
    return cell->second;
}

bool ListHas(const std::string& list, int id) {
    return std::ranges::any_of(Split(list, ','),
                               [&](const std::string& item) { return Trim(item) == std::to_string(id); });
}

/// A hero with an extra attack needs a skill for it, as the sample heroes have none: a copy of its first skill, with
/// its levels and blows, in a free slot of the hero.
void GiveExtraSkill(TableSources& sources, int hero, int firstSkill, int extraSkill) {
    const auto copyRows = [&](std::string_view table, std::string_view key,
                              const std::function<void(TableSource::Cells&, int)>& change) {
        std::vector<TableSource::Cells>& rows = sources.Tables[std::string(table)].Rows;
        const std::vector<TableSource::Cells> originals = rows;
        int index = 0;
        for (const TableSource::Cells& row : originals) {
            TableSource::Cells copy = row;
            if (CellOf(copy, key) != std::to_string(firstSkill)) continue;
            change(copy, index++);
            rows.push_back(std::move(copy));
        }
    };
    copyRows("CharacterSkillTemplet", "ID", [&](TableSource::Cells& row, int) {
        CellOf(row, "ID") = std::to_string(extraSkill);
        CellOf(row, "SkillType") = "SKT_EXTRA";
    });
    copyRows("CharacterSkillLevelTemplet", "SkillID", [&](TableSource::Cells& row, int index) {
        CellOf(row, "ID") = std::to_string(extraSkill * 100 + index + 1);
        CellOf(row, "SkillID") = std::to_string(extraSkill);
    });
    for (TableSource::Cells& row : sources.Tables["CharacterDamageTemplet"].Rows) {
        std::string& skills = CellOf(row, "SkillID");
        if (ListHas(skills, firstSkill)) skills += "," + std::to_string(extraSkill);
    }
    // Heroes of the same build share the first skill, and so its extra attack: each gets the extra skill.
    for (TableSource::Cells& row : sources.Tables["CharacterTemplet"].Rows) {
        const bool sharesFirst = std::ranges::any_of(row, [&](const Cell& cell) {
            return cell.first.starts_with("Skill_") && cell.second == std::to_string(firstSkill);
        });
        if (CellOf(row, "ID") != std::to_string(hero) && !sharesFirst) continue;
        for (int slot = 23; slot >= 1; --slot) {
            std::string& skill = CellOf(row, Format("Skill_{0}", slot));
            if (ParseInt(skill).value_or(0) > 0) continue;
            skill = std::to_string(extraSkill);
            break;
        }
    }
}

void LoadChanged(TEMPLET_TYPE file, const TableSource& table) {
    const std::string text = WriteTable(table, TableForm::Xml);
    TableLoader::Instance().LoadTable(TableLoader::Instance().Registry().Files().at(file), &text, TableForm::Xml,
                                      TableLoader::LoadRoad::Synchronous);
}

/// Adds one generated buff of every type to the tables, and shares them out among the heroes' active skills at
/// random, a few to each skill, so that the random teams together use every type. Gives the types that each hero's
/// skills now give.
std::map<int, std::set<BUFF_TYPE>> GiveGeneratedBuffs(const SampleGame& game, uint64_t seed) {
    std::mt19937_64 random(seed);
    TableSources sources =
        ReadSampleTables({"BuffTemplet", "BuffGroupTemplet", "CharacterTemplet", "MonsterTemplet",
                          "CharacterSkillTemplet", "MonsterSkillTemplet", "CharacterSkillLevelTemplet",
                          "MonsterSkillLevelTemplet", "CharacterDamageTemplet", "MonsterDamageTemplet"});
    std::vector<BUFF_TYPE> types;
    for (const BUFF_TYPE type : EnumValues<BUFF_TYPE>()) {
        if (type == BUFF_TYPE::BT_NONE) continue;
        types.push_back(type);
        sources.Tables["BuffTemplet"].Rows.push_back(GeneratedBuff(type, random));
    }
    TableSource& groups = sources.Tables["BuffGroupTemplet"];
    groups.RowName = "CBuffGroupTemplet";
    groups.Rows.push_back({{"ID", std::to_string(GeneratedGroupID)},
                           {"Child1_BID", GeneratedBuffID(BUFF_TYPE::BT_STAT)},
                           {"Child1_Rate", "1000"},
                           {"Child2_BID", GeneratedBuffID(BUFF_TYPE::BT_HEAL_BASED_CASTER)},
                           {"Child2_Rate", "1000"},
                           {"IsAllCreate", "True"}});

    // The heroes' first, second and ultimate skills take the buffs in turn.
    std::vector<std::pair<int, int>> skills;  // Hero and skill.
    for (const int hero : game.Heroes) {
        for (const int id : CharacterTables::Instance().GetCharacterTemplet(hero)->SkillIDs) {
            const Row<CSkillTemplet> skill =
                id > 0 ? BattleTables::Instance().GetSkillTemplet(id) : Row<CSkillTemplet>();
            if (skill && skill->SkillType <= SKILL_TYPE::SKT_ULTIMATE) skills.emplace_back(hero, id);
        }
    }
    std::ranges::shuffle(types, random);
    std::map<int, std::vector<std::string>> given;
    std::map<int, std::set<BUFF_TYPE>> byHero;
    for (size_t i = 0; i < types.size() && !skills.empty(); ++i) {
        const auto [hero, skill] = skills[i % skills.size()];
        given[skill].push_back(GeneratedBuffID(types[i]));
        byHero[hero].insert(types[i]);
        if (types[i] == BUFF_TYPE::BT_EXTRA_ATTACK_ON_TURN_END) {
            const auto first = std::ranges::find_if(skills, [&](const auto& each) {
                return each.first == hero &&
                       BattleTables::Instance().GetSkillTemplet(each.second)->SkillType == SKILL_TYPE::SKT_FIRST;
            });
            if (first != skills.end()) GiveExtraSkill(sources, hero, first->second, GeneratedExtraSkillID);
        }
    }
    for (TableSource::Cells& row : sources.Tables["CharacterSkillLevelTemplet"].Rows) {
        const auto cell = [&](std::string_view name) {
            return std::ranges::find(row, name, &std::pair<std::string, std::string>::first);
        };
        const auto skill = cell("SkillID");
        const auto buffs = skill == row.end() ? given.end() : given.find(ParseInt(skill->second).value_or(0));
        if (buffs == given.end()) continue;
        auto list = cell("BuffID");
        if (list == row.end()) list = row.insert(row.end(), {"BuffID", ""});
        std::vector<std::string> ids = list->second.empty() ? std::vector<std::string>() : std::vector{list->second};
        ids.insert(ids.end(), buffs->second.begin(), buffs->second.end());
        list->second = Join(ids, ",");
    }

    LoadChanged(TEMPLET_TYPE::BuffTemplet, sources.Tables["BuffTemplet"]);
    LoadChanged(TEMPLET_TYPE::BuffGroupTemplet, groups);
    // The monsters' rows are added to the heroes' afresh.
    for (const auto& [heroes, monsters] :
         {std::pair(TEMPLET_TYPE::CharacterTemplet, TEMPLET_TYPE::MonsterTemplet),
          std::pair(TEMPLET_TYPE::CharacterSkillTemplet, TEMPLET_TYPE::MonsterSkillTemplet),
          std::pair(TEMPLET_TYPE::CharacterSkillLevelTemplet, TEMPLET_TYPE::MonsterSkillLevelTemplet),
          std::pair(TEMPLET_TYPE::CharacterDamageTemplet, TEMPLET_TYPE::MonsterDamageTemplet)}) {
        LoadChanged(heroes, sources.Tables[std::string(EnumName(heroes))]);
        LoadChanged(monsters, sources.Tables[std::string(EnumName(monsters))]);
    }
    return byHero;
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
    std::vector<int> Heroes;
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
    BattleRun run{.Heroes = heroes};
    Random::Rules().Seed(seed);
    Random::Ai().Seed(seed);
    Random::Presentation().Seed(seed);
    CPlayer::CurrentDungeonID = dungeonID;
    CPlayer::CurrentDungeonSpawnList.clear();
    // A practice battle: its end is answered here, as no server takes part.
    CPlayer::IsExerciseDungeon = true;

    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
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
    const std::map<int, std::set<BUFF_TYPE>> buffsByHero = GiveGeneratedBuffs(game, 1);
    std::set<BUFF_TYPE> buffsUsed;
    COption::SetAutoMode(true);
    // Story scenes wait for a reader; with story skipping they pass at once and the battle goes on.
    COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::OFF);

    const int errorsBefore = Log::ErrorCount();
    int hangs = 0;
    double gameSeconds = 0;
    double warmMemory = 0;
    const int warmAt = std::min(WarmBattles, std::max(1, count / 10));

    const auto wallStart = std::chrono::steady_clock::now();
    const double processorStart = ProcessSeconds();
    std::string firstLog;
    // The shortest battle that ended is played again, undrawn and drawn, as drawing is slow.
    uint64_t shortestSeed = uint64_t(FirstSeed());
    BattleRun shortest;
    for (int battle = 0; battle < count; ++battle) {
        if (battle == warmAt) warmMemory = ResidentKilobytes();
        const int errorsThen = Log::ErrorCount();
        const BattleRun run = PlayBattle(engine, game, uint64_t(battle + FirstSeed()));
        if (Log::ErrorCount() > errorsThen)
            Log::Warning("The battle of seed {0} logged {1} errors: {2}", battle + FirstSeed(),
                         Log::ErrorCount() - errorsThen, run.Log);
        if (!run.Ended) ++hangs;
        for (const int hero : run.Heroes) {
            if (const auto types = buffsByHero.find(hero); types != buffsByHero.end())
                buffsUsed.insert(types->second.begin(), types->second.end());
        }
        gameSeconds += run.GameSeconds;
        if (battle == 0) firstLog = run.Log;
        if (run.Ended && (shortest.Log.empty() || run.GameSeconds < shortest.GameSeconds)) {
            shortestSeed = uint64_t(battle + FirstSeed());
            shortest = run;
        }
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double processorSeconds = ProcessSeconds() - processorStart;
    const double endMemory = ResidentKilobytes();

    // The same seed must give the same battle, and drawing it changes nothing.
    const bool replayDiffers = PlayBattle(engine, game, shortestSeed).Log != shortest.Log;
    if (replayDiffers) Log::Error("The battle of seed {0} came out differently the second time", shortestSeed);
    bool drawnDiffers = false;
    if (DrawsReplay()) {
        GetSystem<OffscreenDrawing>();
        const auto drawnStart = std::chrono::steady_clock::now();
        drawnDiffers = PlayBattle(engine, game, shortestSeed).Log != shortest.Log;
        ReportFigure("drawn_battle_s",
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - drawnStart).count());
        if (drawnDiffers) Log::Error("The battle of seed {0} came out differently when drawn", shortestSeed);
    }

    if (hangs > 0) Log::Error("{0} of {1} battles did not end", hangs, count);
    // For comparing runs of other builds by hand.
    fmt::print("first_battle: {}\nreplayed_battle: seed {} {}\n", firstLog, shortestSeed, shortest.Log);
    ReportFigure("battles", count);
    ReportFigure("buff_types", double(EnumValues<BUFF_TYPE>().size() - 1));
    ReportFigure("buff_types_unused", double(EnumValues<BUFF_TYPE>().size() - 1 - buffsUsed.size()), Bound::AtMost(0));
    ReportFigure("replay_differs", replayDiffers, Bound::AtMost(0));
    ReportFigure("drawn_differs", drawnDiffers, Bound::AtMost(0));
    ReportFigure("hangs", hangs, Bound::AtMost(0));
    ReportFigure("errors", Log::ErrorCount() - errorsBefore - (hangs > 0) - replayDiffers - drawnDiffers,
                 Bound::AtMost(0));
    ReportFigure("game_seconds_per_battle", gameSeconds / count);
    ReportFigure("realtime_factor", wallSeconds > 0 ? gameSeconds / wallSeconds : 0, Bound::AtLeast(1000));
    // The same against the processor's time, which other work on a shared machine leaves alone.
    ReportFigure("processor_realtime_factor", processorSeconds > 0 ? gameSeconds / processorSeconds : 0,
                 Bound::AtLeast(1000));
    ReportFigure("memory_growth_percent", warmMemory > 0 ? (endMemory - warmMemory) / warmMemory * 100 : 0,
                 Bound::AtMost(5));
    std::filesystem::remove_all(folder);
});

}  // namespace
