/*
 * Fills two boss strips from current data and runs the popup for a lack of tickets. Both Init
 * methods find the chosen boss, pass its remaining and maximum health through HealthOf, and write
 * the text and share it returns. The popup ties its sounds to opening and closing, and its button
 * leads to the home base.
 */
#include "ui/team/boss_strips.h"

#include "assets/sound_manager.h"
#include "data/guild/guild_records.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/chase_board_data.h"
#include "features/irregular/irregular_data.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/data_manager.h"
#include "foundation/text_setters.h"
#include "player/player.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/ui_manager.h"

// Both counts become floats before the division, since whole-number division would give 0 for a
// damaged boss: 1,500,000 of 2,000,000 gives 0.75. A maximum of zero or less gives a share of 0
// instead of dividing.
std::pair<std::string, float> BossStrips::HealthOf(int64_t remaining, int64_t maximum) {
    const float share = maximum > 0 ? float(remaining) / float(maximum) : 0;
    return {CExtension::ToCurrency(remaining) + "/" + CExtension::ToCurrency(maximum), share};
}

void CUITeamSettingChaseBossInfoItem::Init() {
    const auto irregular = CDataManager::IrregularData();
    const auto boss = irregular ? irregular->GetChaseBossData(irregular->m_CurrentBossUID) : std::nullopt;
    if (!boss) return;
    const CUIChaseBoardData board(*boss);
    m_NameText->SetText(CIrregularData::GetBossName(board));
    const auto [text, share] = BossStrips::HealthOf(irregular->m_CurrentBossHP, board.BossHPMax);
    m_HPText->SetText(text);
    m_HPSlider->SetValue(share);
}

void CUITeamSettingGuildRaidSubBossInfoItem::Init() {
    const auto raid = CPlayer::Guild().m_RaidInfo;
    const auto boss = raid ? raid->m_SelectBoss : nullptr;
    if (!boss) return;
    m_NameText->SetText(boss->m_strCharacterName);
    // Without a grade templet the maximum is 0, so the bar is empty while the text still shows the
    // health left.
    const int64_t maximum = boss->m_GradeTemplet ? boss->m_GradeTemplet->BossMonsterHP : 0;
    const auto [text, share] = BossStrips::HealthOf(boss->m_nRemainHP, maximum);
    m_HPText->SetText(text);
    m_HPSlider->SetValue(share);
}

void CUITicketLackAction::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_TweenGroupPlayer->Play("Open");
}

void CUITicketLackAction::OnClose() { CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE); }

void CUITicketLackAction::OnClickMoveBtn() {
    // A locked home base returns here, before any window is closed.
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::AGIT_MAIN))
        return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::AGIT_MAIN);
    CUIManager& ui = CUIManager::Instance();
    ui.CloseAllStepExcludeLobby();
    ui.CloseAllNotification();
    CUIManager::MoveWindow(MENU_STATE::AGIT);
}
