/*
 * Runs the battle HUD: it sets up the gauges and panels, slides the top and bottom bars in and
 * out, and passes battle events to the panel concerned. Init puts everything in its hidden
 * starting state, and SetVisible then shows or hides the HUD as a whole. Floating texts, drops and
 * head displays are taken from the resource manager's pools and initialised on each use. Much of
 * the behaviour depends on the current dungeon scene, which is looked up on each call and may be
 * absent. The mission introduction is a timed routine that holds the battle and locks the window
 * until it ends.
 */
#include "ui/battle/hud.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_mission.h"
#include "battle/rules/skill.h"
#include "battle/units/character_battle.h"
#include "data/battle/world_boss_records.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/world/camera.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/battle/head_ui.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_ap.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_cp.h"
#include "ui/battle/hud_cut_in.h"
#include "ui/battle/hud_messages.h"
#include "ui/battle/hud_mission_info.h"
#include "ui/battle/hud_mode_panels.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/battle/hud_pvp_gauge.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/battle/hud_status_board.h"
#include "ui/battle/hud_target_follower.h"
#include "ui/battle/hud_text.h"
#include "ui/battle/hud_total_damage.h"
#include "ui/battle/hud_turn_sequence.h"
#include "ui/battle/world_boss_deck_change.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/guild/guild_raid_geis_select.h"
#include "ui/team/skill_tooltip.h"

#include <algorithm>

namespace {

Tween SlideBar(const Handle<RectTransform>& bar, float y, Ease ease) {
    return HudAccess::SlideTo(bar, {0, y}, CUIHud::DURATION_SLIDE).SetEase(ease);
}

/// A world boss battle whose league brings a second team has the team panel.
bool UsesSecondDeck() {
    const auto* scene = HudAccess::Scene();
    const auto& league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    return scene && scene->IsWorldBoss() && league && league->UseSecondDeck;
}

/// The point of a unit that the camera looks at, where its marks and words stand.
Handle<Node> CameraTargetOf(const CCharacterBattle& unit) {
    return unit.m_CameraTarget ? unit.m_CameraTarget : unit.m_CameraTransform;
}

}  // namespace

// Set-up and showing

void CUIHud::Init() {
    if (auto* deck = CHudSkillDeckPanel::Instance()) deck->Initialize();
    if (auto* options = CHudOptionPanel::Instance()) options->Initialize();

    // A slide still running would go on moving the bars after they are placed below, so both are
    // stopped first.
    m_TopSlide.Kill();
    m_BottomSlide.Kill();
    // The bars start off screen; SetVisible(true) later slides them to 0.
    m_TopPanelTransform->SetAnchoredPosition({0, TOP_PANEL_HIDE_VALUE});
    m_BottomPanelTransform->SetAnchoredPosition({0, BOTTOM_PANEL_HIDE_VALUE});
    SwitchDropEffects(false, false);
    m_HudStage->SetVisible(true);

    m_HudBossGauge->Initialize();
    m_HudNamedGauge->Initialize();
    m_HudPvpGauge->Initialize();
    m_HudPvpRealtimeGauge->Initialize();
    m_HudMessage->Initialize();
    m_HudPveDungeon->Initialize();
    m_HudCP->Initialize();
    m_HudAP->Initialize();

    m_HudTotalDamage->GetNode()->SetActive(false);
    m_HudSkillChainSetup->GetNode()->SetActive(false);
    m_HudLetterbox->GetNode()->SetActive(true);
    for (const Handle<Node> node : {m_HudBossEntry->GetNode(), m_HudChainFinish->GetNode(), m_HudFinish->GetNode(),
                                    m_HudCutIn->GetNode(), m_HudAutoTarget->GetNode(), m_HudStatusBoard->GetNode()})
        node->SetActive(false);
    CloseBuffTooltip();

    const auto* scene = HudAccess::Scene();
    const bool secondDeck = UsesSecondDeck();
    // The panel is switched on or off each time, but its InitUI runs only when the league brings a
    // second team.
    m_DeckChangeItem->GetNode()->SetActive(secondDeck);
    if (secondDeck) m_DeckChangeItem->InitUI();

    const bool infiltrate = scene && scene->IsIrregularInfiltrate();
    m_InfiltrateBuffInfoItem->GetNode()->SetActive(infiltrate);
    m_InfiltrateSatelliteButtonObject->SetActive(infiltrate);
    if (infiltrate) UpdateInfiltrateSatelliteUI();
    MissionObjInitialize();
}

