/*
 * Lets the player edit a hero's eight equipment slots on a clone and compare the result with the
 * present kit before it is confirmed. Open stores the kind of kit, Init builds the clone and gives
 * both characters to the two panels, and OnClickSlot lists the owned items that fit one slot.
 * Outside the master league a picked item goes to EquipItem, which changes the clone, the loaded
 * preset and the picks. Picks also overwrite CharacterUID on the shared inventory items, so
 * m_TempSelectItemDic keeps the earlier wearers, and cancelling, confirming or closing writes them
 * back.
 */
#include "ui/equipment/equip_manage.h"

#include "base/strings.h"
#include "data/items/item_growth_tables.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/filter_options.h"
#include "ui/display/number_texts.h"
#include "ui/equipment/equip_presets.h"
#include "ui/filters/equipment_filter_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/stat_lines.h"

#include <charconv>

namespace {

constexpr int SlotCount = 8;
constexpr size_t ExclusiveSlot = CEquipPresetData::ExclusiveSlot;

// Slot numbers are offsets from the weapon's sub type, so slot 0 is the weapon and SlotOf is the
// exact inverse. Both casts rely on the equipment sub types being consecutive and in the order of
// the panel's slots.
ITEM_SUB_TYPE SubTypeOfSlot(int slot) { return ITEM_SUB_TYPE(slot + int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON)); }
int SlotOf(ITEM_SUB_TYPE subType) { return int(subType) - int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON); }

// A null handle is skipped, so callers can pass parts that a layout does not have.
void Show(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// The same for a component handle: it switches the node that carries the component, not the
// component alone.
template <class T>
void Show(const Handle<T>& part, bool shown) {
    if (part) part->GetNode()->SetActive(shown);
}

/// The stats that the panels compare, in the order of the character's detail page.
constexpr STAT_TYPE PanelStats[] = {STAT_TYPE::ST_ATK,
                                    STAT_TYPE::ST_DEF,
                                    STAT_TYPE::ST_HP,
                                    STAT_TYPE::ST_SPEED,
                                    STAT_TYPE::ST_CRITICAL_RATE,
                                    STAT_TYPE::ST_CRITICAL_DMG_RATE,
                                    STAT_TYPE::ST_E_CRI_DMG_REDUCE,
                                    STAT_TYPE::ST_PIERCE_POWER_RATE,
                                    STAT_TYPE::ST_DMG_BOOST,
                                    STAT_TYPE::ST_DMG_REDUCE_RATE,
                                    STAT_TYPE::ST_BUFF_CHANCE,
                                    STAT_TYPE::ST_BUFF_RESIST};

// The array starts zero-filled and takes at most its own size, so a shorter list leaves 0, meaning
// an empty slot, and a longer one is cut.
EquipUIDs UIDsOf(const Shared<CCharacterData>& character) {
    EquipUIDs uids{};
    const std::vector<int64_t> worn = character->GetEquipUIDs();
    std::copy_n(worn.begin(), std::min(worn.size(), uids.size()), uids.begin());
    return uids;
}

}  // namespace

// --- Rules

int EquipManageRules::NewMasterPresetID(const std::vector<Shared<CEquipPresetData>>& masters) {
    // Null entries in the list count as no preset and block no ID.
    const auto unused = [&](int id) {
        return std::ranges::none_of(masters, [&](const auto& preset) { return preset && preset->m_nID == id; });
    };
    // The count plus one is tried first, and the lowest free ID is the fallback. With IDs 1 and 2
    // the result is 3; with IDs 1 and 3 the count also gives 3, which is taken, so the loop
    // returns 2. The loop ends because a finite list cannot use up every ID.
    if (const int next = int(masters.size()) + 1; unused(next)) return next;
    for (int id = 1;; ++id)
        if (unused(id)) return id;
}

// A master preset carries its hero's ID as its name, and the whole name must be a positive decimal
// number. "12" gives 12, while "12a" stops before the end, "-5" is not positive, and an empty or
// overflowing name fails to parse; these all give 0.
int EquipManageRules::MasterPresetCharacterID(const CEquipPresetData& preset) {
    const std::string& name = preset.m_strName;
    int id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    return !name.empty() && error == std::errc() && end == name.data() + name.size() && id > 0 ? id : 0;
}

// The test for a positive ID matters because a name that is no number yields 0, and a characterID
// of 0 would otherwise match every such preset.
bool EquipManageRules::IsMasterPresetOf(const CEquipPresetData& preset, int characterID) {
    return preset.m_ePresetType == PRESET_TYPE::PT_MASTER_LEAGUE && characterID > 0 &&
           MasterPresetCharacterID(preset) == characterID;
}

