/*
 * Works out battle costs, erosion buffs and board placement from the columns of the irregular
 * mode's records. Setters parse text columns into typed fields, and the buff getters later turn
 * stored buff ids into rows through CBuffTempletContainer, so that container must be filled before
 * they are called.
 */
#include "data/modes/irregular_records.h"

#include "data/battle/level_indexes.h"
#include "data/modes/irregular_tables.h"
#include "data/splitter.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"

namespace {

constexpr int UnpayableStamina = 999;

/// An unknown id is logged by the index, and left out.
void AddErosionBuffs(RowList<CBuffTemplet>& buffs, const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        // Buffs are looked up at level 1. Found rows keep the order of the ids, and an id listed
        // twice is added twice.
        if (const Row<CBuffTemplet> buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1))
            buffs.push_back(buff);
    }
}

}  // namespace

int CIrregularChaseTemplet::GetStaminaCost(bool isOwner, int playCount) const {
    const std::vector<int>& costs = isOwner ? OwnerStaminaList : JoinStaminaList;
    // The count must pass both the battle limit and the length of the list. With MaxJoinCnt 3 and
    // costs of 10 and 20, a count of 1 gives 20, while 2 is within the limit but past the list and
    // gives 999.
    if (playCount >= 0 && playCount < MaxJoinCnt && playCount < std::ssize(costs)) return costs[playCount];

    CDebug::LogError(Format("Invalid PlayCount!! index={0}", playCount));
    return UnpayableStamina;
}

bool CIrregularInfiltrateFloorTemplet::IsMaxLevel() const {
    return GroupLevel == IrregularTables::Instance().GetInfiltrateFloorMaxLevel();
}

RowList<CBuffTemplet> ErosionBuffs::GetBuffList(ErosionTarget target) const {
    RowList<CBuffTemplet> buffs;
    if (target == ErosionTarget::Player) AddErosionBuffs(buffs, NodeErosionUserBuffList);
    if (target == ErosionTarget::Boss) AddErosionBuffs(buffs, NodeErosionBossBuffList);
    // Enemy takes this list alone, while Boss takes it after its own. Nobody passes none of the
    // tests and gets an empty list.
    if (target == ErosionTarget::Boss || target == ErosionTarget::Enemy)
        AddErosionBuffs(buffs, NodeErosionEnemyBuffList);
    return buffs;
}

RowList<CBuffTemplet> CIrregularInfiltrateNodeTemplet::GetBuffList(
    ErosionTarget target, std::span<const CHARACTER_ELEMENT_TYPE> ignoredElements) const {
    // Checked before any lookup, so an ignored node logs nothing about its buffs.
    if (std::ranges::count(ignoredElements, NodeAttribute) > 0) return {};

    // The overload here hides the base's one-argument version, so the call has to name the base.
    const RowList<CBuffTemplet> buffs = ErosionBuffs::GetBuffList(target);
    for (const Row<CBuffTemplet> buff : buffs) CDebug::LogWarning("add buff id : " + buff->BuffID);
    return buffs;
}

// Applies no element filter, and puts the enemies' buffs before the bosses', the reverse of what
// GetBuffList does for a boss.
RowList<CBuffTemplet> CIrregularInfiltrateNodeTemplet::GetAllBuffList() const {
    RowList<CBuffTemplet> buffs;
    AddErosionBuffs(buffs, NodeErosionUserBuffList);
    AddErosionBuffs(buffs, NodeErosionEnemyBuffList);
    AddErosionBuffs(buffs, NodeErosionBossBuffList);
    return buffs;
}

std::string CIrregularInfiltrateNodeTemplet::Position() const {
    return Format("{0},{1},{2}", PositionVector3.x, PositionVector3.y, PositionVector3.z);
}

std::string CIrregularInfiltrateNodeTemplet::Scale() const {
    return Format("{0},{1},{2}", ScaleVector3.x, ScaleVector3.y, ScaleVector3.z);
}

// Writes w last, the order that SetRotation reads.
std::string CIrregularInfiltrateNodeTemplet::Rotation() const {
    const Quat& q = RotationQuaternion;
    return Format("{0},{1},{2},{3}", q.x, q.y, q.z, q.w);
}

void CIrregularInfiltrateNodeTemplet::SetPosition(std::string_view text) {
    PositionVector3 = CSplitter::StringToVector3(text);
}

void CIrregularInfiltrateNodeTemplet::SetScale(std::string_view text) {
    ScaleVector3 = CSplitter::StringToVector3(text);
}

void CIrregularInfiltrateNodeTemplet::SetRotation(std::string_view text) {
    // An empty column keeps the current rotation without a warning. Fewer than four parts also
    // keep it, but with one; parts after the fourth are ignored.
    if (text.empty()) return;

    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() < 4) {
        CDebug::LogWarning("invalid values split count");
        return;
    }

    // The table writes w last, and a Quat takes it first. It is kept as written: the node normalises it when placed.
    const auto part = [&](size_t index) { return CExtension::ParseFloat(parts[index]); };
    // For example, "0,0,0,1" becomes Quat(1, 0, 0, 0), with w = 1 and no turn.
    RotationQuaternion = Quat(part(3), part(0), part(1), part(2));
}

// Names that are not known assets stay in the string list only, so the two lists can differ in
// length and an index into one need not fit the other.
void CIrregularRewardBonusTemplet::SetAssetType(std::string_view names) {
    AssetTypeStringList = CSplitter::Split<std::string>(names);
    AssetTypeList = CSplitter::KnownEnums<ASSET_TYPE>(AssetTypeStringList);
}