void CUIHud::SetVisible(bool _OnOff) {
    const auto* scene = HudAccess::Scene();
    // During the ENTRY state a request to show is dropped and not remembered, so it has to be made
    // again later. Hiding is accepted in any state.
    if (_OnOff && scene && scene->GetCurrentState() == BATTLE_STATE::ENTRY) return;

    // Stops the earlier slides, so that a quick hide after a show doesn't leave two tweens pulling
    // the same bar in opposite directions.
    m_TopSlide.Kill();
    m_BottomSlide.Kill();
    const Ease ease = _OnOff ? Ease::OutSine : Ease::InSine;
    m_TopSlide = SlideBar(m_TopPanelTransform, _OnOff ? 0 : TOP_PANEL_HIDE_VALUE, ease);
    m_BottomSlide = SlideBar(m_BottomPanelTransform, _OnOff ? 0 : BOTTOM_PANEL_HIDE_VALUE, ease);
    if (m_HudPveDungeon->GetNode()->IsActive()) {
        if (_OnOff)
            m_HudPveDungeon->ShowExpBossObj();
        else
            m_HudPveDungeon->HideExpBossObj();
    }
    // There is no current gauge until GetBossGauge has been asked for a named or boss type, hence
    // the null check here and below.
    if (m_HudCurrBossGauge && m_HudCurrBossGauge->GetNode()->IsActive())
        m_HudCurrBossGauge->CheckEnabledBossObj(_OnOff);
    // Head displays are children of this panel, so one switch hides them all without changing the
    // hide flag that each keeps for itself.
    m_HeadPanelTransform->GetNode()->SetActive(_OnOff);
    if (auto* options = CHudOptionPanel::Instance()) options->SetIsShow(_OnOff);
    if (_OnOff) {
        m_HudPveDungeon->SetTurnCountMessage();
    } else {
        // Messages and tooltips are closed on hiding, so they don't remain open while the rest of
        // the HUD is away.
        m_HudMessage->CloseMessage();
        if (m_HudCurrBossGauge) {
            m_HudCurrBossGauge->CloseToolTip();
            m_HudCurrBossGauge->CloseImmuneToolTip();
        }
    }
    m_DungeonMissionObj->SetActive(_OnOff);
    if (!_OnOff) m_HudPvpRealtimeGauge->HideSkillTooltip();
}

void CUIHud::OnDisable() {
    // The turn icons are cleared before the base window does its own disabling.
    if (auto* bar = CHudTurnSequencePanel::Instance()) bar->ClearIcons();
    CUIWindow::OnDisable();
}

void CUIHud::Release() {
    m_HudPvpGauge->Release();
    m_HudPvpRealtimeGauge->Release();
    m_HudPveDungeon->Release();
}

void CUIHud::OnAppPause(bool paused) {
    CUIWindow::OnAppPause(paused);
    // Only going into pause closes the status board; coming back doesn't reopen it.
    if (paused && m_HudStatusBoard->GetNode()->IsActive()) m_HudStatusBoard->OnBtnClose();
}

// Floating texts and drops

Handle<CHudText> CUIHud::PopText(const std::string& pool, Handle<Node> target, Handle<RectTransform> parent,
                                 const std::string& text, std::function<void()> onEnd) {
    const auto object = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_UI, pool);
    const auto hudText = object ? object->GetComponent<CHudText>() : nullptr;
    // When the pool gives no object, or one without CHudText, the result is null and onEnd is not
    // called. A caller that waits for the end of the text must handle that case.
    if (!hudText) return nullptr;
    object->SetActive(true);
    hudText->Initialize(target, parent, text, false, std::move(onEnd));
    return hudText;
}

