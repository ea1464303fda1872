#pragma once

#include <memory_resource>

/// For memory that is filled at once and kept: blocks of a few megabytes and more are mapped on their own and asked
/// for large pages, which spares most of the page faults of writing them. Smaller ones come from the heap. Any thread
/// may use it.
std::pmr::memory_resource& BulkMemory();
