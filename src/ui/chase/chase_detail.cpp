/*
 * Shows one chase boss with its attackers, sharing buttons and rewards, and runs the sweep that
 * repeats the saved deck's damage without a battle. Open stores the boss in m_CurrentBossUID,
 * which later steps read back, fills m_boardData, then asks the server for the ranking; the window
 * opens when that answer has filled m_Datas. The same rows feed the attacker list and the deck
 * history popup. The sweep panel borrows the board data and the answer, and its callback either
 * reopens the detail with fresh figures or returns to the chase entry when the boss is dead.
 */
#include "ui/chase/chase_detail.h"

#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/modes/irregular_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/irregular/irregular_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "ui/chase/chase_board.h"
#include "ui/chase/chase_boss.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/number_texts.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_info_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/social/user_detail_popup.h"
#include "ui/team/clear_deck_history.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_slots.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>
#include <cmath>

namespace {

void SayOnDetail(std::string_view key) { CUIManager::Instance().SimpleMessage(GetML(key), 2); }

Handle<CIrregularData> Irregular() { return CDataManager::IrregularData(); }

int DetailSweepShare() {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::IRREGULAR_SWEEP_DAMAGE_PERCENT);
}

// Reached in two ways: the health tween ends at 0, or a sweep reports a kill.
void ToChaseEntry() {
    if (const auto irregular = Irregular()) irregular->EnableCompleteMessage();
    CUIManager::MoveWindow(MENU_STATE::CHASE, true);
}

}  // namespace

// --- Attackers

CUIChaseAttackerData::CUIChaseAttackerData(const WSIrregularUserRankingData& row,
                                           const std::vector<std::string>& inBattle)
    : UserUID(ParseInt64(row.UserUID).value_or(0)),
      Damage(row.Damage),
      Ranking(row.Ranking),
      PlayCount(row.PlayCount),
      UserProfile(row.UserProfile),
      InBattle(!inBattle.empty() && UserUID != CPlayer::UserUID() && std::ranges::count(inBattle, row.UserUID) > 0) {}

void CUIChaseAttackerScrollCell::UpdateContent(const Shared<CUIChaseAttackerData>& attacker) {
    if (!attacker) return;
    // Stops here because the lines below read the profile; the user ID takes the place of the
    // name.
    if (!attacker->UserProfile) return CExtension::SetText(m_textName, Format("noprofile {0}", attacker->UserUID));
    CExtension::SetActive(m_InBattle, attacker->InBattle);
    CExtension::SetText(m_textRanking, Format("{0}", attacker->Ranking));
    CExtension::SetText(m_textName, CUIChaseBoardData::PlayerName(attacker->UserProfile->HeroName));
    CExtension::SetText(m_textPlayCount, GetML("SYS_IRR_CHASE_19", attacker->PlayCount));
    CExtension::SetText(m_textDamage, GetML("SYS_GUILD_RAID_SCORE_DMG", attacker->Damage));
    if (!m_UserFrameItem) return;
    // The player's own row shows the player's hero and frame as they are now, not as the server last saw them.
    const bool own = attacker->UserUID == CPlayer::UserUID();
    const auto& heroes = CPlayer::CharacterInventory();
    const int favourite = own ? heroes.FavoriteCharacterID : attacker->UserProfile->FavoriteCharID;
    const auto hero = own ? heroes.GetCharacterByID(favourite) : nullptr;
    // The two cases need different proof. The player's own hero must be in the inventory, since
    // its FusionCharID is read below, while another hunter's hero just has to exist in the
    // character table.
    if (own ? !hero : !CharacterTables::Instance().GetCharacterTemplet(favourite))
        return CDebug::LogErrorFormat("a hunter's favourite hero is unknown: {0}", favourite);
    if (!own) return m_UserFrameItem->SetData(*attacker->UserProfile);
    m_UserFrameItem->SetData(favourite, heroes.GetFavoriteCharacterCostumeID(), hero->FusionCharID,
                             CPlayer::SelectedFrameID);
}

// --- Deck history