void CUIHud::PlayHudTextDamage(int _nValue, bool _IsHeal, bool _IsCritical, Handle<Node> _TargetTransform,
                               bool _IsBreak) {
    // Healing is tested before a critical hit, so a critical heal uses the heal text.
    const char* pool = _IsHeal ? "CHudTextDamageHeal" : _IsCritical ? "CHudTextDamageCritical" : "CHudTextDamage";
    const auto object = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_UI, pool);
    const auto hudText = object ? object->GetComponent<CHudText>() : nullptr;
    if (!hudText) return;
    object->SetActive(true);
    hudText->Initialize(_TargetTransform, GetRect(), std::to_string(_nValue), _IsBreak);
}

void CUIHud::PlayHUDTextBuff(const CCharacterBattle* _Character, bool _IsDebuff, bool _IsEquip,
                             const std::string& _strText) {
    if (!_Character) return;
    const char* pool = _IsEquip ? (_IsDebuff ? "CHudTextEquipDebuff" : "CHudTextEquipBuff")
                                : (_IsDebuff ? "CHudTextDebuff" : "CHudTextBuff");
    PopText(pool, CameraTargetOf(*_Character), GetRect(), _strText);
}

Handle<CHudText> CUIHud::PlayHUDTextCP(int _nCP, std::function<void()> _OnEnd) {
    // There is no unit to follow, so the target is null and the text is placed in the CP panel's
    // rectangle. A gain of 5 reads "+5CP".
    return PopText("CHudTextCP", nullptr, m_HudCP->m_RectTransform, Format("+{0}CP", _nCP), std::move(_OnEnd));
}

void CUIHud::SwitchDropEffects(bool gold, bool exp) {
    m_DropItemGoldEffect->SetActive(gold);
    m_DropItemExpEffect->SetActive(exp);
}

void CUIHud::DropItem(DROP_ITEM_TYPE _eDropItemType, Vec3 _DropPosition) {
    // Experience flies to its own target; any other drop type goes to the gold target.
    const auto target =
        _eDropItemType == DROP_ITEM_TYPE::DIT_EXP ? m_DropItemExpTargetTransform : m_DropItemGoldTargetTransform;
    const auto object = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_UI, "CHudDropItem");
    const auto drop = object ? object->GetComponent<CHudDropItem>() : nullptr;
    if (!drop) return;
    object->SetActive(true);
    // Runs when the drop arrives. The routine that ends the effect is started only while the HUD
    // is active in the tree; otherwise both effects are switched off at once, so none is left on
    // for the next showing.
    drop->Initialize(target, GetRect(), _DropPosition, _eDropItemType, Guard([this, _eDropItemType] {
                         if (GetNode()->IsActiveInTree())
                             Run(CoDropArrival(_eDropItemType));
                         else
                             SwitchDropEffects(false, false);
                     }));
}

Routine CUIHud::CoDropArrival(DROP_ITEM_TYPE type) {
    // Chosen by the same test as the target in DropItem, so the effect lights up where the drop
    // landed.
    const auto effect = type == DROP_ITEM_TYPE::DIT_EXP ? m_DropItemExpEffect : m_DropItemGoldEffect;
    effect->SetActive(true);
    co_await WaitSeconds(1);
    effect->SetActive(false);
}

// Heads over the units

Handle<CHeadUI> CUIHud::LoadHeadUI(CCharacterBattle* _Character) {
    if (!_Character) return nullptr;
    const auto object = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_UI, "CHeadUI");
    const auto head = object ? object->GetComponent<CHeadUI>() : nullptr;
    // Null comes back without a unit, a pooled object or a CHeadUI on it, so the caller has to
    // check the result.
    if (!head) return nullptr;
    object->SetActive(true);
    head->Initialize(_Character, m_HeadPanelTransform);
    return head;
}

void CUIHud::SortHeadUI() {
    const auto* scene = HudAccess::Scene();
    if (!scene) return;
    for (const CTeam* team : {&scene->m_UserTeam, &scene->m_EnemyTeam}) {
        const auto& members = team->MemberList();
        // Only members 1 and 2 are moved; member 0 and those after 2 keep their relative order. As
        // the enemy team is handled second, its displays end up outermost: enemy 1, user 1, the
        // others, user 2, enemy 2.
        for (size_t i = 1; i < members.size() && i <= 2; ++i) {
            const CCharacterBattle* unit = members[i].Get();
            if (!unit || !unit->HeadUI) continue;
            if (i == 1)
                unit->HeadUI->GetNode()->SetAsFirstSibling();
            else
                unit->HeadUI->GetNode()->SetAsLastSibling();
        }
    }
}

