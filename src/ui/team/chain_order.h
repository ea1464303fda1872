#pragma once

#include "data/battle/battle_enums.h"
#include "data/battle/buff_enums.h"
#include "data/enums/character_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <functional>
#include <string>
#include <vector>

class CCharacterBattle;
class CCharacterData;
class CCharacterDeck;
class CHudSkillChainSetup;
class CUIFaceIcon;
class CUISkillToolTip;
class CUITeamSetting;
class Image;
class Text;

/// One place of the chain: its member, and whether the member's chain buff works from there.
class CUITeamSettingChainSlotItem : public Behaviour {
public:
    /// Fills the place and gives the weak-gauge reduction of the member's strike. With `burst` the place flares up
    /// when the member's chain buff works there, after a longer pause with `delay`.
    int SetData(Shared<CCharacterData> character, int index, std::function<void(int)> onClickSelect, bool burst = false,
                bool delay = false);
    void SetActiveSelect(bool selected);
    /// Starter buffs work from the first place only, finisher buffs from the last, striker buffs from any.
    static bool CheckBuffAndChainPosition(BUFF_CREATE_TYPE type, int index);
    /// The chain skill picture of an element; empty for none.
    static std::string GetChainSkillIconName(CHARACTER_ELEMENT_TYPE element);
    /// The frame of the buff picture, by the kind of buff and whether it works at this place.
    static std::string GetBuffFrameName(Buff_Icon_Type type, bool enabled);
    Routine ShowBurstEffect(bool delay);
    void OnClickSelectButton();
    /// The long press explains the member's chain skill.
    void OnLongClickButton();
    void Release();

    Handle<Image> m_ChangeElemetNormalImage;
    Handle<Image> m_ChangeElemetDisableImage;
    Handle<Image> m_BGImage;
    Handle<Node> m_SelectObject;
    Handle<Node> m_ChangeSlotObject;
    Handle<Node> m_CharacterRectTransform;
    Handle<Node> m_TargetObject;
    Handle<Text> m_TargetText;
    Handle<Node> m_DisableObject;
    Handle<Text> m_DisableText;
    Handle<CUIFaceIcon> m_FaceIcon;
    Handle<Node> m_SkillToolTipRoot;
    Handle<CUISkillToolTip> m_SkillToolTip;
    Handle<Text> m_WGPointText;
    Handle<Image> m_BuffFrameImage;
    Handle<Image> m_BuffIconImage;
    Handle<Node> m_SkillChainSlotOnEffect;
    Handle<Node> m_SkillChainSlotBurstEffect;
    int m_nIndex = 0;
    std::function<void(int)> m_OnClickSelect;
    Shared<CCharacterData> m_Character;
    bool m_bEnable = false;
    RoutineHandle m_BurstRoutine;

    REFLECT(CUITeamSettingChainSlotItem, Optional(m_ChangeElemetNormalImage), Optional(m_ChangeElemetDisableImage),
            Optional(m_BGImage), Optional(m_SelectObject), Optional(m_ChangeSlotObject), m_CharacterRectTransform,
            m_TargetObject, m_TargetText, m_DisableObject, m_DisableText, Optional(m_SkillToolTipRoot),
            Optional(m_SkillToolTip), Optional(m_WGPointText), Optional(m_BuffFrameImage), Optional(m_BuffIconImage),
            Optional(m_SkillChainSlotOnEffect), Optional(m_SkillChainSlotBurstEffect), OnClickSelectButton,
            OnLongClickButton)
};

/// One button of the swap panel: the place that the moved member goes to.
class CUITeamSettingChainChangeSlotItem : public Behaviour {
public:
    void SetData(int index, int selectIndex, std::function<void(int)> onClickItem);
    void OnClickThisItem();

    Handle<Image> m_ButtonImage;
    Handle<Node> m_ChangeObject;
    int m_nIndex = 0;
    int m_nSelectIndex = 0;
    std::function<void(int)> m_OnClickItem;

    REFLECT(CUITeamSettingChainChangeSlotItem, Optional(m_ButtonImage), m_ChangeObject, OnClickThisItem)
};

/// Moves one member of the chain to another place, and the one there to its own.
class CUITeamSettingChainChangeItem : public Behaviour {
public:
    using ChangeAction = std::function<void(int tapped, int moved)>;

    /// Opens at the anchor's place, over the list that a tap swaps in.
    void Opne(Handle<Node> anchor, std::vector<Shared<CCharacterData>>* characters, int selectIndex,
              ChangeAction onChange, std::function<void()> onClose);
    void OnClickSlotItem(int index);
    void OnClickClose();

    Handle<Node> m_ButtonRootRectTransform;
    std::vector<Handle<CUITeamSettingChainChangeSlotItem>> m_SlotItems;
    int m_nSelectIndex = -1;
    std::vector<Shared<CCharacterData>>* m_CharacterList = nullptr;
    ChangeAction m_OnChange;
    std::function<void()> m_OnClose;

    REFLECT(CUITeamSettingChainChangeItem, Optional(m_ButtonRootRectTransform), m_SlotItems, OnClickSlotItem,
            OnClickClose)
};

/// The members of a full team in the order of their chain. The deck editor, the battle's chain set-up and the world
/// boss team each use it, and each keeps a swap in its own way.
class CUITeamSettingChainItem : public Behaviour {
public:
    /// The deck editor's form: the deck's members in its chain order.
    void SetData(Handle<CUITeamSetting> teamSetting, Shared<CCharacterDeck> deck);
    /// The battle's form: the strikers in their current order, flaring up where their buffs work.
    void Open(Handle<CHudSkillChainSetup> chainSetup, const std::vector<Handle<CCharacterBattle>>& units);
    /// The world boss form, with the swap panel of its own screen.
    void Open(Shared<CCharacterDeck> deck, Handle<CUITeamSettingChainChangeItem> changeItem);
    void OnClickSelect(int index);
    void OnResetChainChange();

    std::vector<Handle<CUITeamSettingChainSlotItem>> m_SlotItems;
    Handle<Node> m_NotEnoughtMemberObject;
    Handle<Node> m_NotFullDesc;
    Handle<Node> m_SlotParentRectTransform;
    Handle<CUITeamSetting> m_TeamSetting;
    Handle<CHudSkillChainSetup> m_HudChainSetup;
    Handle<CUITeamSettingChainChangeItem> m_WorldBossChainChangeItem;
    std::vector<Shared<CCharacterData>> m_CharacterList;
    Shared<CCharacterDeck> m_CurrentDeck;

private:
    /// Shows the deck's members in chain order, or the note that the team is not full.
    void SetDeck(Shared<CCharacterDeck> deck);
    /// The deck editor's swap panel, when the deck editor is the user.
    Handle<CUITeamSettingChainChangeItem> EditorSwapPanel() const;
    void FillFromDeck();
    /// Swaps two places of the deck's chain order and shows the result.
    void StoreInDeck(int tapped, int moved);
    /// Shows the swapped strikers and tells the battle's set-up.
    void StoreInChainSetup(int tapped, int moved);

    REFLECT(CUITeamSettingChainItem, m_SlotItems, m_NotEnoughtMemberObject, Optional(m_NotFullDesc),
            Optional(m_SlotParentRectTransform))
};