void CUIChaseClearDeckHistoryCell::UpdateContent(const Shared<CUIChaseAttackerData>& attacker) {
    // The cell keeps two lists by position: m_CharacterID follows the saved deck's entries, and
    // m_Characters follows the thumbnails.
    if (!attacker) return;
    CExtension::SetText(m_CharacterName,
                        attacker->UserProfile ? CUIChaseBoardData::PlayerName(attacker->UserProfile->HeroName) : "");
    CExtension::SetText(m_Damage, GetML("SYS_GUILD_RAID_SCORE_DMG", attacker->Damage));
    CExtension::SetText(m_Ranking, Format("{0}", attacker->Ranking));
    const auto& list = attacker->DeckData.CharAndItemList;
    m_CharacterID.clear();
    // An entry without character data becomes 0, so the IDs handed to the character setting window
    // keep their places in the deck.
    for (const auto& entry : list) m_CharacterID.push_back(entry.CharData ? entry.CharData->CharID : 0);
    // Sized by the thumbnails and filled with null first, so a tap can index it by slot even when
    // the deck has fewer entries, and no character of the previous attacker remains.
    m_Characters.assign(m_CharacterThumbnails.size(), nullptr);
    for (size_t i = 0; i < m_CharacterThumbnails.size(); ++i) {
        const auto& slot = m_CharacterThumbnails[i];
        const bool shown = i < list.size() && list[i].CharData && list[i].CharData->CharID != 0;
        // An empty place keeps its frame; only the card goes, and a tap on the frame answers nothing.
        CExtension::SetActive(slot, shown);
        if (!shown || !slot) continue;
        // The tap handler below captures this pointer by value, so it keeps the character alive
        // and keeps showing the same one even after the cell's own list is refilled.
        const auto character = CExtension::CreateCharacterData(*list[i].CharData, list[i].ItemList);
        m_Characters[i] = character;
        // The card shows the hunter's character as it fought, at its full power.
        slot->SetData(character, [character](Handle<CUICharacterThumbnailSlot>) {
            const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
            popup->Open(character);
            popup->SetActiveFullPowerCharacter(true);
        });
    }
    // One owned hero is enough to enable copying: with IDs 0, 12 and 30 and just 30 in the
    // inventory the button works. The 0 of an empty place is skipped before the lookup.
    const bool ownsAny = std::ranges::any_of(m_CharacterID, [](int64_t id) {
        return id > 0 && bool(CPlayer::CharacterInventory().GetCharacterByID(int(id)));
    });
    if (m_DeckCopyButton) m_DeckCopyButton->SetInteractable(ownsAny);
    CExtension::SetText(m_DeckCopyText, GetML(ownsAny ? "SYS_TEAMSET_REFLECT" : "SYS_TEAMSET_REFLECT_DESC_03"));
}

void CUIChaseClearDeckHistoryCell::OnClickCharacter(int slot) {
    // An empty slot is hidden and answers nothing.
    if (slot < 0 || slot >= std::ssize(m_Characters) || !m_Characters[size_t(slot)]) return;
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_Characters[size_t(slot)]);
}

void CUIChaseClearDeckHistoryCell::OnClickSetCharacter() {
    // The callback looks the history popup up when it runs and captures nothing of this cell,
    // because the popup may have closed by then.
    CUIManager::Instance().GetUI<CUIHistoryCharacterSetting>()->Open(m_CharacterID, [] {
        if (const auto popup = CUIManager::Instance().FindOpen<CUIChaseClearDeckHistoryPopup>()) popup->Close();
    });
}

void CUIChaseClearDeckHistoryPopup::Open(std::vector<Shared<CUIChaseAttackerData>> rows) {
    // Stored before the window opens, since OnOpen hands these rows to the scroll view.
    m_datas = std::move(rows);
    OpenUI();
}

void CUIChaseClearDeckHistoryPopup::OnOpen() {
    PopupWindow::OnOpen();
    Refresh();
}

void CUIChaseClearDeckHistoryPopup::Refresh() {
    if (m_ScrollView) m_ScrollView->SetData(m_datas, false, true);
}

// --- The detail

bool CUIChaseDetail::MayShareWithFriends(const CUIChaseBoardData& boss) {
    // OpenDamage_1 counts thousandths of the full health: 800 with a BossHPMax of 10,000 gives a
    // line of 8,000, so 7,999 health passes and 8,000 does not. The product is widened to 64 bits
    // first, as 800 times 3,000,000 would already overflow an int. Without a table row the line is
    // 0, which no health from 0 up falls below.
    const int64_t line = boss.m_Templet ? int64_t(boss.m_Templet->OpenDamage_1) * boss.BossHPMax / 1000 : 0;
    return boss.BossHP < line;
}

bool CUIChaseDetail::MayShareWithAll(const CUIChaseBoardData& boss) {
    // Works like the friends' line but with OpenDamage_2, and also demands that the boss be the
    // player's own. The friends' check leaves ownership to CoShare.
    const int64_t line = boss.m_Templet ? int64_t(boss.m_Templet->OpenDamage_2) * boss.BossHPMax / 1000 : 0;
    return boss.IsMine() && boss.BossHP < line;
}

