#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/canvas_behaviour.h"

#include <string>
#include <vector>

class CUIText;
class Image;

/// The battle's lines of text: a warning that stays until closed, an information line that fades in, stays and fades
/// out, and the standing turn line of the gold dungeon.
class CHudMessage : public CanvasBehaviour {
public:
    /// How long the information line takes to fade in or out, and how long it stays between.
    static constexpr float DURATION_FADE = 0.5f;
    static constexpr float DURATION_STAY = 3.0f;

    void Initialize();
    void CloseMessage();
    void SetMessageWarning(const std::string& _strMessage);
    /// A new message replaces the one showing, and stays its full time from now.
    void SetMessageInfo(const std::string& _strMessage);
    void SetMessageInfoGoldDungeon(const std::string& _strMessage);

private:
    Handle<Node> m_WarningObject;
    Handle<CUIText> m_WarningText;
    Handle<Node> m_InfoObject;
    Handle<Image> m_InfoBackground;
    Handle<CUIText> m_InfoText;
    Sequence m_TweenSequence;
    Handle<Node> m_InfoGoldDungeonObject;
    Handle<CUIText> m_InfoGoldDungeonText;

    REFLECT(CHudMessage, m_WarningObject, m_WarningText, m_InfoObject, m_InfoBackground, m_InfoText,
            m_InfoGoldDungeonObject, m_InfoGoldDungeonText)
};

/// The cinematic bars of a skill's animation; while they show, the rest of the display hides.
class CHudLetterbox : public CanvasBehaviour {
public:
    static constexpr float DURATION_MOVE = 0.4f;

    void SetVisible(bool _OnOff);

    Handle<RectTransform> TopBoxTransform;
    Handle<RectTransform> BottomBoxTransform;

protected:
    void OnCreated() override;

private:
    /// The screen's bottom inset, which the bottom bar stands clear of.
    static float BottomInset();

    REFLECT(CHudLetterbox, TopBoxTransform, BottomBoxTransform)
};

/// The wave marks: one per battle position, the lines between them, and the current one lit.
class CHudStage : public CanvasBehaviour {
public:
    void SetVisible(bool _bOnOff);
    void SetPositionInfo(int _nTotalPositionCount, int _nCurrentPosition);

private:
    std::vector<Handle<Image>> m_LineList;
    std::vector<Handle<Image>> m_StageList;
    std::vector<Handle<Image>> m_CurrentStageList;

    REFLECT(CHudStage, m_LineList, m_StageList, m_CurrentStageList)
};

/// The mark of the last kill. The camera's last-kill sequence calls `Do`, which has nothing to add to it.
class CHudFinish : public CanvasBehaviour {
public:
    void Do() {}

private:
    Handle<RectTransform> m_Transform;

    REFLECT(CHudFinish, Optional(m_Transform))
};

/// The banner that the boss entry shows. It stands as long as the boss's warning and then goes by itself.
class CHudBossEntry : public CanvasBehaviour {
public:
    static constexpr float DURATION_SHOW = 2.0f;

protected:
    void OnEnable() override;

private:
    REFLECT(CHudBossEntry)
};

/// The banner of the entry of a battle against another player; the display hides it when the battle starts, or it
/// goes by itself.
class CHudPvpEntry : public CanvasBehaviour {
public:
    static constexpr float DURATION_SHOW = 1.2f;

protected:
    void OnEnable() override;

private:
    REFLECT(CHudPvpEntry)
};

/// The banner of a chain that ends in a finishing strike: its two halves sweep across each other.
class CHudChainFinish : public CanvasBehaviour {
public:
    void Do();

private:
    /// One half's sweep from `from` to `to`, its squash and stretch, and its hold; its end hides the banner.
    Sequence Sweep(const Handle<RectTransform>& half, Vec2 from, Vec2 to, float hold);

    Handle<RectTransform> m_TransformChain;
    Handle<RectTransform> m_TransformFinish;

    REFLECT(CHudChainFinish, m_TransformChain, m_TransformFinish)
};
