/*
 * Runs the room where heroes are placed in slots to share its level, and the slots themselves.
 * OnEnter maps slots by id, then RefreshAllSlots draws them from the open slot count and the
 * room's records. A tap leads by the slot's state to a removal, or to a list of heroes who may
 * enter. The selected marker links tap and choice: OnSelectCharacter finds its target by it.
 * Insertion and removal ask first, send a request, then redraw all slots from the records.
 */
#include "ui/growth/character_synchro.h"

#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "features/home_base/facility_manager.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/synchro.h"
#include "player/messages/synchro_messages.h"
#include "player/player.h"
#include "scenes/agit_scene.h"
#include "ui/display/filter_options.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_list_scroll_view.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>

namespace {

/// A hero above this level would lose levels in the room, so it cannot go in.
constexpr int SynchroLevelCap = 100;

/// What the slot shows at once after a removal, until the server's answer gives the real end.
constexpr double RemovalCoolDownHours = 11;

// The one clock for cooldowns: ends are compared with it, and a removal's provisional end is
// counted from it.
DateTime Now() { return CPlayer::ServerTime_RealTime(); }

}  // namespace

// The slot

Row<CSynchroTemplet> CUISynchroSlot::Templet() const {
    // Uses the row stored by SetCoolDown and looks it up by id while none is stored.
    return m_Templet ? m_Templet : GrowthTables::Instance().GetSynchoTemplet(m_SlotTableID);
}

// The marker's own visibility is the selection state; there is no separate flag to keep in step.
bool CUISynchroSlot::IsSelected() const { return m_Selected->IsActive(); }

// A seated hero rules out a cooldown, so an old m_Available left from before the hero came in does
// no harm.
bool CUISynchroSlot::IsCoolingDown() const { return m_OpenSlot && m_CharID == 0 && m_Available > Now(); }

// Shows one of the three state nodes, or none when given an empty handle, as SetData does. It also
// hides thumbnail and name, so a caller that wants them has to switch them on afterwards.
void CUISynchroSlot::ShowOnly(const Handle<Node>& state) {
    for (const Handle<Node>& each : {m_EmptySlot, m_LockedSlot, m_CoolDownSlot}) each->SetActive(each == state);
    m_Thumbnail->GetNode()->SetActive(false);
    m_NameText->SetText({});
    m_NameText->GetNode()->SetActive(false);
}

void CUISynchroSlot::SetLock() {
    m_OpenSlot = false;
    m_CharID = 0;
    ShowOnly(m_LockedSlot);
}

// Also serves to show an open, empty slot: an end that is not in the future selects the empty
// state. RefreshAllSlots uses this by passing the present time.
void CUISynchroSlot::SetCoolDown(DateTime available) {
    m_Templet = GrowthTables::Instance().GetSynchoTemplet(m_SlotTableID);
    m_OpenSlot = true;
    m_CharID = 0;
    m_Available = available;
    // Forgetting the last text makes the next Update write the remaining time afresh.
    m_ShownRemain.clear();
    const bool cooling = available > Now();
    ShowOnly(cooling ? m_CoolDownSlot : m_EmptySlot);
    m_TextCoolDown->SetText(cooling ? CUtilUI::GetRemainTimeText(available) : std::string());
}

void CUISynchroSlot::SetData(int characterID) {
    const auto character = CPlayer::CharacterInventory().GetCharacterByID(characterID);
    // A hero the player does not have leaves the slot empty instead of showing a blank card.
    if (!character) return SetEmpty();
    m_OpenSlot = true;
    m_CharID = characterID;
    ShowOnly({});
    m_Thumbnail->GetNode()->SetActive(true);
    m_Thumbnail->SetLongData(character);
    m_Thumbnail->SetLock(false);
    m_Thumbnail->SetVisbleLevel(true);
    m_Thumbnail->SetSynchroEffect();
    m_NameText->SetText(character->Name());
    m_NameText->GetNode()->SetActive(true);
    m_Selected->SetActive(false);
}

void CUISynchroSlot::SelectSlot(bool selected) { m_Selected->SetActive(selected); }

// Acts only while the cooldown node is visible. Once the end is reached the slot turns empty by
// itself, without asking the server, and the text is set only when its wording has changed.
void CUISynchroSlot::Update() {
    if (!m_CoolDownSlot->IsActive()) return;
    if (m_Available <= Now()) return SetEmpty();
    std::string remain = CUtilUI::GetRemainTimeText(m_Available);
    if (remain == m_ShownRemain) return;
    m_ShownRemain = remain;
    m_TextCoolDown->SetText(std::move(remain));
}