// Positions

Vec2 CUIHud::ConvertWorldToScreenPosition(Vec3 _WorldPosition) {
    const auto camera = Camera::Main();
    const auto canvas = CUIRoot::CanvasRect;
    if (!camera || !canvas) return {};
    const Vec3 viewport = camera->WorldToViewportPoint(_WorldPosition);
    const Vec2 size = canvas->Size();
    // The viewport runs from 0 to 1 from one corner, while the result is measured from the middle
    // of the canvas. On a canvas of 1920 by 1080, viewport (0.75, 0.5) becomes (480, 0). Without a
    // camera or canvas the result is (0, 0), the middle.
    return {viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2};
}

Vec3 CUIHud::ConvertScreenToWorldPosition(Handle<RectTransform> _RectTransform, float _fDistance) {
    const auto camera = Camera::Main();
    const auto uiCamera = CUIRoot::UICamera;
    if (!camera || !uiCamera || !_RectTransform) return {};
    // Goes through screen pixels: the UI camera turns the element's position into a pixel, and the
    // main camera then projects that pixel to the given distance in the battle world.
    const Vec3 screen = uiCamera->WorldToScreenPoint(_RectTransform->GetNode()->Position());
    return camera->ScreenToWorldPoint({screen.x, screen.y, _fDistance});
}

// Boss gauges

Handle<CHudBossGauge> CUIHud::GetBossGauge(CHARACTER_TYPE _eType) {
    // Asking for a gauge also makes it the current one, which SetVisible and the overload without
    // a type then use. Any other type leaves the choice as it was, so the result is null if no
    // gauge has been chosen yet.
    switch (_eType) {
        case CHARACTER_TYPE::CT_NAMED_MONSTER: m_HudCurrBossGauge = m_HudNamedGauge; break;
        case CHARACTER_TYPE::CT_BOSS_MONSTER:
        case CHARACTER_TYPE::CT_AREA_BOSS_MONSTER:
        case CHARACTER_TYPE::CT_SEASON_BOSS_MONSTER: m_HudCurrBossGauge = m_HudBossGauge; break;
        default: break;
    }
    return m_HudCurrBossGauge;
}

// Falls back on the boss gauge before any choice is made, and doesn't change the current one.
Handle<CHudBossGauge> CUIHud::GetBossGauge() const { return m_HudCurrBossGauge ? m_HudCurrBossGauge : m_HudBossGauge; }

// Markers and tooltips

void CUIHud::ShowBuffTooltip(int _nBuffTooltipId, Handle<RectTransform> _rect, Vec3 LocalPos) {
    // Id 0 marks an empty buff slot, so touching an unused icon opens nothing.
    if (_nBuffTooltipId == 0 || !_rect) return;
    const Rect area = _rect->LocalRect();
    const Vec3 local = _rect->GetNode()->LocalPosition();
    // Adds the caller's position, the icon's position and the middle of the icon. With the caller
    // at x 100, the icon at 20 and a rectangle from -15 with width 30, x is 100 + 0 + 20 = 120.
    const float x = LocalPos.x + (area.x + area.width / 2) + local.x;
    // Uses the rectangle's y less one whole height, which puts the tooltip below the icon: 200 +
    // (-15 - 30) + 10 = 165.
    const float y = LocalPos.y + (area.y - area.height) + local.y;
    const Handle<RectTransform> tip = RectTransform::Of(m_BuffToolTip->GetNode());
    // Anchored to the middle of its parent, because x and y are measured from there and the sign
    // test below relies on it.
    tip->SetAnchorMin({0.5f, 0.5f});
    tip->SetAnchorMax({0.5f, 0.5f});
    // Right of the middle the tooltip hangs by its right corner and grows to the left, otherwise
    // the reverse, so it opens towards the centre of the screen.
    tip->SetPivot(x > 0 ? Vec2{1, 1} : Vec2{0, 1});
    tip->SetAnchoredPosition({x, y});
    m_BuffToolTip->GetNode()->SetActive(true);
    m_BuffToolTip->SetData(_nBuffTooltipId);
}

void CUIHud::CloseBuffTooltip() {
    if (m_BuffToolTip) m_BuffToolTip->GetNode()->SetActive(false);
}

