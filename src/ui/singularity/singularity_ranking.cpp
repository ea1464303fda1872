/*
 * Shows the singularity's server ranking, its reward bands and the team of a chosen ranker. A
 * click on a ranking row asks the server for that player's team, and the answer opens the ranker
 * window with the record and the row. That window first draws the recorded team and notes its
 * character ids by place, then draws the player's own characters for the same places. Copying the
 * team and clicks on portraits rely on those ids and models, so the two steps must keep their
 * order.
 */
#include "ui/singularity/singularity_ranking.h"
#include "ui/singularity/singularity_records.h"

#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "engine/text/rich_text.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/messages/singularity_messages.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/ranking_report.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_lobby.h"
#include "ui/raids/world_boss_ranking.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"

namespace {

/// Only the first hundred show the team that they fought with.
constexpr int ShownDeckRanks = 100;

// For nodes that a layout may lack; a null one is passed over.
void ShowSingularityNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Puts the player's own standing into the same form as a row from the server, so that one kind of
// cell draws both.
Shared<CSingularityRankingData> MyRow() {
    const CSingularity& singularity = CPlayer::Singularity();
    auto row = MakeShared<CSingularityRankingData>();
    row->m_strUserName = CPlayer::HeroName();
    row->m_nScore = singularity.m_nTotalScore;
    row->m_nFrameID = CPlayer::SelectedFrameID;
    row->m_nUserLevel = CPlayer::UserLevel();
    row->m_nRanking = singularity.m_nServerRanking;
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    // Without a favourite character the three portrait ids keep the values that a new row starts
    // with.
    if (const auto favourite = inventory.Datas.ValueOr(inventory.FavoriteCharacterUID())) {
        row->m_nFavoriteCharacterID = favourite->ID();
        row->m_nCostumeID = favourite->CostumeID;
        row->m_nFusionCharID = favourite->FusionCharID;
    }
    row->m_nRate = singularity.ServerRankingRate();
    // The cell compares this id with the player's and so hides the team button on the player's own
    // row.
    row->m_UserUID = CPlayer::UserUID();
    return row;
}

}  // namespace

// --- Rows

void CUISingularityRankingScrollCell::UpdateContent(const Shared<CSingularityRankingData>& row) {
    if (!row) return;
    m_RankingText->SetText(CPlayer::Singularity().GetMyServerRankingText(row->m_nRanking, row->m_nRate));
    if (m_UserFrameItem)
        m_UserFrameItem->SetData(row->m_nFavoriteCharacterID, row->m_nCostumeID, row->m_nFusionCharID, row->m_nFrameID);
    // Another player's name: its tags show as they are.
    m_LevelNameText->SetText(Format("Lv.{0} {1}", row->m_nUserLevel, EscapeRichText(row->m_strUserName)));
    m_DamageText->SetText(CExtension::ToCurrency(row->m_nScore));
    // Rank 100 still gets the button and rank 101 does not; the player's own row goes without it
    // at any rank.
    ShowSingularityNode(m_ShowDeckButton, row->m_UserUID != CPlayer::UserUID() && row->m_nRanking <= ShownDeckRanks);
}

void CUISingularityRankingScrollCell::Release() {
    if (m_UserFrameItem) m_UserFrameItem->Release();
}

// Called by the ranker window for the cell at its top. The button is shown even when it cannot be
// pressed.
void CUISingularityRankingScrollCell::UpdateSetDeckButton(bool interactable) {
    if (!m_SetDeckButton) return;
    m_SetDeckButton->GetNode()->SetActive(true);
    m_SetDeckButton->SetInteractable(interactable);
}

void CUISingularityRankingRewardScrollCell::UpdateContent(const Row<CSingularityRankingTemplet>& band) {
    if (!band) return;
    m_RankingText->SetText(GetML(band->MyRankText));
    CExtension::SetSlots(m_ItemThumbnailSlots, band->RewardID);
}

void CUISingularityRankingRewardScrollCell::Release() { CExtension::Release(m_ItemThumbnailSlots); }

// --- The ranking

void CUISingularityRanking::OnAwake() {
    // Both handlers are set once as the window wakes, and not again at each opening.
    m_ToggleGroup->InitToggleGroup([this](int index) { OnClickToggle(index); });
    m_RankingScrollView->OnClickAction = [this](const Shared<CSingularityRankingData>& row) { ShowDeck(row); };
}

