#include "platform/os/memory_reuse.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace os {

void KeepFreedMemoryForReuse() {
#if defined(M_TRIM_THRESHOLD)
  // A frame's passes free and take back a few tens of megabytes; the top of
  // the heap is given back only beyond this. Large blocks are still mapped
  // and unmapped on their own, as before.
  constexpr int kKeepBytes = 256 << 20;
  mallopt(M_TRIM_THRESHOLD, kKeepBytes);
#endif
}

}  // namespace os
