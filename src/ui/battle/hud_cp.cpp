/*
 * Runs the battle's chain button with its CP gauge, the tooltip that explains the charge, and the
 * panel that orders the strikers. A press while `CanUse` is set blocks the HUD, turns the option
 * panel's touch off and runs `m_ChainStartAction`, which is either the acting unit's pose or the
 * tutorial's immediate chain. The set-up panel edits its own copy of the team's order: OK writes
 * it back and starts the chain once the panel has slid out, cancel drops it. The block taken by
 * the press is released when the panel has slid in, or by the tutorial's start.
 */
#include "ui/battle/hud_cp.h"

#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/scene/clock.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "features/progression/unlock/content_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/common_define.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_ap.h"
#include "ui/battle/hud_messages.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/battle/hud_text.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/chain_order.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/skill_tooltip.h"

#include <algorithm>
#include <map>

using HudAccess::ActingUnit;
using HudAccess::BattleState;
using HudAccess::Hud;
using HudAccess::Scene;

namespace {

void WarnChain(const char* key) {
    if (const auto hud = Hud(); hud && hud->m_HudMessage) hud->m_HudMessage->SetMessageWarning(GetML(key));
}

void SetChainTouchable(bool touchable) {
    if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->SetIsTouchAble(touchable);
}

/// Showing an effect again replays its animation.
void PlayOrStopCP(const Handle<Node>& effect, bool play) {
    if (play && effect->IsActive()) effect->SetActive(false);
    effect->SetActive(play);
}

/// The unit takes its chain-ready pose; its end opens the order set-up.
void StartChainPose() {
    CCharacterBattle* unit = ActingUnit();
    if (!unit) return;
    // Undone by `CHudSkillChainSetup::Close`, which puts the stealth material back.
    unit->SetStealthMaterial(false);
    unit->PlayAnimation(ANIMATION_TYPE::BATTLE_CHAIN_READY);
}

/// The first tutorial battle chains in a fixed order at once, without the pose or the order set-up.
void StartTutorialChain() {
    if (CDungeonScene* scene = Scene()) {
        CTeam& team = scene->m_UserTeam;
        std::vector<CCharacterBattle*> order;
        for (const int64_t uid : {200000000000, 200000000003, 200000000002, 200000000001})
            order.push_back(team.GetCharacterByUID(uid));
        team.SetChainSequenceList(order);
    }
    if (CStateBattle* state = BattleState()) {
        state->StartSkillChain();
        // The set-up panel, whose slide-in normally lifts the block taken by `OnBtnUseCP`, is not
        // opened on this path, so the block is lifted here.
        if (const auto hud = Hud()) CUIManager::Instance().ReleaseBlockWindow(hud);
    }
}

/// The team the tooltip counts: a monad gate node's own team when the pre-battle window around it sets one up.
Shared<CCharacterDeck> CountedDeck(const Node& tooltip) {
    // Climbs from the tooltip's parent to the root. A team window of another type does not end the
    // search, and with no match the player's current deck counts.
    for (auto parent = tooltip.Parent(); parent; parent = parent->Parent())
        if (const auto window = parent->GetComponent<CUIDungeonTeam>();
            window && window->IsDungeonTeamTypeAny(DUNGEON_TEAM_TYPE::MonadGateNode))
            return CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::MonadGateNode);
    return CPlayer::Deck().CurrentCharacterDeck();
}

}  // namespace

// The tooltip

void CHudCPToolTip::OnEnable() {
    CanvasBehaviour::OnEnable();
    const auto& charge = CCommonDefine::CHARGE_CP();
    // The general tips depend on the charge table alone, so they are written once; the slots below
    // follow the deck and are refilled each time the tooltip opens.
    if (!m_bIsInit) {
        m_bIsInit = true;
        for (size_t i = 0; i < m_TipTexts.size(); ++i)
            m_TipTexts[i]->SetText(GetML("SYS_CP_TOOL_TIP_CONTENT", int(i + 1), i < charge.size() ? charge[i] : 0));
    }
    const auto deck = CountedDeck(*GetNode());
    if (!deck) return;
    const auto& members = deck->GetCharacterDataList();
    // A member's charge depends on how many share its element, so the whole team is counted before
    // any slot is written.
    std::map<CHARACTER_ELEMENT_TYPE, int> perElement;
    for (const auto& member : members)
        if (member) ++perElement[member->Element()];
    for (size_t i = 0; i < m_SlotCPTexts.size(); ++i) {
        const auto slot = m_SlotCPTexts[i]->GetNode()->Parent();
        const bool present = i < members.size() && members[i];
        if (slot) slot->SetActive(present);
        if (!present) continue;
        // The member itself is taken off the count: with three of one element each reads
        // `charge[2]`, a lone one `charge[0]`. A count beyond the table shows 0. The subtraction
        // cannot wrap, since a present member was counted above.
        const size_t same = size_t(perElement[members[i]->Element()]) - 1;
        m_SlotCPTexts[i]->SetText(Format("CP  <color=#f1f1f1>{0}</color>", same < charge.size() ? charge[same] : 0));
    }
}

