/*
 * Lets the player pick saved artifacts for a route within the coins held, then sends the route
 * start. UpdateUI wraps each offered row in a shared data object, which the list cell and, once
 * chosen, a slot both point to, so a flag set on it reaches both. The callbacks wired in OnAwake
 * lead to OnClickSelectArtifact and OnClickCancelSelection, which maintain
 * m_SelectArtifactActiveList, the taken slots in order of choice. The price, the tooltip and the
 * request are worked out from that list. A slot counts as free while its node is inactive,
 * whatever data it still holds.
 */
#include "ui/monad_gate/monad_gate_artifact_setting.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/display/asset_names.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_lobby.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"

namespace {

constexpr std::string_view LastStartKey = "MonadGateArtifactSetting_{0}";
constexpr std::string_view LastStartFormat = "yyyy-MM-ddTHH:mm:ss.fffZ";

Handle<CMonadGateData> SettingGate() { return CDataManager::MonadGateData(); }

// Falls back to a default ASSET_TYPE without gate data or a current theme, so UpdateUI can fill
// its cells either way.
ASSET_TYPE ArtifactCurrency() {
    const auto gate = SettingGate();
    const auto theme = gate ? gate->GetCurrentThemeTemplet() : nullptr;
    return theme ? theme->MonadGateAsset_01 : ASSET_TYPE{};
}

// Without gate data the balance reads as 0, so OnClickSelectArtifact then refuses any artifact
// that has a price.
int64_t HeldCoins() {
    const auto gate = SettingGate();
    return gate ? gate->GetMonadGateAssetArtifactCount() : 0;
}

}  // namespace

// With a level costing 30 chosen and another level of its group costing 50 tapped, the result is
// 80, although just 50 remains in use after the swap. Empty rows in the choice add nothing.
int64_t MonadGateRules::ArtifactBudget(const std::vector<Row<CMonadGateArtifactTemplet>>& chosen,
                                       const CMonadGateArtifactTemplet& added) {
    // The level of the same group that the new one replaces is still counted: the choice must afford both.
    int64_t total = added.ArtifactPrice;
    for (const auto& artifact : chosen)
        if (artifact) total += artifact->ArtifactPrice;
    return total;
}

// The icon

void CUIMonadGateArtifactIcon::SetData(Row<CMonadGateArtifactTemplet> artifact) {
    // An empty row leaves the icon showing whatever it showed before.
    if (!artifact) return;
    m_Level->SetText(Format("Lv.{0}", artifact->ArtifactLevel));
    m_ArtifactIcon->GetNode()->SetActive(true);
    m_ArtifactIcon->SetSprite(
        CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, artifact->ArtifactImage));
    m_Frame->SetColor(CUICommonSprites::GetColor(artifact->ArtifactGrade));
    if (m_RouteIcon)
        m_RouteIcon->SetSprite(
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, artifact->IconName));
    // A template may give each grade a ground of its own.
    for (size_t grade = 0; grade < m_BGs.size(); ++grade)
        m_BGs[grade]->SetActive(int(grade) == int(artifact->ArtifactGrade));
}

// Clearing the handle after the return makes a second call harmless: the thumbnail cannot go back
// to the pool twice.
void CUIMonadGateArtifactIcon::Relealse() {
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = {};
}

void CUIMonadGateArtifactIcon::SetChosen(bool chosen) {
    m_CheckObj->SetActive(chosen);
    m_DimObj->SetActive(chosen);
}

// A cell or a slot

void CUIMonadGateArtifactSettingScrollCell::UpdateContent(const Shared<CUIMonadGateArtifactSettingData>& data) {
    // Stored even when null, so that GetPrice and GetArtifactID answer 0 for a cell without data
    // instead of reporting its previous artifact.
    m_Data = data;
    if (!data) return;
    m_Icon->SetData(data->m_Templete);
    // A cell with m_NoneSelect set stops at the picture: it gets no currency, price, check, dim or
    // line.
    if (m_NoneSelect) return;
    if (m_ArtifactIcon) m_ArtifactIcon->SetSprite(CUICommonSprites::GetIcon(data->m_Type));
    if (m_Count) m_Count->SetText(CExtension::ToCurrency(GetPrice()));
    m_Icon->SetChosen(data->m_IsSettingRelics);
    UpdateSelection();
}

