/*
 * Checks how settings travel between memory and disk: INI text is parsed by CIniFile, enciphered
 * by CEncryptDecrypt and loaded or saved by COption, with path helpers and per-user preferences
 * tested alongside. Most option tests write a prepared text with LoadFrom, or change values
 * through setters, then call Reload and compare both the getters and the deciphered file. COption,
 * CPlayer and Display hold static state, so the order of calls within a test matters, and the
 * fixture resets the options and the display size at its end.
 */
#include "foundation/option.h"

#include "assets/built_in.h"
#include "assets/bundles/storage.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/render/display.h"
#include "engine/services/device.h"
#include "engine/world/graphics.h"
#include "foundation/ini_file.h"
#include "foundation/path_helper.h"
#include "foundation/player_prefs.h"
#include "player/characters/character_option.h"
#include "player/player.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

class OptionTest : public EngineTest {
protected:
    // With no stored file the text language comes from the device, so it is pinned here to keep
    // the results independent of the machine running the tests.
    OptionTest() { GetSystem<LocalDevice>().FixedLanguage = SystemLanguage::French; }

    ~OptionTest() override {
        COption::Unload();
        COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
        Display::Resize({1280, 720});
    }

    static std::string FilePath() { return CPathHelper::CachePath("option.dat"); }
    // Reads from disk and not from COption, so it shows what was really saved.
    static std::string Stored() { return CEncryptDecrypt::DecryptFileToString(FilePath()); }

    // Unload has to come first, so that the values checked afterwards come from the file and not
    // from what was still in memory.
    static void Reload() {
        COption::Unload();
        COption::Load();
    }

    // The text goes through the same cipher that loading expects; written plainly it would count
    // as unreadable and be replaced by defaults.
    static void LoadFrom(std::string_view text) {
        CEncryptDecrypt::EncryptStringToFile(text, FilePath());
        Reload();
    }
};

TEST_F(OptionTest, IniTextIsReadLenientlyAndWrittenInOrder) {
    CIniFile file;
    // Each piece tests one reading rule. A key before any header goes to [config], and the ";"
    // line and the line without "=" are dropped. Spaces around key and value are trimmed, and the
    // split is at the first "=", giving ID the value "a=b". A lone "\r" also ends a line, and the
    // later Count replaces the earlier one.
    file.LoadText("top=1\r\n; note=2\n[option]\n  ID = a=b \nno value\nCount=1\rCount=-5\n");
    EXPECT_EQ(file.PlainText(), "[config]\ntop=1\n[option]\nID=a=b\nCount=-5\n");
    // -5 does not fit an unsigned number, so the given default 9 comes back and an error is
    // logged.
    EXPECT_EQ(file.ToUInt("Count", 9, "option"), 9u);
    EXPECT_EQ(TakeError("ConfigFile.ToUInt Error"), 1);

    CIniFile filtered;
    // Naming a section keeps just that one and makes it current, which is why Count is found below
    // without a section argument.
    filtered.LoadText(file.PlainText(), "option");
    EXPECT_EQ(filtered.ToInt("Count"), -5);
    EXPECT_EQ(filtered.GetSectionCount("config"), 0);
}

TEST_F(OptionTest, AReaderAndABuiltInTextLoadLikeAFile) {
    CIniFile file;
    EXPECT_FALSE(file.LoadTextReader(nullptr));
    std::istringstream reader("[option]\nVersion=1\n[other]\nVersion=2\n");
    EXPECT_TRUE(file.LoadTextReader(&reader, "option"));
    EXPECT_EQ(file.PlainText(), "[option]\nVersion=1\n");
    EXPECT_FALSE(file.LoadResources("no/such/text"));
    EXPECT_EQ(TakeError("INI File not find :no/such/text"), 1);
}

