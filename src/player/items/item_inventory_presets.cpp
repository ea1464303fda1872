/*
 * Stores the equipment presets and sends the requests that delete one or dress a character. The
 * methods that edit `m_PresetList` work on local data only, while the Request methods and
 * CheckChangePresetEquip are const and leave the list and the items alone. Whatever has to happen
 * after an answer belongs in `done`. A preset is identified by its number together with its type.
 */
#include "base/strings.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "ui/framework/message_box.h"

namespace {

// Gives 0 for a number that no order lists.
int PresetSortOrder(uint8_t num, const std::vector<WSItemPresetOrderData>& orders) {
    for (const WSItemPresetOrderData& order : orders) {
        const auto found = std::ranges::find(order.SortOrder, num, &WSItemPresetSortData::Num);
        if (found != order.SortOrder.end()) return found->SortOrder;
    }
    return 0;
}

// Works for any request type that names its Answer. The answer's content is not read here, and
// `done` may be empty, as calling an empty std::function throws.
template <class Request>
void SendPresetRequest(Request request, std::function<void()> done) {
    CNetwork::Request(std::move(request), [done](Shared<typename Request::Answer>) {
        if (done) done();
    });
}

std::string TakeFromOthersQuestion(const std::vector<int64_t>& wearerUIDs) {
    std::vector<std::string> names;
    for (const int64_t uid : wearerUIDs) {
        const auto wearer = CPlayer::CharacterInventory().GetCharacter(uid);
        // A wearer who cannot be found is left out of the names, but the question is still asked.
        if (!wearer) continue;
        names.push_back(CExtension::IsDemiuege(wearer->Race()) ? Format("[{0} {1}]", wearer->NickName(), wearer->Name())
                                                               : Format("[{0}]", wearer->Name()));
    }
    return Format("{0}\n\n{1}\n\n{2}", GetML("SYS_PRESET_EQUIP_TOOLTIP_01"),
                  "<color=#FA5A2C>" + Join(names, ", ") + "</color>", GetML("SYS_PRESET_EQUIP_TOOLTIP_02"));
}

}  // namespace

void CItemInventory::InitPresetList(const std::vector<WSItemPresetData>& presets,
                                    const std::vector<WSItemPresetOrderData>& orders) {
    m_PresetList.clear();
    for (const WSItemPresetData& preset : presets) {
        m_PresetList.push_back(MakeShared<CEquipPresetData>(preset, PresetSortOrder(preset.Num, orders)));
    }
}

CItemInventory::PresetList CItemInventory::GetPresetList(PRESET_TYPE type) const {
    // Copies the list but not the presets in it: erasing here leaves `m_PresetList` whole, while a
    // change to a returned preset reaches the stored one.
    PresetList presets = m_PresetList;
    std::erase_if(presets, [&](const auto& preset) { return preset->m_ePresetType != type; });
    return presets;
}

Shared<CEquipPresetData> CItemInventory::GetPresetData(int id) const {
    for (const auto& preset : m_PresetList) {
        if (preset->m_nID == id) return preset;
    }
    return nullptr;
}

Shared<CEquipPresetData> CItemInventory::GetPresetData(int id, PRESET_TYPE type) const {
    for (const auto& preset : m_PresetList) {
        if (preset->m_nID == id && preset->m_ePresetType == type) return preset;
    }
    return nullptr;
}

Shared<CEquipPresetData> CItemInventory::GetUsePresetData(const Shared<CCharacterData>& character) const {
    for (const auto& preset : m_PresetList) {
        if (preset->IsEquipedPreset(character)) return preset;
    }
    return nullptr;
}

void CItemInventory::UpdateEquipPresetData(const PresetList& edited) {
    // Taken by reference, since the pointer in the list itself is replaced. Storing a clone keeps
    // later edits of the caller's object out of the list, and whoever holds the former preset
    // keeps the old state.
    for (auto& stored : m_PresetList) {
        const auto found = std::ranges::find_if(edited, [&](const auto& preset) {
            return preset->m_nID == stored->m_nID && preset->m_ePresetType == stored->m_ePresetType;
        });
        if (found != edited.end()) stored = (*found)->Clone();
    }
}