// Asks the list for the artifact's place among the chosen ones. Any answer but -1 draws the line,
// and a cell that was given no IsSelectFunc counts as not chosen.
void CUIMonadGateArtifactSettingScrollCell::UpdateSelection() {
    // Chosen artifacts carry the line as well, where the template gives the icon one; the slots show no marks.
    const bool chosen = !m_NoneSelect && IsSelectFunc && IsSelectFunc(DataIndex) != -1;
    m_Icon->LineObj(chosen);
}

void CUIMonadGateArtifactSettingScrollCell::Release() { m_Icon->Relealse(); }

void CUIMonadGateArtifactSettingScrollCell::OnClickCancel() {
    if (const auto cancel = CancelSelection; cancel && m_Data) cancel(m_Data);
}

// The list

void CUIMonadGateArtifactSettingScrollView::SetSelectItem(
    const std::vector<Handle<CUIMonadGateArtifactSettingScrollCell>>& slots) {
    // Rebuilt from scratch on each call, so the ids match the slots passed in, and an empty vector
    // clears the selection. The cells are refreshed last because they look themselves up in this
    // list.
    m_SelectedArtifactIDList.clear();
    for (const auto& slot : slots) m_SelectedArtifactIDList.push_back(slot ? slot->GetArtifactID() : 0);
    UpdateCellsSelection();
}

void CUIMonadGateArtifactSettingScrollView::InitializeCell(
    Handle<CUIReuseCell<Shared<CUIMonadGateArtifactSettingData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto artifact = dynamic_cast<CUIMonadGateArtifactSettingScrollCell*>(cell.Get())) {
        // The index is checked against the current data, and an index out of range or an empty
        // entry gives -1. With chosen ids {12, 7}, the cell of artifact 7 gets 1 and the cell of
        // artifact 9 gets -1.
        artifact->IsSelectFunc = Guard([this](int index) {
            if (index < 0 || size_t(index) >= m_CellData->size() || !m_CellData->at(size_t(index))) return -1;
            const int id = m_CellData->at(size_t(index))->GetArtifactID();
            const auto found = std::ranges::find(m_SelectedArtifactIDList, id);
            return found == m_SelectedArtifactIDList.end() ? -1 : int(found - m_SelectedArtifactIDList.begin());
        });
    }
}

// The window

void CUIMonadGateArtifactSettingPopup::Open(Shared<CharacterList> party, Row<CMonadGateRouteTemplet> route) {
    // Party and route are stored before OpenUI, because UpdateUI reads both when the window opens.
    m_SelectCharacterList = std::move(party);
    m_RouteTemplet = route;
    OpenUI();
}

TextHash CUIMonadGateArtifactSettingPopup::GetWindowNameID() {
    return Symbol::GetCustomHashCode("SYS_MONAD_GATE_ARTIFACT_SETTING");
}

void CUIMonadGateArtifactSettingPopup::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_STAMINA, TT_MONAD_GATE_ARTIFACT_ASSET_1};
}

void CUIMonadGateArtifactSettingPopup::OnAwake() {
    // Tapping an entry of the list chooses it or takes it back; the slots can just cancel. Both
    // ways end in the same cancel code, so flag, slot and price are undone alike.
    m_ScrollView->OnClickAction =
        Guard([this](const Shared<CUIMonadGateArtifactSettingData>& data) { OnClickSelectArtifact(data); });
    for (const auto& slot : m_SelectArtifactList)
        slot->CancelSelection =
            Guard([this](const Shared<CUIMonadGateArtifactSettingData>& data) { OnClickCancelSelection(data); });
}

void CUIMonadGateArtifactSettingPopup::OnOpen() { UpdateUI(); }

