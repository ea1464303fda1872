/*
 * Runs three windows around a twelve-place line-up: a popup that confirms a copied team, the view
 * of a ranker's recorded team, and the popup that saves or loads the player's own team record. The
 * ranker view turns the server's deck into characters, draws them, and can map them to the
 * player's own characters; after confirmation the result goes to the server. Applying a ranker's
 * team and loading a record both end by replacing the player's m_CharacterUIDList, and they do so
 * only when the server has answered. The two windows that draw a team use decks of their own,
 * numbered 101 and 102.
 */
#include "ui/raids/world_boss_team_info.h"

#include "base/format.h"
#include "base/strings.h"
#include "data/battle/world_boss_tables.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/text/rich_text.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/raids/world_boss_main.h"
#include "ui/raids/world_boss_ranking.h"
#include "ui/thumbnails/character_thumbnail.h"

namespace {

// These numbers are also the keys by which CoLoad asks the saved record for its chain order and
// stores it again, so the deck that is drawn and the chain that is restored must agree on them.
constexpr uint8_t InfoTeam1DeckNum = 101;
constexpr uint8_t InfoTeam2DeckNum = 102;

Shared<CCharacterDeck> InfoDeck(uint8_t num) {
    auto deck = MakeShared<CCharacterDeck>();
    deck->Num = num;
    return deck;
}

// Gives an empty string when the league or its dungeon is missing, so callers may pass a null row
// straight from a table lookup.
std::string LeagueDungeonName(Row<CWorldBossLeagueTemplet> league) {
    const auto dungeon = league ? StageTables::Instance().GetDungeonTemplet(league->DungeonID) : nullptr;
    return dungeon ? GetML(dungeon->NameIDSymbol) : std::string();
}

}  // namespace

// --- The deck confirm popup

void CUIWorldBossDeckConfirmScrollCell::UpdateContent(const CWorldBossDeckConfirmScrollData& entry) {
    // The thumbnail is fetched on the first call and kept. Later calls may bring another entry, so
    // visibility is set both ways: character ID 0 marks an empty place and hides the thumbnail and
    // the ownership text.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    if (m_Thumbnail) {
        m_Thumbnail->GetNode()->SetActive(entry.m_nCharacterID != 0);
        if (entry.m_nCharacterID != 0) m_Thumbnail->SetData(entry.m_nCharacterID, 0, 0, 0);
    }
    CExtension::SetText(
        m_OwnedText, entry.m_nCharacterID == 0 ? std::string() : GetML(entry.m_bHave ? "SYS_OWNED" : "SYS_NOT_OWNED"));
    if (m_OwnedText) m_OwnedText->GetNode()->SetActive(entry.m_nCharacterID != 0);
}

// The name is escaped because the description is rich text: markup characters in a player's name
// would otherwise be read as formatting.
void CUIWorldBossDeckConfirmPopup::Open(const std::string& userName, std::vector<CWorldBossDeckConfirmScrollData> list,
                                        std::function<void()> onConfirm) {
    OpenUI();
    if (m_ScrollView) m_ScrollView->SetData(std::move(list), false, true);
    CExtension::SetText(m_DescText, GetML("SYS_WORLD_BOSS_LEAGUE_TEAMSET_DESC", EscapeRichText(userName)));
    m_OnConfirm = std::move(onConfirm);
}

// The callback is moved into a local before Close, so it runs with the popup already closed and no
// longer depends on the member.
void CUIWorldBossDeckConfirmPopup::OnClickConfirm() {
    const auto action = std::move(m_OnConfirm);
    Close();
    if (action) action();
}

// --- A ranker's team

TextHash CUIWorldBossTeamInfo::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_TEAMDECK_INFO_TITLE"); }

void CUIWorldBossTeamInfo::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE};
}

