/*
 * Fills the status board from the battle at the moment `Open` is called: `ActingOrder` lists the
 * units, and each row's `SetData` sets the portrait, the gauges, then the skills and buffs. The
 * units are only read. A long press on a skill climbs from the row to the board, which holds the
 * one skill tooltip, while a buff's tooltip belongs to its row. Portraits are counted sprites,
 * taken in `SetData` and given back by `Release`, which `OnBtnClose` runs.
 */
#include "ui/battle/hud_status_board.h"

#include "assets/resource_manager.h"
#include "battle/buffs/buff.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/buff_records.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "foundation/common_define.h"
#include "player/characters/character_data.h"
#include "ui/battle/hud_access.h"
#include "ui/controls/button.h"
#include "ui/controls/pointer_down_up_handler.h"
#include "ui/controls/text.h"
#include "ui/team/skill_tooltip.h"

#include <algorithm>

namespace {

// The position here is the index into `m_SkillDownUpHandlers` and `m_SkillCoolTexts`, so a new
// order moves the skills on the row.
constexpr SKILL_TYPE BOARD_SKILL_SLOTS[] = {SKILL_TYPE::SKT_FIRST, SKILL_TYPE::SKT_SECOND, SKILL_TYPE::SKT_ULTIMATE,
                                            SKILL_TYPE::SKT_CHAIN_PASSIVE, SKILL_TYPE::SKT_FUSION_PASSIVE};
constexpr Color BOARD_COOLING{0.5f, 0.5f, 0.5f, 1};
const Color BOARD_DEBUFF = Color::FromRgb(0xFD3875);
const Color BOARD_BUFF = Color::FromRgb(0x5ADEFF);
// White and yellow tell the two meanings of a buff's counter apart: turns left, or hits left.
const Color BOARD_TURNS = Color::FromRgb(0xFFFFFF);
const Color BOARD_HITS = Color::FromRgb(0xF4CB25);

Handle<Image> ButtonImage(const Handle<CPointerDownUpHandler>& handler) { return handler->GetComponent<Image>(); }

/// Hands the shown portrait back before taking the next: the dungeon sprites are counted, and the same face taken
/// again must not keep an extra count.
void ReturnPortrait(const Handle<Image>& image) {
    // `Release` runs on every row, also on those that never had a unit. Clearing the sprite below
    // makes a second call do nothing.
    if (!image->GetSprite()) return;
    CResourceManager::Instance()->ReturnSprite(image->GetSprite());
    image->SetSprite(nullptr);
}

}  // namespace

// A row

void CHudStatusBoardUnit::SetData(const CCharacterBattle* unit) {
    GetNode()->SetActive(true);
    // A board closed while a buff was held would otherwise come back with the old tooltip still
    // showing.
    m_BuffToolTip->GetNode()->SetActive(false);
    const bool enemy = unit->TeamType == TEAM_TYPE::ENEMY;
    if (unit->CharacterData) {
        ReturnPortrait(m_ImageFrame);
        m_ImageFrame->SetSprite(CResourceManager::Instance()->GetSprite(
            RESOURCE_TYPE::RT_SPRITE_DUNGEON, unit->CharacterData->GetTurnFaceIconName(enemy), false));
    }

    // At least 1, because the percentage below divides by it.
    const int max = std::max(CCommonDefine::MAX_ACTION_POINT(), 1);
    // Points above the maximum count as a full gauge: with a maximum of 1000, 450 gives 45% and
    // 1200 gives 100%. At zero or below, the unit now acting shows 100% and the others 0%.
    int gauge = std::min(unit->ActionPoint(), max);
    if (unit->ActionPoint() < 0 || gauge == 0) {
        gauge = unit == HudAccess::ActingUnit() ? max : 0;
        if (m_ImageOnTurnUser && m_ImageOnTurnEnemy) {
            m_ImageOnTurnUser->GetNode()->SetActive(!enemy);
            m_ImageOnTurnEnemy->GetNode()->SetActive(enemy);
        }
    }
    m_ActionGaugeText->SetText(Format("{0}%", gauge * 100 / max));

    m_ImageFrame->GetNode()->SetActive(true);
    m_HPImage->SetFillAmount(unit->HPRate());
    const int maxAP = CCommonDefine::MAX_AP();
    m_BPImage->SetFillAmount(maxAP > 0 ? std::clamp(float(unit->AP()) / float(maxAP), 0.f, 1.f) : 0);
    SetSkills(unit);
    SetBuffs(unit);
}

