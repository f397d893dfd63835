// A stand-in for the fax printer driver outside the system, for people and
// the check on an X server: it loads a driver job library by its file, opens
// a job (the library shows its own dialogs and starts the window system
// itself), applies the merge text given and ends the job by discarding it.
// It prints each result; its exit status is TransmissionDlg's.
//
//   driver_stand_in LIBRARY [MERGE_TEXT]
#include <cstdio>
#include <cstring>

#include "platform/base/dynamic_library.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LIBRARY [MERGE_TEXT]\n", argv[0]);
    return 2;
  }
  void* library = DynamicLibraryOpen(argv[1]);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", DynamicLibraryError().c_str());
    return 2;
  }
  // The older build's decorated names first, as its driver asks for them.
  const auto find = [library](const char* decorated, const char* plain) {
    void* address = DynamicLibraryExport(library, decorated);
    return address ? address : DynamicLibraryExport(library, plain);
  };
  auto open = reinterpret_cast<long (*)(void*, const char*, int)>(find("_TransmissionDlg@12", "TransmissionDlg"));
  auto merge = reinterpret_cast<long (*)(const char*, long)>(find("_SetFaxMergeData@8", "SetFaxMergeData"));
  auto discard = reinterpret_cast<long (*)()>(find("_DeleteFaxDoc@0", "DeleteFaxDoc"));
  if (open == nullptr || merge == nullptr || discard == nullptr) {
    std::fprintf(stderr, "%s: not a driver job library\n", argv[1]);
    return 2;
  }
  const long opened = open(nullptr, "Brief an Anna", 1);
  std::printf("TransmissionDlg: %ld\n", opened);
  if (argc > 2) std::printf("SetFaxMergeData: %ld\n", merge(argv[2], static_cast<long>(std::strlen(argv[2]))));
  std::printf("DeleteFaxDoc: %ld\n", discard());
  std::fflush(stdout);
  DynamicLibraryClose(library);
  return static_cast<int>(opened);
}
