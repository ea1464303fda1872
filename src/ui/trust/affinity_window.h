#pragma once

#include "base/pointers.h"
#include "data/characters/voice_enums.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "scenes/guild_agit_scene.h"
#include "ui/framework/window.h"

#include <string>
#include <vector>

class CCharacterData;
class Image;
class RectTransform;
class Slider;
class Text;
struct CBuffTemplet;
struct CEmotionConnectTemplet;

/// The panel that lists what the day's gift adds to the hero in battle.
class CUIAffinityCompletePopup : public Behaviour {
public:
    void Open(Row<CEmotionConnectTemplet> row);
    void OnClickClose();
    /// The lines for a row's buffs: stat buffs with a value only.
    static std::string StatLines(Row<CEmotionConnectTemplet> row);
    /// A buff that raises a stat by a value, as the bonus lists it.
    static bool IsStatIncreaseBuff(const Row<CBuffTemplet>& buff);

private:
    Handle<Text> m_StatText;
    REFLECT(CUIAffinityCompletePopup, Optional(m_StatText), OnClickClose)
};

/// The window over the affinity scene: the hero's name, trust and interactions with their levels, the day's gift, the
/// gauge of the interaction in play with its gesture, the hero's lines, markers on the bones and the gift's bonuses.
class CUIAffinityScene : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(AffinityState, int, ENTER = 0, STAND = 1, READY = 2, RESULT = 3)

    static constexpr float SPEECH_AUTO_HIDE_TIME = 3.0f;

    void Open(int characterID);
    void InitUI(AffinityState state, Row<CEmotionConnectTemplet> row);
    void RefreshGiftState();
    void ShowSpeech(const std::string& key);
    void HideSpeech();
    /// Keeps the line up: only its hiding is called off.
    void StopSpeechHideRoutine();
    void OpenCompletePopup(Row<CEmotionConnectTemplet> row);

    // The gauge of the touch point in play.
    void SetGauge(float value, float max);
    void ShowGauge(bool shown);
    void ClearGesture();
    /// The gauge back to empty and the gesture name gone, as a point that starts over leaves them.
    void ClearGauge();

    void OnClickGift();
    void OnClickBackButton();

    AffinityState State() const { return m_eState; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;
    std::string GetBgmGroupSound() override { return "Affinity_01"; }

protected:
    void OnClose() override;

private:
    void SetTouchGuideEffect(TouchActionGuideType type, Row<CEmotionConnectTemplet> row);
    Vec2 GetUIPosition(std::string_view boneName, Vec2 offset) const;
    void PlaceReadyEffects();
    Routine CoHideSpeech();
    Routine CoGiftQuestion();

    Handle<Node> m_CharacterInfoRootObject;
    std::vector<Handle<Node>> m_RootObjects;
    std::vector<Handle<Text>> m_NeedLevelTexts;
    std::vector<Handle<Text>> m_NameTexts;
    std::vector<Handle<Image>> m_HeartIconImages;
    Handle<Text> m_CharacterNameText;
    Handle<Text> m_CharacterTrustLevelText;
    std::vector<Handle<Text>> m_AffinityCountTexts;
    Handle<Node> m_AffinityEableButton;
    Handle<Node> m_AffinityDsiableButton;
    Handle<Slider> m_Gauge;
    Handle<Text> m_AffinityTypeText;
    Handle<Node> m_GiftButton;
    Handle<Node> m_BackButton;
    Handle<RectTransform> m_SpeechRectTransform;
    Handle<Text> m_SpeechText;
    std::vector<Handle<Node>> m_ReadyEffects;
    std::vector<TouchActionGuideTypeItem> m_TouchActionGuideTypeItems;
    Handle<CUIAffinityCompletePopup> m_CompletePopup;

    Shared<CCharacterData> m_CharacterData;
    int m_nTempletCount = 0;
    int m_nTrustLevel = 0;
    RoutineHandle m_SpeechHideRoutine;
    AffinityState m_eState = AffinityState::ENTER;

    REFLECT(CUIAffinityScene, m_CharacterInfoRootObject, m_RootObjects, m_NeedLevelTexts, m_NameTexts,
            m_HeartIconImages, m_CharacterNameText, m_CharacterTrustLevelText, m_AffinityCountTexts,
            m_AffinityEableButton, m_AffinityDsiableButton, m_Gauge, m_AffinityTypeText, m_GiftButton, m_BackButton,
            m_SpeechRectTransform, m_SpeechText, m_ReadyEffects, Optional(m_TouchActionGuideTypeItems), m_CompletePopup,
            OnClickGift, OnClickBackButton, HideSpeech)
};
