// The smaller buttons of the pre-battle window: the clearing history, the saved decks of the raid, the chase and the
// singularity, the piece reward choice, the boss's immunities, the monad gate's enchantments and the supporter reroll.

#include "base/format.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/contents/singularity.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/player_queries.h"
#include "ui/chase/chase_deck_record.h"
#include "ui/event_dungeons/piece_dungeon.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid_history.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/monad_gate/monad_gate_artifact_nodes.h"
#include "ui/singularity/singularity_grades.h"
#include "ui/singularity/singularity_records.h"
#include "ui/team/clear_deck_history.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/skill_tooltip.h"
#include "ui/team/team_setting.h"

namespace {

// Puts a blank line between entries, so {"a", "b"} becomes "a\n\nb". The separator depends on the
// text gathered so far and not on the index, so empty entries at the front add no gap.
std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n\n") + line;
    return text;
}

// Reads the node's own active state, so the next press follows what is on screen even if other
// code hid or showed it in between. A null node is passed over.
void ToggleShown(const Handle<Node>& node) {
    if (node) node->SetActive(!node->IsActive());
}

}  // namespace

// --- The clearing history

void CUIDungeonTeam::OnClickDungeonClearHistory() {
    const int dungeonID = m_CurrentDungeonData ? m_CurrentDungeonData->DungeonID : 0;
    if (CDungeonDataManager::Instance().GetDungeonClearDeckHistory(dungeonID))
        return CUIManager::Instance().GetUI<CUIDungeonClearDeckHistoryPopup>()->Open(dungeonID);
    Run(ReqDungeonClearDeckInfo(Handle<CUIDungeonTeam>(this), dungeonID));
}

// Limits how often the history can be asked for. The window keeps the time of its last request,
// and a press that comes while the limit is still running gets a notice and sends nothing.
Routine CUIDungeonTeam::ReqDungeonClearDeckInfo(Handle<CUIDungeonTeam> window, int dungeonID) {
    // A time of 0 means no request has been made from this window yet, so the first press is not
    // held back.
    if (window->m_ClearDeckReqTime > 0 &&
        CExtension::IsWaitRealtimeSinceStartup(window->m_ClearDeckReqTime, window->m_ClearDeckReqLimitTime)) {
        window->Message("SYS_TRY_AGAIN_FEW_SEC");
        co_return;
    }
    // Stamped before the request goes out, so a refused request starts the waiting time just as an
    // accepted one does.
    window->m_ClearDeckReqTime = Time::RealNow();
    CWebREQ_DungeonClearDeckInfo request;
    request.DungeonID = dungeonID;
    // A refusal has told the player itself; nothing opens then.
    if (!co_await CNetwork::Request(request)) co_return;
    CUIManager::Instance().GetUI<CUIDungeonClearDeckHistoryPopup>()->Open(dungeonID);
}

// --- Saved decks

void CUIDungeonTeam::OnClickGuildRaidDeckRecord() {
    const auto raid = CPlayer::Guild().m_RaidInfo;
    const auto open = [] { CUIGuildRaidDeckRecordPopup::OpenForSelectedBoss(false); };
    if (raid && raid->m_RaidSaveDeckDataList) return open();
    // The reply's content is not handed to the popup; its arrival is only the signal to open.
    CNetwork::Request(CWebREQ_GuildRaidSaveDeckInfo(),
                      Guard([open](Shared<CWebRES_GuildRaidSaveDeckInfo>) { open(); }));
}

// Works like the guild raid record: a chase deck already held opens the popup directly, and
// otherwise the request's reply opens it.
void CUIDungeonTeam::OnClickChaseDeckRecord() {
    const auto irregular = CDataManager::IrregularData();
    const auto open = [] { CUIManager::Instance().GetUI<CUIChaseDeckRecordPopup>()->Open(false); };
    if (irregular && irregular->GetCurrentChaseDeck()) return open();
    CNetwork::Request(CWebREQ_IrregularChaseSaveDeckInfo(),
                      Guard([open](Shared<CWebRES_IrregularChaseSaveDeckInfo>) { open(); }));
}

// Picks the boss group whose record is shown. Normally that is the group the player's singularity
// data holds as current; in a mock battle it is looked up from the dungeon selected in this
// window. With no group, or no saved deck for it, only a notice appears.
void CUIDungeonTeam::OnClickSingularityDeckRecord() {
    CSingularity& singularity = CPlayer::Singularity();
    Row<CSingularityDungeonGroupTemplet> group = singularity.m_CurrentSingularityDungeonGroupTemplet;
    if (m_bSingularityMockBattle)
        group = ChallengeTables::Instance().GetSingularityDungeonGroupTempletByDungeonID(SelectDungeonID());
    if (!group || !singularity.GetSaveDeckData(group->SingularBossGroupID)) return Message("SYS_SINGULAR_RECORD_EMPTY");
    // The popup gets the same group id that was just checked, and UpdateUI as its callback, so
    // this window can redraw after the popup has acted.
    CUIManager::Instance().GetUI<CUISingularityDeckRecordPopup>()->Open(false, Guard([this] { UpdateUI(); }),
                                                                        group->SingularBossGroupID);
}

// --- Rewards and the boss

void CUIDungeonTeam::OnClickPieceDungeonSetting() {
    const auto dungeon = CurrentDungeonTemplet();
    if (!dungeon || !dungeon->IsPieceReward()) return;
    if (CPlayer::IsMaxPieceFromRewardID(dungeon->PieceBonusID)) return Message("SYS_PIECE_DUNGEON_CANT_SELECT_REWARD");
    CUIManager::Instance().GetUI<CUIPieceDungeonSelectPopup>()->Open(dungeon->ID, dungeon->PieceBonusID,
                                                                     Guard([this] { RefreshPieceRewards(); }));
}