// Nothing chosen outlives the popup: each opening offers the saved artifacts afresh, with none taken.
void CUIMonadGateArtifactSettingPopup::UpdateUI() {
    m_ToolTIpObj->SetActive(false);
    m_EnterPopupObj->SetActive(false);
    const auto gate = SettingGate();
    std::vector<Shared<CUIMonadGateArtifactSettingData>> offered;
    if (gate) {
        for (const auto& artifact : gate->GetFilterOwnedArtifacts()) {
            // A new object for each opening starts with m_IsSettingRelics false, which is how
            // earlier choices are dropped.
            auto data = MakeShared<CUIMonadGateArtifactSettingData>();
            data->m_Templete = artifact;
            data->m_Type = ArtifactCurrency();
            offered.push_back(data);
        }
    }
    m_ScrollView->SetData(offered);
    m_SelectArtifactActiveList.clear();
    // Hiding the slots is what frees them: OnClickSelectArtifact takes the first slot whose node
    // is inactive.
    for (const auto& slot : m_SelectArtifactList) slot->GetNode()->SetActive(false);
    m_ScrollView->SetSelectItem(m_SelectArtifactActiveList);
    m_NoneArtifactDescObj->SetActive(offered.empty());
    UpdateArtifactDesc(nullptr);
    UpdateArtifactPrice();
    // Stands in for a missing party. It is a named local because the reference below must not
    // outlive it.
    const CharacterList empty;
    const CharacterList& party = m_SelectCharacterList ? *m_SelectCharacterList : empty;
    for (size_t index = 0; index < m_SelectCharactersSlot.size(); ++index) {
        // Places past the end of the party and empty places within it both hide their thumbnail.
        const bool filled = index < party.size() && party[index];
        m_SelectCharactersSlot[index]->GetNode()->SetActive(filled);
        if (filled) m_SelectCharactersSlot[index]->SetData(party[index]);
    }
    UpdateStaminaUI();
}

void CUIMonadGateArtifactSettingPopup::Release() {
    m_ScrollView->Release();
    for (const auto& slot : m_SelectArtifactList) slot->Release();
}

// Keeps the order of choice. OnClickSelectArtifact refuses data without a row, so the entries it
// put into the slots have rows to read.
std::vector<Row<CMonadGateArtifactTemplet>> CUIMonadGateArtifactSettingPopup::Chosen() const {
    std::vector<Row<CMonadGateArtifactTemplet>> chosen;
    for (const auto& slot : m_SelectArtifactActiveList)
        if (slot->GetData()) chosen.push_back(slot->GetData()->m_Templete);
    return chosen;
}

// Adds up what the taken slots cost now, unlike the budget check, which also counts a level about
// to be replaced. Slots priced 30 and 50 with 200 coins held read "80 / 200".
void CUIMonadGateArtifactSettingPopup::UpdateArtifactPrice() {
    int64_t total = 0;
    for (const auto& slot : m_SelectArtifactActiveList)
        if (slot->GetNode()->IsActive()) total += slot->GetPrice();
    m_UseArtifactPrice->SetText(Format("{0} / {1}", total, HeldCoins()));
}

// A route that needs 20 reads "-20", coloured by whether the player has that much; without a route
// the cost counts as 0.
void CUIMonadGateArtifactSettingPopup::UpdateStaminaUI() {
    const int stamina = m_RouteTemplet ? m_RouteTemplet->RequireStaminaValue : 0;
    m_StaminaPrice->SetText(Format("-{0}", stamina));
    m_StaminaPrice->SetColor(
        CUtilUI::GetAssetValueColor(CPlayer::IsEnoughTicket(TICKET_TYPE::TICKET_STAMINA, stamina)));
}

