/*
 * Runs the window where the player puts together a party for one route, working on fresh level 1
 * copies of the owned characters. Opening clears the party and the filter, then draws the route's
 * details, the party slots and the list. A tap in the list or on a slot ends in the same toggle,
 * which changes the shared party, closes its gaps and redraws both views. The list view holds the
 * picked character ids by party place, and its cells ask it for their number. Characters are
 * matched by id throughout, since the copies share one UID and are made anew whenever the list is
 * rebuilt.
 */
#include "ui/monad_gate/monad_gate_party.h"

#include "base/format.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_info_lists.h"
#include "ui/monad_gate/monad_gate_artifact_setting.h"
#include "ui/monad_gate/monad_gate_routes.h"
#include "ui/thumbnails/character_thumbnail.h"

namespace {

/// Every copy shares it: the server knows the run's characters by their character id.
constexpr int64_t RunCopyUID = 99999996;

Handle<CMonadGateData> PartyGate() { return CDataManager::MonadGateData(); }

// Null inventory entries are dropped here, which AutoCandidates relies on: it reads each entry
// without a check.
CharacterList OwnedCharacters() {
    CharacterList owned;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (character) owned.push_back(character);
    return owned;
}

// Accepts a null entry, so a party with empty places can be searched directly.
bool SameCharacter(const Shared<CCharacterData>& entry, int id) { return entry && entry->ID() == id; }

}  // namespace

// Makes a new object on each call. Two copies of one character are therefore equal by id but not
// by pointer.
Shared<CCharacterData> MonadGateRules::RunCopy(const CCharacterData& owned) {
    CharacterSetup setup;
    setup.UID = RunCopyUID;
    setup.ID = owned.ID();
    setup.Level = 1;
    setup.Star = owned.Star();
    setup.SkillLevels = {1, 1, 1, 1};
    setup.CostumeID = owned.CostumeID;
    return MakeShared<CCharacterData>(setup);
}

// The size stays as it was, with the empty entries moved to the end: {A, null, C, null} becomes
// {A, C, null, null}, so C moves from the third place to the second.
void MonadGateRules::CompactParty(CharacterList& party) {
    std::ranges::stable_partition(party, [](const Shared<CCharacterData>& entry) { return bool(entry); });
}

// With 7 recommended and owned characters 3 (5 stars), 7 (3 stars) and 9 (5 stars), the result is
// 7, 3, 9. Entries must not be null.
CharacterList MonadGateRules::AutoCandidates(const CharacterList& owned, const std::vector<int>& recommended) {
    CharacterList candidates = owned;
    const auto isRecommended = [&](const Shared<CCharacterData>& character) {
        return std::ranges::find(recommended, character->ID()) != recommended.end();
    };
    std::ranges::stable_sort(candidates, [&](const auto& a, const auto& b) {
        // Stars decide only between two characters of the same kind. The order inside the
        // recommended list has no influence.
        if (isRecommended(a) != isRecommended(b)) return isRecommended(a);
        return a->BasicStar() > b->BasicStar();
    });
    return candidates;
}

// The list

void CUIMonadGateCharacterScrollCell::UpdateContent(const Shared<CCharacterData>& character) {
    // Stored before the null check, so an empty cell does not keep the former character's data.
    m_Data = character;
    if (!character) return;
    m_CharacterThumbnail->SetData(character);
    if (m_UseEvolution) m_CharacterThumbnail->SetEvolutionMoand(character->EvolutionLevel());
    UpdateSelection();
}

// Places count from 0 and -1 means not picked, so the character in place 2 shows the number 3. A
// cell without IsSelectFunc draws as not picked. Number and check mark exclude each other through
// m_UseOrderNumber.
void CUIMonadGateCharacterScrollCell::UpdateSelection() {
    const int order = IsSelectFunc ? IsSelectFunc(DataIndex) : -1;
    const bool selected = order != -1;
    m_CharacterThumbnail->SetSelectModeImage(selected);
    m_CharacterThumbnail->SetDim(selected);
    m_CharacterThumbnail->SetNumber(m_UseOrderNumber && selected, order + 1);
    m_CharacterThumbnail->SetCheck(!m_UseOrderNumber && selected);
}

