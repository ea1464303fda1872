#pragma once

#include "net/system_log.h"

#include <stdexcept>
#include <string>

/// Codes for what `SYSTEM_LOG` has no name for. The client shows its general message for them.
namespace LocalCode {

inline constexpr SYSTEM_LOG NoHandler{900001};
inline constexpr SYSTEM_LOG Invalid{900002};  ///< Unreadable, or about something that is not there or not allowed.
inline constexpr SYSTEM_LOG NotEnough{900003};
inline constexpr SYSTEM_LOG WrongLogin{900004};

}  // namespace LocalCode

/// Ends a request with a code. Nothing that the request has changed is kept.
struct Refusal : std::runtime_error {
    Refusal(SYSTEM_LOG code, const std::string& why) : std::runtime_error(why), Code(code) {}

    SYSTEM_LOG Code;
};

[[noreturn]] inline void Refuse(const std::string& why, SYSTEM_LOG code = LocalCode::Invalid) {
    throw Refusal(code, why);
}

/// Refuses unless the value is true, and otherwise gives it back: `const auto row =
/// Require(ItemTables::Instance().Get(id), "...")`.
template <class T>
T Require(T value, const char* why, SYSTEM_LOG code = LocalCode::Invalid) {
    if (!value) Refuse(why, code);
    return value;
}

/// The number in a UID that travels as text. Refuses any other text.
int64_t ReadUID(std::string_view text);
