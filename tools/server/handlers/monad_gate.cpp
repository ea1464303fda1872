// The monad gate. The server keeps each theme's grades and weekly plays, the enchant nodes bought for good, the
// artifacts saved from earlier runs and the routes of the started theme. A grade is chosen among those reached, a
// node is bought with the theme's enchant points once a bought node leads to it (or none at all does), and a route
// starts with owned characters and saved artifacts, paying its stamina and the artifacts' coins.

#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "player/characters/character_inventory.h"
#include "server/handler.h"
#include "server/handlers/monad_gate_missions.h"
#include "server/population.h"
#include "server/states.h"

#include <algorithm>
#include <span>

namespace {

using MT = MonadGateTables;

struct MonadGateThemeEntry {
    int ThemeID = 0;
    int MaxGrade = 1;
    int Grade = 1;
    int DepthPlay = 0;
    REFLECT(MonadGateThemeEntry, ThemeID, MaxGrade, Grade, DepthPlay)
};

struct MonadGateRecord {
    int ActiveThemeID = 0;  ///< The theme started last; 0 before any.
    std::vector<MonadGateThemeEntry> Themes;
    std::vector<int> Enchants;
    std::vector<WSMonadGateRouteData> Routes;  ///< Those of the started theme's grade.
    std::vector<WSMonadGateArtifactArchiveData> Artifacts;
    std::vector<WSMonadGateCharacterData> Characters;  ///< The party of the route in play.
    std::vector<WSMonadGateNodeData> Nodes;            ///< The nodes visited on the route in play, in order.
    std::vector<WSMonadItemDataType> Items;            ///< The key items found on the route in play.
    std::vector<int> Deck;                             ///< The run's team for its battles; 0 is an empty place.
    std::vector<WSMonadGateCubeData> Cubes;            ///< The board of the cube node the run stands on.
    std::vector<int> RouteRewards;                     ///< What the run's cubes added to the ending's reward.
    REFLECT(MonadGateRecord, ActiveThemeID, Themes, Enchants, Routes, Artifacts, Characters, Nodes, Items, Deck, Cubes,
            RouteRewards)
};

struct MonadGateWeekRecord {
    static constexpr Period Lasts = Period::Week;
    std::vector<int> ThemePlays;  ///< Pairs of theme and plays.
    int Resets = 0;               ///< Of all the routes at once.
    REFLECT(MonadGateWeekRecord, ThemePlays, Resets)
};

MonadGateThemeEntry& ThemeOf(MonadGateRecord& record, int themeID) {
    const auto found = std::ranges::find(record.Themes, themeID, &MonadGateThemeEntry::ThemeID);
    if (found != record.Themes.end()) return *found;
    return record.Themes.emplace_back(MonadGateThemeEntry{.ThemeID = themeID});
}

/// A route played to its ending at the deepest grade reached counts toward the next grade, which opens once the
/// next depth's plays are reached; the count then begins again for the grade after it.
void CountDepthPlay(MonadGateRecord& record) {
    MonadGateThemeEntry& theme = ThemeOf(record, record.ActiveThemeID);
    if (theme.Grade != theme.MaxGrade) return;
    const auto next = MT::Instance().GetMonadGateDepthTemplet(theme.ThemeID, theme.MaxGrade + 1);
    if (!next) return;
    if (++theme.DepthPlay < next->DepthOpenPlayCount) return;
    theme.MaxGrade = next->Grade;
    theme.DepthPlay = 0;
}

void AddWeeklyPlay(Account& account, int themeID) {
    auto& plays = account.Get<MonadGateWeekRecord>().ThemePlays;
    for (size_t index = 0; index + 1 < plays.size(); index += 2)
        if (plays[index] == themeID) return void(++plays[index + 1]);
    plays.insert(plays.end(), {themeID, 1});
}

int WeeklyPlays(Account& account, int themeID) {
    const auto& plays = account.Get<MonadGateWeekRecord>().ThemePlays;
    for (size_t index = 0; index + 1 < plays.size(); index += 2)
        if (plays[index] == themeID) return plays[index + 1];
    return 0;
}

std::vector<WSMonadGateData> ThemeList(Account& account) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    std::vector<WSMonadGateData> list;
    for (const auto& theme : record.Themes) {
        list.push_back({.ThemeID = uint8_t(theme.ThemeID),
                        .MaxGrade = uint8_t(theme.MaxGrade),
                        .Grade = uint8_t(theme.Grade),
                        .WeeklyPlay = uint8_t(WeeklyPlays(account, theme.ThemeID)),
                        .DepthPlay = uint8_t(theme.DepthPlay)});
    }
    return list;
}

/// The theme's own row and record; refuses a theme that the tables do not have.
MonadGateThemeEntry& KnownTheme(Account& account, int themeID) {
    Require(MT::Instance().GetMonadGateThemeTemplet(themeID), "there is no such theme");
    return ThemeOf(account.Get<MonadGateRecord>(), themeID);
}

/// The theme last played; the first of the tables before any.
int CurrentThemeID(Account& account) {
    const MonadGateRecord& record = account.Get<MonadGateRecord>();
    if (record.ActiveThemeID != 0) return record.ActiveThemeID;
    if (!record.Themes.empty()) return record.Themes.back().ThemeID;
    const auto theme = MT::Instance().GetMonadGateThemeTemplet();
    return theme ? theme->ID : 0;
}

bool CanBuy(const MonadGateRecord& record, const CMonadGateEnchantNodeTemplet& node) {
    if (std::ranges::find(record.Enchants, node.ID) != record.Enchants.end()) return false;
    bool root = true;
    for (const auto& parent : MT::Instance().GetMonadGateEnchantNodeTempletEnumerable(node.ThemeID)) {
        if (std::ranges::find(parent->ConnectionNodeIDList, node.ID) == parent->ConnectionNodeIDList.end()) continue;
        if (std::ranges::find(record.Enchants, parent->ID) != record.Enchants.end()) return true;
        root = false;
    }
    return root;
}

