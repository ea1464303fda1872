/*
 * Works out what the infiltrate board does to a battle: the erosion rate of a node, the buffs of a
 * unit, the spawn rates of the enemies and the buff rows shown to the player. Each result starts
 * from one node, adds what its uncleared links contribute, and then lets the sanctums of the
 * node's area, and for buffs the held item, take away or add. Links and sanctums are looked up
 * again on every call, so clearing a node or placing an item shows in the next result without any
 * refresh.
 */
#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/modes/irregular_tables.h"
#include "features/irregular/infiltrate.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/record_search.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/player.h"

namespace {

Row<CIrregularInfiltrateNodeTemplet> FindBoardNode(int nodeID) {
    const auto node = IrregularTables::Instance().GetInfiltrateNodeTemplet(nodeID);
    if (!node) CDebug::LogWarningFormat("node templet is null : {0}", nodeID);
    return node;
}

// An ID without a buff record adds nothing and logs nothing.
void AddBoardBuff(RowList<CBuffTemplet>& buffs, std::string_view buffID) {
    if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(buffID, 1)) buffs.push_back(buff);
}

// A template because node and item records carry the same four rate fields. The sign is 1 for
// nodes, which add, and -1 for sanctums, which take away.
template <class Record>
void AddSpawnRates(std::array<int, 4>& rates, const Record& record, int sign) {
    rates[0] += sign * record.SpawnAdvantageRate_Atk;
    rates[1] += sign * record.SpawnAdvantageRate_Def;
    rates[2] += sign * record.SpawnAdvantageRate_HP;
    rates[3] += sign * record.SpawnAdvantageRate_Spd;
}

}  // namespace

// The last two members are computed from m_ElementType, so it must stay declared before them in
// the struct. The cancelled state comes from the player's own board at the time the row is built
// and does not follow later changes.
CInfiltrateBuffUIData::CInfiltrateBuffUIData(const CIrregularInfiltrateNodeTemplet& node)
    : m_strDesc(GetML(node.NodeErosionBuffDesc)),
      m_ElementType(node.NodeAttribute),
      m_bEnableCancel(!IsAnyOf(m_ElementType, CHARACTER_ELEMENT_TYPE::CET_LIGHT, CHARACTER_ELEMENT_TYPE::CET_DARK)),
      m_bCanceled(ListHas(CPlayer::Infiltrate().GetIgnoredElements(node.AreaID), m_ElementType)) {}

void CInfiltrateBuffUIData::AddBuffUIData(const CIrregularInfiltrateNodeTemplet& node,
                                          std::vector<CInfiltrateBuffUIData>& rows) {
    if (!node.NodeErosionBuffDesc.empty() && node.NodeAttribute != CHARACTER_ELEMENT_TYPE::CET_NONE)
        rows.emplace_back(node);
}

// Cleared links are skipped before the lookup, so a cleared link without a record is not logged.
// Links of any level are returned, in table order; callers that care about the level filter it
// themselves.
RowList<CIrregularInfiltrateNodeTemplet> CInfiltrate::UnclearedLinks(const CIrregularInfiltrateNodeTemplet& node,
                                                                     bool missingIsError) const {
    RowList<CIrregularInfiltrateNodeTemplet> links;
    for (const int id : node.LinkNodeList) {
        if (IsClearNode(id)) continue;

        if (const auto link = IrregularTables::Instance().GetInfiltrateNodeTemplet(id)) {
            links.push_back(link);
        } else if (missingIsError) {
            CDebug::LogErrorFormat("linkNodeTemplet is null id : {0}", id);
        } else {
            CDebug::LogWarningFormat("link node templet is null : {0}", id);
        }
    }
    return links;
}

// An item ID listed twice for the area is returned twice, and so counts twice in the rates and
// buffs.
RowList<CIrregularInfiltrateItemTemplet> CInfiltrate::Sanctums(int areaID, bool warnMissing) const {
    RowList<CIrregularInfiltrateItemTemplet> sanctums;
    for (const int id : m_UsedSanctumDic.ValueOr(areaID)) {
        if (const auto item = IrregularTables::Instance().GetInfiltrateItemTemplet(id)) {
            sanctums.push_back(item);
        } else if (warnMissing) {
            CDebug::LogWarningFormat("infiltrate item is null : {0}", areaID);
        }
    }
    return sanctums;
}

CInfiltrate::Elements CInfiltrate::GetSantumIgnoreElementTypeList(int areaID) const {
    Elements elements;
    for (const auto sanctum : Sanctums(areaID)) {
        // A sanctum works in one of two ways: with SantumRemoveErosion at 0 it cancels the buffs
        // of its element here, otherwise it lowers the rate in GetNodeErosionRate.
        if (sanctum->SantumRemoveErosion == 0 && sanctum->ItemElement != CHARACTER_ELEMENT_TYPE::CET_NONE)
            elements.push_back(sanctum->ItemElement);
    }
    return elements;
}

// An element can appear twice, once from a sanctum and once from the held item.
CInfiltrate::Elements CInfiltrate::GetIgnoredElements(int areaID) const {
    Elements elements = GetSantumIgnoreElementTypeList(areaID);
    AppendAll(elements, m_IgnoreBuffElementList);
    return elements;
}

