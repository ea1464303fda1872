/*
 * Looks up texts by key, symbol or hash in the shared tables and fills their placeholders, logging
 * those that do not fit.
 */
#include "foundation/text.h"

#include "data/text/text_tables.h"
#include "foundation/debug.h"

std::string GetML(std::string_view key) { return TextTables::Instance().GetText(key); }

std::string GetML(const Symbol& key) { return TextTables::Instance().GetText(key); }

std::string GetML(TextHash key) { return TextTables::Instance().GetText(key); }

std::string GetNetML(std::string_view key) { return TextTables::Instance().GetNetworkText(key); }

std::string GetCountML(std::string_view key, int count) {
    if (count == 1) {
        const std::string one = std::string(key) + "_ONE";
        std::string text = GetML(one);
        // A missing key comes back as itself, which is how an absent "_ONE" text shows: "DAY" with
        // 1 tries "DAY_ONE", then falls back to "DAY". The second lookup fills in the count.
        if (text != one) return GetML(one, count);
    }
    return GetML(key, count);
}

std::string FillText(std::string_view text, std::span<const FormatArg> args) {
    std::string error;
    std::string filled = FormatList(text, args, &error);
    if (!error.empty()) CDebug::LogError(Format("The text \"{0}\" does not fit its arguments: {1}", text, error));
    return filled;
}
