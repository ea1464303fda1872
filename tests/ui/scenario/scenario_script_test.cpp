/*
 * Checks how script rows of string arguments turn into typed scenario actions, and how a line of
 * dialogue is typed out, centred and broken. Row pads the arguments of a case, Build passes the
 * row through GetDataActionProcess and casts the result, and the tests then compare its fields;
 * rows that must fail skip Build and call the factory directly. The typing and layout tests call
 * the static functions of ScenarioTyping on plain strings, with a fixed advance per character so
 * that the widths can be worked out by hand.
 */
#include "ui/scenario/scenario_script.h"

#include "data/dungeons/story_records.h"
#include "ui/scenario/scenario_typing.h"

#include <gtest/gtest.h>

namespace {

CScenarioActionTemplet Row(SCENARIO_ACTION_TYPE type, std::vector<std::string> args) {
    // Cases give only the leading arguments; the rest become empty strings, so the reads up to
    // args[6] stay in range and a left-out argument equals an empty one.
    args.resize(7);
    return {.ID = 7,
            .ActionType = type,
            .Arg01 = args[0],
            .Arg02 = args[1],
            .Arg03 = args[2],
            .Arg04 = args[3],
            .Arg05 = args[4],
            .Arg06 = args[5],
            .Arg07 = args[6]};
}

template <class T>
Shared<T> Build(SCENARIO_ACTION_TYPE type, std::vector<std::string> args) {
    // The 55 is the scenario ID handed in beside the row, which the AFFINITY_RESULT check reads
    // back.
    const Shared<T> action = GetDataActionProcess(Row(type, std::move(args)), 55).As<T>();
    EXPECT_TRUE(action);
    return action;
}

using T = SCENARIO_ACTION_TYPE;

TEST(ScenarioScript, ActorsListsAndExpressionsReadWithTheirDefaults) {
    // Blanks around a number are ignored and the entry "x" is dropped, so the list keeps 3, 5 and
    // 7. The empty second argument gives IN.
    const auto character = Build<CScenarioActionCharacter>(T::CHARACTER, {" 3, 5 ,x,7", "", "RIGHT", "SMILE"});
    EXPECT_EQ(character->ActorIdList, (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(character->ShowType, SCENARIO_SHOW_TYPE::IN);
    EXPECT_EQ(character->PosType, SCENARIO_CHARACTER_POS::RIGHT);
    EXPECT_EQ(character->ExpressionTypeMouth, EXPRESSION_TYPE::SMILE) << "the mouth follows the eyes";

    const auto create = Build<CScenarioActionCreateActor>(T::CHARACTER_CREATE, {"4", "2000001"});
    EXPECT_EQ(create->Actor->ActorID, 4);
    EXPECT_EQ(create->Actor->CharacterID, 2000001);
    EXPECT_FLOAT_EQ(create->Actor->NormalSize, 0.98f);
    EXPECT_FLOAT_EQ(create->Actor->SpeechSize, 1);

    // A misspelt member falls back, also a lower-case one: names are exact.
    const auto move = Build<CScenarioActionCharacterMove>(T::CHARACTER_MOVE, {"1", "", "left"});
    EXPECT_EQ(move->PosType, SCENARIO_CHARACTER_POS::CENTER);
}

TEST(ScenarioScript, SpeechKnowsItsPlayerNameAndHasNoFaceByDefault) {
    struct Case {
        std::string text;
        bool playerName;
    };
    // Only text with exactly one comma asks for the player's name: two parts say yes, one or three
    // say no. The part before the first comma is the text ID in each case.
    for (const Case& c : {Case{"KEY", false}, Case{"KEY, anything", true}, Case{"KEY,a,b", false}}) {
        const auto speech = Build<CScenarioActionSpeech>(T::SPEECH, {"1", "NAME", c.text});
        EXPECT_EQ(speech->TextID.Str(), "KEY") << c.text;
        EXPECT_EQ(speech->IsPlayerName, c.playerName) << c.text;
        EXPECT_EQ(speech->ExpressionTypeEye, EXPRESSION_TYPE::NONE);
        EXPECT_EQ(speech->ExpressionTypeMouth, EXPRESSION_TYPE::NONE);
    }
    EXPECT_FALSE(Build<CScenarioActionSpeech>(T::SPEECH, {"1", "NAME"})->TextID);
}

TEST(ScenarioScript, LooseReadingsTakeTheirDefaults) {
    // The pause flag is the fifth argument, and "1" sets it where the word "true" does not.
    EXPECT_TRUE(Build<CScenarioActionSoundBG>(T::SOUND_BG, {"PAUSE", "", "", "", "1"})->Pause);
    EXPECT_FALSE(Build<CScenarioActionSoundBG>(T::SOUND_BG, {"PAUSE", "", "", "", "true"})->Pause);

    const auto effect = Build<CScenarioActionScreenEffect>(T::SCREEN_EFFECT, {"SEPIA"});
    EXPECT_EQ(effect->Color, Color::Black);
    // The last two hex digits are the alpha: 80 is 128, hence 128/255.
    EXPECT_EQ(Build<CScenarioActionScreenEffect>(T::SCREEN_EFFECT, {"SEPIA", "", "", "#FF000080"})->Color,
              Color(1, 0, 0, 128.0f / 255));

    EXPECT_TRUE(Build<CScenarioActionCellLightRoation>(T::CELL_LIGHT_ROTATION, {"in", "1,2,3"})->In);
    EXPECT_FALSE(Build<CScenarioActionCellLightRoation>(T::CELL_LIGHT_ROTATION, {"ON", "1,2,3"})->In);

    // The first three arguments are the choices and the fourth their results. Dropping the empty
    // second one moves "C,p" to index 1, so the texts, name flags and results still pair up: A
    // with 11, C with 12.
    const auto question = Build<CScenarioActionQuestionStart>(T::QUESTION_START, {"A", "", "C,p", "11, 12"});
    ASSERT_EQ(question->TextList.size(), 2u) << "an empty choice is left out";
    EXPECT_EQ(question->TextList[1].Str(), "C");
    EXPECT_EQ(question->IsPlayerNameList, (std::vector<bool>{false, true}));
    EXPECT_EQ(question->ResultList, (std::vector<int>{11, 12}));

    EXPECT_EQ(Build<CScenarioActionAffinityResult>(T::AFFINITY_RESULT, {"true"})->ScenarioID, 55);
}

TEST(ScenarioScript, WhatARowCannotDoWithoutStopsTheScript) {
    const auto effect = Build<CScenarioActionEffect2>(T::EFFECT2, {"NORMAL_EFFECT", "2", "FX"});
    EXPECT_EQ(effect->type, SCENARIO_EFFECT2_TYPE::NORMAL_EEFFECT) << "a misspelt kind is a normal effect";
    EXPECT_EQ(effect->CharacterID, 2);

    // Each row here has an argument that cannot be read. The "1,x" results throw, whereas the
    // actor list in the first test merely drops its "x".
    for (const auto& row : {Row(T::EFFECT2, {"NORMAL_EFFECT", "x"}), Row(T::CHARACTER_FACE, {"one"}),
                            Row(T::QUESTION_END, {""}), Row(T::QUESTION_START, {"A", "", "", "1,x"}),
                            Row(T::OFFSET_CAMERA, {"1,2", "3", "0,0,0"}), Row(T::CAMERA_SHAKE, {"CHARACTER", "?"})})
        EXPECT_THROW(GetDataActionProcess(row, 0), ScenarioDataError) << static_cast<int>(row.ActionType);

    EXPECT_NO_THROW(GetDataActionProcess(Row(T::CAMERA_SHAKE, {"SCREEN", "?"}), 0))
        << "only a character shake names one";
    // A kind given as a number is taken as it stands, and one without a member names no character.
    EXPECT_NO_THROW(GetDataActionProcess(Row(T::EFFECT2, {"0", "x", "FX"}), 0));
    EXPECT_FALSE(GetDataActionProcess(Row(static_cast<T>(99), {}), 0)) << "an unknown kind builds nothing";
}

TEST(ScenarioTyping, EachCharacterTypesInItsRunsColourAndTheMarkupStays) {
    // Runs count visible characters, not bytes of markup: A is 0, B 1, C 2 and D 3, so the red run
    // is the half-open range from 1 to 3.
    const std::string line = "A<color=#ff0000>BC</color>D";
    const auto runs = ScenarioTyping::CreateIndexColorDic(line, "ffffff");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Start, 1u);
    EXPECT_EQ(runs[0].End, 3u);

    std::vector<size_t> cursors;
    // Each cursor is the index of the last byte of the typed part, closing tag included. For the
    // first step that is 17 + 17 + 1 + 8 = 43 bytes, so 42; C joins B's run and adds a single
    // byte, from 68 to 69, while D opens a run of its own and adds 26.
    const std::vector<std::string> steps = ScenarioTyping::Steps(line, "ffffffff", &cursors);
    ASSERT_EQ(steps.size(), 4u);
    // The place in the text that keeps the line in view: the end of a new run, or the joined character itself.
    EXPECT_EQ(cursors, (std::vector<size_t>{42, 68, 69, 95}));
    // The outer tag has alpha 00, so the characters still to come are in the string but invisible,
    // and each typed run overrides it with alpha ff.
    EXPECT_EQ(steps[0], "<color=#ffffff00><color=#ffffffff>A</color>BCD</color>");
    EXPECT_EQ(steps[2], "<color=#ffffff00><color=#ffffffff>A</color><color=#ff0000ff>BC</color>D</color>");
    EXPECT_EQ(steps[3],
              "<color=#ffffff00><color=#ffffffff>A</color><color=#ff0000ff>BC</color>"
              "<color=#ffffffff>D</color></color>");

    EXPECT_EQ(ScenarioTyping::CreateIndexColorDic("<color=#ff000080>X</color>", "abcdef")[0].Colour, "abcdef")
        << "a colour of eight digits types in the label's own";
    EXPECT_EQ(ScenarioTyping::Steps("<size=30>é</size>x", "ffffff").size(), 2u) << "tags take no time";
}

// SecondsPerStep shares the time over the characters of the hidden form: an opening tag of 17 and
// a closing one of 8 make the 25, and 2.8 / (3 + 25) = 0.1.
TEST(ScenarioTyping, ALineTakesItsTimeByCharactersNotBytes) {
    // Three characters of six bytes each way: é and 한 are two and three bytes long.
    EXPECT_FLOAT_EQ(ScenarioTyping::TypingDuration("aé한", 0.5f), 1.5f);
    // Eight characters with the tags, 3 + 1 + 4, at 0.5 each.
    EXPECT_FLOAT_EQ(ScenarioTyping::TypingDuration("<b>a</b>", 0.5f), 4.0f) << "markup counts too";
    // The hidden form adds 25 characters of colour tags around the three.
    EXPECT_FLOAT_EQ(ScenarioTyping::SecondsPerStep("aé한", 2.8f), 0.1f);
}

}  // namespace

namespace {

/// Ten units a character at size 10, scaled with the size; spaces are half as wide.
float FixedAdvance(char32_t c, int size) { return (c == ' ' ? 5.0f : 10.0f) * float(size) / 10.0f; }

TEST(ScenarioLayout, EachLineIsCentredOnItsOwnWidthAndCountsOnlyVisibleCharacters) {
    struct Case {
        std::string text;
        int fontSize;
        // For each line, the count of visible characters up to its end and the shift that centres
        // it.
        std::vector<std::pair<int, float>> lines;
    };
    // The shift is half of the room left: "a b" is 10 + 5 + 10 = 25 wide, so (100 - 25) / 2 =
    // 37.5. With the size tag, "ab" takes 40 and "c" 20, which leaves 40 and a shift of 20.
    const std::vector<Case> cases = {
        {"abcd", 10, {{4, 30}}},                            // 40 wide in 100
        {"ab\ncdef", 10, {{2, 40}, {6, 30}}},               // ends counted across lines
        {"a b", 10, {{2, 37.5f}}},                          // the space takes room but no count
        {"<color=#FF0000>ab</color>", 10, {{2, 40}}},       // colours take nothing
        {"<size=20>ab</size>c", 10, {{3, 20}}},             // 40, and 20 outside at max(10, 20)
        {"<size=5>ab</size>\nab", 10, {{2, 45}, {4, 40}}},  // outside: the font size is larger
        {"", 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScenarioTyping::CenterLineShifts(c.text, 100, c.fontSize, FixedAdvance), c.lines) << c.text;
}

TEST(ScenarioLayout, ALineThatWouldOverflowBreaksAfterItsLastCharacterOrBeforeTheWordThatWouldNotFit) {
    struct Case {
        std::string text;
        float width;
        std::string broken;
    };
    // Reaching the width is enough to break, so "def" at 30 also ends in a break. "ab " is 25 and
    // "cd" would make it 45, over 40, so the break comes before the word. In "<b>ab</b>" each ">"
    // counts 10: the total of 40 stays under 50, but at 30 the width is reached right after "b".
    const std::vector<Case> cases = {
        {"abcdef", 30, "abc\ndef\n"},                                // a break wherever the width is reached
        {"ab cd", 40, "ab \ncd"},                                    // "cd" would not fit after "ab "
        {"ab cd", 100, "ab cd"},          {"ab\ncd", 30, "ab\ncd"},  // a line break starts again
        {"<b>ab</b>", 50, "<b>ab</b>"},                              // markup takes nothing but its closing marks
        {"<b>ab</b>", 30, "<b>ab\n</b>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScenarioTyping::InsertLineBreaks(c.text, c.width, 10, FixedAdvance), c.broken) << c.text;
}

}  // namespace