// Builds the lines in two passes: unique options in slot order, then sets in the order in which
// their first piece was met. The key of each pair is the option's or the set's ID, which callers
// use to find out whether an effect is active.
std::vector<std::pair<int, CItemManageSpecialEffectData>> EquipManageRules::SpecialEffects(
    const CCharacterData& character) {
    std::vector<std::pair<int, CItemManageSpecialEffectData>> effects;
    const auto has = [&](int key) {
        return std::ranges::any_of(effects, [&](const auto& e) { return e.first == key; });
    };
    const ItemGrowthTables& tables = ItemGrowthTables::Instance();

    // Two pieces with one unique option give one line, and the second counts for no set either.
    std::vector<std::pair<int, int>> setCounts;
    // One pass over the slots both emits the unique options and counts the set pieces, since a
    // repeated option must also be left out of the count.
    for (int slot = 0; slot < SlotCount; ++slot) {
        const auto item = character.GetEquipItem(SubTypeOfSlot(slot));
        if (!item) continue;
        if (item->IsUniqueOption()) {
            const auto& first = item->m_UniqueOptionList.front();
            const auto option = first ? first->Templet : nullptr;
            if (option) {
                if (has(option->ID)) continue;
                // The trailing 0 is the piece count, which a unique option does not have; set
                // lines carry 2 or 4 there.
                effects.push_back({option->ID, {option->IconName, option->NameIDSymbol.ToString(), 0}});
            }
        }
        const int set = item->SetOptionID();
        if (set == 0) continue;
        // The counts sit in a vector instead of a map to keep the order in which the sets were
        // met; with eight slots a linear search costs little.
        const auto counted = std::ranges::find(setCounts, set, &std::pair<int, int>::first);
        if (counted == setCounts.end())
            setCounts.push_back({set, 1});
        else
            ++counted->second;
    }

    for (const auto& [set, count] : setCounts) {
        const auto base = tables.GetItemSpecialOptionTemplet(set);
        // A single piece gives no set effect, and a set whose ID is already listed as a unique
        // option is not listed twice.
        if (!base || count < 2 || has(set)) continue;
        // Only the steps 2 and 4 exist, so three pieces count as 2 and five or more as 4.
        const int pieces = count >= 4 ? 4 : 2;
        // When there is no entry for this step, the set's base entry supplies the icon and the
        // name.
        auto line = tables.GetItemSpecialOptionTemplet(base->ID, pieces);
        if (!line) line = base;
        // A set without a two-piece value shows nothing until four pieces are worn: with three
        // pieces it gets here with pieces at 2 and is left out.
        if (pieces == 2 && line->OptionValue_2P == 0) continue;
        effects.push_back({set, {line->IconName, line->NameIDSymbol.ToString(), pieces}});
    }
    return effects;
}

// --- Panel

void CUIEquipManageCharactorInfo::SetData(Shared<CCharacterData> character, Shared<CCharacterData> compared,
                                          std::function<void(int)> onClickSlot, Handle<CUIEquipManage> window,
                                          std::function<void()> onLockSlot) {
    // All members are stored before UpdateUI runs, because it reads the compared character and,
    // through the window, the current preset. A null compared character turns the comparison off,
    // and a null window means no preset.
    m_CharacterData = std::move(character);
    m_CompareCharacterData = std::move(compared);
    m_OnClickSlot = std::move(onClickSlot);
    m_OnLockSlot = std::move(onLockSlot);
    m_EquipManage = window;
    ShowStatList(true);
    UpdateUI();
}

void CUIEquipManageCharactorInfo::ShowStatList(bool shown) {
    m_bShowStatList = shown;
    Show(m_StatObject, shown);
    Show(m_SpecialEffectObject, !shown);
}

void CUIEquipManageCharactorInfo::OnClickChangeInfo() {
    ShowStatList(!m_bShowStatList);
    // The effect list is rebuilt at the moment it becomes visible; turning back to the stats needs
    // no refresh.
    if (!m_bShowStatList) InitSpecialEffectList();
}

void CUIEquipManageCharactorInfo::InitSpecialEffectList() {
    // The marks are hidden before the check for a character, so a panel without one keeps no marks
    // of the last.
    for (const auto& mark : m_OptionEffectObjects) Show(mark, false);
    if (!m_CharacterData) return;
    const auto effects = EquipManageRules::SpecialEffects(*m_CharacterData);
    if (!effects.empty()) {
        const auto listed = [&](int key) {
            return std::ranges::any_of(effects, [&](const auto& e) { return e.first == key; });
        };
        for (int slot = 0; slot < SlotCount && size_t(slot) < m_OptionEffectObjects.size(); ++slot) {
            const auto item = m_CharacterData->GetEquipItem(SubTypeOfSlot(slot));
            if (!item) continue;
            // The weapon, the accessory and the special slots carry unique options; the four armour slots sets.
            const bool armour = slot >= 2 && slot <= 5;
            // An armour piece is marked only while its set is in the effects: one lone piece of a
            // set stays unmarked, and a second one marks both. The other slots need only a unique
            // option on the item itself.
            Show(m_OptionEffectObjects[size_t(slot)], armour ? listed(item->SetOptionID()) : item->IsUniqueOption());
        }
    }
    std::vector<CItemManageSpecialEffectData> lines;
    for (const auto& [key, line] : effects) lines.push_back(line);
    // The emptiness must be read here, before the next line moves the vector away.
    Show(m_SpecialEffectEmptyObject, lines.empty());
    if (m_SpecialEffectScrollView) m_SpecialEffectScrollView->SetData(std::move(lines), false, true);
}

