#include "data/table.h"

#include "base/bulk_memory.h"

#include <cstddef>
#include <memory_resource>
#include <stdexcept>

#include "data/loader/record_type.h"

namespace {

/// Records are laid out as the heap would: each on a boundary fit for any type.
constexpr size_t RecordAlignment = alignof(std::max_align_t);

size_t RecordSpan(const RecordType& type) {
    return (type.Class.Size + RecordAlignment - 1) / RecordAlignment * RecordAlignment;
}

}  // namespace

struct TableBase::Storage {
    ~Storage() {
        for (void* record : Records) Type->Class.Destruct(record);
    }

    const RecordType* Type = nullptr;
    std::pmr::monotonic_buffer_resource Memory{&BulkMemory()};
    std::vector<void*> Records;  ///< Every record ever made, listed or retired.

    /// Room that `Reserve` made, not yet taken by records.
    char* Room = nullptr;
    char* RoomEnd = nullptr;
    /// Keys that `Reserve` expects; the first key tells which index they go to.
    size_t ExpectedKeys = 0;

    // A text key points into its record.
    std::pmr::monotonic_buffer_resource IndexMemory{&BulkMemory()};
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
    Storage& storage = *m_Storage;
    const size_t span = RecordSpan(type);
    void* record;
    if (static_cast<size_t>(storage.RoomEnd - storage.Room) >= span) {
        record = storage.Room;
        storage.Room += span;
    } else {
        record = storage.Memory.allocate(span, RecordAlignment);
    }
    type.Class.Construct(record);
    storage.Type = &type;
    storage.Records.push_back(record);
    return record;
}

void TableBase::Reserve(const RecordType& type, size_t rows) {
    Storage& storage = *m_Storage;
    m_Rows.reserve(m_Rows.size() + rows);
    storage.Records.reserve(storage.Records.size() + rows);
    storage.ExpectedKeys = rows;

    const size_t bytes = rows * RecordSpan(type);
    if (static_cast<size_t>(storage.RoomEnd - storage.Room) < bytes) {
        storage.Room = static_cast<char*>(storage.Memory.allocate(bytes, RecordAlignment));
        storage.RoomEnd = storage.Room + bytes;
        // Every byte of it is written next, as the records are made.
        PrepareBulkMemory(storage.Room, bytes);
    }
}

bool TableBase::Insert(RecordKey key, const void* record) {
    Storage& storage = *m_Storage;
    if (storage.ExpectedKeys) [[unlikely]] {
        key.IsText ? storage.ByText.reserve(storage.ByText.size() + storage.ExpectedKeys)
                   : storage.ByNumber.reserve(storage.ByNumber.size() + storage.ExpectedKeys);
        storage.ExpectedKeys = 0;
    }
    const bool isNew = key.IsText ? storage.ByText.try_emplace(key.Text, record).second
                                  : storage.ByNumber.try_emplace(key.Number, record).second;
    if (isNew) m_Rows.push_back(record);
    return isNew;
}

void ThrowAmbiguousRows(const std::type_info& recordClass) {
    throw std::runtime_error("More than one row matches in the table of " + ShortTypeName(recordClass));
}
