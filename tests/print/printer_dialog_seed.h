// What the printer dialog meets in tests: its user on the test server with
// a "common" telebook everybody may read and a telebook of the user's own,
// its settings in zentra.ini, and a printed multi-page fax TIFF file.
#ifndef ZT_TESTS_PRINT_PRINTER_DIALOG_SEED_H
#define ZT_TESTS_PRINT_PRINTER_DIALOG_SEED_H

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/export/tiff_writer.h"
#include "common/xdr/fixed_fields.h"
#include "tests/platform/base/windows_folder.h"
#include "tests/server/server_state.h"

inline constexpr char kDialogUser[] = "ANNA";
inline constexpr char kDialogPassword[] = "secret";

using TelebookEntries = std::vector<std::pair<const char*, const char*>>;  // short name, number

inline const TelebookEntries kCommonEntries = {
    {"Anna", "0301111"}, {"Bernd", "0302222"}, {"Berta", "0303333"}, {"Carl", "0304444"}};

inline void AddTelebook(zttest::HostState& h, const char* id, const char* owner, char others,
                        const TelebookEntries& entries) {
  zttest::Telebook& book = h.store.telebooks[id];
  ztxdr::SetFieldText(book.record.tebu, id);
  ztxdr::SetFieldText(book.record.name, id);
  ztxdr::SetFieldText(book.record.owner_user, owner);
  book.record.permissions[0] = 0x3F;
  book.record.permissions[2] = others;
  for (const auto& [entry, number] : entries) {
    auto& e = book.entries[entry];
    ztxdr::SetFieldText(e.tebu, id);
    ztxdr::SetFieldText(e.entry, entry);
    ztxdr::SetFieldText(e.name, std::string(entry) + " GmbH");
    ztxdr::SetFieldText(e.number, number);
    e.net_type = 1;
  }
}

// The user with the password; a "common" telebook of another owner that
// everybody may read (unless left out), and the user's own "ANNA".
inline void SeedPrinterDialogHost(zttest::HostState& h, bool with_common = true) {
  h.AddUser(kDialogUser, kDialogPassword);
  h.AddUser("admin", "x");
  if (with_common) AddTelebook(h, "common", "admin", 0x01, kCommonEntries);
  AddTelebook(h, kDialogUser, kDialogUser, 0x00, {{"Own", "0409999"}});
}

// zentra.ini with the lines under its section, with the file's mode.
inline void WriteZentraIni(const zt::testing::WindowsFolder& windows, const std::string& lines, mode_t mode = 0600) {
  windows.Write("zentra.ini", "[zentra]\n" + lines);
  chmod(windows.File("zentra.ini").c_str(), mode);
}

// A fax page with a black bar at a row of its own.
inline Bitmap* MarkedFaxPage(int bar_row) {
  Bitmap* page = bm_CreateBitmap(kFaxPageWidth, 400);
  for (int x = 0; x < 40; ++x) page->bits[bar_row * 216 + 10 + x] = 0xFF;
  return page;
}

// A G4 TIFF file with one marked page per bar row; false when not written.
inline bool WriteFaxTiff(const std::string& path, const std::vector<int>& bar_rows) {
  for (size_t i = 0; i < bar_rows.size(); ++i) {
    Bitmap* page = MarkedFaxPage(bar_rows[i]);
    int32_t counter = static_cast<int32_t>(i + 1);
    const int written = WriteTiff(page, path.c_str(), kTiffCompressG4, &counter, static_cast<int32_t>(bar_rows.size()),
                                  "", "", "", "", 0, 0);
    bm_FreeBitmap(page);
    if (written != 0) return false;
  }
  return true;
}

#endif
