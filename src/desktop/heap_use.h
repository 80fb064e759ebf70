// How the window's process asks the C library's allocator to hold less memory it does not use.
#pragma once

namespace meridan {

// Before any thread starts: every thread takes its memory from the one heap, instead of each
// thread that allocates getting an arena of its own that stays mapped for the rest of the run.
void share_one_heap();

// Once start-up is over: the pages of the heap that start-up freed (the window system's
// set-up, the files read) go back to the system.
void release_freed_heap();

}  // namespace meridan
