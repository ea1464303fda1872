// Artifacts, cubes and enchant nodes.

#include "data/battle/level_indexes.h"
#include "data/config/game_config_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/record_search.h"
#include "foundation/text.h"
#include "ui/display/stat_texts.h"

namespace {

// SetCubePositionGroupID writes under this key and GetCubePositionGroupID reads it back, so both
// must keep using the same one.
constexpr auto CubePositionKey = "CubePositionGroupID_{0}";

// One shape for both kinds of node, so that stat nodes and buff nodes can be summed and described
// by the same code.
struct EnchantEffect {
    std::string DescID;
    STAT_TYPE Stat{};
    OPTION_APPLYING_TYPE Applying{};
    int Value = 0;

    // Value is formatted by its stat and applying type before it goes into the node's text. After
    // SummedEffects it is the total of a line, not the value of one node.
    std::string Describe() const { return GetML(DescID, CUtilUI::GetStatValue(Stat, Applying, Value)); }
};

// A stat node carries its effect itself. Any other type is resolved through the buff it names, and
// gives no effect if the table has no such buff.
std::optional<EnchantEffect> EffectOf(const CMonadGateEnchantNodeTemplet& node) {
    if (node.OptionType == ITEM_OPTION_TYPE::IOT_STAT)
        return EnchantEffect{node.NodeDescID, node.StatType, node.ApplyingType, node.OptionValue};

    const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(node.BuffID, 1);
    if (!buff) return std::nullopt;
    return EnchantEffect{node.NodeDescID, buff->StatType, buff->ApplyingType, buff->Value};
}

/// Nodes with the same key share a line. The ids of a buff for everybody differ in their last two characters.
std::string EnchantLineKey(const CMonadGateEnchantNodeTemplet& node) {
    // Nodes that raise the same stat but apply it differently must stay apart, as their values
    // cannot be added up.
    if (node.OptionType == ITEM_OPTION_TYPE::IOT_STAT) return Format("{0}/{1}", node.StatType, node.ApplyingType);
    // Ids such as "AB_01" and "AB_02" both give "AB_" and so fall into one line. A buff bound to
    // one character keeps its full id and its own line. An id of fewer than two characters stays
    // whole, since the unsigned subtraction wraps to a huge length.
    return node.ApplyCharacterID != 0 ? node.BuffID : node.BuffID.substr(0, node.BuffID.size() - 2);
}

// Adds up the effects of one option type, a line for each key. Two nodes on the same stat and
// applying type with 50 and 30 give a single line with 80.
std::vector<std::string> SummedEffects(const CMonadGateData::EnchantNodes& nodes, ITEM_OPTION_TYPE type) {
    OrderedMap<std::string, EnchantEffect> sums;
    for (const auto node : nodes) {
        // Nodes of the other type and nodes without a known buff both end up as nullopt and are
        // passed over.
        const auto effect = node->OptionType == type ? EffectOf(*node) : std::nullopt;
        if (!effect) continue;

        // The first node of a key supplies the text and the types, and its value is already in the
        // new entry. Adding it again would count it twice, hence the test on isFirst.
        const auto [sum, isFirst] = sums.emplace(EnchantLineKey(*node), *effect);
        if (!isFirst) sum->second.Value += effect->Value;
    }

    std::vector<std::string> lines;
    for (const auto& [key, sum] : sums) lines.push_back(sum.Describe());
    return lines;
}

}  // namespace

// The flag is chosen by the caller through a member pointer, so one search serves each flag of the
// archive record. Only the value 1 counts as set.
bool CMonadGateData::HasArtifact(int id, uint8_t WSMonadGateArtifactArchiveData::* flag) const {
    return std::ranges::any_of(m_MonadGateArtifactArchiveList,
                               [&](const auto& record) { return record.ArtifactID == id && record.*flag == 1; });
}

RowList<CMonadGateArtifactTemplet> CMonadGateData::GetArtifactList() const {
    return MonadGateTables::Instance().GetMonadGateArtifactEnumerable(GetThemeID());
}

// Keeps the theme's rows whose archive record has IsSave set. An artifact with no record is
// dropped too.
RowList<CMonadGateArtifactTemplet> CMonadGateData::GetFilterOwnedArtifacts() const {
    auto artifacts = GetArtifactList();
    std::erase_if(artifacts, [this](auto artifact) {
        return !HasArtifact(artifact->ID, &WSMonadGateArtifactArchiveData::IsSave);
    });
    return artifacts;
}

// Reduces the artifacts in play to one for each group, the one of the highest level. Levels 1, 3
// and 2 in a group leave only the 3.
RowList<CMonadGateArtifactTemplet> CMonadGateData::GetArtifactsTempletInNode() const {
    if (GetThemeID() == 0) return {};

    OrderedMap<int, Row<CMonadGateArtifactTemplet>> highest;
    for (const auto artifact : GetArtifactList()) {
        if (!IsPlayingArtifact(artifact->ID)) continue;

        // The lookup creates an empty row for a group seen for the first time, which is why an
        // empty best is accepted below. On equal levels the earlier row stays.
        auto& best = highest[artifact->ArtifactGroupID];
        if (!best || artifact->ArtifactLevel > best->ArtifactLevel) best = artifact;
    }
    return highest.Values();
}

