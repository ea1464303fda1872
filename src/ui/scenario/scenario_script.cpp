/*
 * Turns one row of a story script into a typed action object. GetDataActionProcess picks the class
 * from the row's type, and that class's constructor reads the text columns it needs through the
 * small helpers at the top. The same column means different things in different kinds, so the
 * constructors are where the row format is defined. The strict helpers throw ScenarioDataError
 * with the row's ID, which passes through the factory to its caller; the lenient ones give a
 * default. CScenarioActor has its model handling here too: the tween between sizes and the return
 * from the stage.
 */
#include "ui/scenario/scenario_script.h"

#include "base/format.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "data/dungeons/story_records.h"
#include "data/splitter.h"
#include "engine/log.h"
#include "engine/tween/tweens.h"
#include "foundation/conversions.h"
#include "presentation/character/character.h"

#include <algorithm>
#include <functional>

// How a script row's arguments are read. Most readings fall back to a default; those that a row cannot do without
// (the numbers of the actors that an action names, the jump targets, the vectors) stop the script instead.

namespace {

// Drops blanks inside the text as well as around it, so "1, 2 ,3" becomes "1,2,3", but "1 2"
// becomes "12".
std::string WithoutBlanks(std::string_view text) {
    std::string result;
    for (const char c : text)
        if (!Contains(AsciiBlanks, std::string_view(&c, 1))) result += c;
    return result;
}

// For numbers with no sensible default; the message names the row and the text, so that a script's
// writer can find the place.
int StrictInt(const CScenarioActionTemplet& row, const std::string& text) {
    if (const std::optional<int> value = ::ParseInt(text)) return *value;
    throw ScenarioDataError(Format("row {0}: \"{1}\" is no integer", row.ID, text));
}

float StrictFloat(const CScenarioActionTemplet& row, const std::string& text) {
    if (const std::optional<float> value = ::ParseFloat(text)) return *value;
    throw ScenarioDataError(Format("row {0}: \"{1}\" is no number", row.ID, text));
}

// The fallback stands in for an empty column alone; text that is present goes to
// CExtension::ParseFloat, whatever it holds.
float LenientFloatOr(const std::string& text, float fallback) {
    return text.empty() ? fallback : CExtension::ParseFloat(text);
}

// Whatever standard exception the conversion throws leaves here as a ScenarioDataError, so callers
// see one error type for a bad row.
Vec3 Vector(const CScenarioActionTemplet& row, const std::string& text) {
    try {
        return CExtension::ToVector3(text);
    } catch (const std::exception&) {
        throw ScenarioDataError(Format("row {0}: \"{1}\" is no vector", row.ID, text));
    }
}

// Text that names no member gives the fallback silently, so a misspelt name in a script shows up
// as default behaviour and not as an error.
template <class E>
E MemberOr(const std::string& text, E fallback) {
    return ParseEnum<E>(text).value_or(fallback);
}

bool Boolean(const std::string& text, bool fallback) { return ::ParseBool(text).value_or(fallback); }

// Parts that are no integer are dropped and the rest keep their order: "3, x, 5" gives {3, 5}. If
// nothing reads, the list is empty, which for a speech means everybody on stage.
std::vector<int> IdList(const std::string& text) {
    std::vector<int> ids;
    for (const std::string& part : Split(WithoutBlanks(text), ','))
        if (const std::optional<int> id = ::ParseInt(part)) ids.push_back(*id);
    return ids;
}

/// A text key, with a second comma part meaning that the player's name goes into it.
std::pair<Symbol, bool> KeyWithPlayerName(const std::string& text) {
    const std::vector<std::string> parts = Split(WithoutBlanks(text), ',');
    // The second part's content is not looked at, just the count: "KEY" gives false, "KEY, 1"
    // gives true, and "KEY,1,2" gives false again.
    return {Symbol(parts.empty() ? "" : parts[0]), parts.size() == 2};
}

}  // namespace

// The actor

void CScenarioActor::TweenSacle(float scale) {
    if (!Character) return;
    // A tween still running would go on scaling the same node against the new one.
    if (Tween) Tween.Kill();
    // The callback clears the handle, so that a later call does not kill a finished tween. It
    // captures the bare this pointer, so the actor has to be alive when the tween completes.
    Tween =
        Tweens::Scale(Character->GetNode(), scale, 0.1f).SetEase(Ease::Linear).OnComplete([this] { Tween = nullptr; });
}