// Stores the answer, prepares the report, rebuilds the character list and only then calls
// UpdateUI, which reads all of these members. The two decks are created on the first opening and
// reused afterwards.
void CUIWorldBossTeamInfo::Open(bool global, int leagueID, const CWebRES_WorldBossGetUserDeck& deck,
                                Shared<CWorldBossRankingData> row) {
    m_bGlobal = global;
    m_nLeaugeID = leagueID;
    m_DeckData.RankingUserDeckData = deck.RankingUserDeckData;
    m_WorldBossRankingData = std::move(row);
    if (!m_Team1Deck) m_Team1Deck = InfoDeck(InfoTeam1DeckNum);
    if (!m_Team2Deck) m_Team2Deck = InfoDeck(InfoTeam2DeckNum);
    const auto league = WorldBossTables::Instance().GetWorldBossLeagueTemplet(leagueID);

    // Cleared first, so that a target left from the ranker shown before can't be reported by
    // mistake. A new one is built only when the ranking row, the deck and the league are all
    // known; otherwise UpdateUI checks a null request for the report area.
    m_RankingReport.reset();
    if (m_WorldBossRankingData && deck.RankingUserDeckData && league) {
        CWebREQ_ReportRankingUser report;
        report.DungeonMode = int(DUNGEON_MODE::DM_WORLD_BOSS);
        report.GroupID = league->WorldBossID;
        report.ReportedUserUID = m_WorldBossRankingData->m_UserUID;
        report.TargetServerGroupUID = m_WorldBossRankingData->m_ServerGroupUID;
        m_RankingReport = report;
    }

    OpenUI();
    m_CharacterDataList.clear();
    if (const auto& data = deck.RankingUserDeckData) {
        // A node that this game's tables lack is left out, not the whole team.
        const AwakeningNodes nodes = CAwakeningData::CreateNodeDataList(data->GiftList);
        // An empty place stays empty, so that each member keeps the team and the place it fought in.
        for (const auto& entry : data->CharAndItemList) {
            auto character = entry.CharData && entry.CharData->CharID != 0
                                 ? CExtension::CreateCharacterData(*entry.CharData, entry.ItemList)
                                 : nullptr;
            if (character) {
                // Archive count and awakening nodes come from the ranker's record, so the
                // character is set up with that player's progress and not with the viewer's.
                character->SetArchiveStatID(data->ArchiveCompleteCount);
                character->SetAwakeningNodes(nodes);
            }
            m_CharacterDataList.push_back(character);
        }
    }
    UpdateUI();
}

// Draws from the stored members alone, so it needs no arguments but must run after Open has filled
// them.
void CUIWorldBossTeamInfo::UpdateUI() {
    const auto league = WorldBossTables::Instance().GetWorldBossLeagueTemplet(m_nLeaugeID);
    CExtension::SetText(m_TitleText,
                        Format("{0} ({1}) {2}", LeagueDungeonName(league),
                               league ? GetML(league->LeagueName) : std::string(), GetML("SYS_TEAMDECK_INFO_TITLE")));
    // Emptied before copying, because a short list overwrites only its own places. With 8 entries,
    // places 0 to 7 are filled and 8 to 11 stay null; entries past the twelfth are ignored.
    m_SelectedCharacterDatas = {};
    for (size_t i = 0; i < m_CharacterDataList.size() && i < m_SelectedCharacterDatas.size(); ++i)
        m_SelectedCharacterDatas[i] = m_CharacterDataList[i];
    const bool other = m_WorldBossRankingData && m_WorldBossRankingData->m_UserUID != CPlayer::UserUID();
    // Without deck data this is 0 and not -1, since -1 would make Draw count the viewer's own
    // stars.
    const int stars = m_DeckData.RankingUserDeckData ? m_DeckData.RankingUserDeckData->TotalStarCount : 0;
    // The teams shown are those of the league that the record was made in; the support figures and the special
    // attacker follow the rules of the player's own league, as the player would field them.
    if (m_TeamItem) {
        m_TeamItem->Draw(m_SelectedCharacterDatas, league, m_Team1Deck, m_Team2Deck, {}, other, stars,
                         CPlayer::WorldBoss().m_CurrentLeagueTemplet);
        // A recorded team shows no special-attack figure of its own: that belongs to the team being set.
        m_TeamItem->HideSpecialAttackPoint();
    }
    if (m_RankingCell && m_WorldBossRankingData) {
        m_RankingCell->UpdateContent(m_WorldBossRankingData);
        m_RankingCell->SetGlobalText(m_bGlobal);
    }
    if (m_ReportArea)
        m_ReportArea->SetActive(CUIRankingReportUI::IsValidRequest(m_RankingReport ? &*m_RankingReport : nullptr));
    if (m_UseDeckObject) m_UseDeckObject->SetActive(CPlayer::WorldBoss().GetIsMyLeague(m_nLeaugeID));
}

// The request is optional, so it is tested before it is dereferenced, and the same validity check
// that governs the report area is repeated here.
void CUIWorldBossTeamInfo::OnClickReport() {
    if (!m_RankingReport || !CUIRankingReportUI::IsValidRequest(&*m_RankingReport)) return;
    CUIRankingReportUI::Open(m_WorldBossRankingData ? m_WorldBossRankingData->m_strUserName : std::string(),
                             *m_RankingReport);
}