void CUISingularityRanking::OnOpen() {
    m_eCurrentTabType = TabType::NormalRanking;
    const auto& season = CPlayer::Singularity().m_CurrentSingularityTemplet;
    // Between seasons the id is 0, and the reward page then asks for the bands of season 0.
    m_SingularityID = season ? season->ID : 0;
    // Moved without notice, since InitUI fills the page right after.
    m_ToggleGroup->SetIsOnWithoutNotify(0);
    InitUI();
}

// Shows one of two pages. The player's own row belongs to the ranking and is hidden along with it;
// the reward page returns early and leaves the ranking list unfilled.
void CUISingularityRanking::InitUI() {
    const bool ranking = m_eCurrentTabType == TabType::NormalRanking;
    m_RankingScrollView->GetNode()->SetActive(ranking);
    m_MyRankingScrollCell->GetNode()->SetActive(ranking);
    m_RewardScrollView->GetNode()->SetActive(!ranking);
    if (!ranking) {
        m_NormalRankingTempletList = ChallengeTables::Instance().GetSingularityRankingTemplets(m_SingularityID);
        m_RewardScrollView->SetData(std::vector<Row<CSingularityRankingTemplet>>(m_NormalRankingTempletList.begin(),
                                                                                 m_NormalRankingTempletList.end()));
        return;
    }
    m_MyRankingScrollCell->UpdateContent(MyRow());
    // The list ends with room for the player's own row, so its last rows are never hidden behind it.
    if (!m_RankingScrollLayoutGroup) m_RankingScrollLayoutGroup = m_RankingScrollView->ContentLayoutGroup();
    if (m_RankingScrollLayoutGroup) {
        Margins padding = m_RankingScrollLayoutGroup->Padding();
        // Worked out afresh from the row's height and not added to the old padding, so repeated
        // calls give the same room: a row 96 high gives 106 each time.
        padding.Bottom = int(RectTransform::Of(m_MyRankingScrollCell->GetNode())->Height() + 10);
        m_RankingScrollLayoutGroup->SetPadding(padding);
    }
    m_RankingScrollView->SetData(CPlayer::Singularity().m_ServerRankingList);
}

void CUISingularityRanking::OnClickToggle(int index) {
    // A click on the tab already shown does not fill its list again.
    if (index == int(m_eCurrentTabType)) return;
    m_eCurrentTabType = TabType(index);
    InitUI();
}

void CUISingularityRanking::ShowDeck(const Shared<CSingularityRankingData>& row) {
    // The server tells a row beyond the first hundred that it keeps no team for it.
    if (!row) return;
    CWebREQ_SingularityGetUserDeck request;
    request.SelectedUserUID = row->m_UserUID;
    // The callback keeps its own hold on the row, since the answer comes later and the list may
    // have been refilled by then.
    CNetwork::Request(request, Guard([row](Shared<CWebRES_SingularityGetUserDeck> answer) {
                          CUIManager::Instance().GetUI<CUISingularityRankerInfo>()->Open(answer->UserDeck, row);
                      }));
}

void CUISingularityRanking::OnClose() {
    // The lobby is brought back only if its window is open; otherwise there is nothing to move.
    if (const auto gate = CUIManager::Instance().FindOpen<CUIMonadGate>()) gate->MoveMonadGateLobby();
}

void CUISingularityRanking::Release() {
    m_RankingScrollView->Release();
    m_RewardScrollView->Release();
}

// --- A ranker's team

void CUISingularityRankerInfo::Open(std::optional<WSSingularityRecordData> record,
                                    Shared<CSingularityRankingData> row) {
    m_DeckData = std::move(record);
    m_CSingularityRankingData = std::move(row);
    // Cleared before the new one is built, so a ranker who cannot be reported does not inherit the
    // report on the one before.
    m_RankingReport.reset();
    const auto group =
        m_DeckData ? ChallengeTables::Instance().GetSingularityDungeonGroupTemplet(m_DeckData->BossID) : nullptr;
    // A report needs the record, the row and the boss's group. If one is missing it stays empty,
    // which hides the report area and makes OnClickReport do nothing.
    if (m_DeckData && m_CSingularityRankingData && group) {
        CWebREQ_ReportRankingUser report;
        report.DungeonMode = int(DUNGEON_MODE::DM_MONAD_BATTLE_2);
        report.GroupID = group->SingularBossGroupID;
        report.ReportedUserUID = m_CSingularityRankingData->m_UserUID;
        report.TargetServerGroupUID = CPlayer::ServerGroupUID;
        m_RankingReport = report;
    }
    OpenUI();
}

