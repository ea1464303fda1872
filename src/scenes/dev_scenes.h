#pragma once

#include "base/handle.h"
#include "base/reflect.h"
#include "battle/rules/team_type.h"
#include "data/characters/voice_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <functional>
#include <string>
#include <vector>

class CBattlePosition;
class CCharacterBattle;
class CWorldRender;
class Node;
class Text;

// Scenes for the developers, opened directly and outside the scene table. Each loads what it needs itself.

REFLECT_ENUM(DISSOLVE_TEST_TYPE, int, NONE = 0, DEATH = 1, SPAWN = 2, WEAPON_IN = 3, WEAPON_OUT = 4)

/// Shows the battle characters placed in the scene, to try their animations, faces and dissolves.
class CDevCharacterScene : public Behaviour {
public:
    static Handle<CDevCharacterScene> Instance() { return s_Instance; }

    /// Seconds until the dissolve test runs again.
    float DissolveTime = 0;
    EXPRESSION_TYPE FaceType = EXPRESSION_TYPE::NORMAL;
    EXPRESSION_TYPE MouthType = EXPRESSION_TYPE::NORMAL;

    const std::vector<Handle<CCharacterBattle>>& Characters() const { return m_CharacterList; }
    /// Yaw of the characters of this scene's side.
    float SideYaw() const { return m_eTeamType == TEAM_TYPE::USER ? 90.0f : -90.0f; }

private:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RunDissolveTest(CCharacterBattle& character) const;
    void BuildButtons();
    void ForEachCharacter(const std::function<void(CCharacterBattle&)>& action) const;
    /// Puts the lobby's animations, or the battle's, on the characters, and turns them to face the viewer or their
    /// side.
    void UseLobbyController(bool lobby);
    void TurnAll(float yaw) const;
    void ApplyExpression() const;
    void ShowCurrentFrame() const;

    TEAM_TYPE m_eTeamType = TEAM_TYPE::USER;
    DISSOLVE_TEST_TYPE m_eDissolveTestType = DISSOLVE_TEST_TYPE::NONE;
    bool m_bShowButtons = true;
    std::vector<Handle<CCharacterBattle>> m_CharacterList;
    bool m_IsDialog = false;
    bool m_IsLobby = false;
    bool m_isLobbySit = false;
    bool m_isTurn = false;
    bool m_isChainReady = false;
    bool m_IsRunning = false;
    bool m_IsStun = false;
    bool m_IsAir = false;
    bool m_IsDown = false;
    bool m_IsDead = false;
    bool m_IsSpeak = false;
    bool m_IsLobbySpecial = false;
    int64_t m_TempUID = 1;
    Handle<Node> m_Buttons;
    Handle<Text> m_FrameLabel;

    static inline Handle<CDevCharacterScene> s_Instance;

    REFLECT(CDevCharacterScene, m_eTeamType, m_eDissolveTestType, m_bShowButtons)
};

/// Plays one story dialog again and again.
class CDevScenarioScene : public Behaviour {
public:
    static Handle<CDevScenarioScene> Instance() { return s_Instance; }

    EXPRESSION_TYPE FaceType = EXPRESSION_TYPE::NORMAL;
    EXPRESSION_TYPE MouthType = EXPRESSION_TYPE::NORMAL;

    /// The story dialog calls these while it runs here; nothing without a world render.
    void SetVisibleWorldRender(bool visible);
    void SetActiveForCutScene(bool active);

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    Routine CoDialogLoop();
    void BuildFacePreview();
    void PreviewFace(EXPRESSION_TYPE face, EXPRESSION_TYPE mouth, bool logFace);
    void ShowPreviewedActor() const;

    int m_nScenarioDialogID = 9999999;
    Handle<CBattlePosition> m_ScenarioPosition;
    int m_nStartJumpID = 0;          ///< 0 for none.
    int m_nFastForwardTargetID = 0;  ///< 0 for none.
    std::string m_TestUserName;
    Handle<CWorldRender> m_WorldRender;
    bool m_UseFacePreview = true;
    float m_UITopMargin = 100;
    float m_ButtonWidth = 75;
    float m_ButtonHeight = 18;
    float m_ButtonSpacingX = 5;
    float m_ButtonSpacingY = 2;
    int m_SelectedFacePreviewIndex = 0;
    Handle<Node> m_Buttons;
    std::vector<Handle<Text>> m_ActorLabels;

    static inline Handle<CDevScenarioScene> s_Instance;

    REFLECT(CDevScenarioScene, m_nScenarioDialogID, Optional(m_ScenarioPosition), m_nStartJumpID,
            m_nFastForwardTargetID, m_TestUserName, Optional(m_WorldRender), m_UseFacePreview, m_UITopMargin,
            m_ButtonWidth, m_ButtonHeight, m_ButtonSpacingX, m_ButtonSpacingY, m_SelectedFacePreviewIndex)
};

/// An empty holder for shader experiments.
class CDevShaderScene : public Behaviour {
public:
    static Handle<CDevShaderScene> Instance() { return s_Instance; }

private:
    void OnCreated() override { s_Instance = this; }
    void OnDestroy() override {
        if (s_Instance == this) s_Instance = nullptr;
    }

    static inline Handle<CDevShaderScene> s_Instance;

    REFLECT(CDevShaderScene)
};
