/*
 * Builds a demo fax cover page and stores it as a document. DemoCoverForm draws the fixed parts of
 * the page and notes, as text lines, where each field belongs; SeedCoverPage then files the
 * picture and those lines under one document. A form whose drawing failed has an empty picture.
 */
#include "tests/server/cover_seed.h"

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_blit.h"
#include "common/bitmap/bitmap_fonts.h"
#include "tests/server/program_table.h"

namespace zttest {
namespace {

struct Label {
  const char* text;
  const char* field;
};
constexpr Label kLabels[] = {{"An:", "RECEIVER"}, {"Von:", "SENDER"}, {"Betreff:", "COMMENT"},
                             {"Datum:", "DATE"},   {"Zeit:", "TIME"},   {"Seiten:", "PAGES"}};
constexpr int32_t kLeft = 160;
constexpr int32_t kFieldLeft = 520;
constexpr int32_t kFirstLine = 420;
constexpr int32_t kLineStep = 90;

}  // namespace

// Clips at the right and bottom edges only, so x and y must not be negative. The lowest bit is the
// leftmost pixel: column 10 sets 0x04 in byte 1 of its row.
void DrawRule(Bitmap* page, int32_t x, int32_t y, int32_t width, int32_t thickness) {
  for (int32_t row = y; row < y + thickness && row < page->height; ++row)
    for (int32_t col = x; col < x + width && col < page->width; ++col)
      page->bits[row * BitmapRowBytes(page->width) + col / 8] |= static_cast<unsigned char>(1 << (col % 8));
}

CoverForm DemoCoverForm() {
  CoverForm form;
  Bitmap* page = bm_CreateFaxPage();
  if (page == nullptr) return form;
  bm_DrawText(page, kLeft, 140, 0, 1, 0, "TELEFAX");
  DrawRule(page, kLeft, 200, 1408, 6);
  int32_t y = kFirstLine;
  for (const Label& label : kLabels) {
    bm_DrawText(page, kLeft, y, 1, 1, 0, label.text);
    // A dotted line the field is written over.
    for (int32_t x = kFieldLeft; x < kFieldLeft + 900; x += 12) DrawRule(page, x, y + 30, 4, 2);
    // Gives "RECEIVER 520 420" first, then "SENDER 520 510", each ended by CR LF.
    form.fields += std::string(label.field) + " " + std::to_string(kFieldLeft) + " " + std::to_string(y) + "\r\n";
    y += kLineStep;
  }
  DrawRule(page, kLeft, 2000, 1408, 2);
  bm_DrawText(page, kLeft, 2030, 3, 0, 1, "Bitte rufen Sie uns an, wenn Sie nicht alle Seiten erhalten haben.");
  CompBitmap* stored = bm_CreateCompBitmapFromBitmap(page);
  bm_FreeBitmap(page);
  if (stored == nullptr) return form;
  // Copies the bytes, so the compressed bitmap can be freed right after.
  form.picture.assign(stored->data, stored->data + stored->length);
  bm_FreeCompBitmap(stored);
  return form;
}

int32_t SeedCoverPage(HostState& h, const std::string& user, const CoverForm& form) {
  const auto value = h.config.find("COVER");
  // A missing and an empty setting both fall back to "COVER".
  const std::string comment = value == h.config.end() || value->second.empty() ? "COVER" : value->second;
  const int32_t id = h.store.AddDocument(user, kPotDesk);
  StoredDocument& d = *h.store.Find(user, id);
  SetText(d.desk.comment, comment);
  // Picture and field text share page number 1 and differ in the second key part.
  d.pages[{1, 0}] = form.picture;
  d.pages[{1, kTextPageCode}] = Bytes(form.fields.begin(), form.fields.end());
  return id;
}

}  // namespace zttest
