// The preset side of the equipment management window, and its master-league kind.

#include "foundation/conversions.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/equipment/equip_manage.h"
#include "ui/equipment/equip_presets.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

namespace {

// A missing button is skipped, which the bindings marked Optional rely on.
void ShowButton(const Handle<CUIButton>& button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}

bool IsMaster(PRESET_TYPE type) { return type == PRESET_TYPE::PT_MASTER_LEAGUE; }

void PresetToast(std::string_view key) { CUIManager::Instance().SimpleMessage(GetML(key), 2); }

}  // namespace

bool CUIEquipManage::PresetPanelShown() const { return m_EquipPresetManagerItem->IsShown(); }

// Shows the edited preset's name only while editing is on and a preset is chosen. Otherwise it
// asks the inventory which preset matches what the new character wears, and falls back to the "not
// used" text.
void CUIEquipManage::UpdatePresetName() {
    if (m_bSetPreset && m_CurrentPresetData) {
        CExtension::SetText(m_CurrentPresetStateText, GetML("SYS_PRESET_EDITING"));
        CExtension::SetText(m_CurrentPresetNameText, m_CurrentPresetData->m_strName);
        return;
    }
    CExtension::SetText(m_CurrentPresetStateText, GetML("SYS_PRESET_TITLE"));
    const auto worn = m_NewCharacter ? CPlayer::ItemInventory().GetUsePresetData(m_NewCharacter) : nullptr;
    CExtension::SetText(m_CurrentPresetNameText, worn ? worn->m_strName : GetML("SYS_PRESET_NOTUSE"));
}

// The equip pair and the preset pair of buttons are never shown together. An open preset panel
// counts as having no preset here, so call this after the chosen preset or the panel's visibility
// has changed.
void CUIEquipManage::UpdateButtonState() {
    const bool preset = m_CurrentPresetData && !PresetPanelShown();
    ShowButton(m_EquipResetButton, !preset);
    ShowButton(m_EquipConfirmButton, !preset);
    ShowButton(m_PresetResetButton, preset);
    ShowButton(m_PresetSaveButton, preset);
    ShowButton(m_PresetSetInfoButton, !IsMaster(m_ePresetType));
    CExtension::SetText(m_PresetSaveButtonText,
                        GetML(IsMaster(m_ePresetType) ? "SYS_EQUIP_CONFIRM" : "SYS_PRESET_SAVE"));
}

void CUIEquipManage::RefreshPanels() {
    m_OriginalEquipInfo->UpdateUI();
    m_NewEquipInfo->UpdateUI();
}

// Rebuilds the new character from the given preset. A null preset leaves all its slots bare and
// brings back the equip buttons.
void CUIEquipManage::OnChangePresetData(Shared<CEquipPresetData> preset) {
    if (!m_NewCharacter) return;
    m_CurrentPresetData = std::move(preset);
    m_NewCharacter->ClearEquips();
    m_SelectItems.clear();
    // Items get their earlier wearer back before the map is cleared, since the map is the only
    // record of it here. It also comes before the loop below, so that Record sees the true wearer
    // and not one left by the previous preset.
    for (auto& [uid, entry] : m_TempSelectItemDic) entry.first->CharacterUID = entry.second;
    m_TempSelectItemDic.clear();
    if (m_CurrentPresetData) {
        for (const int64_t uid : m_CurrentPresetData->m_EquipUIDs) {
            const auto item = uid != 0 ? CPlayer::ItemInventory().GetItem(uid) : nullptr;
            // An empty slot, an item no longer owned or one this character cannot wear is passed
            // over. The preset itself still lists the item.
            if (!item || !m_NewCharacter->IsEnableEquip(item)) continue;
            Record(item);
            m_NewCharacter->Equip(item);
            m_SelectItems.insert(uid);
        }
    }
    m_NewEquipInfo->SetData(m_NewCharacter, m_OriginalCharacter, Guard([this](int slot) { OnClickSlot(slot); }),
                            Handle<CUIEquipManage>(this), Guard([this] { OnUpdateItemLock(); }));
    m_NewEquipInfo->ShowStatList(m_bShowStat);
    UpdateButtonState();
}

void CUIEquipManage::OnDeletePresetData(int id) {
    if (m_CurrentPresetData && m_CurrentPresetData->m_nID == id) m_CurrentPresetData = nullptr;
    UpdateButtonState();
}

void CUIEquipManage::OnUpdateItemLock() { RefreshPanels(); }

