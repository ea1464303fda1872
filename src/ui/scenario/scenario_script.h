#pragma once

#include "base/color.h"
#include "base/geometry.h"
#include "base/handle.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "data/characters/voice_enums.h"
#include "data/dungeons/story_records.h"
#include "data/enums/character_enums.h"
#include "data/enums/story_enums.h"
#include "engine/tween/tween.h"
#include "foundation/symbol.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class CCharacter;
struct CScenarioActionTemplet;

// Script files write these by name or by number: change neither.
// clang-format off
REFLECT_ENUM(SCENARIO_SHOW_TYPE, int, IN = 0, OUT = 1, DISSOLVE = 2);
REFLECT_ENUM(TEXT_TYPE, int, FADE = 0, TYPING = 1);
REFLECT_ENUM(SCENARIO_CHARACTER_POS, int, LEFT = 0, CENTER = 1, RIGHT = 2);
REFLECT_ENUM(DIALOG_SPOTLIGHT_TYPE, int, DEFAULT = 0, ON = 1, OFF = 2);
REFLECT_ENUM(SCENARIO_SHAKE, int, SCREEN = 0, CHARACTER = 1, TEXT_BOX = 2);
REFLECT_ENUM(SCENARIO_EFFECT2_TYPE, int, NORMAL_EEFFECT = 1, POSITION_EFFECT = 2, CAMERA_EFFECT = 3, IMAGE_EFFECT = 4);
REFLECT_ENUM(SCENARIO_SOUND_CONTROLL, int, NONE = 0, PLAY = 1, PAUSE = 2);
REFLECT_ENUM(SCENARIO_SCREEN_EFFECT, int,
    NONE = 0, CHROMATIC_ABERRATION = 1, MONOCHROME = 2, SEPIA = 3, NEGATIVE = 4, VIGNETTE = 5, VIGNETTE_COLOR = 6,
    COLORFADE = 7, RADIALBLUR = 8, MOSSAIC = 9, NOISE = 10, DOF = 11, FLASH_BACK = 12);
// clang-format on

/// A script row that cannot be read: a number, a jump target or a vector that the row must have.
class ScenarioDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Somebody on the story's stage. The script introduces each once; the dialog puts a model on stage for it.
class CScenarioActor {
public:
    int ActorID = 0;
    int CharacterID = 0;
    Handle<CCharacter> Character;
    float NormalSize = 0.98f;  ///< While another speaks.
    float SpeechSize = 1;      ///< While it speaks.
    ::Tween Tween;
    DIALOG_SPOTLIGHT_TYPE SpotlightType = DIALOG_SPOTLIGHT_TYPE::DEFAULT;

    /// Grows or shrinks the model over 0.1 s; nothing without one.
    void TweenSacle(float scale);
    /// Leaves the stage: the model goes back to its pool.
    void Return();
};

/// One step of a story scene, read from one row of its script. The kinds only add fields.
struct CScenarioAction {
    int ID = 0;
    SCENARIO_ACTION_TYPE Type{};

    virtual ~CScenarioAction() = default;

protected:
    explicit CScenarioAction(const CScenarioActionTemplet& row);
};

struct CScenarioActionTitle : CScenarioAction {
    explicit CScenarioActionTitle(const CScenarioActionTemplet& row);
    Symbol TitleID;
};

struct CScenarioActionPanel : CScenarioAction {
    explicit CScenarioActionPanel(const CScenarioActionTemplet& row);
    SCENARIO_SHOW_TYPE ShowType = SCENARIO_SHOW_TYPE::IN;
    float Duration = 0;
};

struct CScenarioActionNarration : CScenarioAction {
    explicit CScenarioActionNarration(const CScenarioActionTemplet& row);
    Symbol NarrationID;
    TEXT_TYPE TextType = TEXT_TYPE::FADE;
    float AppealTime = 0;  ///< Seconds the text takes to appear.
    float Duration = 0;    ///< Seconds it stays.
};

struct CScenarioActionCreateActor : CScenarioAction {
    explicit CScenarioActionCreateActor(const CScenarioActionTemplet& row);
    Shared<CScenarioActor> Actor;
};

struct CScenarioActionCharacter : CScenarioAction {
    explicit CScenarioActionCharacter(const CScenarioActionTemplet& row);
    std::vector<int> ActorIdList;
    SCENARIO_SHOW_TYPE ShowType = SCENARIO_SHOW_TYPE::IN;
    SCENARIO_CHARACTER_POS PosType = SCENARIO_CHARACTER_POS::CENTER;
    EXPRESSION_TYPE ExpressionTypeEye = EXPRESSION_TYPE::NORMAL;
    EXPRESSION_TYPE ExpressionTypeMouth = EXPRESSION_TYPE::NORMAL;
};

