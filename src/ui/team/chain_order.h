#pragma once

#include "data/battle/buff_enums.h"
#include "engine/scene/behaviour.h"

#include <functional>
#include <vector>

class CCharacterData;
class CCharacterDeck;
class CUICharacterThumbnail;
class CUISkillToolTip;
class CUITeamSetting;
class Text;

/// One place of the chain: its member, and whether the member's chain buff works from there.
class CUITeamSettingChainSlotItem : public Behaviour {
public:
    void SetData(Shared<CCharacterData> character, int index, std::function<void(int)> onClickSelect);
    void SetActiveSelect(bool selected);
    /// Starter buffs work from the first place only, finisher buffs from the last, striker buffs from any.
    static bool CheckBuffAndChainPosition(BUFF_CREATE_TYPE type, int index);
    void OnClickSelectButton();
    /// The long press explains the member's chain skill.
    void OnLongClickButton();
    void Release();

    Handle<Node> m_SelectObject;
    Handle<Node> m_CharacterRectTransform;
    Handle<Node> m_TargetObject;
    Handle<Text> m_TargetText;
    Handle<Node> m_DisableObject;
    Handle<Text> m_DisableText;
    Handle<Text> m_OrderText;
    Handle<CUICharacterThumbnail> m_Thumbnail;
    Handle<Node> m_SkillToolTipRoot;
    Handle<CUISkillToolTip> m_SkillToolTip;
    int m_nIndex = 0;
    std::function<void(int)> m_OnClickSelect;
    Shared<CCharacterData> m_Character;
    bool m_bEnable = false;

    REFLECT(CUITeamSettingChainSlotItem, Optional(m_SelectObject), m_CharacterRectTransform, m_TargetObject,
            m_TargetText, m_DisableObject, m_DisableText, Optional(m_OrderText), Optional(m_SkillToolTipRoot),
            Optional(m_SkillToolTip), OnClickSelectButton, OnLongClickButton)
};

/// One button of the swap panel: the place that the moved member goes to.
class CUITeamSettingChainChangeSlotItem : public Behaviour {
public:
    void SetData(int index, int selectIndex, std::function<void(int)> onClickItem);
    void OnClickThisItem();

    Handle<Node> m_ChangeObject;
    int m_nIndex = 0;
    int m_nSelectIndex = 0;
    std::function<void(int)> m_OnClickItem;

    REFLECT(CUITeamSettingChainChangeSlotItem, m_ChangeObject, OnClickThisItem)
};

/// Moves one member of the chain to another place, and the one there to its own.
class CUITeamSettingChainChangeItem : public Behaviour {
public:
    using ChangeAction = std::function<void(int tapped, int moved)>;

    void Opne(std::vector<Shared<CCharacterData>>* characters, int selectIndex, ChangeAction onChange,
              std::function<void()> onClose);
    void OnClickSlotItem(int index);
    void OnClickClose();

    std::vector<Handle<CUITeamSettingChainChangeSlotItem>> m_SlotItems;
    int m_nSelectIndex = -1;
    std::vector<Shared<CCharacterData>>* m_CharacterList = nullptr;
    ChangeAction m_OnChange;
    std::function<void()> m_OnClose;

    REFLECT(CUITeamSettingChainChangeItem, m_SlotItems, OnClickSlotItem, OnClickClose)
};

/// The members of a full team in the order of their chain.
class CUITeamSettingChainItem : public Behaviour {
public:
    void SetData(Handle<CUITeamSetting> teamSetting, Shared<CCharacterDeck> deck);
    void OnClickSelect(int index);
    void OnResetChainChange();

    std::vector<Handle<CUITeamSettingChainSlotItem>> m_SlotItems;
    Handle<Node> m_NotEnoughtMemberObject;
    Handle<CUITeamSettingChainChangeItem> m_ChangeItem;
    Handle<CUITeamSetting> m_TeamSetting;
    std::vector<Shared<CCharacterData>> m_CharacterList;
    Shared<CCharacterDeck> m_CurrentDeck;

private:
    void FillFromDeck();

    REFLECT(CUITeamSettingChainItem, m_SlotItems, m_NotEnoughtMemberObject, m_ChangeItem)
};