void CUISingularityRankerInfo::OnOpen() {
    // Comes first, as it fills the character ids that UpdateContentMyDeck reads by place.
    FillDeckCopyUI();
    UpdateContentMyDeck();
    if (m_CSingularityRankingData) m_RankingScrollCell->UpdateContent(m_CSingularityRankingData);
    ShowSingularityNode(m_ReportArea, m_RankingReport && CUIRankingReportUI::IsValidRequest(&*m_RankingReport));
    // Fitted last, when the report area has already been shown or hidden.
    if (const auto layout = GetComponent<CUIRankingReportLayout>()) layout->Fit();
}

void CUISingularityRankerInfo::FillDeckCopyUI() {
    m_CharacterID.clear();
    // One slot for each thumbnail, all null at first, so that no model of the last ranker can be
    // opened from a place that is now empty.
    m_RankerModels.assign(m_RankerCharacterThumbnails.size(), nullptr);
    size_t position = 0;
    if (m_DeckData) {
        // Places the record leaves out close up; a place it keeps without a hero stays empty.
        for (const auto& entry : m_DeckData->DeckData) {
            if (position >= m_RankerCharacterThumbnails.size()) break;
            // A missing entry uses up no place. With four thumbnails, a record of A, nothing, B
            // puts A at 0 and B at 1, and the loop below empties 2 and 3.
            if (!entry) continue;
            SetRankerCharacterData(position++, &*entry, &*m_DeckData);
        }
    }
    while (position < m_RankerCharacterThumbnails.size()) SetRankerCharacterData(position++, nullptr, nullptr);
}

void CUISingularityRankerInfo::SetRankerCharacterData(size_t index, const WSDungeonClearDeckCharAndItemData* entry,
                                                      const WSSingularityRecordData* record) {
    // Null for a missing entry, for one without character data and for character id 0; all three
    // are drawn as an empty place.
    const WSCharacterData* character =
        entry && entry->CharData && entry->CharData->CharID != 0 ? &*entry->CharData : nullptr;
    // A number goes in on each call, 0 for an empty place, so the ids line up with the thumbnails.
    // This holds because the places are filled in rising order from 0 after the list was cleared.
    m_CharacterID.push_back(character ? character->CharID : 0);
    const Handle<CUICharacterThumbnail>& thumbnail = m_RankerCharacterThumbnails.at(index);
    thumbnail->GetNode()->SetActive(character);
    // Cleared ahead of the early returns, so an empty place does not keep the last ranker's
    // handler and a filled one does not gather several.
    if (index < m_BtnRankerCharacters.size()) m_BtnRankerCharacters[index]->OnClick.Clear();
    if (!character) return;
    // A character that the tables lack has nothing to draw; its place stays empty rather than spoiling the team.
    if (!CharacterTables::Instance().GetCharacterTemplet(character->CharID))
        return thumbnail->GetNode()->SetActive(false);
    const Shared<CCharacterData> model = CExtension::CreateCharacterData(*character, entry->ItemList);
    // The ranker's archive and awakening count towards the stats the card shows, as they did in the fight.
    model->IsTempData = true;
    // The archive and the awakening go onto the model before the thumbnail is given its data,
    // which is made from that model.
    if (record) {
        model->SetArchiveStatID(record->ArchiveCompleteCount);
        model->SetAwakeningNodes(CAwakeningData::CreateNodeDataList(record->GiftList));
    }
    // The portrait as the ranker fought: their costume, not what a character of the player's with that number wears.
    thumbnail->SetData(SingularityRules::AsRecorded(*model, *character));
    // The full model is kept for the info popup, while the thumbnail gets the form made by
    // AsRecorded.
    m_RankerModels.at(index) = model;
    if (index < m_BtnRankerCharacters.size())
        m_BtnRankerCharacters[index]->OnClick.Add(Guard([this, index] { OnClickRankerCharacter(int(index)); }));
}