void CHudStatusBoardUnit::SetSkills(const CCharacterBattle* unit) {
    // May be null; every skill slot is then hidden.
    CSkillManager* skills = unit->SkillManager();
    for (size_t i = 0; i < m_SkillDownUpHandlers.size(); ++i) {
        const auto& slot = m_SkillDownUpHandlers[i];
        slot->GetNode()->SetActive(true);
        const Shared<CSkill> skill =
            skills && i < std::size(BOARD_SKILL_SLOTS) ? skills->GetSkill(BOARD_SKILL_SLOTS[i]) : nullptr;
        const auto sprite =
            skill ? CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, skill->IconName(), false)
                  : nullptr;
        // One test covers a missing manager, a slot beyond the table, an empty skill and an icon
        // that did not load. Past it `skill` is not null.
        if (!sprite) {
            slot->GetNode()->SetActive(false);
            continue;
        }
        const auto image = ButtonImage(slot);
        if (image) image->SetSprite(sprite);
        // `CurrentCool` counts up towards `Cool`, so the label shows the difference: `Cool` 3 and
        // `CurrentCool` 1 give a grey icon with a 2. A skill whose `Cool` is 0 is never cooling.
        const bool cooling = skill->Cool() >= 1 && skill->CurrentCool() < skill->Cool();
        if (i < m_SkillCoolTexts.size()) {
            m_SkillCoolTexts[i]->GetNode()->SetActive(cooling);
            if (cooling) m_SkillCoolTexts[i]->SetText(std::to_string(skill->Cool() - skill->CurrentCool()));
        }
        if (image) image->SetColor(cooling ? BOARD_COOLING : Color::White);
        // Rows are filled again at each opening: without the clear, handlers would pile up and a
        // press would also open the skills of earlier units. The handler shares ownership of the
        // skill until then.
        slot->m_OnLongPress.Clear();
        slot->m_OnLongPress.Add(Guard([this, skill] { OnBtnLongPressSkill(skill); }));
        slot->m_OnPointerUp.Clear();
        slot->m_OnPointerUp.Add(Guard([this] { OnBtnUpSkill(); }));
    }
}

void CHudStatusBoardUnit::SetBuffs(const CCharacterBattle* unit) {
    // Advances only for a buff that gets a slot, so buffs without an icon leave no gap. Buffs
    // beyond the last slot are not shown.
    size_t slot = 0;
    for (const auto& buff : unit->BuffList()) {
        if (slot >= m_BuffDownUpHandlers.size()) break;
        if (!buff || !buff->HasIcon()) continue;
        const auto& handler = m_BuffDownUpHandlers[slot];
        handler->GetNode()->SetActive(true);
        if (const auto image = ButtonImage(handler)) {
            image->SetSprite(
                CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_DUNGEON, buff->IconName(), false));
            // The order decides: a buff that ignores interruption stays white even when it is also
            // a debuff.
            image->SetColor(buff->IsIgnoreInterruption() ? Color::White : buff->IsDebuff() ? BOARD_DEBUFF : BOARD_BUFF);
        }
        if (slot < m_BuffTurnCountTexts.size()) {
            const auto& counter = m_BuffTurnCountTexts[slot];
            // Turns win over hits: 2 turns and 3 hits show a white 2, while 0 turns and 3 hits
            // show a yellow 3. With neither, the counter is hidden.
            const bool turns = buff->RemainTurnCont >= 1, hits = buff->RemainHitOverCount >= 1;
            counter->GetNode()->SetActive(turns || hits);
            if (turns || hits) {
                counter->SetText(std::to_string(turns ? buff->RemainTurnCont : buff->RemainHitOverCount));
                counter->SetColor(turns ? BOARD_TURNS : BOARD_HITS);
            }
        }
        // Copied out so that the handler holds a number and not the buff, which may end while the
        // board is open.
        const int tooltip = buff->Templet->ToolTipID;
        handler->m_OnLongPress.Clear();
        handler->m_OnLongPress.Add(Guard([this, tooltip] { OnBtnLongPressBuff(tooltip); }));
        handler->m_OnPointerUp.Clear();
        handler->m_OnPointerUp.Add(Guard([this] { OnBtnUpBuff(); }));
        ++slot;
    }
    // Goes on from the first unused slot and hides what an earlier unit may have left there.
    for (; slot < m_BuffDownUpHandlers.size(); ++slot) m_BuffDownUpHandlers[slot]->GetNode()->SetActive(false);
}

