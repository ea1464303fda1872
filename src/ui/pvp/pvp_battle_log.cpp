/*
 * Shows arena battle records as rows and lets the player answer a lost defence. The popup sorts
 * the records, sums them for a defence report and hands them to the scroll view, whose cells each
 * draw one record. A cell copies the record and the rival's match data before drawing, because the
 * row painters and the later clicks read those copies. A revenge click passes from cell to view to
 * popup through callbacks set in InitializeCell and OnCreated, and the popup then opens the team
 * screen.
 */
#include "ui/pvp/pvp_battle_log.h"

#include "assets/sound_manager.h"
#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>

namespace {

// Uids arrive as text. One that is not a number counts as 0, so it is taken for a rival unless the
// player's own uid is 0.
bool IsPlayer(const std::string& uid) { return ParseInt64(uid).value_or(0) == CPlayer::UserUID(); }

/// The face of a rival who chose none.
constexpr int LogDefaultPortrait = 2000009;

// The tier that decides is the viewing player's, not the rival's. A tier without a table row hides
// nothing.
bool OwnTierHidesNames() {
    const auto own = PvpTables::Instance().GetPvpTemplet(CPVPManager::Instance().Tier());
    return own && own->NickNameBlind == 1;
}

}  // namespace

// A row

bool CUIPvpBattleLogScrollCell::CanRevenge(const WSPVPLogData& log, bool playerAttacked) {
    // A record without a match target is compared as a normal match. The result is the attacker's,
    // so WIN here means that the player's defence fell. For example, a rival's PMT_NORMAL attack
    // that ended in WIN with Revenge 0 and a PMT_NORMAL target can be avenged; with Revenge 1 it
    // cannot.
    const auto targetType = log.MatchTarget ? PVP_MATCH_TYPE(log.MatchTarget->MatchType) : PVP_MATCH_TYPE::PMT_NORMAL;
    return log.Revenge == 0 && !playerAttacked && log.BattleResultType == PVP_BATTLE_RESULT_TYPE::WIN &&
           log.MatchType == targetType;
}

// Hiding comes before the empty-name case, so a hidden rival's uid does not show either. An
// unnamed rival with uid 42 reads "SS_42".
std::string CUIPvpBattleLogScrollCell::NameOf(const std::string& name, const std::string& uid) const {
    if (OwnTierHidesNames()) return GetML("SYS_ARENA_BLIND_NICK_NAME");
    return name.empty() ? "SS_" + uid : name;
}

// Draws one record over whatever the cell showed before, so the marks and the parts that a hidden
// team switches off are set afresh here.
void CUIPvpBattleLogScrollCell::UpdateContent(const WSPVPLogData& log) {
    m_PvpLogData = log;
    m_IsAttack = IsPlayer(log.AttackerUID);
    m_MatchData = CMatchData(log.MatchTarget.value_or(WSMatchData()));
    // A row without a rival's uid hides itself and skips the rest. The activation below brings the
    // cell back when a later record has one.
    if (m_MatchData.UserUID.empty()) return GetNode()->SetActive(false);
    GetNode()->SetActive(true);

    using enum PVP_BATTLE_RESULT_TYPE;
    const auto result = log.BattleResultType;
    m_AttackObj->SetActive(m_IsAttack);
    m_DefenseObj->SetActive(!m_IsAttack);
    // The result is told from the attacker's side and is turned round for a defence: WIN with
    // m_IsAttack false lights the lose mark.
    m_LoseObj->SetActive(m_IsAttack ? result == LOSE : result == WIN);
    m_WinObj->SetActive(m_IsAttack ? result == WIN : result == LOSE);
    m_DrawObj->SetActive(result == DRAW);
    m_ChracterHideObj->SetActive(false);
    m_UserFrameItem->GetNode()->SetActive(true);
    m_UserPowerText->GetNode()->SetActive(true);
    // Every deck slot starts hidden, since both row painters can finish without touching the
    // slots: a player with an empty CharList, or a computer's team that is not found.
    for (const auto& slot : m_UserDeckThumbnails) slot->GetNode()->SetActive(false);

    if (log.MatchType != PVP_MATCH_TYPE::PMT_NPC) {
        SetPlayerRow();
    } else if (!SetNpcRow()) {
        return;  // a computer's team that the tables no longer have: only the marks
    }
    m_RankIconImage->SetColor(Color::White);
    // The player's own points, from whichever side they fought on. Only a gain needs its sign
    // added: 12 reads "+12", -8 reads "-8" and 0 reads "0".
    const int points = m_IsAttack ? log.AttackerPoint : log.DefenderPoint;
    m_GainPointText->SetText(points > 0 ? Format("+{0}", points) : std::to_string(points));
    m_RevengeButton->SetInteractable(CanRevenge(log, m_IsAttack));
}