void CUIMonadGateArtifactSettingPopup::UpdateArtifactDesc(const Shared<CUIMonadGateArtifactSettingData>& data) {
    // The placeholder stands for no data at all. Data without a row hides the placeholder and the
    // name alike, and shows no lines.
    m_NoneArtifactStatDescObj->SetActive(!data);
    for (const auto& line : m_SelectArtifactDescList) line->GetNode()->SetActive(false);
    m_SelectArtifactName->GetNode()->SetActive(data && data->m_Templete);
    if (!data || !data->m_Templete) return;
    const auto& artifact = *data->m_Templete;
    m_SelectArtifactName->SetText(GetML(artifact.NameID));
    const auto group = MonadGateTables::Instance()
                           .GetMonadGateArtifactsByGroupIDList(artifact.ID)
                           .value_or(RowList<CMonadGateArtifactTemplet>());
    // Stops at the shorter of the two lists: spare lines stay hidden from the reset above, and
    // levels beyond the last line are not shown.
    for (size_t index = 0; index < m_SelectArtifactDescList.size() && index < group.size(); ++index) {
        const auto& level = *group[index];
        // The artifact's own level is drawn in solid grey and the others in a translucent one. For
        // a Lv.2 artifact among three levels, the second line stands out from the first and third.
        const char* shape = level.ArtifactLevel == artifact.ArtifactLevel ? "<color=#505050>Lv.{0} : {1}</color>"
                                                                          : "<color=#7b8087CC>Lv.{0} : {1}</color>";
        m_SelectArtifactDescList[index]->GetNode()->SetActive(true);
        m_SelectArtifactDescList[index]->SetText(Format(shape, level.ArtifactLevel, GetML(level.DescID)));
    }
}

// Call this after the flags and the active list have changed: the cells redraw from the flags, and
// the price is summed from the list.
void CUIMonadGateArtifactSettingPopup::UpdateMarks() {
    m_ScrollView->UpdateCells();
    UpdateArtifactPrice();
}

void CUIMonadGateArtifactSettingPopup::OnClickSelectArtifact(const Shared<CUIMonadGateArtifactSettingData>& data) {
    if (!data || !data->m_Templete) return;
    // Artifacts are matched by id, so tapping a chosen one again takes it back. Its description is
    // still shown at the end.
    const auto held = std::ranges::find_if(
        m_SelectArtifactActiveList, [&](const auto& slot) { return slot->GetArtifactID() == data->GetArtifactID(); });
    if (held != m_SelectArtifactActiveList.end()) {
        OnClickCancelSelection((*held)->GetData());
    } else {
        // Holding exactly the budget is enough. The check comes before any change, so a refusal
        // leaves the present choice as it was.
        if (HeldCoins() < MonadGateRules::ArtifactBudget(Chosen(), *data->m_Templete)) {
            CUIMessageBox::NotifyMessage(GetML("SYS_EXPLORATION_EVENT_ASSET_ERROR"));
            return;
        }
        // One artifact a group: a level of one already chosen takes its slot.
        Handle<CUIMonadGateArtifactSettingScrollCell> slot;
        const auto sameGroup = std::ranges::find_if(m_SelectArtifactActiveList, [&](const auto& chosen) {
            return chosen->GetData() && chosen->GetData()->m_Templete &&
                   chosen->GetData()->m_Templete->ArtifactGroupID == data->m_Templete->ArtifactGroupID;
        });
        if (sameGroup != m_SelectArtifactActiveList.end()) {
            // The slot is copied out first, because the cancel erases from the active list and
            // makes sameGroup invalid. The cancel also hides the slot, which is shown again below.
            // The new level joins at the end: with A1 and B1 chosen, tapping A2 leaves B1, A2.
            slot = *sameGroup;
            OnClickCancelSelection(slot->GetData());
        } else {
            const auto free = std::ranges::find_if(
                m_SelectArtifactList, [](const auto& candidate) { return !candidate->GetNode()->IsActive(); });
            // With every slot taken the tap does nothing; no flag or list has been touched yet.
            if (free == m_SelectArtifactList.end()) return;
            slot = *free;
        }
        // Set before UpdateContent, which passes the flag on to the icon's marks.
        data->m_IsSettingRelics = true;
        slot->GetNode()->SetActive(true);
        slot->UpdateContent(data);
        m_SelectArtifactActiveList.push_back(slot);
    }
    UpdateMarks();
    m_ScrollView->SetSelectItem(m_SelectArtifactActiveList);
    UpdateArtifactDesc(data);
}

