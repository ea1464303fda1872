#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/flag_list.h"
#include "base/reflect.h"

// A wire record travels as a JSON object keyed by its members' names, misspellings included. A null text or list
// reads as an empty one; a nested record that may be null is optional. Texts that players type are Base64, most dates
// are texts, and a flag that is not a `bool` is 1 for true.
