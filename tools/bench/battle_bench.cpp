// unity: off
#include "base/format.h"
#include "base/json.h"
#include "base/strings.h"
#include "base/xml.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/formula.h"
#include "battle/units/character_battle.h"
#include "bench/benchmark.h"
#include "content/table_writer.h"
#include "data/loader/table_reader.h"
#include "data/loader/table_registry.h"
#include "data/templet_manager.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"

#include <fmt/core.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Seeded automatic battles of random teams, played by the battle scene itself on the virtual clock: the same code as
// a battle on screen, with nothing drawn. The teams' skills between them carry every type of buff.

namespace {

constexpr int DefaultBattles = 1000;
constexpr int CharacterCount = 12;
constexpr int DungeonID = 5090001;
constexpr int SpawnGroupID = 5090001;
/// A battle that has not ended after this much game time is taken to hang.
constexpr double GameSecondsLimit = 900;
/// Memory is measured from this battle on, once the pools and caches have grown to their working size.
constexpr int WarmBattles = 100;

int BattleCount() {
    const char* text = std::getenv("TELVARAN_BENCH_BATTLES");
    const std::optional<int> count = text ? ParseInt(text) : std::nullopt;
    return count && *count > 0 ? *count : DefaultBattles;
}

/// Resident memory in kilobytes.
double ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return double(ParseInt(Trim(line.substr(6, line.size() - 9))).value_or(0));
    }
    return 0;
}

// The tables, made in memory

void ReplaceRows(TEMPLET_TYPE type, const std::string& rows) {
    CTempletManager& tables = CTempletManager::Instance();
    const TableFile* file = tables.Registry().Find(type);
    if (!file) {
        Log::Error("The table {0} is not registered", EnumName(type));
        return;
    }
    TableSource source{std::string(file->Records->Name), {}};
    for (const XmlElement& row : ParseXml("<Table>" + rows + "</Table>").Children) {
        TableSource::Cells& cells = source.Rows.emplace_back();
        for (const XmlAttribute& cell : row.Attributes) cells.emplace_back(cell.Name, cell.Value);
    }
    file->Container->Clear();
    const TableReadResult result =
        ReadTable(WriteTable(source, TableForm::Xml), TableForm::Xml, *file->Records, *file->Container);
    if (result.Error) Log::Error("{0}: {1}", file->Name(), *result.Error);
    if (file->AfterLoad) file->AfterLoad();
}

/// Every type of buff, once each, spread over the characters' skills.
std::vector<std::string> BuffTypeNames() {
    std::vector<std::string> names;
    for (const BUFF_TYPE type : EnumValues<BUFF_TYPE>())
        if (type != BUFF_TYPE::BT_NONE) names.push_back(EnumName(type));
    return names;
}

std::string Attribute(std::string_view name, const auto& value) { return fmt::format(R"( {}="{}")", name, value); }

