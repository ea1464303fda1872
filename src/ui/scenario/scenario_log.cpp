/*
 * Gathers the speech and monologue lines already queued for the log into a scroll view, and
 * animates a character's trust gauge after a choice. Opening the log suspends auto-play and
 * closing it restores it, by way of a flag kept between the two clicks. The gauge works from total
 * experience: ShowGauge finds the start and end totals and tweens between them, and SetGauge turns
 * each total into a level and a fill. The gauge only displays the gain; nothing here writes it to
 * the character.
 */
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "data/characters/trust_tables.h"
#include "data/text/text_tables.h"
#include "engine/log.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/slider.h"
#include "features/trust/trust.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/text.h"
#include "ui/scenario/scenario_dialog.h"

#include <climits>

// The dialogue log and the trust gauge of the story player.

// The log

std::vector<CUIScenarioLogData> CUIScenarioDialog::BuildLog() const {
    std::vector<CUIScenarioLogData> lines;
    for (const Shared<CScenarioAction>& action : m_ActionProcessListForLog) {
        if (const auto speech = action.As<CScenarioActionSpeech>())
            lines.push_back({speech->NameID.GetText(),
                             speech->TextID ? TextTables::Instance().GetText(speech->TextID, speech->IsPlayerName)
                                            : std::string()});
        else if (const auto monolog = action.As<CScenarioActionMonolog>())
            lines.push_back({monolog->NameID.GetText(), monolog->TextID.GetText()});
    }
    return lines;
}

void CUIScenarioDialog::OnClickLog() {
    // Noted before auto-play is switched off, so that closing the log knows to switch it on again.
    if (m_bAuto) m_bAutoOnFlag = true;
    SetOffAutoPlay();
    m_LogLines = BuildLog();
    m_LogObject->SetActive(true);
    m_LogScrollView->SetData(m_LogLines, false, true);
    // Opens at the newest line: 12 entries jump to index 11. An empty log is skipped, as its index
    // would be -1.
    if (!m_LogLines.empty()) m_LogScrollView->GotoCell(static_cast<int>(m_LogLines.size()) - 1, JumpOffset::Center);
    m_OnLogSelect->SetActive(true);
}

void CUIScenarioDialog::OnClickLogClose() {
    m_LogObject->SetActive(false);
    m_OnLogSelect->SetActive(false);
    if (!m_bAutoOnFlag) return;
    // Cleared before auto-play resumes, so a later close does not trigger OnClickAuto again.
    m_bAutoOnFlag = false;
    OnClickAuto();
}

void CUIScenarioLogScrollCell::UpdateContent(const CUIScenarioLogData& data) {
    m_NameText->SetText(data.name);
    m_Content->SetText(data.content);
}

// The trust gauge

void CUIScenarioTrustItem::HideGauge() {
    Tweens::KillAll(this);
    GetNode()->SetActive(false);
}

// Without a row for the top level the cap becomes INT_MAX, which in effect means no cap.
int CUIScenarioTrustItem::GetMaxTrustExp() {
    const Row<CExpCharacterTemplet> top = GrowthTables::Instance().GetExpCharacterTemplet(CTrustData::MaxLevel);
    return top ? top->TrustExp : INT_MAX;
}

// Shows a total as a level and the progress within that level. If the level starts at 100 and the
// next at 250, a total of 160 reads 60/150 and fills the bar to 0.4.
void CUIScenarioTrustItem::SetGauge(int totalExp) {
    const int level = GrowthTables::Instance().GetCharacterTrustLevel(totalExp);
    const auto full = [this](int shownLevel) {
        m_LevelText->SetText(std::to_string(shownLevel));
        m_ExpGauge->SetNormalizedValue(1);
        m_ExpGaugeText->SetText("(MAX)");
    };
    if (level > 99) {
        full(CTrustData::MaxLevel);
        return;
    }
    const Row<CExpCharacterTemplet> current = GrowthTables::Instance().GetExpCharacterTemplet(level);
    const Row<CExpCharacterTemplet> next = GrowthTables::Instance().GetExpCharacterTemplet(level + 1);
    const int base = current ? current->TrustExp : 0;
    // A missing next row gives a need of 0, which is shown as full below and so never reaches the
    // division.
    const int need = (next ? next->TrustExp : base) - base;
    if (need <= 0) {
        full(level);
        return;
    }
    const int progress = std::clamp(totalExp - base, 0, need);
    m_LevelText->SetText(std::to_string(level));
    m_ExpGaugeText->SetText(Format("{0}/{1}", progress, need));
    m_ExpGauge->SetNormalizedValue(static_cast<float>(progress) / static_cast<float>(need));
}

// Counts the gauge up from the current total to the total after the choice, then calls onComplete.
// HideGauge clears any earlier run and leaves the node inactive; it is activated again only after
// every look-up has succeeded.
void CUIScenarioTrustItem::ShowGauge(int scenarioID, bool good, std::function<void()> onComplete) {
    GetNode()->SetActive(true);
    m_UIRootObject->SetActive(true);
    HideGauge();
    m_GoodEffect->SetActive(good);
    m_BadEffect->SetActive(!good);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, good ? "UI_Effect_Affinity_Yes" : "UI_Effect_Affinity_No");

    // A failed look-up logs a warning and still calls onComplete, so a caller waiting on the gauge
    // is not left hanging.
    const auto give_up = [&onComplete](std::string_view why) {
        Log::Warning("{0}", why);
        if (onComplete) onComplete();
    };
    const int64_t uid = CPlayer::SelectAffinityCharacterUID;
    if (uid == 0) return give_up("SelectAffinityCharacterUID is 0.");
    const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(uid);
    if (!character) return give_up("characterData is null.");
    const Shared<CTrustData> trust = character->GetTrust();
    if (!trust) return give_up("trustData is null.");
    const Row<CTrustDialogueTemplet> dialogue =
        TrustTables::Instance().GetTrustDialoguesTemplet(character->ID(), scenarioID);
    if (!dialogue) return give_up("trustDialogueTemplet is null.");

    const int total = trust->Exp();
    // Added in 64 bits so that a large reward cannot overflow int before the cap is applied.
    const int64_t gained =
        static_cast<int64_t>(total) + (good ? dialogue->GoodChoiceReward : dialogue->BadChoiceReward);
    // Capped at the top, but never below the starting total: with a cap of 1000, 950 plus 100
    // stops at 1000, while 950 minus 20 stays at 950.
    const int result = static_cast<int>(std::max<int64_t>(total, std::min<int64_t>(gained, GetMaxTrustExp())));

    GetNode()->SetActive(true);
    SetGauge(total);
    Tweens::Value(this, static_cast<float>(total), static_cast<float>(result), 1,
                  [this](float value) { SetGauge(static_cast<int>(value)); })
        .SetEase(Ease::Linear)
        .OnComplete([this, result, onComplete] {
            // Sets the exact end value, since the tween passes through float, which cannot hold
            // every large int. The result then stays up for half a second before the root is
            // hidden and the caller told.
            SetGauge(result);
            Tweens::DelayedCall(this, 0.5f, [this, onComplete] {
                m_UIRootObject->SetActive(false);
                if (onComplete) onComplete();
            });
        });
}
