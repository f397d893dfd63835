#include "legacy/client/shared/cover_page.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "common/bitmap/bitmap_blit.h"
#include "common/bitmap/bitmap_fonts.h"
#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/page_rows.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "legacy/rpcclasses/ztutil.h"
#include "platform/base/clock.h"
#include "platform/ui/dialog/framework.h"

using ztxdr::FieldText;

namespace {

// A desk of more blocks than this is not walked further.
constexpr int kMostBlocks = 1000;
// The most of the field list that is read, and of a field's text drawn.
constexpr std::size_t kMostFieldBytes = 64 * 1024;
constexpr std::size_t kMostFieldChars = 80;

// The user's cover page as the server gave it, for the connection it came on.
struct CoverPage {
  long connection = -1;
  std::string user;
  std::vector<char> picture;
  std::string fields;
};

// One cache for the process under a lock. A per-thread cache would give
// each thread an object to destroy at its end, and a library that still
// has such objects stays loaded after its last close: the driver's job
// library could never be loaded afresh.
std::mutex& CacheLock() {
  static std::mutex lock;
  return lock;
}
CoverPage& Cached() {
  static CoverPage cover;
  return cover;
}

// The id of the user's desk document of that comment, or 0.
long FindCoverDocument(JOURNAL& desk, const char* comment) {
  const long block = ZENTRA::clsGetJournalBlockSize();
  std::set<long> seen;
  long start = 0;
  for (int round = 0; round < kMostBlocks; ++round) {
    if (desk.loadDocPtrList(topf_desk, sel_all, start, block) != 0) return 0;
    PTRLIST* list = desk.getPDocPtrList();
    bool news = false;
    for (int i = 0; list && i < list->getSize(); ++i) {
      const auto* document = static_cast<const a_p_rec*>((*list)[i]);
      if (!document || !seen.insert(document->faxid).second) continue;
      news = true;
      start = document->faxid;
      if (FieldText(document->comment) == comment) return document->faxid;
    }
    if (!news) return 0;
  }
  return 0;
}

// The cover page of the session's user into *out, asked once per
// connection; false when there is none or it cannot be read (asked again
// next time).
bool LoadCoverPage(CoverPage* out) {
  const std::lock_guard<std::mutex> held(CacheLock());
  CoverPage& cover = Cached();
  if (cover.connection == ZENTRA::clsGetConnection() && cover.user == ZENTRA::clsGetUserId()) {
    *out = cover;
    return true;
  }
  // A list of its own: the caller's lists stay as they are.
  JOURNAL desk;
  const long id = FindCoverDocument(desk, ZENTRA::clsGetCoverName());
  if (id <= 0) return false;
  const page_dat* picture = desk.getDocPage(topf_desk, id, 1, JOURNAL::clssetPCTAsIs);
  if (!picture || picture->page_dat_len == 0) return false;
  cover.picture.assign(picture->page_dat_val, picture->page_dat_val + picture->page_dat_len);
  cover.fields.clear();
  if (const page_dat* fields = desk.getDocPage(topf_desk, id, 1, JOURNAL::clssetPCTAscii))
    cover.fields.assign(fields->page_dat_val, std::min<std::size_t>(fields->page_dat_len, kMostFieldBytes));
  cover.connection = ZENTRA::clsGetConnection();
  cover.user = ZENTRA::clsGetUserId();
  *out = cover;
  return true;
}

bool FieldOfName(const std::string& name, CoverField* field) {
  for (const auto& known : kCoverFields) {
    if (name == known.name) {
      *field = known.field;
      return true;
    }
  }
  return false;
}

// The fields drawn into the page, each over white.
void DrawFields(Bitmap* page, const std::string& fields, const a_s_rec& record, short pages) {
  std::istringstream lines(fields);
  std::string line;
  while (std::getline(lines, line)) {
    char name[16] = {};
    int x = -1, y = -1;
    CoverField field{};
    if (std::sscanf(line.c_str(), "%15s %d %d", name, &x, &y) != 3 || x < 0 || y < 0 || !FieldOfName(name, &field)) {
      if (line.find_first_not_of(" \t\r") != std::string::npos)
        TTrace.tracePrintf(__FILE__, __LINE__, "InsertCoverPage", T_TRACE::kWarning, "cover field skipped: %.40s",
                           line.c_str());
      continue;
    }
    const std::string text = CoverFieldText(field, record, pages).substr(0, kMostFieldChars);
    bm_ClearRect(page, x, y, bm_GetTextWidth(kCoverFontSize, 0, 0, text.c_str()),
                 bm_GetTextHeight(kCoverFontSize, 0, 0, text.c_str()));
    bm_DrawText(page, x, y, kCoverFontSize, 0, 0, text.c_str());
  }
}

int Refuse(unsigned message) {
  zt::ui::AfxMessageBox(message);
  return 0;
}

}  // namespace

std::string CoverFieldText(CoverField field, const a_s_rec& record, short pages) {
  char* date = nullptr;
  char* time = nullptr;
  switch (field) {
    case CoverField::kReceiver: return FieldText(record.number);
    case CoverField::kComment: return FieldText(record.comment);
    case CoverField::kSender: return ZENTRA::clsGetUserId();
    case CoverField::kDate:
    case CoverField::kTime:
      printTime(std::chrono::system_clock::to_time_t(ClockNow()), ZENTRA::clsGetLanguage(), nullptr, &date, &time);
      return field == CoverField::kDate ? date : time;
    case CoverField::kPages: return std::to_string(pages);
  }
  return {};
}

int InsertCoverPage(ZENTRA* session, JOURNAL* journal, long ignored, long flag, BITMAPHANDLE* bitmap,
                    a_s_rec* record, long target) {
  (void)session;
  (void)ignored;
  (void)flag;
  ZT_TRACE_METHOD("InsertCoverPage");
  if (!journal || !bitmap || !record) return Refuse(kMsgCoverNotInserted);
  CoverPage cover;
  if (!LoadCoverPage(&cover)) return Refuse(kMsgNoCoverPage);
  Bitmap* page = ExpandStoredPage(cover.picture.data(), static_cast<long>(cover.picture.size()));
  if (!page) return Refuse(kMsgNoCoverPage);
  const a_get_inf_o* info = journal->getDocInf(topf_desk, target, 0);
  if (!info) {
    std::free(page);
    return Refuse(kMsgCoverNotInserted);
  }
  DrawFields(page, cover.fields, *record, static_cast<short>(info->pages + 1));
  if (bitmap->Flags & zt::imaging::BITMAP_ALLOCATED) FreeBitmap(bitmap);
  *bitmap = BITMAPHANDLE{};
  if (!ConvertBmToLead(page, bitmap, 1)) return Refuse(kMsgNoCoverPage);
  if (journal->insertDocPage(target, 1) != 0) {
    FreeBitmap(bitmap);
    return Refuse(kMsgCoverNotInserted);
  }
  return 1;
}
