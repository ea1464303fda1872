#pragma once

#include "ui/pvp/pvp_draft.h"

class CLobbyCharacterController;

/// One pick slot of a player's column: the thumbnail, the mark of the slot whose turn it is and that of a ban.
class CUIPvpDraftSlotCtr : public Component {
public:
    void Initialize();
    void SetCurrentTurn(bool on) { m_EffectObj->SetActive(on); }
    void SetData(const Shared<CCharacterData>& character);
    void CharacterBan() { m_BanObj->SetActive(true); }
    void CharacterPick() { m_EffectObj->SetActive(false); }
    void Release();

private:
    Handle<Node> m_ThumbnailParent;
    Handle<CTween> m_TweenPos;
    Handle<Node> m_EffectObj;
    Handle<Node> m_BanObj;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;

    REFLECT(CUIPvpDraftSlotCtr, m_ThumbnailParent, Optional(m_TweenPos), m_EffectObj, m_BanObj)
};

/// A player's column of the draft: who they are, the character they stand for, their free ban and their picks in turn
/// order, with effects for a ban, a pick and a turn. The character's picture stands where the lobby scene would show
/// the model.
class CUIPvpDraftInfo : public Behaviour {
public:
    void SetData(const Shared<CPvpUserMatchInfo>& side, bool left);
    void SetCurrentTurn(int64_t orderUserUID);
    void SetCurrentTurn(bool on) { m_TurnEffect->SetActive(on); }
    void SetWaitSelect(bool on) { m_WaitSelectObj->SetActive(on); }
    void BanIconEnable(bool on) { m_BanIconImage->GetNode()->SetActive(on); }
    void SetCharacterBrightness(bool bright);
    void SetPreBanCharacter(int characterID);
    void SetPickCharacter(const Shared<CCharacterData>& character, bool noDelay);
    void SetBanCharacter(int characterID);
    void SetBanSlot(int slotIndex);
    void SetCharacterModel(int characterID, int costumeID);
    void ReleaseCharacter();
    void OnClickSlot(int index);
    void Release();

    bool IsDirecting() const { return m_IsDirecting; }
    const std::vector<int>& DraftCharacters() const { return m_DraftCharacters; }
    std::function<void(int)> OnClickDeckSlot;

private:
    Routine CoPickChracter(int characterID, int costumeID, int fusionID, bool noDelay);
    Routine CoBanChracter(int characterID);
    Routine CoLoadCharacter(int characterID, int costumeID, int fusionID);
    Routine WaitParticles(Handle<Node> effect);

    Handle<Image> m_UserRankImage;
    Handle<Text> m_UserServerText;
    Handle<Text> m_UserNameText;
    Handle<Text> m_UserRankPoint;
    Handle<RectTransform> m_CharacterTrans;
    Handle<Node> m_WaitSelectObj;
    Handle<Image> m_BanIconImage;
    Handle<Node> m_PrebanSlotRoot;
    Handle<Node> m_PrebanThumbnailTrans;
    std::vector<Handle<CUIPvpDraftSlotCtr>> m_DraftSlotCtrs;
    Handle<Node> m_BanEffect;
    Handle<Node> m_PickEffect;
    Handle<Node> m_TurnEffect;
    bool m_IsLeft = false;
    int m_CurrentDraftIndex = 0;
    std::vector<int> m_DraftCharacters;
    Shared<CPvpUserMatchInfo> m_UserMatchInfo;
    Handle<CUICharacterThumbnail> m_PrebanThumbnail;
    Handle<CLobbyCharacterController> m_LobbyCharacterController;
    int m_LoadedCharacterID = 0;
    bool m_IsCharacterBanned = false;
    /// Stays empty: a load runs inside the pick or ban routine that waits for it.
    RoutineHandle m_CoLoadCharacter;
    int64_t m_PrevMatchUserUID = 0;
    bool m_IsDirecting = false;

    REFLECT(CUIPvpDraftInfo, Optional(m_UserRankImage), m_UserServerText, m_UserNameText, m_UserRankPoint,
            m_CharacterTrans, m_WaitSelectObj, m_BanIconImage, m_PrebanSlotRoot, m_PrebanThumbnailTrans,
            m_DraftSlotCtrs, m_BanEffect, m_PickEffect, m_TurnEffect, OnClickSlot)
};

/// One place of a team-order row.
class CUIPvpDraftTeamSettingSlot : public Component {
public:
    void SetData(const Shared<CCharacterData>& character);
    void SelectIndex(int index) { m_ChangeIconImage->SetActive(index >= 0 && index != m_Index); }
    void ShowChangeIcon(bool on) { m_ChangeIconImage->SetActive(on); }
    void OnClickSlot();
    void Release();

    std::function<void(int)> ClickSlotAction;

private:
    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_ChangeIconImage;
    int m_Index = 0;
    Handle<CUICharacterThumbnail> m_Thumbnail;

    REFLECT(CUIPvpDraftTeamSettingSlot, m_ThumbnailParent, m_ChangeIconImage, m_Index, OnClickSlot)
};

/// A team-order row: a tap chooses a place, a tap on another swaps the two characters, the same tap again lets go.
class CUIPvpDraftTeamSetting : public Component {
public:
    void SetData(std::vector<Shared<CCharacterData>> characters);
    void SetDeck(const std::vector<Shared<CCharacterData>>& characters);
    void SetEnable(bool on);
    void SetSelectSlot(int index);
    void OnClickSlot(int index);

    bool IsEnableSetting = false;
    const std::vector<Shared<CCharacterData>>& DeckCharList() const { return m_DeckCharList; }

private:
    std::vector<Handle<CUIPvpDraftTeamSettingSlot>> m_DeckSlots;
    int m_SelectedIndex = -1;
    std::vector<Shared<CCharacterData>> m_DeckCharList;

    REFLECT(CUIPvpDraftTeamSetting, m_DeckSlots)
};

/// A long character card that can be chosen and plays its ban.
class CUIPvpBanCharacterSlot : public Behaviour {
public:
    void SetData(const Shared<CCharacterData>& character);
    void SetSelect(int characterID) { m_SelectObject->SetActive(characterID == m_CurrentCharacterID); }
    void SetBanned(int characterID);
    void SetBanObj(bool on) { m_BanObject->SetActive(on); }
    void OnClickCharacter();
    void Release();

    bool IsDirecting() const { return m_IsDirecting; }
    std::function<void(const SDraftCharacter&)> OnClickChar;

private:
    Routine CoEffect();

    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_BanObject;
    Handle<Node> m_BanEffectObj;
    Handle<Node> m_SelectObject;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    int m_CurrentCharacterID = 0;
    bool m_IsDirecting = false;

    REFLECT(CUIPvpBanCharacterSlot, m_ThumbnailParent, m_BanObject, m_BanEffectObj, m_SelectObject,
            m_CharacterThumbnail, OnClickCharacter)
};
