#include "data/table.h"

#include <memory_resource>
#include <stdexcept>

#include "data/loader/record_type.h"

struct TableBase::Storage {
    ~Storage() {
        for (void* record : Records) Type->Class.Destruct(record);
    }

    const RecordType* Type = nullptr;
    std::pmr::monotonic_buffer_resource Memory;
    std::vector<void*> Records;  ///< Every record ever made, listed or retired.

    // A text key points into its record.
    std::pmr::monotonic_buffer_resource IndexMemory;
    std::pmr::unordered_map<int, const void*> ByNumber{&IndexMemory};
    std::pmr::unordered_map<std::string_view, const void*> ByText{&IndexMemory};
};

TableBase::TableBase() : m_Storage(std::make_unique<Storage>()) {}

TableBase::~TableBase() = default;

void TableBase::Clear() {
    m_Rows.clear();
    m_Storage->ByNumber.clear();
    m_Storage->ByText.clear();
}

const void* TableBase::FindRecord(RecordKey key) const {
    const auto find = [](const auto& index, auto value) -> const void* {
        const auto found = index.find(value);
        return found == index.end() ? nullptr : found->second;
    };
    return key.IsText ? find(m_Storage->ByText, key.Text) : find(m_Storage->ByNumber, key.Number);
}

void* TableBase::NewRecord(const RecordType& type) {
    void* record = m_Storage->Memory.allocate(type.Class.Size);
    type.Class.Construct(record);
    m_Storage->Type = &type;
    m_Storage->Records.push_back(record);
    return record;
}

bool TableBase::Insert(RecordKey key, const void* record) {
    const bool isNew = key.IsText ? m_Storage->ByText.try_emplace(key.Text, record).second
                                  : m_Storage->ByNumber.try_emplace(key.Number, record).second;
    if (isNew) m_Rows.push_back(record);
    return isNew;
}

void ThrowAmbiguousRows(const std::type_info& recordClass) {
    throw std::runtime_error("More than one row matches in the table of " + ShortTypeName(recordClass));
}
