#pragma once

#include "base/reflect.h"
#include "foundation/observer.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/window.h"
#include "ui/team/team_panels.h"

#include <functional>

class CCharacterData;
class CCharacterDeck;
class CUIButton;
class CUICharacterThumbnail;
class CUICharacterTranscendentInfo;
class CUIItemToolTip;
class CUIPvpPresetEquipCharacterScrollView;
class CUIPvpRealtimeTacticsPresetChange;
class CUIPvpRealtimeTacticsPresetEquip;
class CUITeamSettingCharacterChangeItem;
class CUISkillToolTip;
class Image;
class Text;
struct CPVPRealTimeScheduleTemplet;

/// A place of the tactics team row, which can also carry the selection line.
class CUITacticsTeamSettingCharacterSlotItem : public CUITeamSettingCharacterSlotItem {
public:
    void SetSelectLine(bool show) { m_SelectLineObj->SetActive(show); }

    Handle<Node> m_SelectLineObj;

    REFLECT(CUITacticsTeamSettingCharacterSlotItem, m_SelectLineObj)
};

/// The warning before matching with a team of three or more limited characters: what each level of dissonance does.
class CUIPVPRealtimeTacticsDissonanceBuffPopup : public Behaviour {
public:
    void Open(const Shared<CCharacterDeck>& deck, std::function<void(bool)> result);
    void OnClickOK();
    void OnClickClose();
    bool IsOpen() const { return GetNode()->IsActive(); }

private:
    void Finish(bool ok);

    Handle<Text> m_Buff3;
    Handle<Text> m_Buff4;
    Handle<Image> m_BuffIcon;
    std::function<void(bool)> m_Result;

    REFLECT(CUIPVPRealtimeTacticsDissonanceBuffPopup, m_Buff3, m_Buff4, m_BuffIcon, OnClickOK, OnClickClose)
};

/// The new ace, and the leader buff that its class gives the team.
class CUIPvpRealtimeTacticsPresetAceSelectResult : public Behaviour {
public:
    /// `draft` when the draft's order screen opens it, which words the notice for a match under way.
    void Open(const Shared<CCharacterData>& character, bool draft);
    void SetResult(std::function<void()> result) { m_Result = std::move(result); }
    void OnClickOK();
    void Close() { GetNode()->SetActive(false); }
    bool IsOpen() const { return GetNode()->IsActive(); }

    /// The notice and the description of a leader's class: for no other class are there any.
    static std::pair<std::string, std::string> ClassTexts(CHARACTER_CLASS_TYPE type, bool draft);

private:
    Handle<CUICharacterThumbnail> m_Thumbnail;
    Handle<Text> m_NameText;
    Handle<Text> m_NoticeText;
    Handle<Image> m_BuffIcon;
    Handle<Text> m_BuffDescText;
    std::function<void()> m_Result;

    REFLECT(CUIPvpRealtimeTacticsPresetAceSelectResult, m_Thumbnail, m_NameText, m_NoticeText, m_BuffIcon,
            m_BuffDescText, OnClickOK)
};

/// Asked by the result window before matching again in the tactics league: the team that played, with its ace.
class CUIPVPRealtimeTacticsRetryPopup : public PopupWindow {
public:
    void Open(std::function<void()> result);
    void OnClickOK();

protected:
    void OnOpen() override;

private:
    std::vector<Handle<CUICharacterThumbnail>> m_Characters;
    std::function<void()> m_Result;

    REFLECT(CUIPVPRealtimeTacticsRetryPopup, m_Characters, OnClickOK)
};

/// The tactics league's team screen: three saved teams of preset characters, the ace that decides the leader buff, the
/// equipment presets of each member, the buffs that the battle will apply, and the way into matching. Every change is
/// saved to the battle server before the screen switches teams, leaves or matches.
class CUIPvpRealtimeTactics : public CUIWindow, public IEventHandler {
public:
    static constexpr int DISSONANCE_BUFF = 0;
    static constexpr int PVP_BUFF = 1;
    static constexpr int LEADUR_BUFF = 2;

    void Open() { OpenUI(); }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    /// The lobby music that the player chose, whatever scene the window stands in.
    std::string GetBgmGroupSound() override;
    bool OnTopMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

    void Init();
    void UpdateUI();