// A bossUID of -1 means the boss held as the chase context. The opened callback runs after the
// window has opened, so it is not called when the boss is not found.
void CUIChaseDetail::Open(int64_t bossUID, std::function<void()> opened) {
    const auto irregular = Irregular();
    if (!irregular) return;
    const int64_t uid = bossUID == -1 ? irregular->GetChaseBossContext() : bossUID;
    // Set before FillCommon, whose range and condition texts are looked up by this UID.
    irregular->m_CurrentBossUID = uid;
    Init();
    const auto boss = irregular->GetChaseBossData(uid);
    if (!boss) return CDebug::LogErrorFormat("chase boss not found {0}", uid);
    m_boardData = MakeShared<CUIChaseBoardData>(*boss);
    CExtension::SetText(
        m_textName, GetML("SYS_IRR_CHASE_22", m_boardData->UserProfile
                                                  ? CUIChaseBoardData::PlayerName(m_boardData->UserProfile->HeroName)
                                                  : std::string("no profile")));
    FillCommon();

    CWebREQ_IrregularChaseBossInfo request;
    request.BossUID = std::to_string(uid);
    request.UseRequestLock = false;
    CNetwork::Request(request, Guard([this, opened](Shared<CWebRES_IrregularChaseBossInfo> answer) {
                          m_AttackerRankingInfo = answer;
                          // The old rows go first, so a reopened window does not keep attackers
                          // from the previous answer.
                          if (m_ScrollView) m_ScrollView->SetData(std::vector<Shared<CUIChaseAttackerData>>());
                          m_Datas.clear();
                          for (const auto& row : answer->RankingList) {
                              // Such a row is logged and left out of m_Datas, so the count shown
                              // by OnOpen can be smaller than the server's list.
                              if (!row.UserProfile) {
                                  CDebug::FirebaseLog(Format("a chase attacker without a profile, user {0}, boss {1}",
                                                             CPlayer::UserUID(), m_boardData->BossUID));
                                  continue;
                              }
                              auto attacker = MakeShared<CUIChaseAttackerData>(row, answer->ChaseBossPlayList);
                              // Decks come in a list of their own and are matched to the ranking
                              // by user UID. An attacker without a match keeps an empty deck, and
                              // the history cell then hides its cards.
                              for (const auto& deck : answer->ChaseBossRankingDeckList)
                                  if (deck.UserUID == row.UserUID) attacker->DeckData = deck;
                              m_Datas.push_back(attacker);
                          }
                          if (answer->RankingList.empty()) {
                              // An owner without a profile is still the one hunter; its row reads as one.
                              auto owner = MakeShared<CUIChaseAttackerData>();
                              owner->UserUID = m_boardData->UserProfile
                                                   ? ParseInt64(m_boardData->UserProfile->UserUID).value_or(0)
                                                   : m_boardData->UserUID;
                              // With nobody ranked, the whole loss is credited to the owner: a
                              // maximum of 10,000 with 7,500 left gives 2,500.
                              owner->Damage = m_boardData->BossHPMax - m_boardData->BossHP;
                              owner->Ranking = 1;
                              owner->UserProfile = m_boardData->UserProfile;
                              m_Datas.push_back(owner);
                          }
                          // The answer's health is newer than the board data made before the
                          // request, so it replaces it before the window opens and draws the bar.
                          if (answer->ChaseBossInfo) {
                              if (const auto irregular = Irregular())
                                  irregular->m_CurrentBossHP = answer->ChaseBossInfo->BossHP;
                              m_boardData->BossHP = answer->ChaseBossInfo->BossHP;
                          }
                          // Comes after the rows and the health are in place, because OnOpen reads
                          // both.
                          OpenUI();
                          if (opened) opened();
                      }));
}

void CUIChaseDetail::Init() {
    // Open runs again after each sweep that leaves the boss alive, so the click handler is set up
    // once.
    if (m_isInit) return;
    m_isInit = true;
    if (m_ScrollView)
        m_ScrollView->OnClickAction = Guard([this](const Shared<CUIChaseAttackerData>& a) { OnClickAttacker(a); });
}

// Shared by Open and OpenTutorial; both must have set m_boardData and m_CurrentBossUID before. It
// also sets m_chaseTemplet, which team selection, the reward popup and the sweep rely on.
void CUIChaseDetail::FillCommon() {
    const auto irregular = Irregular();
    if (!irregular || !m_boardData) return;
    CExtension::SetText(m_textRemainTime, CUtilUI::GetRemainTimeText(m_boardData->RemainTime()));
    CExtension::SetText(m_textBossName, CIrregularData::GetBossName(*m_boardData));
    m_chaseTemplet = m_boardData->m_Templet;
    CExtension::SetText(m_textDifficulty,
                        CIrregularData::GetDifficultyStringByChaseID(m_boardData->ChaseID, m_DifficultyColors));
    if (const auto scene = CLobbyScene::Instance(); scene && m_chaseTemplet) scene->SetChaseBoss(*m_chaseTemplet);
    FillOpenRange();
    ShowChaseRewards(m_RewardItemSlots, m_chaseTemplet);
}