void CUIEquipManageCharactorInfo::OnLongClickSlotButton(int slot) {
    if (!m_CharacterData || slot < 0 || slot >= SlotCount) return;
    const auto item = m_CharacterData->GetEquipItem(SubTypeOfSlot(slot));
    if (!item || item->UID == 0) return;
    const auto popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    popup->Open(item, m_CharacterData, false, true);
    popup->m_OnLockEquipItem = Guard([this] { OnEquipLockRefresh(); });
}

void CUIEquipManageCharactorInfo::OnEquipLockRefresh() {
    // This panel redraws first, and then the owner of the callback refreshes whatever else shows
    // the item.
    UpdateUI();
    if (const auto action = m_OnLockSlot) action();
}

// A method in spite of its name: it asks the window each time, so the panel follows a preset
// change without being told. The panel of the original character is given no window and therefore
// never sees a preset.
Shared<CEquipPresetData> CUIEquipManageCharactorInfo::m_PresetData() const {
    return m_EquipManage ? m_EquipManage->CurrentPreset() : nullptr;
}

// Redraws slots, battle power, stats and effects from the stored characters. Each slot takes one
// of three ways: the exclusive item under a preset, an item that is worn, or the preset's item
// that the character does not wear.
void CUIEquipManageCharactorInfo::UpdateUI() {
    if (!m_CharacterData) return;
    const Shared<CEquipPresetData> preset = m_PresetData();
    for (int slot = 0; slot < SlotCount && slot < int(m_EquipItemThumbnails.size()); ++slot) {
        const Handle<CUIItemThumbnailSlot> view = m_EquipItemThumbnails[size_t(slot)];
        // The image lists may be shorter than the slot list; a missing one becomes null, which
        // Show skips.
        const Handle<Node> dim = size_t(slot) < m_SlotDimmdImages.size() ? m_SlotDimmdImages[size_t(slot)] : nullptr;
        const Handle<Node> disabled =
            size_t(slot) < m_DsiableEquipObjects.size() ? m_DsiableEquipObjects[size_t(slot)] : nullptr;
        const ITEM_SUB_TYPE subType = SubTypeOfSlot(slot);

        if (size_t(slot) == ExclusiveSlot && m_CompareCharacterData && preset) {
            // Presets leave the exclusive item where it is.
            const auto exclusive = m_CompareCharacterData->GetEquipItem(subType);
            // Drawing changes the edited character here. The exclusive item is put on it so that
            // the battle power and the stats computed further down include it.
            if (exclusive) m_CharacterData->Equip(exclusive);
            Show(view, bool(exclusive));
            if (exclusive) view->SetData(exclusive, m_CharacterData);
            Show(dim, true);
            Show(disabled, true);
            continue;
        }

        const auto item = m_CharacterData->GetEquipItem(subType);
        const int64_t uid = item ? item->UID : 0;
        if (m_CompareCharacterData) {
            const auto other = m_CompareCharacterData->GetEquipItem(subType);
            // A slot is dimmed when both characters have the same item there, and also when both
            // are empty, since 0 equals 0. What stays bright is what the edit changes.
            Show(dim, uid == (other ? other->UID : 0));
        } else {
            Show(dim, false);
        }
        Show(disabled, false);

        if (item) {
            Show(view, true);
            view->SetData(item, m_CharacterData);
            view->SetEquip(true);
            continue;
        }
        // Reached only for a slot in which the character wears nothing. A preset UID whose item is
        // no longer in the inventory gives null, and the slot is shown empty.
        const int64_t presetUID = preset ? preset->m_EquipUIDs[size_t(slot)] : 0;
        const auto presetItem = presetUID != 0 ? CPlayer::ItemInventory().GetItem(presetUID) : nullptr;
        Show(view, bool(presetItem));
        if (!presetItem) continue;
        // A preset item that this character cannot wear.
        view->SetData(presetItem, nullptr);
        Show(dim, true);
        Show(disabled, true);
    }

    const int power = m_CharacterData->BattlePower();
    // Without a compared character the power is measured against itself, which leads to the plain
    // number.
    const int compared = m_CompareCharacterData ? m_CompareCharacterData->BattlePower() : power;
    if (power == compared) {
        CExtension::SetText(m_BattlePowerText, std::to_string(power));
    } else {
        // The number is followed by the direction text and the size of the difference: 1200
        // against 1000 shows 1200 with the up text and 200, in the first colour; 900 against 1000
        // shows the down text and 100, in the second.
        const bool up = power > compared;
        CExtension::SetText(m_BattlePowerText,
                            Format(up ? "<color=#6495ed>{0}({1}{2})</color>" : "<color=#fa5a2c>{0}({1}{2})</color>",
                                   power, GetML(up ? "SYS_POINT_UP" : "SYS_POINT_DOWN"), std::abs(power - compared)));
    }

    for (size_t row = 0; row < m_CUIStatTextList.size(); ++row) {
        const Handle<CUICharacterStatText> line = m_CUIStatTextList[row];
        // The layout may have more rows than PanelStats has entries; the surplus rows are hidden.
        const bool shown = row < std::size(PanelStats);
        Show(line, shown);
        if (!shown) continue;
        line->m_eType = PanelStats[row];
        line->SetEquipManageStat(m_CharacterData, m_CompareCharacterData);
    }
    // The list is refilled even while the stats are showing, so the marks on the slots stay in
    // step with the items.
    InitSpecialEffectList();
}

