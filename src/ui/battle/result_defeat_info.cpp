/*
 * Fills and serves the screen shown after a lost battle. SetData picks one of three layouts from
 * the dungeon's mode, stores the dungeon, and lets the matching fill method decide which entries,
 * boss picture and text appear; the click handlers later read that stored dungeon. Most buttons
 * end in CUIResultWindow::MoveMenu, while the clear history opens from data already held or after
 * a rate-limited server request. The guide list is separate: each cell turns a record into a
 * title, an icon and thumbnails, and a click travels from cell to view to whichever action the
 * view was given.
 */
#include "ui/battle/result_defeat_info.h"

#include "data/dungeons/dungeon_records.h"
#include "data/templet_manager.h"
#include "engine/scene/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/data_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/system_string.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/player.h"
#include "ui/battle/result_window.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/help_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/clear_deck_history.h"
#include "ui/thumbnails/character_thumbnail.h"

// The defeat panel of the result window: ways to grow stronger after a lost battle.

namespace {

using enum DEFEAT_GUIDE_TYPE;

// The topic arrives as a plain int, so a value outside the listed cases is possible and yields
// null. Callers must test the result before using it as a text key.
const char* TitleKeyOf(int topic) {
    switch (DEFEAT_GUIDE_TYPE(topic)) {
        case CHAR_LVUP: return "SYS_CHARLEVELUP_TITLE";
        case CHAR_EVOLUTION: return "SYS_CHARACTER_EVOLUTION_TITLE";
        case CHAR_SKILL_LVUP: return "SYS_CHARSKILLLEVEL_TITLE";
        case ITEM_EQUIPMENT: return "SYS_GUIDE_CHAREQUIP_TITLE";
        case ITEM_ENCHANT: return "SYS_ITEMUPGRADE_TITLE";
        case CHAR_TRANSCENDENT: return "SYS_CHARTRANSCEND_TITLE";
        case ITEM_OOPARTS: return "SYS_EQUIP_OOPARTS_TITLE";
        default: return nullptr;
    }
}

// Several topics share a screen: levelling and evolution both lead to the character info,
// equipping and enchanting both to the equipment. An empty result means there is nowhere to go.
std::optional<MENU_STATE> MenuOfTopic(int topic) {
    switch (DEFEAT_GUIDE_TYPE(topic)) {
        case CHAR_LVUP:
        case CHAR_EVOLUTION: return MENU_STATE::CHARACTER_INFO;
        case CHAR_SKILL_LVUP: return MENU_STATE::CHARACTER_SKILL;
        case ITEM_EQUIPMENT:
        case ITEM_ENCHANT: return MENU_STATE::CHARACTER_EQUIPMENT;
        case CHAR_TRANSCENDENT: return MENU_STATE::CHARACTER_TRANSCENDENT;
        case ITEM_OOPARTS: return MENU_STATE::CHARACTER_SPECIALEQUIPMENT;
        default: return std::nullopt;
    }
}

}  // namespace

// --- The guide list

void CUIResultDefeatGuideScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CResultDefeatData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto guide = cell.As<CUIResultDefeatGuideScrollCell>())
        guide->OnClickMoveAction = Guard([this](int topic, int characterID) {
            // The view's action is looked up at click time, so one set after the cell was
            // initialized still applies. The local copy keeps the function alive even if the
            // action is replaced while it runs.
            if (const auto action = OnClickCharSlot) action(topic, characterID);
        });
}

// Binds the cell to a record. A cell is reused for different records, so every slot is set or
// hidden again here, and a null record leaves the visuals untouched.
void CUIResultDefeatGuideScrollCell::UpdateContent(const Shared<CResultDefeatData>& record) {
    m_CurrentData = record;
    if (!record) return;
    SetTitleAndIcon();
    // Resizing keeps existing entries, so a thumbnail is requested once for each parent and reused
    // by later records; a request that gave nothing is tried again on the next update.
    m_CharThumbnails.resize(m_ThumbnailParents.size());
    for (size_t i = 0; i < m_ThumbnailParents.size(); ++i) {
        if (!m_CharThumbnails[i]) {
            m_CharThumbnails[i] = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParents[i]);
            if (m_CharThumbnails[i]) m_CharThumbnails[i]->GetNode()->SetSiblingIndex(0);
        }
        // Slots match list positions and are not closed up. With four parents and the list {10,
        // 20, 30}, where 20 is not owned, slots 0 and 2 show while 1 and 3 are hidden. OnClickMove
        // relies on this, because it uses the slot number as an index into the same list.
        const Shared<CCharacterData> owned = i < record->m_CharList.size()
                                                 ? CPlayer::CharacterInventory().GetCharacterByID(record->m_CharList[i])
                                                 : nullptr;
        m_ThumbnailParents[i]->SetActive(bool(owned));
        if (owned && m_CharThumbnails[i]) m_CharThumbnails[i]->SetData(owned);
    }
}