// Sends no request: the boss comes from GetTutorialBossData and the name is the player's own. The
// tutorial UID stored here makes OnOpen stop before the attackers and the health bar.
void CUIChaseDetail::OpenTutorial(int chaseID) {
    const auto irregular = Irregular();
    if (!irregular) return;
    irregular->m_CurrentBossUID = CIrregularData::m_BossTutorialUID;
    irregular->m_BossTutorialChaseID = chaseID;
    Init();
    const auto boss = irregular->GetTutorialBossData();
    if (!boss) return;
    m_boardData = MakeShared<CUIChaseBoardData>(*boss);
    CExtension::SetText(m_textName, CPlayer::HeroName());
    FillCommon();
    OpenUI();
}

TextHash CUIChaseDetail::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_IRR_CHASE_NAME_01"); }

void CUIChaseDetail::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TICKET_IRREGULAR_CHASE, TT_ALL_MENU, TT_TITLE, TT_STAMINA};
    if (const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu)
        top->BringForward(CUITopMenu::PLAYER_PROPERTY_UI::PPU_TICKET_IRREGULAR_CHASE);
}

// An open sweep panel uses up the back step for itself; the window's own step runs on the next
// press, when the panel is hidden.
bool CUIChaseDetail::OnTopMenuBackStep() {
    if (m_ChaseDetailSweep && m_ChaseDetailSweep->GetNode()->IsActive()) {
        m_ChaseDetailSweep->OnClickCancle();
        return false;
    }
    return CUIWindow::OnTopMenuBackStep();
}

void CUIChaseDetail::OnOpen() {
    CExtension::SetActive(m_ChaseDetailSweep, false);
    // Cleared ahead of the early return, so the tutorial does not show attackers from an earlier
    // boss.
    if (m_ScrollView) m_ScrollView->SetData(std::vector<Shared<CUIChaseAttackerData>>());
    const auto irregular = Irregular();
    if (!irregular || !m_boardData || irregular->m_CurrentBossUID == CIrregularData::m_BossTutorialUID) return;
    CExtension::SetText(m_textAttackers,
                        GetML("SYS_IRR_CHASE_13", m_Datas.size(), m_chaseTemplet ? m_chaseTemplet->MaxJoinUser : 0));
    if (m_ScrollView) m_ScrollView->SetData(m_Datas);
    SetBossVisibleState();
    CExtension::SetText(m_textProgressHP, m_boardData->BossHPString());
    if (m_SliderHP) m_SliderHP->SetValue(m_boardData->BossHP01());
    irregular->m_CurrentBossHP = m_boardData->BossHP;
    if (m_boardData->BossUID > 0) {
        DecreaseHP();
        irregular->NotifyTicketRefresh();
    }
}

// Runs the health bar down from the previously seen health to the present one. OnOpen has already
// checked the irregular data and m_boardData, and both are used here without a further test.
void CUIChaseDetail::DecreaseHP() {
    const auto irregular = Irregular();
    const auto boss = irregular->GetChaseBossData(irregular->m_CurrentBossUID);
    const int now = boss ? boss->BossHP : m_boardData->BossHP;
    m_boardData->BossHP = now;
    const int before = irregular->GetChaseBossPrevHP();
    // No tween without a positive earlier health, or when health has not fallen since: 8,000
    // before and 8,000 now leaves the bar as OnOpen set it.
    if (before < 1 || now >= before) return;
    // The tween lasts a second, during which Open or CoShare may replace m_boardData. Holding this
    // one keeps each step scaled by the same boss's maximum.
    const auto shown = m_boardData;
    CUtilUI::TweenInt(GetNode(), before, now, 1.0f, Guard([this, shown](int64_t value) {
                          CExtension::SetText(m_textProgressHP, shown->FormatBossHPString(int(value)));
                          if (m_SliderHP) m_SliderHP->SetValue(shown->GetBossHPNormalized(int(value)));
                      }))
        .OnComplete(Guard([this, now] {
            // The share buttons depend on the health, so they are worked out again once the bar
            // has settled. A boss at 0 then sends the player back to the entry.
            SetBossVisibleState();
            if (now == 0) ToChaseEntry();
        }));
}

void CUIChaseDetail::FillOpenRange() {
    const auto irregular = Irregular();
    if (!irregular || !m_boardData) return;
    CExtension::SetText(m_textOpenRange, irregular->GetOpenLevelString(irregular->m_CurrentBossUID));
    CExtension::SetText(m_textTooltip, irregular->GetOpenConditionString(irregular->m_CurrentBossUID));
    // The tooltip tells the condition for the next step of sharing, and at 2 SetBossVisibleState
    // offers no further step.
    CExtension::SetActive(m_objTooltip, m_boardData->Visible < 2);
}