/// The routes of the theme's grade; those already held keep their state.
void OfferRoutes(MonadGateRecord& record, int themeID, int grade) {
    std::vector<WSMonadGateRouteData> routes;
    for (const auto& route : MT::Instance().GetMonadGateStageTempletList(themeID, grade)) {
        const auto held = std::ranges::find(record.Routes, route->ID, &WSMonadGateRouteData::RouteID);
        routes.push_back(held != record.Routes.end() ? *held : WSMonadGateRouteData{.RouteID = route->ID});
    }
    record.Routes = std::move(routes);
}

bool IsInPlay(const WSMonadGateRouteData& route) {
    using enum MONAD_GATE_ROUTE_STATUS_TYPE;
    return route.Status == PLAY || route.Status == REWARD;
}

WSResetTemplateData ResetsUsed(Account& account) {
    return {.ResetType = RESET_TYPE::RET_MONAD_GATE_WEEKLY_RESET, .GroupID = account.Get<MonadGateWeekRecord>().Resets};
}

/// Of no two characters who may not stand together.
bool IsCompatible(const std::vector<int>& party) {
    return !std::ranges::all_of(CCharacterInventory::IncompatibleCharacters,
                                [&](int id) { return std::ranges::find(party, id) != party.end(); });
}

WSMonadGateRouteData* RouteInPlay(MonadGateRecord& record) {
    const auto found = std::ranges::find_if(record.Routes, IsInPlay);
    return found != record.Routes.end() ? &*found : nullptr;
}

/// The server draws, when a route starts, which stage of its group stands on each cell of the node group, and keeps
/// the draw with the route: a node is entered only as the stage drawn for it.
void DrawStages(WSMonadGateRouteData& route) {
    const auto& tables = MT::Instance();
    route.NodeStageList.clear();
    for (const auto& node : tables.GetMonadGateNodeTempletList(route.NodeGroupID)) {
        for (size_t row = 0; row < node->Rows.size(); ++row) {
            if (node->Rows[row] == 0) continue;
            const auto candidates =
                tables.m_dicMonadGateNodeStageTemplet.Where(&CMonadGateNodeStageTemplet::GroupID, node->Rows[row]);
            if (candidates.empty()) continue;
            const auto drawn = candidates.at(size_t(Random::Rules().Range(0, int(candidates.size()))));
            route.NodeStageList.insert(route.NodeStageList.end(), {node->Column * 10 + int(row) + 1, drawn->ID});
        }
    }
}

int DrawnStage(const WSMonadGateRouteData& route, int column, int rowIndex) {
    for (size_t index = 0; index + 1 < route.NodeStageList.size(); index += 2)
        if (route.NodeStageList[index] == column * 10 + rowIndex + 1) return route.NodeStageList[index + 1];
    return 0;
}

/// The rows that a visited cell links to in the next column; an event that ended on one row links only there.
std::vector<int> LinkedRows(const WSMonadGateNodeData& visit) {
    const auto node = MT::Instance().m_dicMonadGateNodeTemplet.Find(visit.NodeID);
    if (!node) return {};
    if (const auto end = MT::Instance().m_dicMonadGateEventTemplet.Find(visit.EventID); end && end->NextNodeRow != 0)
        return {end->NextNodeRow - 1};
    std::vector<int> offsets = node->NextNodeIndexList;
    if (offsets.empty()) offsets = {0};
    std::vector<int> rows;
    for (const int offset : offsets) rows.push_back(visit.RowIndex + offset);
    return rows;
}

/// The stars a character of the run begins with: an owned character's own, anyone else the basic star of its row.
/// A run record's stars are the character's whole transcendence star, as the client draws them.
uint8_t StarsOnJoining(Account& account, int characterID) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    const int basic = character ? int(character->BasicStar) : 1;
    const WSCharacterData* owned = account.FindCharacterByID(characterID);
    return uint8_t(std::max(basic, owned ? int(owned->TransStar) : 0));
}

/// A character joining the run at the first level, with its costume when owned.
WSMonadGateCharacterData Joiner(Account& account, int characterID) {
    const WSCharacterData* owned = account.FindCharacterByID(characterID);
    return {.CharID = characterID,
            .CostumeID = owned ? owned->CostumeID : 0,
            .TransStar = StarsOnJoining(account, characterID),
            .IsJoin = 1};
}

/// The power of the team that the run recorded for its battles, reckoned by the server from the run's own records
/// of its characters: their levels and the stars they gained above their basic star, never the client's figure.
int TeamPower(const MonadGateRecord& record) {
    int power = 0;
    for (const int id : record.Deck) {
        const auto member = std::ranges::find(record.Characters, id, &WSMonadGateCharacterData::CharID);
        if (id == 0 || member == record.Characters.end()) continue;
        const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
        const int gained = std::max(0, int(member->TransStar) - (character ? int(character->BasicStar) : 1));
        power += Population::BattlePower(id, member->Level(), gained);
    }
    return power;
}

/// A node battle is fought on the client and reported by nothing but the node that follows it: the server settles
/// it itself, weighing the team recorded when the battle began against the battle's recommended power.
bool WinsBattle(const MonadGateRecord& record, const CMonadGateNodeStageTemplet& stage) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(stage.DungeonID);
    if (!dungeon || dungeon->DungeonMode != DUNGEON_MODE::DM_MONAD_BATTLE_1) return false;
    const int power = TeamPower(record);
    return power > 0 && power >= dungeon->RecommendBattlePower;
}

/// The scene whose choice led to the end: the first of the tables that moves there.
Row<CMonadGateEventTemplet> CallerOf(int endID) {
    for (const auto& event : MT::Instance().m_dicMonadGateEventTemplet)
        if (std::ranges::find(event->MoveEventIDList, endID) != event->MoveEventIDList.end()) return event;
    return nullptr;
}

/// The most transcendence stars that a character of its basic star may have.
int MostStars(int characterID) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    return character ? GrowthTables::Instance().GetCharacterMaxTranscendentByBasicStar(character->BasicStar) : 0;
}