void CUIHud::CreateAutoTargetEffect(const CCharacterBattle* _TargetCharacter) {
    if (!_TargetCharacter) return;
    m_HudAutoTarget->GetNode()->SetActive(true);
    m_HudAutoTarget->Initialize(CameraTargetOf(*_TargetCharacter));
}

void CUIHud::RemoveAutoTargetEffect() { m_HudAutoTarget->GetNode()->SetActive(false); }

// Battles against players

void CUIHud::PvpShow() {
    // The calls for this gauge do nothing outside a PvP battle, so battle code can make them in
    // any mode. The realtime gauge has its own set with its own test.
    if (const auto* scene = HudAccess::Scene(); scene && scene->IsPvp()) m_HudPvpGauge->Show();
}

void CUIHud::UpdatePvpTeampHp(TEAM_TYPE _eType, float _fHpRate) {
    if (const auto* scene = HudAccess::Scene(); scene && scene->IsPvp()) m_HudPvpGauge->UpdateHP(int(_eType), _fHpRate);
}

void CUIHud::UpdatePenaltySkill() {
    if (const auto* scene = HudAccess::Scene(); scene && scene->IsPvp()) m_HudPvpGauge->UpdatePenaltySkill();
}

void CUIHud::PvpRealtimeShow() {
    const auto* scene = HudAccess::Scene();
    if (!scene || !scene->IsPvpRealtime()) return;
    // The stage panel and the entry panel are put away before the realtime gauge comes up in their
    // place.
    m_HudStage->SetVisible(false);
    m_HudPvpEntry->GetNode()->SetActive(false);
    m_HudPvpRealtimeGauge->Show();
}

void CUIHud::UpdatePvpRealtimeTeampHp(TEAM_TYPE _eType, float _fHpRate) {
    if (const auto* scene = HudAccess::Scene(); scene && scene->IsPvpRealtime())
        m_HudPvpRealtimeGauge->UpdateHP(int(_eType), _fHpRate);
}

void CUIHud::UpdateFieldSkill() {
    if (const auto* scene = HudAccess::Scene(); scene && scene->IsPvpRealtime())
        m_HudPvpRealtimeGauge->UpdateFieldSkill();
}

// Irregular modes

void CUIHud::UpdateInfiltrateSatelliteUI() {
    const auto* scene = HudAccess::Scene();
    if (!scene || !scene->SatelliteDungeonData) return;
    const auto& satellite = *scene->SatelliteDungeonData;
    const int left = satellite.HaveCount - satellite.UseCount;
    const int maxCool = satellite.MaxCoolTime();
    m_InfiltrateSatelliteCountText->SetText(std::to_string(left));
    // The number of turns is blank when no use is left or when the satellite is ready.
    m_InfiltrateSatelliteCoolTimeText->SetText(
        left > 0 && satellite.RemainCoolTime > 0 ? std::to_string(satellite.RemainCoolTime) : std::string());
    // The icon fills as the cooldown passes: with a maximum of 5 and 2 remaining it is (5 - 2) / 5
    // = 0.6. It is empty with no uses left and full when ready, and a maximum of 0 never reaches
    // the division.
    const float target = left <= 0                       ? 0.f
                         : satellite.RemainCoolTime == 0 ? 1.f
                         : maxCool > 0                   ? float(maxCool - satellite.RemainCoolTime) / float(maxCool)
                                                         : 0.f;
    // Updates may come faster than the tween ends, so the old one is stopped before a new one
    // writes the same fill.
    m_SatelliteTween.Kill();
    const Handle<Image> icon = m_InfiltrateSatelliteActiveIcon;
    m_SatelliteTween =
        Tweens::Property(icon, &Image::FillAmount, &Image::SetFillAmount, target, 0.1f).OnComplete([icon, target] {
            // Sets the exact target at the end. The callback holds the icon's handle and not the
            // HUD.
            icon->SetFillAmount(target);
        });
}

void CUIHud::OnClickInfiltrateSatelite() {
    if (CDungeonScene* scene = HudAccess::Scene()) scene->InfiltrateSatelliteAttack();
}