struct CScenarioActionCharacterFace : CScenarioAction {
    explicit CScenarioActionCharacterFace(const CScenarioActionTemplet& row);
    int ActorID = 0;
    EXPRESSION_TYPE ExpressionTypeEye = EXPRESSION_TYPE::NORMAL;
    EXPRESSION_TYPE ExpressionTypeMouth = EXPRESSION_TYPE::NORMAL;
};

struct CScenarioActionCharacterMove : CScenarioAction {
    explicit CScenarioActionCharacterMove(const CScenarioActionTemplet& row);
    int ActorID = 0;
    SCENARIO_CHARACTER_POS PosType = SCENARIO_CHARACTER_POS::CENTER;
};

struct CScenarioActionCharacterShake : CScenarioAction {
    explicit CScenarioActionCharacterShake(const CScenarioActionTemplet& row);
    int ActorID = 0;
    float Distance = 0;
    float Duration = 0;
};

struct CScenarioActionCharacterAni : CScenarioAction {
    explicit CScenarioActionCharacterAni(const CScenarioActionTemplet& row);
    int CharacterID = 0;  ///< An actor's number.
    ANIMATION_TYPE AnimationType = ANIMATION_TYPE::DIALOG_STAND;
};

struct CScenarioActionCharacterAllOut : CScenarioAction {
    explicit CScenarioActionCharacterAllOut(const CScenarioActionTemplet& row) : CScenarioAction(row) {}
};

struct CScenarioActionCharacterSpotlight : CScenarioAction {
    explicit CScenarioActionCharacterSpotlight(const CScenarioActionTemplet& row);
    int CharacterID = 0;  ///< An actor's number.
    DIALOG_SPOTLIGHT_TYPE SpotlightType = DIALOG_SPOTLIGHT_TYPE::DEFAULT;
};

struct CScenarioActionCharacterToggleObject : CScenarioAction {
    explicit CScenarioActionCharacterToggleObject(const CScenarioActionTemplet& row);
    int CharacterID = 0;  ///< A character's id: every actor of it toggles.
    int ToggleIndex = 0;
};

struct CScenarioActionSpeech : CScenarioAction {
    explicit CScenarioActionSpeech(const CScenarioActionTemplet& row);
    std::vector<int> ActorIdList;  ///< Who speaks; empty for all on stage.
    Symbol NameID;
    Symbol TextID;
    bool IsPlayerName = false;  ///< The line has the player's name in it.
    EXPRESSION_TYPE ExpressionTypeEye = EXPRESSION_TYPE::NONE;
    EXPRESSION_TYPE ExpressionTypeMouth = EXPRESSION_TYPE::NONE;
    bool IsNoSpeakMouse = false;
    std::string VoiceName;
};

struct CScenarioActionMonolog : CScenarioAction {
    explicit CScenarioActionMonolog(const CScenarioActionTemplet& row);
    std::vector<int> ActorIdList;
    Symbol NameID;
    Symbol TextID;
    bool IsSpeakMouse = false;
};

struct CScenarioActionTextOff : CScenarioAction {
    explicit CScenarioActionTextOff(const CScenarioActionTemplet& row) : CScenarioAction(row) {}
};

struct CScenarioActionShake : CScenarioAction {
    explicit CScenarioActionShake(const CScenarioActionTemplet& row);
    SCENARIO_SHAKE ShakeType = SCENARIO_SHAKE::SCREEN;
    int CharacterID = 0;  ///< An actor's number, for a character shake.
};

struct CScenarioActionEffect : CScenarioAction {
    explicit CScenarioActionEffect(const CScenarioActionTemplet& row);
    int CharacterID = 0;  ///< An actor's number.
    std::string EffectName;
};

struct CScenarioActionEffect2 : CScenarioAction {
    explicit CScenarioActionEffect2(const CScenarioActionTemplet& row);
    SCENARIO_EFFECT2_TYPE type = SCENARIO_EFFECT2_TYPE::NORMAL_EEFFECT;
    SCENARIO_CHARACTER_POS Position = SCENARIO_CHARACTER_POS::CENTER;
    int CharacterID = 0;
    std::string EffectName;
    Vec3 vPosition{0};
    float Scale = 1;
};

struct CScenarioActionEffectDelete : CScenarioAction {
    explicit CScenarioActionEffectDelete(const CScenarioActionTemplet& row);
    std::string EffectName;
};