// With the characters dropped, a later UpdateUI returns at once until SetData is called again.
void CUIEquipManageCharactorInfo::Release() {
    for (const auto& view : m_EquipItemThumbnails) view->Release();
    m_CharacterData = nullptr;
    m_CompareCharacterData = nullptr;
}

void CUIEquipManageCharactorInfo::OnClickSlotButton(int slot) {
    // The handler is copied before the call, because it may replace the member while it runs:
    // OnClickSlot can reach ResetNewCharacter, which calls SetData on the panel that was clicked.
    if (const auto action = m_OnClickSlot) action(slot);
}

// --- List

void CUIEquipManageScrollCell::UpdateContent(const CInventoryItem& entry) {
    m_CurrentItem = entry;
    const auto item = CPlayer::ItemInventory().GetItem(entry.ItemUID);
    Show(m_ThumbnailParent, bool(item));
    if (!item) {
        // Cells are reused, so the check of the previous entry has to be cleared by hand before
        // leaving.
        Show(m_CheckObject, false);
        return;
    }
    m_Thumbnail->SetData(item, nullptr);
    m_Thumbnail->SetSelect(false);
    // Master league kits are copies and leave no wearer on the owned item, so there the window's
    // callback decides. Otherwise any CharacterUID other than 0 counts as worn, including the mark
    // that EquipItem sets on a pick not yet confirmed.
    const bool worn = IsMasterPresetEquipped ? IsMasterPresetEquipped(item->UID) : item->CharacterUID != 0;
    m_Thumbnail->SetEquip(worn);
    Show(m_WornObject, worn);
    m_Thumbnail->SetPVPEquip(CPVPManager::Instance().IsPVPDefenceDeckEquiped(item->UID));
    UpdateSelection();
}

// Touches only the dimming and the check, so a change of selection does not reload the thumbnail.
void CUIEquipManageScrollCell::UpdateSelection() {
    if (!CPlayer::ItemInventory().GetItem(m_CurrentItem.ItemUID)) return;
    const bool selected = IsSelected();
    m_Thumbnail->SetDim(selected);
    Show(m_CheckObject, selected);
}

void CUIEquipManageScrollCell::OnLongPressCell() {
    const auto item = CPlayer::ItemInventory().GetItem(m_CurrentItem.ItemUID);
    if (item && OnLongClickSlot) OnLongClickSlot(item);
}

void CUIEquipManageScrollCell::Release() {
    if (m_Thumbnail) m_Thumbnail->Release();
}

void CUIEquipManageScrollView::InitializeCell(Handle<CUIReuseCell<CInventoryItem>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto ours = cell.As<CUIEquipManageScrollCell>();
    if (!ours) return;
    // The view keeps its selection as indexes into the current data, while the window keeps UIDs;
    // AddSelectedItem translates between the two.
    ours->IsSelectFunc = Guard([this](int index) { return m_SelectedItems.contains(index); });
    ours->IsCurrentSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
    ours->IsMasterPresetEquipped = m_IsMasterPresetEquipped;
    ours->OnLongClickSlot = m_OnLongClickSlot;
}

void CUIEquipManageScrollView::AddSelectedItem(const std::set<int64_t>& uids) {
    // The indexes are rebuilt from nothing on each call, so it must run again after the data
    // changes. UIDs that are not listed, such as picks for other slots or filtered items, are
    // simply passed over.
    m_SelectedItems.clear();
    if (m_CellData) {
        for (size_t i = 0; i < m_CellData->size(); ++i) {
            if (uids.contains(m_CellData->at(i).ItemUID)) m_SelectedItems.insert(int(i));
        }
    }
    UpdateCells();
}

bool CUIEquipManageScrollView::FindItem(int64_t uid) const { return IndexOf(uid) >= 0; }

int CUIEquipManageScrollView::IndexOf(int64_t uid) const {
    // UID 0 stands for no item and is never searched for; it gives -1 just like an item that is
    // not listed.
    if (uid == 0 || !m_CellData) return -1;
    const auto found = std::ranges::find(*m_CellData, uid, &CInventoryItem::ItemUID);
    return found == m_CellData->end() ? -1 : int(found - m_CellData->begin());
}

void CUIEquipManageScrollView::AddSelectedItem(int64_t uid) {
    if (FindItem(uid)) UpdateCells();
}

void CUIEquipManageScrollView::SelectItem(int64_t uid) {
    // An unlisted UID sets the index to -1, which no cell has, and so clears the current mark.
    m_CurrentSelectIndex = IndexOf(uid);
    UpdateCells();
}

void CUIEquipManageScrollView::ClearSelectItems() {
    m_SelectedItems.clear();
    UpdateCellsSelection();
}

void CUIEquipManageScrollView::Release() {
    CUIReuseScrollView::Release();
    m_SelectedItems.clear();
}

// --- Window