void CUISingularityRankerInfo::OnClickRankerCharacter(int index) {
    // A null model marks a place where no character was drawn, and a click there does nothing.
    if (index < 0 || size_t(index) >= m_RankerModels.size() || !m_RankerModels[size_t(index)]) return;
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_RankerModels[size_t(index)]);
}

void CUISingularityRankerInfo::OnClickRankerThumbnail(int index) {
    if (index < 0 || size_t(index) >= m_RankerModels.size() || !m_RankerModels[size_t(index)]) return;
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    popup->Open(m_RankerModels[size_t(index)]);
    // This step is the one difference from OnClickRankerCharacter: the popup opens on the same
    // model and then has its full power view switched on.
    popup->SetActiveFullPowerCharacter(true);
}

void CUISingularityRankerInfo::OnClickMyCharacter(int index) {
    if (index < 0 || size_t(index) >= m_MyModels.size() || !m_MyModels[size_t(index)]) return;
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_MyModels[size_t(index)]);
}

// Sets the player's own characters against the ranker's, place by place. Those not owned are drawn
// from temporary data under a mark, and their models stay null so that they open no popup.
void CUISingularityRankerInfo::UpdateContentMyDeck() {
    bool anyOwned = false;
    m_MyModels.assign(m_MyCharacterThumbnails.size(), nullptr);
    for (size_t i = 0; i < m_MyCharacterThumbnails.size(); ++i) {
        const int id = i < m_CharacterID.size() ? m_CharacterID[i] : 0;
        const Handle<CUICharacterThumbnail>& thumbnail = m_MyCharacterThumbnails[i];
        const Handle<Node> unowned = i < m_UnownedCharacterObjects.size() ? m_UnownedCharacterObjects[i] : nullptr;
        // Hidden at the start for each place, so a mark left from the last ranker does not remain
        // on an owned character or an empty place.
        ShowSingularityNode(unowned, false);
        if (i < m_BtnMyCharacters.size()) m_BtnMyCharacters[i]->OnClick.Clear();
        if (id == 0) {
            thumbnail->GetNode()->SetActive(false);
            continue;
        }
        Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacterByID(id);
        if (character) {
            anyOwned = true;
            m_MyModels[i] = character;
            if (i < m_BtnMyCharacters.size())
                m_BtnMyCharacters[i]->OnClick.Add(Guard([this, i] { OnClickMyCharacter(int(i)); }));
        } else {
            // Serves for drawing alone. If none can be made, the thumbnail is hidden below.
            character = CCharacterInventory::CreateTempCharacterData(id);
            ShowSingularityNode(unowned, true);
        }
        thumbnail->GetNode()->SetActive(bool(character));
        if (character) thumbnail->SetData(character);
    }
    // One owned character out of the team is enough to allow the copy. With none the button stays
    // locked, because copying would empty the player's team and put nobody in.
    m_RankingScrollCell->UpdateSetDeckButton(anyOwned);
}

// Copies the ranker's team into the player's current deck as far as the characters are owned.
void CUISingularityRankerInfo::OnClickCharacterSetting() {
    const Shared<CCharacterDeck> deck = CPlayer::Deck().CurrentCharacterDeck();
    if (!deck) return;
    // Emptied first, so that places whose character the player lacks end up empty and do not keep
    // a former member.
    deck->RemoveAll();
    for (size_t i = 0; i < m_CharacterID.size(); ++i) {
        // Places are kept as they are and not closed up: ids 11, 0, 13 put character 13 at place
        // 2.
        if (m_CharacterID[i] == 0) continue;
        // The deck takes the player's own uid for a character, so the inventory is searched by
        // character id, and the first match ends the search.
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
            if (!character || character->ID() != m_CharacterID[i]) continue;
            deck->AddCharactrer(int(i), uid);
            break;
        }
    }
    // The team window lies outside this one and is redrawn only if it is open.
    if (const Handle<CUIDungeonTeam> team = CUIManager::Instance().FindOpen<CUIDungeonTeam>()) team->UpdateUI();
    Close();
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_TEEMSET_NOTICE"));
}

void CUISingularityRankerInfo::OnClickReport() {
    // The same test that showed the report area is made again, so a click without a valid report
    // opens nothing.
    if (m_RankingReport && m_CSingularityRankingData && CUIRankingReportUI::IsValidRequest(&*m_RankingReport))
        CUIRankingReportUI::Open(m_CSingularityRankingData->m_strUserName, *m_RankingReport);
}