void CUIResultDefeatGuideScrollCell::SetTitleAndIcon() {
    if (!m_CurrentData) return;
    // A topic without a key leaves the title text as it was.
    if (const char* key = TitleKeyOf(m_CurrentData->m_eType)) m_DefeatGuideTitle->SetText(GetML(key));
    m_DefeatGuideTypeSprite->SetSprite(CUICommonSprites::GetIcon(DEFEAT_GUIDE_TYPE(m_CurrentData->m_eType)));
    // The transcendence icon is drawn 24 by 24, the other topics 32 by 32.
    const float size =
        DEFEAT_GUIDE_TYPE(m_CurrentData->m_eType) == CHAR_TRANSCENDENT ? ICON_TRANSCENDENTSIZE : ICON_COMMONSIZE;
    m_DefeatGuideTypeSprite->GetRect()->SetSizeDelta({size, size});
}

// Sets a single slot outside a full update. It switches the thumbnail's own node, whereas
// UpdateContent switches the parent, and a null character hides the thumbnail without touching its
// data.
void CUIResultDefeatGuideScrollCell::SetCharData(int place, const Shared<CCharacterData>& character) {
    if (place < 0 || place >= int(m_ThumbnailParents.size())) return;
    m_CharThumbnails.resize(m_ThumbnailParents.size());
    // Taken by reference so that a thumbnail created below is stored in the list. The resize has
    // to come first, since it could move the elements.
    Handle<CUICharacterThumbnail>& thumbnail = m_CharThumbnails[size_t(place)];
    if (!thumbnail) thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParents[size_t(place)]);
    if (!thumbnail) return;
    if (character) thumbnail->SetData(character);
    thumbnail->GetNode()->SetActive(bool(character));
}

// A place without a character in the record is ignored, and so is a click before any record or
// action is set. The negative check must precede the cast to size_t.
void CUIResultDefeatGuideScrollCell::OnClickMove(int place) {
    if (!m_CurrentData || place < 0 || place >= int(m_CurrentData->m_CharList.size()) || !OnClickMoveAction) return;
    OnClickMoveAction(m_CurrentData->m_eType, m_CurrentData->m_CharList[size_t(place)]);
}

// --- The panel

bool CUIResultDefeatInfo::CheckShowGuide(DEFEAT_GUIDE_TYPE type) {
    // IsUnLock requires this output argument; only its return value matters here.
    bool changed = false;
    switch (type) {
        case EQUIP: return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_INVENTORY, changed);
        case CHAR_GROWH: return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::CHARACTER_ENCHANT, changed);
        case RECRUIT: return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_RECRUIT, changed);
        case GUIDE_QUEST: return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::GUIDE_QUEST_STORY, changed);
        // Types without a content lock of their own count as available.
        default: return true;
    }
}

// An empty dungeon is treated as normal mode and gets the normal layout. The row is stored before
// the fill methods run because they read it from the member.
void CUIResultDefeatInfo::SetData(Row<CDungeonTemplet> dungeon) {
    m_isInit = true;
    m_DungeonTemplet = dungeon;
    const DUNGEON_MODE mode = dungeon ? dungeon->DungeonMode : DUNGEON_MODE::DM_NORMAL;
    GetNode()->SetActive(true);
    // The three conditions exclude each other, so exactly one layout is visible whatever the
    // previous battle left on.
    m_RemainDefeat->SetActive(mode == DUNGEON_MODE::DM_REMAINS);
    m_MonadDefeat->SetActive(mode == DUNGEON_MODE::DM_MONAD_BATTLE_1);
    m_NormalDefeat->SetActive(mode != DUNGEON_MODE::DM_REMAINS && mode != DUNGEON_MODE::DM_MONAD_BATTLE_1);
    // The remains layout has no content to fill in.
    if (mode == DUNGEON_MODE::DM_REMAINS) return;
    if (mode == DUNGEON_MODE::DM_MONAD_BATTLE_1)
        MonadDefeatInfo();
    else
        NormalDefeatInfo();
}

void CUIResultDefeatInfo::NormalDefeatInfo() {
    m_CharacterGrowhObj->SetActive(CheckShowGuide(CHAR_GROWH));
    m_EquipObj->SetActive(CheckShowGuide(EQUIP));
    m_RecruitObj->SetActive(CheckShowGuide(RECRUIT));
    m_GuideQuestObj->SetActive(CheckShowGuide(GUIDE_QUEST));
    CExtension::SetBossThumbnail(m_BossThumbnail, m_DungeonTemplet);
    // Offered only when there is a dungeon and its row allows a clear history.
    m_DungeonCleatHistoryBtn->SetActive(m_DungeonTemplet && m_DungeonTemplet->ClearHistory);
}