TEST_F(OptionTest, TheCipherGivesEveryTextBackAndTypedReadsRefuseOtherForms) {
    for (const std::string text : {"", "[option]\nVersion=20230329\n", "Été\n한국어\nfin"})
        EXPECT_EQ(CEncryptDecrypt::Decrypt(CEncryptDecrypt::Encrypt(text)), text);
    // AES pads to blocks of 16 bytes, and 16 bytes take 24 characters in Base64: 20 for the first
    // 15 bytes and 4 for the last one.
    EXPECT_EQ(CEncryptDecrypt::Encrypt("").size(), 24u) << "one padded block";

    CIniFile file;
    file.LoadText("Flag=TRUE\nDigit=1\nWord=abc\n");
    EXPECT_TRUE(file.ToBoolean("Flag"));
    // True is the default passed in, not a reading of "1": the digit is refused and logged,
    // whereas "TRUE" is accepted whatever its case.
    EXPECT_TRUE(file.ToBoolean("Digit", true));
    EXPECT_EQ(TakeError("ConfigFile.ToBoolean Error : "), 1);
    EXPECT_EQ(file.ToInt("Word", 7), 7);
    EXPECT_EQ(TakeError("ConfigFile.ToInt Error : "), 1);
    // Unlike ToInt, a failed float read ignores the default of 7.
    EXPECT_EQ(file.ToSingle("Word", 7), 0) << "a float that does not parse is 0";

    for (const char* section : {"option", "option_character", "option_character_12", "option_chain_sequence"})
        file.Set("Key", "1", section);
    file.SetSection("option_character");
    // The prefix takes out "option_character" and "option_character_12". "option" is shorter than
    // the prefix and "option_chain_sequence" departs from it after "option_cha", so both stay.
    file.RemoveSectionWithStartString("option_character");
    EXPECT_EQ(file.PlainText(),
              "[config]\nFlag=TRUE\nDigit=1\nWord=abc\n[option]\nKey=1\n"
              "[option_chain_sequence]\nKey=1\n");
    EXPECT_EQ(file.GetSection(), "option_character") << "the current section is left as it was";

    file.SetSingle("Volume", 0.7f, "option");
    // Floats are written with two decimals, so finer steps are lost on saving.
    EXPECT_EQ(file.GetValue("Volume", "option"), "0.70");
    file.RemoveSection("option");
    EXPECT_EQ(file.GetSectionCount("option"), 0);
    EXPECT_EQ(file.GetSection(), "config") << "removing a section makes the first one current";
}

TEST(PathHelper, PathsAndAddressesAreCutAndJoinedAtTheirSlashes) {
    EXPECT_EQ(CPathHelper::UrlCombine("a/b/", "/c"), "a/b/c");
    EXPECT_EQ(CPathHelper::GetPathCombine("a\\b", "c.txt"), "a/b/c.txt");
    for (const auto& [path, folder, name] : {std::tuple{"a\\b\\c.txt", "a/b", "c.txt"}, {"c.txt", "c.txt", ""}}) {
        // Filled beforehand to prove that the output is overwritten even when the path has no
        // slash. In that case the whole path is returned as the folder and the name is emptied.
        std::string file = "left";
        EXPECT_EQ(CPathHelper::GetPathExceptFileOutFile(path, file), folder) << path;
        EXPECT_EQ(file, name) << path;
    }
    // Both comparisons ignore letter case and treat the two kinds of slash as equal.
    EXPECT_TRUE(CPathHelper::IsSamePath("A\\b.TXT", "a/B.txt"));
    EXPECT_TRUE(CPathHelper::IsMatchedFileOnPath("B.txt", "a\\b.TXT"));
    EXPECT_EQ(CPathHelper::StreamingAssetsPath("a\\b.txt"), BuiltIn::PackedFolder().string() + "/a/b.txt");
}

TEST(PathHelper, ClearingTheBundleCacheEmptiesItsFolder) {
    EXPECT_TRUE(CPathHelper::ClearAllCacheData()) << "no cache yet";
    const std::filesystem::path cache = BundleUtil::GetTemporaryCacheDirectory();
    std::filesystem::create_directories(cache / "part");
    Files::Write(cache / "part" / "a.bundle", "bytes");
    Files::Write(cache / "b.bundle", "bytes");
    EXPECT_TRUE(CPathHelper::ClearAllCacheData());
    // is_empty throws if the path does not exist, so this also proves that the folder itself is
    // kept while its files and subfolders go.
    EXPECT_TRUE(std::filesystem::is_empty(cache));
}

