#pragma once

#include "engine/animation/clip.h"
#include "engine/assets/assets.h"
#include "engine/ui/text.h"
#include "foundation/singleton.h"

class CCharacterBattle;

/// The frame rate, in the top left corner.
class CFPSViewer : public CSingletonBehaviour<CFPSViewer> {
public:
    static bool ShowFPS() { return Instance() && Instance()->IsEnabled(); }
    static void SetShowFPS(bool show);

    /// In pixels: a twentieth of the screen's height, unless set before the counter first comes up.
    static inline int FontSize = 0;

    /// Red below 25 frames a second, yellow below 30, green from there.
    static Color RateColor(float framesPerSecond);

private:
    static constexpr double UPDATE_INTERVAL = 0.5;
    static constexpr float MinTime = 0.000000001f;

    void OnCreated() override;
    void OnEnable() override { m_Label->SetEnabled(true); }
    void OnDisable() override { m_Label->SetEnabled(false); }
    /// Switched back on, the viewer counts from where it stopped, and so shows a rate in its first frame.
    void Start() override;
    void Update() override;
    void Show();

    Handle<Text> m_Label;
    float m_fAccumulatedTime = 0;
    int m_nAccumulatedFrames = 0;
    double m_fLastUpdateTime = 0;
    /// Of the last half second: the mean time of a frame, and the rate that it gives.
    float m_fFrameTime = 0;
    float m_fFrameRate = 0;
    float m_fFPS = 0;

    REFLECT(CFPSViewer)
};

class CUIStatViewerItem : public Component {
public:
    void SetStatItem(std::string text) {
        if (m_Text) m_Text->SetText(std::move(text));
    }

private:
    Handle<Text> m_Text;
    REFLECT(CUIStatViewerItem, Optional(m_Text))
};

/// One row of the stat viewer: the id, then a column for each stat.
class CUIStatViewerCell : public Component {
public:
    void SetStatMenuItem();
    /// A battle unit's id and its character's stats; the row is hidden without them.
    void SetStatValueItem(const CCharacterBattle* unit);

private:
    std::vector<Handle<CUIStatViewerItem>> m_Items;
    REFLECT(CUIStatViewerCell, m_Items)
};

/// The stats of the units in a battle.
class CUIStatViewer : public Component {
public:
    void Open() { GetNode()->SetActive(true); }
    void Close() { GetNode()->SetActive(false); }

    Handle<Text> m_DungeonIDText;
    std::vector<Handle<Text>> m_PostionMonsterIDTexts;
    std::vector<Handle<CUIStatViewerCell>> m_Cells;
    REFLECT(CUIStatViewer, m_DungeonIDText, m_PostionMonsterIDTexts, m_Cells, Open, Close)
};

/// A note for whoever edits the template.
class CUIComment : public Component {
    std::string Comment;
    Handle<Node> m_Node;
    REFLECT(CUIComment, Comment, As("Node", m_Node, Need::Optional))
};

/// A moment of a clip, marked for authoring.
class CEventSampleAnimation : public Component {
    Asset<AnimationClip> m_AnimationClip;
    float m_Time = 0;
    REFLECT(CEventSampleAnimation, As("AnimationClip", m_AnimationClip), As("Time", m_Time))
};
