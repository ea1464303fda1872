/*
 * Declares the automatic-play slots, the page that holds them, and the window that starts a
 * continuing run. The page hands a character to each slot or empties it, and a slot's click
 * handlers change one choice, save it with the character and redraw. The window's Open stores the
 * dungeon and returns a result object, the start and cancel handlers fill in its value, and
 * OnClose completes it.
 */
#pragma once

#include "data/enums/stage_enums.h"
#include "player/characters/character_option.h"
#include "ui/framework/window.h"

#include <string>
#include <vector>

class CCharacterData;
class CDungeonData;
class CUIButton;
class CUICharacterThumbnail;
class CUIToggleGroup;
class Dropdown;
class Image;
class Text;

/// One member's automatic play: whether it uses its skill and its burst, the highest burst level, and whether it
/// aims at the boss first. The choices are kept with the character's options.
class CUIAutoBattleSlot : public Behaviour {
public:
    void SetData(const Shared<CCharacterData>& character, bool supporter);
    void SetEmpty();
    void Release();

    void OnClickNormalSkillNext();
    void OnClickBurstSkillNext();
    void OnClickBurstSkillLimitNext();
    void OnClickBossFirstNext();

    Shared<CCharacterData> CharacterData;
    bool m_bIsEmpty = true;
    AUTO_PLAY_TYPE m_eCurrentNormalSkill = AUTO_PLAY_TYPE::OFF;
    // Becomes IMPOSSIBLE while the normal skill is OFF; turning that ON again resets it to OFF.
    AUTO_PLAY_TYPE m_eCurrentBurstSkill = AUTO_PLAY_TYPE::OFF;
    // Runs from 1 to 3. It is kept while the burst is off, and may name a level the character
    // cannot use.
    int m_nCurrentBurstSkillLevel = 1;
    AUTO_PLAY_TYPE m_eCurrentBossFirstAttack = AUTO_PLAY_TYPE::OFF;

private:
    void SetNormalSkill();
    void SetBurstSkill();
    void SetBurstSkillLevel();
    void SetBossFirstAttack();
    void RefreshLooks();

    // Fetched from CUIManager by SetData and handed back by Release, so Release has to be called
    // when the slot is done with.
    Handle<CUICharacterThumbnail> m_Thumbnail;
    Handle<Node> m_ThumbnailParent;
    // Order of the looks here and in the text list: ON, BOSS_ONLY, OFF.
    std::vector<Handle<Node>> m_NormalSkillSpriteObjects;
    std::vector<Handle<Node>> m_NormalSkillTextObjects;
    // Indexed by the numeric value of AUTO_PLAY_TYPE, so a change to that enum must be matched in
    // the layout.
    std::vector<Handle<Node>> m_BurstSkillSpriteObjects;
    std::vector<Handle<Node>> m_BurstSkillTextObjects;
    Handle<CUIButton> m_BurstSkillButton;
    std::vector<Handle<Node>> m_BurstSkillLimitSpriteObjects;  ///< Usable, not for this character, burst off.
    // Level texts for the first two looks; the burst-off look gets no number.
    std::vector<Handle<Text>> m_BurstSkillLimitLevelTexts;
    std::vector<Handle<Node>> m_BurstSkillLimitTextObjects;
    Handle<CUIButton> m_BurstSkillLimitButton;
    // ON first, then OFF.
    std::vector<Handle<Node>> m_BossFirstSpriteObjects;
    std::vector<Handle<Node>> m_BossFirstTextObjects;

    REFLECT(CUIAutoBattleSlot, m_ThumbnailParent, m_NormalSkillSpriteObjects, m_NormalSkillTextObjects,
            m_BurstSkillSpriteObjects, m_BurstSkillTextObjects, m_BurstSkillButton, m_BurstSkillLimitSpriteObjects,
            m_BurstSkillLimitLevelTexts, m_BurstSkillLimitTextObjects, m_BurstSkillLimitButton,
            m_BossFirstSpriteObjects, m_BossFirstTextObjects, OnClickNormalSkillNext, OnClickBurstSkillNext,
            OnClickBurstSkillLimitNext, OnClickBossFirstNext)
};

/// The auto-battle page: a slot for each member of the team.
class CUIAutoBattle : public Behaviour {
public:
    void SetData();
    void Release();

private:
    std::vector<Handle<CUIAutoBattleSlot>> m_AutoBattleSlots;

    REFLECT(CUIAutoBattle, m_AutoBattleSlots)
};

/// Starts a continuing run: each following stage of the area, or each following level, played by itself.
class CUIAutoContinueBattleSettingPopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(int dungeonID, bool isClear);
    void OnClickStartBattle();
    void OnClickCancel();
    void OnToggleSkillSkip(int index);
    void OnToggleStorySkip(int index);
    void OnSelectDropBox(int index);
    void Close() override { CloseAfterTween(); }
    bool OnTopSubMenuBackStep() override;

protected:
    void OnOpen() override;
    // The start button, the cancel button and the back step all set the value before they close,
    // so it is ready when the result completes here.
    void OnClose() override { m_Result->Done(); }
    void Release() override;

private:
    Shared<CDungeonData> m_CurrentDungeonData;
    // True when the stage has just been won, which takes it off the run's count.
    bool m_bIsClear = false;
    TICKET_TYPE m_eRequireTicketType{};
    // Tickets one battle costs, kept as a positive number and shown with a minus sign.
    int m_nRequireQulity = 0;
    bool m_bIsInit = false;
    std::vector<std::string> m_optionList;

    Handle<Text> m_TicketTitleText;
    Handle<Text> m_TicketText;
    Handle<Image> m_TicketImage;
    Handle<Text> m_NeedTicketTitleText;
    Handle<Text> m_NeedTicketText;
    Handle<Image> m_NeedTicketImage;
    Handle<Node> m_TeamSettingCharacterItem;
    Handle<Node> m_StoryObject;
    Handle<CUIToggleGroup> m_SkillSkipToggleGroup;
    Handle<CUIToggleGroup> m_StorySkipToggleGroup;
    Handle<Dropdown> m_SleepModeTimeDropdown;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

    REFLECT(CUIAutoContinueBattleSettingPopup, m_TicketTitleText, m_TicketText, m_TicketImage, m_NeedTicketTitleText,
            m_NeedTicketText, m_NeedTicketImage, Optional(m_TeamSettingCharacterItem), m_StoryObject,
            m_SkillSkipToggleGroup, m_StorySkipToggleGroup, m_SleepModeTimeDropdown, Optional(m_TweenGroupPlayer),
            OnClickStartBattle, OnClickCancel, OnToggleSkillSkip, OnToggleStorySkip, OnSelectDropBox)
};
