/*
 * Reads a cell's seven text lists by number. Both number readers go through ValueTexts, so a list
 * index outside 0 to 6 ends as an empty list or as 0.
 */
#include "data/modes/remains_records.h"

#include "foundation/conversions.h"

const std::vector<std::string>& CRemainsNodeTemplet::ValueTexts(int index) const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<std::string> none;
    switch (index) {
        case 0: return ValueList_0;
        case 1: return ValueList_1;
        case 2: return ValueList_2;
        case 3: return ValueList_3;
        case 4: return ValueList_4;
        case 5: return ValueList_5;
        case 6: return ValueList_6;
        default: return none;
    }
}

std::vector<int> CRemainsNodeTemplet::GetValueList(int index) const {
    std::vector<int> numbers;
    for (const std::string& text : ValueTexts(index)) numbers.push_back(CExtension::ParseInt(text));
    return numbers;
}

int CRemainsNodeTemplet::GetIntValue(int list, int entry) const {
    const std::vector<std::string>& texts = ValueTexts(list);
    // Both bounds are tested before texts[entry] is read.
    return entry >= 0 && entry < std::ssize(texts) ? CExtension::ParseInt(texts[entry]) : 0;
}