// For a computer's team the rival's uid is the id of its arena member row, and name, power and
// portrait come from that row instead of the record.
bool CUIPvpBattleLogScrollCell::SetNpcRow() {
    const auto member = PvpTables::Instance().GetPVPArenaMemberTemplet(ParseInt(m_MatchData.UserUID).value_or(0));
    if (!member) {
        m_RankIconImage->GetNode()->SetActive(false);
        return false;
    }
    m_RankIconImage->GetNode()->SetActive(true);
    const auto rank = PvpTables::Instance().GetPvpTemplet(member->RankID);
    CUtilUI::SetPvpTierIcon(m_RankIconImage, rank ? rank->RankingIcon : CUtilUI::UnrankedIconName);
    m_UserNameText->SetText(OwnTierHidesNames() ? GetML("SYS_ARENA_BLIND_NICK_NAME") : member->NameIDSymbol.GetText());
    m_UserPowerText->SetText(Format("{0:N0}", member->BattlePower));
    m_UserFrameItem->SetData(member->FavoriteCharID, 0, 0, 1);
    const auto team = CPVPManager::GetNpcSimpleList(m_MatchData.UserUID);
    // A missing team still counts as success: the row keeps its name, power and points, and the
    // deck slots stay hidden.
    if (!team) return true;
    const auto& members = team->GetCharacterDataList();
    for (size_t i = 0; i < m_UserDeckThumbnails.size(); ++i) {
        const auto& slot = m_UserDeckThumbnails[i];
        // Slots beyond the team's end and empty places in it are switched off. With three members,
        // slots 0 to 2 can show and slot 3 onward cannot.
        const bool present = i < members.size() && members[i];
        slot->GetNode()->SetActive(present);
        if (present) slot->SetData(members[i]);
    }
    return true;
}

void CUIPvpBattleLogScrollCell::SetPlayerRow() {
    m_RankIconImage->GetNode()->SetActive(true);
    // The default portrait goes into the cell's own match data. m_PvpLogData stays as received,
    // and that is what the revenge callback gets.
    if (m_MatchData.FavoriteCharID == 0) m_MatchData.FavoriteCharID = LogDefaultPortrait;
    m_UserFrameItem->SetData(m_MatchData.FavoriteCharID, m_MatchData.CostumeID, m_MatchData.FusionCharID,
                             m_MatchData.FrameID);
    // The rival's power is wanted, so an attack by the player reads the defender's figure and a
    // defence the attacker's.
    m_UserPowerText->SetText(
        Format("{0:N0}", m_IsAttack ? m_MatchData.DefenderBattlePower : m_MatchData.AttackerBattlePower));
    m_UserNameText->SetText(NameOf(m_MatchData.HeroName, m_MatchData.UserUID));
    const auto tier = PvpTables::Instance().GetPvpTemplet(m_MatchData.Tier);
    CUtilUI::SetPvpTierIcon(m_RankIconImage, tier ? tier->RankingIcon : CUtilUI::UnrankedIconName);
    // The deck comes last because a hidden hero overrides the tier icon, portrait frame and power
    // set above.
    if (!m_MatchData.CharList.empty()) FillDeckThumbNail();
}