// Unsaved changes are asked about first. A yes undoes them, rebuilds the character and calls this
// method again, which then goes on to open the panel.
void CUIEquipManage::OnClickPresetManage() {
    if (!m_NewCharacter) return;
    if (m_CurrentPresetData && m_CurrentPresetData->IsChangeEquip()) {
        CUIMessageBox::QuestionMessage(GetML("SYS_PRESET_TOOLTIP_004"))->SetButton(Guard([this](bool yes) {
            // The answer comes later, when the chosen preset may already be gone.
            if (!yes || !m_CurrentPresetData) return;
            m_CurrentPresetData->ResetChange();
            OnChangePresetData(m_CurrentPresetData);
            OnClickPresetManage();
        }));
        return;
    }
    if (m_EquipListObject) m_EquipListObject->SetActive(false);
    if (m_EquipListPresetButtonObject) m_EquipListPresetButtonObject->SetActive(false);
    const auto worn = CPlayer::ItemInventory().GetUsePresetData(m_NewCharacter);
    // A clone keeps edits away from the stored preset. A worn preset of another kind than the
    // window's counts as none.
    m_CurrentPresetData = worn && worn->m_ePresetType == m_ePresetType ? worn->Clone() : nullptr;
    m_EquipPresetManagerItem->SetPresetData(m_CurrentPresetData);
    m_EquipPresetManagerItem->Open(
        Handle<CUIEquipManage>(this), m_NewCharacter,
        Guard([this](Shared<CEquipPresetData> preset) { OnChangePresetData(std::move(preset)); }),
        Guard([this](int id) { OnDeletePresetData(id); }), Guard([this] { OnUpdateItemLock(); }));
    // Comes last because it reads both the chosen preset and whether the panel is shown.
    UpdateButtonState();
}

void CUIEquipManage::OnClickPresetEdit() {
    if (!m_CurrentPresetData) return PresetToast("SYS_PRESET_EDIT_NEED_SELECT");
    m_bSetPreset = true;
    // Edit mode is passed outright, because the overload with one argument would work it out as
    // false while the preset panel is still shown.
    OnClickSlot(0, true);
}

void CUIEquipManage::OnClickPresetSave() {
    if (!IsMaster(m_ePresetType)) return m_EquipPresetManagerItem->OnClickSave();
    if (!m_CurrentPresetData) return;
    const auto stored = CPlayer::ItemInventory().GetPresetData(m_CurrentPresetData->m_nID, m_ePresetType);
    // An unchanged preset is refused only once it is stored. One whose first save has not been
    // answered yet still goes out.
    if (stored && !m_CurrentPresetData->IsChangeEquip()) return PresetToast("SYS_PVP_REALTIME_PRESET_DELETE_DESC_4");
    SaveMasterPreset(true);
}

void CUIEquipManage::OnClickPresetReset() {
    if (IsMaster(m_ePresetType)) {
        // The hero is fetched again from the inventory, as PrepareMasterPreset may have put the
        // master preset's items on m_OriginalCharacter. If the hero is no longer owned, nothing is
        // reset.
        if (const auto owned =
                m_OriginalCharacter ? CPlayer::CharacterInventory().GetCharacter(m_OriginalCharacter->UID) : nullptr) {
            ClearData();
            Init(owned);
            OnClickSlot(0, true);
        }
        return;
    }
    const auto drop = Guard([this] {
        // Cleared before OnClickPresetManage runs, so that it does not ask about unsaved changes a
        // second time.
        m_CurrentPresetData = nullptr;
        m_EquipPresetManagerItem->SetPresetData(nullptr);
        ResetNewCharacter();
        OnClickPresetManage();
    });
    if (!m_CurrentPresetData || !m_CurrentPresetData->IsChangeEquip()) return drop();
    CUIMessageBox::QuestionMessage(GetML("SYS_PRESET_TOOLTIP_004"))->SetButton([drop](bool yes) {
        if (yes) drop();
    });
}

// --- Master league

bool CUIEquipManage::IsMasterPresetEquipped(int64_t uid) const {
    // Empty slots are stored as 0, so without this check 0 would match every preset that has a
    // free slot.
    if (uid == 0) return false;
    const auto masters = CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_MASTER_LEAGUE);
    return std::ranges::any_of(masters,
                               [&](const auto& preset) { return std::ranges::count(preset->m_EquipUIDs, uid); });
}