// Visible picks the one button on offer: at 1 it is sharing with everyone, at 2 there is none, and
// for other values it is sharing with friends and guild. The button is shown before its health
// line is passed but reacts only after that.
void CUIChaseDetail::SetBossVisibleState() {
    if (!m_boardData) return;
    const auto set = [](Handle<CUIButton> button, bool shown, bool usable) {
        CExtension::SetActive(button, shown);
        if (button) button->SetInteractable(usable);
    };
    switch (m_boardData->Visible) {
        case 1:
            set(m_btnOpenAll, true, MayShareWithAll(*m_boardData));
            set(m_btnOpenFriendAndGuild, false, false);
            break;
        case 2:
            set(m_btnOpenAll, false, false);
            set(m_btnOpenFriendAndGuild, false, false);
            break;
        default:
            set(m_btnOpenAll, false, false);
            set(m_btnOpenFriendAndGuild, true, MayShareWithFriends(*m_boardData));
            break;
    }
    FillOpenRange();
}

void CUIChaseDetail::OnClickOpenFriendAndGuild() { Run(CoShare(false)); }
void CUIChaseDetail::OnClickOpenAll() { Run(CoShare(true)); }

// Ownership is checked before the health line, so another hunter's boss gets its own notice
// whatever its health. The flag picks the check and the question's text; the request itself
// carries nothing but the boss UID.
Routine CUIChaseDetail::CoShare(bool all) {
    if (!m_boardData) co_return;
    const auto notice = [](std::string_view key) {
        CUIMessageBox::OpenMessage(GetML("SYS_DEFAULT_NOTIFY"), GetML(key));
    };
    if (!m_boardData->IsMine()) co_return notice("SYS_IRR_CHASE_29");
    if (!(all ? MayShareWithAll(*m_boardData) : MayShareWithFriends(*m_boardData)))
        co_return notice("SYS_IRR_CHASE_28");
    const auto box =
        CUIMessageBox::QuestionMessage(GetML("SYS_IRR_CHASE_30"), GetML(all ? "SYS_IRR_CHASE_11" : "SYS_IRR_CHASE_10"));
    if (!co_await box->ResultButton()) co_return;
    const auto irregular = Irregular();
    CWebREQ_IrregularChaseVisible request;
    request.BossUID = std::to_string(irregular->m_CurrentBossUID);
    if (!co_await CNetwork::Request(request)) co_return;
    // The board data is a copy, so the new Visible value reaches the buttons by fetching the info,
    // rebuilding the copy and only then setting the state.
    co_await irregular->RequestIrregularInfo();
    if (const auto boss = irregular->GetChaseBossData(irregular->m_CurrentBossUID))
        m_boardData = MakeShared<CUIChaseBoardData>(*boss);
    SetBossVisibleState();
}

void CUIChaseDetail::OnClickSelectTeam() {
    if (!m_chaseTemplet) return;
    const auto data = CDungeonDataManager::Instance().GetDungeonData(m_chaseTemplet->DungeonID);
    if (!data) return CDebug::LogWarningFormat("no dungeon data for the chase {0}", m_chaseTemplet->DungeonID);
    if (const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>()) team->OpenChase(data);
}

void CUIChaseDetail::OnClickAttacker(const Shared<CUIChaseAttackerData>& attacker) {
    if (attacker) Run(CoAttacker(attacker->UserUID));
}

Routine CUIChaseDetail::CoAttacker(int64_t uid) { co_await CUIUserDetailPopup::OpenUserDetail(uid); }

void CUIChaseDetail::OnClickRankingAndDeck() {
    // Tests the server's list rather than m_Datas, which holds the owner's made-up row when nobody
    // is ranked; that row has no deck to show.
    if (!m_AttackerRankingInfo || m_AttackerRankingInfo->RankingList.empty())
        return SayOnDetail("SYS_MSG_IRREGULAR_RAKING_EMPTY_DESC");
    if (const auto popup = CUIManager::Instance().GetUI<CUIChaseClearDeckHistoryPopup>()) popup->Open(m_Datas);
}

void CUIChaseDetail::OnClickRewardInfo() {
    if (!m_chaseTemplet) return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIRewardInfoPopup>()) popup->Open(m_chaseTemplet->Reward_Win);
}

void CUIChaseDetail::OnClickShop() { CUIManager::MoveWindow(MENU_STATE::IRREGULAR_POINT_EXCHANGE); }

void CUIChaseDetail::RefreshUI() { Run(CoRefresh()); }