/// Characters, their skills and buffs, one dungeon of two waves, for one seed.
void BuildTables(uint64_t seed, std::vector<int>& userIDs, std::vector<int>& enemyIDs) {
    std::mt19937_64 random(seed);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    static const char* const Elements[] = {"CET_EARTH", "CET_WATER", "CET_FIRE", "CET_LIGHT", "CET_DARK"};
    static const char* const Classes[] = {"CCT_DEFENDER", "CCT_ATTACKER", "CCT_RANGER", "CCT_MAGE", "CCT_PRIEST"};

    const std::vector<std::string> buffTypes = BuffTypeNames();
    std::string characters, skills, levels, buffs;
    for (size_t i = 0; i < buffTypes.size(); ++i) {
        buffs += "<Row" + Attribute("ID", i + 1) + Attribute("BuffID", Format("bench_buff_{0}", i + 1)) +
                 Attribute("Level", 1) + Attribute("Type", buffTypes[i]) + Attribute("Value", between(50, 300)) +
                 Attribute("TurnDuration", between(1, 3)) +
                 Attribute("BuffDebuffType", between(0, 1) ? "BUFF" : "DEBUFF") + Attribute("StatType", "ST_ATK") +
                 Attribute("ApplyingType", "OAT_RATE") + Attribute("TargetType", between(0, 1) ? "ME" : "ENEMY") +
                 Attribute("CreateRate", 1000) + Attribute("BuffRemoveType", "ON_TURN_END") + "/>";
    }
    for (int c = 1; c <= CharacterCount; ++c) {
        const int id = 5090000 + c;
        std::string row = "<Row" + Attribute("ID", id) + Attribute("Type", c <= 6 ? "CT_PC" : "CT_MONSTER") +
                          Attribute("Element", Elements[between(0, 4)]) + Attribute("Class", Classes[between(0, 4)]);
        for (const char* stat : {"Atk", "Def", "HP", "Speed", "CriticalRate", "Avoid"}) {
            const int value = std::string_view(stat) == "HP"      ? between(3000, 9000)
                              : std::string_view(stat) == "Speed" ? between(80, 160)
                                                                  : between(20, 300);
            row += Attribute(Format("{0}_Min", stat), value) + Attribute(Format("{0}_Max", stat), value);
        }
        for (int k = 0; k < 3; ++k) {
            const int skill = id * 10 + k;
            row += Attribute(Format("Skill_{0}", k + 1), skill);
            static const char* const Types[] = {"SKT_FIRST", "SKT_SECOND", "SKT_ULTIMATE"};
            skills += "<Row" + Attribute("ID", skill) + Attribute("SkillType", Types[k]) +
                      Attribute("TargetTeamType", k == 1 && between(0, 2) == 0 ? "TEAM" : "ENEMY") +
                      Attribute("RangeType", between(0, 3) == 0 ? "ALL" : "SINGLE") + "/>";
            // Each skill carries some of the buffs; together the characters carry them all.
            std::string list;
            for (size_t b = size_t(c - 1) * 3 + size_t(k); b < buffTypes.size(); b += CharacterCount * 3) {
                if (!list.empty()) list += ",";
                list += Format("bench_buff_{0}", b + 1);
            }
            levels += "<Row" + Attribute("ID", skill) + Attribute("SkillID", skill) + Attribute("SkillLevel", 1) +
                      Attribute("DamageFactor", between(800, 2500)) + Attribute("Cool", k) +
                      Attribute("BuffIDList", list) + "/>";
        }
        characters += row + "/>";
    }
    ReplaceRows(TEMPLET_TYPE::CharacterTemplet, characters);
    ReplaceRows(TEMPLET_TYPE::CharacterSkillTemplet, skills);
    ReplaceRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, levels);
    ReplaceRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, levels);
    ReplaceRows(TEMPLET_TYPE::BuffTemplet, buffs);

    userIDs.clear();
    enemyIDs.clear();
    for (int slot = 0; slot < 4; ++slot) userIDs.push_back(5090000 + between(1, 6));
    std::string spawns;
    for (int wave = 0; wave < 2; ++wave) {
        std::string row = "<Row" + Attribute("ID", SpawnGroupID + wave) + Attribute("GroupID", SpawnGroupID + wave);
        for (int slot = 0; slot < 4; ++slot) {
            const int id = slot < between(1, 4) ? 5090000 + between(7, CharacterCount) : 0;
            if (id) enemyIDs.push_back(id);
            row += Attribute(Format("ID{0}", slot), id) + Attribute(Format("Level{0}", slot), between(1, 20)) +
                   Attribute(Format("Scale{0}", slot), 1);
        }
        spawns += row + "/>";
    }
    ReplaceRows(TEMPLET_TYPE::DungeonSpawnTemplet, spawns);
    ReplaceRows(TEMPLET_TYPE::DungeonTemplet,
                "<Row" + Attribute("ID", DungeonID) + Attribute("DungeonMode", "DM_NORMAL") +
                    Attribute("DungeonPlayMode", "DPM_NORMAL") + Attribute("SpawnID_Pos0", SpawnGroupID) +
                    Attribute("SpawnID_Pos1", SpawnGroupID + 1) + "/>");
    ReplaceRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/>)");
    CTempletManager::Instance().SetTempletDic();
}

// The battle

/// A battle scene whose units are made in memory, not taken from the asset pools: the rules are the scene's own.
class BenchBattleScene : public CDungeonScene {
public:
    Awaited<Handle<CCharacterBattle>> LoadCharacter(Shared<CCharacterData> data, TEAM_TYPE teamType, Handle<Node> slot,
                                                    Vec3 offset, float scale, float hpRate, int currentHP,
                                                    int maxHP) override {
        Awaited<Handle<CCharacterBattle>> result;
        result.Set(Make(std::move(data), teamType, slot, offset, scale, hpRate, currentHP, maxHP));
        return result;
    }

    Awaited<Handle<CCharacterBattle>> LoadResultCharacter(Shared<CCharacterData> data, TEAM_TYPE teamType,
                                                          Handle<Node> slot, Vec3 offset, float scale, float hpRate,
                                                          int currentHP, int maxHP, bool) override {
        return LoadCharacter(std::move(data), teamType, slot, offset, scale, hpRate, currentHP, maxHP);
    }

private:
    Handle<CCharacterBattle> Make(Shared<CCharacterData> data, TEAM_TYPE teamType, Handle<Node> slot, Vec3 offset,
                                  float scale, float hpRate, int currentHP, int maxHP) {
        if (!data) return {};
        const Handle<Node> model = Node::Create(Format("Unit{0}", data->UID), Handle<Node>(GetNode()));
        model->SetLocalPosition((slot ? slot->Position() : Vec3(0)) + offset);
        const Handle<CCharacterBattle> unit = model->AddComponent<CCharacterBattle>();
        unit->Initialize(data, teamType, scale, true, hpRate, currentHP, maxHP, false, -1);
        unit->BattleTransform = slot;
        return unit;
    }
};

