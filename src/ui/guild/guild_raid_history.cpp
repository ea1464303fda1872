/*
 * Shows the attacks of a guild raid with the teams behind them, and keeps teams on record for each
 * kind of boss. A pressed history row leads to the attack's team, which is fetched first if the
 * row holds none, and from there to a popup that copies it into the player's first deck. The
 * record popup saves the current deck to the slot picked by its toggle, or loads that slot into
 * the deck. Windows report back through results that a caller can await, with the value set to
 * true before closing on success. Release gives borrowed thumbnails back and drops the data shown.
 */
#include "ui/guild/guild_raid_history.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_tables.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_messages.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/user/user_messages.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid.h"
#include "ui/social/user_detail_popup.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>

namespace {

// Can be null, so test it before use.
Shared<CGuildRaidInfo> HistoryRaid() { return CPlayer::Guild().m_RaidInfo; }

std::string HistoryNumber(int64_t value) { return CExtension::ToCurrency(value); }

/// "Boss(Grade n)" for an attack or a saved team on a grade row; empty without the row.
std::string BossWithGrade(int gradeID, int grade) {
    const auto row = GuildTables::Instance().GetGuildRaidGradeTemplet(gradeID);
    if (!row) return {};
    const auto boss = CGuildRaidInfo::GetCharacterDataByDungeonID(row->BossDungeonID);
    // If the boss's character data can't be found, the name stays empty and the grade is still
    // shown.
    return Format("{0}({1})", boss ? boss->Name() : std::string(), GetML("SYS_GUILD_RAID_GRADE", grade));
}

// The thumbnail is optional. An unknown grade or dungeon hides it, so no earlier boss stays on
// show.
void ShowBossOf(const Handle<CUICharacterThumbnail>& thumbnail, int gradeID) {
    if (!thumbnail) return;
    const auto row = GuildTables::Instance().GetGuildRaidGradeTemplet(gradeID);
    const auto dungeon = row ? StageTables::Instance().GetDungeonTemplet(row->BossDungeonID) : nullptr;
    thumbnail->GetNode()->SetActive(bool(dungeon));
    if (dungeon) CExtension::SetBossThumbnail(thumbnail, dungeon);
}

/// Shows each character in its place, and hides the places without one.
void ShowTeam(const std::vector<Handle<CUICharacterThumbnail>>& slots,
              const std::vector<Shared<CCharacterData>>& characters) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const Shared<CCharacterData> character = i < characters.size() ? characters[i] : nullptr;
        const bool shown = character && character->Templet;
        slots[i]->GetNode()->SetActive(shown);
        if (shown) slots[i]->SetData(character);
    }
}

// An empty place becomes an empty text and is not skipped, because the position in the list is the
// position in the team: 11, 0, 12 gives "11", "", "12".
std::vector<std::string> MemberTexts(const CCharacterDeck& deck) {
    std::vector<std::string> uids;
    for (const int64_t uid : deck.MemberList) uids.push_back(uid ? std::to_string(uid) : std::string());
    return uids;
}

}  // namespace

// Rules

std::vector<int64_t> GuildRaidDeckRules::CopiedMembers(const std::vector<int>& characterIDs,
                                                       const std::function<int64_t(int)>& ownedUID) {
    // The result has SlotCount entries however many ids come in: places without an id stay 0, and
    // ids past the last slot are dropped. If only character 101 is owned, with UID 9, the ids 101,
    // 0, 205 give a list that begins 9, 0, 0, as long as ownedUID answers 0 for what the player
    // lacks.
    std::vector<int64_t> members(CCharacterDeck::SlotCount, 0);
    for (size_t i = 0; i < members.size() && i < characterIDs.size(); ++i)
        if (characterIDs[i] != 0) members[i] = ownedUID(characterIDs[i]);
    return members;
}

// Keeps the order of the saved list: saved 4, 7, 9 with 9 and 4 owned gives 4, 9.
std::vector<int> GuildRaidDeckRules::OwnedGeis(const std::vector<int>& saved, const std::vector<int>& owned) {
    std::vector<int> kept;
    for (const int id : saved)
        if (std::ranges::count(owned, id)) kept.push_back(id);
    return kept;
}