TEST_F(OptionTest, FirstStartWritesTheDefaultsUnderTheKnownKey) {
    COption::Load();
    EXPECT_EQ(Graphics::Quality().Level, 4);
    // Deciphers with Crypto directly instead of CEncryptDecrypt. A round trip would still pass if
    // the key or mode changed on both sides, yet files already on players' devices could no longer
    // be read.
    const std::string bytes = Crypto::FromBase64(Files::Read(FilePath())).value();
    EXPECT_THAT(Crypto::AesDecrypt(Crypto::AesMode::Ecb, "bwqzjyvtuoxhfmcgpdalnkeirsqwzyvb", bytes),
                testing::StartsWith("[config]\nFirstInstall=True\n[option]\nVersion=20230329\nLanguageType=FRENCH\n"));
}

TEST_F(OptionTest, TheTextLanguageFollowsTheDeviceAndTheVoiceIsAlwaysJapanese) {
    using enum COption::LANGUAGE_TYPE;
    for (const auto& [device, language] : {std::pair{SystemLanguage::Korean, KOREAN},
                                           {SystemLanguage::ChineseTraditional, CHINESE_T},
                                           {SystemLanguage::Chinese, ENGLISH},
                                           {SystemLanguage::Thai, ENGLISH},
                                           {SystemLanguage::Other, ENGLISH}}) {
        GetSystem<LocalDevice>().FixedLanguage = device;
        // The language is stored in the file, so the one saved in the previous round would win
        // over the device. Removing a file that is not there is no error, which covers the first
        // round.
        std::filesystem::remove(FilePath());
        Reload();
        EXPECT_EQ(COption::LanguageType(), language) << int(device);
        EXPECT_EQ(COption::VoiceLanguageType(), COption::VOICE_LANGUAGE_TYPE::JAPANESE);
    }
}

TEST_F(OptionTest, TheStorySkipOfTheDayIsTakenOnTheServersDay) {
    COption::Load();
    CPlayer::SetServerTime(DateTime(2030, 12, 31));
    COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::DAILY_ONE);
    // 2030 is not a leap year, so 31 December is day 365.
    EXPECT_EQ(COption::DayOfYearStorySkipDay(), 365);
    EXPECT_FALSE(COption::DayFirstSkipStoryCheck());

    CPlayer::SetServerTime(DateTime(2031, 1, 1));
    EXPECT_FALSE(COption::DayFirstSkipStoryCheck()) << "the first day of the year is before the stored last one";
    COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::OFF);
    EXPECT_EQ(COption::DayOfYearStorySkipDay(), 365) << "only a daily skip takes the day";
    // Zero lies below any day of the year, so 1 January, day 1, now counts as later than the
    // stored day.
    COption::SetDayOfYearStorySkipDay(0);
    EXPECT_TRUE(COption::DayFirstSkipStoryCheck());
}

TEST_F(OptionTest, ChangesSurviveAndThePasswordStaysOutOfTheFile) {
    // Loading alone must already rewrite the file without the password. PW() still returns it
    // after the save and reload below, so it is kept apart from option.dat.
    LoadFrom("[option]\nVersion=20230329\nPW=hunter2\n");
    EXPECT_THAT(Stored(), testing::Not(testing::HasSubstr("hunter2")));

    COption::SetLanguageType(COption::LANGUAGE_TYPE::KOREAN);
    // 0.25 survives two-decimal storage and is exact in binary, so the check below can use plain
    // equality.
    COption::SetSoundBgmVolume(0.25f);
    COption::SetShadow(false);
    COption::SetPushAll(false);
    COption::SaveAll();
    Reload();

    EXPECT_THAT(Stored(), testing::Not(testing::HasSubstr("hunter2")));
    EXPECT_EQ(COption::PW(), "hunter2");
    EXPECT_EQ(COption::LanguageType(), COption::LANGUAGE_TYPE::KOREAN);
    EXPECT_EQ(COption::SoundBgmVolume(), 0.25f);
    EXPECT_FALSE(COption::Shadow());
    EXPECT_FALSE(COption::PushStamina());
}

