/*
 * Reads the input into a record of nested and optional fields, and aborts if text it accepted
 * cannot be written and read back.
 */
#include "base/json.h"
#include "fuzz/fuzz_target.h"

#include <cstdlib>

namespace {

struct FuzzedRecord {
    int16_t Number = 0;
    float Rate = 0;
    std::string Text;
    std::map<int, std::optional<bool>> Flags;
    std::vector<FuzzedRecord> Children;
    Json Rest;
    REFLECT(FuzzedRecord, Number, Rate, Text, Flags, Children, Rest)
};

}  // namespace

FUZZ_TARGET(json) {
    const auto record = TryFromJson<FuzzedRecord>(input);
    if (record && !TryFromJson<std::string>(ToJson(record->Text))) std::abort();
}