// A geis slot

void CUIGuildRaidGeisSlotScrollCell::UpdateContent(const int& geisID) {
    // An id without a table row hides the thumbnail.
    const auto geis = GuildTables::Instance().GetGuildRaidGeisTemplet(geisID);
    m_GeisThumbnail->GetNode()->SetActive(bool(geis));
    if (geis) m_GeisThumbnail->SetData(geis);
}

// The history list

void CUIGuildRaidBattleHistoryScrollCell::UpdateContent(const HistoryRow& row) {
    m_HistoryData = row;
    // The row is stored before this test, so after a null row a press finds nothing to open.
    if (!row) return;
    // The attack time is turned into universal time before the subtraction, so that a local time
    // offset does not enter the age shown.
    const TimeSpan since = CPlayer::ServerTime_RealTime() - row->AttackTime.ToUniversalTime();
    m_LevelNameText->SetText(
        Format("Lv.{0} {1} ({2})", row->UserLevel, row->UserName, CUtilUI::GetLastConnectTimeText(since)));
    m_DamageText->SetText(HistoryNumber(row->Damage));
    m_PointText->SetText(HistoryNumber(row->Point));
    m_UserFrameItem->SetData(row->FavoriteCharacterID, row->CostumeID, row->FusionCharID, row->FrameID);
    m_KillObject->SetActive(row->RemainHP == 0);
    // Here ID names the grade row of the boss that was fought. The attack itself is known by
    // GuildRaidHistoryUID.
    m_TargetLevelNameText->SetText(BossWithGrade(row->ID, row->Grade));
    ShowBossOf(m_BossThumbnail, row->ID);
}

void CUIGuildRaidBattleHistoryScrollCell::Release() { m_HistoryData = nullptr; }

void CUIGuildRaidBattleHistoryScrollCell::OnClickShowDeck() {
    if (const auto action = ShowDeckAction; action && m_HistoryData) action(m_HistoryData);
}

// A press travels from the cell through the view to the popup. The inner callback reads the view's
// OnClickShowDeck at the time of the press, so the popup may set or change that action after the
// cells are made.
void CUIGuildRaidBattleHistoryScrollView::InitializeCell(Handle<CUIReuseCell<HistoryRow>> cell) {
    CUIReuseScrollView<HistoryRow>::InitializeCell(cell);
    if (const auto history = cell.As<CUIGuildRaidBattleHistoryScrollCell>())
        history->ShowDeckAction = Guard([this](HistoryRow row) {
            if (const auto action = OnClickShowDeck) action(std::move(row));
        });
}

void CUIGuildRaidBattleHistoryPopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_TweenGroupPlayer->Play("Open");
    std::vector<HistoryRow> rows;
    if (const auto raid = HistoryRaid())
        for (const auto& [uid, row] : raid->BattleHistoryDic) rows.push_back(row);
    m_NoneHistoryObject->SetActive(rows.empty());
    m_BattleHistoryScrollView->OnClickShowDeck = Guard([this](HistoryRow row) { OnClickShowDeck(std::move(row)); });
    m_BattleHistoryScrollView->SetData(std::move(rows));
}

// Clears the list, so that its cells do not hold on to attack rows while the popup is closed.
void CUIGuildRaidBattleHistoryPopup::Release() { m_BattleHistoryScrollView->Clear(); }

void CUIGuildRaidBattleHistoryPopup::OnClickShowDeck(HistoryRow row) { Run(CoShowDeck(std::move(row))); }

// The row is taken by value because the routine goes on after its caller has returned; a reference
// could be dead by the time the request is answered.
Routine CUIGuildRaidBattleHistoryPopup::CoShowDeck(HistoryRow row) {
    if (!row) co_return;
    // The team of an attack is fetched once and then kept in its row.
    if (row->CharacterDataList.empty()) {
        CWebREQ_GuildRaidHistoryDeckInfo request;
        request.HistoryUID = row->GuildRaidHistoryUID;
        // A failed fetch ends here and the team popup does not open.
        if (!co_await CNetwork::Request(std::move(request))) co_return;
    }
    const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidTeamInfoPopup>();
    if (!popup) co_return;
    // Only the UID is passed on. The popup looks the row up in the raid again and copes with one
    // that is no longer there.
    co_await popup->Open(row->GuildRaidHistoryUID);
}