// The panel

void CHudCP::Initialize() {
    const auto* scene = Scene();
    // In either kind of PvP the panel is switched off and the rest of the set-up is skipped, so no
    // chain action is assigned here.
    if (scene && (scene->IsPvp() || scene->IsPvpRealtime())) {
        m_IsUnlock = CanUse = false;
        GetNode()->SetActive(false);
        return;
    }
    m_ChainStartAction = StartChainPose;
    // Must be settled before `SetCP` below, which draws an empty gauge and "x0" while locked.
    // Skill practice mode locks the button even if the content is unlocked.
    m_IsUnlock = CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_CHAIN) && !(scene && scene->IsSkillPracticeMode);
    m_ButtonLock->SetActive(!m_IsUnlock);
    m_CPCountObject->SetActive(m_IsUnlock);
    SetCP(scene ? scene->m_UserTeam.CP() : 0);
    CanUse = false;
    SetCanChainEffect(false);
    m_bIsShowAnimation = false;
    m_ToolTip->SetActive(false);
}

// Has to run after `Initialize`, which works out the lock anew and sets the chain action back to
// the pose.
void CHudCP::InitializeTutorial() {
    m_IsUnlock = true;
    m_ButtonLock->SetActive(false);
    m_CPCountObject->SetActive(true);
    const auto* scene = Scene();
    if (scene && scene->DungeonTemplet && scene->DungeonTemplet->ID == 1 &&
        CTutorialManager::IS_SKIP_TUTORIAL_CHAIN_SETTING)
        m_ChainStartAction = StartTutorialChain;
}

void CHudCP::SetCP(int _nCP) {
    if (!m_IsUnlock) {
        m_CPGauges->SetFillAmount(0);
        m_CPCountText->SetText("x0");
        return;
    }
    // While the panel is not active in the tree, neither the gauge nor the count is touched; both
    // keep what they last showed.
    if (!m_CPGauges->GetNode()->IsActiveInTree()) return;
    PlayOrStopCP(m_CPChargeEffect, true);
    // Each full hundred is one charge and the gauge shows the rest: 250 CP fills it to 0.5 and
    // reads "x2". The fill glides for half a second while the count changes at once.
    Tweens::Property(m_CPGauges, &Image::FillAmount, &Image::SetFillAmount, float(_nCP % 100) / 100.f, 0.5f);
    m_CPCountText->SetText(Format("x{0}", _nCP / 100));
}

void CHudCP::Update() {
    // An amount in `m_ShowCP` waits until the timer has passed the delay; from then on a new
    // amount is shown on the next update.
    if (m_ShowCPDelayCurrentTime <= m_ShowCPDelayTime) {
        m_ShowCPDelayCurrentTime += Time::Delta();
        return;
    }
    if (m_ShowCP > 0) ShowCPText();
}

void CHudCP::ShowCPText() {
    const auto hud = Hud();
    if (!hud) return;
    const Handle<CHudText> text = hud->PlayHUDTextCP(m_ShowCP, {});
    // Cleared so that the next update does not show the same amount again. The return above comes
    // before this, so without a HUD the amount is kept and tried again.
    m_ShowCP = 0;
    if (!text) return;
    // The text takes itself off the list when it ends, so that `SpaceCPTexts` no longer moves it.
    text->m_OnEnd = Guard([this, text] { std::erase(m_ShowCPTextList, text); });
    m_ShowCPTextList.push_back(text);
    SpaceCPTexts();
}

void CHudCP::SpaceCPTexts() {
    // Empty handles go first, because the loop dereferences every entry.
    std::erase(m_ShowCPTextList, nullptr);
    // Goes from the newest text to the oldest, so a push travels up the stack: each older text is
    // measured against a neighbour already in its final place. With a height of 30, texts at 0, 10
    // and 20 end at 0, 30 and 60.
    for (size_t i = m_ShowCPTextList.size(); i-- > 1;) {
        const auto newer = m_ShowCPTextList[i]->GetRect();
        const auto older = m_ShowCPTextList[i - 1]->GetRect();
        const float gap = older->AnchoredPosition().y - newer->AnchoredPosition().y;
        if (gap < m_fShowCPTextHeight)
            older->SetAnchoredPosition(older->AnchoredPosition() + Vec2{0, m_fShowCPTextHeight - gap});
    }
}