// The window

TextHash CUICharacterSynchro::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_SYNCHRO"); }

void CUICharacterSynchro::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_FACILITY, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE};
}

void CUICharacterSynchro::OnOpen() {
    // One slot takes one hero, so a single pick is enough to go on to the question.
    m_ScrollView->MultiSelect = false;
    m_ScrollView->OnClickAction = Guard([this](const int64_t& uid) { OnSelectCharacter(uid); });
}

void CUICharacterSynchro::OnEnter() {
    CUIWindow::OnEnter();
    Interactable(true);
    // The template gives each slot its id; the first slot of an id answers for it.
    m_SlotsDic.clear();
    for (const auto& slot : m_slots) m_SlotsDic.try_emplace(slot->SlotTableID(), slot);
    // Needs the map filled above, because the room's records are matched to slots by id.
    SetPage();
    HidePickCharacterList();
}

void CUICharacterSynchro::SetPage() {
    m_DetailSynchro->SetText(GetML("SYS_SYNCHRO_CHARACTER_LEVEL", CSynchroData::SynchroLevel()) + " / " +
                             GetML("SYS_SYNCHRO_CHARACTER_SKILL_LEVEL", int(CSynchroData::SynchroSkillLevel())));
    RefreshAllSlots();
}

Handle<CUISynchroSlot> CUICharacterSynchro::SlotByID(int id) const {
    const auto found = m_SlotsDic.find(id);
    return found != m_SlotsDic.end() ? found->second : Handle<CUISynchroSlot>();
}

// Works in two passes. The slot count first sets a base state: with 3 open of 5, slots 0 to 2 are
// empty and 3 and 4 locked. The room's records then overwrite the slots they name, so a record has
// the last word.
void CUICharacterSynchro::RefreshAllSlots() {
    const int open = CFacilityManager::SynchroUpgrade().SlotCount();
    for (size_t index = 0; index < m_slots.size(); ++index) {
        if (int(index) < open)
            m_slots[index]->SetCoolDown(Now());
        else
            m_slots[index]->SetLock();
    }
    const auto room = CDataManager::SynchroData();
    // Without room data the base state from the first pass stays.
    if (!room) return;
    for (const WSSynchroData& entry : room->m_SynchroList) {
        const auto slot = SlotByID(entry.ID);
        if (!slot) continue;
        if (entry.CharUID == 0) {
            // A record without a hero holds the end of its cooldown. A time that cannot be parsed
            // becomes the earliest date, which lies in the past, so the slot shows as empty.
            slot->SetCoolDown(DateTime::Parse(entry.coolTime).value_or(DateTime::Min()));
        } else if (const auto hero = CPlayer::CharacterInventory().GetCharacter(entry.CharUID)) {
            slot->SetData(hero->ID());
        } else {
            slot->SetEmpty();
        }
    }
}

void CUICharacterSynchro::OnClickSlot(int index) {
    if (index < 0 || size_t(index) >= m_slots.size()) return;
    // Clearing every marker first keeps at most one slot selected. A locked or cooling slot then
    // returns with none selected.
    for (const auto& slot : m_slots) slot->SelectSlot(false);
    const auto& slot = m_slots[size_t(index)];
    if (slot->IsLocked()) return;
    if (slot->CharID() != 0) {
        Run(CoRemove(index));
        return;
    }
    if (slot->IsCoolingDown()) return;
    // The slot has to be marked before a hero can be picked, since OnSelectCharacter ignores a
    // pick when no slot is selected.
    slot->SelectSlot(true);
    ShowPickCharacterList(*slot);
}

void CUICharacterSynchro::OnClickFacility() {
    // In the home base the room's tree opens at once; elsewhere the way leads there first.
    if (const Handle<CAgitScene> scene = CAgitScene::Instance())
        scene->OpenFacilityMain(FACILITY_CATEGORY_TYPE::FCT_SYNCHRO);
    else
        CUIManager::MoveWindow(MENU_STATE::FACILITY);
}

