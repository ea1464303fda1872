#pragma once

#include "foundation/text.h"

#include <string>

/// A parameter that takes either the words themselves or the hash or symbol of a text. A string is never a key.
struct Wording {
    Wording(std::string words) : Words(std::move(words)) {}
    Wording(std::string_view words) : Words(words) {}
    Wording(const char* words) : Words(words) {}
    Wording(TextHash key) : Words(GetML(key)) {}
    Wording(const Symbol& key) : Words(GetML(key)) {}

    std::string Words;
};