void CUIEquipManage::Open(const Shared<CCharacterData>& character, PRESET_TYPE type) {
    if (!character) return;
    // The kind is stored first because the title and Init both depend on it.
    m_ePresetType = type;
    // The title follows the kind of equipment edited, which may differ from the last opening's.
    WindowNameID = GetWindowNameID();
    m_PresetChangeConfirmPopup = m_EquipPresetManagerItem->ConfirmPopup();
    CExtension::SetActive(m_RegistrationNoticePopup, false);
    // Init must come before the window opens: OnOpen selects slot 0, and OnClickSlot gives up
    // while there is no original character.
    Init(character);
    OpenUI();
}

Shared<CCharacterData> CUIEquipManage::CharacterFor(int characterID) {
    const CCharacterInventory& heroes = CPlayer::CharacterInventory();
    // An explicit ID is final: if the lookup finds nobody, there is no fallback. Only ID 0 tries
    // the selected hero, then the first one in the inventory, and at last null.
    if (characterID != 0) return heroes.GetCharacterByID(characterID);
    if (const auto chosen = heroes.GetCharacter(CPlayer::SelectedCharacterUID)) return chosen;
    for (const auto& [uid, hero] : heroes.Datas) return hero;
    return nullptr;
}

TextHash CUIEquipManage::GetWindowNameID() {
    return Symbol::GetCustomHashCode(m_ePresetType == PRESET_TYPE::PT_MASTER_LEAGUE
                                         ? "SYS_PVP_REALTIME_PRESET_EQUIP_MAIN_TITLE"
                                         : "SYS_EQUIP_MANAGE_BTN");
}

void CUIEquipManage::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_HELP};
}

void CUIEquipManage::Init(const Shared<CCharacterData>& character) {
    const bool master = m_ePresetType == PRESET_TYPE::PT_MASTER_LEAGUE;
    // Outside the master league this is the owned character itself, so the left panel shows its
    // live state; the master league works on a clone and leaves the owned one alone. The edited
    // character is a clone in both cases.
    m_OriginalCharacter = master ? character->Clone() : character;
    m_NewCharacter = m_OriginalCharacter->Clone();
    m_SelectItems.clear();
    if (master) PrepareMasterPreset();

    m_EquipPresetManagerItem->SetPresetData(m_CurrentPresetData);
    // The original gets neither a compared character nor a window, so its panel shows no
    // differences and no preset. The edited one below gets both.
    m_OriginalEquipInfo->SetData(m_OriginalCharacter, nullptr, Guard([this](int slot) { OnClickSlot(slot); }), nullptr,
                                 Guard([this] { OnEquipLockScrollRefresh(); }));
    m_NewEquipInfo->SetData(m_NewCharacter, m_OriginalCharacter, Guard([this](int slot) { OnClickSlot(slot); }),
                            Handle<CUIEquipManage>(this), Guard([this] { OnEquipLockScrollRefresh(); }));
    // SetData has just put both panels on their stats, so the flag and the two buttons are set to
    // match.
    m_bShowStat = true;
    Show(m_StatInfoButton, false);
    Show(m_SpecialInfoButton, true);

    // The group keeps every handler it is given, and the window is set up again on each opening.
    if (m_ToggleTabs.empty()) m_TabToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickSlot(index); }));
    // Filling this list also marks the handler as registered: the test above finds it non-empty on
    // the next opening.
    m_ToggleTabs = m_TabToggleGroup->GetNode()->GetComponentsInChildren<CUIToggle>(true);
    // The picks start as the worn items, so the list shows them as checked and a click on one
    // takes it off.
    if (!master) {
        for (const int64_t uid : m_OriginalCharacter->GetEquipUIDs())
            if (uid != 0) m_SelectItems.insert(uid);
    }
    m_EquipScrollView->OnClickAction = Guard([this](const CInventoryItem& entry) { OnClickItem(entry); });
    m_EquipScrollView->m_OnLongClickSlot = Guard([this](Shared<CItem> item) { OnLongClickSlot(item); });
    // Without the callback the cells fall back to the wearer noted on the item.
    m_EquipScrollView->m_IsMasterPresetEquipped =
        master ? std::function<bool(int64_t)>(Guard([this](int64_t uid) { return IsMasterPresetEquipped(uid); }))
               : nullptr;
    RefreshFilterMark();
    UpdatePresetName();
}

void CUIEquipManage::OnLongClickSlot(const Shared<CItem>& item) {
    if (!item) return;
    const auto popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    if (!popup) return;
    popup->Open(item, nullptr, false, true);
    popup->m_OnLockEquipItem = Guard([this] { OnEquipLockScrollRefresh(); });
}

void CUIEquipManage::OnEquipLockScrollRefresh() {
    m_EquipScrollView->UpdateCells();
    RefreshPanels();
}

void CUIEquipManage::OnOpen() {
    // In the guild's base the hall behind the window is blurred.
    if (CSceneManager::Instance().CurrentScene == SCENE_TYPE::GUILD_AGIT)
        if (const auto camera = CUIManager::Instance().GetLobbyCamera()) camera->SetBgBlurMode(true, 1.0f, 2, 1.0f);
    if (m_ePresetType == PRESET_TYPE::PT_MASTER_LEAGUE)
        OnClickSlot(0, true);
    else
        OnClickSlot(0);
}

