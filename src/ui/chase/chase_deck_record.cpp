/*
 * Shows the deck saved for the current chase boss and, on confirm, either saves the deck just used
 * or loads the saved one into the player's current deck. The flag given to Open picks between the
 * two. Opening copies the saved record into m_CurrentData and builds one character per entry,
 * which the thumbnails and slot taps share by index. Confirm starts a coroutine that asks the
 * player where needed, sends its requests one after another and closes the popup at the end; a
 * request without an answer leaves it open.
 */
#include "ui/chase/chase_deck_record.h"

#include "battle/rules/battle_manager.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/modes/irregular_tables.h"
#include "engine/ui/text.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "foundation/conversions.h"
#include "foundation/data_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/user/user_messages.h"
#include "ui/chase/chase_boss.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_slots.h"

namespace {

// The value counts thousandths: IsSaveCheck multiplies it by 0.001, and DisplayPercent divides it
// by 10 to get percent.
int RecordSweepShare() {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::IRREGULAR_SWEEP_DAMAGE_PERCENT);
}

// Empty when the irregular data is absent or holds no boss under m_CurrentBossUID, so callers test
// it before reading ChaseID.
std::optional<WSChaseBossData> CurrentBoss() {
    const auto irregular = CDataManager::IrregularData();
    return irregular ? irregular->GetChaseBossData(irregular->m_CurrentBossUID) : std::nullopt;
}

// Gives 0 when no battle manager exists, which IsSaveCheck turns down for a positive share and
// health.
int BattleDamage() {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    return manager ? manager->BossTotalDamage : 0;
}

// CharList gets one string per slot, with an empty string for an empty slot, so a position in the
// list is the slot number. Skipping empty slots would shift the heroes behind them.
WSDeckData DeckRecord(const CCharacterDeck& deck) {
    WSDeckData record;
    // The index is that of the player's current deck, whichever deck is passed in, so callers hand
    // over the current one.
    record.Num = uint8_t(CPlayer::Deck().CurrentCharacterDeckIndex);
    record.BattlePower = deck.GetAvgLevelAndBattlePower().second;
    record.DeckName = deck.DeckName.empty() ? std::string() : CExtension::EncodeBase64(deck.DeckName);
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) {
        const int64_t uid = deck.GetCharacter(slot);
        record.CharList.push_back(uid != 0 ? std::to_string(uid) : std::string());
    }
    return record;
}

}  // namespace

// Measured against the health in the chase table, and false when the boss or its row is not found.
// With a share of 50 and a BossHP of 200,000 the line lies at about 10,000 damage; reaching the
// line is enough.
bool CUIChaseDeckRecordPopup::IsSaveCheck(int battleDamage) {
    const auto boss = CurrentBoss();
    const auto chase = boss ? IrregularTables::Instance().GetIrregularChaseTemplet(boss->ChaseID) : nullptr;
    return chase && float(RecordSweepShare()) * 0.001f * float(chase->BossHP) <= float(battleDamage);
}

// Whole division drops the tenths: a share of 50 reads 5, and 55 also reads 5.
int CUIChaseDeckRecordPopup::DisplayPercent() { return RecordSweepShare() / 10; }

void CUIChaseDeckRecordPopup::Open(bool savePopup) {
    // Set before the window opens, because InitUI picks the button's text and state by it.
    m_bSavePopup = savePopup;
    OpenUI();
}

void CUIChaseDeckRecordPopup::OnOpen() {
    PopupWindow::OnOpen();
    InitUI();
}

void CUIChaseDeckRecordPopup::Release() {
    for (const auto& slot : m_CharacterThumbnails)
        if (slot) slot->Release();
}

void CUIChaseDeckRecordPopup::InitUI() {
    const auto irregular = CDataManager::IrregularData();
    WSIrregularChaseSaveDeckData* saved = irregular ? irregular->GetCurrentChaseDeck() : nullptr;
    // The saved items are copies, none of them one of the player's own items: the record forgets their UIDs.
    if (saved)
        for (WSDungeonClearDeckCharAndItemData& entry : saved->CharAndItemList)
            for (WSItemData& item : entry.ItemList) item.ItemUID = 0;
    // Taken after the loop above has cleared the item UIDs through the pointer, so this copy
    // carries zeros too. The other methods work on the copy and need not look the record up again.
    m_CurrentData = saved ? std::optional(*saved) : std::nullopt;
    CExtension::SetActive(m_EmptyObject, !m_CurrentData);
    CExtension::SetActive(m_RootObject, m_CurrentData.has_value());
    CExtension::SetText(m_ConfirmText, GetML(m_bSavePopup ? (m_CurrentData ? "SYS_GUILD_RAID_TEAM_RECORD_OVERWRITE_BTN"
                                                                           : "SYS_GUILD_RAID_TEAM_RECORD_SAVE_BTN")
                                                          : "SYS_GUILD_RAID_TEAM_RECORD_LOAD_BTN"));
    // Saving is possible without an earlier record; loading needs one.
    if (m_ConfirmButton) m_ConfirmButton->SetInteractable(m_bSavePopup || m_CurrentData);
    CExtension::SetText(m_TitleText, "");
    // Emptied before the early return, so with no record a slot tap finds no character from an
    // earlier opening.
    m_CharacterDatas.clear();
    if (!m_CurrentData) return;

    for (const WSDungeonClearDeckCharAndItemData& entry : m_CurrentData->CharAndItemList) {
        Shared<CCharacterData> character;
        // An entry counts as empty when it has no character data, a CharID of 0, or yields a
        // character whose UID is 0.
        if (entry.CharData && entry.CharData->CharID != 0) {
            character = CExtension::CreateCharacterData(*entry.CharData, entry.ItemList);
            if (character && character->UID == 0) character = nullptr;
        }
        // Null is pushed for an empty entry as well, which keeps each index equal to its
        // thumbnail's slot.
        m_CharacterDatas.push_back(character);
    }
    for (size_t i = 0; i < m_CharacterThumbnails.size(); ++i) {
        const auto& slot = m_CharacterThumbnails[i];
        const bool shown = i < m_CharacterDatas.size() && m_CharacterDatas[i];
        CExtension::SetActive(slot, shown);
        if (shown && slot) slot->SetData(m_CharacterDatas[i]);
    }
    const auto boss = CurrentBoss();
    const auto chase = boss ? IrregularTables::Instance().GetIrregularChaseTemplet(boss->ChaseID) : nullptr;
    const auto dungeon = chase ? StageTables::Instance().GetDungeonTemplet(chase->DungeonID) : nullptr;
    if (dungeon) CExtension::SetText(m_TitleText, GetML(dungeon->NameIDSymbol));
    if (chase) ShowChaseBoss(m_thumbnailBoss, chase->ID);
    CExtension::SetText(m_DamageText, Format("{0:N0}", m_CurrentData->Damage));
    CExtension::SetText(m_Desc, GetML("SYS_IRR_SWEEP_DAMAGE_INFO_01", Format("{0}%", DisplayPercent())));
}