void CUIResultDefeatInfo::MonadDefeatInfo() {
    m_MonadBossRoot->SetActive(bool(ClearDeckHistory::FindBoss(m_DungeonTemplet)));
    CExtension::SetBossThumbnail(m_MonadBossThumbnail, m_DungeonTemplet);
    // Without gate data or a last stage, the row is empty and the text falls back to the ordinary
    // defeat tooltip.
    const Handle<CMonadGateData> monad = CDataManager::MonadGateData();
    const auto stage = monad ? monad->GetLastBattleNodeStageTemplet() : Row<CMonadGateNodeStageTemplet>();
    const bool cube = stage && stage->NodeType == MONAD_GATE_NODE_TYPE::MGNT_CUBE;
    m_MonadText->SetText(GetML(cube ? "SYS_MONAD_GATE_CUBE_BATTLE_FAIL_2" : "SYS_RESULT_MONAD_DEFEAT_TOOLTIP"));
}

void CUIResultDefeatInfo::Close() {
    GetNode()->SetActive(false);
    // Zero means no request is pending its wait, so the next time the panel is shown the history
    // can be asked for at once.
    m_ClearDeckReqTime = 0;
}

void CUIResultDefeatInfo::OnClickMoveCharacterGrowth() { CUIResultWindow::MoveMenu(MENU_STATE::CHARACTER); }

void CUIResultDefeatInfo::OnClickMoveInventory() { CUIResultWindow::MoveMenu(MENU_STATE::INVENTORY); }

void CUIResultDefeatInfo::OnClickMoveRecruit() { CUIResultWindow::MoveMenu(MENU_STATE::RECRUIT); }

void CUIResultDefeatInfo::OnClickGuideQuestButton() { CUIResultWindow::MoveMenu(MENU_STATE::GUIDE_QUEST); }

void CUIResultDefeatInfo::OnClickHelpButton() {
    if (const auto help = CUIManager::Instance().GetUI<CUIHelpPopup>()) help->Open(BATTLE_GUIDE_NUMBER);
}

void CUIResultDefeatInfo::OnClickBossInfo() {
    // The boss is looked up again from the stored dungeon, and a dungeon without one makes the
    // click do nothing.
    const Shared<CUIMonsterSlotData> boss = ClearDeckHistory::FindBoss(m_DungeonTemplet);
    if (!boss) return;
    // The level is narrowed to eight bits for the popup, so it has to fit in 0 to 255.
    if (const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>())
        popup->Open(boss->MonsterId, uint8_t(boss->MonsterLevel), 0, {}, m_DungeonTemplet);
}

void CUIResultDefeatInfo::OnClickDungeonClearHistory() {
    if (!m_DungeonTemplet) return;
    // A history already held locally opens at once, without a request and without the waiting
    // time.
    if (CDungeonDataManager::Instance().GetDungeonClearDeckHistory(m_DungeonTemplet->ID)) {
        CUIManager::Instance().GetUI<CUIDungeonClearDeckHistoryPopup>()->Open(m_DungeonTemplet->ID);
        return;
    }
    Run(ReqDungeonClearDeckInfo());
}

// Expects m_DungeonTemplet to be set, which OnClickDungeonClearHistory checks before starting it.
Routine CUIResultDefeatInfo::ReqDungeonClearDeckInfo() {
    const double now = Time::RealNow();
    // With a limit of 3, a request at 100.0 makes a press at 102.5 show the message, while one at
    // 103.0 goes through. The first press passes because the stored time is zero.
    if (m_ClearDeckReqTime > 0 && now - m_ClearDeckReqTime < m_ClearDeckReqLimitTime) {
        CUIManager::Instance().SimpleMessage(GetML(CSystemString::SYS_TRY_AGAIN_FEW_SEC), 2);
        co_return;
    }
    // Stamped before sending, so a request that fails or is still under way also holds back the
    // next press.
    m_ClearDeckReqTime = now;
    CWebREQ_DungeonClearDeckInfo request;
    // The id is kept in the request, which lives across the wait, so the popup opens for the
    // dungeon that was asked about even if SetData has since stored another.
    request.DungeonID = m_DungeonTemplet->ID;
    // A failed request has told the player itself; nothing opens then.
    if (co_await CNetwork::Request(request))
        CUIManager::Instance().GetUI<CUIDungeonClearDeckHistoryPopup>()->Open(request.DungeonID);
}

void CUIResultDefeatInfo::OnClickCharSlot(int topic, int characterID) {
    // Notifications are closed even when the topic has no screen and no move follows.
    CUIManager::Instance().CloseAllNotification();
    if (const std::optional<MENU_STATE> menu = MenuOfTopic(topic)) CUIResultWindow::MoveMenu(*menu, characterID, true);
}
