// The library's load and unload steps. The loader runs the C++ runtime's
// own initialisation of the module (its static objects) before them and its
// termination after them; thread attach and detach have no counterpart.
#include "common/catalog/lang.h"
#include "mapi/providers/library_state.h"

namespace {

__attribute__((constructor)) void ProcessAttach() { LibraryAttach(); }
// The library's own catalog goes with it: nothing outside holds its texts.
__attribute__((destructor)) void ProcessDetach() {
  LibraryDetach();
  LangFreeAll();
}

}  // namespace