// An attack's team

Shared<WindowResult<bool>> CUIGuildRaidTeamInfoPopup::Open(int64_t historyUID) {
    const auto result = NewResult();
    const auto raid = HistoryRaid();
    m_HistoryData = raid ? raid->GetGuildRaidHistory(historyUID) : nullptr;
    if (!m_HistoryData) {
        CDebug::LogError(Format("Not found history data. uid : {0}", historyUID));
        // The result is finished at once, since no window opens that could finish it later and a
        // caller awaiting it would be left hanging.
        result->Done();
        return result;
    }
    OpenUI();
    return result;
}

void CUIGuildRaidTeamInfoPopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_TweenGroupPlayer->Play("Open");
    SetPage();
}

// Draws the whole attack from the stored row. It may run again on an open popup, as thumbnails
// already held are used again.
void CUIGuildRaidTeamInfoPopup::SetPage() {
    const HistoryRow row = m_HistoryData;
    if (!row) return;
    // "Boss (Grade 3) Team", the boss named as its grade's dungeon has it.
    const auto grade = GuildTables::Instance().GetGuildRaidGradeTemplet(row->ID);
    const auto boss = grade ? CGuildRaidInfo::GetCharacterDataByDungeonID(grade->BossDungeonID) : nullptr;
    // Without a grade row the title is the plain team caption alone.
    m_TitleText->SetText(grade ? (boss ? boss->Name() : std::string()) + " (" +
                                     GetML("SYS_GUILD_RAID_GRADE", row->Grade) + ") " + GetML("SYS_TEAMDECK_INFO_TITLE")
                               : GetML("SYS_TEAMDECK_INFO_TITLE"));
    m_UserFrameItem->SetData(row->FavoriteCharacterID, row->CostumeID, row->FusionCharID, row->FrameID);
    m_BattlePowerText->SetText(HistoryNumber(row->BattlePower));
    m_PointText->SetText(HistoryNumber(row->Point));
    m_DamageText->SetText(HistoryNumber(row->Damage));
    m_NameText->SetText(row->UserName);
    m_TurnCountText->SetText(GetML("SYS_DUNGEON_TURN_COUNT", row->PlayTurn));
    m_ScrollView->SetData(row->GeisList);
    for (size_t slot = 0; slot < m_CharSlots.size() && slot < m_Thumbnails.size(); ++slot) {
        const auto& members = row->CharacterDataList;
        const Shared<CCharacterData> character = slot < members.size() ? members[slot] : nullptr;
        // A character without a table row or with ID 0 counts as an empty place, and a thumbnail
        // held for that place goes back.
        if (!character || !character->Templet || character->ID() == 0) {
            ReturnThumbnail(slot);
            continue;
        }
        // Borrows a thumbnail only where none is held yet; otherwise each redraw would take
        // another one for the same place.
        if (!m_Thumbnails[slot]) m_Thumbnails[slot] = CUIManager::Instance().GetCharacterThumbnail(m_CharSlots[slot]);
        if (m_Thumbnails[slot]) m_Thumbnails[slot]->SetData(character);
    }
}

// Gives each slot an entry, null meaning that nothing is borrowed. SetPage stops at the shorter of
// the two lists, so without this sizing it would show no characters.
void CUIGuildRaidTeamInfoPopup::OnAwake() { m_Thumbnails.assign(m_CharSlots.size(), nullptr); }

// Setting the entry to null afterwards makes a second call for the same slot do nothing, so an
// object is returned once.
void CUIGuildRaidTeamInfoPopup::ReturnThumbnail(size_t slot) {
    if (slot >= m_Thumbnails.size() || !m_Thumbnails[slot]) return;
    CExtension::ReturnObject(m_Thumbnails[slot]);
    m_Thumbnails[slot] = nullptr;
}