    void OnClickTeamNameEdit();
    void OnClickTeamScrollCell(const TeamSlotInfo& slot);
    void OnClickDeckSelect(const Shared<CCharacterData>& character);
    void OnClickDeckChange(int place);
    void OnClickCharacterListSelect(const Shared<CCharacterData>& character);
    void OnClickFilter();
    void OnPressCharacter(int characterID);
    void OnClickPVPBuff(int kind);
    void OnClickItemSelect(ITEM_SUB_TYPE place);
    void OnClickPresetChangePopup(ITEM_SUB_TYPE place);
    void OnClickAceSelect();
    void OnClickMatchingStart();
    void OnClickEffectInfo();
    void OnClickGlobalBanInfo();
    void OnClickBuffInfoClose();
    void OnClickItemToolTipPopupClose();
    void OnClickEffectInfoClose();
    /// The item card's own button: the presets that the card's place may take instead.
    void OnClickToolTipPresetChange() { OnClickPresetChangePopup(m_ToolTipPlace); }

    /// Saves the team on screen; an ace of -1 keeps the saved one. On success the screen takes the saved team again.
    void ReqDeck(int aceCharID, bool skipRedraw = false, std::function<void()> action = {});
    /// The character as the battle will see it: leader buff, dissonance and the week's stat caps applied.
    Shared<CCharacterData> CreatePreviewCharacterData(const Shared<CCharacterData>& character) const;
    void SelectCharacter(const Shared<CCharacterData>& character);
    void SetDeckSelectCharacterData(const Shared<CCharacterData>& character) { m_DeckSelectCharacterData = character; }

    int GetCurrentAceCharacterID() const;
    CHARACTER_CLASS_TYPE GetLeaderClass() const;
    int DissonanceLevel() const;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void InitData();
    void InitUI();
    void UpdateLeftUI();
    void UpdateBuffUI();
    void UpdateSelectedCharacterUI();
    void ShowSelectLine(int place);
    void ShowAce(int place);
    void OpenChangePanel(const Shared<CCharacterData>& character);
    void SwitchTeam(int index);
    void OpenMatching();
    Row<CPVPRealTimeScheduleTemplet> Schedule() const;
    Shared<CCharacterData> Member(int characterID) const;

    Handle<Text> m_TeamNameText;
    Handle<CUITeamScrollView> m_TeamScrollView;
    Handle<CUIPvpPresetEquipCharacterScrollView> m_CharacterScrollView;
    Handle<CUITeamSettingCharacterItem> m_TeamSettingCharacterItem;
    Handle<CUITeamSettingCharacterChangeItem> m_ChangeItem;
    Handle<Node> m_FilterMark;
    std::vector<Handle<Image>> m_BuffIcons;
    Handle<CUIPvpRealtimeTacticsPresetEquip> m_PresetEquip;
    Handle<CUIPvpRealtimeTacticsPresetChange> m_PresetChange;
    Handle<CUIPvpRealtimeTacticsPresetAceSelectResult> m_AceSelect;
    Handle<CUIPVPRealtimeTacticsDissonanceBuffPopup> m_DissonancePopup;
    /// One of the three buffs explained.
    Handle<Node> m_BuffInfoRoot;
    Handle<CUISkillToolTip> m_SkillToolTip;
    Handle<Text> m_BattlePowerText;
    /// The card of one piece of the chosen member's equipment, with the way to the place's presets.
    Handle<Node> m_ItemToolTipRoot;
    Handle<CUIItemToolTip> m_ItemToolTip;
    Handle<CUIButton> m_ToolTipPresetButton;
    /// What each transcendence step of the chosen member's grade brings.
    Handle<Node> m_EffectInfoRoot;
    std::vector<Handle<CUICharacterTranscendentInfo>> m_EffectInfoRows;

    Shared<CCharacterDeck> m_ShowDeck;
    std::vector<Shared<CCharacterData>> m_ChracterList;
    Shared<CCharacterData> m_DeckSelectCharacterData;
    int m_CurrentAceCharacterID = 0;
    Shared<CFilterResult> m_FilterResult;
    bool m_Saving = false;
    ITEM_SUB_TYPE m_ToolTipPlace = ITEM_SUB_TYPE::ITS_NONE;

    REFLECT(CUIPvpRealtimeTactics, m_TeamNameText, m_TeamScrollView, m_CharacterScrollView, m_TeamSettingCharacterItem,
            m_ChangeItem, m_FilterMark, m_BuffIcons, m_PresetEquip, m_PresetChange, m_AceSelect, m_DissonancePopup,
            m_BuffInfoRoot, m_SkillToolTip, m_BattlePowerText, m_ItemToolTipRoot, m_ItemToolTip, m_ToolTipPresetButton,
            Optional(m_EffectInfoRoot), Optional(m_EffectInfoRows), OnClickTeamNameEdit, OnClickFilter, OnClickPVPBuff,
            OnClickAceSelect, OnClickMatchingStart, OnClickGlobalBanInfo, OnClickBuffInfoClose,
            OnClickItemToolTipPopupClose, OnClickToolTipPresetChange, OnClickEffectInfo, OnClickEffectInfoClose)
};