// For example, a node of 30 with uncleared links of 10 and 5, a cleared link of 8 and a matching
// sanctum of 20 gives 30 + 10 + 5 - 20 = 25. Links above the node's level count here too, unlike
// in the buff lists.
int CInfiltrate::GetNodeErosionRate(int nodeID) const {
    const auto node = FindBoardNode(nodeID);
    if (!node) return 0;

    int rate = node->NodeErosionRate;
    // A link at the node's own level is a table fault, cleared or not.
    for (const int id : node->LinkNodeList) {
        const auto link = IrregularTables::Instance().GetInfiltrateNodeTemplet(id);
        if (!link) {
            CDebug::LogErrorFormat("linkNodeTemplet is null id : {0}", id);
        } else if (link->NodeLinkedLevel == node->NodeLinkedLevel) {
            CDebug::LogWarning("same level not valid");
        } else if (!IsClearNode(id)) {
            rate += link->NodeErosionRate;
        }
    }
    // The sanctums relieve the element of the node being entered; every caller asks about that node.
    const CHARACTER_ELEMENT_TYPE relieved =
        m_SelectNodeTemplet ? m_SelectNodeTemplet->NodeAttribute : node->NodeAttribute;
    for (const auto sanctum : Sanctums(node->AreaID)) {
        if (sanctum->ItemElement == relieved) rate -= sanctum->SantumRemoveErosion;
    }
    return rate;
}

RowList<CBuffTemplet> CInfiltrate::GetApplyBuffByCharacter(const CCharacterBattle* unit) const {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!unit || !unit->CharacterData || !scene || !scene->IsIrregularInfiltrate()) return {};
    // The team is tested first, so a boss fighting on the user's side still gets the player's
    // buffs.
    const ErosionTarget target = unit->TeamType == TEAM_TYPE::USER ? ErosionTarget::Player
                                 : unit->IsBoss()                  ? ErosionTarget::Boss
                                                                   : ErosionTarget::Enemy;
    return GetSelectedNodeBuffs(target, unit->CharacterData->ID());
}

RowList<CBuffTemplet> CInfiltrate::GetSelectedNodeBuffs(ErosionTarget target, int characterID) const {
    const auto node = m_SelectNodeTemplet;
    if (!node || target == ErosionTarget::Nobody) return {};

    const Elements ignored = GetIgnoredElements(node->AreaID);
    RowList<CBuffTemplet> buffs = node->GetBuffList(target, ignored);
    for (const auto link : UnclearedLinks(*node, true)) {
        // A node at level 3 takes the buffs of an uncleared link at level 2, but not those of one
        // at level 4.
        if (link->NodeLinkedLevel < node->NodeLinkedLevel) AppendAll(buffs, link->GetBuffList(target, ignored));
    }

    // The held item's own buffs are added whole; the ignored elements filter just the buffs of the
    // node and its links.
    const ErosionBuffs ofItem{m_ItemUserBuffIDList, m_ItemEnemyBuffIDList, m_ItemBossBuffIDList};
    AppendAll(buffs, ofItem.GetBuffList(target));
    if (target == ErosionTarget::Player && ListHas(m_HunterCharacterIDList(), characterID)) {
        for (const int id : m_HunterBuffIDList()) AddBoardBuff(buffs, std::to_string(id));
    }

    for (const auto sanctum : Sanctums(node->AreaID, true)) AppendAll(buffs, sanctum->GetBuffList(target));
    return buffs;
}

std::array<int, 4> CInfiltrate::GetSpawnAdventageRates() const {
    std::array<int, 4> rates{};
    const auto node = m_SelectNodeTemplet;
    if (!node) return rates;

    AddSpawnRates(rates, *node, 1);
    for (const auto link : UnclearedLinks(*node)) AddSpawnRates(rates, *link, 1);
    // Only sanctums of the node's own element lower the rates: attack of 100 on the node, 20 on a
    // link and 50 on such a sanctum leaves 70.
    for (const auto sanctum : Sanctums(node->AreaID)) {
        if (sanctum->ItemElement == node->NodeAttribute) AddSpawnRates(rates, *sanctum, -1);
    }
    return rates;
}

std::vector<CInfiltrateBuffUIData> CInfiltrate::GetBattleNodeBuffUIDataList(int nodeID) const {
    std::vector<CInfiltrateBuffUIData> rows;
    const auto node = FindBoardNode(nodeID);
    if (!node) return rows;

    CInfiltrateBuffUIData::AddBuffUIData(*node, rows);
    for (const auto link : UnclearedLinks(*node)) {
        if (link->NodeLinkedLevel < node->NodeLinkedLevel) CInfiltrateBuffUIData::AddBuffUIData(*link, rows);
    }
    // False sorts before true, and the stable sort keeps the node ahead of its links within each
    // half. A cancelled node with links A (active) and B (cancelled) gives A, node, B.
    std::ranges::stable_sort(rows, {}, &CInfiltrateBuffUIData::m_bCanceled);
    return rows;
}
