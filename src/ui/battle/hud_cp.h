#pragma once

#include "engine/ui/canvas_behaviour.h"
#include "ui/controls/drag_handles.h"

#include <cstdint>
#include <functional>
#include <vector>

class CCharacterBattle;
class CHudText;
class CUIChainDetailInfoItem;
class CUITeamSettingChainChangeItem;
class CUITeamSettingChainItem;
class CUIText;
class CUIToggleGroup;
class Image;

/// How many chain points each member brings, by how many of the deck share its element.
class CHudCPToolTip : public CanvasBehaviour {
protected:
    void OnEnable() override;

private:
    std::vector<Handle<CUIText>> m_TipTexts;
    /// Each stands in its own slot area, its parent.
    std::vector<Handle<CUIText>> m_SlotCPTexts;
    bool m_bIsInit = false;

    REFLECT(CHudCPToolTip, m_TipTexts, m_SlotCPTexts)
};

/// The team's chain points: a gauge towards the next charge of 100, the charges, the "+CP" texts as they are gained,
/// and the button that starts the chain.
class CHudCP : public CanvasBehaviour {
public:
    static constexpr float m_fShowCPTextHeight = 30.0f;
    static constexpr float m_ShowCPDelayTime = 0.1f;

    void Initialize();
    /// The tutorial opens the chain early; its first dungeon may start it without the order set-up.
    void InitializeTutorial();
    void SetCP(int _nCP);
    /// Points gained, to be shown as a "+CP" text.
    void AddShowCP(int _nCP) { m_ShowCP += _nCP; }
    void SetButton(bool _bOnOff);
    void ResetButton();
    void SetCanChainEffect(bool _OnOff);

    void OnBtnUseCP();
    void OnBtnLock();
    void OnBtnOpenToolTip();
    void OnBtnCloseToolTip();

    Handle<RectTransform> m_RectTransform;
    /// From the press until the order set-up has slid in.
    bool m_bIsShowAnimation = false;
    bool m_IsUnlock = false;
    bool CanUse = false;
    std::function<void()> m_ChainStartAction;
    const std::vector<Handle<CHudText>>& ShowCPTexts() const { return m_ShowCPTextList; }

protected:
    void Update() override;
    /// The texts' own rise would close the gaps again: they are spaced after it, every frame.
    void LateUpdate() override { SpaceCPTexts(); }

private:
    void ShowCPText();
    /// Older texts rise so that each stands at least `m_fShowCPTextHeight` above the next.
    void SpaceCPTexts();

    Handle<Image> m_CPGauges;
    Handle<CUIText> m_CPCountText;
    Handle<Node> m_CPCountObject;
    /// Replayed on every change of the points, and shown while the chain is ready.
    Handle<Node> m_CPChargeEffect;
    Handle<Node> m_CPMaxEffect;
    Handle<Node> m_ButtonUseCP;
    Handle<Node> m_ButtonLock;
    Handle<Node> m_ToolTip;
    int m_ShowCP = 0;
    float m_ShowCPDelayCurrentTime = 0;
    std::vector<Handle<CHudText>> m_ShowCPTextList;

    REFLECT(CHudCP, m_RectTransform, m_CPGauges, m_CPCountText, m_CPCountObject, m_CPChargeEffect, m_CPMaxEffect,
            m_ButtonUseCP, m_ButtonLock, m_ToolTip, OnBtnUseCP, OnBtnLock, OnBtnOpenToolTip, OnBtnCloseToolTip)
};

/// The chain order before the chain runs: the player may swap strikers, read the details, and confirm or cancel.
class CHudSkillChainSetup : public CanvasBehaviour {
public:
    static constexpr float SLIDE_FROM = 720;
    static constexpr float DURATION_SLIDE = 0.4f;

    void Open();
    void OnChangeSlot(int _nSourceIndex, int _nDestIndex);
    void OnClickTab(int _nIndex);
    void OnBtnOK();
    void OnBtnCancel();
    void Close(std::function<void()> _Callback);
    void UpdateWG();

    const std::vector<Handle<CCharacterBattle>>& Strikers() const { return m_Strikers; }
    /// The row of places that a tapped striker can swap to.
    Handle<CUITeamSettingChainChangeItem> ChainChangeItem() const { return m_TeamSettingChainChangeItem; }

private:
    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<RectTransform> m_RectTransform;
    Handle<Node> m_ChainEditRoot;
    Handle<Node> m_ChainDetailRoot;
    /// The strikers in order; tapping one offers the places it can swap to.
    Handle<CUITeamSettingChainItem> m_TeamSettingChainItem;
    Handle<CUIChainDetailInfoItem> m_ChainDetailItem;
    /// The row of places that a tapped striker can swap to; a drag swaps as well.
    Handle<CUITeamSettingChainChangeItem> m_TeamSettingChainChangeItem;
    Handle<CUIText> m_WGReduceText;
    Handle<Node> m_SkillToolTipRoot;
    std::vector<Handle<CCharacterBattle>> m_Strikers;
    std::vector<int> m_backupStrikerIds;

    /// Shows the strikers in their current order, which a tap or a drag can change.
    void OpenStrikers();

    REFLECT(CHudSkillChainSetup, m_ToggleGroup, m_RectTransform, m_ChainEditRoot, m_ChainDetailRoot,
            m_TeamSettingChainItem, m_ChainDetailItem, Optional(m_TeamSettingChainChangeItem), Optional(m_WGReduceText),
            m_SkillToolTipRoot, OnClickTab, OnBtnOK, OnBtnCancel)
};

/// A striker's place in the order set-up, which can be dropped on another.
class CHudSkillChainSetupDragSlot : public CUIDragSlot {
public:
    void Initialize(std::function<void(int, int)> _ChangeSlotCallBack);

protected:
    void OnEnable() override;
    void ChangeSlot(Handle<CUIDragSlot> dragged, Handle<CUIDragSlot> entered) override;

private:
    std::function<void(int, int)> m_ChangeSlotCallBack;

    REFLECT(CHudSkillChainSetupDragSlot)
};