Routine CUIChaseDetail::CoRefresh() {
    const auto irregular = Irregular();
    if (!irregular) co_return;
    co_await irregular->RequestIrregularInfo();
    co_await irregular->RequestIrregularRestoreTicket();
    AnswerSteps::RefreshTopBar();
}

void CUIChaseDetail::OnClickSweep() {
    // A second tap replaces the run still waiting for an answer, so two runs cannot both open the
    // panel.
    if (m_CoSweep) m_CoSweep.Stop();
    m_CoSweep = Run(CoSweep());
}

// Goes through the conditions one by one and stops at the first that fails, with its message. The
// panel itself opens last, when grade, saved deck, damage and remaining plays have all passed.
Routine CUIChaseDetail::CoSweep() {
    const auto irregular = Irregular();
    if (!irregular || !m_boardData || !m_chaseTemplet) co_return;
    const auto grade = irregular->GetChaseGradeData(m_boardData->GroupID, m_chaseTemplet->DungeonDifficult);
    if (!grade || grade->Clear == 0) co_return SayOnDetail("SYS_IRR_SWEEP_DESC_2");
    if (grade->DailyPlayCount == 0) co_return SayOnDetail("SYS_IRR_SWEEP_DESC_3");
    // The saved deck may not have been fetched yet. The request's outcome needs no check here,
    // because the deck is looked up again right after and tested for null.
    if (!irregular->GetCurrentChaseDeck()) co_await CNetwork::Request(CWebREQ_IrregularChaseSaveDeckInfo());
    const auto deck = irregular->GetCurrentChaseDeck();
    if (!deck || deck->Damage <= 0) co_return SayOnDetail("SYS_IRR_SWEEP_DESC");
    // The saved damage must reach the share of this boss's maximum health: with a share of 50 and
    // a maximum of 200,000 it has to be about 10,000. The check is repeated here because the saved
    // deck may stem from a boss with other health.
    if (float(DetailSweepShare()) * 0.001f * float(m_boardData->BossHPMax) > float(deck->Damage))
        co_return SayOnDetail("SYS_IRR_SWEEP_DAMAGE_INFO_02");
    if (m_chaseTemplet->MaxJoinCnt - irregular->GetPlayCount(m_boardData->BossUID) <= 0)
        co_return SayOnDetail("SYS_IRR_CHASE_51");
    if (!m_ChaseDetailSweep || !m_AttackerRankingInfo) co_return;
    // A kill leaves for the entry. Otherwise Open fetches the ranking and the health again, and
    // its OnOpen hides the sweep panel.
    m_ChaseDetailSweep->Open(m_boardData, m_AttackerRankingInfo, Guard([this](bool killed) {
                                 if (killed) return ToChaseEntry();
                                 if (const auto irregular = Irregular()) Open(irregular->m_CurrentBossUID);
                             }));
}

// --- The sweep

void CUIChaseDetailSweep::Open(Shared<CUIChaseBoardData> boss, Shared<CWebRES_IrregularChaseBossInfo> info,
                               std::function<void(bool)> result) {
    // The panel keeps its own references, so its data stays alive when the detail reopens during a
    // sweep and makes a new board.
    m_Data = std::move(boss);
    m_AttackerRankingInfo = std::move(info);
    m_Result = std::move(result);
    GetNode()->SetActive(true);
    UpdateUI();
}

// Rounds up, as a remainder costs one more play: 1,000 health at 300 damage needs 4, and 900 needs
// 3. Damage of 0 or less gives 0, which also avoids dividing by zero.
int CUIChaseDetailSweep::PlaysNeeded(int64_t hp, int damage) {
    if (damage <= 0) return 0;
    return int(hp / damage + (hp % damage >= 1 ? 1 : 0));
}

int CUIChaseDetailSweep::SweepCount() const {
    if (!m_SliderSweep) return 0;
    const double rounded = RoundHalfEven(m_SliderSweep->Value());
    return int(std::clamp(rounded, std::trunc(double(m_SliderSweep->MinValue())),
                          std::trunc(double(m_SliderSweep->MaxValue()))));
}

namespace {

// Without a saved deck this is 0, and PlaysNeeded then allows no sweep.
int SavedDamage() {
    const auto irregular = CDataManager::IrregularData();
    const auto deck = irregular ? irregular->GetCurrentChaseDeck() : nullptr;
    return deck ? deck->Damage : 0;
}

}  // namespace