void CUIGuildRaidTeamInfoPopup::OnClickSlot(int index) {
    // The list can be shorter than the row of slots, so an index past its end is an empty place
    // and is ignored.
    if (!m_HistoryData || index < 0 || size_t(index) >= m_HistoryData->CharacterDataList.size()) return;
    const auto character = m_HistoryData->CharacterDataList[size_t(index)];
    if (!character) return;
    // Another member's character is only looked at here.
    const auto info = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    info->Open(character);
    info->SetActiveCharacterEditObject(false, {});
}

void CUIGuildRaidTeamInfoPopup::OnClickTeamSet() { Run(CoTeamSet()); }

Routine CUIGuildRaidTeamInfoPopup::CoTeamSet() {
    const HistoryRow row = m_HistoryData;
    const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidHistoryDeckPopup>();
    if (!row || !popup) co_return;
    // This popup closes only when the copy went through. If the player backs out of the copy
    // popup, the attack's team stays on show.
    if (co_await popup->Open(row)) Close();
}

void CUIGuildRaidTeamInfoPopup::OnClickUserPopup() {
    if (m_HistoryData) CNetwork::Instance()->Run(CUIUserDetailPopup::OpenUserDetail(m_HistoryData->UserUID));
}

void CUIGuildRaidTeamInfoPopup::Release() {
    for (size_t slot = 0; slot < m_Thumbnails.size(); ++slot) ReturnThumbnail(slot);
    m_HistoryData = nullptr;
}

// Copying an attack's team

Shared<WindowResult<bool>> CUIGuildRaidHistoryDeckPopup::Open(HistoryRow row) {
    const auto result = NewResult();
    // The row may be null; OnOpen and CoSaveDeck each test it.
    m_HistoryData = std::move(row);
    OpenUI();
    return result;
}

void CUIGuildRaidHistoryDeckPopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_TweenGroupPlayer->Play("Open");
    const HistoryRow row = m_HistoryData;
    m_DescText->SetText(GetML("SYS_POPUP_TEAMSET_COPY_DESC", row ? row->UserName : std::string()));
    // An empty list for the reference below to bind to when there is no row.
    const std::vector<Shared<CCharacterData>> none;
    const auto& characters = row ? row->CharacterDataList : none;
    // Brings the list to one entry per slot. Entries already there keep their thumbnails.
    m_Thumbnails.resize(m_CharSlots.size());
    for (size_t i = 0; i < m_CharSlots.size(); ++i) {
        const Shared<CCharacterData> character = i < characters.size() ? characters[i] : nullptr;
        const bool shown = character && character->Templet && character->ID() != 0;
        const Handle<CUIText> label = i < m_OwnedTexts.size() ? m_OwnedTexts[i] : Handle<CUIText>();
        if (!shown) {
            ReturnThumbnail(i);
            if (label) label->GetNode()->SetActive(false);
            continue;
        }
        if (!m_Thumbnails[i]) m_Thumbnails[i] = CUIManager::Instance().GetCharacterThumbnail(m_CharSlots[i]);
        if (m_Thumbnails[i]) m_Thumbnails[i]->SetData(character);
        if (!label) continue;
        // Looked up by character ID and not by UID, because a UID stands for one player's own copy
        // and the team shown is someone else's.
        const bool owned = bool(CPlayer::CharacterInventory().GetCharacterByID(character->ID()));
        label->GetNode()->SetActive(true);
        label->SetText(GetML(owned ? "SYS_OWNED" : "SYS_NOT_OWNED"));
        label->SetToggleState(owned);
    }
}

void CUIGuildRaidHistoryDeckPopup::ReturnThumbnail(size_t slot) {
    if (slot >= m_Thumbnails.size() || !m_Thumbnails[slot]) return;
    CExtension::ReturnObject(m_Thumbnails[slot]);
    m_Thumbnails[slot] = nullptr;
}

