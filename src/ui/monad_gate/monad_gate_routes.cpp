/*
 * Fills the theme's route map and leads from it to a route's details, the party window or the
 * hall. On opening, the window hands each row of the current routes to a map entry, and the entry
 * reports taps back through the two callbacks set in OnAwake. Progress, plays and resets are read
 * from the shared gate data on every refresh, not kept in the window. Finishing all routes,
 * resetting them and stepping back with the details closed each end by closing the window and
 * moving to the hall.
 */
#include "ui/monad_gate/monad_gate_routes.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "data/config/game_config_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/text.h"
#include "net/network.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_text_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_info_lists.h"
#include "ui/monad_gate/monad_gate_party.h"
#include "ui/thumbnails/character_thumbnail.h"

namespace {

// Looked up again at each use instead of being held in a member; the result can be null, so
// callers test it before reading plays or routes.
Handle<CMonadGateData> RouteGate() { return CDataManager::MonadGateData(); }

Shared<Sprite> CommonSprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, name);
}

}  // namespace

// Turns a spawn ID into list entries ready for the monster scroll view. A spawn that yields no
// monsters gives an empty vector.
std::vector<Shared<CUIMonsterSlotData>> RouteMonsters(int spawnID) {
    std::vector<Shared<CUIMonsterSlotData>> monsters;
    CDungeonDataManager::GetMonstersFromSpawnID(spawnID, monsters);
    for (Shared<CUIMonsterSlotData>& monster : monsters) {
        // Each slot is replaced by a copy before its callback is set, so the object the dungeon
        // data handed out keeps its own callback.
        monster = MakeShared<CUIMonsterSlotData>(*monster);
        // The ID and level are captured by value. Capturing the shared slot itself would make it
        // own a callback that owns it, and it would never be freed.
        monster->ClickCallback = [id = monster->MonsterId, level = monster->MonsterLevel] {
            CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(id, uint8_t(level));
        };
    }
    return monsters;
}

void CUIMonadGateRouteInfo::SetInfo(const std::string& icon, const std::string& key, Color color) {
    m_Icon->SetSprite(CommonSprite(icon));
    m_Icon->SetColor(color);
    m_Desc->SetText(GetML(key));
}

// A route on the map

void CUIMonadGateRouteUI::SetData(Row<CMonadGateRouteTemplet> route) {
    // The row is stored even when null, because both click handlers test it; a null row leaves the
    // visuals as they were but makes taps do nothing.
    m_data = route;
    if (!route) return;
    m_Title->SetText(GetML(route->RouteName));
    if (m_RouteImage) {
        m_RouteImage->GetNode()->SetActive(!route->RouteImage.empty());
        if (!route->RouteImage.empty())
            m_RouteImage->SetTexture(
                CResourceManager::Instance()->GetTexture(BundleNames::Tex_DungeonArea, route->RouteImage));
    }
    const auto colors = route->GetUIRouteInfoIconColorHexList();
    for (size_t index = 0; index < m_RouteObj.size(); ++index) {
        // A trait needs an icon name in the row and an image in the prefab. With three icon names,
        // five objects and five images, indexes 0 to 2 show and 3 and 4 are hidden.
        const bool shown = index < route->UIRouteInfoIconList.size() && index < m_RouteInfo.size();
        m_RouteObj[index]->SetActive(shown);
        if (!shown) continue;
        m_RouteInfo[index]->SetSprite(CommonSprite(route->UIRouteInfoIconList[index]));
        // The colour list may be shorter than the icon list; icons past its end are drawn white,
        // which leaves the sprite untinted.
        m_RouteInfo[index]->SetColor(index < colors.size() ? colors[index] : Color::FromRgb(0xFFFFFF));
    }
    m_Rect->SetAnchoredPosition(route->GetRoutePosition);
    const auto gate = RouteGate();
    const bool completed = gate && gate->IsCompleteRoute(route->ID);
    m_CompleteObj->SetActive(completed);
    // A route can be picked only while it is not completed and plays remain; with no gate data it
    // stays disabled.
    m_Button->SetInteractable(!completed && gate && gate->GetRemainPlayCount() > 0);
    // OnClickSelectRoute has a branch for a disabled button, so taps must still arrive in that
    // state for the player to be told why.
    m_Button->m_UseDisableClick = true;
}