// Goes through the window's whole opening again to take in the new choice. The page is picked
// after OnOpen, so it wins over whatever page the opening put on show.
void CUIDungeonTeam::RefreshPieceRewards() {
    InitTempDeck();
    OnOpen();
    // The player has just chosen rewards, so the reward page stays in view.
    ShowOnlyPage(1);
    UpdateRewardMonsterToggleOn(1);
}

// One button both opens and closes the tooltip: if it is showing, this press hides it, turns the
// arrow back and goes no further.
void CUIDungeonTeam::OnClickBossImmune() {
    if (m_BuffImmuneToolTip && m_BuffImmuneToolTip->GetNode()->IsActive()) {
        m_BuffImmuneToolTip->GetNode()->SetActive(false);
        return UpdateBossImmuneInfoButtonArrow(false);
    }
    if (!m_BossMonsterSlotData) return;
    UpdateBossImmuneInfoButtonArrow(true);
    if (!StageTables::Instance().GetDungeonTemplet(m_BossMonsterSlotData->DungeonID) || !m_BuffImmuneToolTip) return;
    const auto boss = CharacterTables::Instance().GetCharacterTemplet(m_BossMonsterSlotData->MonsterId);
    m_BuffImmuneToolTip->GetNode()->SetActive(true);
    // A boss without a record passes an empty list instead of skipping the call, so immunities of
    // an earlier boss do not stay on display.
    m_BuffImmuneToolTip->SetData(boss ? boss->BuffImmuneToolTipList : std::vector<int>());
}

// --- The monad gate

void CUIDungeonTeam::OnClickMonadGateEnchantInfoButton() {
    const auto monad = CDataManager::MonadGateData();
    if (!monad || monad->GetTotalEnchantCount() < 1) return Message("SYS_MONADGATE_ENCHANT_EMPTY");
    if (!m_MonadEnchantToolTip) return;
    m_MonadEnchantToolTip->SetActive(true);
    if (m_MonadEnchantStat) m_MonadEnchantStat->SetText(JoinedLines(monad->GetOwnedEncahntInfoStatList()));
    if (m_MonadEnchantBuff) m_MonadEnchantBuff->SetText(JoinedLines(monad->GetOwnedEncahntInfoBuffList()));
    // The rebuild has to follow both SetText calls, since the content areas take their size from
    // the new text. Done earlier, they would be measured with the old lines.
    for (const auto& content : {m_StatContentRect, m_BuffContentRect})
        if (content) RebuildLayoutNow(RectTransform::Of(content));
}

void CUIDungeonTeam::OnClickHideMonadGateEnchantInfoButton() {
    if (m_MonadEnchantToolTip) m_MonadEnchantToolTip->SetActive(false);
}

void CUIDungeonTeam::OnClickMonadGateArtifactInfoButton() {
    CUIManager::Instance().GetUI<CUIMonadGateNodeArtifactListPopup>()->Open();
}

// --- Supporters and the deck settings

void CUIDungeonTeam::OnClickSupportReset() {
    if (m_nSupportResetDelay >= 1) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_BATTLE_FRIEND_REROLL_01", m_nSupportResetDelay),
                                             MessageSeconds);
        return;
    }
    // Set before the supporter button's handler is called, so that the handler already finds the
    // refresh asked for.
    CPlayer::Friends().RefreshRecommendSupporter = true;
    if (m_TeamSetting) m_TeamSetting->OnClickSupporterButton();
    Run(CoDelayTime(Handle<CUIDungeonTeam>(this)));
}

// Counts the reroll delay down from 5 by one after each wait of a second, so the button works
// again after five waits. The handle is tested on both sides of the wait because the window may be
// gone by then.
Routine CUIDungeonTeam::CoDelayTime(Handle<CUIDungeonTeam> window) {
    window->m_nSupportResetDelay = 5;
    while (window && window->m_nSupportResetDelay > 0) {
        co_await WaitSeconds(1);
        if (window) --window->m_nSupportResetDelay;
    }
}

// Remembers the dungeon, team type and mock battle flag before the deck setting opens, as these
// fields may change while it is in use. A story team is fixed, so it gets a notice instead.
void CUIDungeonTeam::OnClickDeckSetting() {
    if (m_bUseStoryTeam) return Message("SYS_STORY_TEAM_CHARACTER_MES");
    m_OldDungeonData = m_CurrentDungeonData;
    m_eOldDungeonTeamType = m_eDungeonTeamType;
    m_bOldSingularityMockBattle = m_bSingularityMockBattle;
    OpenDeckSetting(false);
}

// --- Plain toggles and popups

void CUIDungeonTeam::OnClickInfiltrateInfoButton() { CUIManager::Instance().GetUI<CUIInfiltrateHelpPopup>()->Open(); }

void CUIDungeonTeam::OnClickSingularityBossRank() { CUIManager::Instance().GetUI<CUISingularityBossRank>()->Open(); }

void CUIDungeonTeam::OnClickCPChargeButton() {
    if (m_CPChargeToolTipRoot) m_CPChargeToolTipRoot->SetActive(true);
}

void CUIDungeonTeam::OnClickCloseCPChargeToolTip() {
    if (m_CPChargeToolTipRoot) m_CPChargeToolTipRoot->SetActive(false);
}

void CUIDungeonTeam::OnClickCloseSkillToolTip() {
    if (m_SkillToolTipRoot) m_SkillToolTipRoot->SetActive(false);
}

void CUIDungeonTeam::OnClickGuildDungeonRank() { ToggleShown(m_GuildDungeonToolTip); }
