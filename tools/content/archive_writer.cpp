/*
 * Builds a ZIP archive in memory with libzip and returns its bytes. Entries go in by the map's
 * path order with a fixed time and compression, which keeps the output the same for the same
 * input. The finished archive lands in a source buffer that is read back after closing.
 */
#include "content/archive_writer.h"

#include <zip.h>
#include <memory>
#include <stdexcept>

std::string WriteArchive(const ArchiveFiles& files) {
    // A DOS date holds the day in its low five bits, the month above them and the years since 1980
    // on top, so 33 is month 1, day 1, year 0.
    constexpr zip_uint16_t FirstOfJanuary1980 = 1 << 5 | 1;
    constexpr zip_uint32_t FastCompression = 3;
    const auto require = [](bool succeeded) {
        if (!succeeded) throw std::runtime_error("cannot write an archive");
    };

    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> buffer(
        zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, nullptr),
                                                           zip_discard);
    require(archive != nullptr);
    // The archive takes over one reference when it opens and drops it when it closes. This second
    // one keeps the buffer readable afterwards, and the smart pointer frees it.
    zip_source_keep(buffer.get());

    for (const auto& [path, bytes] : files) {
        // Points at the map's bytes without a copy. They are read only in `zip_close`, so `files`
        // must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive.get(), path.c_str(), source, ZIP_FL_ENC_UTF_8);
        require(index >= 0);
        zip_file_set_dostime(archive.get(), zip_uint64_t(index), 0, FirstOfJanuary1980, 0);
        zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, FastCompression);
    }
    require(zip_close(archive.get()) == 0);
    // A successful close has already freed the archive, so the deleter must not run. After a
    // failed close it still does, and discards it.
    std::ignore = archive.release();

    zip_stat_t status;
    require(zip_source_stat(buffer.get(), &status) == 0 && zip_source_open(buffer.get()) == 0);
    std::string bytes(status.size, '\0');
    require(zip_source_read(buffer.get(), bytes.data(), bytes.size()) == zip_int64_t(bytes.size()));
    zip_source_close(buffer.get());
    return bytes;
}