void CUIHud::OnClickInfiltrateStateliteLongPress() {
    if (!m_InfiltrateSatelliteSkillToolTip) return;
    // The satellite fires the eleventh skill of a character record of its own, at level 1.
    const Row<CCharacterTemplet> satellite = CharacterTables::Instance().GetCharacterTemplet(SatelliteCharacterID);
    if (!satellite) return;
    const auto skill = MakeShared<CSkill>();
    skill->SetID(satellite->SkillIDs[10]);
    // The skill's record can be tested only after SetID; without one the tooltip stays closed.
    if (!skill->SkillTemplet) return;
    skill->Initialize(nullptr, 1);
    m_InfiltrateSatelliteSkillToolTip->GetNode()->SetActive(true);
    m_InfiltrateSatelliteSkillToolTip->SetData(skill, true);
}

void CUIHud::OnClickInfiltrateStatelitePointerUp() {
    if (m_InfiltrateSatelliteSkillToolTip) m_InfiltrateSatelliteSkillToolTip->GetNode()->SetActive(false);
}

void CUIHud::OnClickGuildRaidGeis() {
    if (const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidGeisSelectPopup>())
        popup->Open(UI_GEIS_POPUP_TYPE::OwnedList);
}

void CUIHud::ShowChaseTimeOverKick() {
    // The callback ignores its argument, so either answer leads to the chase menu.
    CUIManager::Instance().MessageBox(GetML("SYS_IRR_CHASE_47"), GetML("SYS_IRR_CHASE_48"),
                                      [](bool) { CUIManager::MoveWindow(MENU_STATE::CHASE); });
}

// Missions of the battle

void CUIHud::MissionObjInitialize() {
    const auto* scene = HudAccess::Scene();
    const auto& dungeon = scene ? scene->DungeonTemplet : Row<CDungeonTemplet>();
    auto manager = CBattleManager::Instance();
    // All of these must hold: the dungeon lists clear missions, its area counts as a battle
    // tutorial, and the battle manager reports a mission battle.
    m_bDungeonMission = dungeon && !dungeon->ClearMissionIDList.empty() &&
                        CDungeonDataManager::IsBattleTutorialArea(dungeon->AreaID) && manager &&
                        manager->IsBattleMission();
    m_DungeonMissionObj->SetActive(m_bDungeonMission);
    // Set without notifying, so that resetting the toggle doesn't run its handler and play the
    // list's animation.
    m_DungeonMissionToggle->SetIsOnWithoutNotify(false);
    m_DungeonMissionToggle->GetNode()->SetActive(false);
    m_DungeonMissionInfo->GetNode()->SetActive(false);
    m_DungeonMissionEntryObj->SetActive(false);
    // The list is filled even when the flag above is false. StartMissionCheck asks only the battle
    // manager and may turn the flag on later, and it shows the list without filling it.
    if (dungeon && !dungeon->ClearMissionIDList.empty())
        m_DungeonMissionInfo->SetData(*dungeon, CDungeonDataManager::Instance().GetDungeonMissionClears(dungeon->ID),
                                      {}, false);
}

// In a battle without missions the whole mission object is hidden, whatever the argument says.
void CUIHud::SetVisibleMissionObj(bool _bEnable) {
    if (m_bDungeonMission)
        SetVisibleBattleMissionInfo(_bEnable);
    else
        m_DungeonMissionObj->SetActive(false);
}

void CUIHud::SetVisibleBattleMissionInfo(bool _bEnable) {
    const auto list = m_DungeonMissionInfo->GetNode();
    const auto player = list->GetComponent<CTweenGroupPlayer>();
    if (_bEnable) {
        list->SetActive(true);
        if (player) player->Play("Show");
        return;
    }
    // A list that is already hidden is left alone, so "Hide" doesn't play on an inactive node.
    if (!list->IsActive()) return;
    // Full opacity is restored on all groups, inactive ones included, so that "Hide" starts from a
    // fully visible list even if "Show" was cut short.
    for (const auto& group : list->GetComponentsInChildren<CanvasGroup>(true)) group->SetAlpha(1);
    const auto hide = player ? player->Play("Hide") : nullptr;
    // The node stays active until the animation ends, as it has to be seen fading; with no player
    // or no "Hide" group it is switched off at once.
    if (hide)
        hide->OnComplete([list] { list->SetActive(false); });
    else
        list->SetActive(false);
}

