#include "base/bulk_memory.h"

#include <cstddef>
#include <cstdint>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#include <sanitizer/lsan_interface.h>
#define TELVARAN_LEAK_CHECKED 1
#endif
#endif

namespace {

class BulkMemoryResource final : public std::pmr::memory_resource {
private:
    static constexpr size_t SmallPage = 4096;
    static constexpr size_t LargePage = size_t{2} << 20;

    static constexpr uintptr_t RoundUp(uintptr_t value, uintptr_t step) { return (value + step - 1) / step * step; }

    static bool IsMapped([[maybe_unused]] size_t bytes, [[maybe_unused]] size_t alignment) {
#ifdef __linux__
        return bytes >= LargePage && alignment <= 4096;
#else
        return false;
#endif
    }

    void* do_allocate(size_t bytes, size_t alignment) override {
#ifdef __linux__
        if (IsMapped(bytes, alignment)) {
            // Mapped a large page longer and trimmed to start on a large page's boundary, so that large pages can
            // back the whole block rather than only the part between its first and last boundaries.
            const size_t length = RoundUp(bytes, SmallPage);
            void* mapped =
                mmap(nullptr, length + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED) throw std::bad_alloc();
            char* const start = static_cast<char*>(mapped);
            char* const block = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(start), LargePage));
            if (block > start) munmap(start, block - start);
            if (start + LargePage > block) munmap(block + length, start + LargePage - block);
            madvise(block, bytes, MADV_HUGEPAGE);
#ifdef TELVARAN_LEAK_CHECKED
            // The leak checker looks for pointers only in the memory it hands out; records kept here own texts.
            __lsan_register_root_region(block, bytes);
#endif
            return block;
        }
#endif
        return ::operator new(bytes, std::align_val_t(alignment));
    }

    void do_deallocate(void* block, size_t bytes, size_t alignment) override {
#ifdef __linux__
        if (IsMapped(bytes, alignment)) {
#ifdef TELVARAN_LEAK_CHECKED
            __lsan_unregister_root_region(block, bytes);
#endif
            munmap(block, bytes);
            return;
        }
#endif
        ::operator delete(block, bytes, std::align_val_t(alignment));
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace

std::pmr::memory_resource& BulkMemory() {
    static BulkMemoryResource memory;
    return memory;
}

void PrepareBulkMemory([[maybe_unused]] void* start, [[maybe_unused]] size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // An older kernel than 5.14 refuses it, and the pages come as they are written.
    constexpr uintptr_t Page = 4096;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(start) + Page - 1) & ~(Page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(Page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}