void CUIMonadGateRouteUI::OnClickSelectRoute() {
    if (!m_data) return;
    if (m_Button->IsInteractable()) {
        // The callback is copied before the call, so it stays alive while it runs even if the
        // member is replaced meanwhile.
        if (const auto select = m_SelectRoute) select(m_data);
        return;
    }
    const auto gate = RouteGate();
    // The notice is about plays only: a completed route with two plays left ignores the tap
    // silently, while one with none left shows the message.
    if (!gate || gate->GetRemainPlayCount() <= 0) CUIMessageBox::NotifyMessage(GetML("SYS_MONAD_GATE_ENTER_FAIL"));
}

void CUIMonadGateRouteUI::OnClickShowRouteinfo() {
    if (const auto show = m_ShowRouteInfo; show && m_data) show(m_data);
}

// The window

TextHash CUIMonadGateRouteSelectPopup::GetWindowNameID() {
    return Symbol::GetCustomHashCode("SYS_MONAD_GATE_ROUTE_SELECT");
}

void CUIMonadGateRouteSelectPopup::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_BG};
}

void CUIMonadGateRouteSelectPopup::OnAwake() {
    for (const Handle<CUIMonadGateRouteUI>& route : m_MonadGateRouteUI) {
        route->m_ShowRouteInfo = Guard([this](Row<CMonadGateRouteTemplet> row) { ShowRouteDetailUI(row); });
        route->m_SelectRoute = Guard([this](Row<CMonadGateRouteTemplet> row) { SelectRoute(row); });
    }
}

void CUIMonadGateRouteSelectPopup::OnOpen() {
    const auto gate = RouteGate();
    // The notice runs as a routine over the window, and UpdateUI fills the map in either case.
    // CoGradeLevelUp uses the gate without testing it, so this check must come first.
    if (gate && gate->IsCompleteAllRoute()) Run(CoGradeLevelUp());
    UpdateUI();
}

Routine CUIMonadGateRouteSelectPopup::CoGradeLevelUp() {
    const auto gate = RouteGate();
    // The text is copied out before InitCacheGradeLevelUp, so the notice does not depend on what
    // that call leaves behind.
    const std::string desc = gate->GetGradeLevelUpDesc();
    gate->InitCacheGradeLevelUp();
    // The flag outlives this routine, which ends with the window, while the notice may be closed later.
    const auto closed = MakeShared<bool>(false);
    CUIManager::Instance().GetUI<CUIRewardTextPopup>()->Open(GetML("SYS_DEFAULT_NOTIFY"), desc,
                                                             [closed] { *closed = true; });
    while (!*closed) co_await NextFrame();
    Close();
    // Many frames may have passed while the notice was open, so the gate is fetched and tested
    // again.
    if (const auto model = RouteGate()) model->InitThemeID();
    CUIManager::MoveWindow(MENU_STATE::MONADGATE_MAINLOBBY);
}

void CUIMonadGateRouteSelectPopup::OnClose() { m_BossMonsterScrollView->Release(); }

void CUIMonadGateRouteSelectPopup::UpdateUI() {
    // The details start hidden on every refresh, even when there is no gate data to show.
    m_RouteDetailInfoObj->SetActive(false);
    const auto gate = RouteGate();
    if (!gate) return;
    const auto routes = gate->GetCurrentRouteTemplet();
    for (size_t index = 0; index < m_MonadGateRouteUI.size(); ++index) {
        // Map entries beyond the current routes are hidden, and routes beyond the entries are not
        // drawn.
        const bool shown = index < routes.size();
        m_MonadGateRouteUI[index]->GetNode()->SetActive(shown);
        if (shown) m_MonadGateRouteUI[index]->SetData(routes[index]);
    }

    const auto theme = gate->GetCurrentThemeTemplet();
    const bool resettable = theme && theme->IsMonadGateRouteResetButton;
    m_RouteResetButton->SetActive(resettable);
    if (resettable) {
        const int most = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MONAD_GATE_ROUTE_INIT_MAX_COUNT);
        const auto* record = gate->GetResetTemplateData(RESET_TYPE::RET_MONAD_GATE_WEEKLY_RESET);
        // Without the server's record of the resets used, none is offered.
        const int left = record ? std::max(0, most - record->GroupID) : 0;
        m_RouteInitCount->SetText(
            GetML("SYS_MONAD_GATE_ROUTE_RESET_COUNT", std::to_string(left), std::to_string(most)));
        m_RouteInitButton->SetInteractable(left > 0);
    }

    const auto grade = gate->GetCurrentGradeTemplet();
    // Without a grade row the label falls back to grade 1.
    m_GradeLevel->SetText(GetML("SYS_MONAD_GATE_LOBBY_OBJECT_DESC_01", std::to_string(grade ? grade->Grade : 1)));
    m_RemainPlayCount->SetText(GetML("SYS_MONADGATE_WEEKLY_REWARD_COUNT", std::to_string(gate->GetRemainPlayCount()),
                                     std::to_string(theme ? theme->MonadGateRoutePlayCount : 0)));
    const auto next = gate->GetNextDepthTemplete();
    // The line is hidden both when no next depth exists and when the next one asks for no plays.
    const bool needsPlays = next && next->DepthOpenPlayCount > 0;
    m_NextGradePlayCount->GetNode()->SetActive(needsPlays);
    if (needsPlays) {
        const auto* state = gate->GetThemeData();
        m_NextGradePlayCount->SetText(GetML("SYS_MONADGATE_NEXT_STAGE_REQUIRE_COUNT",
                                            std::to_string(state ? state->DepthPlay : 0),
                                            std::to_string(next->DepthOpenPlayCount)));
    }
}