void CUIHud::StartMissionCheck() {
    auto manager = CBattleManager::Instance();
    m_bDungeonMission = manager && manager->IsBattleMission();
    if (m_bDungeonMission) Run(CoMissionCheck());
}

Routine CUIHud::CoMissionCheck() {
    // The window is locked and the battle held for the whole introduction, about six seconds: two
    // of waiting, two with the entry banner and two with the list open. The lock is lifted only at
    // the very end, so an added early exit would have to unlock it too.
    LockWindow(true);
    if (auto* state = HudAccess::BattleState()) state->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    co_await WaitSeconds(2);
    m_DungeonMissionEntryObj->SetActive(true);
    co_await WaitSeconds(2);
    m_DungeonMissionEntryObj->SetActive(false);
    m_DungeonMissionObj->SetActive(true);
    m_DungeonMissionToggle->GetNode()->SetActive(true);
    // Set without notifying, because the next line opens the list itself; the handler would
    // otherwise do it a second time.
    m_DungeonMissionToggle->SetIsOnWithoutNotify(true);
    SetVisibleMissionObj(true);
    co_await WaitSeconds(2);
    // The state is looked up again after the waits and not kept from the start, since it may have
    // changed or gone in between.
    if (auto* state = HudAccess::BattleState()) {
        // A unit whose turn was already under way gives it up: its turn effect goes off, its
        // action points go to zero and the turn order is rebuilt. This comes before TICK, so the
        // battle resumes from the new order.
        if (CCharacterBattle* acting = state->ActiveCharacter.Get()) {
            acting->SetTurnEffect(false);
            acting->ZeroActionPoint();
            if (auto* bar = CHudTurnSequencePanel::Instance()) bar->OnClearTurnOnwer();
            if (auto manager = CBattleManager::Instance()) manager->UpdateTurnSequence();
        }
        state->ChangeSubState(CStateBattle::SUB_STATE::TICK);
    }
    LockWindow(false);
}

void CUIHud::SetSuccessMission(const std::vector<uint8_t>&, const std::vector<int>& _MissionCountList,
                               const std::vector<std::pair<int, int>>& _NewClearList) {
    for (const auto& [index, missionID] : _NewClearList) {
        // A mission whose index lies outside the count list is still marked as cleared, with a
        // count of 0.
        const int count = index >= 0 && index < int(_MissionCountList.size()) ? _MissionCountList[index] : 0;
        // The row is brought up to date first, and the new clear is announced on it afterwards.
        m_DungeonMissionInfo->UpdateMissionUI(missionID, index, true, count);
        m_DungeonMissionInfo->NewClearMission(index, missionID);
    }
}

void CUIHud::UpdateBattleMissionCount(int _nIndex, const CBattleMissionLogInfo& _missionInfo) {
    m_DungeonMissionInfo->UpdateMissionCount(_nIndex, _missionInfo.ID, _missionInfo.TotalCount);
}

// The back key

bool CUIHud::OnTopSubMenuBackStep() {
    // One press of the back key deals with one layer, in this fixed order: status board, CP
    // animation, skill chain set-up, burst level choice, immunity tooltip. Only when none of them
    // applies does it reach the pause button.
    if (m_HudStatusBoard->GetNode()->IsActive()) {
        m_HudStatusBoard->OnBtnClose();
        return true;
    }
    // The key is swallowed while the CP animation plays, so it can neither interrupt it nor pause
    // the battle.
    if (m_HudCP->m_bIsShowAnimation) return true;
    if (m_HudSkillChainSetup->GetNode()->IsActive()) {
        m_HudSkillChainSetup->OnBtnCancel();
        return true;
    }
    if (m_HudAP->IsSelectingBurstLevel) {
        m_HudAP->OnBtnCancel();
        return true;
    }
    if (m_HudBossGauge && m_HudBossGauge->IsImmuneToolTipOpen()) {
        m_HudBossGauge->CloseImmuneToolTip();
        return true;
    }
    // Nothing was left to close, so the key acts as the pause button, and the base window decides
    // the result.
    if (auto* options = CHudOptionPanel::Instance()) options->OnBtnPause();
    return CUIWindow::OnTopSubMenuBackStep();
}
