/*
 * Shows the turn order as unit faces on a bar and moves the face of the unit on turn to a spot of
 * its own. The panel maps each unit's UID to a pooled icon; `Initialize` builds the map, and the
 * later calls look icons up in it and pass over units that have none. An icon's x is its unit's
 * share of the full action point times the bar's width. `IsTurnOn` tells which of the two parents
 * an icon has, and `SortIcon` leaves an icon alone while it is set.
 */
#include "ui/battle/hud_turn_sequence.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/text_setters.h"
#include "player/characters/monster_data.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_status_board.h"
#include "ui/controls/text.h"
#include "ui/display/item_names.h"

#include <algorithm>

namespace {

// Paired by index with `m_ClassObjs`, so both must keep the same order.
constexpr CHARACTER_CLASS_TYPE CLASS_MARKS[] = {CHARACTER_CLASS_TYPE::CCT_DEFENDER, CHARACTER_CLASS_TYPE::CCT_ATTACKER,
                                                CHARACTER_CLASS_TYPE::CCT_RANGER, CHARACTER_CLASS_TYPE::CCT_MAGE,
                                                CHARACTER_CLASS_TYPE::CCT_PRIEST};

/// Of the full action point, from 0 to 1.
float ShareOfTurn(const CCharacterBattle* unit) {
    // A maximum of zero or less gives 0 and avoids the division. Otherwise 250 of 1000 gives 0.25,
    // and points below zero or above the maximum stop at 0 and 1.
    const int max = CCommonDefine::MAX_ACTION_POINT();
    if (max <= 0) return 0;
    return float(std::clamp(unit->ActionPoint(), 0, max)) / float(max);
}

}  // namespace

// An icon

void CHudTurnSequenceIcon::Initialize(Handle<RectTransform> _ParentTransform, Handle<RectTransform> _OnTurnTransform,
                                      int _nCharacterID, bool _bEnemy, int64_t _uid) {
    // Both parents are stored first because `OnOff` below attaches the icon to one of them.
    ParentTransform = _ParentTransform;
    OnTurnTransform = _OnTurnTransform;
    GetNode()->SetParent(ParentTransform->GetNode(), false);
    GetRect()->SetAnchoredPosition({0, 0});
    GetNode()->SetLocalScale({1, 1, 1});
    IsEnemy = _bEnemy;

    std::string face =
        CUtilUI::GetTurnFaceIconName(CharacterTables::Instance().GetCharacterTemplet(_nCharacterID), _bEnemy);
    // The template's face is the default. A unit found by its UID replaces it with the face from
    // its own character data.
    if (_uid != 0 && CBattleManager::Instance()) {
        if (const auto* unit = dynamic_cast<const CCharacter*>(CBattleManager::Instance()->GetCharacter(_uid));
            unit && unit->CharacterData)
            face = unit->CharacterData->GetTurnFaceIconName(_bEnemy);
    }
    // An icon that already holds this face keeps its sprite and takes no second count. Otherwise
    // the old sprite goes back before the new one is taken.
    if (face != m_strLoadedIcon) {
        auto& resources = *CResourceManager::Instance();
        if (m_Image->GetSprite()) resources.ReturnSprite(m_Image->GetSprite());
        m_Image->SetSprite(resources.GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, face, false));
        m_Image->SetColor(Color::White);
        m_strLoadedIcon = face;
    }
    m_ImageOnTurnUser->GetNode()->SetActive(false);
    m_ImageOnTurnEnemy->GetNode()->SetActive(false);
    // Icons come from a pool: this puts one back on the bar at x 0 and normal size, whatever it
    // showed before.
    OnOff(false);
    IsDamage = false;
}

void CHudTurnSequenceIcon::OnOff(bool _bOnOff) {
    IsTurnOn = _bOnOff;
    const auto node = GetNode();
    node->SetParent((_bOnOff ? OnTurnTransform : ParentTransform)->GetNode(), true);
    node->SetLocalScale(Vec3{_bOnOff ? SCALE_ON_TURN : 1.f});
    if (_bOnOff) {
        // A running shake would keep writing the position against the slide below, and the shrink
        // that ends a `JumpIcon` would undo the larger scale just set.
        Tweens::KillAll(node);
        Tweens::KillAll(Transform());
        m_Image->SetColor(Color::White);
        HudAccess::SlideTo(Transform(), {0, 0}, CHudTurnSequencePanel::DURATION_MOVE).SetEase(Ease::OutSine);
    } else {
        // Back to the start of the bar without a slide. With `IsTurnOn` now false, the next
        // `SortIcon` moves it to its place.
        GetRect()->SetAnchoredPosition({0, 0});
        node->SetAsFirstSibling();
    }
    (IsEnemy ? m_ImageOnTurnEnemy : m_ImageOnTurnUser)->GetNode()->SetActive(_bOnOff);
}