/// A run character's level rises by the given count, up to the table's last level.
void RaiseLevels(WSMonadGateCharacterData& member, int levels) {
    const GrowthTables& growth = GrowthTables::Instance();
    const int level = growth.GetCharacterLevel(member.Exp);
    for (int next = level + 1; next <= level + levels; ++next) {
        const auto row = growth.GetExpCharacterTemplet(next);  // the rows are kept by level
        if (!row) break;
        member.Exp = std::max(member.Exp, row->TotalExp);
    }
}

/// A run character's evolution rises by the given count of steps. A run keeps no evolution of its own: a
/// character's step follows its level, so the character rises to the first level of the step it reaches.
void RaiseEvolution(WSMonadGateCharacterData& member, int steps) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(member.CharID);
    if (!character) return;
    const GrowthTables& growth = GrowthTables::Instance();
    const int level = growth.GetCharacterLevel(member.Exp);
    const int now = growth.GetCharacterEvolutionLevelCurrentLevel(character->Element, character->BasicStar, level);
    int reach = 0;
    for (const auto& step : growth.GetCharacterEvolutionTempletList(character->Element, character->BasicStar))
        if (step->EvolutionLevel > now && step->EvolutionLevel <= now + steps)
            reach = std::max(reach, int(step->RequireLevel));
    if (reach > level) RaiseLevels(member, reach - level);
}

/// A run character's star rises by the given count, up to the most its basic star allows; it never falls.
void RaiseStars(WSMonadGateCharacterData& member, int stars) {
    member.TransStar =
        uint8_t(std::max(int(member.TransStar), std::min(member.TransStar + stars, MostStars(member.CharID))));
}

/// What an event that ended grows: the characters chosen for its level-up or evolution, and those who join the run;
/// one already in the run gains a star instead.
void GrowAtEventEnd(Account& account, MonadGateRecord& record, const CMonadGateEventTemplet& caller,
                    const std::vector<int>& chosen) {
    const auto member = [&](int id) {
        return std::ranges::find(record.Characters, id, &WSMonadGateCharacterData::CharID);
    };
    for (const int id : chosen) {
        if (caller.CharacterLevelUp >= 1)
            RaiseLevels(*member(id), caller.CharacterLevelUp);
        else if (caller.CharacterEvolution > 0)
            RaiseEvolution(*member(id), caller.CharacterEvolution);
    }
    for (const int id : caller.JoinCharacterIDList) {
        if (const auto held = member(id); held != record.Characters.end())
            RaiseStars(*held, 1);
        else if (CharacterTables::Instance().GetCharacterTemplet(id))
            record.Characters.push_back(Joiner(account, id));
    }
}

/// Whether the end scene can be reached from a start scene of the group by the choices the scenes offer.
bool IsReachableEnd(int eventGroupID, int endID) {
    const auto& events = MT::Instance().m_dicMonadGateEventTemplet;
    std::vector<int> open, seen;
    for (const auto& event : events.Where(&CMonadGateEventTemplet::EventGroupID, eventGroupID))
        if (event->EventType == MONAD_GATE_EVENT_TYPE::MGET_START) open.push_back(event->ID);
    while (!open.empty()) {
        const int id = open.back();
        open.pop_back();
        if (std::ranges::find(seen, id) != seen.end()) continue;
        seen.push_back(id);
        const auto event = events.Find(id);
        if (!event || event->EventGroupID != eventGroupID) continue;
        if (id == endID) return event->EventType == MONAD_GATE_EVENT_TYPE::MGET_END;
        open.insert(open.end(), event->MoveEventIDList.begin(), event->MoveEventIDList.end());
    }
    return false;
}

int HeldItems(const MonadGateRecord& record, int itemID) {
    const auto found = std::ranges::find(record.Items, itemID, &WSMonadItemDataType::ItemID);
    return found != record.Items.end() ? found->Quantity : 0;
}

/// The route in play ends: its visits, party and items are forgotten, and the artifacts go back to the archive.
void EndRoute(MonadGateRecord& record, WSMonadGateRouteData& route) {
    route.Status = MONAD_GATE_ROUTE_STATUS_TYPE::FINISH;
    route.NodeStageList.clear();
    record.Nodes.clear();
    record.Items.clear();
    record.Characters.clear();
    record.Deck.clear();
    record.Cubes.clear();
    record.RouteRewards.clear();
    for (auto& artifact : record.Artifacts) artifact.IsPlay = artifact.IsPick = 0;
}

/// A cube node lays out a board: at each position of the cube group one cube, drawn by the server by its weight.
std::vector<WSMonadGateCubeData> DrawCubeBoard() {
    const auto& cubes = MT::Instance().m_dicMonadGateCubeTemplet;
    std::vector<int> groups;
    for (const auto& cube : cubes)
        if (std::ranges::find(groups, cube->GroupID) == groups.end()) groups.push_back(cube->GroupID);
    if (groups.empty()) return {};
    const int group = groups.at(size_t(Random::Rules().Range(0, int(groups.size()))));
    std::vector<int> positions;
    for (const auto& cube : cubes.Where(&CMonadGateCubeTemplet::GroupID, group))
        if (std::ranges::find(positions, cube->PositionGroupID) == positions.end())
            positions.push_back(cube->PositionGroupID);
    std::vector<WSMonadGateCubeData> board;
    for (const int position : positions) {
        RowList<CMonadGateCubeTemplet> candidates;
        int total = 0;
        for (const auto& cube : cubes.Where(&CMonadGateCubeTemplet::GroupID, group))
            if (cube->PositionGroupID == position) {
                candidates.push_back(cube);
                total += std::max(cube->Rate, 1);
            }
        int roll = Random::Rules().Range(0, total);
        for (const auto& cube : candidates) {
            roll -= std::max(cube->Rate, 1);
            if (roll >= 0) continue;
            board.push_back({.PositionGroupID = uint8_t(position), .CubeID = cube->ID});
            break;
        }
    }
    return board;
}