void CUIChaseDetailSweep::UpdateUI() {
    const auto irregular = Irregular();
    if (!irregular || !m_Data || !m_Data->m_Templet || !m_AttackerRankingInfo) return;
    const auto& chase = *m_Data->m_Templet;
    if (!StageTables::Instance().GetDungeonTemplet(chase.DungeonID)) return;
    // The answer's health comes first because the board's may be older; UpdateSweep and CoSweep
    // choose in the same way, so limit, forecast and animation agree.
    const int64_t hp =
        m_AttackerRankingInfo->ChaseBossInfo ? m_AttackerRankingInfo->ChaseBossInfo->BossHP : m_Data->BossHP;
    const int left = chase.MaxJoinCnt - irregular->GetChasePlayCount(std::to_string(irregular->m_CurrentBossUID));
    // Limited by the plays left and by what the kill takes: 3 plays left against 4 needed gives 3,
    // while 5 left against 4 gives 4, so no play is spent on a dead boss.
    const int most = std::min(left, PlaysNeeded(hp, SavedDamage()));
    if (m_SliderSweep) {
        m_SliderSweep->SetMaxValue(float(std::max(0, most)));
        // At least one play when a sweep is possible; otherwise both ends are 0 and the slider
        // cannot move.
        m_SliderSweep->SetMinValue(most > 0 ? 1.0f : 0.0f);
        // The panel starts at the largest count. The change handler is not called, since
        // UpdateSweep below draws everything once.
        m_SliderSweep->SetValueWithoutNotify(float(std::max(0, most)));
    }
    if (m_SliderHP) m_SliderHP->SetMaxValue(float(m_Data->BossHPMax));
    CExtension::SetText(m_TotalDamage, GetML("SYS_IRR_SWEEP_DMG", Format("{0:N0}", SavedDamage())));
    ShowChaseBoss(m_thumbnailBoss, chase.ID);
    CExtension::SetText(m_RemainTime,
                        GetML("SYS_PVP_LIST_RESET_MES", CUtilUI::GetRemainTimeText(m_Data->RemainTime())));
    CExtension::SetText(m_Difficulty,
                        GetML("SYS_IRR_SWEEP_DIFFICULTY", CIrregularData::GetDifficultyString(m_Data->m_Templet)));
    UpdateSweep();
}

// Each play has its own price, listed by play number, with separate lists for the owner and for
// those who joined. With one play done, a count of 2 and prices 10, 20 and 30, the cost is 20 + 30
// = 50. Plays beyond the list add nothing. Missing data or no plays left gives 999.
int CUIChaseDetailSweep::GetStatinaCost() const {
    const auto irregular = Irregular();
    if (!irregular || !m_Data || !m_Data->m_Templet) return 999;
    const auto& chase = *m_Data->m_Templet;
    const int played = irregular->GetPlayCount(irregular->m_CurrentBossUID);
    if (played >= chase.MaxJoinCnt) return 999;
    const auto& list = m_Data->IsMine() ? chase.OwnerStaminaList : chase.JoinStaminaList;
    int cost = 0;
    for (int i = played; i < played + SweepCount() && i < int(list.size()); ++i) cost += list[size_t(i)];
    return cost;
}

// Draws a given health without storing it, so it serves both the forecast and the frames of the
// animation. The clear mark shows at exactly 0, so callers pass values already cut off there.
void CUIChaseDetailSweep::ShowHP(int64_t hp) {
    if (!m_Data) return;
    CExtension::SetText(m_RemainHPPercent, GetML("SYS_IRR_CHASE_15", m_Data->HPPercent(hp)));
    CExtension::SetText(m_RemainHP, m_Data->FormatBossHPString(int(hp)));
    if (m_SliderHP) m_SliderHP->SetValue(float(hp));
    CExtension::SetActive(m_CleaerObj, hp == 0);
}

void CUIChaseDetailSweep::UpdateSweep() {
    if (!m_Data || !m_AttackerRankingInfo) return;
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    const int cost = GetStatinaCost();
    const std::string text = Format("{0}/{1}", stamina, cost);
    // Too little stamina just colours the text here; CoSweep is what turns the sweep down.
    CExtension::SetText(m_StaminaCount, stamina < cost ? Format("<color=#FA5A2C>{0}</color> ", text) : text);
    const float hp = m_AttackerRankingInfo->ChaseBossInfo ? float(m_AttackerRankingInfo->ChaseBossInfo->BossHP)
                                                          : float(m_Data->BossHP);
    // Cut off at 0, as the last play often does more than is left: 1,000 health, 4 plays of 300,
    // shows 0 and not -200.
    const float predicted = std::max(0.0f, hp - float(SweepCount()) * float(SavedDamage()));
    ShowHP(int64_t(predicted));
    // The forecast's percent is a single-precision quotient, truncated: 530 of 1,000 reads 52.
    const float max = float(m_Data->BossHPMax);
    // Written after ShowHP on purpose, replacing the percent that ShowHP has put in the same text.
    // A maximum of 0 reads 0 instead of dividing by it.
    CExtension::SetText(m_RemainHPPercent, GetML("SYS_IRR_CHASE_15", max > 0 ? int(predicted / max * 100.0f) : 0));
    if (m_SliderHP) m_SliderHP->SetValue(predicted);
    CExtension::SetText(m_SweepCount, Format("{0}", SweepCount()));
}