void CHudTurnSequenceIcon::SetDamage() {
    // A second shake would also start from a position that the first has pushed aside.
    if (IsDamage) return;
    IsDamage = true;
    ShakeOptions shake;
    shake.strength = {10, 10, 0};
    shake.vibrations = 50;
    shake.randomness = 90;
    const auto rect = Transform();
    // The shake works on three coordinates and the rectangle has two, so z goes in as 0 and is
    // dropped on the way out.
    Tweens::Shake(
        rect, [rect] { return Vec3(rect->AnchoredPosition(), 0); },
        [rect](Vec3 at) { rect->SetAnchoredPosition({at.x, at.y}); }, 0.6f, shake);
    const Handle<Image> face = m_Image;
    // Six passes of 0.1 s last as long as the 0.6 s shake. Their number is even, so the last pass
    // leads back to the starting colour.
    Tweens::Property(face, &Graphic::GetColor, &Graphic::SetColor, Color::Red, 0.1f)
        .SetLoops(6, LoopType::Yoyo)
        .OnComplete([this, face] {
            IsDamage = false;
            face->SetColor(Color::White);
        });
}

void CHudTurnSequenceIcon::Release() {
    if (!m_Image->GetSprite()) return;
    CResourceManager::Instance()->ReturnSprite(m_Image->GetSprite());
    m_Image->SetSprite(nullptr);
    // Goes with the sprite: if the name stayed, `Initialize` would take the same face for loaded
    // and leave the icon without an image.
    m_strLoadedIcon.clear();
}

// The bar

void CHudTurnSequencePanel::OnCreated() {
    CanvasBehaviour::OnCreated();
    s_Instance = GetComponent<CHudTurnSequencePanel>();
}

void CHudTurnSequencePanel::OnDestroy() {
    // If another panel has already taken the place, its handle must stay.
    if (s_Instance.Get() == this) s_Instance = nullptr;
    CanvasBehaviour::OnDestroy();
}

Handle<CHudTurnSequenceIcon> CHudTurnSequencePanel::FindIcon(int64_t uid) const { return m_IconDic.ValueOr(uid); }

float CHudTurnSequencePanel::PlaceOf(const CCharacterBattle* unit) const {
    return m_SequenceTransform->Width() * ShareOfTurn(unit);
}

// Builds one icon for each living battle unit, all at x 0; a later `SortIcon` spreads them along
// the bar. Without a battle manager the bar is shown empty.
void CHudTurnSequencePanel::Initialize() {
    ClearIcons();
    GetNode()->SetActive(true);
    m_Info->SetActive(false);
    auto manager = CBattleManager::Instance();
    if (!manager) return;
    for (const auto& [uid, character] : manager->m_dicCharacterList) {
        const auto* unit = dynamic_cast<const CCharacterBattle*>(character.Get());
        // A second icon for the same UID would overwrite the first in the map, and the first could
        // no longer be returned to the pool.
        if (!unit || !unit->IsAlive() || m_IconDic.contains(unit->UID())) continue;
        const auto object = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_UI, "CHudTurnSequenceIcon");
        const auto icon = object ? object->GetComponent<CHudTurnSequenceIcon>() : nullptr;
        // All icons share this template, so one failure ends the build. Icons made so far stay in
        // the map.
        if (!icon) {
            CDebug::LogError("The turn-order bar has no template CHudTurnSequenceIcon for its icons");
            return;
        }
        const int id = unit->CharacterData ? unit->CharacterData->ID() : 0;
        icon->Initialize(m_SequenceTransform, m_OnTurnTransform, id, unit->TeamType == TEAM_TYPE::ENEMY, unit->UID());
        icon->GetNode()->SetActive(true);
        icon->GetRect()->SetAnchoredPosition({0, 0});
        m_IconDic[unit->UID()] = icon;
    }
}

void CHudTurnSequencePanel::ClearIcons() {
    for (const auto& [uid, icon] : m_IconDic)
        if (icon) CResourceManager::Instance()->ReturnObject(icon->GetNode(), RESOURCE_TYPE::RT_UI);
    m_IconDic.clear();
}

void CHudTurnSequencePanel::RemoveIcon(int64_t _nCharacterUID) {
    const auto icon = FindIcon(_nCharacterUID);
    // A null icon may also mean that the entry exists but its object is gone; such an entry must
    // still be erased.
    if (!m_IconDic.contains(_nCharacterUID)) return;
    if (icon) {
        icon->Release();
        CResourceManager::Instance()->ReturnObject(icon->GetNode(), RESOURCE_TYPE::RT_UI);
    }
    m_IconDic.erase(m_IconDic.find(_nCharacterUID));
}

void CHudTurnSequencePanel::SortIcon(const std::vector<CCharacterBattle*>& _CharacterList) {
    for (const CCharacterBattle* unit : _CharacterList) {
        if (!unit) continue;
        const auto icon = FindIcon(unit->UID());
        // The unit on turn stands on its own spot, and a slide along the bar would pull it away.
        if (icon && !icon->IsTurnOn) MoveIcon(icon, ShareOfTurn(unit));
    }
}