// Data that is null or not among the chosen ones is ignored, so a repeated cancel changes nothing.
// The slot keeps its old data after this; the hidden node and the erased entry are what mark it
// free.
void CUIMonadGateArtifactSettingPopup::OnClickCancelSelection(const Shared<CUIMonadGateArtifactSettingData>& data) {
    if (!data) return;
    const auto held = std::ranges::find_if(
        m_SelectArtifactActiveList, [&](const auto& slot) { return slot->GetArtifactID() == data->GetArtifactID(); });
    if (held == m_SelectArtifactActiveList.end()) return;
    data->m_IsSettingRelics = false;
    (*held)->GetNode()->SetActive(false);
    m_SelectArtifactActiveList.erase(held);
    UpdateMarks();
}

void CUIMonadGateArtifactSettingPopup::OnClickSelectArtifactDescList() {
    m_ToolTIpObj->SetActive(true);
    const auto chosen = Chosen();
    // Lines follow the order of choice, and those beyond the number chosen are hidden, which
    // clears what an earlier opening left.
    for (size_t index = 0; index < m_ToolTipDescs.size(); ++index) {
        const bool shown = index < chosen.size() && chosen[index];
        m_ToolTipDescs[index]->GetNode()->SetActive(shown);
        if (shown)
            m_ToolTipDescs[index]->SetText(
                Format("Lv.{0} : {1}", chosen[index]->ArtifactLevel, GetML(chosen[index]->DescID)));
    }
}

void CUIMonadGateArtifactSettingPopup::OnClickShowEnterPopup() {
    const int stamina = m_RouteTemplet ? m_RouteTemplet->RequireStaminaValue : 0;
    if (CPlayer::IsEnoughTicket(TICKET_TYPE::TICKET_STAMINA, stamina)) return m_EnterPopupObj->SetActive(true);
    // The purchase callback refreshes the stamina cost and no more; the confirmation panel stays
    // closed until the player asks for it again.
    CUIManager::Instance().GetUI<CUIBuyTicketPopup>()->Open(TICKET_TYPE::TICKET_STAMINA,
                                                            Guard([this] { UpdateStaminaUI(); }));
}

void CUIMonadGateArtifactSettingPopup::OnClickExplorationStart() {
    m_EnterPopupObj->SetActive(false);
    CoExplorationStart();
}

void CUIMonadGateArtifactSettingPopup::CoExplorationStart() {
    if (!m_RouteTemplet) return;
    // The key names the account already, so it is kept in the device's own store rather than the account's.
    const std::string key = Format(LastStartKey, std::to_string(CPlayer::UserUID()));
    // Read before the request and captured by value, so the answer is compared with the stored
    // start, not with one written later.
    const DateTime last = CExtension::ParseDateTime(Preferences().GetString(key), false);

    CWebREQ_MonadGateRouteStart request;
    request.RouteID = m_RouteTemplet->ID;
    // An empty place is sent as 0 rather than skipped, so the others keep their positions: ids 5,
    // none and 9 go out as 5, 0, 9.
    if (m_SelectCharacterList)
        for (const auto& entry : *m_SelectCharacterList) request.CharIDList.push_back(entry ? entry->ID() : 0);
    for (const auto& artifact : Chosen()) request.ArtifactIDList.push_back(artifact->ID);
    CNetwork::Request(request, Guard([this, key, last](Shared<CWebRES_MonadGateRouteStart>) {
                          if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
                          const DateTime now = CPlayer::ServerTime_RealTime();
                          // The first start of a day opens the gate before the node map.
                          if (now.DayOfYear() == last.DayOfYear()) {
                              CUIManager::MoveWindow(MENU_STATE::MONADGATE_NODE);
                          } else {
                              // Written in this branch alone, so further starts on the same day
                              // leave the stored time as it is.
                              Preferences().SetString(key, now.ToString(LastStartFormat));
                              CUIManager::Instance().GetUI<CUIMonadGate>()->OpenLobbyToNodeShowEffect();
                          }
                          Close();
                      }));
}

// Closes one panel per back step, the tooltip before the confirmation, and returns true when
// neither is open.
bool CUIMonadGateArtifactSettingPopup::OnTopMenuBackStep() {
    if (m_ToolTIpObj->IsActive()) {
        m_ToolTIpObj->SetActive(false);
        return false;
    }
    if (m_EnterPopupObj->IsActive()) {
        m_EnterPopupObj->SetActive(false);
        return false;
    }
    return true;
}
