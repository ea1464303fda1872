#include "data/table.h"

#include "base/bulk_memory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/loader/record_type.h"

namespace {

/// Records are laid out as the heap would: each on a boundary fit for any type.
constexpr size_t RecordAlignment = alignof(std::max_align_t);

size_t RecordSpan(const RecordType& type) {
    return (type.Class.Size + RecordAlignment - 1) / RecordAlignment * RecordAlignment;
}

/// Keys to records, open addressed and at most half full; a place without a record is free. Adding a key writes one
/// place of one array, where a map of nodes would make a node and link it.
template <class K>
class KeyIndex {
public:
    const void* Find(const K& key) const {
        if (m_Count == 0) return nullptr;
        for (size_t place = PlaceOf(key);; place = Next(place)) {
            const Place& at = m_Places[place];
            if (!at.Record || at.Key == key) return at.Record;
        }
    }

    /// False, with nothing changed, when the key is taken.
    bool TryAdd(const K& key, const void* record) {
        if (2 * (m_Count + 1) > m_Places.size()) Grow(2 * (m_Count + 1));
        for (size_t place = PlaceOf(key);; place = Next(place)) {
            Place& at = m_Places[place];
            if (!at.Record) {
                at = {key, record};
                ++m_Count;
                return true;
            }
            if (at.Key == key) return false;
        }
    }

    void Reserve(size_t keys) {
        if (2 * keys > m_Places.size()) Grow(2 * keys);
    }

    void Clear() {
        std::fill(m_Places.begin(), m_Places.end(), Place{});
        m_Count = 0;
    }

    size_t Count() const { return m_Count; }

private:
    struct Place {
        K Key{};
        const void* Record = nullptr;
    };

    /// The remainder of the key by the number of places, a prime, as two products: numbered keys that follow one
    /// another take places that do too, and keys a power of two apart still spread.
    size_t PlaceOf(const K& key) const {
        uint32_t hash;
        if constexpr (std::is_integral_v<K>) {
            hash = static_cast<uint32_t>(key);
        } else {
            const uint64_t full = std::hash<K>{}(key);
            hash = static_cast<uint32_t>(full ^ (full >> 32));
        }
        return static_cast<size_t>((static_cast<unsigned __int128>(m_Inverse * hash) * m_Places.size()) >> 64);
    }

    size_t Next(size_t place) const { return place + 1 == m_Places.size() ? 0 : place + 1; }

    static bool IsPrime(size_t number) {
        for (size_t divisor = 3; divisor * divisor <= number; divisor += 2) {
            if (number % divisor == 0) return false;
        }
        return true;
    }

    void Grow(size_t least) {
        size_t places = std::max<size_t>(least, 2 * m_Places.size()) | 1;
        while (!IsPrime(places)) places += 2;
        std::pmr::vector<Place> old(places, &BulkMemory());
        old.swap(m_Places);
        m_Inverse = ~uint64_t{0} / places + 1;
        m_Count = 0;
        for (const Place& at : old) {
            if (at.Record) TryAdd(at.Key, at.Record);
        }
    }

    std::pmr::vector<Place> m_Places{&BulkMemory()};
    uint64_t m_Inverse = 0;
    size_t m_Count = 0;
};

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
    KeyIndex<int> ByNumber;
    KeyIndex<std::string_view> ByText;
};

TableBase::TableBase() : m_Storage(std::make_unique<Storage>()) {}

TableBase::~TableBase() = default;

void TableBase::Clear() {
    m_Rows.clear();
    m_Storage->ByNumber.Clear();
    m_Storage->ByText.Clear();
}

const void* TableBase::FindRecord(RecordKey key) const {
    return key.IsText ? m_Storage->ByText.Find(key.Text) : m_Storage->ByNumber.Find(key.Number);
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
        key.IsText ? storage.ByText.Reserve(storage.ByText.Count() + storage.ExpectedKeys)
                   : storage.ByNumber.Reserve(storage.ByNumber.Count() + storage.ExpectedKeys);
        storage.ExpectedKeys = 0;
    }
    const bool isNew =
        key.IsText ? storage.ByText.TryAdd(key.Text, record) : storage.ByNumber.TryAdd(key.Number, record);
    if (isNew) m_Rows.push_back(record);
    return isNew;
}

void ThrowAmbiguousRows(const std::type_info& recordClass) {
    throw std::runtime_error("More than one row matches in the table of " + ShortTypeName(recordClass));
}