void CUIMonadGateCharacterScrollview::SetSelectItems(const CharacterList* party) {
    m_SelectedCharacterIDList.clear();
    // An empty entry is kept as 0 so that an index in this list equals the place in the party. The
    // ids are a snapshot: after a change to the party this must be called again.
    if (party)
        for (const auto& entry : *party) m_SelectedCharacterIDList.push_back(entry ? entry->ID() : 0);
    UpdateCellsSelection();
}

void CUIMonadGateCharacterScrollview::InitializeCell(Handle<CUIReuseCell<Shared<CCharacterData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto character = dynamic_cast<CUIMonadGateCharacterScrollCell*>(cell.Get())) {
        // The function looks up the data and the picked ids at the time of the call, so it stays
        // right when the cell is reused for another index. With the ids {12, 40, 0, 0}, the cell
        // of character 40 gets 1.
        character->IsSelectFunc = Guard([this](int index) {
            if (index < 0 || size_t(index) >= m_CellData->size() || !m_CellData->at(size_t(index))) return -1;
            const int id = m_CellData->at(size_t(index))->ID();
            const auto found = std::ranges::find(m_SelectedCharacterIDList, id);
            return found == m_SelectedCharacterIDList.end() ? -1 : int(found - m_SelectedCharacterIDList.begin());
        });
    }
}

// The window

void CUIMonadGateCharacterSelectPopup::Open(Row<CMonadGateRouteTemplet> route) {
    // Must be set before the window opens, since UpdateUI fills the route's part from it.
    m_RouteTemplet = route;
    OpenUI();
}

TextHash CUIMonadGateCharacterSelectPopup::GetWindowNameID() {
    return Symbol::GetCustomHashCode("SYS_HERO_DEPLOYMENT");
}

void CUIMonadGateCharacterSelectPopup::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_STAMINA, TT_MONAD_GATE_ARTIFACT_ASSET_1,
                            TT_MONAD_GATE_ENHANCE_ASSET_1};
}

void CUIMonadGateCharacterSelectPopup::OnAwake() {
    // The list hands over its run copy, and that copy is what goes into the party.
    m_ScrollView->OnClickAction =
        Guard([this](const Shared<CCharacterData>& character) { OnClickCellItem(character); });
}

void CUIMonadGateCharacterSelectPopup::OnOpen() {
    InitData();
    UpdateUI();
}

void CUIMonadGateCharacterSelectPopup::InitData() {
    // Emptied in place, which keeps the four entries that the search for a free place counts on.
    std::ranges::fill(*m_SelectCharacterDataList, nullptr);
    m_ScrollView->SetSelectItems(nullptr);
    // Every opening starts from the unfiltered list.
    m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_MONAD);
}

void CUIMonadGateCharacterSelectPopup::SetFilterMark(bool filtering) {
    m_FilterOnObj->SetActive(filtering);
    m_FilterOffObj->SetActive(!filtering);
}

void CUIMonadGateCharacterSelectPopup::OnClickFilterButton() {
    const auto popup = CUIManager::Instance().GetUI<CUIFilterCharacterPopup>();
    if (!popup) return;
    popup->Open(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_MONAD, m_FilterResult,
                Guard([this](Shared<CFilterResult> result) {
                    // A null result keeps the former filter; the mark and the list are still
                    // redrawn from it.
                    if (result) m_FilterResult = std::move(result);
                    SetFilterMark(m_FilterResult->IsFillteringNew());
                    // The party is left alone, so a picked character that the new filter hides
                    // stays in its slot.
                    UpdateScroll();
                }));
}

void CUIMonadGateCharacterSelectPopup::OnClose() { m_MonsterScrollView->Release(); }