// Swaps each of the ranker's characters for the player's own one with the same character ID,
// leaving null where none is owned. It needs a team 1 deck with at least one member. Nothing is
// sent here: the popup's confirmation calls Apply.
void CUIWorldBossTeamInfo::OnClickApplyDeck() {
    if (!m_Team1Deck || m_Team1Deck->MemberCount() == 0) return;
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    WorldBossLineUp mine{};
    std::vector<CWorldBossDeckConfirmScrollData> list;
    // Separate decks serve for the power calculation, so the ones the window has drawn keep the
    // ranker's team.
    auto temp1 = InfoDeck(InfoTeam1DeckNum);
    auto temp2 = InfoDeck(InfoTeam2DeckNum);
    CWorldBoss::Team support;
    for (size_t i = 0; i < m_SelectedCharacterDatas.size(); ++i) {
        const auto& theirs = m_SelectedCharacterDatas[i];
        const auto own = theirs ? inventory.GetCharacterByID(theirs->ID()) : nullptr;
        mine[i] = own;
        // One entry for each place, empty ones included as ID 0, so the popup's list follows the
        // order of the line-up. Ownership is noted before the duplicate pass below.
        list.push_back({theirs ? theirs->ID() : 0, bool(own)});
    }
    // Two characters that the ranker fields may answer to one owned character: it keeps its first place, and the
    // power sent is that of the line-up sent.
    for (size_t i = 0; i < mine.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (mine[i] && mine[j] && mine[i]->UID == mine[j]->UID) mine[i] = nullptr;
    for (size_t i = 0; i < mine.size(); ++i) {
        const auto& own = mine[i];
        // Places 0 to 3 are team 1, 4 to 7 team 2 and 8 to 11 support. Place 5, for instance,
        // becomes slot 1 of the second deck. Empty places are passed on too, which keeps the
        // positions and gives the support team four entries.
        if (i < 4)
            temp1->AddCharactrer(int(i), own ? own->UID : 0, own);
        else if (i < 8)
            temp2->AddCharactrer(int(i - 4), own ? own->UID : 0, own);
        else
            support.push_back(own);
    }
    // Both decks must be full before this, as the sum below reads the BattlePower of each.
    temp1->CalcBattlePower(false);
    temp2->CalcBattlePower(false);
    const int power =
        temp1->BattlePower + temp2->BattlePower + CPlayer::WorldBoss().CalcSupportTeamBattlePower(support);
    const auto popup = CUIManager::Instance().GetUI<CUIWorldBossDeckConfirmPopup>();
    if (!popup) return;
    // The line-up and its power are captured by value, so what is sent is exactly what was worked
    // out when the popup opened.
    popup->Open(m_WorldBossRankingData ? m_WorldBossRankingData->m_strUserName : std::string(), std::move(list),
                Guard([this, mine, power] { Apply(mine, power); }));
}

void CUIWorldBossTeamInfo::Apply(WorldBossLineUp lineUp, int battlePower) {
    CUIManager::Instance().SimpleMessage(GetML("SYS_WORLD_BOSS_TEAMSET_COMPLETE"), 2);
    CWebREQ_WorldBossDeckUpdate request;
    request.Deck.CharList = WorldBossTeamRules::CharList(lineUp);
    request.Deck.BattlePower = battlePower;
    CNetwork::Request(request, Guard([lineUp](Shared<CWebRES_WorldBossDeckUpdate>) {
                          // The list is replaced before the team panel is opened again, so that
                          // Open runs with the new line-up in place. A panel that isn't active is
                          // left alone.
                          CPlayer::WorldBoss().m_CharacterUIDList = WorldBossTeamRules::UIDs(lineUp);
                          const auto main = CUIManager::Instance().FindOpen<CUIWorldBossMain>();
                          if (main && main->TeamSetting() && main->TeamSetting()->GetNode()->IsActive())
                              main->TeamSetting()->Open();
                          // Back to the window it came from, as the back key goes.
                          CUIManager::Instance().Back(true);
                      }));
}

void CUIWorldBossTeamInfo::OnClickClose() { CUIManager::Instance().Back(); }

void CUIWorldBossTeamInfo::Release() {
    if (m_TeamItem) m_TeamItem->Release();
}

// --- The team record

void CUIWorldBossTeamSavePopup::Open(bool save, std::function<void()> onConfirm) {
    m_bSavePopup = save;
    m_OnConfirm = std::move(onConfirm);
    OpenUI();
}

void CUIWorldBossTeamSavePopup::OnOpen() {
    PopupWindow::OnOpen();
    if (!m_Team1Deck) m_Team1Deck = InfoDeck(InfoTeam1DeckNum);
    if (!m_Team2Deck) m_Team2Deck = InfoDeck(InfoTeam2DeckNum);
    CWorldBoss& boss = CPlayer::WorldBoss();
    const auto league = boss.m_CurrentLeagueTemplet;
    CExtension::SetText(m_TitleText, LeagueDungeonName(league));
    if (m_SaveButtonObject) m_SaveButtonObject->SetActive(m_bSavePopup);
    if (m_LoadButtonObject) m_LoadButtonObject->SetActive(!m_bSavePopup);

    // Saving shows the player's current line-up, looked up by UID among the owned characters.
    // Loading shows the characters kept in the record, and without a record all twelve places stay
    // empty.
    m_SelectedCharacterDatas = {};
    const auto saved = boss.GetSaveDeckData();
    if (m_bSavePopup) {
        const auto& owned = CPlayer::CharacterInventory().Datas;
        for (size_t i = 0; i < size_t(m_nFullPartyCharcterCount) && i < boss.m_CharacterUIDList.size(); ++i)
            m_SelectedCharacterDatas[i] = owned.ValueOr(boss.m_CharacterUIDList[i]);
    } else if (saved) {
        // Must come before the characters are copied out, so that the team is drawn from the
        // record as this call leaves it.
        saved->DropMissingItems();
        for (size_t i = 0; i < size_t(m_nFullPartyCharcterCount) && i < saved->CharacterDataList.size(); ++i)
            m_SelectedCharacterDatas[i] = saved->CharacterDataList[i];
    }
    if (!m_TeamItem) return;
    m_TeamItem->Draw(m_SelectedCharacterDatas, league, m_Team1Deck, m_Team2Deck, {}, false);
    // The special-attack line tells the damage of the team shown: the battle just fought, or the record's.
    const std::string damage = m_bSavePopup ? GetML("SYS_GUILD_RAID_SCORE_DMG", boss.m_nBossTempTotalDamage)
                               : saved      ? GetML("SYS_GUILD_RAID_SCORE_DMG", saved->Damage)
                                            : std::string();
    // Set after Draw so that this text is the one that remains. The field is optional in the
    // template, hence the test, and the node is switched on in case it was hidden.
    if (const auto& point = m_TeamItem->m_SpecialAttackPointText) {
        point->GetNode()->SetActive(true);
        point->SetText(damage);
    }
}

// Asks first only when a record already exists; otherwise it confirms at once. The saving itself
// is left to the callback given to Open, which runs before the popup closes.
void CUIWorldBossTeamSavePopup::OnClickSave() {
    const auto confirm = [this] {
        const auto action = m_OnConfirm;
        if (action) action();
        Close();
    };
    if (!CPlayer::WorldBoss().GetSaveDeckData()) return confirm();
    CUIManager::Instance().MessageBoxQuestion(
        GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_GUILD_RAID_TEAM_RECORD_OVERWRITE_MSG"), Guard([confirm](bool yes) {
            if (yes) confirm();
        }));
}

