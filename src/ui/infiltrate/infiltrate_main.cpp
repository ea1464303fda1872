/*
 * Runs the main window of the infiltrate mode: item slots, a countdown to the floor's reset, and
 * the panels for battle, sanctum, recovery and shop. Opening a panel from a board node hides the
 * normal root and puts the area's name in the title; closing it goes through ShowNormalRoot, which
 * zooms the scene out before the normal view returns. The back step closes one shown panel at a
 * time and asks about leaving only when none is shown. When the reset time comes, the window shows
 * a message and moves to the lobby.
 */
#include "ui/infiltrate/infiltrate_main.h"

#include "assets/resource_manager.h"
#include "data/modes/irregular_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "scenes/infiltrate/infiltrate_node_item.h"
#include "scenes/infiltrate/infiltrate_scene.h"
#include "ui/display/display_item.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/infiltrate/infiltrate_panels.h"
#include "ui/infiltrate/infiltrate_sanctum.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/lists/character_scroll_view.h"

// Item slots

void CUIInfiltrateItemSlot::SetData(Shared<CInfiltrateItem> item) {
    m_Item = std::move(item);
    // A null item hides the whole slot, so the same slots can be filled again with fewer items.
    GetNode()->SetActive(bool(m_Item));
    if (!m_Item || !m_Item->m_Templet) return;

    const auto& record = *m_Item->m_Templet;
    m_IconImage->SetSprite(
        CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, record.IconName));
    // The backgrounds are indexed by grade: an item of grade 2 turns on m_BGImages[2] and turns
    // the others off. A grade beyond the list shows none, and unset entries are skipped.
    for (size_t i = 0; i < m_BGImages.size(); ++i) {
        if (m_BGImages[i]) m_BGImages[i]->GetNode()->SetActive(int(i) == int(record.ItemGrade));
    }
    // Items that do not stack get an empty text, which also clears the count of an item shown here
    // before.
    m_CountText->SetText(record.CanStack ? Format("{0}", m_Item->m_nCount) : std::string());
}

void CUIInfiltrateItemSlot::OnClickItem() {
    if (!m_Item) return;
    // The board's own stock: the count is what is held.
    CUIManager::Instance().GetUI<CUIItemInfoPopup>()->OpenInfiltrateItem(
        CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_ITEM, m_Item->m_nID, m_Item->m_nCount), 0, true);
}

// The main window

TextHash CUIInfiltrateMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_ARCHIVE"); }

void CUIInfiltrateMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_STAMINA, TT_TITLE, TT_INFILTRATE, TT_ALL_MENU};
}

void CUIInfiltrateMain::OnOpen() {
    CInfiltrate& board = CPlayer::Infiltrate();
    if (const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu)
        top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_IRREGULAR_INFILTRATE, 0);
    SetTouchBlock(false);
    CheckExchangeNoti();
    ShowNormalContent();

    const auto floor = board.m_SelectFloorTemplet;
    m_TitleText->SetText(floor ? GetML(floor->NameID) : std::string());
    m_ResetTimeText->SetText({});
    // The countdown of an earlier visit is stopped and its text cleared first, since a floor
    // without a reset starts no new one to replace them.
    m_ResetRoutine.Stop();
    const RESET_TYPE reset = floor ? floor->ResetType : RESET_TYPE::RET_NONE;
    switch (reset) {
        // The end of the countdown is the player's stored reset time plus one period: a daily time
        // of the 5th at 04:00 gives the 6th at 04:00.
        case RESET_TYPE::RET_DAILY: m_ResetDateTime = CPlayer::m_ResetTimeDaily.AddDays(1); break;
        case RESET_TYPE::RET_WEEKLY: m_ResetDateTime = CPlayer::m_ResetTimeWeekly.AddDays(7); break;
        case RESET_TYPE::RET_MONTHLY: m_ResetDateTime = CPlayer::m_ResetTimeMonthly.AddMonths(1); break;
        default: break;
    }
    // Other reset types leave m_ResetDateTime as it was, so the countdown must not start for them:
    // it would run on a value from an earlier floor.
    if (reset == RESET_TYPE::RET_DAILY || reset == RESET_TYPE::RET_WEEKLY || reset == RESET_TYPE::RET_MONTHLY)
        m_ResetRoutine = Run(ResetTiemSetter());

    UpdateItemSlots();
    m_HunterCharacterScrollView->SetData(CInfiltrate::m_HunterCharacterIDList(), false, true);
    UpdateTitleText(0);
}

void CUIInfiltrateMain::Release() {
    CUIWindow::Release();
    m_HunterCharacterScrollView->Release();
}

void CUIInfiltrateMain::UpdateItemSlots() { CPlayer::Infiltrate().SetItemSlot(m_ItemSlots); }

void CUIInfiltrateMain::CheckExchangeNoti() {
    const auto irregular = CDataManager::IrregularData();
    m_ExchangeNotiObject->SetActive(irregular && irregular->ExistsAllRewardablePointExchange());
}

// Area 0 stands for no area and gives the mode's general title. An ID with no area row falls back
// to the same title.
void CUIInfiltrateMain::UpdateTitleText(int areaID) {
    const auto area = areaID != 0 ? IrregularTables::Instance().GetInfiltrateAreaTemplet(areaID) : nullptr;
    const std::string title = GetML(area ? area->AreaName : std::string("SYS_IRR_INFILTREATE_NAME_01"));
    if (const Handle<CUITopMenu> top = CUIManager::Instance().m_UITopMenu) top->SetTitle(m_eColorTopMenu, title);
}

void CUIInfiltrateMain::SetTouchBlock(bool block) { m_TouchBlock->SetActive(block); }

