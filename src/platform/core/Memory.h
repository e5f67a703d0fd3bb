#pragma once
// The process's own heap, handed back to the system where it can be.
namespace platform {

// Gives the pages that the allocator holds free back to the system (glibc:
// malloc_trim over every arena, the threads' too); elsewhere it does
// nothing. The allocator keeps what a burst of short-lived work freed
// (building a scene, a driver's first shader compiles) for reuse, so the
// resident size stays at that burst's height; call it after such a burst,
// never per frame. Returns whether anything was handed back.
bool ReturnFreeMemory();

}  // namespace platform