void CScenarioActor::Return() {
    // Killed before the model is removed, because the tween works on that model's node and its
    // callback on this actor. With both handles cleared, a second call does nothing.
    if (Tween) Tween.Kill();
    Tween = nullptr;
    if (!Character) return;
    Character->Remove();
    Character = nullptr;
}

// The kinds

CScenarioAction::CScenarioAction(const CScenarioActionTemplet& row) : ID(row.ID), Type(row.ActionType) {}

CScenarioActionTitle::CScenarioActionTitle(const CScenarioActionTemplet& row)
    : CScenarioAction(row), TitleID(row.Arg01) {}

// The duration has no default here: Arg03 goes to the conversion even when it is empty.
CScenarioActionPanel::CScenarioActionPanel(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      ShowType(MemberOr(row.Arg02, SCENARIO_SHOW_TYPE::IN)),
      Duration(CExtension::ParseFloat(row.Arg03)) {}

CScenarioActionNarration::CScenarioActionNarration(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      NarrationID(row.Arg01),
      TextType(MemberOr(row.Arg02, TEXT_TYPE::FADE)),
      AppealTime(CExtension::ParseFloat(row.Arg03)),
      Duration(CExtension::ParseFloat(row.Arg04)) {}

// Makes the actor's data only; the Character handle stays empty until a model is put on stage. The
// actor is shared, so code that takes it from this action refers to the same object. Empty sizes
// give 0.98 while another speaks and 1 while it speaks.
CScenarioActionCreateActor::CScenarioActionCreateActor(const CScenarioActionTemplet& row)
    : CScenarioAction(row), Actor(MakeShared<CScenarioActor>()) {
    Actor->ActorID = CExtension::ParseInt(row.Arg01);
    Actor->CharacterID = CExtension::ParseInt(row.Arg02);
    Actor->NormalSize = LenientFloatOr(row.Arg03, 0.98f);
    Actor->SpeechSize = LenientFloatOr(row.Arg04, 1);
}

// The mouth falls back to the eye value already read: with Arg04 naming an expression and Arg05
// unreadable, both get that expression. This needs ExpressionTypeEye declared before
// ExpressionTypeMouth in the struct, because members are initialised in declaration order and not
// in the order of this list.
CScenarioActionCharacter::CScenarioActionCharacter(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      ActorIdList(IdList(row.Arg01)),
      ShowType(MemberOr(row.Arg02, SCENARIO_SHOW_TYPE::IN)),
      PosType(MemberOr(row.Arg03, SCENARIO_CHARACTER_POS::CENTER)),
      ExpressionTypeEye(MemberOr(row.Arg04, EXPRESSION_TYPE::NORMAL)),
      ExpressionTypeMouth(MemberOr(row.Arg05, ExpressionTypeEye)) {}

// The expressions sit in Arg04 and Arg05, as in a CHARACTER row, with the same fallback from mouth
// to eye. Here one actor is named, and its number must read.
CScenarioActionCharacterFace::CScenarioActionCharacterFace(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      ActorID(StrictInt(row, row.Arg01)),
      ExpressionTypeEye(MemberOr(row.Arg04, EXPRESSION_TYPE::NORMAL)),
      ExpressionTypeMouth(MemberOr(row.Arg05, ExpressionTypeEye)) {}

CScenarioActionCharacterMove::CScenarioActionCharacterMove(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      ActorID(StrictInt(row, row.Arg01)),
      PosType(MemberOr(row.Arg03, SCENARIO_CHARACTER_POS::CENTER)) {}

// An empty distance or duration gives 0.
CScenarioActionCharacterShake::CScenarioActionCharacterShake(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      ActorID(CExtension::ParseInt(row.Arg01)),
      Distance(LenientFloatOr(row.Arg02, 0)),
      Duration(LenientFloatOr(row.Arg03, 0)) {}

CScenarioActionCharacterAni::CScenarioActionCharacterAni(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      CharacterID(StrictInt(row, row.Arg01)),
      AnimationType(MemberOr(row.Arg04, ANIMATION_TYPE::DIALOG_STAND)) {}

CScenarioActionCharacterSpotlight::CScenarioActionCharacterSpotlight(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      CharacterID(StrictInt(row, row.Arg01)),
      SpotlightType(MemberOr(row.Arg04, DIALOG_SPOTLIGHT_TYPE::DEFAULT)) {}

// Both numbers are required, as index 0 in place of an unreadable one would toggle a different
// object without notice.
CScenarioActionCharacterToggleObject::CScenarioActionCharacterToggleObject(const CScenarioActionTemplet& row)
    : CScenarioAction(row), CharacterID(StrictInt(row, row.Arg01)), ToggleIndex(StrictInt(row, row.Arg02)) {}

// Unlike the character rows, an unreadable eye expression gives NONE instead of NORMAL, and the
// mouth follows it unless Arg05 reads.
CScenarioActionSpeech::CScenarioActionSpeech(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      ActorIdList(IdList(row.Arg01)),
      NameID(row.Arg02),
      ExpressionTypeEye(MemberOr(row.Arg04, EXPRESSION_TYPE::NONE)),
      ExpressionTypeMouth(MemberOr(row.Arg05, ExpressionTypeEye)),
      IsNoSpeakMouse(Boolean(row.Arg06, false)),
      VoiceName(row.Arg07) {
    // With Arg03 empty, TextID and IsPlayerName keep the values from their declarations.
    if (!row.Arg03.empty()) std::tie(TextID, IsPlayerName) = KeyWithPlayerName(row.Arg03);
}

// The text key is taken whole: a comma in Arg03 is not split off as a player name mark, as it is
// for a speech.
CScenarioActionMonolog::CScenarioActionMonolog(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      ActorIdList(IdList(row.Arg01)),
      NameID(row.Arg02),
      TextID(row.Arg03),
      IsSpeakMouse(Boolean(row.Arg04, false)) {}

CScenarioActionShake::CScenarioActionShake(const CScenarioActionTemplet& row)
    : CScenarioAction(row), ShakeType(MemberOr(row.Arg01, SCENARIO_SHAKE::SCREEN)) {
    // Arg02 is read for a character shake alone. A row whose Arg01 does not read counts as SCREEN,
    // so its Arg02 is ignored too.
    if (ShakeType == SCENARIO_SHAKE::CHARACTER) CharacterID = StrictInt(row, row.Arg02);
}

CScenarioActionEffect::CScenarioActionEffect(const CScenarioActionTemplet& row)
    : CScenarioAction(row), CharacterID(StrictInt(row, row.Arg01)), EffectName(row.Arg02) {}

CScenarioActionEffect2::CScenarioActionEffect2(const CScenarioActionTemplet& row)
    : CScenarioAction(row), type(MemberOr(row.Arg01, SCENARIO_EFFECT2_TYPE::NORMAL_EEFFECT)), EffectName(row.Arg03) {
    // The type decides what Arg02 is. With POSITION_EFFECT and "RIGHT", Position becomes RIGHT and
    // CharacterID stays 0; with NORMAL_EEFFECT it must be an integer; the camera and image types
    // ignore it. An unreadable Arg01 counts as NORMAL_EEFFECT and so needs the integer.
    if (type == SCENARIO_EFFECT2_TYPE::POSITION_EFFECT)
        Position = MemberOr(row.Arg02, SCENARIO_CHARACTER_POS::CENTER);
    else if (type == SCENARIO_EFFECT2_TYPE::NORMAL_EEFFECT)
        CharacterID = StrictInt(row, row.Arg02);
    // Offset and scale may be left out and then stay at 0 and 1, but text that is present has to
    // read, or the row throws.
    if (!row.Arg04.empty()) vPosition = Vector(row, row.Arg04);
    if (!row.Arg05.empty()) Scale = StrictFloat(row, row.Arg05);
}

CScenarioActionEffectDelete::CScenarioActionEffectDelete(const CScenarioActionTemplet& row)
    : CScenarioAction(row), EffectName(row.Arg01) {}

// An empty Arg04 gives a volume factor of 0, not 1, so a row that should be heard has to state it.
// Pause needs a number equal to 1 in Arg05; the check for empty text comes first and keeps it from
// the conversion.
CScenarioActionSoundBG::CScenarioActionSoundBG(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      ControllType(MemberOr(row.Arg01, SCENARIO_SOUND_CONTROLL::NONE)),
      SoundNameIntro(row.Arg02),
      SoundNameMain(row.Arg03),
      Volum(LenientFloatOr(row.Arg04, 0)),
      Pause(!row.Arg05.empty() && CExtension::ParseInt(row.Arg05) == 1) {}

CScenarioActionSoundAmbient::CScenarioActionSoundAmbient(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      ControllType(MemberOr(row.Arg01, SCENARIO_SOUND_CONTROLL::NONE)),
      Volum(LenientFloatOr(row.Arg04, 0)) {
    // Left unset for an empty column, so that a row without a name can be told from one with a
    // name. UseFade is not read from the row and keeps its declared true.
    if (!row.Arg02.empty()) SoundName = row.Arg02;
}

CScenarioActionSoundEffect::CScenarioActionSoundEffect(const CScenarioActionTemplet& row)
    : CScenarioAction(row), SoundName(row.Arg02) {}

CScenarioActionQuestionStart::CScenarioActionQuestionStart(const CScenarioActionTemplet& row) : CScenarioAction(row) {
    // Empty choices are skipped, so indexes close up, while the two lists grow together: "A", ""
    // and "C,1" give the keys {A, C} and the flags {false, true}.
    for (const std::string* choice : {&row.Arg01, &row.Arg02, &row.Arg03}) {
        if (choice->empty()) continue;
        const auto [key, withPlayerName] = KeyWithPlayerName(*choice);
        TextList.push_back(key);
        IsPlayerNameList.push_back(withPlayerName);
    }
    if (row.Arg04.empty()) return;
    // Strict, where IdList would drop a bad part: from "12,x,30" that would leave 30 at index 1,
    // and the second choice would jump to the third one's row. The number of targets is not
    // compared with TextList here.
    for (const std::string& part : Split(WithoutBlanks(row.Arg04), ',')) ResultList.push_back(StrictInt(row, part));
}

CScenarioActionQuestionEnd::CScenarioActionQuestionEnd(const CScenarioActionTemplet& row)
    : CScenarioAction(row), JumpID(StrictInt(row, row.Arg01)) {}

CScenarioActionChangeBG::CScenarioActionChangeBG(const CScenarioActionTemplet& row)
    : CScenarioAction(row), ImageName(row.Arg01), ShowType(MemberOr(row.Arg02, SCENARIO_SHOW_TYPE::IN)) {}

CScenarioActionScreenEffect::CScenarioActionScreenEffect(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      EffectType(MemberOr(row.Arg01, SCENARIO_SCREEN_EFFECT::NONE)),
      ShowType(MemberOr(row.Arg02, SCENARIO_SHOW_TYPE::IN)),
      Duration(LenientFloatOr(row.Arg03, 0)),
      Intensity(LenientFloatOr(row.Arg05, 0)) {
    // A colour that does not read is black too: the fades that use it then darken, as a missing colour does.
    if (!row.Arg04.empty()) Color = Color::Parse(row.Arg04).value_or(Color::Black);
}

CScenarioActionWait::CScenarioActionWait(const CScenarioActionTemplet& row)
    : CScenarioAction(row), m_fTime(CExtension::ParseFloat(row.Arg01)) {}

CScenarioActionCG::CScenarioActionCG(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      ImageName(row.Arg01),
      ShowType(MemberOr(row.Arg02, SCENARIO_SHOW_TYPE::IN)),
      Duration(CExtension::ParseFloat(row.Arg03)),
      IsPlayEffect(Boolean(row.Arg04, false)) {}

// Both vectors are required, so an empty column goes to the conversion as well, unlike the
// optional offset of CScenarioActionEffect2.
CScenarioActionOffsetCharacter::CScenarioActionOffsetCharacter(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      Position(Vector(row, row.Arg01)),
      Rotation(Vector(row, row.Arg02)),
      PosType(MemberOr(row.Arg03, SCENARIO_CHARACTER_POS::CENTER)) {}

CScenarioActionOffsetCamera::CScenarioActionOffsetCamera(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      Rotation(Vector(row, row.Arg01)),
      Distance(CExtension::ParseFloat(row.Arg02)),
      LookAt(Vector(row, row.Arg03)) {}

CScenarioActionCutScene::CScenarioActionCutScene(const CScenarioActionTemplet& row)
    : CScenarioAction(row), SceneName(row.Arg01) {}

CScenarioActionImage::CScenarioActionImage(const CScenarioActionTemplet& row)
    : CScenarioAction(row),
      ImageName(row.Arg01),
      Enable(Boolean(row.Arg04, false)),
      Time(LenientFloatOr(row.Arg05, 0)) {
    // An absent scale or position stays unset instead of becoming zero, which would be a real
    // value. Text that is present is read as a Vec3, narrowed to two components.
    if (!row.Arg02.empty()) Scale = Vec2(Vector(row, row.Arg02));
    if (!row.Arg03.empty()) Position = Vec2(Vector(row, row.Arg03));
}

// True for "IN" in any letter case; other text, empty included, gives false without an error.
CScenarioActionCellLightRoation::CScenarioActionCellLightRoation(const CScenarioActionTemplet& row)
    : CScenarioAction(row), In(EqualsIgnoreCase(row.Arg01, "IN")) {
    try {
        // Uses the splitter's conversion and not the Vector helper, hence a catch of its own with
        // the same message. Roation is therefore set in every action that finishes construction.
        Roation = CSplitter::StringToVector3(row.Arg02);
    } catch (const std::exception&) {
        throw ScenarioDataError(Format("row {0}: \"{1}\" is no vector", row.ID, row.Arg02));
    }
}

CScenarioActionAffinityResult::CScenarioActionAffinityResult(const CScenarioActionTemplet& row, int scenarioID)
    : CScenarioAction(row), ScenarioID(scenarioID) {
    const std::optional<bool> good = ::ParseBool(row.Arg01);
    // Unreadable text is logged and counts as false, so the script goes on with the result that is
    // not good.
    if (!good) Log::Warning("{0} invalid IsAffinityGood Arg01 : {1}", row.ID, row.Arg01);
    IsAffinityGood = good.value_or(false);
}

// The factory

Shared<CScenarioAction> GetDataActionProcess(const CScenarioActionTemplet& row, int scenarioID) {
    using T = SCENARIO_ACTION_TYPE;
    // A new action type needs a case here as well as its struct, or its rows give null. scenarioID
    // matters to AFFINITY_RESULT alone; the other kinds read just the row.
    switch (row.ActionType) {
        case T::TITLE: return MakeShared<CScenarioActionTitle>(row);
        case T::BLACK_PANEL: return MakeShared<CScenarioActionPanel>(row);
        case T::NARRATION: return MakeShared<CScenarioActionNarration>(row);
        case T::CHARACTER_CREATE: return MakeShared<CScenarioActionCreateActor>(row);
        case T::CHARACTER: return MakeShared<CScenarioActionCharacter>(row);
        case T::CHARACTER_FACE: return MakeShared<CScenarioActionCharacterFace>(row);
        case T::CHARACTER_MOVE: return MakeShared<CScenarioActionCharacterMove>(row);
        case T::CHARACTER_SHAKE: return MakeShared<CScenarioActionCharacterShake>(row);
        case T::CHARACTER_ANI: return MakeShared<CScenarioActionCharacterAni>(row);
        case T::CHARACTER_ALLOUT: return MakeShared<CScenarioActionCharacterAllOut>(row);
        case T::CHARACTER_SPOTLIGHT: return MakeShared<CScenarioActionCharacterSpotlight>(row);
        case T::CHARACTER_TOGGLE_OBJECT: return MakeShared<CScenarioActionCharacterToggleObject>(row);
        case T::SPEECH: return MakeShared<CScenarioActionSpeech>(row);
        case T::MONOLOG: return MakeShared<CScenarioActionMonolog>(row);
        case T::TEXT_OFF: return MakeShared<CScenarioActionTextOff>(row);
        case T::CAMERA_SHAKE: return MakeShared<CScenarioActionShake>(row);
        case T::EFFECT: return MakeShared<CScenarioActionEffect>(row);
        case T::EFFECT2: return MakeShared<CScenarioActionEffect2>(row);
        case T::EFFECT_DELETE: return MakeShared<CScenarioActionEffectDelete>(row);
        case T::SOUND_BG: return MakeShared<CScenarioActionSoundBG>(row);
        case T::SOUND_AMBIENT: return MakeShared<CScenarioActionSoundAmbient>(row);
        case T::SOUND_EFFECT: return MakeShared<CScenarioActionSoundEffect>(row);
        case T::QUESTION_START: return MakeShared<CScenarioActionQuestionStart>(row);
        case T::QUESTION_END: return MakeShared<CScenarioActionQuestionEnd>(row);
        case T::CHANGE_BG: return MakeShared<CScenarioActionChangeBG>(row);
        case T::SCREEN_EFFECT: return MakeShared<CScenarioActionScreenEffect>(row);
        case T::WAIT: return MakeShared<CScenarioActionWait>(row);
        case T::CG: return MakeShared<CScenarioActionCG>(row);
        case T::OFFSET_CHARACTER: return MakeShared<CScenarioActionOffsetCharacter>(row);
        case T::OFFSET_CAMERA: return MakeShared<CScenarioActionOffsetCamera>(row);
        case T::CUT_SCENE: return MakeShared<CScenarioActionCutScene>(row);
        case T::IMAGE: return MakeShared<CScenarioActionImage>(row);
        case T::CELL_LIGHT_ROTATION: return MakeShared<CScenarioActionCellLightRoation>(row);
        case T::AFFINITY_RESULT: return MakeShared<CScenarioActionAffinityResult>(row, scenarioID);
    }
    // Reached for a type without a case, so callers have to check for null; an unreadable required
    // column throws instead.
    return nullptr;
}
