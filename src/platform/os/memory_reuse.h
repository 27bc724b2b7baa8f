#pragma once
// How the process's allocator treats freed memory.

namespace os {

// Keeps freed heap memory in the process for reuse instead of handing it
// back to the system at once. The software renderer builds each render pass
// in fresh memory and frees it when the pass is drawn; handed back, every
// pass faults the same pages in again, which cost more than the drawing of
// a small pass. Call first thing in main, before any thread starts.
void KeepFreedMemoryForReuse();

}  // namespace os
