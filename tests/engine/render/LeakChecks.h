#pragma once

namespace rendertest {

// Keeps the graphics and desktop libraries that opening a window loaded from being unloaded,
// so that the sanitizer's leak check at exit can still name (and pass over) their allocations.
void KeepWindowLibrariesLoaded();

}  // namespace rendertest