// Joins two lists by hero uid: CharList gives the slot order, ExCharInfo the details. A slot stays
// hidden when its uid is missing, unreadable or 0, or when no detail has the same uid.
void CUIPvpBattleLogScrollCell::FillDeckThumbNail() {
    const auto tier = PvpTables::Instance().GetPvpTemplet(m_MatchData.Tier);
    const bool hidingKind =
        m_MatchData.type == PVP_MATCH_TYPE::PMT_NORMAL || m_MatchData.type == PVP_MATCH_TYPE::PMT_REVENGE;
    for (size_t i = 0; i < m_UserDeckThumbnails.size(); ++i) {
        const auto& slot = m_UserDeckThumbnails[i];
        slot->GetNode()->SetActive(false);
        const int64_t uid = i < m_MatchData.CharList.size() ? ParseInt64(m_MatchData.CharList[i]).value_or(0) : 0;
        if (uid == 0 || m_MatchData.ExCharInfo.empty()) continue;
        const auto detail = std::ranges::find_if(m_MatchData.ExCharInfo, [&](const auto& hero) {
            return hero && ParseInt64(hero->CharUID).value_or(0) == uid;
        });
        if (detail == m_MatchData.ExCharInfo.end()) continue;
        slot->GetNode()->SetActive(true);
        // All the conditions must hold, so a defence never hides the attacker's team, and neither
        // does a match type other than normal or revenge. One hidden slot is enough to hide the
        // rival's tier, portrait and power for the whole row, while the remaining slots are still
        // decided one by one.
        const bool blind = tier && tier->DeckBlind == 1 && m_IsAttack && hidingKind && m_MatchData.BlindCheck(int(i));
        if (blind) {
            slot->SetBlind(true);
            CUtilUI::SetPvpTierIcon(m_RankIconImage, "PVP_Rank_Hidden");
            m_ChracterHideObj->SetActive(true);
            m_UserFrameItem->GetNode()->SetActive(false);
            m_UserPowerText->GetNode()->SetActive(false);
            continue;
        }
        const auto& hero = **detail;
        // Clears the hidden look that an earlier record may have left on this slot.
        slot->SetBlind(false);
        slot->SetData(uid, CharacterTables::Instance().GetCharacterTemplet(hero.CharID), hero.CostumeID,
                      hero.FusionCharID, CharacterTables::Instance().GetCharacterLevel(hero.Exp), hero.TransStar, 0);
    }
}

void CUIPvpBattleLogScrollCell::Release() { CUtilUI::ReleasePvpIcon(m_RankIconImage); }

void CUIPvpBattleLogScrollCell::OnClickRevenge() {
    // The callback is copied before the call, so replacing or clearing the member during the call
    // does not destroy the function that is running.
    if (const auto action = onClickRevenge) action(m_PvpLogData);
}

void CUIPvpBattleLogScrollCell::OnClickCharacterInfo(int slot) {
    const auto popup = [] { return CUIManager::Instance().GetUI<CUICharacterInfoPopup>(); };
    if (m_PvpLogData.MatchType == PVP_MATCH_TYPE::PMT_NPC) {
        // A computer's team is read from the player's deck data without a request. A slot outside
        // the team or an empty place opens nothing.
        const auto deck = CPlayer::Deck().GetPVPNPCEnemyDeck(m_MatchData.UserUID);
        if (!deck || slot < 0 || size_t(slot) >= deck->GetCharacterDataList().size()) return;
        if (const auto& character = deck->GetCharacterDataList()[size_t(slot)]) popup()->Open(character);
        return;
    }
    if (slot < 0 || size_t(slot) >= m_MatchData.CharList.size()) return;
    const int64_t uid = ParseInt64(m_MatchData.CharList[size_t(slot)]).value_or(0);
    if (uid == 0) return;
    // The other side's hero is shown as their server keeps it, with what it wears.
    CWebREQ_CharacterInfo request;
    request.UserUID = m_MatchData.UserUID;
    request.CharUID = std::to_string(uid);
    // The answer may come after the cell has changed or gone, so the handler captures no cell
    // state and looks the popup up only then. An answer without a character opens nothing.
    CNetwork::Request(request, [popup](Shared<CWebRES_CharacterInfo> answer) {
        if (answer && answer->Character) popup()->Open(*answer);
    });
}

