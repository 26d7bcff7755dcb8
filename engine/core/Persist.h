#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Called after a store's write has reached its file; answers the write's number (1, 2, ...). On a
// desktop the write is already on the device (the writer flushed it) and is kept at once. In a
// browser the files live in memory until this hands them to the page, which copies them to
// IndexedDB and reports back (ReportPersisted) once the copy has committed or failed.
uint64_t PersistWrites();

// How far the writes handed over have got. Every write numbered up to kept is in the persistent
// store. A copy that failed keeps nothing new, counts a failure and says why; the next write's copy
// takes everything again.
struct PersistProgress {
    uint64_t handed = 0;
    uint64_t kept = 0;
    uint64_t failures = 0;
    std::string lastFailure;
};
PersistProgress Persisted();
// Persisted().failures without the lock or the copy, for a look every frame.
uint64_t PersistFailures();

// The page's answer for a copy that took every write up to upTo: kept when error is empty.
void ReportPersisted(uint64_t upTo, const std::string& error);

namespace detail {
// Numbers the next write (the hand-off to the page is the platform's).
uint64_t NoteWriteHanded();
}  // namespace detail

}  // namespace engine
