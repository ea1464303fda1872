/*
 * Sets up and updates the boss gauge: HP lines, shield, rage, buffs, skills, tooltips and the
 * information panel of the dungeon mode. SetBossData comes first, since it stores the boss,
 * prepares the mode and has SetLines lay out the bars. After that SetHP moves the front bars at
 * once and leaves the delayed ones as paused tweens, which StartTweenHPGauge releases.
 * CurrentHPIndex, the line count and m_bDamageRace tie these steps together; in a damage race
 * SetHP stops after the shield, and the race methods move the HP line instead.
 */
#include "ui/battle/hud_boss_gauge.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/template/clone.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/characters/character_data.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_messages.h"
#include "ui/battle/hud_mode_panels.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/controls/text.h"
#include "ui/display/hud_buff_icons.h"
#include "ui/framework/ui_root.h"
#include "ui/team/skill_tooltip.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/// From the back line forward, repeating.
const std::array<Color, 5> LINE_COLORS = {*Color::Parse("#d62309"), *Color::Parse("#f38528"), *Color::Parse("#0eb044"),
                                          *Color::Parse("#95bcfc"), *Color::Parse("#9553fd")};

/// The boss's skills that its gauge shows, in the order of its list.
constexpr SKILL_TYPE GAUGE_SKILLS[] = {
    SKILL_TYPE::SKT_FIRST,     SKILL_TYPE::SKT_SECOND,    SKILL_TYPE::SKT_ULTIMATE,    SKILL_TYPE::SKT_MONSTER_1,
    SKILL_TYPE::SKT_MONSTER_2, SKILL_TYPE::SKT_MONSTER_3, SKILL_TYPE::SKT_RAGE_ENTER1, SKILL_TYPE::SKT_RAGE_ENTER2};

/// A fill for a bar: nothing when there is no whole to be part of, and never beyond full.
float Ratio(int64_t part, int64_t whole) {
    // A shield or rage maximum of 0 would otherwise divide by zero.
    if (whole <= 0) return 0;
    // 250 of 1000 gives 0.25. The division is done in double precision, so large HP values lose
    // nothing before the result is narrowed.
    return std::clamp(static_cast<float>(static_cast<double>(part) / static_cast<double>(whole)), 0.f, 1.f);
}

// The tween is returned so that SetHP can pause it and keep it; SetRage and SetWG drop the handle
// and let it run.
Tween FillTo(const Handle<Image>& image, float fill, float duration) {
    return Tweens::Property(image, &Image::FillAmount, &Image::SetFillAmount, fill, duration).SetEase(Ease::Linear);
}

// Falls back to DM_NORMAL without a scene or dungeon record, so the switches below take their
// default branch.
DUNGEON_MODE GaugeMode() {
    const auto* scene = HudAccess::Scene();
    return scene && scene->DungeonTemplet ? scene->DungeonTemplet->DungeonMode : DUNGEON_MODE::DM_NORMAL;
}

}  // namespace

// Four modes are races by themselves. In the others the answer is the flag last given to SetLines,
// which lets a caller of SetLines ask for a race without such a mode.
bool CHudBossGauge::IsDamageRace() const {
    switch (GaugeMode()) {
        case DUNGEON_MODE::DM_GUILD_DUNGEON:
        case DUNGEON_MODE::DM_EVENT_CHALLENGE:
        case DUNGEON_MODE::DM_WORLD_BOSS:
        case DUNGEON_MODE::DM_MONAD_BATTLE_2: return true;
        default: return m_bDamageRace;
    }
}

void CHudBossGauge::Initialize() {
    // Parked at the hidden height with its own x kept, so that the first Show slides in from
    // there.
    m_RectTransform->SetAnchoredPosition({m_RectTransform->AnchoredPosition().x, HIDE_POSITION_Y});
    GetNode()->SetActive(false);
    // The panels have different classes and are gathered under their common base to be switched
    // off in one loop. A layout may lack some of them, hence the null test.
    const std::array<Handle<CanvasBehaviour>, 7> panels = {
        m_GuildDungeonInfo,   m_GuildRaidInfo,        m_ChaseInfo,      m_MonadInfo,
        m_EventChallengeInfo, m_RuinIslnadBattleInfo, m_HudRaidBossInfo};
    for (const auto& panel : panels)
        if (panel) panel->GetNode()->SetActive(false);
    if (m_GuildDungeonDamageText) m_GuildDungeonDamageText->GetNode()->SetActive(false);
    if (m_GuildRaidHPText) m_GuildRaidHPText->GetNode()->SetActive(false);
    if (m_ChangeWorldBossGaugeObject) m_ChangeWorldBossGaugeObject->SetActive(false);
}

