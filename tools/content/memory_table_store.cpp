/*
 * Serves tables from memory through the `ITableStore` interface. `Put` writes a table's source
 * into the bytes of its file forms and keeps them by bundle name, and the reading methods look
 * them up there. The network texts are kept apart and come only through `ReadBuiltIn`.
 */
#include "content/memory_table_store.h"

#include "base/strings.h"
#include "content/table_writer.h"

#include <set>

MemoryTableStore::MemoryTableStore(const TableSources& sources) {
    for (const auto& [name, source] : sources.Tables) Put(name, source);
}

void MemoryTableStore::Put(std::string_view table, const TableSource& source) {
    if (table == "TextNetwork") {
        m_NetworkTexts = WriteTable(source, TableForm::Xml);
        return;
    }
    for (const TableForm form : {TableForm::Xml, TableForm::Binary}) Put(table, form, WriteTable(source, form));
}

// Putting the same table and form again replaces the earlier bytes.
void MemoryTableStore::Put(std::string_view table, TableForm form, std::string bytes) {
    m_FilesByBundle[TableBundleName(table, form)] = {TableAssetPath(table, form), std::move(bytes)};
}

// Leaves the network texts as they are. A table that is not there is no error.
void MemoryTableStore::Remove(std::string_view table) {
    for (const TableForm form : {TableForm::Xml, TableForm::Binary})
        m_FilesByBundle.erase(TableBundleName(table, form));
}

std::vector<ITableStore::Bundle> MemoryTableStore::Bundles() {
    std::vector<Bundle> bundles;
    for (const auto& [name, file] : m_FilesByBundle) bundles.push_back({name, {file.AssetPath}});
    return bundles;
}

// The paths come without "Assets/", and unknown ones are simply missing from the answer. The bytes
// are copied now, so a later `Put` does not change a request already made.
ITableStore::Request MemoryTableStore::RequestFiles(const std::vector<std::string>& paths) {
    const std::set<std::string> wanted(paths.begin(), paths.end());
    Files files;
    for (const auto& [name, file] : m_FilesByBundle) {
        const std::string path = Replace(file.AssetPath, "Assets/", "");
        if (wanted.contains(path)) files[path] = file.Bytes;
    }

    // Like a real request, it is not done in the frame that makes it.
    return [files = std::move(files), asked = 0]() mutable {
        // The first call gives nothing and the second moves the files out, so the request is used
        // up after that.
        return asked++ == 0 ? std::nullopt : std::optional(std::move(files));
    };
}

// The name may come in any case. The asset name is not needed, because each bundle here holds one
// file.
std::optional<std::string> MemoryTableStore::ReadFile(std::string_view bundleName, std::string_view) {
    const auto found = m_FilesByBundle.find(ToLowerAscii(bundleName));
    return found == m_FilesByBundle.end() ? std::nullopt : std::optional(found->second.Bytes);
}

std::optional<std::string> MemoryTableStore::ReadBuiltIn(std::string_view name) {
    return name == "TextNetwork" ? std::optional(m_NetworkTexts) : std::nullopt;
}