void CHudCP::SetButton(bool _bOnOff) {
    CanUse = _bOnOff;
    // `PlayOrStopCP` switches a running effect off first, so calling this again with true replays
    // it.
    SetCanChainEffect(_bOnOff && m_IsUnlock);
}

void CHudCP::ResetButton() {
    CanUse = false;
    SetCanChainEffect(false);
}

void CHudCP::SetCanChainEffect(bool _OnOff) { PlayOrStopCP(m_CPMaxEffect, _OnOff); }

void CHudCP::OnBtnUseCP() {
    auto* scene = Scene();
    // A chain already under way ignores the press.
    if (const auto* state = BattleState(); state && state->ChainType != CHAIN_TYPE::NONE) return;
    if (scene && scene->IsPvp()) WarnChain("SYS_SKILL_CHAIN_CP_NOT_PVP");
    const auto hud = Hud();
    if (COption::AutoMode() || (hud && hud->m_HudAP && hud->m_HudAP->IsCancelShown())) return;
    if (CanUse) {
        if (hud) CUIManager::Instance().RegisterBlockWindow(hud);
        // A burst that is ready or selected is cancelled through the action panel before the chain
        // begins.
        if (CCharacterBattle* unit = ActingUnit();
            unit && (unit->CanUseBurstCurrentSkill() != SKILL_TYPE::SKT_NONE || unit->IsBurstSkillSelected()) && hud &&
            hud->m_HudAP)
            hud->m_HudAP->OnBtnCancel();
        SetChainTouchable(false);
        // Stays set until the set-up panel has finished sliding in, where `Open` clears it.
        m_bIsShowAnimation = true;
        if (m_ChainStartAction) m_ChainStartAction();
        return;
    }
    if (!scene) return;
    const CTeam& team = scene->m_UserTeam;
    // The press could not start a chain, so the reason is told, missing CP before a small team.
    // Three members still get the warning, four do not.
    if (!team.IsEnoughCP())
        WarnChain("SYS_SKILL_CHAIN_CP_NOT_ENOUGH");
    else if (team.MemberCount() <= 3)
        WarnChain("SYS_SKILL_CHAIN_MEMBER_NOT_ENOUGH");
}

void CHudCP::OnBtnLock() {
    // Mirrors the two reasons for the lock in `Initialize`: practice mode has its own message,
    // otherwise the content's unlock information is shown.
    if (const auto* scene = Scene(); scene && scene->IsSkillPracticeMode)
        CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENTS_CLOSE_TOOLTIP"), 2);
    else
        CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::BATTLE_CHAIN);
}

void CHudCP::OnBtnOpenToolTip() { m_ToolTip->SetActive(true); }

void CHudCP::OnBtnCloseToolTip() { m_ToolTip->SetActive(false); }

// The order set-up

void CHudSkillChainSetup::Open() {
    GetNode()->SetActive(true);
    m_RectTransform->SetAnchoredPosition({0, SLIDE_FROM});
    Tweens::Property(m_RectTransform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, Vec2{0, 0},
                     DURATION_SLIDE)
        .SetEase(Ease::OutBack)
        .OnComplete([] {
            // The HUD is looked up again when the slide ends, since it may be gone by then.
            const auto hud = Hud();
            if (!hud) return;
            CUIManager::Instance().ReleaseBlockWindow(hud);
            if (hud->m_HudCP) hud->m_HudCP->m_bIsShowAnimation = false;
        });

    m_Strikers.clear();
    // The ids as they stood on opening, with 0 for an empty place; `OnBtnOK` compares the final
    // order with them.
    m_backupStrikerIds.clear();
    if (auto* scene = Scene()) {
        for (const auto& striker : scene->m_UserTeam.GetChainSequenceList()) {
            m_Strikers.push_back(striker);
            m_backupStrikerIds.push_back(striker ? striker->CharacterData ? striker->CharacterData->ID() : 0 : 0);
        }
    }
    m_ChainEditRoot->SetActive(true);
    m_ChainDetailRoot->SetActive(false);
    OpenStrikers();
    // The first tab is marked without a notification, as its page has just been filled.
    m_ToggleGroup->SetIsOnWithoutNotify(0);
    UpdateWG();
    m_SkillToolTipRoot->SetActive(false);
}

void CHudSkillChainSetup::UpdateWG() {
    int sum = 0;
    for (const auto& striker : m_Strikers) {
        // Empty places and strikers without a ground strike add nothing. Reductions of 10, 15 and
        // 20 read "WG -45P".
        if (!striker || !striker->SkillManager()) continue;
        if (const auto strike = striker->SkillManager()->GetSkill(SKILL_TYPE::SKT_STRIKE_GROUND))
            sum += strike->WGReduce();
    }
    if (m_WGReduceText) m_WGReduceText->SetText(Format("WG -{0}P", sum));
}