void CUIMonadGateCharacterSelectPopup::UpdateUI() {
    const auto gate = PartyGate();
    if (const auto grade = gate ? gate->GetCurrentGradeTemplet() : nullptr) {
        m_GateGradeDifficulty->SetText(GetML(grade->DepthName));
        m_GateGradeLevel->SetText(Format("{0}{1}~{2}", GetML("SYS_MONAD_GATE_ROUTE_RECOMMEND_LEVEL_INFO"),
                                         grade->DepthMonsterLevelMin, grade->DepthMonsterLevelMax));
    }
    // Without a route the grade texts above are still refreshed, and the rest of the window stays
    // as it was.
    if (!m_RouteTemplet) return;
    m_MonsterScrollView->SetData(RouteMonsters(m_RouteTemplet->UIMonsterRespawn));
    const auto& recommended = m_RouteTemplet->UIRecommandCharacterList;
    // Surplus slots are hidden and surplus recommendations dropped: with three slots and two ids,
    // the third slot goes off.
    for (size_t index = 0; index < m_RecommandCharcterSlot.size(); ++index) {
        const bool shown = index < recommended.size();
        m_RecommandCharcterSlot[index]->GetNode()->SetActive(shown);
        if (shown) m_RecommandCharcterSlot[index]->SetData(recommended[index], 0, 0, 0);
    }
    const auto colors = m_RouteTemplet->GetUIRouteInfoIconColorHexList();
    for (size_t index = 0; index < m_RouteInfos.size(); ++index) {
        // An icon needs its text, so the shorter of the two lists decides. The colour list may be
        // shorter still, and white fills in.
        const bool shown =
            index < m_RouteTemplet->UIRouteInfoIconList.size() && index < m_RouteTemplet->UIRouteInfoStringList.size();
        m_RouteInfos[index]->GetNode()->SetActive(shown);
        if (shown)
            m_RouteInfos[index]->SetInfo(m_RouteTemplet->UIRouteInfoIconList[index],
                                         m_RouteTemplet->UIRouteInfoStringList[index],
                                         index < colors.size() ? colors[index] : Color::FromRgb(0xFFFFFF));
    }
    m_GateRouteName->SetText(GetML(m_RouteTemplet->RouteName));
    // Matches the new filter that InitData has just made.
    SetFilterMark(false);
    SetSelectCharacterSlot();
    UpdateScroll();
    m_BuffToolTip->SetActive(false);
    const bool buff = !m_RouteTemplet->RouteBuffDesc.empty();
    m_BuffButton->SetActive(buff);
    if (buff) m_BuffText->SetText(GetML(m_RouteTemplet->RouteBuffDesc));
}

void CUIMonadGateCharacterSelectPopup::UpdateScroll() {
    CharacterList copies;
    // The filter runs on the owned characters and not on the copies, whose level and skills have
    // been reset.
    const CharacterList shown =
        m_FilterResult ? CFilterResult::GetFilterCharacterData(m_FilterResult, OwnedCharacters()) : OwnedCharacters();
    for (const auto& owned : shown)
        if (owned) copies.push_back(MonadGateRules::RunCopy(*owned));
    m_ScrollView->SetData(copies);
    // The new cell data needs the picks marked again. Matching by id lets the new copies take over
    // the numbers of the old ones.
    m_ScrollView->SetSelectItems(m_SelectCharacterDataList.Get());
}

int CUIMonadGateCharacterSelectPopup::FilledCount() const {
    return int(std::ranges::count_if(*m_SelectCharacterDataList, [](const auto& entry) { return bool(entry); }));
}

// Toggles a character. Tapping B in {A, B, C, null} leaves {A, C, null, null}, and C's number
// drops from 3 to 2. An added character takes the first free place.
void CUIMonadGateCharacterSelectPopup::OnClickCellItem(const Shared<CCharacterData>& character) {
    if (!character) return;
    CharacterList& party = *m_SelectCharacterDataList;
    const auto found =
        std::ranges::find_if(party, [&](const auto& entry) { return SameCharacter(entry, character->ID()); });
    // The argument may refer to this very entry when the call comes from OnClickCancleCellItem.
    // Clearing the entry then clears the argument too, so it must not be read after this.
    if (found != party.end()) {
        *found = nullptr;
    } else {
        // A full party ignores the tap. This check also guarantees that the search for a null
        // entry below finds one.
        if (FilledCount() >= std::min(int(m_SelectCharactersSlot.size()), int(party.size()))) return;
        // Tested before the character is placed, so a refusal leaves the party unchanged.
        if (CCharacterInventory::IsIncompatibleCharacterCombination(party, character))
            return CCharacterInventory::NotifyIncompatibleCharacters();
        *std::ranges::find(party, nullptr) = character;
    }
    MonadGateRules::CompactParty(party);
    m_ScrollView->SetSelectItems(&party);
    SetSelectCharacterSlot();
}