/// What the run has added to the ending's reward, as the route's record shows it.
std::optional<WSRewardData> RouteRewardOf(Account& account, const MonadGateRecord& record) {
    if (record.RouteRewards.empty()) return std::nullopt;
    Account preview(account.All, account.UID);
    for (const int reward : record.RouteRewards) preview.GrantReward(reward);
    return preview.TakeGains(REWARD_TYPE::RT_NORMAL);
}

WSMonadGateArtifactArchiveData& ArchiveOf(MonadGateRecord& record, int themeID, int artifactID) {
    const auto found = std::ranges::find_if(record.Artifacts, [&](const auto& entry) {
        return entry.ArtifactID == artifactID && entry.ThemeID == themeID;
    });
    if (found != record.Artifacts.end()) return *found;
    return record.Artifacts.emplace_back(
        WSMonadGateArtifactArchiveData{.ThemeID = uint8_t(themeID), .ArtifactID = artifactID});
}

bool HasPendingOffer(const MonadGateRecord& record) {
    return std::ranges::any_of(record.Artifacts, [](const auto& entry) { return entry.IsPick == 1; });
}

/// An artifact node offers, for as many of the theme's groups as it may, the level above the one the run holds;
/// the groups held at their top level are left out, and the server draws which groups come up.
void OfferArtifacts(MonadGateRecord& record, int themeID, int count) {
    const auto& artifacts = MT::Instance().m_dicMonadGateArtifactTemplet;
    std::vector<int> groups, offers;
    for (const auto& row : MT::Instance().GetMonadGateArtifactEnumerable(themeID))
        if (std::ranges::find(groups, row->ArtifactGroupID) == groups.end()) groups.push_back(row->ArtifactGroupID);
    for (const int group : groups) {
        int held = 0;
        for (const auto& entry : record.Artifacts) {
            const auto row = artifacts.Find(entry.ArtifactID);
            if (entry.IsPlay == 1 && row && row->ArtifactGroupID == group) held = std::max(held, row->ArtifactLevel);
        }
        for (const auto& row : artifacts)
            if (row->ArtifactGroupID == group && row->ArtifactLevel == held + 1) {
                offers.push_back(row->ID);
                break;
            }
    }
    while (int(offers.size()) > count) offers.erase(offers.begin() + Random::Rules().Range(0, int(offers.size())));
    for (const int id : offers) ArchiveOf(record, themeID, id).IsPick = 1;
}

}  // namespace

HANDLE(CWebREQ_MonadGateInfo) {
    const MonadGateRecord& record = account.Get<MonadGateRecord>();
    answer.MonadGateList = ThemeList(account);
    answer.MonadGateCharacterList = record.Characters;
    answer.MonadGateDeckList = {{WSMonadGateDeckData{.Num = 0, .CharList = record.Deck}}};
    answer.MonadGateNodeList = record.Nodes;
    answer.MonadGateRouteList = record.Routes;
    answer.MonadGateArtifactArchiveList = record.Artifacts;
    answer.MonadGateEnchantList = record.Enchants;
    answer.ResetTemplateList = {ResetsUsed(account)};
    answer.MonadGateItemList = record.Items;
    answer.MonadGateCubeList = record.Cubes;
}

HANDLE(CWebREQ_MonadGateThemeStart) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    KnownTheme(account, request.ThemeID);
    record.ActiveThemeID = request.ThemeID;
    OfferRoutes(record, request.ThemeID, ThemeOf(record, request.ThemeID).Grade);
    answer.MonadGateList = ThemeList(account);
    answer.MonadGateRouteList = record.Routes;
    answer.MonadGateNodeList.emplace();
    answer.MonadGateArtifactArchiveList = record.Artifacts;
}

HANDLE(CWebREQ_MonadGateRouteStart) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    const auto theme = Require(MT::Instance().GetMonadGateThemeTemplet(record.ActiveThemeID), "no theme is started");
    Require(std::ranges::none_of(record.Routes, IsInPlay), "a route is under way");
    const auto route = Require(MT::Instance().GetMonadGateRouteTemplet(request.RouteID), "there is no such route");
    const auto held = std::ranges::find(record.Routes, request.RouteID, &WSMonadGateRouteData::RouteID);
    Require(held != record.Routes.end(), "the route is not of the theme's grade");
    Require(held->Status != MONAD_GATE_ROUTE_STATUS_TYPE::FINISH, "the route is done this week");
    Require(WeeklyPlays(account, theme->ID) < theme->MonadGateRoutePlayCount, "no plays are left this week");

    // At most four places; each filled one an owned character, none twice, and no pair that may not stand together.
    Require(request.CharIDList.size() <= 4, "a party has four places");
    std::vector<int> party;
    for (const int id : request.CharIDList) {
        if (id == 0) continue;
        Require(std::ranges::find(party, id) == party.end(), "a character is in the party twice");
        Require(account.FindCharacterByID(id), "the party holds a character that is not owned");
        party.push_back(id);
    }
    Require(!party.empty(), "the party is empty");
    Require(IsCompatible(party), "the party holds characters who may not stand together");

    // Artifacts saved for the theme, each once and one a group; the theme's coins pay for them.
    int64_t price = 0;
    std::vector<int> groups;
    for (const int id : request.ArtifactIDList) {
        const auto artifact =
            Require(MT::Instance().m_dicMonadGateArtifactTemplet.Find(id), "there is no such artifact");
        const auto saved = std::ranges::find_if(record.Artifacts, [&](const auto& entry) {
            return entry.ArtifactID == id && entry.ThemeID == theme->ID && entry.IsSave == 1;
        });
        Require(saved != record.Artifacts.end(), "the artifact is not saved for the theme");
        Require(std::ranges::find(groups, artifact->ArtifactGroupID) == groups.end(), "two artifacts of one group");
        groups.push_back(artifact->ArtifactGroupID);
        price += artifact->ArtifactPrice;
    }

    answer.TicketList = {account.Pay(TICKET_TYPE::TICKET_STAMINA, route->RequireStaminaValue)};
    if (price > 0) answer.AssetList = account.Pay(theme->MonadGateAsset_01, price);
    for (auto& entry : record.Artifacts)
        entry.IsPlay =
            uint8_t(std::ranges::find(request.ArtifactIDList, entry.ArtifactID) != request.ArtifactIDList.end());
    record.Characters.clear();
    record.Deck.clear();
    for (const int id : party) record.Characters.push_back(Joiner(account, id));
    held->Status = MONAD_GATE_ROUTE_STATUS_TYPE::PLAY;
    // The server draws which of the route's node groups this run crosses.
    held->NodeGroupID =
        route->NodeGroupIDList.empty()
            ? 0
            : route->NodeGroupIDList.at(size_t(Random::Rules().Range(0, int(route->NodeGroupIDList.size()))));
    held->Gauge = held->ReportExp = held->JoinCount = 0;
    DrawStages(*held);
    record.Nodes.clear();
    record.Items.clear();
    AddWeeklyPlay(account, theme->ID);
    answer.MonadGateCharacterList = record.Characters;
    answer.MonadGateArtifactArchiveList = record.Artifacts;
}

