/*
 * Puts one driver page at a time into the job's document, under a background when one can be had.
 * StorePage checks the page, makes the document if the job has none, and passes a working copy to
 * MergeBackPaper. That either yields the compressed merged page, reports that there is nothing to
 * lay under it, in which case the copy is compressed alone, or fails the call. The document
 * number, page counter and last fetched background live in the shared JobState, so they carry over
 * from call to call.
 */
#include "legacy/drvjob/page_store.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/bitmap/bitmap_record.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/drvjob/debug_message.h"
#include "legacy/drvjob/driver_exports.h"
#include "legacy/drvjob/job_log.h"
#include "legacy/drvjob/job_state.h"
#include "legacy/drvjob/page_form.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/zentra.h"

using namespace zt::imaging;

namespace ztdrv {

namespace {

constexpr long kLastBackground = -1;
constexpr long kBackgroundSlots = 10;
constexpr int32_t kNormalFaxPage = 0x01;  // page information: held as a fax page

// The background of the slot into the cache: 0 fetched, 4 none there, 8 the
// server failed.
long FetchBackground(long paper) {
  // Called with a slot MergeBackPaper has already range-checked, since it indexes the user record
  // directly.
  JobState& job = Job();
  a_user_rec* user = pzentra->getAUserRecord();
  if (user == nullptr) {
    DebugMessage(kDebugError, "MergeBackPaper - Error returned from pzentra->getAUserRecord!");
    return kFailed;
  }
  const long document = user->Background[paper];
  if (document == 0) {
    DebugMessage(kDebugInfo, "MergeBackPaper - no pool document is defined for background paper number %ld", paper);
    return kRefused;
  }
  DebugMessage(kDebugInfo, "MergeBackPaper - %ld. background paper: <%ld>", paper, document);
  const a_get_inf_o* info = job.journal->getDocInf(topf_desk, document, 0);
  if (info == nullptr) {
    DebugMessage(kDebugError, "MergeBackPaper - problems with RPC connection");
    return kFailed;
  }
  if (info->pages < 1) {
    DebugMessage(kDebugInfo, "MergeBackPaper - document contains no pages");
    // With the cache emptied, a later paper of -1 finds no background instead of laying down the
    // one fetched before.
    job.background.clear();
    return kRefused;
  }
  // The flags tested are those of the first page, the one fetched below; a document without pages
  // has already been turned away. Only the lowest bit counts: 0x03 passes, 0x02 is refused.
  if (!(info->info[0] & kNormalFaxPage)) {
    DebugMessage(kDebugInfo, "MergeBackPaper - no page (PCT_CBM_FINE) found");
    job.background.clear();
    return kRefused;
  }
  const page_dat* page = job.journal->getDocPage(topf_desk, document, 1, JOURNAL::clssetPCTAsIs);
  if (page == nullptr) {
    DebugMessage(kDebugError, "MergeBackPaper - problems with RPC connection");
    job.background.clear();
    return kFailed;
  }
  if (page->page_dat_len == 0) {
    DebugMessage(kDebugInfo, "MergeBackPaper - empty page");
    job.background.clear();
    return kRefused;
  }
  DebugMessage(kDebugInfo, "MergeBackPaper - pool document (%ld bytes) could be loaded\n",
               static_cast<long>(page->page_dat_len));
  // The job keeps its own copy of the compressed bytes, which lets a later page with paper -1 be
  // merged without asking the server again.
  job.background.assign(page->page_dat_val, page->page_dat_val + page->page_dat_len);
  return kOk;
}

}  // namespace

long MergeBackPaper(std::vector<unsigned char>& page, long paper, page_dat* out) {
  JobState& job = Job();
  DebugMessage(kDebugEntry, "MergeBackPaper - selected paper source (pool document id): %ld", paper);
  // -1 skips the fetch and relies on the cache. Slots run from 0 to 9, so 10 is refused before it
  // can index the user record.
  if (paper == kLastBackground) {
    DebugMessage(kDebugInfo, "MergeBackPaper - passed paper source matches with last one");
  } else if (paper < 0 || paper >= kBackgroundSlots) {
    return kRefused;
  } else if (const long fetched = FetchBackground(paper); fetched != kOk) {
    return fetched;
  }
  if (job.background.empty()) {
    DebugMessage(kDebugInfo, "MergeBackPaper - no background page defined");
    return kRefused;
  }
  Bitmap* printed = reinterpret_cast<Bitmap*>(page.data());
  const int32_t width = static_cast<int32_t>(ntohl(static_cast<uint32_t>(printed->width)));
  const int32_t height = static_cast<int32_t>(ntohl(static_cast<uint32_t>(printed->height)));
  DebugMessage(kDebugInfo, "MergeBackPaper - original width: %ld height: %ld", static_cast<long>(width),
               static_cast<long>(height));
  // The page conversions read the header in host order.
  printed->width = width;
  printed->height = height;
  BITMAPHANDLE front{}, back{};
  const int converted = ConvertBmToLead(printed, &front, 0);
  // The header goes back to network order before any return, because after a refusal StorePage
  // gives this same copy to ConvertPlainPage, which expects it so.
  printed->width = static_cast<int32_t>(htonl(static_cast<uint32_t>(width)));
  printed->height = static_cast<int32_t>(htonl(static_cast<uint32_t>(height)));
  if (!converted) {
    DebugMessage(kDebugError, "MergeBackPaper - Error ConvertBmToLead()");
    return kFailed;
  }
  if (!ConvertCompressedFaxToLead(nullptr, job.background.data(), static_cast<long>(job.background.size()), &back)) {
    // A background that does not expand is no usable page: the page goes
    // without it rather than being lost.
    DebugMessage(kDebugError, "MergeBackPaper - Error ConvertCompressedFaxToLead()");
    FreeBitmap(&front);
    job.background.clear();
    return kRefused;
  }
  if (!LayBackgroundUnder(&front, &back)) {
    // The page is not stored rather than stored half merged; the background
    // stays fetched for the driver's next try.
    DebugMessage(kDebugError, "MergeBackPaper - no memory to lay the background under the page");
    FreeBitmap(&front);
    FreeBitmap(&back);
    return kFailed;
  }
  DebugMessage(kDebugInfo, "MergeBackPaper - after BitBlt");
  // The merge leaves its result in the front bitmap, so only that one is compressed; both are
  // released whether or not this succeeds.
  const int stored = ConvertLeadToCompressedFax(out, &front, 0);
  FreeBitmap(&front);
  FreeBitmap(&back);
  if (!stored) {
    DebugMessage(kDebugError, "MergeBackPaper - Error ConvertLeadToCompressedFax()");
    return kFailed;
  }
  return kOk;
}

long StorePage(const void* bitmap, long size, short index, short paper) {
  JobState& job = Job();
  // Taken once, so the log lines for the new document and the finished page carry the same time.
  const std::string time = LogTime();
  if (pzentra == nullptr && OpenSession() != kOk) return kFailed;
  // The index is only logged; the page's number in the document comes from the job's counter.
  DebugMessage(kDebugEntry, "StoreFaxPage - Size of Bitmap: %ld Page Index: %hd", size, index);
  // The header is checked before anything is made on the server: a page
  // whose rows lie beyond its buffer, or whose size no page has, is refused
  // whole.
  DriverPageSize form;
  if (!ReadDriverPage(bitmap, size, &form)) {
    DebugMessage(kDebugError, "StoreFaxPage - the bitmap's header does not describe a page of its %ld bytes", size);
    return kFailed;
  }
  // Only a job's first accepted page gets here. If a later step fails, the document stays with the
  // job and the next call uses it instead of making another. A comment that cannot be set is
  // logged and does not stop the page.
  if (job.faxid == kNoDocument) {
    if (!TakeJobDocument(job.journal->makeDoc(), "StoreFaxPage")) return kFailed;
    const long faxid = job.faxid;
    if (job.journal->putComment2Doc(topf_desk, faxid, pa_s_rec->comment) != 0)
      DebugMessage(kDebugError, "StoreFaxPage - Problems with setting comment");
    PutLogLine(*job.journal, faxid, "StoreFaxPage", time, "document_created: $f:=%ld $u:=%s $a:=%s", faxid,
               ZENTRA::clsGetUserId(), ZENTRA::clsGetAlphaServer());
  }
  DebugMessage(kDebugInfo, "StoreFaxPage - Width: %ld Height %ld", static_cast<long>(form.width),
               static_cast<long>(form.height));
  std::vector<unsigned char> copy;
  try {
    copy = WorkingCopy(static_cast<const unsigned char*>(bitmap), form);
  } catch (const std::bad_alloc&) {
    DebugMessage(kDebugError, "Storefaxpage - Problems to allocate memory");
    return kFailed;
  }
  // A positive source in the job wins over the driver's argument: 3 in the job and 5 passed gives
  // slot 3, while 0 in the job gives slot 5.
  const long source = job.paper_source > 0 ? job.paper_source : paper;
  page_dat out{};
  switch (MergeBackPaper(copy, source, &out)) {
    case kOk:
      break;
    // Refused means nothing was merged and the copy is intact, so the page is stored without a
    // background. A failure ends the call instead, and nothing is put on the server.
    case kRefused:
      if (ConvertPlainPage(copy, &out) != kOk) return kFailed;
      break;
    default:
      DebugMessage(kDebugError, "StoreFaxPage - Error MergeBackPaper");
      return kFailed;
  }
  copy = {};
  // With two pages stored this one is put as number 3, and the counter moves to 3 only once the
  // server has taken it.
  const short number = static_cast<short>(job.pages + 1);
  const long put = job.journal->putDocPage(job.faxid, number, JOURNAL::clssetPCTAsIs, &out);
  // Released before the result is looked at, so the failing path does not leak the compressed
  // page.
  std::free(out.page_dat_val);
  if (put != 0) {
    // The counter stays where it was, so a retry stores the same page.
    DebugMessage(kDebugError, "StoreFaxPage - Problems with RPC connection");
    return kFailed;
  }
  job.pages = number;
  PutLogLine(*job.journal, job.faxid, "StoreFaxPage", time, "page_no_completed: $p:=%ld", static_cast<long>(number));
  return kOk;
}

}  // namespace ztdrv
