/*
 * Drives the shortcut cards that lead from one shop to another, both in a popup and in a list
 * inside the general shop. The owner passes the current shop to each slot's SetData on opening,
 * which marks that card, blocks its button and sets the lock and event texts. A later press
 * compares the slot's type with that stored shop, so SetData has to run before presses count. The
 * general card opens the selection popup, while the others move to another window.
 */
#include "ui/shop/shop_shortcut.h"

#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/missions/content_lock_tables.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/shop_select_popup.h"

namespace {

/// The name of the dungeon to clear that opens the event shop, or empty when its lock is of another kind.
std::string EventShopUnlockDungeon() {
    const auto lock = ContentLockTables::Instance().GetContentLock(CONTENT_LOCK_TYPE::MAIN_MENU_SIDESTORY);
    // The emptiness check must come before front(), which is undefined on an empty list. Only the
    // first listed dungeon is named.
    if (!lock || lock->UnLockConditionType != UNLOCK_CONTENT_CONDITION::DUNGEON_CLAER ||
        lock->UnLockConditionValueList.empty())
        return {};
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(lock->UnLockConditionValueList.front());
    return dungeon ? dungeon->NameIDSymbol.GetText() : std::string();
}

/// One line for each event whose shop is open now.
std::string OpenEventLines() {
    std::string lines;
    for (const auto& event : EventDungeonTables::Instance().GetOpenEventDungeonTemplets()) {
        // The break goes before every line but the first, so two events give one break and none
        // trails.
        if (!lines.empty()) lines += '\n';
        lines += event->NameIDSymbol.GetText();
    }
    return lines;
}

/// A move to another shop leaves the popup of ways behind, over the shop it opens, unless it closes.
void MoveToShop(MENU_STATE shop, bool clearHistory = false) {
    // Slots also sit in CUIGeneralShopAnotherShopList, so there may be no open popup to close.
    if (const auto shortcut = CUIManager::Instance().FindOpen<CUIShopShortcut>()) shortcut->Close();
    CUIManager::MoveWindow(shop, 0, clearHistory);
}

}  // namespace

void CUIShopShortcutSlot::SetData(SHOP_SHORTCUT_TYPE current) {
    // Holds a shop type, not a flag; OnClickBtn compares against it.
    m_bCurrentShop = current;
    const bool here = m_Type == current;
    m_CurrentObject->SetActive(here);
    m_MoveButtonObj->SetInteractable(!here);
    if (m_EventLockText) m_EventLockText->GetNode()->SetActive(false);

    bool locked = false;
    switch (m_Type) {
        case SHOP_SHORTCUT_TYPE::GENERAL: break;
        case SHOP_SHORTCUT_TYPE::AGIT: locked = !CFacilityManager::LimitedPersonalShop().IsOpen(); break;
        case SHOP_SHORTCUT_TYPE::GUILD: locked = !CPlayer::Guild().m_MyGuildInfo; break;
        case SHOP_SHORTCUT_TYPE::EVENT: {
            locked = !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_SIDESTORY);
            // The dungeon is looked up only while the shop is locked; otherwise the name is empty
            // and the label stays hidden, as set above.
            if (const std::string dungeon = locked ? EventShopUnlockDungeon() : std::string();
                m_EventLockText && !dungeon.empty()) {
                m_EventLockText->GetNode()->SetActive(true);
                m_EventLockText->SetText(GetML("SYS_RECRUIT_CONDITION_DESC_001", dungeon));
            }
            // With no event open this sets an empty text, which the check below turns into a
            // hidden description.
            if (!here && m_DescText) m_DescText->SetText(OpenEventLines());
            // In the event shop itself the card names no events, and says it is where the player is.
            if (m_DescText) m_DescText->GetNode()->SetActive(!m_DescText->GetText().empty());
            break;
        }
    }
    m_LockObject->SetActive(locked);
}

void CUIShopShortcutSlot::OnClickBtn() {
    if (m_Type == m_bCurrentShop) return;
    // The unlock state is read again at the press, so it does not depend on the lock drawn by
    // SetData.
    if (m_Type == SHOP_SHORTCUT_TYPE::EVENT && !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_SIDESTORY))
        return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::MAIN_MENU_SIDESTORY);
    switch (m_Type) {
        case SHOP_SHORTCUT_TYPE::GENERAL:
            if (const auto select = CUIManager::Instance().GetUI<CUIShopSelectPopup>()) select->Open();
            return;
        case SHOP_SHORTCUT_TYPE::AGIT: return MoveToShop(MENU_STATE::PERSONALSHOP);
        case SHOP_SHORTCUT_TYPE::GUILD: return MoveToShop(MENU_STATE::GUILD_SHOP);
        case SHOP_SHORTCUT_TYPE::EVENT: return MoveToShop(MENU_STATE::EVENT_SHOP, true);
    }
}

void CUIShopShortcut::OnOpen() {
    PopupWindow::OnOpen();
    for (size_t position = 0; position < m_ShortSlots.size(); ++position) {
        // The fourth place is kept empty.
        if (position == 3) {
            m_ShortSlots[position]->GetNode()->SetActive(false);
            continue;
        }
        m_ShortSlots[position]->GetNode()->SetActive(true);
        m_ShortSlots[position]->SetData(m_currentShop);
    }
}

void CUIGeneralShopAnotherShopList::OnOpen() {
    // The current shop is fixed here, so a general card in this list is always the marked one and
    // cannot be pressed.
    for (const auto& slot : m_ShortSlots) slot->SetData(SHOP_SHORTCUT_TYPE::GENERAL);
}