// Shows the list for one slot. A plain click ends the preset mode, while edit mode leaves
// m_bSetPreset as it is.
void CUIEquipManage::OnClickSlot(int slot, bool editMode) {
    if (!m_OriginalCharacter || slot < 0 || slot >= SlotCount) return;
    if (!editMode) m_bSetPreset = false;
    // Leaving a loaded preset also discards the edits made under it: the clone is made anew from
    // the original and the recorded wearers are written back.
    if (!m_bSetPreset && m_CurrentPresetData && m_ePresetType == PRESET_TYPE::PT_NONE) {
        m_CurrentPresetData = nullptr;
        m_EquipPresetManagerItem->SetPresetData(nullptr);
        ResetNewCharacter();
    }
    ShowItemList();

    m_SelectItemSubType = SubTypeOfSlot(slot);
    // The sets differ from one kind of item to the next: a set chosen for another slot would match nothing here.
    m_FilterResult->ClearSetOptionFilter(m_SelectItemSubType);
    RefreshFilterMark();
    // The group's own handler is OnClickSlot, so a notifying change would call this method again
    // from within.
    m_TabToggleGroup->SetIsOnWithoutNotify(slot);
    InitList();
    // The wearers are noted before any click can change them. Repeating this on each slot change
    // is harmless, since Record keeps the first entry.
    for (const int64_t uid : m_SelectItems) {
        if (const auto item = CPlayer::ItemInventory().GetItem(uid)) Record(item);
    }
    UpdateButtonState();
}

void CUIEquipManage::ShowItemList() {
    Show(m_EquipListObject, true);
    Show(m_EquipListPresetButtonObject, true);
    m_EquipPresetManagerItem->Hide();
    UpdatePresetName();
}

// Lists the items of the chosen sub type that the original character can wear and that pass the
// filter.
void CUIEquipManage::InitList() {
    std::vector<Shared<CItem>> wearable;
    for (const auto& item : CPlayer::ItemInventory().FindItemsBySubType(m_SelectItemSubType)) {
        if (m_OriginalCharacter->IsEnableEquip(item)) wearable.push_back(item);
    }
    std::vector<CInventoryItem> entries;
    for (const auto& item : CFilterResult::GetFilterItemData(m_FilterResult, wearable))
        entries.push_back({.ItemUID = item->UID});
    Show(m_EmptyListObject, entries.empty());
    m_EquipScrollView->SetData(std::move(entries), true, true);
    // The selection is applied after SetData because it is stored as positions in the new data.
    RefreshSelection();
}

void CUIEquipManage::OnClickFilter() {
    CUIManager::Instance().GetUI<CUIFilterEquipmentPopup>()->Open(
        CUtilUI::GetItemSubTypeToPopupType(m_SelectItemSubType), m_FilterResult,
        Guard([this](Shared<CFilterResult> result) {
            // A null result keeps the filter as it was.
            if (result) m_FilterResult = result;
            RefreshFilterMark();
            // The popup may answer after ClearData has dropped the characters; InitList would then
            // follow a null pointer.
            if (m_OriginalCharacter) InitList();
        }));
}

void CUIEquipManage::RefreshFilterMark() { Show(m_FilterOnObject, m_FilterResult->IsFillteringNew()); }

void CUIEquipManage::ClearFilter() {
    m_FilterResult->Clear();
    Show(m_FilterOnObject, false);
}

void CUIEquipManage::RefreshSelection() { m_EquipScrollView->AddSelectedItem(m_SelectItems); }

void CUIEquipManage::Record(const Shared<CItem>& item) {
    // try_emplace never overwrites, so the first wearer seen stays. An item of hero 7 picked for
    // hero 5 is marked 5, and a second Record still leaves 7 in the dictionary.
    if (item) m_TempSelectItemDic.try_emplace(item->UID, item, item->CharacterUID);
}

void CUIEquipManage::RestoreOwner(const Shared<CItem>& item) {
    if (!item || item->UID == 0) return;
    const auto found = m_TempSelectItemDic.find(item->UID);
    const int64_t owner = found == m_TempSelectItemDic.end() ? 0 : found->second.second;
    // For an item that has just left the edited kit. If it belonged to the edited hero it now
    // counts as free, otherwise it returns to its recorded wearer: when editing hero 5, a recorded
    // 5 becomes 0 and a recorded 7 stays 7.
    item->CharacterUID = owner == m_OriginalCharacter->UID ? 0 : owner;
}

void CUIEquipManage::OnClickItem(const CInventoryItem& entry) {
    if (entry.ItemUID == 0) return;
    const auto item = CPlayer::ItemInventory().GetItem(entry.ItemUID);
    if (!item) return;
    // Presets leave the exclusive item out.
    if (item->ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE && m_CurrentPresetData) return;
    if (m_ePresetType == PRESET_TYPE::PT_MASTER_LEAGUE) return OnPickForMasterPreset(item);
    EquipItem(item);
}

