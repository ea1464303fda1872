#pragma once

#include "data/characters/growth_records.h"
#include "data/record.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <functional>
#include <string>
#include <vector>

class Animator;
class CAwakeningGroup;
class CUIButton;
class CUICharacterAwakeningRestorePopup;
class Control;
class CTweenGroupPlayer;
class CUIToggle;
class Image;
class Text;

/// One awakening type's button: its name and the levels gained out of those there are.
class CUICharacterAwakeningButton : public Behaviour {
public:
    void SetData();
    void OnClickButton();

    AWAKENING_TYPE AwakeningType() const { return m_AwakeningType; }
    std::function<void(AWAKENING_TYPE)> OnClickAction;

private:
    AWAKENING_TYPE m_AwakeningType{};
    Handle<Control> m_Button;  ///< A button in the hall, a tab on the board.
    Handle<Text> m_NameText;
    Handle<Text> m_CountText;
    Handle<Node> m_EffectObj;

    REFLECT(CUICharacterAwakeningButton, m_AwakeningType, m_Button, m_NameText, m_CountText, Optional(m_EffectObj),
            OnClickButton)
};

/// One node of the board: its icon, whether it is held or still locked, and its level.
class CUICharacterAwakeningNodeCtr : public Behaviour {
public:
    void Clear();
    void SetNodeData(int nodeID);
    void SelectNode(bool selected);
    void OnClickNode();
    Routine PlayActiveEffect();

    int NodeID = 0;
    std::function<void(int)> OnClickAction;

private:
    Handle<Node> m_RootObj;
    Handle<Image> m_IconImage;
    Handle<Image> m_IconBGImage;
    Handle<Node> m_SelectImage;
    Handle<Node> m_DimImage;
    Handle<Text> m_NodeLevelText;
    Handle<Node> m_EffectActive;
    Handle<Node> m_EffectLoop;
    Row<CCharacterAwakeningNodeTemplet> m_NodeTemplet;

    REFLECT(CUICharacterAwakeningNodeCtr, m_RootObj, m_IconImage, m_IconBGImage, m_SelectImage, m_DimImage,
            m_NodeLevelText, m_EffectActive, m_EffectLoop, OnClickNode)
};

/// What one awakening type's held nodes grant, folded to its title until the player opens it.
class CUICharacterAwakeningStatusInfoCtr : public Behaviour {
public:
    void SetData(AWAKENING_TYPE type);
    void OnClickExpandInfo(bool expand);

    /// The lines of the summary, one string a line, blank lines between sub-types.
    static std::string SummaryOf(const CAwakeningGroup& group);
    /// The same into the given builders: the whole summary, and the scratch of one line of sub-node options.
    static void BuildSummary(const CAwakeningGroup& group, std::string& descBuilder, std::string& subDescBuilder);
    static std::string GetSubTypeText(AWAKENING_TYPE type, AWAKENING_APPLYING_TYPE applyType, int value);

private:
    void SetDescText();

    Handle<Text> m_TitleText;
    Handle<Text> m_DescText;
    Handle<CUIToggle> m_InfoToggle;
    bool m_bExpandPage = false;
    Shared<CAwakeningGroup> m_GroupData;
    std::string m_DescBuilder;
    std::string m_SubDescBuilder;

    REFLECT(CUICharacterAwakeningStatusInfoCtr, m_TitleText, m_DescText, m_InfoToggle, OnClickExpandInfo)
};

/// The awakening hall: a button and a summary for each awakening type, over a fixed model, and the reset of the whole
/// board. Awakening strengthens every hero that a node applies to, the whole account at once.
class CUICharacterAwakening : public CUIWindow {
public:
    void Open() { OpenUI(); }

    void OnClickAwakening(AWAKENING_TYPE type) { OpenUpgradeWindow(type); }
    void OpenUpgradeWindow(AWAKENING_TYPE type);
    void OnClickRestorePopup();
    /// Redraws the buttons and summaries; the reset asks for a node held.
    void SetPage();
    void SetAwakeningStatus();

    TextHash GetWindowNameID() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_Gift"; }
    void MakeTopMenuMask() override;
    void OnEnter() override;
    void OnSubWindowOpened() override { isMoveCameraImmediately = false; }

    /// The model that stands in the hall.
    static constexpr int ModelCharacterID = 3000000;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetCharacter();
    Routine CoRestore();
    void CloseRestorePopup();

    std::vector<Handle<CUICharacterAwakeningButton>> m_AwakeningButtons;
    std::vector<Handle<CUICharacterAwakeningStatusInfoCtr>> m_AwakeningStatusInfoCtrs;
    Handle<Animator> m_Animator;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUIButton> m_RestoreButton;
    /// The reset of the whole board; taken from the window manager the first time it is asked for.
    Handle<CUICharacterAwakeningRestorePopup> m_RestorePopup;
    Vec3 m_ModelRotation{0, 160, 0};
    bool isMoveCameraImmediately = true;

    REFLECT(CUICharacterAwakening, m_AwakeningButtons, m_AwakeningStatusInfoCtrs, Optional(m_Animator),
            Optional(m_TweenGroupPlayer), m_RestoreButton, m_ModelRotation, OnClickRestorePopup)
};