// Works on a copy, so the archive itself keeps the records that are not on offer.
std::vector<WSMonadGateArtifactArchiveData> CMonadGateData::GetSelectableArtifacts() const {
    auto offered = m_MonadGateArtifactArchiveList;
    std::erase_if(offered, [](const auto& record) { return record.IsPick != 1; });
    return offered;
}

// Sorts a copy and leaves the held list in its own order. Cubes of the same position group keep
// their relative order.
std::vector<WSMonadGateCubeData> CMonadGateData::GetCubeList() const {
    auto cubes = m_MonadGateCubeList;
    std::ranges::stable_sort(cubes, {}, &WSMonadGateCubeData::PositionGroupID);
    return cubes;
}

// Cubes with Status 1 use up the allowance: 3 allowed and 1 opened leave 2. A missing config row
// counts as 0 allowed, and the result never drops below 0.
int CMonadGateData::GetRemainCount() const {
    const auto allowed = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::MONAD_GATE_CUBE_SELECT_COUNT);
    const int opened = int(std::ranges::count(m_MonadGateCubeList, 1, &WSMonadGateCubeData::Status));
    return std::max((allowed ? allowed->Value : 0) - opened, 0);
}

int CMonadGateData::GetCubePositionGroupID() { return int(LoadNumber(CubePositionKey, -1)); }

void CMonadGateData::SetCubePositionGroupID(int position) { StoreNumber(CubePositionKey, position); }

CMonadGateData::EnchantNodes CMonadGateData::GetEnchantNodeList() const {
    return MonadGateTables::Instance().GetMonadGateEnchantNodeTempletEnumerable(GetThemeID());
}

// If an id came twice, the later row would replace the earlier one.
OrderedMap<int, Row<CMonadGateEnchantNodeTemplet>> CMonadGateData::GetMonadGateEnchantNodeTempletDic() const {
    OrderedMap<int, Row<CMonadGateEnchantNodeTemplet>> nodes;
    for (const auto node : GetEnchantNodeList()) nodes[node->ID] = node;
    return nodes;
}

CMonadGateData::EnchantNodes CMonadGateData::GetOwnedEnchantNodeList() const {
    EnchantNodes nodes = GetEnchantNodeList();
    std::erase_if(nodes, [this](auto node) { return !IsOwnedEnchantNode(node->ID); });
    return nodes;
}

// A node can be bought if it is not owned, the points suffice, and it is either a root or linked
// from an owned node. One owned parent is enough. The row must not be empty, as it is read at
// once.
bool CMonadGateData::CanPurchaseEnchantNode(Row<CMonadGateEnchantNodeTemplet> node) const {
    if (IsOwnedEnchantNode(node->ID) || GetMonadGateAssetEnchantCount() < node->RequirePoint) return false;

    // Links are stored on the parent, so finding a node's parents means going through the whole
    // theme. The node counts as a root until some other node is found to point to it.
    bool isRoot = true;
    for (const auto parent : GetEnchantNodeList()) {
        if (!ListHas(parent->ConnectionNodeIDList, node->ID)) continue;
        if (IsOwnedEnchantNode(parent->ID)) return true;
        isRoot = false;
    }
    return isRoot;
}

bool CMonadGateData::ShowRedDotEnchant() const {
    if (GetThemeID() == 0) return false;

    const auto isOwned = [this](int id) { return IsOwnedEnchantNode(id); };
    return std::ranges::any_of(GetEnchantNodeList(), [&](auto node) {
        // Ownership and points are tested ahead of both conditions below, because the second one
        // looks only at links and would otherwise let an owned or too costly node through.
        if (isOwned(node->ID) || GetMonadGateAssetEnchantCount() < node->RequirePoint) return false;
        return CanPurchaseEnchantNode(node) || std::ranges::any_of(node->ConnectionNodeIDList, isOwned);
    });
}

// An empty row, or a buff that is not in the table, gives an empty text.
std::string CMonadGateData::GetEnchantInfoDesc(Row<CMonadGateEnchantNodeTemplet> node) {
    const auto effect = node ? EffectOf(*node) : std::nullopt;
    return effect ? effect->Describe() : "";
}

std::vector<std::string> CMonadGateData::GetOwnedEncahntInfoStatList() const {
    return SummedEffects(GetOwnedEnchantNodeList(), ITEM_OPTION_TYPE::IOT_STAT);
}

std::vector<std::string> CMonadGateData::GetOwnedEncahntInfoBuffList() const {
    return SummedEffects(GetOwnedEnchantNodeList(), ITEM_OPTION_TYPE::IOT_BUFF);
}

// Stat lines come first, then buff lines. The two are summed separately, so a stat node and a buff
// node on the same stat stay on two lines.
std::vector<std::string> CMonadGateData::GetOwnedEncahntInfoMergeList() const {
    std::vector<std::string> lines = GetOwnedEncahntInfoStatList();
    AppendAll(lines, GetOwnedEncahntInfoBuffList());
    return lines;
}
