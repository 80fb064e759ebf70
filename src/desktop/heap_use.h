// How the window's process asks the C library's allocator to keep fewer pages it does not use.
#pragma once

namespace meridan {

// Before any thread starts: every thread takes its memory from the one heap, instead of each
// thread that allocates getting an arena of its own that stays mapped for the rest of the run.
void share_one_heap();

}  // namespace meridan
