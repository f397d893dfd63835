// A stand-in for the fax printer driver outside the system, for people and
// the check on an X server: it loads a driver job library by its file, opens
// a job (the library shows its own dialogs and starts the window system
// itself) and applies the merge text given. With "send" it prints one page
// (a framed A4 page of the driver's form) and sends the job; otherwise it
// ends the job by discarding it. It prints each result; its exit status is
// TransmissionDlg's.
//
//   driver_stand_in LIBRARY [MERGE_TEXT [send]]
#include <arpa/inet.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/dynamic_library.h"

namespace {

// A 1728 x 2287 page as the driver renders it (bottom row first, 1 white)
// with a black frame two pixels wide.
std::vector<unsigned char> FramedPage() {
  constexpr int32_t kWidth = 1728, kHeight = 2287;
  constexpr std::size_t kRow = kWidth / 8;
  std::vector<unsigned char> page(8 + kRow * kHeight, 0xFF);
  const uint32_t header[2] = {htonl(kWidth), htonl(kHeight)};
  std::memcpy(page.data(), header, sizeof header);
  for (int32_t y = 0; y < kHeight; ++y) {
    unsigned char* row = page.data() + 8 + static_cast<std::size_t>(y) * kRow;
    if (y < 2 || y >= kHeight - 2) std::memset(row, 0, kRow);
    row[0] &= 0x3F;
    row[kRow - 1] &= 0xFC;
  }
  return page;
}

}  // namespace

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
  auto store = reinterpret_cast<long (*)(const void*, long, short, short)>(find("_StoreFaxPage@16", "StoreFaxPage"));
  auto send = reinterpret_cast<long (*)()>(find("_SendFaxDoc@0", "SendFaxDoc"));
  if (open == nullptr || merge == nullptr || discard == nullptr || store == nullptr || send == nullptr) {
    std::fprintf(stderr, "%s: not a driver job library\n", argv[1]);
    return 2;
  }
  const long opened = open(nullptr, "Brief an Anna", 1);
  std::printf("TransmissionDlg: %ld\n", opened);
  if (argc > 2) std::printf("SetFaxMergeData: %ld\n", merge(argv[2], static_cast<long>(std::strlen(argv[2]))));
  if (argc > 3 && std::strcmp(argv[3], "send") == 0) {
    const std::vector<unsigned char> page = FramedPage();
    std::printf("StoreFaxPage: %ld\n", store(page.data(), static_cast<long>(page.size()), 1, 0));
    std::printf("SendFaxDoc: %ld\n", send());
  } else {
    std::printf("DeleteFaxDoc: %ld\n", discard());
  }
  std::fflush(stdout);
  DynamicLibraryClose(library);
  return static_cast<int>(opened);
}
