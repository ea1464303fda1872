/*
 * Shows one character's details in a popup window by handing what the caller has, be it a UID, a
 * character object, a server answer, a supporter or a bare ID with levels, to the tooltip the
 * window holds. The overloads call OpenUI before they fill the tooltip. Server data first passes
 * through OpenServerCharacter, which builds a local character object from it. The setters pass
 * straight on to the tooltip, and the move and preset release callbacks close the popup before
 * they run the caller's own.
 */
#include "ui/dialogs/character_info_popup.h"

#include "assets/sound_manager.h"
#include "data/dungeons/dungeon_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/supporter_data.h"
#include "player/messages/character_messages.h"
#include "ui/controls/tween_group.h"
#include "ui/dialogs/character_info_popup_data.h"
#include "ui/dialogs/character_tooltip.h"

void CUICharacterInfoPopup::OpenOwned(int64_t characterUID) {
    OpenUI();
    m_CharacterToolTip->Open(characterUID);
}

void CUICharacterInfoPopup::Open(Shared<CCharacterData> character) {
    OpenUI();
    m_CharacterToolTip->Open(std::move(character), true);
}

void CUICharacterInfoPopup::Open(const WSCharacterData& character, std::vector<WSItemData>& itemList,
                                 int archiveCount) {
    OpenServerCharacter(character, itemList, archiveCount, nullptr);
}

void CUICharacterInfoPopup::Open(CWebRES_CharacterInfo& answer) {
    // An answer without a character opens nothing, since the test comes before OpenUI.
    if (answer.Character) OpenServerCharacter(*answer.Character, answer.ItemList, answer.ArchiveCompleteCount, nullptr);
}

// The node list travels on as a pointer, so null can mean that the caller gave none. An empty list
// is not null: it still reaches SetAwakeningNodes.
void CUICharacterInfoPopup::Open(CWebRES_CharacterInfo& answer,
                                 const std::vector<Shared<CAwakeningNodeData>>& awakeningNodes) {
    if (answer.Character)
        OpenServerCharacter(*answer.Character, answer.ItemList, answer.ArchiveCompleteCount, &awakeningNodes);
}

void CUICharacterInfoPopup::OpenServerCharacter(const WSCharacterData& character, std::vector<WSItemData>& itemList,
                                                int archiveCount,
                                                const std::vector<Shared<CAwakeningNodeData>>* awakeningNodes) {
    OpenUI();
    // Another player's items: they must not be taken for the player's own, nor locked against anything.
    for (WSItemData& item : itemList) {
        // This writes into the caller's own list, as itemList is a non-const reference. After the
        // call the entries of an answer's ItemList have UID 0 and no lock, so read the real values
        // beforehand.
        item.ItemUID = 0;
        item.IsLock = false;
    }
    const Shared<CCharacterData> shown = CCharacterInventory::CreateCharacterData(character, itemList);
    if (!shown) return;
    shown->SetArchiveStatID(archiveCount);
    if (awakeningNodes) {
        shown->SetAwakeningNodes(*awakeningNodes);
        // Must follow SetAwakeningNodes, so that the stat check sees the new nodes.
        shown->CheckStatDirty();
    }
    m_CharacterToolTip->Open(shown, false);
}

void CUICharacterInfoPopup::Open(const CSupporterData& supporter) {
    OpenUI();
    m_CharacterToolTip->Open(supporter);
}

void CUICharacterInfoPopup::Open(int characterID, uint8_t level, uint8_t transStar, std::vector<uint8_t> skillLevels,
                                 Row<CDungeonTemplet> dungeon) {
    OpenUI();
    // An empty row becomes a null pointer here instead of being dereferenced. The false stands
    // where the popup data overload passes m_bMonadGate.
    m_CharacterToolTip->Open(characterID, level, transStar, std::move(skillLevels), dungeon ? &*dungeon : nullptr,
                             false, dungeon);
}

void CUICharacterInfoPopup::Open(const Shared<CUICHaracterInfoPopupData>& data) {
    OpenUI();
    if (!data) return;
    m_CharacterToolTip->Open(data->m_nCharacterID, data->m_byLevel, data->m_byTransStar, data->m_SkillLevelList,
                             data.Get(), data->m_bMonadGate);
}

void CUICharacterInfoPopup::SetActiveFullPowerCharacter(bool active) {
    // Without a tooltip the call is dropped and the setting is not kept for later.
    if (m_CharacterToolTip) m_CharacterToolTip->SetActiveFullPowerCharacter(active);
}

void CUICharacterInfoPopup::SetActiveCharacterEditObject(bool active, std::function<void()> onMove) {
    if (!m_CharacterToolTip) return;
    // Each call replaces the stored callback, even one that turns the object off, so the button
    // runs the latest one given.
    m_OnMove = std::move(onMove);
    m_CharacterToolTip->SetActiveCharacterEditObject(active, Guard([this] {
                                                         // The local copy keeps the callback usable whatever
                                                         // closing does to the member. It runs after Close,
                                                         // and an empty one is skipped because calling it
                                                         // would throw.
                                                         const auto move = m_OnMove;
                                                         Close();
                                                         if (move) move();
                                                     }));
}

void CUICharacterInfoPopup::SetActiveSkillPreviewButton(bool active) {
    if (m_CharacterToolTip) m_CharacterToolTip->SetActiveSkillPreviewButton(active);
}

void CUICharacterInfoPopup::SetActiveArchieveButton(bool active) {
    if (m_CharacterToolTip) m_CharacterToolTip->SetActiveArchieveButton(active, Guard([this] { Close(); }));
}

void CUICharacterInfoPopup::SetMonsterBG(CHARACTER_TYPE monsterType) {
    if (m_CharacterToolTip) m_CharacterToolTip->SetMonsterBG(monsterType);
}

void CUICharacterInfoPopup::SetBattlePowerRootObjectActive(bool active) {
    if (m_CharacterToolTip) m_CharacterToolTip->SetBattlePowerRootObjectActive(active);
}

void CUICharacterInfoPopup::SetActivePresetReleaseButton(bool active, int charID, std::function<void()> onReleased) {
    if (!m_CharacterToolTip) return;
    m_CharacterToolTip->SetActivePresetReleaseButton(active, charID, Guard([this, onReleased = std::move(onReleased)] {
                                                         Close();
                                                         if (onReleased) onReleased();
                                                     }));
}

void CUICharacterInfoPopup::OnOpen() {
    m_TweenGroupPlayer->Play("Open");
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
}

// The close sound belongs to the window's closing itself, so that it plays however the popup goes.
void CUICharacterInfoPopup::Close() { CloseAfterTween(UI_SOUND_TYPE::NONE); }

void CUICharacterInfoPopup::OnClose() { CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE); }

bool CUICharacterInfoPopup::OnTopSubMenuBackStep() {
    // The tooltip gets the back step first. Only when it returns false, or there is no tooltip,
    // does the window's own handling run.
    if (m_CharacterToolTip && m_CharacterToolTip->OnTopSubMenuBackStep()) return true;
    return PopupWindow::OnTopSubMenuBackStep();
}