void CUIChaseDeckRecordPopup::OnClickCharacterSlot(int slot) {
    if (slot < 0 || size_t(slot) >= m_CharacterDatas.size() || !m_CharacterDatas[size_t(slot)]) return;
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_CharacterDatas[size_t(slot)]);
}

void CUIChaseDeckRecordPopup::OnClickConfirm() { Run(CoConfirm()); }

// Loading asks first, then hands over to CoLoad. Saving over an existing record also asks, while a
// first save goes straight to CoSave if the damage suffices.
Routine CUIChaseDeckRecordPopup::CoConfirm() {
    if (!m_bSavePopup) {
        const auto box = CUIMessageBox::QuestionMessage("", GetML("SYS_CHASE_TEAM_RECORD_LOAD_MSG"));
        if (co_await box->ResultButton()) co_await CoLoad();
        co_return;
    }
    // Decided before the question opens, so the verdict does not depend on the battle manager
    // still being there when the player answers.
    const bool enough = IsSaveCheck(BattleDamage());
    if (!m_CurrentData) {
        if (enough) co_return co_await CoSave();
        co_return void(CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_SWEEP_DAMAGE_INFO_02"), 2));
    }
    const auto box = CUIMessageBox::QuestionMessage(
        "", Format("{0}\n{1}", GetML("SYS_CHASE_TEAM_RECORD_OVERWRITE_MSG"),
                   GetML("SYS_IRR_SWEEP_DAMAGE_INFO_01", Format("{0}%", DisplayPercent()))));
    const bool yes = co_await box->ResultButton();
    if (!enough) co_return void(CUIManager::Instance().SimpleMessage(GetML("SYS_IRR_SWEEP_DAMAGE_INFO_02"), 2));
    if (yes) co_await CoSave();
}

Routine CUIChaseDeckRecordPopup::CoSave() {
    const auto boss = CurrentBoss();
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    if (!boss || !deck) co_return;
    CWebREQ_IrregularChaseSaveDeck request;
    // Just the hero list of the record is sent here; the deck update in CoLoad sends the whole
    // record.
    request.DeckCharList = DeckRecord(*deck).CharList;
    request.ChaseID = boss->ChaseID;
    request.ChainList = deck->GetChainSeqStr();
    request.Damage = BattleDamage();
    if (!co_await CNetwork::Request(request)) co_return;
    // Saving does not bring the record back, so it is requested anew; GetCurrentChaseDeck then
    // serves it to this popup and to the sweep.
    if (!co_await CNetwork::Request(CWebREQ_IrregularChaseSaveDeckInfo())) co_return;
    CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_RAID_TEAM_RECORD_SAVE_COMPLETE_MSG"), 2);
    Close();
}

Routine CUIChaseDeckRecordPopup::CoLoad() {
    const auto boss = CurrentBoss();
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    if (!boss || !deck) co_return;
    CWebREQ_IrregularChaseLoadDeck request;
    request.ChaseID = boss->ChaseID;
    const auto answer = co_await CNetwork::Request(request);
    // Nothing has changed locally up to here, so a load without an answer leaves the deck and the
    // items as they were.
    if (!answer) co_return;

    // The items moved on the server with the load, so they move here at once, and the heroes take their places in
    // the current deck before the server hears of the new deck; an empty entry keeps its slot empty.
    deck->RemoveAll();
    // Counts entries, not heroes: CharUIDs 7, 0 and 9 go to slot 0, nowhere and slot 2.
    int slot = 0;
    for (const WSItemEquipAllData& entry : answer->ItemEquipAllList) {
        if (entry.CharUID != 0) {
            CPlayer::ItemInventory().UpdateEquipItems(entry.CharUID, entry.ToEquipList, entry.ToInvenList,
                                                      entry.UnEquipList);
            deck->AddCharactrer(slot, entry.CharUID);
        }
        ++slot;
    }
    CWebREQ_UserDeckUpdate update;
    update.DeckList.push_back(DeckRecord(*deck));
    if (!co_await CNetwork::Request(update)) co_return;
    // The team window is refreshed if it is open; it is not opened for this.
    if (const Handle<CUIDungeonTeam> team = CUIManager::Instance().FindOpen<CUIDungeonTeam>()) team->UpdateUI();
    CUIManager::Instance().SimpleMessage(GetML("SYS_CHASE_TEAM_RECORD_LOAD_COMPLETE_MSG"), 2);
    Close();
}
