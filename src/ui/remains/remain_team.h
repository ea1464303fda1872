#pragma once

#include "base/reflect.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <functional>
#include <string>
#include <vector>

class CUIButton;
class CUICharacterThumbnail;
class CUICharacterThumbnailSlot;
class Image;
class Slider;
class Text;
struct CDungeonTemplet;
class CUIMonsterSlotData;

/// One member of the remains team: the hero and what is left of its hit points.
class CUIRemainCharacterInfo : public Component {
public:
    using ClickAction = std::function<void(Handle<CUIRemainCharacterInfo>)>;

    /// `hp` in hundred-thousandths of full.
    void SetData(int64_t uid, int hp, ClickAction onClick);
    void SetEmpty();
    void Release();
    void SetSelect(bool selected);
    bool IsSelect() const;
    bool IsZeroHP() const { return m_nHpPer == 0; }
    /// Only a fallen member is ever handed on.
    void OnClickButton();
    void SetAllSelect() { OnClickButton(); }

    int64_t UId = 0;
    int HpPer() const { return m_nHpPer; }

private:
    Handle<Node> m_ThumbnailParent;
    Handle<Text> m_NameText;
    Handle<Text> m_NickNameText;
    Handle<Text> m_HpPerText;
    Handle<Slider> m_HpPerSlider;
    Handle<Node> m_SelectObj;
    ClickAction m_OnClickAction;
    Handle<CUICharacterThumbnail> m_Thumbnail;
    int m_nHpPer = 0;

    REFLECT(CUIRemainCharacterInfo, m_ThumbnailParent, m_NameText, m_NickNameText, m_HpPerText, m_HpPerSlider,
            m_SelectObj, OnClickButton)
};

/// The remains team with every member's hit points; on a revival cell, the fallen ones to bring back.
class CUIRemainTeamInfo : public PopupWindow {
public:
    enum class PAGE_TYPE { INFO, REBIRTH };

    void OpenInfo();
    /// `onRebirth` gets the chosen members' UIDs.
    void OpenRebirth(int maxCount, std::function<void(std::vector<std::string>)> onRebirth);
    void OnSelectCharacter(Handle<CUIRemainCharacterInfo> info);
    void UpdateCountText(int selected);
    void OnClickConfirmRebirth();
    void OnClickCancleRebirth() { Close(); }

    const std::vector<Handle<CUIRemainCharacterInfo>>& Members() const { return m_CharacterInfoList; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    int SelectedFallen() const;

    Handle<Node> m_InfoBtn;
    Handle<Node> m_RebirthBtns;
    Handle<CUIButton> m_RebirthBtn;
    Handle<Text> m_RebirthBtnText;
    std::vector<Handle<CUIRemainCharacterInfo>> m_CharacterInfoList;
    std::vector<Handle<Node>> m_EmptyObjs;
    Handle<Text> m_TeamBattlePowerText;
    PAGE_TYPE m_ePageType = PAGE_TYPE::INFO;
    int m_nMaxCount = 0;
    std::function<void(std::vector<std::string>)> m_RebirthAction;

    REFLECT(CUIRemainTeamInfo, m_InfoBtn, m_RebirthBtns, m_RebirthBtn, m_RebirthBtnText, m_CharacterInfoList,
            m_EmptyObjs, m_TeamBattlePowerText, OnClickConfirmRebirth, OnClickCancleRebirth)
};

/// The enemies of a battle cell and the power they call for; the battle starts from here, and on a loop floor a strong
/// enough team may skip it.
class CUIRemainMonsterPopUp : public PopupWindow {
public:
    void Open(int floorID, int nodeID, int dungeonID);
    void OnDungeonBattleStart();
    void OnDungeonBattleSkip();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void SetMonster(const CDungeonTemplet& dungeon);
    void SetMonsterSlot(const std::vector<Shared<CUIMonsterSlotData>>& monsters);
    void SetBattlePower(const CDungeonTemplet& dungeon);
    void DungeonStart(int sceneID, bool skip);
    static Routine CoroutineDungeonStart(int floorID, int nodeID, int sceneID, bool skip);

    Handle<Text> m_TitleText;
    Handle<Text> m_BattlePowerText;
    Handle<Node> SkipBtn;
    std::vector<Handle<CUICharacterThumbnailSlot>> m_MonsterThumbnails;
    int m_nDungeonID = 0;
    int m_nFloorID = 0;
    int m_nNodeID = 0;

    REFLECT(CUIRemainMonsterPopUp, m_TitleText, m_BattlePowerText, SkipBtn, m_MonsterThumbnails, OnDungeonBattleStart,
            OnDungeonBattleSkip)
};