void CUIMonadGateRouteSelectPopup::ShowRouteDetailUI(Row<CMonadGateRouteTemplet> route) {
    if (!route) return;
    m_RouteDetailInfoObj->SetActive(true);
    m_RouteName->SetText(GetML(route->RouteName));
    const auto colors = route->GetUIRouteInfoIconColorHexList();
    for (size_t index = 0; index < m_RouteInfos.size(); ++index) {
        // Here a trait needs both an icon and a text, so four icons with three texts show three
        // traits. The map entry has no texts and does not apply this limit.
        const bool shown = index < route->UIRouteInfoIconList.size() && index < route->UIRouteInfoStringList.size();
        m_RouteInfos[index]->GetNode()->SetActive(shown);
        if (shown)
            m_RouteInfos[index]->SetInfo(route->UIRouteInfoIconList[index], route->UIRouteInfoStringList[index],
                                         index < colors.size() ? colors[index] : Color::FromRgb(0xFFFFFF));
    }
    m_BossMonsterScrollView->SetData(RouteMonsters(route->UIMonsterRespawn));
    for (size_t index = 0; index < m_RecommandCharecterSlots.size(); ++index) {
        const bool shown = index < route->UIRecommandCharacterList.size();
        m_RecommandCharecterSlots[index]->GetNode()->SetActive(shown);
        if (shown) m_RecommandCharecterSlots[index]->SetData(route->UIRecommandCharacterList[index], 0, 0, 0);
    }
}

void CUIMonadGateRouteSelectPopup::OnClickCloseRouteInfo() { m_RouteDetailInfoObj->SetActive(false); }

// The row is taken by value, so it can still be passed to the party window after this one has
// closed.
void CUIMonadGateRouteSelectPopup::SelectRoute(Row<CMonadGateRouteTemplet> route) {
    Close();
    CUIManager::Instance().GetUI<CUIMonadGateCharacterSelectPopup>()->Open(route);
}

void CUIMonadGateRouteSelectPopup::OnClickInitRoute() { Run(CoInitRoute()); }

// Declining the question or a failed request ends the routine with the window open and unchanged;
// only a successful reset goes to the hall, so no refresh is needed here.
Routine CUIMonadGateRouteSelectPopup::CoInitRoute() {
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_POPUP_MONAD_ROUTE_RESET_DESC"))
             ->ResultButton())
        co_return;
    if (!co_await CNetwork::Request(CWebREQ_MonadGateRouteResetAll())) co_return;
    Close();
    CUIManager::MoveWindow(MENU_STATE::MONADGATE_MAINLOBBY);
}

bool CUIMonadGateRouteSelectPopup::OnTopSubMenuBackStep() {
    // One back press does one thing: it closes the details, or else it leaves for the hall. Handing the step on as
    // well would take the player back to the lobby under the routes at the same press.
    if (m_RouteDetailInfoObj->IsActive()) {
        m_RouteDetailInfoObj->SetActive(false);
        return true;
    }
    // Closing and moving wait in the panel's callback, which also lowers the panel again; dropping
    // that last call would leave nothing here to remove it.
    CUIManager::Instance().SetVisibleBlackPanel(true, 0.2f, Guard([this] {
                                                    Close();
                                                    CUIManager::MoveWindow(MENU_STATE::MONADGATE_MAINLOBBY);
                                                    CUIManager::Instance().SetVisibleBlackPanel(false, 0.2f);
                                                }));
    return true;
}