void CItemInventory::DeleteEquipPresetData(int id, PRESET_TYPE type) {
    // `preset` is a pointer of its own and not a reference into the list, whose elements shift
    // while erase compares them with it.
    if (const auto preset = GetPresetData(id, type)) std::erase(m_PresetList, preset);
}

// RemoveItem calls this so that no preset goes on naming an item that is gone.
void CItemInventory::DeletePresetEquipUID(int64_t uid) {
    for (const auto& preset : m_PresetList) preset->RemoveEquipUIDList({uid});
}

bool CItemInventory::IsIncludePreset(int64_t uid) const {
    return std::ranges::any_of(m_PresetList,
                               [&](const auto& preset) { return std::ranges::count(preset->m_EquipUIDs, uid) > 0; });
}

void CItemInventory::RequestDeletePreset(int id, PRESET_TYPE type, std::function<void()> done) const {
    CWebREQ_ItemPresetDelete request;
    request.PresetType = decltype(request.PresetType)(type);
    // The number travels as one byte, so `id` has to lie between 0 and 255.
    request.Num = uint8_t(id);
    SendPresetRequest(request, std::move(done));
}

void CItemInventory::RequestDeleteMasterPreset(int characterID, std::function<void()> done) const {
    for (const auto& preset : GetPresetList(PRESET_TYPE::PT_MASTER_LEAGUE)) {
        // Presets of this type carry the character's id as their name: the one for character 1234
        // is called "1234".
        if (preset->m_strName != std::to_string(characterID)) continue;
        return RequestDeletePreset(preset->m_nID, PRESET_TYPE::PT_MASTER_LEAGUE, std::move(done));
    }
    // With nothing to delete, `done` runs at once, so the caller's next step follows in either
    // case.
    if (done) done();
}

void CItemInventory::CheckChangePresetEquip(const EquipUIDs& current, const EquipUIDs& target,
                                            const Shared<CCharacterData>& character, bool fromPreset,
                                            std::function<void()> done) const {
    // Decides whether a slot changes. An empty target takes the worn item off, except that a
    // preset leaves an exclusive item on. A wanted item that the character cannot wear keeps the
    // slot as it is, whereas one that is not in the inventory still counts as a change.
    const auto replaces = [&](int64_t wornUID, int64_t wantedUID) {
        if (wornUID == wantedUID) return false;
        if (wantedUID == 0) {
            const auto worn = GetItem(wornUID);
            return !(fromPreset && worn && worn->ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE);
        }
        const auto wanted = GetItem(wantedUID);
        return !wanted || character->IsEnableEquip(wanted);
    };

    CWebREQ_ItemEquipAll request;
    request.CharUID = std::to_string(character->UID);
    std::vector<int64_t> otherWearers;
    bool changed = false;
    for (size_t slot = 0; slot < current.size(); ++slot) {
        const bool replace = replaces(current[slot], target[slot]);
        // Both lists get one entry for each slot, changed or not. Worn {11, 12, 0} with target
        // {11, 20, 0}, if 20 can be worn, sends 11, 20, 0 to equip and 0, 12, 0 to the inventory.
        request.ToEquipList.push_back(std::to_string(replace ? target[slot] : current[slot]));
        request.ToInvenList.push_back(std::to_string(replace ? current[slot] : 0));
        if (!replace) continue;

        changed = true;
        const auto item = GetItem(target[slot]);
        const int64_t wearer = item ? item->CharacterUID : 0;
        // Each other wearer is noted once, however many items are taken from them, so that the
        // question names them once.
        if (wearer != 0 && wearer != character->UID && std::ranges::count(otherWearers, wearer) == 0) {
            otherWearers.push_back(wearer);
        }
    }
    if (!changed) return;
    if (otherWearers.empty()) return SendPresetRequest(request, std::move(done));

    CUIMessageBox::OpenMessage()
        ->SetTitle(GetML("SYS_PRESET_TITLE"))
        ->SetMessage(TakeFromOthersQuestion(otherWearers))
        ->SetBasicButton()
        ->SetButton([request, done](bool confirmed) {
            if (confirmed) SendPresetRequest(request, done);
        });
}