void CUIMonadGateCharacterSelectPopup::OnClickCancleCellItem(int slot) {
    const CharacterList& party = *m_SelectCharacterDataList;
    // The character is already in the party, so the click takes its removing branch. Empty places
    // and slots out of range do nothing.
    if (slot >= 0 && size_t(slot) < party.size() && party[size_t(slot)]) OnClickCellItem(party[size_t(slot)]);
}

void CUIMonadGateCharacterSelectPopup::OnClickSelectListCancle() {
    std::ranges::fill(*m_SelectCharacterDataList, nullptr);
    m_ScrollView->SetSelectItems(m_SelectCharacterDataList.Get());
    SetSelectCharacterSlot();
}

// Slot and party entry share one index, so the shown slots have no gaps as long as the party is
// compact.
void CUIMonadGateCharacterSelectPopup::SetSelectCharacterSlot() {
    const CharacterList& party = *m_SelectCharacterDataList;
    for (size_t index = 0; index < m_SelectCharactersSlot.size(); ++index) {
        const bool filled = index < party.size() && party[index];
        m_SelectCharactersSlot[index]->GetNode()->SetActive(filled);
        if (filled) m_SelectCharactersSlot[index]->SetData(party[index]);
    }
}

void CUIMonadGateCharacterSelectPopup::OnClickAutoSettingButton() {
    if (!m_RouteTemplet) return;
    CharacterList& party = *m_SelectCharacterDataList;
    // The automatic choice replaces the party. Earlier picks are cleared first so that they
    // neither take places nor count in the compatibility test.
    std::ranges::fill(party, nullptr);
    const int most = std::min(int(m_SelectCharactersSlot.size()), int(party.size()));
    size_t next = 0;
    for (const auto& candidate :
         MonadGateRules::AutoCandidates(OwnedCharacters(), m_RouteTemplet->UIRecommandCharacterList)) {
        if (int(next) >= most) break;
        const auto& shown = *m_ScrollView->CellData();
        const auto copy =
            std::ranges::find_if(shown, [&](const auto& entry) { return SameCharacter(entry, candidate->ID()); });
        // The party takes the list's own copies, so a character hidden by the filter is passed
        // over.
        if (copy == shown.end()) continue;
        // Tested against those placed so far. If Y does not go with X, the order X, Y, Z gives the
        // party X, Z.
        if (CCharacterInventory::IsIncompatibleCharacterCombination(party, *copy)) continue;
        // The place advances only when one is filled, so the party needs no compacting afterwards.
        party[next++] = *copy;
    }
    m_ScrollView->SetSelectItems(&party);
    SetSelectCharacterSlot();
}

void CUIMonadGateCharacterSelectPopup::OnClickRelicsSetting() {
    // One character is enough to go on; a full party is not required.
    if (FilledCount() == 0) {
        CUIMessageBox::NotifyMessage(GetML("SYS_MONAD_GATE_ROUTE_MY_TEAMSET_DESC"));
        return;
    }
    if (CCharacterInventory::IsIncompatibleCharacterCombination(*m_SelectCharacterDataList))
        return CCharacterInventory::NotifyIncompatibleCharacters();
    // Hands over the shared party list itself and not a copy of it.
    CUIManager::Instance().GetUI<CUIMonadGateArtifactSettingPopup>()->Open(m_SelectCharacterDataList, m_RouteTemplet);
}

bool CUIMonadGateCharacterSelectPopup::OnTopMenuBackStep() {
    // An open tooltip uses up the first step back; the next one leaves the window.
    if (m_BuffToolTip->IsActive()) {
        m_BuffToolTip->SetActive(false);
        return false;
    }
    // Back leads to the routes once: the move is the whole of the step, and the window manager's own step would
    // leave them again.
    CUIManager::MoveWindow(MENU_STATE::MONADGATE_ROUTESELELCT);
    return false;
}