void CUIGuildRaidHistoryDeckPopup::Release() {
    for (size_t slot = 0; slot < m_Thumbnails.size(); ++slot) ReturnThumbnail(slot);
    // m_TempDeckIndex may stay as it is: CoSaveDeck sets it again before RestoreDecks can read it.
    m_HistoryData = nullptr;
    m_TempCharacterDeck.clear();
    m_RestoreCharacterDeck.clear();
}

void CUIGuildRaidHistoryDeckPopup::OnClickSaveDeck() { Run(CoSaveDeck()); }

// Undoes the local change after a refused deck save, using the copies and the index that
// CoSaveDeck took beforehand. The exchange hands the copies over and leaves the member empty, so
// they can't be put back twice.
void CUIGuildRaidHistoryDeckPopup::RestoreDecks() {
    CDeck& decks = CPlayer::Deck();
    decks.SaveDeck(std::exchange(m_RestoreCharacterDeck, {}));
    decks.CurrentCharacterDeckIndex = m_TempDeckIndex;
    m_TempCharacterDeck.clear();
}

// Copies the attack's team into the first deck in three steps: keep the decks as they are, change
// the first one locally and save it, then set the attack's geis for it. After success the first
// deck remains the current one.
Routine CUIGuildRaidHistoryDeckPopup::CoSaveDeck() {
    const HistoryRow row = m_HistoryData;
    if (!row) co_return;
    CDeck& decks = CPlayer::Deck();
    decks.CreateDeckList();
    // What the server holds, without supporters: the changed decks are measured against it. The decks as they were
    // come back whole if the deck update fails, so that the player's decks do not part from the server's.
    m_TempCharacterDeck.clear();
    m_RestoreCharacterDeck.clear();
    for (const auto& deck : decks.CharacterDeckList) {
        // Two separate objects per deck: RemoveSupporter alters the one used for measuring, while
        // the one for restoring must keep its supporter.
        m_RestoreCharacterDeck.push_back(MakeShared<CCharacterDeck>(deck));
        m_TempCharacterDeck.push_back(MakeShared<CCharacterDeck>(deck));
        m_TempCharacterDeck.back()->RemoveSupporter();
    }
    m_TempDeckIndex = decks.CurrentCharacterDeckIndex;
    // Must come before front(), which is undefined on an empty list. Nothing of the player's has
    // been changed up to here, so there is nothing to restore.
    if (decks.CharacterDeckList.empty()) co_return;

    decks.CurrentCharacterDeckIndex = 0;
    // This is a handle to the player's live deck and not a copy, so emptying it takes effect at
    // once. From here on a failed save has to go through RestoreDecks.
    const Shared<CCharacterDeck> first = decks.CharacterDeckList.front();
    first->RemoveAll();
    std::vector<int> ids;
    for (const auto& character : row->CharacterDataList)
        ids.push_back(character && character->Templet ? character->ID() : 0);
    // Turns the attacker's characters into the player's own copies of them. One that the player
    // lacks leaves its place empty and the others do not move up: without the second of three,
    // places 0 and 2 are filled and place 1 is not.
    const auto members = GuildRaidDeckRules::CopiedMembers(ids, [](int id) {
        const auto owned = CPlayer::CharacterInventory().GetCharacterByID(id);
        return owned ? owned->UID : int64_t(0);
    });
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i]) first->AddCharactrer(int(i), members[i]);

    // The save is sent only if a deck differs from the earlier state. If the first deck already
    // held this team, the routine goes straight on to the geis.
    if (!decks.GetModifiedDeckData(m_TempCharacterDeck).empty() &&
        !co_await CNetwork::ReqCharacterDeckSave(m_TempCharacterDeck)) {
        RestoreDecks();
        co_return;
    }
    CWebREQ_GuildRaidGeisUpdate geis;
    // The index was set to 0 above, so the geis go to the deck that was just filled.
    geis.DeckNum = uint8_t(decks.CurrentCharacterDeckIndex);
    geis.SelectGeis = row->GeisList;
    if (!co_await CNetwork::Request(std::move(geis))) {
        // The deck is saved on the server by now; only the geis stay as they were.
        m_RestoreCharacterDeck.clear();
        co_return;
    }
    m_RestoreCharacterDeck.clear();
    CUIManager::Instance().SimpleMessage(GetML("SYS_WORLD_BOSS_TEAMSET_COMPLETE"), 2);
    // Set before closing, so that the team popup waiting on this result reads true and closes as
    // well.
    m_Result->Value = true;
    Close();
}