// Set-up

void CHudBossGauge::SetSingleLine() {
    // The race counts damage on one line, and the boss's record keeps that for whatever reads its lines later.
    m_nHPLineCount = 1;
    // Both counts have to agree: SetBossData passes the member on to SetLines.
    if (CCharacterBattle* boss = m_Boss.Get(); boss && boss->CharacterData) boss->CharacterData->HPLineCount = 1;
    m_HPLineCountText->GetNode()->SetActive(false);
}

// Puts the turns on the panel, reduces the gauge to one line and starts the race, in that order.
// It can be called more than once during set-up; a later call replaces the turn count.
void CHudBossGauge::SetEventChallengeTurns(int turn) {
    const auto* scene = HudAccess::Scene();
    SetTurnCount(turn, scene ? scene->TurnLimitCount : 0);
    SetSingleLine();
    SetEventChllangeBoss();
    // SetEventChllangeBoss has just written the start of the range to the panel; this puts the
    // damage counted so far in its place.
    if (m_EventChallengeInfo) m_EventChallengeInfo->DamageText(std::to_string(m_nCurrentBossDamage));
}

void CHudBossGauge::SetBossData(CCharacterBattle* boss) {
    // A null boss clears the handle and ends the set-up, so the rest of the gauge keeps its last
    // look.
    m_Boss = boss ? Handle<CCharacterBattle>(boss->GetNode()->GetComponent<CCharacterBattle>()) : nullptr;
    if (!boss || !boss->CharacterData) return;
    const auto& data = *boss->CharacterData;
    if (m_CharName) m_CharName->SetText(Format("Lv.{0} {1}", data.Level(), GetML(data.Templet->NameIDSymbol)));
    if (m_Thumbnail) {
        m_Thumbnail->SetData(data.ID(), data.Level(), data.Star(), 0);
    } else if (m_ElementObjs.size() == 5) {
        for (size_t i = 0; i < 5; ++i) m_ElementObjs[i]->SetActive(int(i) == int(data.Element()));
    }
    if (m_BossImg)
        m_BossImg->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON,
                                                                     data.GetTurnFaceIconName(true), false));

    CurrentHPIndex = 0;
    // Data without a line count still gets one line.
    m_nHPLineCount = std::max(data.HPLineCount, 1);
    // An ordinary gauge starts full and loses HP; the race modes below set this to 0, as their
    // bars fill with damage.
    float initialFill = 1;
    const auto* scene = HudAccess::Scene();
    const int limit = scene ? scene->TurnLimitCount : 0;
    const int userTurns = scene ? scene->UserTurnCount() : 0;
    switch (GaugeMode()) {
        case DUNGEON_MODE::DM_GUILD_DUNGEON:
            SetTurnCount(0, limit);
            // Comes before SetLines, which reads the line count that is set here.
            SetSingleLine();
            SetGuildDungeonBoss(false);
            if (m_GuildDungeonInfo) m_GuildDungeonInfo->DamageText("0");
            initialFill = 0;
            break;
        case DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS:
        case DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS:
            if (m_GuildRaidHPText) m_GuildRaidHPText->GetNode()->SetActive(true);
            SetTurnCount(0, limit);
            break;
        case DUNGEON_MODE::DM_EVENT_CHALLENGE:
            SetEventChallengeTurns(userTurns);
            initialFill = 0;
            break;
        case DUNGEON_MODE::DM_WORLD_BOSS:
            SetEventChallengeTurns(userTurns);
            // The second call leaves the boss's turn count on the panel in place of the user's.
            SetEventChallengeTurns(scene ? scene->BossTurnCount() : 0);
            initialFill = 0;
            break;
        case DUNGEON_MODE::DM_EVENT_BOSS:
        case DUNGEON_MODE::DM_IRREGULAR_CHASE:
        case DUNGEON_MODE::DM_MONAD_BATTLE_1: SetTurnCount(userTurns, limit); break;
        case DUNGEON_MODE::DM_MONAD_BATTLE_2:
            SetEventChallengeTurns(userTurns);
            initialFill = 0;
            break;
        case DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS:
        case DUNGEON_MODE::DM_ADVENTURE_MISSION:
        case DUNGEON_MODE::DM_ADVENTURE_CHALLENGE: SetTurnCount(userTurns, limit); break;
        default:
            if (scene && scene->IsRaidBossCountMission()) SetTurnCount(userTurns, limit);
            break;
    }
    // Has to follow the switch, which may have reduced the line count to one and chosen an empty
    // start.
    SetLines(m_nHPLineCount, data.MaxHP(), IsDamageRace(), initialFill);
    boss->AddHP(0);

    for (const auto& icon : m_BuffImages) icon->GetNode()->SetActive(false);
    // One id per icon, so that OnShowBuffTooltip can use an icon's index for both lists.
    m_BuffIds.assign(m_BuffImages.size(), 0);
    SetSkillButtons();
    if (m_SkillToolTip) m_SkillToolTip->GetNode()->SetActive(false);
    // Filled now but kept hidden; OpenImmuneToolTip only has to show the parent.
    if (m_ImmuneToolTip) m_ImmuneToolTip->SetData(data.Templet->BuffImmuneToolTipList);
    if (m_ImmuneToolTipParent) m_ImmuneToolTipParent->SetActive(false);
}

