#pragma once

#include <cstddef>
#include <memory_resource>

/// For memory that is filled at once and kept: blocks of a few megabytes and more are mapped on their own and asked
/// for large pages, which spares most of the page faults of writing them. Smaller ones come from the heap. Any thread
/// may use it.
std::pmr::memory_resource& BulkMemory();

/// Has the system hand out the pages of that span now, in one go, rather than one fault at a time as they are first
/// written: for memory that is about to be filled whole. Where the system cannot, it does nothing.
void PrepareBulkMemory(void* start, size_t bytes);
