/*
 * Checks a text that other players will read against a `TextRule` and gives back what may be kept.
 * Listed words are either masked or refused, as the rule says; every other breach is refused with
 * the rule's code.
 */
#include "server/published_text.h"

#include "base/strings.h"
#include "base/unicode.h"
#include "data/text/text_tables.h"
#include "engine/io/crypto.h"
#include "ui/display/input_checks.h"

namespace {

/// Every listed chat word, in any case, letter for letter.
std::string MaskChatWords(std::string text) {
    // The search runs on this copy while the stars go into `text`, so a word that overlaps one
    // already masked is still found. Lowering ASCII keeps the length, so positions agree.
    const std::string lowered = ToLowerAscii(text);
    for (const auto& row : TextTables::Instance().GetBadWordChatTemplets()) {
        const std::string word = ToLowerAscii(row->Word);
        // An empty word would match without moving the search on, and the loop would never end.
        if (word.empty()) continue;
        for (size_t at = lowered.find(word); at != std::string::npos; at = lowered.find(word, at + word.size()))
            std::fill_n(text.begin() + std::ptrdiff_t(at), word.size(), '*');
    }
    return text;
}

bool HoldsRefusedCharacter(std::string_view text, TextRule::Characters allowed) {
    if (allowed == TextRule::Characters::Any) return false;
    return CUtilUI::CheckBadUnicode(text, allowed == TextRule::Characters::Content);
}

}  // namespace

std::string Published(std::string_view text, const TextRule& rule) {
    Require(!FindInvalidUtf8(text), "the text is not UTF-8", rule.Code);
    const size_t length = Utf16Length(text);
    Require(length >= rule.Least, "the text is too short", rule.Code);
    Require(length <= rule.Most, "the text is too long", rule.Code);
    Require(!HoldsRefusedCharacter(text, rule.Allowed), "the text holds a forbidden character", rule.Code);
    if (rule.MasksWords) return MaskChatWords(std::string(text));
    Require(!CUtilUI::CheckBadWordName(text, false), "the text holds a listed word", rule.Code);
    return std::string(text);
}

std::string PublishedBase64(std::string_view base64, const TextRule& rule) {
    const auto text = Require(Crypto::FromBase64(base64), "the text is not Base64", rule.Code);
    return Published(*text, rule);
}