HANDLE(CWebREQ_MonadGateRouteResetAll) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    const auto theme = Require(MT::Instance().GetMonadGateThemeTemplet(record.ActiveThemeID), "no theme is started");
    Require(theme->IsMonadGateRouteResetButton, "the theme's routes are not reset");
    Require(std::ranges::none_of(record.Routes, IsInPlay), "a route is under way");
    MonadGateWeekRecord& week = account.Get<MonadGateWeekRecord>();
    const int most = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MONAD_GATE_ROUTE_INIT_MAX_COUNT);
    Require(week.Resets < most, "no resets are left this week");
    ++week.Resets;
    for (auto& route : record.Routes) route = WSMonadGateRouteData{.RouteID = route.RouteID};
    answer.MonadGateRouteList = record.Routes;
    answer.ResetTemplateData = ResetsUsed(account);
}

HANDLE(CWebREQ_MonadGateGradeChange) {
    MonadGateThemeEntry& theme = KnownTheme(account, request.ThemeID);
    // A grade chosen while a route runs would count that route's play towards the deeper grade.
    Require(std::ranges::none_of(account.Get<MonadGateRecord>().Routes, IsInPlay), "a route is under way");
    Require(MT::Instance().GetMonadGateDepthTemplet(request.ThemeID, request.Grade), "the theme has no such grade");
    Require(request.Grade >= 1 && request.Grade <= theme.MaxGrade, "that grade is not reached yet");
    theme.Grade = request.Grade;
    answer.MonadGateList = ThemeList(account);
}

HANDLE(CWebREQ_MonadGateEnchant) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    const auto node =
        Require(MT::Instance().m_dicMonadGateEnchantNodeTemplet.Find(request.EnchantID), "there is no such node");
    const auto theme = Require(MT::Instance().GetMonadGateThemeTemplet(node->ThemeID), "the node has no theme");
    Require(CanBuy(record, *node), "the node is bought or no bought node leads to it");
    answer.AssetList = account.Pay(theme->MonadGateAsset_02, node->RequirePoint);
    record.Enchants.push_back(node->ID);
    answer.MonadGateEnchantList = record.Enchants;
}