// One click has three outcomes: it fills an empty slot, takes off the same item, or replaces
// another. The clone, the preset's UID for the slot, the picks and the wearer marks must change
// together, or the panel and the list would disagree.
void CUIEquipManage::EquipItem(const Shared<CItem>& item) {
    // Must come first, because the wearer is overwritten further down.
    Record(item);
    const ITEM_SUB_TYPE subType = item->ItemSubType();
    const size_t presetSlot = size_t(SlotOf(subType));
    const auto current = m_NewCharacter->GetEquipItem(subType);
    if (!current) {
        m_NewCharacter->Equip(item);
        if (m_CurrentPresetData) m_CurrentPresetData->m_EquipUIDs[presetSlot] = item->UID;
    } else if (current->UID == item->UID) {
        if (m_CurrentPresetData) m_CurrentPresetData->m_EquipUIDs[presetSlot] = 0;
        m_NewCharacter->UnEquip(current);
        RestoreOwner(CPlayer::ItemInventory().GetItem(item->UID));
    } else {
        m_NewCharacter->Equip(item);
        // The replaced item leaves the picks and gets its wearer back; otherwise the list would
        // check two items for one slot.
        m_SelectItems.erase(current->UID);
        RestoreOwner(CPlayer::ItemInventory().GetItem(current->UID));
        if (m_CurrentPresetData) m_CurrentPresetData->m_EquipUIDs[presetSlot] = item->UID;
    }
    m_NewEquipInfo->UpdateUI();

    // erase returns the number removed, so this works as a toggle. An item just taken off was
    // among the picks and is removed here; a new pick removes nothing, is added and gets the
    // hero's UID as a preview mark on the shared inventory item.
    if (m_SelectItems.erase(item->UID) == 0) {
        m_SelectItems.insert(item->UID);
        item->CharacterUID = m_NewCharacter->UID;
    }
    RefreshSelection();
    if (!m_bSetPreset) UpdatePresetName();
}

void CUIEquipManage::ResetNewCharacter() {
    // The preview marks are undone before the record is cleared, since it holds the only note of
    // the earlier wearers.
    for (auto& [uid, entry] : m_TempSelectItemDic) entry.first->CharacterUID = entry.second;
    m_TempSelectItemDic.clear();
    m_NewCharacter = m_OriginalCharacter->Clone();
    m_SelectItems.clear();
    for (const int64_t uid : m_NewCharacter->GetEquipUIDs())
        if (uid != 0) m_SelectItems.insert(uid);
    m_NewEquipInfo->SetData(m_NewCharacter, m_OriginalCharacter, Guard([this](int slot) { OnClickSlot(slot); }),
                            Handle<CUIEquipManage>(this), Guard([this] { OnEquipLockScrollRefresh(); }));
    // The panel starts again on its stats; it follows the other one instead.
    m_NewEquipInfo->ShowStatList(m_bShowStat);
}

void CUIEquipManage::OnClickChangeInfoButton() {
    m_bShowStat = !m_bShowStat;
    Show(m_StatInfoButton, !m_bShowStat);
    Show(m_SpecialInfoButton, m_bShowStat);
    // Only a panel that differs is switched, as the call is a toggle. It goes through
    // OnClickChangeInfo so that the effect list is filled as well.
    for (const auto& panel : {m_OriginalEquipInfo, m_NewEquipInfo})
        if (panel && panel->ShowsStatList() != m_bShowStat) panel->OnClickChangeInfo();
}

void CUIEquipManage::OnClickEquip() {
    if (!m_NewCharacter) return;
    EquipUIDs target = UIDsOf(m_NewCharacter);
    if (m_CurrentPresetData) {
        // Slots in which the clone wears nothing take the preset's UID, so items that the preset
        // names but the hero does not wear still reach the check.
        for (size_t slot = 0; slot < target.size(); ++slot)
            if (target[slot] == 0) target[slot] = m_CurrentPresetData->m_EquipUIDs[slot];
    }
    // The UID and the preset flag are captured by value, because the members may have changed or
    // become null by the time the answer arrives.
    const int64_t uid = m_OriginalCharacter->UID;
    const bool fromPreset = bool(m_CurrentPresetData);

    // The check asks about items worn by others, and the answer moves items from their wearers: both must see the
    // wearers that the server knows, not the marks of the picks. The record stays, so a later close still puts
    // everything back.
    for (auto& [itemUID, entry] : m_TempSelectItemDic) entry.first->CharacterUID = entry.second;
    CPlayer::ItemInventory().CheckChangePresetEquip(
        UIDsOf(m_OriginalCharacter), target, m_NewCharacter, fromPreset, Guard([this, uid, fromPreset] {
            // The hero is looked up again by UID, and nothing is done if it is no longer in the
            // inventory.
            const auto owned = CPlayer::CharacterInventory().GetCharacter(uid);
            if (!owned) return;
            const auto preset = m_CurrentPresetData;
            // The answer has moved the items already: the recorded owners are out of date.
            m_TempSelectItemDic.clear();
            m_OriginalCharacter = nullptr;
            m_NewCharacter = nullptr;
            Init(owned);
            if (fromPreset && preset) {
                OnChangePresetData(preset);
            } else {
                CUIManager::Instance().SimplePositiveMessage(GetML("SYS_EQUIP_CHANGEEQUIP"), {}, 2);
            }
            ClearInit(false);
        }));
}

