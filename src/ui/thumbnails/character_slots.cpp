/*
 * Fills the portrait places for enemies and heroes, and the team places a hero can be dragged
 * between. Both borrow a thumbnail from CUIManager on their first fill, keep it for later fills
 * and give it back through CExtension::ReturnObject in Release. A portrait slot remembers the id,
 * level and dungeon of its fill, because its info button runs the stored action and OnClickInfo
 * reads them later. A team slot changes nothing in the team itself: it reports clicks, drags and
 * drops by index through the callbacks given to Initialize.
 */
#include "ui/thumbnails/character_slots.h"

#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "foundation/node_helpers.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/display_character.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

// --- CUICharacterThumbnailSlot

void CUICharacterThumbnailSlot::OnCreated() {
    if (!m_InfoButton) return;
    m_InfoButton->OnClick.Add(Guard([this] {
        // Works on a copy, because the action may refill or release this slot and so replace the
        // stored one while it runs.
        if (const ClickAction action = m_OnClickDefaultAction) action(this);
    }));
}

bool CUICharacterThumbnailSlot::HasOwnThumbnail() const {
    // A thumbnail under another parent is left to whoever moved it: the setters skip it, Release
    // does not return it, and the next fill takes a fresh one.
    return m_Thumbnail && m_Thumbnail->GetNode()->Parent() == m_ThumbnailParent;
}

Handle<CUICharacterThumbnail> CUICharacterThumbnailSlot::GetOrCreateThumbnail() {
    if (!HasOwnThumbnail()) m_Thumbnail = CUIManager::Instance().GetMonsterThumbnail(m_ThumbnailParent);
    return m_Thumbnail;
}

bool CUICharacterThumbnailSlot::IsHidden(const CCharacterTemplet& templet) {
    const auto listed = [&](GAME_CONFIG list) {
        return std::ranges::count(GameConfigTables::Instance().GetGameConfigList(list), templet.ID) > 0;
    };
    return listed(GAME_CONFIG::GOLD_DUNGEON_HIDDEN_MONSTER) || listed(GAME_CONFIG::EXP_DUNGEON_HIDDEN_MONSTER);
}

void CUICharacterThumbnailSlot::SetData(int templetID, int level, int dungeonID, ClickAction onClick) {
    m_nId = templetID;
    m_nLevel = level;
    m_nDungeonID = dungeonID;
    const Handle<CUICharacterThumbnail> thumbnail = GetOrCreateThumbnail();
    if (!thumbnail) return;

    const Row<CCharacterTemplet> templet = CharacterTables::Instance().GetCharacterTemplet(templetID);
    thumbnail->GetNode()->SetActive(bool(templet));
    // Without a record the stored action goes too, so the info button does nothing on a hidden
    // portrait.
    if (!templet) {
        m_OnClickDefaultAction = {};
        return;
    }
    thumbnail->SetData(templet, 0, 0, level, templet->BasicStar, 0);
    // Comes after the fill, which clears the hidden marks and sets the boss mark; a hidden boss
    // has to lose that boss mark again.
    thumbnail->SetHiddenlabel(IsHidden(*templet), templet->IsBoss());
    m_OnClickDefaultAction =
        onClick ? std::move(onClick) : Guard([this](Handle<CUICharacterThumbnailSlot> slot) { OnClickInfo(slot); });
}

void CUICharacterThumbnailSlot::SetData(const Shared<CUIDisplayCharacter>& character) {
    m_eMonsterType = character->m_eMonsterType;
    SetData(character->m_nTempletID, character->m_nLevel, character->m_nDungeonID, character->m_OnClickDefaultAction);
}

void CUICharacterThumbnailSlot::SetData(const Shared<CCharacterData>& character, ClickAction onClick) {
    const Handle<CUICharacterThumbnail> thumbnail = GetOrCreateThumbnail();
    if (!thumbnail) return;
    thumbnail->GetNode()->SetActive(bool(character));
    if (!character) {
        m_OnClickDefaultAction = {};
        m_nId = m_nLevel = m_nDungeonID = 0;
        return;
    }
    m_nId = character->ID();
    m_nLevel = character->Level();
    m_nDungeonID = 0;
    thumbnail->SetData(character);
    m_OnClickDefaultAction =
        onClick ? std::move(onClick) : Guard([this](Handle<CUICharacterThumbnailSlot> slot) { OnClickInfo(slot); });
}

void CUICharacterThumbnailSlot::SetFrame(bool boss) {
    // This and the setters below act on a thumbnail the slot still holds and do nothing before the
    // first fill. They belong after the fill, which resets the frame, dim and check.
    if (HasOwnThumbnail()) m_Thumbnail->SetBossFrame(boss);
}

void CUICharacterThumbnailSlot::SetMonsterBG(CHARACTER_TYPE type) {
    if (!HasOwnThumbnail()) return;
    m_eMonsterType = type;
    m_Thumbnail->SetMonsterBG(type);
}