HANDLE(CWebREQ_MonadGateGetNode) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    WSMonadGateRouteData* route = RouteInPlay(record);
    Require(route && route->Status == MONAD_GATE_ROUTE_STATUS_TYPE::PLAY, "no route is under way");
    Require(!HasPendingOffer(record), "an artifact waits to be chosen");
    const auto node = Require(MT::Instance().m_dicMonadGateNodeTemplet.Find(request.NodeID), "there is no such node");
    Require(node->NodeGroupID == route->NodeGroupID, "the node is not of the route");
    Require(request.RowIndex < node->Rows.size(), "there is no such row");
    const int stageGroupID = node->Rows[request.RowIndex];
    Require(stageGroupID != 0, "the node has no cell in that row");
    const auto stage =
        Require(MT::Instance().m_dicMonadGateNodeStageTemplet.Find(request.StageID), "there is no such stage");
    Require(stage->GroupID == stageGroupID, "the stage is not of that cell");
    Require(DrawnStage(*route, node->Column, request.RowIndex) == stage->ID, "the stage is not the one drawn there");

    // The first visit is the start; each later one lies in the next column, on a row that the last visit links to.
    if (record.Nodes.empty()) {
        Require(stage->NodeType == MONAD_GATE_NODE_TYPE::MGNT_START, "a route begins at its start");
    } else {
        const WSMonadGateNodeData& last = record.Nodes.back();
        const auto lastNode = Require(MT::Instance().m_dicMonadGateNodeTemplet.Find(last.NodeID), "a visit is lost");
        Require(node->Column == lastNode->Column + 1, "the node is not in the next column");
        const auto rows = LinkedRows(last);
        Require(std::ranges::find(rows, int(request.RowIndex)) != rows.end(), "the last node does not lead there");
    }

    int eventID = 0;
    if (stage->NodeType == MONAD_GATE_NODE_TYPE::MGNT_BATTLE) {
        Require(WinsBattle(record, *stage), "the run's team does not win the node's battle");
    } else if (stage->NodeType == MONAD_GATE_NODE_TYPE::MGNT_EVENT) {
        Require(IsReachableEnd(stage->EventGroupID, request.EventID), "the event cannot end there");
        const auto end = MT::Instance().m_dicMonadGateEventTemplet.Find(request.EventID);
        Require(end->RequireItemID == 0 || HeldItems(record, end->RequireItemID) > 0, "the key item is not held");
        Require(route->Gauge >= end->RequireThemeRuleGauge, "the gauge is too low for that choice");
        // A growth event names at most as many of the run's characters as it grows, each once; any other names none.
        // The player may confirm a short choice, even an empty one, and then fewer grow.
        const auto caller = CallerOf(end->ID);
        const int grows = caller ? caller->SelectCharacterCount : 0;
        Require(int(request.SelectCharList.size()) <= grows, "more characters are chosen than the event grows");
        std::vector<int> chosen;
        for (const int id : request.SelectCharList) {
            Require(
                std::ranges::find(record.Characters, id, &WSMonadGateCharacterData::CharID) != record.Characters.end(),
                "a chosen character is not in the run");
            Require(std::ranges::find(chosen, id) == chosen.end(), "a character is chosen twice");
            chosen.push_back(id);
        }
        if (caller) GrowAtEventEnd(account, record, *caller, chosen);
        eventID = end->ID;
        const auto theme = MT::Instance().GetMonadGateThemeTemplet(stage->ThemeID);
        const auto rule =
            theme ? MT::Instance().m_dicMonadGateThemeRuleTemplet.Find(theme->MonadGateThemeRuleID) : nullptr;
        const int most = rule ? rule->MonadGateThemeRuleGauge : 0;
        route->Gauge = std::clamp(route->Gauge + end->ThemeRuleGaugeValue, 0, std::max(most, 0));
        if (end->GetKeyItemID > 0) {
            const auto held = std::ranges::find(record.Items, end->GetKeyItemID, &WSMonadItemDataType::ItemID);
            if (held != record.Items.end())
                ++held->Quantity;
            else
                record.Items.push_back({.ItemID = end->GetKeyItemID, .Quantity = 1});
        }
    } else {
        Require(request.EventID == 0 && request.SelectCharList.empty(), "only an event ends with a choice");
    }

    record.Nodes.push_back(
        {.RouteID = route->RouteID, .NodeID = node->ID, .RowIndex = request.RowIndex, .EventID = eventID, .Status = 1});
    // The board of a cube node lasts until the next node is entered.
    record.Cubes =
        stage->NodeType == MONAD_GATE_NODE_TYPE::MGNT_CUBE ? DrawCubeBoard() : std::vector<WSMonadGateCubeData>();
    answer.MonadGateCubeList = record.Cubes;
    route->ReportExp += stage->ReportExp;
    if (stage->NodeType != MONAD_GATE_NODE_TYPE::MGNT_START) ++account.Get<MonadGateNodesThisWeek>().NodeClears;
    if (stage->NodeType == MONAD_GATE_NODE_TYPE::MGNT_ENDING) route->Status = MONAD_GATE_ROUTE_STATUS_TYPE::REWARD;
    if (stage->NodeType == MONAD_GATE_NODE_TYPE::MGNT_ARTIFACT) {
        OfferArtifacts(record, record.ActiveThemeID, stage->ArtifactSelectCount);
        answer.MonadGateArtifactArchiveList = record.Artifacts;
    }
    answer.MonadGateNodeList = record.Nodes;
    answer.MonadGateRouteList = record.Routes;
    answer.MonadGateCharacterList = record.Characters;
    answer.MonadGateItemList = record.Items;
}

HANDLE(CWebREQ_MonadGateDeckUpdate) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    Require(RouteInPlay(record), "no route is under way");
    // Four places at most, each empty or a character of the run, none twice.
    Require(request.CharIDList.size() <= 4, "a team has four places");
    std::vector<int> seen;
    for (const int id : request.CharIDList) {
        if (id == 0) continue;
        Require(std::ranges::find(seen, id) == seen.end(), "a character is in the team twice");
        Require(std::ranges::find(record.Characters, id, &WSMonadGateCharacterData::CharID) != record.Characters.end(),
                "a character of the team is not in the run");
        seen.push_back(id);
    }
    record.Deck = request.CharIDList;
    answer.MonadGateDeckList = {{WSMonadGateDeckData{.Num = 0, .CharList = record.Deck}}};
}

// Reinforcements: owned characters who are not in the run join it at level 1, as many as the route still allows,
// each paid for with the route's asset.
HANDLE(CWebREQ_MonadGateCharacterJoin) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    WSMonadGateRouteData* route = RouteInPlay(record);
    Require(route && route->Status == MONAD_GATE_ROUTE_STATUS_TYPE::PLAY, "no route is under way");
    const auto row = Require(MT::Instance().GetMonadGateRouteTemplet(route->RouteID), "the route has no row");
    Require(!request.CharIDList.empty(), "no character is named");
    Require(int(request.CharIDList.size()) <= row->MycharacterTeamsetCount - route->JoinCount,
            "the route allows no more reinforcements");
    std::vector<int> party;
    for (const auto& member : record.Characters) party.push_back(member.CharID);
    for (const int id : request.CharIDList) {
        Require(account.FindCharacterByID(id), "the character is not owned");
        Require(std::ranges::find(party, id) == party.end(), "the character is in the run already");
        party.push_back(id);
    }
    Require(IsCompatible(party), "the party holds characters who may not stand together");
    const int64_t price = int64_t(row->MycharacterTeamsetAssetPrice) * int64_t(request.CharIDList.size());
    if (price > 0) answer.AssetList = account.Pay(row->MycharacterTeamsetAssetType, price);
    for (const int id : request.CharIDList) record.Characters.push_back(Joiner(account, id));
    route->JoinCount += int(request.CharIDList.size());
    answer.MonadGateCharacterList = record.Characters;
}

HANDLE(CWebREQ_MonadGateGetArtifact) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    WSMonadGateRouteData* route = RouteInPlay(record);
    Require(route && route->Status == MONAD_GATE_ROUTE_STATUS_TYPE::PLAY, "no route is under way");
    Require(request.ThemeID == record.ActiveThemeID, "the theme is not the one in play");
    const auto offered = std::ranges::find_if(record.Artifacts, [&](const auto& entry) {
        return entry.ArtifactID == request.SelectArtifactID && entry.ThemeID == request.ThemeID && entry.IsPick == 1;
    });
    Require(offered != record.Artifacts.end(), "the artifact is not on offer");
    offered->IsPlay = offered->IsArchive = 1;
    for (auto& entry : record.Artifacts) entry.IsPick = 0;
    answer.MonadGateArtifactArchiveList = record.Artifacts;
}