// Lays out the stacked lines for the given count, reusing those already in the list and cloning
// the first for the rest. The list has to hold at least one line, the model for the clones. Index
// 0 is the front line, which is emptied first.
void CHudBossGauge::SetLines(int lineCount, int64_t maxHP, bool damageRace, float initialFill) {
    m_nHPLineCount = std::max(lineCount, 0);
    m_nMaxHP = maxHP;
    m_bDamageRace = damageRace;
    CurrentHPIndex = 0;
    // Tweens of the previous boss would go on writing to the bars that are reset below.
    m_ShieldDelayGaugeTween.Kill();
    m_HPDelayGaugeTween.Kill();
    m_ShieldDelayGaugeTween = m_HPDelayGaugeTween = nullptr;

    m_HPGaugeDelay->SetFillAmount(initialFill);
    m_HPGaugeShield->SetFillAmount(initialFill);
    m_HpGaugeShieldDelay->SetFillAmount(initialFill);
    m_WGImage->SetFillAmount(1);

    const Handle<Image> first = m_HPGaugeList.front();
    for (int index = 1; index < m_nHPLineCount; ++index) {
        if (index < static_cast<int>(m_HPGaugeList.size())) {
            m_HPGaugeList[index]->SetFillAmount(1);
            m_HPGaugeList[index]->GetNode()->SetActive(true);
            continue;
        }
        // Each copy takes the place and size of the first line and becomes the first sibling,
        // which puts it behind the lines made before it. Index 1 is named HP2.
        const auto line = Clone(first, m_HPTransform);
        line->GetNode()->SetLocalScale({1, 1, 1});
        line->GetRect()->SetAnchoredPosition(first->GetRect()->AnchoredPosition());
        line->GetRect()->SetSizeDelta(first->GetRect()->SizeDelta());
        line->GetNode()->SetAsFirstSibling();
        line->GetNode()->SetName(Format("HP{0}", index + 1));
        line->SetFillAmount(1);
        m_HPGaugeList.push_back(line);
    }
    size_t colour = 0;
    // Runs from the back line to the front, and unused lines take no colour. With seven lines,
    // index 6 gets the first colour, index 2 the fifth, index 1 the first again and index 0 the
    // second.
    for (int index = static_cast<int>(m_HPGaugeList.size()) - 1; index >= 0; --index) {
        const auto& line = m_HPGaugeList[index];
        const bool used = index < m_nHPLineCount;
        line->GetNode()->SetActive(used);
        if (used) line->SetColor(LINE_COLORS[colour++ % LINE_COLORS.size()]);
    }
    // In a race the first line keeps the fill that the race's own set-up gave it.
    if (!damageRace) first->SetFillAmount(1);
    // Cloning has changed the order of the siblings, so the delayed bar is put back directly
    // behind the front line.
    PlaceDelayBehind(CurrentHPIndex);
}

// Moves the delayed bar to just behind the given line, so that it shows through where that line
// has emptied. An index outside the list is ignored.
void CHudBossGauge::PlaceDelayBehind(int index) {
    if (index < 0 || index >= static_cast<int>(m_HPGaugeList.size())) return;
    const auto delay = m_HPGaugeDelay->GetNode();
    const auto line = m_HPGaugeList[index]->GetNode();
    // Sibling positions can be compared only under the same parent.
    if (delay->Parent() != line->Parent()) return;
    const int at = line->SiblingIndex();
    // Taking the bar out from below the line shifts the line down by one. With the bar at 1 and
    // the line at 4, the target is 3 and the line ends at 4 again; with the bar at 6, the target
    // is 4 and the line moves to 5.
    delay->SetSiblingIndex(delay->SiblingIndex() < at ? at - 1 : at);
}

