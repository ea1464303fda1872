/*
 * These tests pin down how texts, Korean particles, bad words, language names and game constants
 * are looked up once tables are loaded. The table-driven ones start from a fixture that empties
 * the shared loader and sets English, then load a few rows in place, or a whole sample store, and
 * compare what the lookups return. Language, hero name, debug switch and tables are all
 * process-wide state, so each test sets what it needs before its first lookup.
 */
#include "content/memory_table_store.h"
#include "data/config/game_config_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "foundation/common_define.h"
#include "foundation/josa_text.h"
#include "player/player.h"

#include <gmock/gmock.h>

using COption::LANGUAGE_TYPE;
using testing::ElementsAre;

using Texts = TableTest;
using GameConstants = TableTest;

TEST(TextKey, HashIgnoresCaseAndCountsUtf16Units) {
    // The hash starts at 0 and takes each upper-cased unit as h * 31 + (unit - 48). For "abc" that
    // is 17, then 17 * 31 + 18 = 545, then 545 * 31 + 19 = 16914. The static_assert also keeps the
    // function usable at compile time.
    static_assert(Symbol::GetCustomHashCode("abc").Value == 16914);
    EXPECT_EQ(Symbol("ABC").HashCode().Value, 16914);
    EXPECT_EQ(Symbol().HashCode().Value, -514094848);
    // Case folding reaches beyond ASCII: é (0xE9) is hashed as É (0xC9).
    EXPECT_EQ(Symbol("aé").HashCode().Value, 17 * 31 + 0xC9 - 48);
    EXPECT_EQ(Symbol("😀").HashCode().Value, (0xD83D - 48) * 31 + 0xDE00 - 48);
    // The character 0 adds 0 - 0, so it hashes like the empty string. A default-constructed key is
    // different from both, as its own value above shows.
    EXPECT_EQ(Symbol("").HashCode(), Symbol("0").HashCode());

    Symbol key;
    key.SetStr("abc");
    EXPECT_EQ(key.HashCode().Value, 16914);
    // Setting a hash leaves the string alone, so the two can disagree afterwards.
    key.SetHashCode(TextHash{7});
    EXPECT_EQ(key.Str(), "abc");
    EXPECT_EQ(key.HashCode().Value, 7);
}

TEST_F(Texts, LookupsFollowTheLanguageAndFallBack) {
    // In the raw string, \n is a backslash and an n; the lookup turns it into a line break. The
    // element's name is free, since LoadRows treats everything but Defaults as a row.
    LoadRows(TEMPLET_TYPE::TextItem,
             R"(<CTextItem ID="HELLO" English="Hi\n{0:N0}" Japanese="ja" China_Simplified="zh"/>)");
    CPlayer::SetHeroName("Ash");

    EXPECT_EQ(GetML("hello", 1234), "Hi\n1,234");
    EXPECT_EQ(GetML(Symbol::GetCustomHashCode("HELLO")), "Hi\n{0:N0}");
    // An unknown key given as a string comes back as its own text, with escapes resolved. Given as
    // a hash there is no text to return, so the result is empty.
    EXPECT_EQ(GetML("NO\\nKEY"), "NO\nKEY");
    EXPECT_EQ(GetML(Symbol::GetCustomHashCode("NO_KEY")), "");
    EXPECT_EQ(GetML(Symbol()), "");
    // The hero name key is matched exactly, unlike table keys: in lower case it is just another
    // unknown key.
    EXPECT_EQ(GetML("SYS_HERO_NAME"), "Ash");
    EXPECT_EQ(GetML("sys_hero_name"), "sys_hero_name");
    EXPECT_EQ(Tables.m_dicText.Find(Symbol::GetCustomHashCode("hello").Value)->ID(), "HELLO") << "as written";
    EXPECT_EQ(CTextBase().ID(), "undefined");

    // A language whose column is missing from the row gives an empty text, not the English one.
    // Only a value that stands for no language, such as MAX, falls back to English.
    const std::pair<LANGUAGE_TYPE, const char*> cases[] = {{LANGUAGE_TYPE::JAPANESE, "ja"},
                                                           {LANGUAGE_TYPE::CHINESE_S, "zh"},
                                                           {LANGUAGE_TYPE::FRENCH, ""},
                                                           {LANGUAGE_TYPE::MAX, "Hi\n{0:N0}"}};
    for (const auto& [language, text] : cases) {
        COption::SetLanguageType(language);
        EXPECT_EQ(GetML("HELLO"), text);
    }

    // The debug switch shows keys in place of texts, except where a language is asked for by name.
    CSystemString::IsDebugString = true;
    EXPECT_EQ(GetML("hello"), "HELLO");
    const Row<CTextBase> hello = Tables.m_dicText.Find(Symbol::GetCustomHashCode("HELLO").Value);
    EXPECT_EQ(Tables.GetLocalizedText(hello, LANGUAGE_TYPE::JAPANESE), "ja");
    EXPECT_EQ(Tables.GetLocalizedText(hello, LANGUAGE_TYPE(9)), "Hi\n{0:N0}");
    EXPECT_EQ(Tables.GetLocalizedText(nullptr, LANGUAGE_TYPE::JAPANESE), "");
    // The switch is static and would otherwise still be on for whatever runs next in this process.
    CSystemString::IsDebugString = false;
}