TEST_F(OptionTest, AnUnreadableFileGivesTheDefaultsAndIsReplaced) {
    // The inputs fail at different stages: the first is not Base64, the second has no content, and
    // the third is well-formed Base64 that does not decipher to usable options.
    for (const char* damaged : {"%%%", "", "AAAAAAAAAAAAAAAAAAAAAA=="}) {
        Files::Write(FilePath(), damaged);
        Reload();
        EXPECT_EQ(COption::SoundBgmVolume(), 0.7f);
        // Load writes the defaults back by itself; no save is called here.
        EXPECT_THAT(Stored(), testing::HasSubstr("Version=20230329"));
    }
}

TEST_F(OptionTest, AnotherVersionKeepsOnlyTheChainOrders) {
    LoadFrom(
        "[option]\nVersion=1\nAutoMode=True\n[option_character]\n7=OFF/OFF/2/OFF/SAD\n"
        "[option_chain_sequence]\n0=3/1/4/2\n1=2/2/3/4\n2=1/2\n");
    // The stored True is discarded with the old version and the default returned. Character 7
    // likewise goes from OFF back to ON.
    EXPECT_FALSE(COption::AutoMode());
    EXPECT_EQ(COption::GetCharacterOption(7).m_eUseSkill, AUTO_PLAY_TYPE::ON);
    EXPECT_EQ(COption::GetChainSequence(0), (std::vector{3, 1, 4, 2}));
    // Order 1 repeats slot 2 and order 2 has two entries instead of four, so neither is carried
    // over.
    EXPECT_FALSE(COption::GetChainSequence(1));
    EXPECT_FALSE(COption::GetChainSequence(2));
}

TEST_F(OptionTest, ValuesThatDoNotParseFallBackAndOnlyFourDifferentSlotsMakeAChainOrder) {
    LoadFrom(
        "[option]\nVersion=20230329\nSoundBgmVolume=loud\nAutoMode=yes\nPushEvent=True\n"
        "[option_chain_sequence]\n0=3/x/4/2\n");
    // A volume that does not parse becomes 0 and not the default of 0.7, which applies when the
    // file as a whole is unusable.
    EXPECT_EQ(COption::SoundBgmVolume(), 0.0f);
    EXPECT_FALSE(COption::AutoMode());
    EXPECT_EQ(TakeError("ConfigFile.ToBoolean Error"), 1);
    COption::SetPushDay(true);
    // Setting the day flag leaves its neighbours alone: PushEvent keeps the True from the file and
    // PushNight stays off.
    EXPECT_TRUE(COption::PushEvent());
    EXPECT_FALSE(COption::PushNight());

    // The "x" is read as 0. That differs from 3, 4 and 2, so the order still has four different
    // entries and is accepted.
    EXPECT_EQ(COption::GetChainSequence(0), (std::vector{3, 0, 4, 2}));
    // Three entries are too few, so nothing is stored under 1 until the full order below.
    COption::SetChainSequence(1, {1, 2, 3});
    EXPECT_FALSE(COption::GetChainSequence(1));
    COption::SetChainSequence(1, {4, 3, 2, 1});
    COption::RemoveChainSequence(0);
    // The chain writes saved the document as it stood, the unreadable value with it.
    Reload();
    EXPECT_EQ(TakeError("ConfigFile.ToBoolean Error"), 1);
    EXPECT_EQ(COption::GetChainSequence(1), (std::vector{4, 3, 2, 1}));
    EXPECT_FALSE(COption::GetChainSequence(0));
}