// HP

void CHudBossGauge::SetHP(int _nHP, int _nShieldHP, int _nShieldMax) {
    // The shield bar jumps to its value, while the delayed one gets a paused tween that waits for
    // StartTweenHPGauge. An older tween is killed first, or both would move the same bar.
    if (_nShieldHP >= 1) {
        const float fill = Ratio(_nShieldHP, _nShieldMax);
        m_HPGaugeShield->GetNode()->SetActive(true);
        m_HPGaugeShield->SetFillAmount(fill);
        m_HpGaugeShieldDelay->GetNode()->SetActive(true);
        m_ShieldDelayGaugeTween.Kill();
        m_ShieldDelayGaugeTween = FillTo(m_HpGaugeShieldDelay, fill, DURATION_MOVE).Pause();
    } else {
        m_HPGaugeShield->GetNode()->SetActive(false);
        m_HpGaugeShieldDelay->GetNode()->SetActive(false);
        m_ShieldDelayGaugeTween.Kill();
        // Emptied as well as killed, because StartTweenHPGauge prefers a shield tween whenever one
        // is held.
        m_ShieldDelayGaugeTween = nullptr;
    }
    // A race shows damage on its line, so the boss's HP must not move it.
    if (IsDamageRace()) return;

    // Products of a big boss's HP overflow 32 bits: work in 64.
    const int lines = m_nHPLineCount;
    const int64_t perLine = MaxHPPerLine();
    int i = CurrentHPIndex;
    while (i >= 0 && i < lines) {
        const int64_t top = perLine * (lines - i), bottom = perLine * (lines - i - 1);
        if ((bottom <= _nHP && _nHP <= top) || (_nHP > top && i == 0)) {
            const auto& line = m_HPGaugeList[i];
            // With no HP per line there is nothing to divide by, so any HP left shows as a full
            // line.
            line->SetFillAmount(perLine > 0 ? Ratio(_nHP - bottom, perLine) : (_nHP > 0 ? 1.f : 0.f));
            m_HPDelayGaugeTween.Kill();
            // Paused until StartTweenHPGauge, so the delayed bar stays at the old value while the
            // line already shows the new one.
            m_HPDelayGaugeTween = FillTo(m_HPGaugeDelay, line->FillAmount(), DURATION_MOVE).Pause();
            if (_nHP == 0)
                m_HPDelayGaugeTween.OnComplete(Guard([this] {
                    const CCharacterBattle* boss = m_Boss.Get();
                    // The HP is read again when the delayed bar has run down, so a boss that has
                    // HP again by then keeps its gauge.
                    if (GaugeMode() != DUNGEON_MODE::DM_GUILD_DUNGEON && (!boss || boss->HP() <= 0)) Hide();
                }));
            break;
        }
        // A tween aimed at the line being left would write over the delayed bar's new start, so it
        // is finished first.
        if (m_HPDelayGaugeTween) m_HPDelayGaugeTween.Complete();
        // Going down, the next line is still full, and the delayed bar starts full behind it.
        if (_nHP < bottom) {
            m_HPGaugeList[i]->SetFillAmount(0);
            m_HPGaugeDelay->SetFillAmount(1);
            ++i;
        } else {
            // Going up, the line being left is full again, and the delayed bar starts empty for
            // the line above.
            m_HPGaugeList[i]->SetFillAmount(1);
            m_HPGaugeDelay->SetFillAmount(0);
            --i;
        }
        PlaceDelayBehind(i);
        CurrentHPIndex = i;
    }

    m_HPLineCountText->GetNode()->SetActive(lines > 1);
    // The count includes the line being emptied: of three lines, index 1 shows x2.
    if (lines > 1) m_HPLineCountText->SetText(Format("x{0}", lines - CurrentHPIndex));
}

// Releases what SetHP has prepared, after a short delay. A shield tween goes before the HP tween,
// and nothing happens when none is held or the chosen one has finished.
void CHudBossGauge::StartTweenHPGauge() {
    const Tween tween = m_ShieldDelayGaugeTween ? m_ShieldDelayGaugeTween : m_HPDelayGaugeTween;
    if (!tween || tween.IsComplete()) return;
    tween.SetDelay(0.1f).Play();
}

// Showing, and the panel of the mode

