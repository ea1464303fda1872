#pragma once

#include "net/system_log.h"
#include "server/refusal.h"

#include <cstddef>
#include <string>
#include <string_view>

/// What a text that other players read may hold: the client's own checks, which a forged request skips.
struct TextRule {
    enum class Characters {
        Any,      ///< Whatever the player types, as in a chat line or a team's name.
        Name,     ///< Letters and digits only.
        Content,  ///< Letters, digits, blanks and plain punctuation, as in a notice.
    };

    size_t Least = 0;  ///< In UTF-16 units, as the client counts.
    size_t Most = 0;
    Characters Allowed = Characters::Any;
    /// A chat line's listed words are masked, as the chat window masks them; any other text with one is refused.
    bool MasksWords = false;
    SYSTEM_LOG Code = LocalCode::Invalid;
};

namespace TextRules {

inline constexpr TextRule HeroName{.Least = 2, .Most = 12, .Allowed = TextRule::Characters::Name};
inline constexpr TextRule Greeting{.Most = 40, .Code = SYSTEM_LOG::SL_USER_INTRODUCE_1};
inline constexpr TextRule DeckName{.Most = 12, .Code = SYSTEM_LOG::SL_USER_DECK_UPDATE_1};
inline constexpr TextRule PresetName{.Most = 12};
inline constexpr TextRule GuildName{.Least = 2, .Most = 8, .Allowed = TextRule::Characters::Name};
inline constexpr TextRule GuildInfo{.Most = 40, .Allowed = TextRule::Characters::Content};
inline constexpr TextRule GuildRaidNotice{.Most = 80, .Allowed = TextRule::Characters::Content};
/// The chat field takes 60; the masks and the tag breaks that the client puts in may double that.
inline constexpr TextRule ChatLine{.Most = 120, .MasksWords = true};

}  // namespace TextRules

/// The text as it is kept and shown to others, or a refusal: valid UTF-8 within the rule's length, characters and
/// listed words.
std::string Published(std::string_view text, const TextRule& rule);

/// The same for a text that travels as Base64, as the client sends what the player typed; gives it decoded.
std::string PublishedBase64(std::string_view base64, const TextRule& rule);
