// The list's loader control registered into the suite's registry folder, as
// a user's first start of the program registers it.
#ifndef ZT_TESTS_ADMIN_GUI_LOADER_REGISTRATION_H
#define ZT_TESTS_ADMIN_GUI_LOADER_REGISTRATION_H

#include <gtest/gtest.h>

#include "platform/base/dynamic_library.h"
#include "platform/com/activation.h"

namespace zt::admin::gui::testing {

// Calls an entry point of the control's library ("DllRegisterServer",
// "DllUnregisterServer"); E_FAIL when the library or the entry is missing.
inline HRESULT CallLoaderExport(const char* name) {
  static void* const library = DynamicLibraryOpen(ZT_ZTDYNLOAD_PATH);
  if (!library) return E_FAIL;
  auto entry = reinterpret_cast<DllRegisterServerFunc>(DynamicLibrarySymbol(library, name));
  return entry ? entry() : E_FAIL;
}

inline void RegisterLoaderControl() {
  // A program that exports its symbols lets the object model's library
  // really unload when a suite closes it, and what the library's statics
  // still hold would then count as leaked; the program keeps it loaded for
  // its whole life, and so does the test program.
  static void* const model = DynamicLibraryOpen(ZT_ZENTRAAX_PATH);
  ASSERT_NE(model, nullptr) << DynamicLibraryError();
  ASSERT_EQ(CallLoaderExport("DllRegisterServer"), S_OK) << DynamicLibraryError();
}

}  // namespace zt::admin::gui::testing

#endif
