/*
 * Puts the nodes of a battle stage where a formation row of the battle tables wants them, and
 * serves four battle constants. A whole layout takes a formation directly or through the spawn
 * pack of a wave, and moves slots, centres and camera points before the camera controller gets the
 * same row. The layout of a single slot leaves the camera alone. The default layout needs no
 * table: it uses fixed coordinates and creates points that are absent.
 */
#include "battle/rules/battle_position.h"

#include "battle/rules/spawn_pack.h"
#include "data/battle/battle_tables.h"
#include "data/config/game_config_tables.h"
#include "presentation/camera/camera_controller.h"

#include <optional>

namespace {

void Place(const Handle<Node>& node, Vec3 position) {
    if (node) node->SetLocalPosition(position);
}

std::optional<BATTLE_FORMATION_TYPE> FormationOfWave(const std::vector<Shared<CSpawnPack>>& packs, int sequence) {
    // A wave out of range or without a pack gives no value, so the caller can keep the formation
    // it has instead of failing.
    if (sequence < 0 || sequence >= int(packs.size()) || !packs[sequence]) return std::nullopt;
    return packs[sequence]->m_BattleFormationType;
}

}  // namespace

void CBattlePosition::Reset(BATTLE_FORMATION_TYPE formation) {
    // Set before the lookup, because the type has to change even when the row is absent and the
    // nodes stay where they are.
    FormationType = formation;
    const Row<CFormationTemplet> row = BattleTables::Instance().GetFormationTemplet(formation);
    if (!row) return;
    for (size_t i = 0; i < m_LeftTransform.size(); ++i) {
        Place(m_LeftTransform[i], row->vLeftPosition.at(i));
        Place(m_RightTransform[i], row->vRightPosition.at(i));
    }
    Place(m_CameraLookAt, row->vCenterLookAt);
    Place(m_CameraLookAtLeft, row->vCenterLookAtLeft);
    Place(m_CameraLookAtRight, row->vCenterLookAtRight);
    Place(m_CenterTransformLeft, row->vCenterTransformLeft);
    Place(m_CenterTransformRight, row->vCenterTransformRight);
    if (const Handle<CCameraController> camera = CCameraController::Instance()) camera->SetCameraParameter(*row);
}

void CBattlePosition::Reset(int sequence) {
    // The wave's pack is read with `.at()` like any index that comes from content.
    Reset(m_SpawnPackList.at(sequence)->m_BattleFormationType);
}

void CBattlePosition::Reset(int sequence, const Slots& slots, int index) {
    // A wave without a pack keeps the formation in force, and the slot is still laid out by it.
    if (const auto formation = FormationOfWave(m_SpawnPackList, sequence)) FormationType = *formation;
    const Row<CFormationTemplet> row = BattleTables::Instance().GetFormationTemplet(FormationType);
    if (!row) return;
    // The side is told by the address of the array, not by its contents, so a copy of a side
    // matches neither branch and nothing moves.
    if (&slots == &m_LeftTransform)
        Place(slots.at(index), row->vLeftPosition.at(index));
    else if (&slots == &m_RightTransform)
        Place(slots.at(index), row->vRightPosition.at(index));
}

void CBattlePosition::ApplyDefaultLayout() {
    if (GetNode()->Name().find("BattlePosition") == std::string::npos) return;
    static constexpr std::array<Vec3, 4> left = {Vec3(-1.9f, 0, 0), Vec3(-3.1f, 0, 2), Vec3(-3.2f, 0, -2),
                                                 Vec3(-4.5f, 0, 0)};
    for (size_t i = 0; i < left.size(); ++i) {
        Place(m_LeftTransform[i], left[i]);
        // The right side mirrors the left across x = 0: slot 1 at (-3.1, 0, 2) puts its opposite
        // at (3.1, 0, 2).
        Place(m_RightTransform[i], Vec3(-left[i].x, left[i].y, left[i].z));
    }
    Place(m_CameraLookAt, Vec3(0, 1.2f, 0));

    struct Point {
        Handle<Node>& Slot;
        const char* Name;
        Vec3 Position;
    };
    const std::array<Point, 4> points = {Point{m_CameraLookAtLeft, "CameraLookAtLeft", Vec3(-2.7f, 1.2f, 0)},
                                         Point{m_CameraLookAtRight, "CameraLookAtRight", Vec3(2.7f, 1.2f, 0)},
                                         Point{m_CenterTransformLeft, "CenterTransformLeft", Vec3(-3.1f, 0, 0)},
                                         Point{m_CenterTransformRight, "CenterTransformRight", Vec3(3.1f, 0, 0)}};
    for (const Point& point : points) {
        // A point that is already linked keeps its own position. A new one is stored through the
        // reference, which fills the member itself.
        if (point.Slot) continue;
        point.Slot = Node::Create(point.Name, GetNode());
        point.Slot->SetLocalPosition(point.Position);
    }
    int index = 2;
    for (const Handle<Node>& node :
         {m_CameraLookAt, m_CameraLookAtLeft, m_CameraLookAtRight, m_CenterTransformLeft, m_CenterTransformRight}) {
        if (node && node->Parent() == GetNode()) node->SetSiblingIndex(index);
        // Counted for skipped nodes too, so each point has a fixed place among the children, from
        // 2 for the look-at point to 6 for the right centre.
        ++index;
    }
}

namespace {

int AvoidSetting(GAME_CONFIG id, int fallback) {
    // Kept from the first read, as the other shared constants are.
    const Row<CGameConfigTemplet> row = GameConfigTables::Instance().GetGameConfig(id);
    return row ? row->Value : fallback;
}

}  // namespace

int CBattleConfig::CHECK_AVOID_VALUE_1() {
    // The static is filled on the first call, so the game constants must be loaded by then;
    // otherwise the fallback stays for the whole run.
    static const int value = AvoidSetting(GAME_CONFIG::CHECK_AVOID_VALUE_1, 1000);
    return value;
}

int CBattleConfig::CHECK_AVOID_VALUE_2() {
    static const int value = AvoidSetting(GAME_CONFIG::CHECK_AVOID_VALUE_2, 1);
    return value;
}

int CBattleConfig::CHECK_AVOID_VALUE_3() {
    static const int value = AvoidSetting(GAME_CONFIG::CHECK_AVOID_VALUE_3, 100);
    return value;
}

int CBattleConfig::CHECK_AVOID_VALUE_4() {
    static const int value = AvoidSetting(GAME_CONFIG::CHECK_AVOID_VALUE_4, 1);
    return value;
}