void CUIChaseDetailSweep::OnClickMax() {
    if (m_SliderSweep) m_SliderSweep->SetValue(m_SliderSweep->MaxValue());
    UpdateSweep();
}

void CUIChaseDetailSweep::OnClickMin() {
    if (m_SliderSweep) m_SliderSweep->SetValue(m_SliderSweep->MinValue());
    UpdateSweep();
}

// Steps from the rounded count rather than the raw slider value, so each tap lands on a whole
// number; at the maximum it stays there.
void CUIChaseDetailSweep::OnClickPlus() {
    if (m_SliderSweep) m_SliderSweep->SetValue(std::min(m_SliderSweep->MaxValue(), float(SweepCount() + 1)));
    UpdateSweep();
}

void CUIChaseDetailSweep::OnClickMinus() {
    if (m_SliderSweep) m_SliderSweep->SetValue(std::max(m_SliderSweep->MinValue(), float(SweepCount() - 1)));
    UpdateSweep();
}

void CUIChaseDetailSweep::OnSliderChangeValue(float) {
    // Snaps a dragged slider to the whole count: 2.7 becomes 3. Setting it without notice keeps
    // this handler from calling itself.
    if (m_SliderSweep) m_SliderSweep->SetValueWithoutNotify(float(SweepCount()));
    UpdateSweep();
}

void CUIChaseDetailSweep::OnClickCancle() { GetNode()->SetActive(false); }

void CUIChaseDetailSweep::OnClickOK() { Run(CoSweep()); }

// Sends the sweep, refreshes the irregular info, reports the result and then plays the loss. The
// order matters: the callback may reopen the detail, which looks the boss up in that refreshed
// data.
Routine CUIChaseDetailSweep::CoSweep() {
    const auto irregular = Irregular();
    if (!irregular || !m_Data) co_return;
    if (CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA) < GetStatinaCost())
        co_return SayOnDetail("SYS_NOT_ENOUGH_STAMINA");
    // Count, maximum and starting health are taken before the first request, so the animation
    // matches what the player confirmed even if the slider or the data changes while waiting.
    const int count = SweepCount();
    const int64_t max = m_Data->BossHPMax;
    const int64_t start = std::clamp<int64_t>(m_AttackerRankingInfo && m_AttackerRankingInfo->ChaseBossInfo
                                                  ? m_AttackerRankingInfo->ChaseBossInfo->BossHP
                                                  : m_Data->BossHP,
                                              0, max);
    CWebREQ_IrregularChaseSweep request;
    request.BossUID = irregular->m_CurrentBossUID;
    request.Count = count;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    AnswerSteps::RefreshTopBar();
    CWebREQ_IrregularInfo info;
    info.UseRequestLock = false;
    if (!co_await CNetwork::Request(info)) co_return;
    // The loss shown is the saved deck's, swept as many times as asked.
    const int64_t end = std::clamp<int64_t>(start - int64_t(SavedDamage()) * count, 0, max);
    // With 1,000 health and 300 damage, 2 plays end at 400 and the boss lives; 4 plays would end
    // at -200, are cut off at 0 and count as a kill.
    const bool killed = end < 1;
    // A zero or negative setting means no animation: the bar goes straight to its end value.
    const float duration = m_DecreaseHPAnimation > 0 ? m_DecreaseHPAnimation : 0;
    // Called through a local copy, so the function stays alive while it runs even if m_Result is
    // replaced meanwhile. It comes before the animation, so the detail need not wait for the bar.
    if (const auto result = m_Result) result(killed);
    if (m_SliderHP) m_SliderHP->SetMaxValue(float(max));
    ShowHP(start);
    if (duration > 0 && start != end) {
        float elapsed = 0;
        while (elapsed < duration) {
            co_await NextFrame();
            elapsed += Time::Delta();
            // The last frame usually overshoots, such as 1.05 seconds of 1; the clamp makes that
            // exactly 1, so the bar does not run past its end value.
            const float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
            // Worked out from the start each time rather than added up per frame, so rounding does
            // not pile up: from 1,000 to 400, half the time shows 700.
            ShowHP(int64_t(RoundHalfEven(double(start) + double(k) * double(end - start))));
        }
        ShowHP(end);
        co_await WaitSeconds(0.5f);
    } else {
        ShowHP(end);
    }
}