Handle<CanvasBehaviour> CHudBossGauge::ModePanel(bool forShow) const {
    // The flag separates two uses: ShowModePanels asks with true for the panel to fade,
    // CheckEnabledBossObj with false for the panel to switch on or off. Only the event boss and
    // DM_MONAD_BATTLE_1 answer differently, each for one use alone.
    const auto* scene = HudAccess::Scene();
    switch (GaugeMode()) {
        case DUNGEON_MODE::DM_GUILD_DUNGEON: return m_GuildDungeonInfo;
        case DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS:
        case DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS: return m_GuildRaidInfo;
        case DUNGEON_MODE::DM_EVENT_CHALLENGE:
        case DUNGEON_MODE::DM_WORLD_BOSS:
        case DUNGEON_MODE::DM_MONAD_BATTLE_2: return m_EventChallengeInfo;
        // The event boss's panel follows the display but never fades with the gauge.
        case DUNGEON_MODE::DM_EVENT_BOSS: return forShow ? nullptr : Handle<CanvasBehaviour>(m_EventChallengeInfo);
        case DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS:
        case DUNGEON_MODE::DM_ADVENTURE_MISSION:
        case DUNGEON_MODE::DM_ADVENTURE_CHALLENGE: return m_RuinIslnadBattleInfo;
        case DUNGEON_MODE::DM_IRREGULAR_CHASE: return m_ChaseInfo;
        case DUNGEON_MODE::DM_MONAD_BATTLE_1: return forShow ? Handle<CanvasBehaviour>(m_MonadInfo) : nullptr;
        default: return scene && scene->IsRaidBossCountMission() ? Handle<CanvasBehaviour>(m_HudRaidBossInfo) : nullptr;
    }
}

void CHudBossGauge::ShowModePanels(bool show) {
    const DUNGEON_MODE mode = GaugeMode();
    if (mode == DUNGEON_MODE::DM_EVENT_BOSS) return;
    // The chase and monad panels stay when the gauge leaves.
    if (!show && (mode == DUNGEON_MODE::DM_IRREGULAR_CHASE || mode == DUNGEON_MODE::DM_MONAD_BATTLE_1)) return;
    // This panel has its own Show and Hide; the others are reached below through their
    // CHudFadeInfoPanel component, and a panel without that component is left alone.
    if (mode == DUNGEON_MODE::DM_EVENT_CHALLENGE || mode == DUNGEON_MODE::DM_WORLD_BOSS ||
        mode == DUNGEON_MODE::DM_MONAD_BATTLE_2) {
        if (!m_EventChallengeInfo) return;
        if (show)
            m_EventChallengeInfo->Show();
        else
            m_EventChallengeInfo->Hide();
        return;
    }
    const auto panel = ModePanel(true);
    const auto fading = panel ? panel->GetNode()->GetComponent<CHudFadeInfoPanel>() : nullptr;
    if (!fading) return;
    if (show)
        fading->Show();
    else
        fading->Hide();
}

// The stage marks are the counterpart of the gauge: Show takes them down before it slides in, and
// Hide brings them back once it has left.
void CHudBossGauge::ShowStageMarks(bool show) const {
    const auto hud = HudAccess::Hud();
    if (hud && hud->m_HudStage) hud->m_HudStage->SetVisible(show);
}

void CHudBossGauge::Show() {
    CDebug::LogWarning("Show Boss Gauge");
    ShowStageMarks(false);
    // The node has to be active before the slide so that the movement can be seen; the mode's
    // panel follows when the gauge has arrived.
    GetNode()->SetActive(true);
    m_Slide = HudAccess::SlideY(m_RectTransform, SHOW_POSITION_Y, DURATION_SLIDE).OnComplete(Guard([this] {
        ShowModePanels(true);
    }));
}

void CHudBossGauge::Hide() {
    ShowModePanels(false);
    // The node is switched off only at the end of the slide, as doing it earlier would make the
    // gauge vanish on the spot.
    m_Slide = HudAccess::SlideY(m_RectTransform, HIDE_POSITION_Y, DURATION_SLIDE).OnComplete(Guard([this] {
        GetNode()->SetActive(false);
        ShowStageMarks(true);
    }));
}

// Switches the mode's panel itself, without a fade and without moving the gauge.
void CHudBossGauge::CheckEnabledBossObj(bool _bEnable) {
    if (GaugeMode() == DUNGEON_MODE::DM_MONAD_BATTLE_1) return;
    if (const auto panel = ModePanel(false)) panel->GetNode()->SetActive(_bEnable);
}

