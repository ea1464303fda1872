#pragma once

#include "data/loader/table_registry.h"
#include "data/table.h"
#include "data/text/text_records.h"
#include "foundation/text.h"

class TableRegistry;

/// Texts, bad words and emoticons. A base of CTempletManager; most code asks through GetML of foundation/text.h.
class TextTables {
public:
    /// The game's one, which CTempletManager holds.
    static TextTables& Instance();

    /// A key without a text gives the key, and "SYS_HERO_NAME" the player's name.
    std::string GetText(std::string_view key) const;

    /// `withPlayerName` puts the player's name in for "{0}", and in Korean fits the particles to it.
    std::string GetText(const Symbol& key, bool withPlayerName = false) const;

    /// Empty for a hash without a text.
    std::string GetText(TextHash key) const;

    template <class Key, class... Args>
    std::string GetTextFormat(const Key& key, const Args&... args) const {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return FillText(GetText(key), list);
    }

    std::string GetLocalizedText(Row<CTextBase> text, bool withPlayerName = false) const;
    std::string GetLocalizedText(Row<CTextBase> text, COption::LANGUAGE_TYPE language) const;
    std::string GetNetworkText(std::string_view key) const;

    /// The words of all languages, then those of the current one.
    RowList<CBadWordChatTemplet> GetBadWordChatTemplets() const;
    RowList<CBadWordNameTemplet> GetBadWordNameTemplets() const;

    const Table<CEmoticonTemplet>& GetEmoticonTemplets() const { return m_dicEmoticonTemplet; }
    Row<CEmoticonTemplet> GetEmoticonTemplets(int id) const { return m_dicEmoticonTemplet.Find(id); }

    template <class T>
    using ByLanguage = std::array<Table<T>, size_t(COption::LANGUAGE_TYPE::MAX)>;

    Table<CTextBase> m_dicText;
    Table<CTextNetwork> m_dicNetworkText;
    Table<CBadWordChatTemplet> m_dicBadWordChatTemplet;
    Table<CBadWordNameTemplet> m_dicBadWordNameTemplet;
    ByLanguage<CBadWordChatTemplet> m_dicBadWordChatTempletByLanguage;
    ByLanguage<CBadWordNameTemplet> m_dicBadWordNameTempletByLanguage;
    Table<CEmoticonTemplet> m_dicEmoticonTemplet;

protected:
    void RegisterTables(TableRegistry& tables);

    /// The loading screen goes on showing texts while a worker adds to `m_dicText`. Between these two calls, lookups
    /// use an index of their own over the texts that were there before.
    void FreezeTexts();
    void ThawTexts() { m_FrozenTexts.reset(); }

private:
    Row<CTextBase> FindText(TextHash key) const;

    std::optional<std::unordered_map<int, Row<CTextBase>>> m_FrozenTexts;
};