void CHudStatusBoardUnit::Release() { ReturnPortrait(m_ImageFrame); }

void CHudStatusBoardUnit::OnBtnLongPressSkill(Shared<CSkill> skill) {
    // The row keeps no link to its board, so it looks for one among its ancestors and stops at the
    // nearest. With none above it, the press does nothing.
    for (auto parent = GetNode()->Parent(); parent; parent = parent->Parent())
        if (const auto board = parent->GetComponent<CHudStatusBoard>())
            return board->OpenSkillToolTip(std::move(skill));
}

void CHudStatusBoardUnit::OnBtnUpSkill() {
    for (auto parent = GetNode()->Parent(); parent; parent = parent->Parent())
        if (const auto board = parent->GetComponent<CHudStatusBoard>()) return board->CloseSkillToolTip();
}

void CHudStatusBoardUnit::OnBtnLongPressBuff(int _BuffToolTipID) {
    m_BuffToolTip->GetNode()->SetActive(true);
    m_BuffToolTip->SetData(_BuffToolTipID);
}

void CHudStatusBoardUnit::OnBtnUpBuff() { m_BuffToolTip->GetNode()->SetActive(false); }

// The board

std::vector<const CCharacterBattle*> CHudStatusBoard::ActingOrder() {
    std::vector<const CCharacterBattle*> order;
    // The acting unit goes first and is not tested for being alive; `add` tests the others.
    const CCharacterBattle* acting = HudAccess::ActingUnit();
    if (acting) order.push_back(acting);
    const auto add = [&](const Handle<CCharacterBattle>& handle) {
        const CCharacterBattle* unit = handle.Get();
        // A unit may stand in both lists, and its first place counts. With A acting, a queue of B,
        // A and a sequence of C, B, the result is A, B, C.
        if (unit && unit != acting && unit->IsAlive() && std::ranges::find(order, unit) == order.end())
            order.push_back(unit);
    };
    if (auto manager = CBattleManager::Instance()) {
        for (const auto& unit : manager->m_TurnQueue) add(unit);
        for (const auto& unit : manager->SequenceList()) add(unit);
    }
    return order;
}

void CHudStatusBoard::Open() {
    m_SkillToolTip->GetNode()->SetActive(false);
    // Outside a battle state the board is not opened.
    if (!HudAccess::BattleState()) return;
    GetNode()->SetActive(true);
    const auto order = ActingOrder();
    for (size_t i = 0; i < m_StatusBoardUnits.size(); ++i) {
        // The order holds no null units, which `SetData` relies on. Units beyond the last row are
        // left out.
        if (i < order.size())
            m_StatusBoardUnits[i]->SetData(order[i]);
        else
            m_StatusBoardUnits[i]->GetNode()->SetActive(false);
    }
}

void CHudStatusBoard::OnBtnClose() {
    GetNode()->SetActive(false);
    // Hiding the board does not give the portraits back; this does.
    Release();
}

void CHudStatusBoard::Release() {
    for (const auto& row : m_StatusBoardUnits) row->Release();
}

void CHudStatusBoard::OpenSkillToolTip(Shared<CSkill> skill) {
    if (!skill) return;
    m_SkillToolTip->GetNode()->SetActive(true);
    // The fade in `CloseSkillToolTip` leaves the group at 0, and the tooltip would open invisible.
    m_SkillToolTipCanvasGroup->SetAlpha(1);
    m_SkillToolTip->SetData(std::move(skill), true);
}

void CHudStatusBoard::CloseSkillToolTip() {
    // The node is switched off only when the fade ends, or the fade would not be seen.
    Tweens::Property(m_SkillToolTipCanvasGroup, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, 0, 0.1f)
        .OnComplete([tip = m_SkillToolTip] { tip->GetNode()->SetActive(false); });
}

void CHudStatusBoard::OnAppPause(bool paused) {
    CanvasBehaviour::OnAppPause(paused);
    // Closes through the button's own path, so the portraits are returned as well.
    if (paused && GetNode()->IsActiveInTree()) OnBtnClose();
}