// Sends the count to the panel that belongs to the mode. A panel that the layout lacks is skipped,
// and a mode without a turn panel ignores the call.
void CHudBossGauge::SetTurnCount(int _nTurnCount, int _nTurnLimit) {
    const auto* scene = HudAccess::Scene();
    switch (GaugeMode()) {
        case DUNGEON_MODE::DM_GUILD_DUNGEON:
            if (m_GuildDungeonInfo) m_GuildDungeonInfo->SetTurnCountText(_nTurnCount, _nTurnLimit);
            return;
        case DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS:
        case DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS:
            if (m_GuildRaidInfo) m_GuildRaidInfo->SetTurnCountText(_nTurnCount, _nTurnLimit);
            return;
        case DUNGEON_MODE::DM_EVENT_CHALLENGE:
        case DUNGEON_MODE::DM_WORLD_BOSS:
        case DUNGEON_MODE::DM_MONAD_BATTLE_2:
            if (m_EventChallengeInfo) m_EventChallengeInfo->SetTurnCountText(_nTurnCount, _nTurnLimit);
            return;
        case DUNGEON_MODE::DM_EVENT_BOSS:
            if (m_EventChallengeInfo)
                m_EventChallengeInfo->SetTurnCountText(_nTurnCount, _nTurnLimit, DUNGEON_MODE::DM_EVENT_BOSS);
            return;
        case DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS:
        case DUNGEON_MODE::DM_ADVENTURE_MISSION:
        case DUNGEON_MODE::DM_ADVENTURE_CHALLENGE:
            if (m_RuinIslnadBattleInfo) m_RuinIslnadBattleInfo->SetTurnCountText(_nTurnCount, _nTurnLimit);
            return;
        case DUNGEON_MODE::DM_IRREGULAR_CHASE:
            if (m_ChaseInfo) m_ChaseInfo->SetTurnCountText(_nTurnCount, _nTurnLimit);
            return;
        case DUNGEON_MODE::DM_MONAD_BATTLE_1:
            if (!m_MonadInfo) return;
            // Without a turn limit this panel has nothing to count against, so it is hidden.
            m_MonadInfo->GetNode()->SetActive(_nTurnLimit > 0);
            m_MonadInfo->SetTurnCountText(_nTurnCount, _nTurnLimit);
            return;
        default:
            if (scene && scene->IsRaidBossCountMission() && m_HudRaidBossInfo)
                m_HudRaidBossInfo->SetTurnCountText(_nTurnCount, _nTurnLimit);
            return;
    }
}

// Buffs and skills

void CHudBossGauge::UpdateBuffList(const std::vector<Shared<CBuff>>& buffs) {
    // The ids go along with the icons because OnShowBuffTooltip looks them up by icon index.
    CUtilUI::SetHUDBuffIcons(nullptr, buffs, m_BuffIds, m_BuffImages, m_BuffTurnCountTexts);
}

// Fills the buttons in the order of the boss's skill list, leaving out types that GAUGE_SKILLS
// does not name. With four buttons and two matching skills, buttons 0 and 1 are set up and the
// other two hidden. Skills beyond the last button are not shown.
void CHudBossGauge::SetSkillButtons() {
    CCharacterBattle* boss = m_Boss.Get();
    CSkillManager* skills = boss ? boss->SkillManager() : nullptr;
    size_t next = 0;
    if (skills) {
        for (const auto& skill : skills->GetSkillList()) {
            if (next >= m_SkillButtons.size()) break;
            if (!skill || std::ranges::find(GAUGE_SKILLS, skill->Type()) == std::end(GAUGE_SKILLS)) continue;
            m_SkillButtons[next++]->Initialize(boss, skill);
        }
    }
    // Without a boss or a skill manager this starts at 0 and hides every button.
    for (; next < m_SkillButtons.size(); ++next) m_SkillButtons[next]->GetNode()->SetActive(false);
}

void CHudBossGauge::SetSkillButtonsUsable(bool _bUsable) {
    for (const auto& button : m_SkillButtons) button->SetUsable(_bUsable);
}

void CHudBossGauge::UpdateUniqueResource(SKILL_TYPE _eSkillType, int _nCount, int _nMaxCount) {
    for (const auto& button : m_SkillButtons) {
        // A button that was never set up has no skill, hence the null test. The search ends at the
        // first button of the type.
        if (button->Skill() && button->Skill()->Type() == _eSkillType) {
            button->SetUniqueResource(_nCount, _nMaxCount);
            return;
        }
    }
}

// Rage, break and the weak point

void CHudBossGauge::SetRageDisabledSkill(SKILL_TYPE _eSkillType) {
    for (const auto& button : m_SkillButtons) {
        // Only the first button with this skill is marked, and nothing happens when the gauge does
        // not show it.
        if (!button->Skill() || button->Skill()->Type() != _eSkillType) continue;
        button->SetUsable(false);
        button->SetDisableRage();
        return;
    }
}