CWebREQ_ItemPresetUpdate CUIEquipManage::MasterSaveRequest(const CEquipPresetData& preset) {
    CWebREQ_ItemPresetUpdate request;
    request.PresetType = int(PRESET_TYPE::PT_MASTER_LEAGUE);
    // The ID travels in eight bits, so it has to stay within 0 to 255 to arrive unchanged.
    request.Num = uint8_t(preset.m_nID);
    request.IsLock = 1;
    // The whole slot list is sent, zeros included, because an item's position is its slot.
    request.ItemList.assign(preset.m_EquipUIDs.begin(), preset.m_EquipUIDs.end());
    request.Name = preset.m_strName.empty() ? std::string() : CExtension::EncodeBase64(preset.m_strName);
    request.IsFavorites = 0;
    return request;
}

// Puts a copy in place of the stored master preset with the same ID, or adds it when there is
// none. The kind is compared as well, since the list also holds presets of other kinds.
void CUIEquipManage::StoreMasterPreset(const Shared<CEquipPresetData>& preset) {
    auto& stored = CPlayer::ItemInventory().m_PresetList;
    const auto copy = preset->Clone();
    copy->m_ePresetType = PRESET_TYPE::PT_MASTER_LEAGUE;
    for (auto& entry : stored) {
        if (entry->m_ePresetType == PRESET_TYPE::PT_MASTER_LEAGUE && entry->m_nID == copy->m_nID) {
            entry = copy;
            return;
        }
    }
    stored.push_back(copy);
}

// Sends the current preset and stores it when the answer arrives. The done callback runs only
// then, and not at all when no preset is chosen.
void CUIEquipManage::SaveMasterPreset(bool showMessage, std::function<void()> done) {
    if (!m_CurrentPresetData) return;
    // The answer may come after more picks: what is stored is what was sent.
    const auto sent = m_CurrentPresetData->Clone();
    const std::string name = m_OriginalCharacter ? m_OriginalCharacter->Name() : std::string();
    CNetwork::Request(MasterSaveRequest(*sent), Guard([this, sent, showMessage, name, done](auto) {
                          StoreMasterPreset(sent);
                          if (showMessage) {
                              CUIMessageBox::OpenMessage()
                                  ->SetMessage(Format(GetML("SYS_PVP_REALTIME_MASTER_PRESET_SAVE_COMPLETE"), name))
                                  ->SetYes(GetML("SYS_OK"));
                          }
                          // IsMasterPresetEquipped reads the stored presets, which have just
                          // changed, so the cells are drawn again.
                          m_EquipScrollView->UpdateCells();
                          if (done) done();
                      }));
}

// Dresses the character in clones, so the inventory's own items are not touched and need no
// Record, unlike in OnChangePresetData. A listed item that is no longer owned leaves its slot
// bare.
void CUIEquipManage::SyncCharacterFromPreset(const Shared<CCharacterData>& character) {
    if (!character || !m_CurrentPresetData) return;
    character->ClearEquips();
    for (const int64_t uid : m_CurrentPresetData->m_EquipUIDs) {
        if (const auto item = uid != 0 ? CPlayer::ItemInventory().GetItem(uid) : nullptr)
            character->Equip(item->Clone());
    }
}

// Needs m_OriginalCharacter to be set. It takes up the hero's stored master preset, or makes one
// from what the hero wears, and then dresses the panels' characters to match.
void CUIEquipManage::PrepareMasterPreset() {
    const int characterID = m_OriginalCharacter->ID();
    const auto masters = CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_MASTER_LEAGUE);
    const auto found = std::ranges::find_if(
        masters, [&](const auto& preset) { return EquipManageRules::IsMasterPresetOf(*preset, characterID); });
    const bool existed = found != masters.end();
    if (existed) {
        // A copy: the stored preset changes only when the server has taken the save.
        m_CurrentPresetData = (*found)->Clone();
    } else {
        m_CurrentPresetData = MakeShared<CEquipPresetData>();
        m_CurrentPresetData->m_ePresetType = PRESET_TYPE::PT_MASTER_LEAGUE;
        m_CurrentPresetData->m_nID = EquipManageRules::NewMasterPresetID(masters);
        // The name is the key by which IsMasterPresetOf finds this preset next time: a hero with
        // record ID 1203 gets "1203".
        m_CurrentPresetData->m_strName = std::to_string(characterID);
        const auto worn = m_OriginalCharacter->GetEquipUIDs();
        // Copies no more than the shorter of the two lists holds, so neither is overrun.
        std::copy_n(worn.begin(), std::min(worn.size(), m_CurrentPresetData->m_EquipUIDs.size()),
                    m_CurrentPresetData->m_EquipUIDs.begin());
        // Saved at once and without a message. Editing goes on before the answer, and until then
        // the stored list does not hold this preset.
        SaveMasterPreset(false);
    }
    m_bSetPreset = true;
    for (const int64_t uid : m_CurrentPresetData->m_EquipUIDs)
        if (uid != 0) m_SelectItems.insert(uid);
    // A new preset was copied from what the hero wears, so only a stored one can differ from it
    // and has to be put on the original character too.
    if (existed) SyncCharacterFromPreset(m_OriginalCharacter);
    SyncCharacterFromPreset(m_NewCharacter);
}