void CUIWorldBossTeamSavePopup::OnCkickLoad() { Run(CoLoad()); }

// Changes nothing until the server has answered: a refusal, a missing league or an empty answer
// each end the routine with the line-up and equipment as they were and the popup still open.
Routine CUIWorldBossTeamSavePopup::CoLoad() {
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_DEFAULT_NOTIFY"),
                                                 GetML("SYS_POPUP_WORLD_BOSS_SAVE_DECK_02"))
             ->ResultButton())
        co_return;
    CWorldBoss& boss = CPlayer::WorldBoss();
    const auto league = boss.m_CurrentLeagueTemplet;
    if (!league) co_return;
    CWebREQ_WorldBossLoadDeck request;
    request.LeagueID = league->ID;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;
    // Moves equipment to match the loaded team before the line-up changes. Entries with character
    // UID 0 name no character and are skipped.
    for (const WSItemEquipAllData& change : answer->ItemEquipAllList)
        if (change.CharUID != 0)
            CPlayer::ItemInventory().UpdateEquipItems(change.CharUID, change.ToEquipList, change.ToInvenList,
                                                      change.UnEquipList);
    boss.m_CharacterUIDList.clear();
    // Text that is no number becomes 0, the mark of an empty place, instead of being dropped, so
    // later members keep their positions: "15", "x", "27" gives 15, 0, 27.
    for (const std::string& uid : answer->CharList) boss.m_CharacterUIDList.push_back(ParseInt64(uid).value_or(0));
    if (const auto saved = boss.GetSaveDeckData()) {
        // A temporary deck with just the number and the recorded chain order is enough to store
        // that order, once for each team.
        for (const uint8_t num : {InfoTeam1DeckNum, InfoTeam2DeckNum}) {
            CCharacterDeck deck;
            deck.Num = num;
            deck.ChainSequenceList = saved->ChainOf(num);
            deck.SaveRecordChainSequenceList();
        }
    }
    // Runs last, so the callback sees the new line-up, equipment and chain orders. It is copied
    // first, so the call doesn't depend on the member staying unchanged.
    const auto action = m_OnConfirm;
    if (action) action();
    Close();
}

void CUIWorldBossTeamSavePopup::Release() {
    if (m_TeamItem) m_TeamItem->Release();
}