void CHudSkillChainSetup::OnClickTab(int _nIndex) {
    m_ChainEditRoot->SetActive(_nIndex == 0);
    m_ChainDetailRoot->SetActive(_nIndex == 1);
    if (_nIndex == 0) {
        OpenStrikers();
    } else if (_nIndex == 1) {
        // Receives the order as edited so far, swaps not yet confirmed included.
        m_ChainDetailItem->SetData(m_Strikers);
    }
}

void CHudSkillChainSetup::OpenStrikers() {
    m_TeamSettingChainItem->Open(Handle<CHudSkillChainSetup>(this), m_Strikers);
    // A dragged striker changes places at once; the list then shows the new order.
    for (const auto& slot :
         m_TeamSettingChainItem->GetNode()->GetComponentsInChildren<CHudSkillChainSetupDragSlot>(true))
        slot->Initialize(Guard([this](int source, int destination) {
            OnChangeSlot(source, destination);
            m_TeamSettingChainItem->Open(Handle<CHudSkillChainSetup>(this), m_Strikers);
        }));
}

void CHudSkillChainSetup::OnChangeSlot(int _nSourceIndex, int _nDestIndex) {
    const int count = int(m_Strikers.size());
    if (_nSourceIndex < 0 || _nDestIndex < 0 || _nSourceIndex >= count || _nDestIndex >= count) return;
    // The two strikers trade places and the others stay: moving 0 to 2 turns A B C D into C B A D.
    std::swap(m_Strikers[_nSourceIndex], m_Strikers[_nDestIndex]);
    UpdateWG();
}

void CHudSkillChainSetup::OnBtnOK() {
    auto* scene = Scene();
    if (!scene) return;
    // Reset first, so that a change from an earlier chain does not linger. Places are compared one
    // by one, so a swap that was swapped back counts as no change.
    scene->IsChangedChainSequence = false;
    std::vector<CCharacterBattle*> order;
    for (size_t i = 0; i < m_Strikers.size(); ++i) {
        CCharacterBattle* striker = m_Strikers[i].Get();
        order.push_back(striker);
        const int id = striker && striker->CharacterData ? striker->CharacterData->ID() : 0;
        if (i >= m_backupStrikerIds.size() || id != m_backupStrikerIds[i]) scene->IsChangedChainSequence = true;
    }
    scene->m_UserTeam.SetChainSequenceList(order);
    const Handle<Object> self = GetComponent<CHudSkillChainSetup>();
    // Blocks input while the panel slides out; the callback lifts the block and only then starts
    // the chain.
    CUIManager::Instance().RegisterBlockWindow(self);
    Close([self] {
        CUIManager::Instance().ReleaseBlockWindow(self);
        if (CStateBattle* state = BattleState()) state->StartSkillChain();
    });
}

void CHudSkillChainSetup::OnBtnCancel() {
    // The team's sequence was never written, so the swaps are simply lost: `Open` reads the
    // strikers from the team again.
    Close({});
    SetChainTouchable(true);
}

void CHudSkillChainSetup::Close(std::function<void()> _Callback) {
    // The callback runs after the slide and after the node is switched off, whereas the unit's
    // pose below is ended at once. Cancel passes an empty callback.
    Tweens::Property(m_RectTransform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition,
                     Vec2{0, SLIDE_FROM}, DURATION_SLIDE)
        .SetEase(Ease::OutSine)
        .OnComplete([node = GetNode(), _Callback] {
            node->SetActive(false);
            if (_Callback) _Callback();
        });
    if (CCharacterBattle* unit = ActingUnit()) {
        unit->PlayAnimation(ANIMATION_TYPE::BATTLE_CHAIN_READY, false);
        if (unit->Animator()) unit->Animator()->Speed = 1;
        unit->SetStealthMaterial(true);
    }
}

// A striker's slot

void CHudSkillChainSetupDragSlot::OnEnable() {
    CUIDragSlot::OnEnable();
    IsDragEnable = true;
}

void CHudSkillChainSetupDragSlot::Initialize(std::function<void(int, int)> _ChangeSlotCallBack) {
    m_ChangeSlotCallBack = std::move(_ChangeSlotCallBack);
    IsDragEnable = true;
}

void CHudSkillChainSetupDragSlot::ChangeSlot(Handle<CUIDragSlot> dragged, Handle<CUIDragSlot> entered) {
    // Hands on the places of the two slots, not the slots themselves. A drop before `Initialize`
    // has set a callback does nothing.
    if (m_ChangeSlotCallBack && dragged && entered) m_ChangeSlotCallBack(dragged->m_nIndex, entered->m_nIndex);
}