// Searches the stored presets only and leaves out the one being edited by its ID. Unsaved picks do
// not count.
Shared<CEquipPresetData> CUIEquipManage::OtherMasterPresetListing(int64_t uid) const {
    if (!m_CurrentPresetData || uid == 0) return nullptr;
    for (const auto& other : CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_MASTER_LEAGUE))
        if (other->m_nID != m_CurrentPresetData->m_nID && std::ranges::count(other->m_EquipUIDs, uid)) return other;
    return nullptr;
}

void CUIEquipManage::OnPickForMasterPreset(const Shared<CItem>& item) {
    // Another hero's master preset lists it: the player is asked before that preset gives it up.
    if (const auto other = OtherMasterPresetListing(item->UID)) {
        m_PendingMasterEquipItem = item;
        const int characterID = EquipManageRules::MasterPresetCharacterID(*other);
        // An ID of 0 means the preset's name was not a number. The notice still opens, but its
        // thumbnail is not set.
        if (m_RegistrationNoticeCharacterThumbnail && characterID > 0)
            m_RegistrationNoticeCharacterThumbnail->SetData(characterID, 0, 0, 0);
        CExtension::SetActive(m_RegistrationNoticePopup, true);
        return;
    }
    EquipItemForMasterPreset(item);
}

void CUIEquipManage::OnClickRegistrationConfirm() {
    CExtension::SetActive(m_RegistrationNoticePopup, false);
    // The pending item is taken and cleared in one step, so a second confirmation finds nothing to
    // do.
    const Shared<CItem> item = std::exchange(m_PendingMasterEquipItem, nullptr);
    if (!item) return;
    // Looked up again, because the stored presets may have changed while the notice was open.
    if (const auto other = OtherMasterPresetListing(item->UID)) {
        // Only the server's answer changes the stored preset; a copy goes out.
        const auto freed = other->Clone();
        std::ranges::replace(freed->m_EquipUIDs, item->UID, int64_t(0));
        // The callback holds only the copy and not the window, so it does not depend on the window
        // still being open.
        CNetwork::Request(MasterSaveRequest(*freed),
                          [freed](auto) { CPlayer::ItemInventory().UpdateEquipPresetData({freed}); });
    }
    // Taken into this preset without waiting; saving this one sends it again.
    EquipItemForMasterPreset(item);
}

void CUIEquipManage::OnClickRegistrationCancel() {
    CExtension::SetActive(m_RegistrationNoticePopup, false);
    m_PendingMasterEquipItem = nullptr;
}

// Picking works as a toggle on the item's slot and changes only the edited preset; nothing is sent
// until it is saved.
void CUIEquipManage::EquipItemForMasterPreset(const Shared<CItem>& item) {
    if (!m_CurrentPresetData) return;
    auto& slots = m_CurrentPresetData->m_EquipUIDs;
    // The slot is the distance from the weapon type: the weapon gives 0, the third type after it
    // gives 3. A type before the weapon turns negative and wraps to a huge value, so the one check
    // below rejects both ends.
    const size_t slot = size_t(int(item->ItemSubType()) - int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON));
    if (slot >= slots.size()) return;
    if (slots[slot] == item->UID) {
        slots[slot] = 0;
        m_SelectItems.erase(item->UID);
    } else {
        // The replaced item leaves the selection first. With 11 and 12 in slots 0 and 1, picking
        // 13 for slot 1 turns the selection from 11, 12 into 11, 13. For an empty slot this erases
        // 0, which is not in the set.
        m_SelectItems.erase(slots[slot]);
        slots[slot] = item->UID;
        m_SelectItems.insert(item->UID);
    }
    // The character is dressed again from the whole preset before the panel is updated, since the
    // panel draws from that character.
    SyncCharacterFromPreset(m_NewCharacter);
    RefreshSelection();
    m_NewEquipInfo->UpdateUI();
}
