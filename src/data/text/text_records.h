#pragma once

#include "data/record.h"
#include "foundation/language.h"

#include <concepts>
#include <string_view>

/// What every text row offers, each part to read and to write: its key, as written and as a symbol, and the seven
/// languages.
template <class T>
concept IText = requires(T text, const T& row, std::string_view key) {
    { row.ID() } -> std::convertible_to<std::string_view>;
    text.SetID(key);
    text.IDSymbol = Symbol(key);
    text.Korean = key;
    text.English = key;
    text.Japanese = key;
    text.China_Simplified = key;
    text.China_Traditional = key;
    text.Spanish = key;
    text.French = key;
};

/// One text in every language.
struct CTextBase {
    Symbol IDSymbol;
    std::string Korean;
    std::string English;
    std::string Japanese;
    std::string China_Simplified;
    std::string China_Traditional;
    std::string Spanish;
    std::string French;
    REFLECT(CTextBase, IDSymbol, Korean, English, Japanese, China_Simplified, China_Traditional, Spanish, French)

    int Key() const { return IDSymbol.HashCode().Value; }
    /// The key as the row writes it; "undefined" for a row without one.
    std::string_view ID() const { return IDSymbol.Str(); }
    void SetID(std::string_view key) { IDSymbol = Symbol(key); }

    /// That language's cell with its written "\n" turned into line breaks; English for a value that is no language.
    std::string In(COption::LANGUAGE_TYPE language) const;
};

static_assert(IText<CTextBase>);

// The rows of each text file carry a class name of their own, though all of them are read as CTextBase.

struct CTextNetwork : CTextBase {
    REFLECT(CTextNetwork)
};

struct CTextSystem : CTextBase {
    REFLECT(CTextSystem)
};

struct CTextCharacter : CTextBase {
    REFLECT(CTextCharacter)
};

struct CTextSkill : CTextBase {
    REFLECT(CTextSkill)
};

struct CTextItem : CTextBase {
    REFLECT(CTextItem)
};

struct CTextScenario : CTextBase {
    REFLECT(CTextScenario)
};

struct CTextTutorial : CTextBase {
    REFLECT(CTextTutorial)
};

struct CTextStaff : CTextBase {
    REFLECT(CTextStaff)
};

struct CTextCutScene : CTextBase {
    REFLECT(CTextCutScene)
};

struct CTextVoice : CTextBase {
    REFLECT(CTextVoice)
};

/// A word that chat messages must not hold.
struct CBadWordChatTemplet {
    int ID = 0;
    std::string Word;
    REFLECT(CBadWordChatTemplet, ID, Word)
};

/// A word that names must not hold.
struct CBadWordNameTemplet {
    int ID = 0;
    std::string Word;
    REFLECT(CBadWordNameTemplet, ID, Word)
};

struct CEmoticonTemplet {
    int ID = 0;
    std::string FileName;
    REFLECT(CEmoticonTemplet, ID, FileName)
};