// Compares with the server time once a second, so the end is noticed up to about a second late. If
// the time has already passed when the window opens, the loop is skipped and the message appears
// at once.
Routine CUIInfiltrateMain::ResetTiemSetter() {
    while (CPlayer::ServerTime_RealTime() < m_ResetDateTime) {
        m_ResetTimeText->SetText(GetML("SYS_TOWER_VERY_HARD_RESET_COUNT", CUtilUI::GetRemainTimeText(m_ResetDateTime)));
        co_await WaitSeconds(1);
    }
    // The move to the lobby waits for the player to answer the message.
    co_await CUIMessageBox::OpenMessage(std::string(), GetML("SYS_IRR_INFILTREATE_25"))->ResultButton();
    CUIManager::MoveWindow(MENU_STATE::LOBBY);
}

// Panels are tested in a fixed order and only the first one shown reacts, so each back step closes
// at most one. The recovery panel comes before the shop; when it was opened from the shop, the
// step is swallowed and neither closes.
bool CUIInfiltrateMain::OnTopMenuBackStep() {
    if (m_AntiBodyRecoveryPopup->IsShown()) {
        if (!m_AntiBodyRecoveryPopup->IsFromShop()) m_AntiBodyRecoveryPopup->OnClickClose();
    } else if (m_ShopPopup->IsShown()) {
        m_ShopPopup->OnClickClose();
    } else if (m_BattleInfoPopup->IsShown()) {
        m_BattleInfoPopup->OnClickClose();
    } else if (m_SantumUseListPopup->IsShown()) {
        m_SantumUseListPopup->OnClickClose();
    } else if (m_SanctumHaveListPopup->IsShown()) {
        m_SanctumHaveListPopup->OnClickClose();
    } else {
        // The question needs a wait, so it runs as its own routine while this method returns false
        // at once, as it does in all cases.
        Run(AskToLeave());
    }
    return false;
}

Routine CUIInfiltrateMain::AskToLeave() {
    if (co_await CUIMessageBox::QuestionMessage(std::string(), GetML("SYS_IRR_INFILTREATE_24"))->ResultButton())
        CUIManager::MoveWindow(MENU_STATE::IRREGULAR);
}

// Buttons

void CUIInfiltrateMain::OnClickShopButton() {
    HideNormalRoot();
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    if (scene) scene->SetShopCharacter(true);
    // Closing the shop undoes both changes made here: the normal view comes back and the shop
    // character is switched off. It calls ShowNormalContent directly, so there is no zoom out as
    // with the node panels.
    m_ShopPopup->Open(Guard([this] {
        ShowNormalContent();
        // The scene is fetched again when the shop closes instead of keeping the handle from the
        // opening, as it may be gone by then.
        if (const Handle<CInfiltrateScene> board = CInfiltrateScene::Instance()) board->SetShopCharacter(false);
    }));
}

void CUIInfiltrateMain::OnClickSanctumListButton() { m_SanctumHaveListPopup->Open(); }

void CUIInfiltrateMain::OnClickExchangeButton() { CUIManager::MoveWindow(MENU_STATE::IRREGULAR_POINT_EXCHANGE); }

void CUIInfiltrateMain::OnClickHunterBonusInfo() {
    CUIManager::Instance().MessageBox(GetML("SYS_IRR_HUNTER_DESC_02"), GetML("SYS_IRR_HUNTER_DESC_03"));
}

// Node entries

void CUIInfiltrateMain::OnClickBattleNode(Handle<CInfiltrateNodeItem> node) {
    // A node from the board is entered with its own dungeon; the other overload lets the caller
    // name a different dungeon for the same node.
    if (node) OnClickBattleNode(node->Templet(), node->Templet()->NodeDungeonID);
}

void CUIInfiltrateMain::OnClickBattleNode(Row<CIrregularInfiltrateNodeTemplet> node, int dungeonID) {
    if (!node) return;
    HideNormalRoot();
    UpdateTitleText(node->AreaID);
    // The panel gets ShowNormalRoot as its closing action, which pairs with HideNormalRoot above:
    // without it the normal view would stay hidden.
    m_BattleInfoPopup->Open(node, dungeonID, Guard([this] { ShowNormalRoot(); }));
}

void CUIInfiltrateMain::OnClickSanctumNode(Handle<CInfiltrateNodeItem> node) {
    if (!node) return;
    HideNormalRoot();
    UpdateTitleText(node->Templet()->AreaID);
    m_SantumUseListPopup->Open(node, Guard([this] { ShowNormalRoot(); }));
}

void CUIInfiltrateMain::OnClickRecoveryAntiBody(Handle<CInfiltrateNodeItem> node) {
    // Without a node there is no area to name and no zoom to undo, so the panel opens over the
    // current view, with the title unchanged and no closing action.
    if (!node) return m_AntiBodyRecoveryPopup->Open(nullptr, true, {});
    HideNormalRoot();
    UpdateTitleText(node->Templet()->AreaID);
    m_AntiBodyRecoveryPopup->Open(node, false, Guard([this] { ShowNormalRoot(); }));
}

void CUIInfiltrateMain::HideNormalRoot() { m_NormalRootObject->SetActive(false); }

void CUIInfiltrateMain::ShowNormalRoot() {
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    if (!scene) return ShowNormalContent();
    // The normal view is passed as the action for the end of the zoom, so the buttons stay hidden
    // until then. With no scene to zoom, it is shown straight away.
    scene->ZoomOut(Guard([this] { ShowNormalContent(); }));
}

void CUIInfiltrateMain::ShowNormalContent() {
    // Area 0 resets the title, which a node panel may have changed to its area's name.
    UpdateTitleText(0);
    m_NormalRootObject->SetActive(true);
}
