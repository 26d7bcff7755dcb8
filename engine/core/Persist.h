#pragma once

namespace engine {

// Called after a store's write has reached its file. On a desktop the write is already on the
// device (the writer flushed it); in a browser the files live in memory until this hands them to
// the page's persistent store, so a reload or a closed tab keeps every write acknowledged.
void PersistWrites();

}  // namespace engine