void CUICharacterThumbnailSlot::SetSelectModeImage(bool selected) {
    if (!HasOwnThumbnail()) return;
    m_Thumbnail->SetSelectModeImage(selected);
    m_Thumbnail->SetCheck(selected);
    m_Thumbnail->SetDim(selected);
}

void CUICharacterThumbnailSlot::SetDimmd(bool dim) {
    if (HasOwnThumbnail()) m_Thumbnail->SetDim(dim);
}

void CUICharacterThumbnailSlot::SetCheck(bool checked) {
    if (HasOwnThumbnail()) m_Thumbnail->SetCheck(checked);
}

void CUICharacterThumbnailSlot::HideInfoUIs() {
    if (HasOwnThumbnail()) m_Thumbnail->HideInfoUIs();
}

void CUICharacterThumbnailSlot::OnClickInfo(Handle<CUICharacterThumbnailSlot>) {
    const Row<CDungeonTemplet> dungeon =
        m_nDungeonID > 0 ? StageTables::Instance().GetDungeonTemplet(m_nDungeonID) : Row<CDungeonTemplet>();
    // A level or a dungeon record is enough to open the popup. Level 0 with dungeon 12 opens it if
    // dungeon 12 has a record; level 0 with dungeon 0 ends here.
    if (!dungeon && m_nLevel == 0) return;
    const Handle<CUICharacterInfoPopup> popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    popup->Open(m_nId, uint8_t(m_nLevel), 0, {}, dungeon);
    if (dungeon) popup->SetMonsterBG(m_eMonsterType);
}

void CUICharacterThumbnailSlot::Release() {
    if (HasOwnThumbnail()) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
    m_OnClickDefaultAction = {};
}

void CUICharacterThumbnailSlot::Close() {
    // The fills switch on the thumbnail's node, not the slot's, so the owner has to show a closed
    // slot again itself.
    Release();
    GetNode()->SetActive(false);
}

// --- CUICharacterDeckSlot

void CUICharacterDeckSlot::Initialize(std::function<void(int)> selectCallback,
                                      std::function<void(int)> beginDragCallback,
                                      std::function<void(int, int)> changeSlotCallback, bool useDrag) {
    m_SelectCallback = std::move(selectCallback);
    m_BeginDragSlotCallback = std::move(beginDragCallback);
    m_ChangeSlotCallBack = std::move(changeSlotCallback);
    IsDragEnable = useDrag;
}

void CUICharacterDeckSlot::SetData(int64_t uid) {
    SetData(CPlayer::CharacterInventory().GetCharacter(uid), false, false, false);
}

void CUICharacterDeckSlot::SetData(const Shared<CCharacterData>& character, bool supporter, bool selectDisabled,
                                   bool bonus) {
    // The thumbnail stays the slot's even while a drag has lifted it to another parent, so there
    // is no parent test here as in the portrait slot.
    if (!m_Thumbnail) {
        m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(ThumbnailParent());
        m_DragObject = m_Thumbnail->GetNode();
    }
    if (!character) {
        m_Thumbnail->GetNode()->SetActive(false);
        return;
    }
    // The fill goes first, since it clears the supporter, dim and bonus marks.
    m_Thumbnail->SetData(character);
    m_Thumbnail->SetSupporter(supporter);
    m_Thumbnail->SetDim(selectDisabled);
    m_Thumbnail->GetNode()->SetActive(true);
    m_Thumbnail->SetBonus(bonus);
}

void CUICharacterDeckSlot::OnClickSlot() {
    if (const auto callback = m_SelectCallback; callback && !IsDrag) callback(m_nIndex);
}

void CUICharacterDeckSlot::BeginDragSlot(Handle<CUIDragSlot> slot) {
    if (const auto callback = m_BeginDragSlotCallback) callback(slot->m_nIndex);
}

void CUICharacterDeckSlot::ChangeSlot(Handle<CUIDragSlot> dragged, Handle<CUIDragSlot>) {
    // Runs on the slot that was dropped on: a hero dragged from place 0 onto place 3 reports 0, 3.
    if (const auto callback = m_ChangeSlotCallBack) callback(dragged->m_nIndex, m_nIndex);
}

void CUICharacterDeckSlot::OnEndDrag(const PointerEvent&) {
    // A drop may have just disabled this slot (its team was changed); a lifted thumbnail must still come down, and
    // one that was never lifted stays where it is.
    if (!std::exchange(IsDrag, false) || !m_DragObject) return;
    // The parent comes first, because the sibling index and the local position only have their
    // meaning under it.
    m_DragObject->SetParent(ThumbnailParent(), true);
    m_DragObject->SetSiblingIndex(m_nSiblingIndex);
    m_DragObject->SetLocalPosition(m_LocalPosition);
}

void CUICharacterDeckSlot::Release() {
    if (!m_Thumbnail) return;
    CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
    // It pointed at the thumbnail's node, which has just gone back to the pool.
    m_DragObject = nullptr;
}