void CUIEquipManage::ClearData() {
    m_PendingMasterEquipItem = nullptr;
    CExtension::SetActive(m_RegistrationNoticePopup, false);
    // The master league's kit is made of copies: the owned items keep their wearers throughout.
    if (m_NewCharacter && m_ePresetType == PRESET_TYPE::PT_NONE) {
        for (const auto& item : m_NewCharacter->GetEquipItems())
            if (const auto owned = CPlayer::ItemInventory().GetItem(item->UID)) owned->CharacterUID = 0;
    }
    if (m_OriginalCharacter && m_ePresetType == PRESET_TYPE::PT_NONE) {
        for (const auto& item : m_OriginalCharacter->GetEquipItems())
            if (const auto owned = CPlayer::ItemInventory().GetItem(item->UID))
                owned->CharacterUID = m_OriginalCharacter->UID;
    }
    for (auto& [uid, entry] : m_TempSelectItemDic) entry.first->CharacterUID = entry.second;
    m_TempSelectItemDic.clear();
    m_OriginalCharacter = nullptr;
    m_NewCharacter = nullptr;
}

void CUIEquipManage::ClearInit(bool close) {
    // The UID is read before ClearData drops the character, as it is needed to set the window up
    // again.
    const int64_t uid = m_OriginalCharacter ? m_OriginalCharacter->UID : 0;
    ClearData();
    if (close) {
        // The filter is cleared only when the window closes; a cancel starts the edit again with
        // the same filter.
        ClearFilter();
        CUIManager::Instance().Back();
        return;
    }
    if (const auto owned = CPlayer::CharacterInventory().GetCharacter(uid)) {
        Init(owned);
        OnClickSlot(0);
    }
}

// Cancel throws the edits away but keeps the window open on the same hero, back at slot 0.
void CUIEquipManage::OnClickCancel() { ClearInit(false); }

void CUIEquipManage::OnClickClose() { ClearInit(true); }

void CUIEquipManage::OnClose() {
    // However the window goes, the items touched here show their real wearers again.
    ClearData();
    ClearFilter();
}

void CUIEquipManage::Release() {
    m_EquipScrollView->Release();
    m_OriginalEquipInfo->Release();
    m_NewEquipInfo->Release();
    GetNode()->SetActive(false);
    m_SelectItems.clear();
    m_EquipPresetManagerItem->Release();
    m_CurrentPresetData = nullptr;
}

// One back step undoes one layer, the topmost first: the confirm popup, the registration notice,
// then the question about unsaved changes. Only when none applies does the base window handle the
// step.
bool CUIEquipManage::OnTopSubMenuBackStep() {
    if (m_EquipPresetManagerItem->IsShown() && m_PresetChangeConfirmPopup && m_PresetChangeConfirmPopup->IsShown()) {
        m_PresetChangeConfirmPopup->Hide();
        return true;
    }
    if (m_RegistrationNoticePopup && m_RegistrationNoticePopup->IsActive()) {
        OnClickRegistrationCancel();
        return true;
    }
    if (m_CurrentPresetData && m_CurrentPresetData->IsChangeEquip()) {
        // The flag keeps a repeated back key from opening a second box; the step still counts as
        // handled while the first one waits.
        if (!m_bAsking) Run(CoAskUnsaved());
        return true;
    }
    return CUIWindow::OnTopSubMenuBackStep();
}

bool CUIEquipManage::OnTopMenuBackStep() {
    ClearData();
    return true;
}

// The answers mean different things in the two modes. In the master league yes saves and leaves,
// and no leaves without saving; otherwise yes leaves and no stays.
Routine CUIEquipManage::CoAskUnsaved() {
    m_bAsking = true;
    const bool master = m_ePresetType == PRESET_TYPE::PT_MASTER_LEAGUE;
    const auto box = master ? CUIMessageBox::QuestionMessage(GetML("SYS_PVP_REALTIME_MASTER_PRESET_EXIT_MSG"))
                                  ->SetYes(GetML("SYS_PVP_TEAM_DEF_CANCEL_SAVE_BTN"))
                                  ->SetNo(GetML("SYS_PVP_TEAM_DEF_CANCEL_NO_SAVE_BTN"))
                            : CUIMessageBox::QuestionMessage(GetML("SYS_PRESET_TOOLTIP_004"));
    const bool yes = co_await box->ResultButton();
    m_bAsking = false;
    if (!master && !yes) co_return;
    if (master && yes && m_CurrentPresetData) {
        // A save that fails has been told by the connection; the window stays with the picks, and the back key
        // asks again.
        const auto preset = m_CurrentPresetData->Clone();
        // The same clone is sent and then stored, so picks changed during the wait cannot make the
        // stored preset differ from the one sent.
        if (!co_await CNetwork::Request(MasterSaveRequest(*preset))) co_return;
        StoreMasterPreset(preset);
    }
    // With the preset gone, OnTopSubMenuBackStep has no unsaved change left to ask about. The
    // wearers are restored before the window goes back.
    m_CurrentPresetData = nullptr;
    ClearData();
    CUIManager::Instance().Back();
}