// A saved team's boss

void CUIGuildRaidDeckRecordBossInfoItem::Open(const WSGuildRaidSaveDeckData& saved) {
    GetNode()->SetActive(true);
    const auto grade = GuildTables::Instance().GetGuildRaidGradeTemplet(saved.GuildRaidGradeID);
    if (!grade) return;
    const auto boss = CGuildRaidInfo::GetCharacterDataByDungeonID(grade->BossDungeonID);
    m_MainBossNameText->SetText(boss ? boss->Name() : std::string());
    ShowBossOf(m_BossThumbnail, saved.GuildRaidGradeID);
    // A saved team's boss has the boss background whatever kind of monster it is.
    if (m_BossThumbnail) m_BossThumbnail->SetMonsterBG(CHARACTER_TYPE::CT_BOSS_MONSTER);
    m_MainTotalPointText->SetText(HistoryNumber(saved.Point));
    m_MainTotalDamageText->SetText(HistoryNumber(saved.Damage));
}

void CUIGuildRaidDeckRecordBossInfoItem::Release() {
    // The thumbnail is optional here, as it is in ShowBossOf.
    if (m_BossThumbnail) m_BossThumbnail->Release();
}

// The saved teams

Shared<WindowResult<bool>> CUIGuildRaidDeckRecordPopup::Open(bool bSavePopup, GuildRaidBossType eBossType) {
    const auto result = NewResult();
    m_nToggleIndex = 0;
    m_bSavePopup = bSavePopup;
    m_eBossType = eBossType;
    OpenUI();
    // The toggles are moved without notice, so this does not run OnClickToggle on top of the
    // opening.
    m_ToggleGroup->SetIsOnWithoutNotify(0);
    return result;
}

// Takes the kind of boss from the grade selected in the raid, and opens nothing if none is
// selected. The popup's result is not awaited.
void CUIGuildRaidDeckRecordPopup::OpenForSelectedBoss(bool bSavePopup) {
    const auto raid = HistoryRaid();
    const auto grade = raid ? raid->m_SelectGradeTemplet : nullptr;
    if (!grade) return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidDeckRecordPopup>())
        popup->Open(bSavePopup, grade->GroupID);
}

void CUIGuildRaidDeckRecordPopup::OnClickToggle(int index) {
    // Pressing the toggle that is already on would only build the same page again.
    if (index == m_nToggleIndex) return;
    m_nToggleIndex = index;
    InitUI();
}