void CHudBossGauge::SetRageStatus(RAGE_STATUS _eRageStatus, int _nDuration) {
    switch (_eRageStatus) {
        case RAGE_STATUS::RAGE: {
            const CCharacterBattle* boss = m_Boss.Get();
            // Only a rage triggered by HP has its entry skill marked as spent; the case then goes
            // on to the text it shares with BREAK.
            if (boss && boss->m_RageManager && boss->m_RageManager->IsHPTrigger())
                SetRageDisabledSkill(boss->m_RageManager->RageEnterSkillType());
            [[fallthrough]];
        }
        case RAGE_STATUS::BREAK:
            m_RageInfoText->GetNode()->SetActive(true);
            if (m_RageStartInfoLayout) m_RageStartInfoLayout->GetNode()->SetActive(false);
            m_RageInfoText->SetText(
                GetML(_eRageStatus == RAGE_STATUS::RAGE ? "SYS_RAGE_INFO_RAGE" : "SYS_RAGE_INFO_BREAK", _nDuration));
            // A break blocks all of the boss's skills, a rage only the entry skill marked above.
            if (_eRageStatus == RAGE_STATUS::BREAK) SetSkillButtonsUsable(false);
            break;
        // Only the text goes; the skill buttons keep the state they have.
        case RAGE_STATUS::NORMAL: m_RageInfoText->GetNode()->SetActive(false); break;
    }
}

void CHudBossGauge::SetRage(RAGE_TRIGGER_TYPE _eType, int TriggerValue, int _nRage, int _nMaxRage, bool _bShowText) {
    // Without a trigger or a maximum there is no rage to show, so the gauge and its hint are both
    // hidden.
    if (TriggerValue == 0 || _nMaxRage == 0) {
        m_RageGaugeObject->SetActive(false);
        if (m_RageStartInfoLayout) m_RageStartInfoLayout->GetNode()->SetActive(false);
        return;
    }
    m_RageGaugeObject->SetActive(true);
    FillTo(m_RageGaugeImage, Ratio(_nRage, _nMaxRage), 1);
    if (m_RageStartInfoLayout)
        m_RageStartInfoLayout->GetNode()->SetActive(_bShowText && !m_RageInfoText->GetNode()->IsActive());

    std::string notice, text;
    switch (_eType) {
        case RAGE_TRIGGER_TYPE::HP_RATE: {
            // The trigger is in tenths of a percent: 300 means 30, and the text then ends in 100 -
            // 30 = 70%.
            const double rate = TriggerValue * 0.1;
            notice = GetML("SYS_RAGE_HPRATE_NOTICE", rate);
            // Whole percent of the boss's full HP, rounded down: 150 of 1000 gives 15. The maximum
            // is the one that SetLines stored, so it has to be set before.
            const int share = m_nMaxHP > 0 ? static_cast<int>(static_cast<double>(_nRage) / m_nMaxHP * 100) : 0;
            text = Format("{0}% / {1}%", share, 100 - static_cast<int>(rate));
            break;
        }
        case RAGE_TRIGGER_TYPE::TURN_COUNT:
        case RAGE_TRIGGER_TYPE::USER_TURN_COUNT:
        case RAGE_TRIGGER_TYPE::LOSE_HP_VALUE: {
            const char* key = _eType == RAGE_TRIGGER_TYPE::TURN_COUNT        ? "SYS_RAGE_TURN_NOTICE"
                              : _eType == RAGE_TRIGGER_TYPE::USER_TURN_COUNT ? "SYS_RAGE_USERTURN_NOTICE"
                                                                             : "SYS_RAGE_LOSEHP_NOTICE";
            // The notice tells how much is still to go and the text how far it is: 2 of 5 gives 3
            // in the notice and 2 / 5 in the text.
            notice = GetML(key, _nMaxRage - _nRage);
            text = Format("{0} / {1}", _nRage, _nMaxRage);
            break;
        }
        // Other triggers keep their earlier texts; only the gauge above has moved.
        default: return;
    }
    m_RageStartInfoText->SetText(notice);
    m_RageText->SetText(_bShowText ? text : "");
}

void CHudBossGauge::SetWG(int _nWG, int _nMaxWG) {
    // A maximum of 0 hides the whole block, and the bar and text are not touched.
    m_WGTransform->SetActive(_nMaxWG != 0);
    if (_nMaxWG == 0) return;
    FillTo(m_WGImage, Ratio(_nWG, _nMaxWG), 1);
    m_WGText->SetText(Format("{0} / {1}", _nWG, _nMaxWG));
}

