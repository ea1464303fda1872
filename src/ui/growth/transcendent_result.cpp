/*
 * Shows the result of a transcendence as a timed reveal. Open stores the hero before and after
 * together with the gifts, OnOpen fills the texts from them and hides the parts to be revealed,
 * and CoPresent then shows those parts one after another. The presenting flag ties the methods
 * together: it goes up with the window lock, makes the confirm button and the back key do nothing,
 * and tells OnClose whether the lock is still held.
 */
#include "ui/growth/transcendent_result.h"

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/level_indexes.h"
#include "data/characters/voice_enums.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "scenes/lobby_scene.h"
#include "ui/character/character_detail.h"
#include "ui/controls/tween.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/stat_lines.h"

#include <utility>

namespace {

void ShowNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// The passive's lines from the third star on: the first record stands for star 3.
constexpr int FirstPassiveStar = 3;

}  // namespace

// Picks the record by its place in the list, not by its SkillLevel: star 3 reads index 0 and star
// 5 index 2. The early return for lower stars also keeps the subtraction from going below zero.
std::string CUICharacterTranscendentResult::PassiveText(const CCharacterData& after) {
    const int star = after.Star();
    if (star < FirstPassiveStar) return GetML("SYS_CHARTRANSCENDENT_TOOLTIP01");
    const auto passive = after.SkillManager().GetSkill(SKILL_TYPE::SKT_UNIQUE_PASSIVE);
    if (!passive) return {};
    const auto& levels = CSkillLevelTempletContainer::Instance().GetAllSkillLevelData(passive->ID());
    const size_t index = size_t(star - FirstPassiveStar);
    if (index >= levels.size() || !levels[index]) return {};
    std::string text;
    for (const auto& key : levels[index]->DescIDSymbolList) text += (text.empty() ? "" : "\n") + GetML(key);
    return text;
}

void CUICharacterTranscendentResult::Open(const Shared<CCharacterData>& before, const Shared<CCharacterData>& after,
                                          const RewardInfoList& rewards) {
    if (!before || !after) return;
    // It stands over the transcendence window, which is still there when the result closes.
    m_eType = WINDOW_TYPE::WT_SUBWINDOW;
    // The data must be stored before OpenUI, since OnOpen reads it and stops when either hero is
    // missing.
    m_PrevCharacterData = before;
    m_CurrentCharacterData = after;
    m_ResultInfoList = rewards;
    OpenUI();
}

void CUICharacterTranscendentResult::OnOpen() {
    CUIWindow::OnOpen();
    if (!m_PrevCharacterData || !m_CurrentCharacterData) return;
    CUIManager::HideTopMenu(true);
    // A window opened again still has these parts visible from its last reveal, so they are hidden
    // before CoPresent starts.
    if (m_Tween) ShowNode(m_Tween->GetNode(), false);
    ShowNode(m_ConfirmObj, false);
    for (const auto& star : m_ResultStarObj) ShowNode(star, false);

    m_BattlePowerText->SetTextStat(m_PrevCharacterData->BattlePower(), m_CurrentCharacterData->BattlePower());
    const auto changed = CUICharacterDetail::GetChangedTypeList(*m_PrevCharacterData, *m_CurrentCharacterData);
    // The rows are fixed in number: with four changed stats, the fifth row and those after it are
    // hidden, and changes beyond the last row are not shown.
    for (size_t i = 0; i < m_StatTexts.size(); ++i) {
        const bool shown = i < changed.size();
        ShowNode(m_StatTexts[i]->GetNode(), shown);
        if (shown) m_StatTexts[i]->SetStat(changed[i], m_PrevCharacterData, m_CurrentCharacterData, false);
    }

    const int star = m_CurrentCharacterData->Star();
    // Below star 3 the grade and its number are hidden, but the passive line still gets its
    // general text.
    const bool graded = star >= FirstPassiveStar;
    ShowNode(m_PassiveGradeObj, graded);
    ShowNode(m_PassiveLevelText->GetNode(), graded);
    if (graded) m_PassiveLevelText->SetText(std::to_string(star));
    m_PassiveStatText->SetText(PassiveText(*m_CurrentCharacterData));
    Run(CoPresent());
}

Routine CUICharacterTranscendentResult::CoPresent() {
    m_bPresenting = true;
    LockWindow(true);
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, "UI_Effect_Char_Transcendent");
    // The lit stars are bounded both by the hero's star count and by the star nodes that the
    // window has.
    const int stars = m_CurrentCharacterData ? m_CurrentCharacterData->Star() : 0;
    // Each star a tenth of a second after the one before it.
    for (size_t k = 0; k < m_ResultStarObj.size() && int(k) < stars; ++k) {
        if (k > 0) co_await WaitSeconds(0.1f);
        ShowNode(m_ResultStarObj[k], true);
    }
    co_await WaitSeconds(0.2f);
    if (m_Tween) {
        ShowNode(m_Tween->GetNode(), true);
        m_Tween->Play();
    }
    co_await WaitSeconds(1);
    ShowNode(m_ConfirmObj, true);
    if (const auto lobby = CLobbyScene::Instance())
        if (const auto view = lobby->DetailViewCharacter())
            view->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_LVUP, true);
    if (const auto voices = CVoiceManager::Instance(); voices && m_CurrentCharacterData)
        voices->PlaySoundVoicePrevStop(m_CurrentCharacterData->ID(), VOICE_TYPE::VT_TRANSCENDENT);
    co_await WaitSeconds(0.2f);
    ShowNode(m_PassiveStatObj, true);
    if (!m_ResultInfoList.empty()) {
        // The condition holds its own copy of the handle and also passes when the node is gone, so
        // it cannot wait for a button that no longer exists.
        co_await Until([confirm = m_ConfirmObj] { return !confirm || confirm->IsActive(); });
        if (const auto popup = CUIManager::Instance().GetUI<CUIRewardPopup>())
            co_await popup->Open(m_ResultInfoList)->RewardResult();
    }
    LockWindow(false);
    m_bPresenting = false;
}

// The button becomes visible before the reveal is over, so early clicks have to be dropped here.
void CUICharacterTranscendentResult::OnClickConfirm() {
    if (m_bPresenting) return;
    Close();
}

// The back key waits with the rest of the input while the reveal plays.
bool CUICharacterTranscendentResult::OnTopSubMenuBackStep() {
    if (m_bPresenting) return true;
    Close();
    return true;
}

void CUICharacterTranscendentResult::OnClose() {
    // A reveal that was cut short still holds the lock, and it is released here. After a finished
    // one the flag is already down, so the lock is not released twice.
    if (std::exchange(m_bPresenting, false)) LockWindow(false);
    CUIManager::HideTopMenu(false);
    // Drops the shared heroes and the gifts, so a closed window neither keeps them alive nor draws
    // them at a later opening.
    m_PrevCharacterData = nullptr;
    m_CurrentCharacterData = nullptr;
    m_ResultInfoList.clear();
}