std::vector<int64_t> CUICharacterSynchro::Candidates(const CSynchroTemplet& slot, CUIEnums::FILTER_SORT_ORDER order) {
    // A hero whose record already sits in the room stays out, in any copy.
    std::vector<int> seated;
    if (const auto room = CDataManager::SynchroData()) {
        for (const WSSynchroData& entry : room->m_SynchroList)
            if (const auto hero = CPlayer::CharacterInventory().GetCharacter(entry.CharUID))
                seated.push_back(hero->ID());
    }
    auto heroes = CPlayer::CharacterInventory().Datas.Values();
    // Drops heroes that have been fused, that are already seated, or whose basic star or race the
    // slot does not list. An empty star or race list therefore admits nobody.
    std::erase_if(heroes, [&](const Shared<CCharacterData>& hero) {
        return !hero || hero->FusionLevel != 0 || std::ranges::count(seated, hero->ID()) > 0 ||
               std::ranges::count(slot.BasicStarList, int(hero->BasicStar())) == 0 ||
               std::ranges::count(slot.RaceList, hero->Race()) == 0;
    });
    // Heroes with equal sort keys keep the order in which the inventory returned them.
    std::ranges::stable_sort(
        heroes, {}, [order](const Shared<CCharacterData>& hero) { return CUtilUI::GetFilterSort(*hero, order); });
    std::vector<int64_t> uids;
    for (const auto& hero : heroes) uids.push_back(hero->UID);
    return uids;
}

// The list and the facility button trade places, and HidePickCharacterList swaps them back. A slot
// without a template leaves the view as it was.
void CUICharacterSynchro::ShowPickCharacterList(const CUISynchroSlot& slot) {
    const auto templet = slot.Templet();
    if (!templet) return;
    m_FacilityButton->SetActive(false);
    m_PickRoot->SetActive(true);
    m_ScrollView->ClearSelectedCharacter();
    m_ScrollView->SetData(Candidates(*templet, m_FilterResult->SortOrder.first), false, true);
}

void CUICharacterSynchro::HidePickCharacterList() {
    m_PickRoot->SetActive(false);
    m_FacilityButton->SetActive(true);
}

// Colours the room's level by what it means for the hero. With the room at 80, a hero at 60 sees a
// blue 80, one at 90 a red 80, and one at 80 plain text.
std::string CUICharacterSynchro::SynchroLevelText(int characterLevel) const {
    const int level = CSynchroData::SynchroLevel();
    if (level == characterLevel) return std::to_string(level);
    const Color& color = characterLevel < level ? m_colorBlue : m_colorRed;
    return Format("<color=#{0}>{1}</color>", color.ToHexRgb(), level);
}

void CUICharacterSynchro::OnSelectCharacter(int64_t uid) {
    const auto target = std::ranges::find_if(m_slots, [](const auto& slot) { return slot->IsSelected(); });
    if (target == m_slots.end()) return;
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
    if (!character) return;
    // A hero at exactly 100 may enter; 101 is refused with a message, and the list stays open for
    // another pick.
    if (character->Level() > SynchroLevelCap) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_POPUP_CHARACTER_MAX_LEVEL_WARNNING_DESC"), 2);
        return;
    }
    // Passes the slot's index and the hero's UID, plain values that stay usable while the routine
    // waits.
    Run(CoInsert(int(target - m_slots.begin()), uid));
}

Routine CUICharacterSynchro::CoInsert(int index, int64_t uid) {
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
    if (!character) co_return;
    HidePickCharacterList();
    const std::string message = GetML("SYS_SYNCHRO_CONFRIM_MSG", character->Name(), int(character->Level()),
                                      SynchroLevelText(character->Level()), int(CSynchroData::SynchroSkillLevel()));
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_SYNCHRO_CONFIRM"), message)->ResultButton()) {
        // Declining acts like a new tap on the slot: if it is still empty, it is marked again and
        // the list comes back.
        OnClickSlot(index);
        co_return;
    }
    CWebREQ_SynchroEnchant request;
    request.ID = m_slots.at(size_t(index))->SlotTableID();
    request.CharUID = std::to_string(uid);
    co_await CNetwork::Request(std::move(request));
    m_slots.at(size_t(index))->SetData(character->ID());
    // The slot was filled directly above; this redraw then lets the room's records decide what
    // every slot shows.
    RefreshAllSlots();
}

Routine CUICharacterSynchro::CoRemove(int index) {
    // A copy of the handle, so the routine keeps the same slot across its waits.
    const auto slot = m_slots.at(size_t(index));
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_SYNCHRO_CANCEL"), GetML("SYS_SYNCHRO_COOL_MSG"))
             ->ResultButton())
        co_return;
    // Set before the request goes out, so a tap during the wait meets a cooling slot and
    // OnClickSlot turns it away. A removal at 08:00 first shows an end at 19:00, until the refresh
    // below draws from the records.
    slot->SetCoolDown(Now().AddHours(RemovalCoolDownHours));
    CWebREQ_SynchroRemove request;
    request.ID = slot->SlotTableID();
    co_await CNetwork::Request(std::move(request));
    RefreshAllSlots();
}
