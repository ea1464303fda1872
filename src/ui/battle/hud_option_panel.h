#pragma once

#include "engine/ui/canvas_behaviour.h"

class CanvasGroup;
class CUIButton;
class CUIToggle;
class Image;

/// The player's controls over a running battle: automatic play, speed, skill animations, pause, the auto-battle
/// settings and the status board. It also holds the battle-wide switch that says whether the player may act now.
class CHudOptionPanel : public CanvasBehaviour {
public:
    static CHudOptionPanel* Instance() { return s_Instance.Get(); }

    void Initialize();

    bool IsShow() const { return m_ShowUI; }
    void SetIsShow(bool value);
    bool IsTouchAble() const { return m_bIsTouchAble; }
    void SetIsTouchAble(bool value);

    /// A repeat battle has ended: its hidden toggles come back.
    void SetRepeatBattleEnd();
    void UpdateSkillSkip();

    void OnToggleAuto(bool on);
    void OnBtnSpeed2X();
    void OnBtnPause();
    void OnBtnBattleSetup();
    void OnBtnStatusBoard();
    void SkilSkip(bool on);
    void OnClickLockSkilSkip();
    void OnClickLockAuto();
    void OnClickLockSpeed();

    /// In the tutorial dungeon the message says so, and the answer is true.
    bool CheckTutorialDungeon() const;
    static bool IsOpenScenarioDialog();

    /// The automatic play from before a battle that forces it off, for the flow to put back.
    bool BattleAutoBackup = false;
    bool IsTutorialDungeonMode = false;
    Handle<CUIToggle> m_TglAuto;

protected:
    void OnCreated() override;
    void OnDestroy() override;
    void OnAppPause(bool paused) override;

private:
    void SetSpeedBtnImage(int speed);

    Handle<CUIButton> m_BattleSetupButton;
    Handle<Node> m_lockBattleSetup;
    Handle<Node> m_lockAuto;
    Handle<CUIButton> m_SpeedButton;
    Handle<Image> m_Speed2XImage;
    Handle<Image> m_Speed4XImage;
    Handle<Node> m_lockSpeed2X;
    Handle<CUIButton> m_PauseButton;
    Handle<Node> m_SkillSkipLock;
    Handle<CUIToggle> m_SkillSkip;
    Handle<CanvasGroup> m_BattleOptionShowGroup;
    Handle<CanvasGroup> m_NormalGroup;
    bool m_ShowUI = false;
    bool m_bIsTouchAble = true;

    static inline Handle<CHudOptionPanel> s_Instance;

    REFLECT(CHudOptionPanel, m_BattleSetupButton, m_lockBattleSetup, m_TglAuto, m_lockAuto, m_SpeedButton,
            m_Speed2XImage, m_Speed4XImage, m_lockSpeed2X, m_PauseButton, m_SkillSkipLock, m_SkillSkip,
            m_BattleOptionShowGroup, m_NormalGroup, OnToggleAuto, OnBtnSpeed2X, OnBtnPause, OnBtnBattleSetup,
            OnBtnStatusBoard, SkilSkip, OnClickLockSkilSkip, OnClickLockAuto, OnClickLockSpeed)
};
