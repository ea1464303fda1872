/*
 * Declares a record for tests that fill members from table cells: REFLECT names the columns, As
 * gives a member another column name, and Setter sends a cell through SetVoice instead of into a
 * member.
 */
#pragma once

#include "data/enums/character_enums.h"
#include "data/record.h"
#include "data/splitter.h"

/// A record with one column of every kind.
struct CEveryColumn {
    int ID = 0;
    int64_t Long = 0;
    float Float = 0;
    // Starts at 7 and not 0, so an untouched member can be told from one read as 0.
    uint16_t UShort = 7;
    int16_t Short = 0;
    uint8_t Byte = 0;
    bool Flag = false;
    std::string Text = "unset";
    STAT_TYPE Stat{};
    Symbol NameIDSymbol;
    Symbol ShortNameIDSymbol;
    DateTime EndDateTime;
    Vec3 Offset{};
    Vec2 SpotVector{};
    std::vector<int> BuffIDList;
    std::vector<STAT_TYPE> ImmuneList;
    std::vector<Symbol> DescIDSymbolList;
    std::optional<std::vector<uint8_t>> LevelList;
    std::array<int, 3> SkillIDs{};
    std::vector<std::string> Voices;
    // Missing from REFLECT, so no column fills it; SetVoice hands it to the splitter with the
    // cell's text.
    uint8_t Mute = 0;
    double Ratio = 0.5;  ///< Of a type that no cell is read as.
    REFLECT(CEveryColumn, ID, Long, Float, UShort, Short, Byte, Flag, Text, Stat, NameIDSymbol, Ratio,
            As("ShortName", ShortNameIDSymbol), EndDateTime, Offset, SpotVector, BuffIDList, ImmuneList,
            DescIDSymbolList, LevelList, As("Skill_#1", SkillIDs), Setter("Voice", SetVoice))

    void SetVoice(std::string_view text) { Voices = CSplitter::SplitVoice(text, Mute); }
};
