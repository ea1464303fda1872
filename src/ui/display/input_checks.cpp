#include "ui/display/input_checks.h"

#include "base/strings.h"
#include "base/unicode.h"
#include "data/text/text_tables.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <regex>

namespace {

/// One unit folded to lower case, where that keeps it one unit.
char16_t FoldUnit(char16_t unit) {
    if (unit < 0x80) return unit >= u'A' && unit <= u'Z' ? char16_t(unit - u'A' + u'a') : unit;
    if (unit >= 0xD800 && unit <= 0xDFFF) return unit;
    const std::u16string folded = ToUtf16(ToLower(ToUtf8(std::u16string_view(&unit, 1))));
    return folded.size() == 1 ? folded[0] : unit;
}

std::u16string Fold(std::u16string text) {
    std::ranges::transform(text, text.begin(), FoldUnit);
    return text;
}

/// Where the word first stands in the text, in any case.
size_t FindFolded(const std::u16string& foldedText, std::string_view word) {
    return foldedText.find(Fold(ToUtf16(word)));
}

bool IsAlwaysAllowed(char16_t unit, UnicodeCategory category) {
    switch (category) {
        case UnicodeCategory::UppercaseLetter:
        case UnicodeCategory::LowercaseLetter:
        case UnicodeCategory::OtherLetter:
        case UnicodeCategory::DecimalDigit: return true;
        default: break;
    }
    // The long vowel mark, the double hyphen, the middle dot and the iteration marks of kana.
    return unit == 0x30FC || unit == 0x30A0 || unit == 0x30FB || unit == 0x309D || unit == 0x309E;
}

bool IsContentAllowed(UnicodeCategory category) {
    switch (category) {
        case UnicodeCategory::SpaceSeparator:
        case UnicodeCategory::LineSeparator:
        case UnicodeCategory::Control:
        case UnicodeCategory::OpenPunctuation:
        case UnicodeCategory::ClosePunctuation:
        case UnicodeCategory::OtherPunctuation: return true;
        default: return false;
    }
}

}  // namespace

std::string CUtilUI::ChangeBadWordChat(std::string_view text) {
    std::u16string masked = ToUtf16(text);
    for (const Row<CBadWordChatTemplet> word : TextTables::Instance().GetBadWordChatTemplets()) {
        // An empty word would be found everywhere, and a lone space between any two words.
        if (!word || word->Word.empty() || word->Word == " ") continue;
        const size_t at = FindFolded(Fold(masked), word->Word);
        if (at == std::u16string::npos) continue;
        masked.replace(at, ToUtf16(word->Word).size(), u"***");
    }
    return ToUtf8(masked);
}

bool CUtilUI::CheckBadWordName(std::string_view text, bool showMessage) {
    const std::u16string folded = Fold(ToUtf16(text));
    for (const Row<CBadWordNameTemplet> word : TextTables::Instance().GetBadWordNameTemplets()) {
        // An empty word is a slip in the table, not a ban on every name.
        if (!word || word->Word.empty() || FindFolded(folded, word->Word) == std::u16string::npos) continue;
        if (showMessage) CUIManager::Instance().SimpleMessage(GetML("SYS_USER_INFO_FORBIDDEN_ERROR"), 2);
        return true;
    }
    return false;
}

bool CUtilUI::CheckBadUnicode(std::string_view text, bool isContent) {
    // Each half of a pair is a surrogate, so nothing beyond the basic plane, emoji among them, passes.
    for (const char16_t unit : ToUtf16(text)) {
        const UnicodeCategory category = CategoryOf(unit);
        if (IsAlwaysAllowed(unit, category)) continue;
        if (isContent && IsContentAllowed(category)) continue;
        return true;
    }
    return false;
}

bool CUtilUI::IsValidEmail(std::string_view text) {
    static const std::regex pattern(R"(^[A-Za-z0-9]+([._%+-][A-Za-z0-9]+)*@[A-Za-z0-9-]+(\.[A-Za-z0-9-]{2,})+$)");
    return std::regex_match(text.begin(), text.end(), pattern);
}