void CUIGuildRaidDeckRecordPopup::InitUI() {
    const auto raid = HistoryRaid();
    // One slot of the record for this kind of boss, picked by the toggle. Having no value is the
    // normal state of a slot not yet used.
    m_CurrentData = raid ? raid->GetBattleRecord(m_eBossType, m_nToggleIndex) : std::nullopt;
    const bool saved = m_CurrentData.has_value();
    m_EmptyObject->SetActive(!saved);
    m_RootObject->SetActive(saved);
    // Loading has one caption whatever the slot holds. Saving offers to overwrite a filled slot
    // and to save into an empty one.
    const char* caption = !m_bSavePopup ? "SYS_GUILD_RAID_TEAM_RECORD_LOAD_BTN"
                          : saved       ? "SYS_GUILD_RAID_TEAM_RECORD_OVERWRITE_BTN"
                                        : "SYS_GUILD_RAID_TEAM_RECORD_SAVE_BTN";
    m_ConfirmButton->SetButtonText(Symbol::GetCustomHashCode(caption));
    // An empty slot can be saved to but not loaded from.
    m_ConfirmButton->SetInteractable(m_bSavePopup || saved);
    m_TitleText->SetText("");
    // Emptied before the early return, so that on an empty slot OnClickCharacterSlot finds no
    // character of the slot shown before.
    m_CharacterDatas.clear();
    if (!saved) return;

    // Each entry is taken by value, so setting the item UIDs to 0 below leaves the stored record
    // as it was.
    for (auto entry : m_CurrentData->CharAndItemList) {
        Shared<CCharacterData> character;
        // The items are shown as copies, not as the player's own.
        for (WSItemData& item : entry.ItemList) item.ItemUID = 0;
        if (entry.CharData && entry.CharData->CharID != 0)
            character = CExtension::CreateCharacterData(*entry.CharData, entry.ItemList);
        if (character && character->UID == 0) character = nullptr;
        // Null is added as well, since the index here is the place in the team, both for ShowTeam
        // and for a press on a slot.
        m_CharacterDatas.push_back(character);
    }
    ShowTeam(m_CharacterThumbnails, m_CharacterDatas);

    const auto grade = GuildTables::Instance().GetGuildRaidGradeTemplet(m_CurrentData->GuildRaidGradeID);
    // Without the grade row the team above stays on show, but the boss parts and the geis are
    // hidden.
    if (!grade) {
        CDebug::LogWarning("gradeTemplet is null");
        m_MainBossItem->Hide();
        m_SubBossItem->Hide();
        m_GeisScrollView->GetNode()->SetActive(false);
        return;
    }
    // The dungeon's full name serves as the format text with the grade as its argument: a name
    // such as "Boss {0}" at grade 3 would give "Boss 3".
    if (const auto dungeon = StageTables::Instance().GetDungeonTemplet(grade->BossDungeonID))
        m_TitleText->SetText(Format(dungeon->FullName(), m_CurrentData->Grade));
    const bool main = m_eBossType == GuildRaidBossType::MainBoss;
    // Geis belong to main boss records only, and an empty list hides their view altogether.
    m_GeisScrollView->GetNode()->SetActive(main && !m_CurrentData->GeisList.empty());
    if (main) {
        m_MainBossItem->Open(*m_CurrentData);
        m_SubBossItem->Hide();
        m_GeisScrollView->SetData(m_CurrentData->GeisList);
    } else {
        m_MainBossItem->Hide();
        m_SubBossItem->Open(*m_CurrentData);
    }
}

void CUIGuildRaidDeckRecordPopup::OnClickCharacterSlot(int index) {
    // Empty places are null in the list and open nothing.
    if (index < 0 || size_t(index) >= m_CharacterDatas.size() || !m_CharacterDatas[size_t(index)]) return;
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_CharacterDatas[size_t(index)]);
}

void CUIGuildRaidDeckRecordPopup::OnClickConfirm() { Run(CoConfirm()); }

// Saving to an empty slot goes ahead without a question. Overwriting a team or loading one asks
// first, and loading from an empty slot does nothing.
Routine CUIGuildRaidDeckRecordPopup::CoConfirm() {
    if (m_bSavePopup && !m_CurrentData) {
        co_await CoSave();
        co_return;
    }
    if (!m_bSavePopup && !m_CurrentData) co_return;
    const char* question =
        m_bSavePopup ? "SYS_GUILD_RAID_TEAM_RECORD_OVERWRITE_MSG" : "SYS_GUILD_RAID_TEAM_RECORD_LOAD_MSG";
    const auto box = CUIMessageBox::QuestionMessage(std::string(), GetML(question));
    // Anything but a yes ends here and leaves both the record and the deck alone.
    if (!box || !co_await box->ResultButton()) co_return;
    if (m_bSavePopup)
        co_await CoSave();
    else
        co_await CoLoad();
}

