#include "data/modes/remains_records.h"

#include "foundation/conversions.h"

std::vector<int> CRemainsNodeTemplet::GetValueList(int index) const {
    std::vector<int> numbers;
    if (index < 0 || index >= std::ssize(ValueLists)) return numbers;
    for (const std::string& text : ValueLists[index]) numbers.push_back(CExtension::ParseInt(text));
    return numbers;
}

int CRemainsNodeTemplet::GetIntValue(int list, int entry) const {
    const std::vector<std::string>& texts = ValueLists.at(list);
    return entry >= 0 && entry < std::ssize(texts) ? CExtension::ParseInt(texts[entry]) : 0;
}