struct CScenarioActionSoundBG : CScenarioAction {
    explicit CScenarioActionSoundBG(const CScenarioActionTemplet& row);
    SCENARIO_SOUND_CONTROLL ControllType = SCENARIO_SOUND_CONTROLL::NONE;
    std::string SoundNameIntro;
    std::string SoundNameMain;
    float Volum = 0;  ///< A factor on the music volume.
    bool Pause = false;
};

struct CScenarioActionSoundAmbient : CScenarioAction {
    explicit CScenarioActionSoundAmbient(const CScenarioActionTemplet& row);
    SCENARIO_SOUND_CONTROLL ControllType = SCENARIO_SOUND_CONTROLL::NONE;
    std::optional<std::string> SoundName;
    bool UseFade = true;
    float Volum = 0;
};

struct CScenarioActionSoundEffect : CScenarioAction {
    explicit CScenarioActionSoundEffect(const CScenarioActionTemplet& row);
    std::string SoundName;
};

struct CScenarioActionQuestionStart : CScenarioAction {
    explicit CScenarioActionQuestionStart(const CScenarioActionTemplet& row);
    std::vector<Symbol> TextList;
    std::vector<bool> IsPlayerNameList;
    std::vector<int> ResultList;  ///< The row to go on at, for each choice.
};

struct CScenarioActionQuestionEnd : CScenarioAction {
    explicit CScenarioActionQuestionEnd(const CScenarioActionTemplet& row);
    int JumpID = 0;
};

struct CScenarioActionChangeBG : CScenarioAction {
    explicit CScenarioActionChangeBG(const CScenarioActionTemplet& row);
    std::string ImageName;
    SCENARIO_SHOW_TYPE ShowType = SCENARIO_SHOW_TYPE::IN;
};

struct CScenarioActionScreenEffect : CScenarioAction {
    explicit CScenarioActionScreenEffect(const CScenarioActionTemplet& row);
    SCENARIO_SCREEN_EFFECT EffectType = SCENARIO_SCREEN_EFFECT::NONE;
    SCENARIO_SHOW_TYPE ShowType = SCENARIO_SHOW_TYPE::IN;
    float Duration = 0;
    ::Color Color = ::Color::Black;
    float Intensity = 0;
};

struct CScenarioActionWait : CScenarioAction {
    explicit CScenarioActionWait(const CScenarioActionTemplet& row);
    float m_fTime = 0;
};

struct CScenarioActionCG : CScenarioAction {
    explicit CScenarioActionCG(const CScenarioActionTemplet& row);
    std::string ImageName;
    SCENARIO_SHOW_TYPE ShowType = SCENARIO_SHOW_TYPE::IN;
    float Duration = 0;
    bool IsPlayEffect = false;
};

struct CScenarioActionOffsetCharacter : CScenarioAction {
    explicit CScenarioActionOffsetCharacter(const CScenarioActionTemplet& row);
    Vec3 Position{0};
    Vec3 Rotation{0};
    SCENARIO_CHARACTER_POS PosType = SCENARIO_CHARACTER_POS::CENTER;
};

struct CScenarioActionOffsetCamera : CScenarioAction {
    explicit CScenarioActionOffsetCamera(const CScenarioActionTemplet& row);
    Vec3 Rotation{0};
    float Distance = 0;
    Vec3 LookAt{0};
};

struct CScenarioActionCutScene : CScenarioAction {
    explicit CScenarioActionCutScene(const CScenarioActionTemplet& row);
    std::string SceneName;
};

struct CScenarioActionImage : CScenarioAction {
    explicit CScenarioActionImage(const CScenarioActionTemplet& row);
    std::string ImageName;
    std::optional<Vec2> Scale;
    std::optional<Vec2> Position;
    bool Enable = false;
    float Time = 0;
};

struct CScenarioActionCellLightRoation : CScenarioAction {
    explicit CScenarioActionCellLightRoation(const CScenarioActionTemplet& row);
    bool In = false;
    std::optional<Vec3> Roation;
};

struct CScenarioActionAffinityResult : CScenarioAction {
    CScenarioActionAffinityResult(const CScenarioActionTemplet& row, int scenarioID);
    bool IsAffinityGood = false;
    int ScenarioID = 0;
};

/// One line of the dialogue log: who spoke, and what.
struct CUIScenarioLogData {
    std::string name;
    std::string content;
};

/// The action of one row, or null for a type that no action has. A row that the type requires to be readable and is
/// not throws `ScenarioDataError`.
Shared<CScenarioAction> GetDataActionProcess(const CScenarioActionTemplet& row, int scenarioID);