TEST_F(Texts, MismatchedPlaceholdersLogAndGiveTheRawText) {
    LoadRows(TEMPLET_TYPE::TextItem, R"(<Row ID="TWO" English="{0} and {1}"/>)");
    EXPECT_EQ(GetML("TWO", 1), "{0} and {1}");
    EXPECT_EQ(Tables.GetText(Symbol("TWO"), true), "{0} and {1}");
    // Each of the two lookups logs once, because {1} has no value in either.
    EXPECT_EQ(TakeError("does not fit"), 2);
}

TEST_F(Texts, KoreanParticlesFitThePlayersName) {
    LoadRows(TEMPLET_TYPE::TextScenario, R"(<Row ID="LINE" Korean="{0}(이)가"/>)");
    COption::SetLanguageType(LANGUAGE_TYPE::KOREAN);
    CPlayer::SetHeroName("민준");
    // The name ends in a consonant, so (이)가 becomes 이.
    EXPECT_EQ(Tables.GetText(Symbol("LINE"), true), "민준이");

    // Only the lookup that fills in the player's name resolves the particles; other filled texts keep their marks.
    LoadRows(TEMPLET_TYPE::TextItem, R"(<Row ID="GOT" Korean="{0}(을)를 받았습니다."/>)");
    EXPECT_EQ(GetML("GOT", std::string("골드")), "골드(을)를 받았습니다.");
}

TEST(KoreanParticles, FollowTheSyllableBeforeTheMark) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"철수(이)가 민준(이)가", "철수가 민준이"},
        {"서울(으)로 부산(으)로 친구(으)로", "서울로 부산으로 친구로"},
        {"책(을)를 ABC(을)를 3(은)는 책(와)과", "책을 ABC를 3는 책과"},
        {"(은)는 시작", "은 시작"},
        // A mark right after another looks at the last letter of the first mark, not at what replaced it.
        {"수(은)는(이)가", "수는이"},
        // Written the other way round, a mark is no mark.
        {"골드을(를) 검이(가) (주)", "골드을(를) 검이(가) (주)"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(CJosaText::ReplaceJosa(text), expected) << text;

    // In Unicode a Hangul syllable's final consonant is (code - 0xAC00) % 28, with 0 for none: 책
    // gives 1, 수 gives 0, 울 gives 8 (rieul) and 산 gives 4. Rieul has its own check because (으)로
    // becomes 로 after it, as after a vowel.
    EXPECT_TRUE(CJosaText::HasJong(U'책'));
    EXPECT_FALSE(CJosaText::HasJong(U'수'));
    EXPECT_FALSE(CJosaText::HasJong(U'A'));
    EXPECT_TRUE(CJosaText::HasJong(U'울'));
    EXPECT_FALSE(CJosaText::HasJongExceptRieul(U'울'));
    EXPECT_TRUE(CJosaText::HasJongExceptRieul(U'산'));
}

TEST_F(Texts, NetworkTextsNeedNoBundleAndSurviveARepeatedKey) {
    // E1 and e1 hash alike, so the second row repeats the key. The first row's text must survive
    // it, although the repeat has no English.
    const TableSource texts{"CTextNetwork",
                            {{{"ID", "E1"}, {"English", "Lost"}}, {{"ID", "e1"}}, {{"ID", "E2"}, {"English", "Late"}}}};
    Tables.SetStore(std::make_shared<MemoryTableStore>(TableSources{{{"TextNetwork", texts}}}));
    // Initialize alone makes these texts available; LoadAllData is not called here.
    Tables.Initialize();
    EXPECT_EQ(GetNetML("E1") + GetNetML("E2") + GetNetML("E3"), "LostLateE3");
}