void CHudTurnSequencePanel::MoveIcon(Handle<CHudTurnSequenceIcon> _Icon, float _fPosition) {
    // On a bar 800 wide, a share of 0.25 gives x 200.
    const float x = m_SequenceTransform->Width() * _fPosition;
    const auto rect = _Icon->Transform();
    if (rect->AnchoredPosition().x != x)
        HudAccess::SlideTo(rect, {x, rect->AnchoredPosition().y}, DURATION_MOVE).SetEase(Ease::OutSine);
    // Each icon goes in front of those moved before it in the sibling order. As `SortIcon` runs
    // from the highest action point down, the highest ends up last.
    _Icon->GetNode()->SetAsFirstSibling();
}

void CHudTurnSequencePanel::JumpIcon(const CCharacterBattle* _Character) {
    const auto icon = _Character ? FindIcon(_Character->UID()) : nullptr;
    if (!icon) return;
    // Comes first because `OnOff` resets the scale, the position and the sibling order, which the
    // lines below set anew.
    if (icon->IsTurnOn) icon->OnOff(false);
    const auto node = icon->GetNode();
    node->SetAsLastSibling();
    node->SetLocalScale(Vec3{CHudTurnSequenceIcon::SCALE_ON_TURN});
    const auto rect = icon->Transform();
    HudAccess::SlideTo(rect, {PlaceOf(_Character), rect->AnchoredPosition().y}, DURATION_MOVE)
        .SetEase(Ease::Linear)
        .OnComplete([icon, node] {
            // The unit may have come on turn during the slide; shrinking it then would undo its
            // larger scale.
            if (!icon->IsTurnOn) Tweens::Scale(node, 1.f, 0.1f).SetEase(Ease::Linear);
        });
}

void CHudTurnSequencePanel::DamageIcon(const CCharacterBattle* _Character) {
    if (!GetNode()->IsActiveInTree() || !_Character) return;
    if (const auto icon = FindIcon(_Character->UID())) icon->SetDamage();
}

void CHudTurnSequencePanel::OnTurn(const CCharacterBattle* _Character, bool _bOnOff) {
    if (!_Character) return;
    // The comparison keeps a repeated call from starting the slide to the turn spot again.
    if (const auto icon = FindIcon(_Character->UID()); icon && icon->IsTurnOn != _bOnOff) icon->OnOff(_bOnOff);
    if (!_bOnOff) {
        m_Info->SetActive(false);
        return;
    }
    SetCharInfo(_Character);
    // Runs after `OnOff` has set `IsTurnOn`, so a sort that follows leaves this icon where it is.
    if (CBattleManager::Instance()) CBattleManager::Instance()->UpdateTurnSequence();
}

void CHudTurnSequencePanel::SetCharInfo(const CCharacterBattle* _Char) {
    m_Info->SetActive(true);
    // Null for an ordinary unit and for one without character data, so both take the HP branch
    // below.
    const auto* boss = dynamic_cast<const CCustomBossData*>(_Char->CharacterData.Get());
    const auto* scene = HudAccess::Scene();
    // Only the boss of a world boss battle hides its HP. Other units there keep it, and a custom
    // boss elsewhere shows its total damage against its maximum.
    const bool hideHP = scene && scene->IsWorldBoss() && boss;
    m_HpGage->GetNode()->SetActive(!hideHP);
    m_HpText->GetNode()->SetActive(!hideHP);
    m_HpGage->SetFillAmount(_Char->HPRate());
    if (boss)
        m_HpText->SetText(
            Format("{0}/{1}", CExtension::ToCurrency(boss->m_TotalDamage), CExtension::ToCurrency(boss->m_MaxDamage)));
    else
        m_HpText->SetText(Format("{0}/{1}", CExtension::ToCurrency(_Char->HP()),
                                 CExtension::ToCurrency(_Char->CharacterData ? _Char->CharacterData->MaxHP() : 0)));
    const auto* data = _Char->CharacterData.Get();
    // The marks are touched only when all five are attached. Without character data all of them go
    // dark.
    if (m_ClassObjs.size() == 5)
        for (size_t i = 0; i < 5; ++i) m_ClassObjs[i]->SetActive(data && data->Class() == CLASS_MARKS[i]);
    // The element's number is used as the index, so a value outside 0 to 4 lights no mark.
    if (m_ElementObjs.size() == 5)
        for (size_t i = 0; i < 5; ++i) m_ElementObjs[i]->SetActive(data && int(data->Element()) == int(i));
}

void CHudTurnSequencePanel::OnBtnClick() {
    const auto* scene = HudAccess::Scene();
    if (!scene || (scene->DungeonTemplet && scene->DungeonTemplet->ID == 1)) return;
    const auto* state = HudAccess::BattleState();
    // The board opens only while the player is choosing a command, not during an action or in auto
    // mode.
    if (!state || state->CurSubState != CStateBattle::SUB_STATE::COMMAND || COption::AutoMode()) return;
    if (scene->Hud && scene->Hud->m_HudStatusBoard) scene->Hud->m_HudStatusBoard->Open();
}

void CHudTurnSequencePanel::OnClearTurnOnwer() {
    // Goes through all icons, so the caller need not know whose turn it was. Unlike `OnTurn`, it
    // leaves the info panel as it is.
    for (const auto& [uid, icon] : m_IconDic)
        if (icon && icon->IsTurnOn) icon->OnOff(false);
}
