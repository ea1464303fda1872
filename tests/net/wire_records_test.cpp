/*
 * Checks what the records of the wire format work out from their members: texts by language, times
 * by zone, skill levels, validity and the model to show. `WireRecordsTest` needs only the engine,
 * while `WireCharacterTest` also loads table rows, since fused forms and costumes are looked up
 * there. Some tests load rows halfway through, to compare the result with and without them.
 */
#include "base/json.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "foundation/conversions.h"
#include "foundation/language.h"
#include "net/wire/account_records.h"
#include "net/wire/arena_records.h"
#include "net/wire/deck_records.h"
#include "net/wire/guild_records.h"
#include "net/wire/realtime_records.h"
#include "net/wire/singularity_records.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using WireRecordsTest = EngineTest;
using TitleAndMessage = std::pair<std::string, std::string>;

TEST_F(WireRecordsTest, AMaintenanceNoticeFallsBackToEnglishAndElseStaysEmpty) {
    WSMaintenanceData notice;
    EXPECT_EQ(notice.GetMsgs(), TitleAndMessage("", ""));
    EXPECT_EQ(CountWarnings("invalid maintenance"), 0) << "a window without texts has nothing to be wrong";
    // The French title is blank, so it counts as missing and the English one is used in its place.
    notice.Title = {{"ENGLISH", CExtension::EncodeBase64("Servers resting")}, {"FRENCH", " "}};
    notice.Message.emplace();
    EXPECT_EQ(notice.GetMsgs().second, "");
    // The warnings add up over the test: this call gave the first, and the French one below, which
    // finds only a Korean message, gives the second.
    EXPECT_EQ(CountWarnings("invalid maintenance content string"), 1) << "a message of no language at all";
    (*notice.Message)["KOREAN"] = CExtension::EncodeBase64("점검 중");

    COption::SetLanguageType(COption::LANGUAGE_TYPE::FRENCH);
    EXPECT_EQ(notice.GetMsgs(), TitleAndMessage("Servers resting", ""));
    EXPECT_EQ(CountWarnings("invalid maintenance content string"), 2);

    COption::SetLanguageType(COption::LANGUAGE_TYPE::KOREAN);
    EXPECT_EQ(notice.GetMsgs(), TitleAndMessage("Servers resting", "점검 중"));
    EXPECT_EQ(CountWarnings("invalid maintenance title string"), 0);

    (*notice.Message)["KOREAN"] = "not Base64!";
    // Korean is still the language, so the spoiled entry is the one read. It logs an error and
    // gives an empty text instead of throwing.
    EXPECT_EQ(notice.GetMsgs().second, "");
    EXPECT_EQ(TakeError("decode error : not Base64!"), 1);

    WSMaintenanceData blankEnglish;
    blankEnglish.Title = {{"ENGLISH", ""}};
    EXPECT_EQ(blankEnglish.GetMsgs().first, "");
    EXPECT_EQ(CountWarnings("invalid maintenance title string"), 0) << "a blank English entry is still an entry";
    // The language is held by `COption` and outlives the two notices, so it is set back to
    // English.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

TEST_F(WireRecordsTest, ASingularityRecordsTwoMomentsAreOneZoneOffsetApart) {
    // Copied into a string, because the pointer from `getenv` may no longer hold after `setenv`.
    const std::string zone = getenv("TZ") ? getenv("TZ") : "";
    // POSIX counts the offset westwards, so `CET-1` is one hour ahead of UTC: 10:00 there is 09:00
    // in UTC. `tzset` makes the C library take up the change.
    setenv("TZ", "CET-1", 1);
    tzset();
    WSSingularityRecordData record;
    record.CreateTime = "2030-01-01 10:00:00";
    EXPECT_EQ(record.CreateDateTime(), DateTime(2030, 1, 1, 9));
    EXPECT_EQ(record.CreateLocalDateTime(), DateTime(2030, 1, 1, 10));
    record.CreateTime = "0";
    // A text that is no date gives the latest possible moment, not an error.
    EXPECT_EQ(record.CreateLocalDateTime(), DateTime::Max());
    zone.empty() ? unsetenv("TZ") : setenv("TZ", zone.c_str(), 1);
    tzset();
}

using WireCharacterTest = TableTest;

TEST_F(WireCharacterTest, SkillLevelsComeFromTheFourMembersOrFromTheFusedFormsLevel) {
    WSCharacterData hero;
    hero.First = 2;
    hero.Second = 3;
    // 257 is 256 + 1, so its low byte gives level 1.
    hero.Ultimate = 257;  // only the low byte is a level
    hero.ChainPassive = 1;
    EXPECT_EQ(hero.SkillLevel(), (std::vector<uint8_t>{2, 3, 1, 1}));
    hero.SetSkillLevel({5, 6, 7, 8});
    EXPECT_EQ(hero.First, 5);
    EXPECT_EQ(hero.ChainPassive, 8);
    // `SkillLevel` builds its list on the first read and then keeps it, so setting the members
    // afterwards does not show.
    EXPECT_EQ(hero.SkillLevel(), (std::vector<uint8_t>{2, 3, 1, 1})) << "the list read first is kept";
    WSCharacterData fresh;
    fresh.SetSkillLevel({5, 6, 7, 8});
    EXPECT_EQ(fresh.SkillLevel(), (std::vector<uint8_t>{5, 6, 7, 8})) << "levels set before any read are read";

    // Drops the kept list; otherwise the levels 2, 3, 1, 1 would still be returned for the fused
    // form.
    hero.m_SkillLevel.reset();
    hero.FusionCharID = 70;
    hero.Fusionlevel = 2;
    EXPECT_FALSE(hero.SkillLevel()) << "a fused form without its record has no levels, not the four members";
    LoadRows(TEMPLET_TYPE::CharacterFusionTemplet,
             R"(<Row ID="1" CharacterID="7" ChangeCharID="70" FusionGroupID="3"/>)");
    // A failed lookup is not kept, so the same hero finds its levels once the rows are there,
    // without another reset.
    EXPECT_FALSE(hero.SkillLevel()) << "nor without a level record";
    LoadRows(
        TEMPLET_TYPE::CharacterFusionLevelTemplet,
        R"(<Row ID="2" FusionGroupID="3" FusionLevel="2" Skill_1_Level="4" Skill_2_Level="3" Skill_23_Level="5"/>)");
    // Character 70 leads through `ChangeCharID` to group 3, and group 3 at level 2 leads to this
    // row. The two skills the row does not name count as 0.
    EXPECT_EQ(hero.SkillLevel(), (std::vector<uint8_t>{4, 3, 0, 0, 5}));
}

TEST_F(WireCharacterTest, AnItemFromANormalRecordNeedsANumericUidAndANewDeckHasAnEmptyName) {
    // This number is 2^53 + 1, which a double cannot hold, so a detour through floating point
    // would change the last digit.
    const WSItemData item = WSItemData::From(WSItemNormalData(9007199254740993, 4, 21001));
    EXPECT_EQ(item.ItemUID, 9007199254740993);
    EXPECT_EQ(item.Quantity, 4);
    EXPECT_EQ(item.ItemID, 21001);
    EXPECT_EQ(item.CharUID, 0);
    WSItemNormalData garbled;
    garbled.ItemUID = "12ab";
    // The whole text has to be a number; the leading 12 is not taken on its own.
    EXPECT_THROW(WSItemData::From(garbled), std::invalid_argument);

    EXPECT_THAT(ToJson(WSDeckData()), testing::HasSubstr(R"("DeckName":"")"));
}

TEST_F(WireCharacterTest, AnArenaDeckNeedsANamedPlaceAndAFreshPresetHasFourEmptyPlaces) {
    WSPVPDeckData deck;
    EXPECT_FALSE(deck.IsValid());
    deck.CharList = {"", ""};
    EXPECT_FALSE(deck.IsValid());
    // One named place is enough, and it need not be the first.
    deck.CharList[1] = "77";
    EXPECT_TRUE(deck.IsValid());

    // The 2 is the preset's number, not its size; there are four places in either case.
    WSPVPReaTimeTacticsDeckData preset = WSPVPReaTimeTacticsDeckData::Empty(2);
    EXPECT_EQ(preset.Num, 2);
    EXPECT_EQ(preset.CharIDList, std::vector<int>(4, 0));
    EXPECT_THAT(ToJson(preset), testing::HasSubstr(R"("DeckName":"")"));
    preset.CharIDList.clear();
    preset.AceCharID = 5;
    // `Copy` fills an empty list up to four zeros again and carries the other members over.
    EXPECT_EQ(preset.Copy().CharIDList, std::vector<int>(4, 0));
    EXPECT_EQ(preset.Copy().AceCharID, 5);
}

TEST_F(WireCharacterTest, ARankedMemberShowsItsCostumesModelOrNothingWhenTheCostumeIsUnknown) {
    WSGuildRaidMemberRankingData member;
    member.FavoriteCharID = 10;
    EXPECT_EQ(member.GetCharacterID(), 10);
    member.FusionCharID = 11;
    // A fused form goes before the favourite character.
    EXPECT_EQ(member.GetCharacterID(), 11);

    // The member's fused form, 11, is the costume's `ShareCharacterID`, so the shared model 91 is
    // shown and not 90.
    LoadRows(TEMPLET_TYPE::CostumeTemplet,
             R"(<Row ID="500" CharacterID="10" ShareCharacterID="11" ModelNameID="90" ShareModelNameID="91"/>)");
    member.CostumeID = 500;
    EXPECT_EQ(member.GetCharacterID(), 91);
    member.CostumeID = 501;
    // An unknown costume gives 0 and a warning; it does not fall back to character 11.
    EXPECT_EQ(member.GetCharacterID(), 0);
    EXPECT_EQ(CountWarnings("invalid costumeID : 501"), 1);
}