/// Two battle positions of four places a side.
void AddPositions(CDungeonScene& scene) {
    for (int p = 0; p < 2; ++p) {
        const Handle<Node> node = Node::Create(Format("BattlePosition{0}", p), Handle<Node>(scene.GetNode()));
        node->SetLocalPosition(Vec3(float(p) * 20, 0, 0));
        const Handle<CBattlePosition> position = node->AddComponent<CBattlePosition>();
        for (int i = 0; i < 4; ++i) {
            position->m_LeftTransform[size_t(i)] = Node::Create(Format("Left{0}", i), node);
            position->m_LeftTransform[size_t(i)]->SetLocalPosition(Vec3(-2.0f - float(i), 0, float(i % 2) * 2));
            position->m_RightTransform[size_t(i)] = Node::Create(Format("Right{0}", i), node);
            position->m_RightTransform[size_t(i)]->SetLocalPosition(Vec3(2.0f + float(i), 0, float(i % 2) * 2));
        }
        scene.m_BattlePositons.push_back(position);
    }
}

void UseDeck(const std::vector<int>& ids) {
    auto deck = MakeShared<CCharacterDeck>();
    for (size_t slot = 0; slot < ids.size() && slot < CCharacterDeck::SlotCount; ++slot) {
        const int64_t uid = int64_t(slot) + 1;
        deck->AddCharactrer(int(slot), uid, MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = ids[slot]}));
    }
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Temp);
    CPlayer::Deck().SetSkillPracticeDeck(deck);
}

struct BattleRun {
    bool Ended = false;
    double GameSeconds = 0;
    std::string Log;  ///< What the battle came to, for comparing two runs of one seed.
};

BattleRun PlayBattle(Engine& engine, uint64_t seed) {
    std::vector<int> users, enemies;
    BuildTables(seed, users, enemies);
    UseDeck(users);
    Random::Rules().Seed(seed);
    Random::Ai().Seed(seed);
    Random::Presentation().Seed(seed);
    CPlayer::CurrentDungeonID = DungeonID;
    CPlayer::CurrentDungeonSpawnList.clear();

    const Handle<Node> root = Node::Create("BattleScene", nullptr, false);
    const Handle<BenchBattleScene> scene = root->AddComponent<BenchBattleScene>();
    AddPositions(*scene);
    // The automatic play of the simulator commands both sides without pauses between turns.
    scene->m_eGameType = GAME_TYPE::QTM_SIMULATOR;
    root->SetActive(true);

    BattleRun run;
    const double start = Time::Now();
    const auto isOver = [&] {
        const BATTLE_STATE state = scene->GetCurrentState();
        return state == BATTLE_STATE::RESULT || state == BATTLE_STATE::RESULT_PVP;
    };
    while (!isOver() && Time::Now() - start < GameSecondsLimit) engine.Step();
    run.Ended = isOver();
    run.GameSeconds = Time::Now() - start;

    const WSBattleLog log = CBattleManager::Instance()->CreateBattleLog(nullptr);
    run.Log = Format("{0} {1} {2} {3}", EnumName(scene->FinishType), scene->UserTurnCount(), scene->TurnIndex(),
                     ToJson(log.HpListAtkTeam) + ToJson(log.HpListDefTeam));
    scene->Release(true);
    root->Destroy();
    engine.Step();
    return run;
}

const Benchmark s_BattleBenchmark("battle", [] {
    const int count = BattleCount();
    Engine engine({.virtualClock = true, .seed = 1});
    CPlayer::GameType = GAME_TYPE::QTM_SIMULATOR;
    COption::SetAutoMode(true);

    const int errorsBefore = Log::ErrorCount();
    int hangs = 0;
    double gameSeconds = 0;
    double warmMemory = 0;
    const int warmAt = std::min(WarmBattles, std::max(1, count / 10));

    const auto wallStart = std::chrono::steady_clock::now();
    std::string firstLog;
    for (int battle = 0; battle < count; ++battle) {
        if (battle == warmAt) warmMemory = ResidentKilobytes();
        const BattleRun run = PlayBattle(engine, uint64_t(battle) + 1);
        if (!run.Ended) ++hangs;
        gameSeconds += run.GameSeconds;
        if (battle == 0) firstLog = run.Log;
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double endMemory = ResidentKilobytes();

    // The same seed must give the same battle.
    if (PlayBattle(engine, 1).Log != firstLog) Log::Error("The battle of seed 1 came out differently the second time");

    if (hangs > 0) Log::Error("{0} of {1} battles did not end", hangs, count);
    ReportFigure("battles", count);
    ReportFigure("hangs", hangs);
    ReportFigure("errors", Log::ErrorCount() - errorsBefore - (hangs > 0 ? 1 : 0));
    ReportFigure("realtime_factor", wallSeconds > 0 ? gameSeconds / wallSeconds : 0);
    ReportFigure("memory_growth_percent", warmMemory > 0 ? (endMemory - warmMemory) / warmMemory * 100 : 0);
});

}  // namespace
