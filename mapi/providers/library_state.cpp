/*
 * Fills the process-wide pointers declared in the header. The two locks are borrowed by address,
 * so unloading merely nulls them; the allocator pointers get their defaults at definition, and
 * neither step touches them.
 */
#include "mapi/providers/library_state.h"

#include "common/bitmap/tiff_lock.h"
#include "common/catalog/lang.h"
#include "common/rpc/rpc_runtime.h"
#include "common/trace/trace.h"

std::mutex* g_csLang = nullptr;
std::recursive_mutex* g_csTiff = nullptr;

LPALLOCATEBUFFER gAllocBuff = MAPIAllocateBuffer;
LPALLOCATEMORE gAllocMore = MAPIAllocateMore;
LPFREEBUFFER gFreeBuff = MAPIFreeBuffer;

void LibraryAttach() {
  g_csLang = &LangLock();
  g_csTiff = &TiffLock();
  RpcInit();
  TracePrintf(__FILE__, __LINE__, 2, "process attach\n");
}

void LibraryDetach() {
  RpcCleanup();
  g_csLang = nullptr;
  g_csTiff = nullptr;
  TracePrintf(__FILE__, __LINE__, 2, "process detach\n");
}