// A cube is opened at most as often as the game allows a board, each once. A battle cube is fought on the client and
// reported after the battle: the server weighs the run's team against the battle as it does for a node battle, and a
// battle given up opens the cube with nothing. The others give what the server draws or the cube's row names.
HANDLE(CWebREQ_MonadGateCubeSelect) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    WSMonadGateRouteData* route = RouteInPlay(record);
    Require(route && route->Status == MONAD_GATE_ROUTE_STATUS_TYPE::PLAY, "no route is under way");
    const auto board = std::ranges::find(record.Cubes, request.PositionGroupID, &WSMonadGateCubeData::PositionGroupID);
    Require(board != record.Cubes.end(), "there is no cube at that position");
    Require(board->Status != 1, "the cube is open already");
    const int allowed = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MONAD_GATE_CUBE_SELECT_COUNT);
    Require(std::ranges::count(record.Cubes, 1, &WSMonadGateCubeData::Status) < allowed, "no cube may be opened");
    const auto cube = Require(MT::Instance().GetMonadGateCubeTemplet(board->CubeID), "the cube has no row");
    const auto value = [&](size_t index) { return index < cube->ValueList.size() ? cube->ValueList[index] : 0; };
    using enum MONAD_GATE_CUBE_TYPE;
    Require(cube->MonadGateCubeType == MGCT_BATTLE || request.IsBattleWin == 0, "only a battle cube is won");
    switch (cube->MonadGateCubeType) {
        case MGCT_BATTLE:
            if (request.IsBattleWin != 0) {
                const auto dungeon = StageTables::Instance().GetDungeonTemplet(value(0));
                const int power = TeamPower(record);
                Require(dungeon && power > 0 && power >= dungeon->RecommendBattlePower,
                        "the run's team does not win the cube's battle");
                if (value(1) != 0) record.RouteRewards.push_back(value(1));
            }
            break;
        case MGCT_ARTIFACT: {
            // The next level of one of the theme's groups, drawn by the server; nothing once all are at their top.
            OfferArtifacts(record, record.ActiveThemeID, 1);
            for (auto& entry : record.Artifacts) {
                if (entry.IsPick == 1) entry.IsPlay = entry.IsArchive = 1;
                entry.IsPick = 0;
            }
            break;
        }
        case MGCT_REWARD:
            if (value(0) != 0) record.RouteRewards.push_back(value(0));
            break;
        case MGCT_CHARACTER: {
            const int id = value(0);
            const auto held = std::ranges::find(record.Characters, id, &WSMonadGateCharacterData::CharID);
            if (held != record.Characters.end()) {
                RaiseStars(*held, 1);
                answer.UpdateCharList.push_back(*held);
            } else if (CharacterTables::Instance().GetCharacterTemplet(id)) {
                answer.UpdateCharList.push_back(record.Characters.emplace_back(Joiner(account, id)));
            }
            break;
        }
        default: break;
    }
    board->Status = 1;
    route->RewardData = RouteRewardOf(account, record);
    answer.MonadGateRouteList = record.Routes;
    answer.MonadGateCharacterList = record.Characters;
    answer.MonadGateArtifactArchiveList = record.Artifacts;
    answer.MonadGateCubeList = record.Cubes;
}

/// The ending's stage of the route's last visit, when that visit is an ending.
Row<CMonadGateNodeStageTemplet> EndingStage(const MonadGateRecord& record) {
    if (record.Nodes.empty()) return nullptr;
    const auto ending = MT::Instance().m_dicMonadGateNodeTemplet.Find(record.Nodes.back().NodeID);
    if (!ending || size_t(record.Nodes.back().RowIndex) >= ending->Rows.size()) return nullptr;
    for (const auto& stage : MT::Instance().m_dicMonadGateNodeStageTemplet.Where(
             &CMonadGateNodeStageTemplet::GroupID, ending->Rows[size_t(record.Nodes.back().RowIndex)]))
        if (stage->NodeType == MONAD_GATE_NODE_TYPE::MGNT_ENDING && stage->RewardID != 0) return stage;
    return nullptr;
}

HANDLE(CWebREQ_MonadGateRouteRewardPreview) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    const WSMonadGateRouteData* route = Require(RouteInPlay(record), "no route is under way");
    // What the ending would pay, drawn on a copy of the account that is never kept: the preview changes nothing.
    if (route->Status == MONAD_GATE_ROUTE_STATUS_TYPE::REWARD) {
        Account preview(account.All, account.UID);
        if (const auto stage = EndingStage(record)) preview.GrantReward(stage->RewardID);
        for (const int reward : record.RouteRewards) preview.GrantReward(reward);
        // Told as the totals that taking it would leave, as the route's completion tells them.
        if (EndingStage(record) || !record.RouteRewards.empty()) answer.RewardList = preview.RewardList();
    }
    answer.MonadGateRouteList = record.Routes;
    answer.MonadGateArtifactArchiveList = record.Artifacts;
}

HANDLE(CWebREQ_MonadGateRouteComplete) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    WSMonadGateRouteData* route = Require(RouteInPlay(record), "no route is under way");
    // Only a route whose ending was reached pays; giving up, or leaving the rewards, ends it with nothing.
    const bool finished = route->Status == MONAD_GATE_ROUTE_STATUS_TYPE::REWARD;
    if (finished) CountDepthPlay(record);
    if (finished && request.IsGetReward) {
        if (const auto stage = EndingStage(record)) account.GrantReward(stage->RewardID);
        for (const int reward : record.RouteRewards) account.GrantReward(reward);
        answer.RewardList = account.RewardList();
        answer.MonadGateReportExp = route->ReportExp;
        MonadGateMissions::CountReport(account, route->ReportExp);
    }
    EndRoute(record, *route);
    answer.MonadGateList = ThemeList(account);
    answer.MonadGateRouteList = record.Routes;
    answer.MonadGateNodeList = record.Nodes;
    answer.MonadGateArtifactArchiveList = record.Artifacts;
}

// --- States for tests and pictures

