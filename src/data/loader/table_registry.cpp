/*
 * Looks table files up by type, and takes each type once, throwing on a second.
 */
#include "data/loader/table_registry.h"

#include <stdexcept>

#include "base/format.h"

const TableFile* TableRegistry::Find(TEMPLET_TYPE type) const {
    const auto found = m_Files.find(type);
    return found == m_Files.end() ? nullptr : &found->second;
}

TableFile& TableRegistry::Register(TableFile file) {
    // Copied out first, because the next line moves `file` away.
    const TEMPLET_TYPE type = file.Type;
    const auto [entry, isNew] = m_Files.emplace(type, std::move(file));
    if (!isNew) throw std::logic_error(Format("The table file {0} is registered twice", type));
    return entry->second;
}