TEST_F(OptionTest, ACharactersChoicesAreSavedAtOnce) {
    COption::Load();
    CCharacterOption option = COption::GetCharacterOption(7);
    option.m_eUseBurstSkill = AUTO_PLAY_TYPE::BOSS_ONLY;
    option.m_nUseBurstSkillLevel = 3;
    // GetCharacterOption gave a copy, so the edits reach the store through this call. It also
    // writes the file, as the reload follows without SaveAll.
    COption::SetCharacterOption(option);
    Reload();
    EXPECT_THAT(Stored(), testing::HasSubstr("7=ON/BOSS_ONLY/3/ON/NORMAL\n"));
    EXPECT_EQ(COption::GetCharacterOption(7).m_eUseBurstSkill, AUTO_PLAY_TYPE::BOSS_ONLY);
}

TEST_F(OptionTest, ACharactersStoredChoicesReadBackByName) {
    // The parts stand in a fixed order: skill, burst skill, burst level, boss aiming, expression.
    // The values differ enough to show a swap of the level, the aiming or the expression with its
    // neighbours.
    LoadFrom("[option]\nVersion=20230329\n[option_character]\n8=OFF/OFF/2/BOSS_ONLY/ANGRY\n");
    const CCharacterOption option = COption::GetCharacterOption(8);
    EXPECT_EQ(option.m_eUseSkill, AUTO_PLAY_TYPE::OFF);
    EXPECT_EQ(option.m_eUseBurstSkill, AUTO_PLAY_TYPE::OFF);
    EXPECT_EQ(option.m_nUseBurstSkillLevel, 2);
    EXPECT_EQ(option.m_eAimTheBossFirst, AUTO_PLAY_TYPE::BOSS_ONLY);
    EXPECT_EQ(option.m_eRepresentativeExpressionType, EXPRESSION_TYPE::ANGRY);
}

TEST_F(OptionTest, TheResolutionKeepsTheShapeOfTheScreen) {
    // The shape is taken from the current display, so the resize must come before the type is set.
    // LOW gives a width of 1280, and 1280 * 1536 / 2048 = 960; HIGH below gives 1920 * 720 / 1280
    // = 1080.
    Display::Resize({2048, 1536});
    COption::SetResolutionType(COption::RESOLUTION_TYPE::LOW);
    EXPECT_EQ(Display::Size(), glm::ivec2(1280, 960));
    EXPECT_TRUE(COption::IsTablet());

    Display::Resize({1280, 720});
    COption::SetResolutionType(COption::RESOLUTION_TYPE::HIGH);
    EXPECT_EQ(Display::Size(), glm::ivec2(1920, 1080));
    EXPECT_FALSE(COption::IsTablet());
}

TEST_F(OptionTest, PreferencesBelongToTheSignedInUser) {
    CPlayer::SetUserUID(12345);
    CPlayerPrefs::SetInt(CPlayerPrefs::BINGO_SKIP_KEY, 1);
    // Read through Preferences directly to pin the stored key: the name, an underscore and the
    // user's number.
    EXPECT_EQ(Preferences().GetInt("BingoSkip_12345"), 1);

    CPlayer::SetUserUID(0);
    // Number 0 means that nobody is signed in: the write is dropped, and the read below returns
    // its default of 7 instead of 2.
    CPlayerPrefs::SetInt(CPlayerPrefs::BINGO_SKIP_KEY, 2);
    EXPECT_EQ(CPlayerPrefs::GetInt(CPlayerPrefs::BINGO_SKIP_KEY, 7), 7);
    EXPECT_FALSE(Preferences().HasKey("BingoSkip_0"));

    CPlayer::SetUserUID(777);
    EXPECT_EQ(CPlayerPrefs::GetInt(CPlayerPrefs::BINGO_SKIP_KEY, 7), 7) << "another account sees none of it";
    EXPECT_TRUE(CPlayerPrefs::GetBool("NeverWritten", true));
    CPlayerPrefs::SetBool("NeverWritten", false);
    EXPECT_FALSE(CPlayerPrefs::GetBool("NeverWritten", true));
    CPlayer::SetUserUID(12345);
    EXPECT_EQ(CPlayerPrefs::GetInt(CPlayerPrefs::BINGO_SKIP_KEY), 1);
    // The false written under 777 does not reach this account, so the passed default still
    // applies.
    EXPECT_TRUE(CPlayerPrefs::GetBool("NeverWritten", true));
}

}  // namespace