/// The route in play has the plain battle on every battle cell, and the elite on the one cell given by its key.
static void PinBattles(Account& account, int eliteKey) {
    WSMonadGateRouteData* route = RouteInPlay(account.Get<MonadGateRecord>());
    if (!route) return;
    for (size_t index = 0; index + 1 < route->NodeStageList.size(); index += 2) {
        int& stage = route->NodeStageList[index + 1];
        if (stage == 936402 || stage == 936403) stage = route->NodeStageList[index] == eliteKey ? 936403 : 936402;
    }
}

/// Laid over a route in play, whatever its draw: the plain battle on every battle cell, or the elite on the fourth
/// column's row 4 alone.
const AccountState s_MonadGatePlainBattles("monad-gate-plain-battles", "",
                                           [](Account& account) { PinBattles(account, 0); });
const AccountState s_MonadGateElite("monad-gate-elite", "", [](Account& account) { PinBattles(account, 44); });

/// Laid over a started theme: the undertow not yet open, one play of the shallows short of opening it.
const AccountState s_MonadGateFirstDepth("monad-gate-first-depth", "", [](Account& account) {
    MonadGateThemeEntry& theme = ThemeOf(account.Get<MonadGateRecord>(), CurrentThemeID(account));
    theme.Grade = theme.MaxGrade = 1;
    theme.DepthPlay = 1;
});

/// Enchant points and artifact coins to spend, and a second grade reached.
const AccountState s_MonadGate("monad-gate", "road", [](Account& account) {
    const int themeID = CurrentThemeID(account);
    const auto theme = MT::Instance().GetMonadGateThemeTemplet(themeID);
    if (!theme) return;
    account.Grant(theme->MonadGateAsset_01, 3000);
    account.Grant(theme->MonadGateAsset_02, 400);
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    ThemeOf(record, themeID).MaxGrade = 2;
    // Two levels of the compass and the first of the shield came back from earlier runs.
    for (const int artifact : {936201, 936202, 936211})
        record.Artifacts.push_back({.ThemeID = uint8_t(themeID), .ArtifactID = artifact, .IsSave = 1, .IsArchive = 1});
});

/// Two more characters of the player's own, who may join a route's run as reinforcements.
const AccountState s_MonadGateCrew("monad-gate-crew", "monad-gate", [](Account& account) {
    for (const int id : {2000004, 2000006}) account.GrantCharacter(id);
});

/// A report half way up its third level: the first two levels reached and not yet taken.
const AccountState s_MonadGateReport("monad-gate-report", "monad-gate",
                                     [](Account& account) { MonadGateMissions::CountReport(account, 250); });

/// Puts the account on the first route of the shallows with four of the player's characters, having visited the
/// given cells (node, row) with the plain battle on every battle cell; the last visit is where the run stands.
static void StandOnShallows(Account& account, std::span<const std::pair<int, int>> visits) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    const int themeID = CurrentThemeID(account);
    record.ActiveThemeID = themeID;
    OfferRoutes(record, themeID, ThemeOf(record, themeID).Grade);
    const auto held = std::ranges::find(record.Routes, 936101, &WSMonadGateRouteData::RouteID);
    if (held == record.Routes.end()) return;
    held->Status = MONAD_GATE_ROUTE_STATUS_TYPE::PLAY;
    held->NodeGroupID = 9361;
    DrawStages(*held);
    PinBattles(account, 0);
    AddWeeklyPlay(account, themeID);
    for (const int id : {2000001, 2000009, 2000005, 2000002}) {
        if (!account.FindCharacterByID(id)) continue;
        record.Characters.push_back(Joiner(account, id));
        record.Deck.push_back(id);
    }
    for (const auto& [node, row] : visits) {
        const auto cell = MT::Instance().m_dicMonadGateNodeTemplet.Find(node);
        const int stage = cell ? DrawnStage(*held, cell->Column, row - 1) : 0;
        if (const auto drawn = MT::Instance().m_dicMonadGateNodeStageTemplet.Find(stage))
            held->ReportExp += drawn->ReportExp;
        record.Nodes.push_back(
            {.RouteID = held->RouteID, .NodeID = node, .RowIndex = uint8_t(row - 1), .EventID = 0, .Status = 1});
    }
}

/// On the first route of the shallows, standing on the battle of the fourth column whose next node in row 8 is the
/// growth event: the start, the artifacts (nothing taken), the scenario and the battle behind them.
const AccountState s_MonadGateGrowth("monad-gate-growth", "monad-gate-crew", [](Account& account) {
    const std::pair<int, int> visits[] = {{936301, 5}, {936302, 5}, {936303, 5}, {936304, 4}};
    StandOnShallows(account, visits);
});

/// On the first route of the shallows, standing on the spring's event of the fourth column whose next node in row 3
/// is the evolution event: the start, the artifacts (nothing taken), the scenario and the spring behind them. The
/// two of the crew joined the run as reinforcements and stand outside its team, one of them a star up already.
const AccountState s_MonadGateEvolution("monad-gate-evolution", "monad-gate-crew", [](Account& account) {
    const std::pair<int, int> visits[] = {{936301, 5}, {936302, 5}, {936303, 5}, {936304, 6}};
    StandOnShallows(account, visits);
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    for (const int id : {2000004, 2000006})
        if (account.FindCharacterByID(id)) {
            WSMonadGateCharacterData& joined = record.Characters.emplace_back(Joiner(account, id));
            if (id == 2000006) RaiseStars(joined, 1);
        }
});

/// On the same route, standing on the battle of the seventh column, the last before the ending: behind it the
/// start, an artifact (nothing taken), the scenario, a battle, another artifact and the tide's event.
const AccountState s_MonadGateEnding("monad-gate-ending", "monad-gate-crew", [](Account& account) {
    const std::pair<int, int> visits[] = {{936301, 5}, {936302, 5}, {936303, 5}, {936304, 4},
                                          {936305, 1}, {936306, 5}, {936307, 4}};
    StandOnShallows(account, visits);
});
