/*
 * Turns text keys into wording for the current language, and registers the tables for texts, bad
 * words and emoticons. A key is hashed, FindText fetches its row, and GetLocalizedText picks the
 * language's cell and finishes it. FindText reads m_dicText, or the separate index that exists
 * between FreezeTexts and ThawTexts. Bad words skip this path and are gathered from a common table
 * and one table per language.
 */
#include "data/text/text_tables.h"

#include "base/strings.h"
#include "data/loader/table_registry.h"
#include "foundation/josa_text.h"
#include "player/player.h"

namespace {

// The tables write a line break as two characters, a backslash and an n.
std::string WithLineBreaks(std::string_view text) { return Replace(text, "\\n", "\n"); }

template <class T>
RowList<T> BadWordsNow(const Table<T>& common, const TextTables::ByLanguage<T>& byLanguage) {
    // A word that stands in both the common and the language's table appears twice in the result.
    RowList<T> words = common.All();
    // As a size_t, a negative language becomes huge and fails the bound check too, which leaves
    // just the common words.
    if (const auto language = size_t(COption::LanguageType()); language < byLanguage.size()) {
        for (const Row<T> word : byLanguage[language]) words.push_back(word);
    }
    return words;
}

template <class T>
void RegisterBadWords(TableRegistry& tables, TEMPLET_TYPE firstFile, TextTables::ByLanguage<T>& byLanguage) {
    // The language's number is added to the first file's value, so the enumerators must follow the
    // order of LANGUAGE_TYPE without gaps. BadWordChatTemplet_0 is 7002, so language 2 gives 7004,
    // BadWordChatTemplet_2. Index 7 would already land on 7009, BadWordNameTemplet.
    for (size_t language = 0; language < byLanguage.size(); ++language)
        tables.Fresh(TEMPLET_TYPE(int(firstFile) + language), byLanguage[language])
            .Optional()
            .NotRegistered()
            .NotSynchronous();
}

}  // namespace

std::string CTextBase::In(COption::LANGUAGE_TYPE language) const {
    // Indexed by the value of LANGUAGE_TYPE, which is not the order of the members in CTextBase:
    // Japanese is at 4 here but third there. Pointers spare copying seven strings.
    const std::array cells{&Korean, &English, &China_Simplified, &China_Traditional, &Japanese, &Spanish, &French};
    return WithLineBreaks(size_t(language) < cells.size() ? *cells[size_t(language)] : English);
}

void TextTables::RegisterTables(TableRegistry& tables) {
    // All of them add to the system texts, which FirstLoadData has read before.
    for (int file = int(TEMPLET_TYPE::TEXT_BEGIN) + 1; file < int(TEMPLET_TYPE::TEXT_END); ++file)
        tables.Added(TEMPLET_TYPE(file), m_dicText);

    FRESH_TABLE(tables, BadWordChatTemplet);
    FRESH_TABLE(tables, BadWordNameTemplet);
    RegisterBadWords(tables, TEMPLET_TYPE::BadWordChatTemplet_0, m_dicBadWordChatTempletByLanguage);
    RegisterBadWords(tables, TEMPLET_TYPE::BadWordNameTemplet_0, m_dicBadWordNameTempletByLanguage);
    FRESH_TABLE(tables, EmoticonTemplet);
}

std::string TextTables::GetText(std::string_view key) const {
    return key.empty() ? std::string() : GetText(Symbol(key));
}

std::string TextTables::GetText(const Symbol& key, bool withPlayerName) const {
    if (!key) return {};
    // Answered before any lookup, so a row with this key would not be used. The overload for a
    // TextHash has no such case.
    if (key.Str() == "SYS_HERO_NAME") return CPlayer::HeroName();

    const Row<CTextBase> text = FindText(key.HashCode());
    // A row whose symbol is empty counts as missing, and the key itself is shown.
    return text && text->IDSymbol ? GetLocalizedText(text, withPlayerName) : WithLineBreaks(key.Str());
}

std::string TextTables::GetText(TextHash key) const { return key ? GetLocalizedText(FindText(key)) : std::string(); }

std::string TextTables::GetLocalizedText(Row<CTextBase> text, bool withPlayerName) const {
    if (!text) return {};
    // Debug mode shows the key in place of the text. The overload that is given a language does
    // not do this.
    if (CSystemString::IsDebugString) return text->IDSymbol.ToString();

    const COption::LANGUAGE_TYPE language = COption::LanguageType();
    if (!withPlayerName) return text->In(language);

    const FormatArg name[] = {CPlayer::HeroName()};
    const std::string named = FillText(text->In(language), name);
    // The particles come after the name is filled in, since the right Korean particle depends on
    // how the word before it ends.
    return language == COption::LANGUAGE_TYPE::KOREAN ? CJosaText::ReplaceJosa(named) : named;
}

std::string TextTables::GetLocalizedText(Row<CTextBase> text, COption::LANGUAGE_TYPE language) const {
    return text ? text->In(language) : std::string();
}

std::string TextTables::GetNetworkText(std::string_view key) const {
    // Network texts have a table of their own, so freezing does not affect this lookup.
    const Row<CTextBase> text = m_dicNetworkText.Find(Symbol::GetCustomHashCode(key).Value);
    return text ? GetLocalizedText(text) : WithLineBreaks(key);
}

RowList<CBadWordChatTemplet> TextTables::GetBadWordChatTemplets() const {
    return BadWordsNow(m_dicBadWordChatTemplet, m_dicBadWordChatTempletByLanguage);
}

RowList<CBadWordNameTemplet> TextTables::GetBadWordNameTemplets() const {
    return BadWordsNow(m_dicBadWordNameTemplet, m_dicBadWordNameTempletByLanguage);
}

void TextTables::FreezeTexts() {
    // Call this before the worker starts, as it walks m_dicText and lookups turn to the new index
    // at once, even while it is being filled. It stores rows, not copies of the texts, and for a
    // repeated key the first row stays.
    auto& frozen = m_FrozenTexts.emplace();
    for (const Row<CTextBase> text : m_dicText) frozen.emplace(text->Key(), text);
}

Row<CTextBase> TextTables::FindText(TextHash key) const {
    // Tests whether the index exists, not whether it has entries: frozen while empty, it still
    // keeps lookups away from m_dicText. Texts added since the freeze are not found until
    // ThawTexts.
    if (!m_FrozenTexts) return m_dicText.Find(key.Value);

    const auto found = m_FrozenTexts->find(key.Value);
    return found == m_FrozenTexts->end() ? nullptr : found->second;
}