TEST_F(Texts, BadWordsAreTheCommonOnesThenThoseOfTheLanguage) {
    // Both rows have ID 1, yet both words must appear: the lists are joined, not merged by ID.
    LoadRows(TEMPLET_TYPE::BadWordChatTemplet, R"(<Row ID="1" Word="all"/>)");
    LoadRows(TEMPLET_TYPE::BadWordChatTemplet_4, R"(<Row ID="1" Word="ja"/>)");
    for (const auto& [language, expected] :
         {std::pair{LANGUAGE_TYPE::JAPANESE, "allja"}, {LANGUAGE_TYPE::MAX, "all"}}) {
        COption::SetLanguageType(language);
        std::string words;
        for (const auto word : Tables.GetBadWordChatTemplets()) words += word->Word;
        EXPECT_EQ(words, expected);
    }
}

TEST_F(Texts, TheLanguageDropdownIsInTheCurrentLanguage) {
    LoadSampleTables();
    COption::SetLanguageType(LANGUAGE_TYPE::FRENCH);
    // The labels are looked up when asked for, so the language has to be set first.
    EXPECT_EQ(CLanguageTable::GetDropdownOptionLabels().at(CLanguageTable::GetDropdownIndex(LANGUAGE_TYPE::JAPANESE)),
              "Japonais");
    EXPECT_EQ(CLanguageTable::GetTypeByDropdownIndex(7), LANGUAGE_TYPE::FRENCH);
    EXPECT_EQ(CLanguageTable::GetAssetSuffix(LANGUAGE_TYPE::MAX), "");
}

TEST_F(GameConstants, AValueIsReadOnceUnlessItIsZero) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet,
             R"(<Row ID="MISSED_DAMAGE_RATE" ValueString="250"/> <Row ID="MAX_AP" ValueString="0"/>)");
    // This first reading is the one that is kept, so it must come before the second load. The rate
    // is the permille value over 1000: 250 gives 0.25.
    EXPECT_EQ(CCommonDefine::MISSED_DAMAGE_RATE_PERMILLE(), 250);
    EXPECT_FLOAT_EQ(CCommonDefine::MISSED_DAMAGE_RATE(), 0.25f);
    EXPECT_EQ(CCommonDefine::MAX_AP(), 0);

    LoadRows(TEMPLET_TYPE::GameConfigTemplet,
             R"(<Row ID="MISSED_DAMAGE_RATE" ValueString="100"/> <Row ID="MAX_AP" ValueString="6"/>)");
    EXPECT_EQ(CCommonDefine::MISSED_DAMAGE_RATE_PERMILLE(), 250) << "kept from the first reading";
    EXPECT_FLOAT_EQ(CCommonDefine::MISSED_DAMAGE_RATE(), 0.25f);
    EXPECT_EQ(CCommonDefine::MAX_AP(), 6) << "a zero is asked for again";
}

TEST_F(GameConstants, TheTextDecidesWhichValueIsFilled) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(
        <Row ID="MAX_AP" ValueString="5"/> <Row ID="CHARGE_CP" ValueString="1,2,3"/>
        <Row ID="SPECIAL_REWARD_COST" ValueString="4,5"/> <Row ID="DAILY_RESET_TIME" ValueString="a, b"/>)");

    // A lone number fills the value and leaves the list empty, while comma-separated numbers fill
    // the list. Text that is not numeric is split into strings at the commas, without trimming,
    // hence the space in " b".
    EXPECT_EQ(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_AP), 5);
    EXPECT_THAT(GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::MAX_AP), ElementsAre());
    EXPECT_THAT(GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::CHARGE_CP), ElementsAre(1, 2, 3));
    EXPECT_THAT(GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::SPECIAL_REWARD_COST), ElementsAre(4, 5));
    EXPECT_THAT(GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::DAILY_RESET_TIME)->ValueStringList,
                ElementsAre("a", " b"));

    // A constant with no row reads as 0 and logs an error naming it.
    EXPECT_EQ(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_USER_LEVEL), 0);
    EXPECT_EQ(TakeError("MAX_USER_LEVEL is missing"), 1);
}
