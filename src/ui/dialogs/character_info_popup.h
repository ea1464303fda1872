#pragma once

#include "data/characters/character_type_enums.h"
#include "data/dungeons/dungeon_records.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <functional>
#include <vector>

class CCharacterData;
class CSupporterData;
class CTweenGroupPlayer;
class CUICharacterToolTip;
class CAwakeningNodeData;
struct CDungeonTemplet;
struct CUICHaracterInfoPopupData;
struct CWebRES_CharacterInfo;
struct WSCharacterData;
struct WSItemData;

/// The card of one character or monster, opened from almost anywhere a character is touched. Each form opens the popup
/// first and then fills the card.
///
///     CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(monsterID, level, 0, {}, dungeon);
class CUICharacterInfoPopup : public PopupWindow {
public:
    void OpenOwned(int64_t characterUID);
    void Open(Shared<CCharacterData> character);
    /// The character of a server's description, wearing those items. The items lose their UID and lock on the way.
    void Open(const WSCharacterData& character, std::vector<WSItemData>& itemList, int archiveCount = 0);
    void Open(CWebRES_CharacterInfo& answer);
    void Open(CWebRES_CharacterInfo& answer, const std::vector<Shared<CAwakeningNodeData>>& awakeningNodes);
    void Open(const CSupporterData& supporter);
    /// A character of the tables, with a dungeon's stat advantages if it is one of its monsters.
    void Open(int characterID, uint8_t level = 1, uint8_t transStar = 0, std::vector<uint8_t> skillLevels = {},
              Row<CDungeonTemplet> dungeon = {});
    /// A monster of the roguelike or exploration modes.
    void Open(const Shared<CUICHaracterInfoPopupData>& data);

    void SetActiveFullPowerCharacter(bool active);
    /// The card's edit button closes the popup, then runs `onMove`.
    void SetActiveCharacterEditObject(bool active, std::function<void()> onMove);
    void SetActiveArchieveButton(bool active);
    void SetActiveSkillPreviewButton(bool active);
    void SetMonsterBG(CHARACTER_TYPE monsterType);
    void SetBattlePowerRootObjectActive(bool active);
    void SetActivePresetReleaseButton(bool active, int charID = 0, std::function<void()> onReleased = {});

    void Close() override;
    /// The card's own confirmation takes the back key first.
    bool OnTopSubMenuBackStep() override;

    const Handle<CUICharacterToolTip>& Card() const { return m_CharacterToolTip; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void OpenServerCharacter(const WSCharacterData& character, std::vector<WSItemData>& itemList, int archiveCount,
                             const std::vector<Shared<CAwakeningNodeData>>* awakeningNodes);

    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUICharacterToolTip> m_CharacterToolTip;
    std::function<void()> m_OnMove;

    REFLECT(CUICharacterInfoPopup, m_TweenGroupPlayer, m_CharacterToolTip)
};