void CUIPvpBattleLogScrollView::InitializeCell(Handle<CUIReuseCell<WSPVPLogData>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto row = cell.As<CUIPvpBattleLogScrollCell>()) {
        // The handler reads the view's OnClickRevenge at the moment of the click, so the popup may
        // set it before or after the cells are made.
        row->onClickRevenge = Guard([this](const WSPVPLogData& log) {
            if (const auto action = OnClickRevenge) action(log);
        });
    }
}

// The popup

void CUIPvpBattleLogPopup::OnCreated() {
    m_ScrollView->OnClickRevenge = Guard([this](const WSPVPLogData& log) { OnClickRevenge(log); });
}

std::vector<WSPVPLogData> CUIPvpBattleLogPopup::Ordered(std::vector<WSPVPLogData> logs) {
    std::ranges::stable_sort(logs, std::greater{}, &WSPVPLogData::Date);
    return logs;
}

// Results and points are both turned to the player's side. A WIN the player attacked for 10 points
// and a WIN suffered for -6 give one win, one loss and 4 points. An unknown result enters no
// count, but its points are still added.
CUIPvpBattleLogPopup::DefenceSum CUIPvpBattleLogPopup::Sum(const std::vector<WSPVPLogData>& logs) {
    DefenceSum sum;
    for (const WSPVPLogData& log : logs) {
        const bool attacked = IsPlayer(log.AttackerUID);
        switch (log.BattleResultType) {
            case PVP_BATTLE_RESULT_TYPE::DRAW: ++sum.Draws; break;
            case PVP_BATTLE_RESULT_TYPE::WIN: ++(attacked ? sum.Wins : sum.Losses); break;
            case PVP_BATTLE_RESULT_TYPE::LOSE: ++(attacked ? sum.Losses : sum.Wins); break;
            default: break;
        }
        sum.Points += attacked ? log.AttackerPoint : log.DefenderPoint;
    }
    return sum;
}

std::string CUIPvpBattleLogPopup::GainText(int points) {
    // Zero takes the colour of a loss and has no plus sign.
    return points > 0 ? Format("<color=#28D9ED>+{0}</color>", points) : Format("<color=#F2592F>{0}</color>", points);
}

void CUIPvpBattleLogPopup::Open(std::vector<WSPVPLogData> logs, bool isDefence) {
    m_bIsDenfence = isDefence;
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    GetNode()->SetActive(true);
    logs = Ordered(std::move(logs));
    m_EmptyObject->SetActive(logs.empty());
    if (isDefence) {
        // The sum is taken before the records are moved into the scroll view below. Both report
        // texts are optional in the layout, hence the checks.
        const DefenceSum sum = Sum(logs);
        if (m_DefenceGainPointText) m_DefenceGainPointText->SetText(GainText(sum.Points));
        if (m_DefenceWinLoseText)
            m_DefenceWinLoseText->SetText(GetML("SYS_PVP_DEFENSE_TOTAL_REPORT", sum.Wins, sum.Losses, sum.Draws));
    }
    m_ScrollView->SetData(std::move(logs), false, true);
}

void CUIPvpBattleLogPopup::Close() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

void CUIPvpBattleLogPopup::OnClickRevenge(const WSPVPLogData& log) {
    if (const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>()) team->OpenPvpAttack(log.MatchUID, true, 0);
    // The defence popup makes way for the team screen, while the battle-log page stays open.
    // m_bIsDenfence holds what the last Open was given.
    if (m_bIsDenfence) Close();
}