Routine CUIGuildRaidDeckRecordPopup::CoSave() {
    const auto raid = HistoryRaid();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().CurrentCharacterDeck();
    if (!raid || !deck) co_return;
    CWebREQ_GuildRaidSaveDeck request;
    request.DeckCharList = MemberTexts(*deck);
    // Names the record to be replaced, or is 0 when the slot is empty.
    request.ChangeRaidSaveDeckUID = m_CurrentData ? m_CurrentData->GuildRaidSaveDeckUID : 0;
    request.DeckNum = deck->Num;
    request.RaidHistoryUID = raid->m_nRaidHistoryUID;
    request.ChainList = deck->GetChainSeqStr();
    const auto grade = raid->m_SelectGradeTemplet;
    // Geis are sent only when the selected boss is the main boss; for a sub boss the list stays
    // empty.
    if (grade && grade->GroupID == GuildRaidBossType::MainBoss) request.GeisList = raid->m_SelectGeisIDs();
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // The saved teams are asked for again after the save. The message, the true result and the
    // closing follow only when both requests succeed.
    if (!co_await CNetwork::Request(CWebREQ_GuildRaidSaveDeckInfo())) co_return;
    CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_RAID_TEAM_RECORD_SAVE_COMPLETE_MSG"), 2);
    m_Result->Value = true;
    Close();
}

// Loads the slot into the current deck. The server moves the gear first; its answer is then
// carried over to the local geis, items and members, and a second request stores the deck that
// results.
Routine CUIGuildRaidDeckRecordPopup::CoLoad() {
    const auto raid = HistoryRaid();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().CurrentCharacterDeck();
    if (!raid || !deck || !m_CurrentData) co_return;
    // A copy, because Release resets m_CurrentData and may do so while a request is still under
    // way.
    const WSGuildRaidSaveDeckData saved = *m_CurrentData;
    // Geis saved with the team but not among those the raid holds now are left out. The same
    // shortened list goes to the server and into the raid's choice.
    const std::vector<int> geis = GuildRaidDeckRules::OwnedGeis(saved.GeisList, raid->m_GeisList);
    CWebREQ_GuildRaidLoadDeck request;
    request.DeckNum = deck->Num;
    request.GuildRaidSaveDeckUID = std::to_string(saved.GuildRaidSaveDeckUID);
    request.GeisList = geis;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;

    const auto grade = GuildTables::Instance().GetGuildRaidGradeTemplet(saved.GuildRaidGradeID);
    if (grade && grade->GroupID == GuildRaidBossType::MainBoss) raid->SetSelectGeisIDs(geis);
    // The deck is emptied only after the server has agreed, so a refusal leaves it untouched.
    deck->RemoveAll();
    for (size_t position = 0; position < answer->ItemEquipAllList.size(); ++position) {
        const WSItemEquipAllData& moves = answer->ItemEquipAllList[position];
        // UID 0 marks an empty place. It is skipped without closing the gap, as the position in
        // the answer is the place in the deck.
        if (moves.CharUID == 0) continue;
        CPlayer::ItemInventory().UpdateEquipItems(moves.CharUID, moves.ToEquipList, moves.ToInvenList,
                                                  moves.UnEquipList);
        deck->AddCharactrer(int(position), moves.CharUID);
    }
    // Comes after the gear and the members are in place, since the figure is sent with the deck
    // below.
    deck->CalcBattlePower();
    CWebREQ_UserDeckUpdate update;
    WSDeckData& record = update.DeckList.emplace_back();
    record.BattlePower = deck->BattlePower;
    record.CharList = MemberTexts(*deck);
    // The name is sent in Base64, and an empty name stays empty.
    record.DeckName = deck->DeckName.empty() ? std::string() : CExtension::EncodeBase64(deck->DeckName);
    record.Num = uint8_t(CPlayer::Deck().CurrentCharacterDeckIndex);
    if (!co_await CNetwork::Request(std::move(update))) co_return;
    // The team window is redrawn only if it is open already; it is not opened for this.
    if (const auto team = CUIManager::Instance().FindOpen<CUIDungeonTeam>()) team->Refresh();
    CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_RAID_TEAM_RECORD_LOAD_COMPLETE_MSG"), 2);
    m_Result->Value = true;
    Close();
}

// The character thumbnails belong to the popup itself, so they are hidden and not given back as in
// the popups above.
void CUIGuildRaidDeckRecordPopup::Release() {
    for (const auto& slot : m_CharacterThumbnails) slot->GetNode()->SetActive(false);
    m_MainBossItem->Release();
    m_SubBossItem->Release();
    m_CurrentData.reset();
    m_CharacterDatas.clear();
}