// Reads both values from the current boss; without one the text stays as it was.
void CHudBossGauge::SetGuildRiadHPString() {
    if (const CCharacterBattle* boss = m_Boss.Get(); boss && boss->CharacterData)
        SetGuildRiadHPString(boss->HP(), boss->CharacterData->MaxHP());
}

void CHudBossGauge::SetGuildRiadHPString(int64_t hp, int64_t maxHP) {
    // Only the guild raid's set-up shows the text; the battle writes it in the exploration spot too.
    if (m_GuildRaidHPText) m_GuildRaidHPText->SetText(Format("{0}/{1}", hp, maxHP));
}

// Tooltips

void CHudBossGauge::OpenToolTip(Handle<CHudSkillButton> button) {
    if (!m_SkillToolTip || !button || !button->Skill()) return;
    // A closing fade still under way would switch the tooltip off again when it ends.
    m_ToolTipFade.Kill();
    m_SkillToolTip->GetNode()->SetActive(true);
    // The last fade has left the tooltip partly or wholly transparent.
    if (m_SkillToolTipCanvasGroup) m_SkillToolTipCanvasGroup->SetAlpha(1);
    m_SkillToolTip->SetData(button->Skill(), true);
}

void CHudBossGauge::CloseToolTip() {
    if (!m_SkillToolTip || !m_SkillToolTipCanvasGroup) return;
    m_ToolTipFade.Kill();
    // Fades first and switches off afterwards. The callback holds its own handle to the tooltip
    // and does not use the gauge.
    m_ToolTipFade = Tweens::Property(m_SkillToolTipCanvasGroup, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, 0, 0.1f)
                        .OnComplete([tip = m_SkillToolTip] { tip->GetNode()->SetActive(false); });
}

void CHudBossGauge::OpenImmuneToolTip() {
    if (m_ImmuneToolTipParent) m_ImmuneToolTipParent->SetActive(true);
}

void CHudBossGauge::CloseImmuneToolTip() {
    if (m_ImmuneToolTipParent) m_ImmuneToolTipParent->SetActive(false);
}

// Shows the texts that apply to this boss, judged by its maximum and by whether its rage is
// enabled. When neither applies the tooltip is switched off instead of opening empty.
void CHudBossGauge::OpenWGRGToolTip() {
    if (!m_RageTooltip) return;
    const CCharacterBattle* boss = m_Boss.Get();
    const bool weak = boss && boss->CharacterData && boss->CharacterData->MaxWG() > 0;
    const bool rage = boss && boss->m_RageManager && boss->m_RageManager->IsEnableRage();
    for (const auto& text : m_WGTexts) text->SetActive(weak);
    for (const auto& text : m_RGTexts) text->SetActive(rage);
    if (m_Sp) m_Sp->SetActive(weak && rage);
    m_RageTooltip->SetActive(weak || rage);
}

void CHudBossGauge::CloseWGRGToolTip() {
    if (m_RageTooltip) m_RageTooltip->SetActive(false);
}

// The index comes from the icon. It is checked against both lists, because the ids get their size
// only in SetBossData.
void CHudBossGauge::OnShowBuffTooltip(int _buffIconIndex) {
    if (_buffIconIndex < 0 || _buffIconIndex >= int(m_BuffIds.size()) || _buffIconIndex >= int(m_BuffImages.size()))
        return;
    const auto hud = HudAccess::Hud();
    if (!hud) return;
    // Without a canvas the height is taken as 720.
    const float height = CUIRoot::CanvasRect ? CUIRoot::CanvasRect->Height() : 720.f;
    // The offset is half the gauge's width to the left and half the canvas height up: a width of
    // 600 and a height of 720 give (-300, 360).
    hud->ShowBuffTooltip(m_BuffIds[_buffIconIndex], RectTransform::Of(m_BuffImages[_buffIconIndex]->GetNode()),
                         {-0.5f * m_RectTransform->Width(), 0.5f * height, 0});
}

void CHudBossGauge::OnCloseBuffTooltip() {
    if (const auto hud = HudAccess::Hud()) hud->CloseBuffTooltip();
}

// Follows the width of the given rectangle; the layout's height is not changed.
void CHudBossGauge::OnUpdateRageStartInfoLayoutSize(Handle<RectTransform> rect) {
    if (m_RageStartInfoLayout && rect) m_RageStartInfoLayout->SetSize(RectAxis::Horizontal, rect->Width());
}

// Null until SetBossData has stored a boss, so callers have to test it.
CCharacterBattle* CHudBossGauge::Boss() const { return m_Boss.Get(); }
