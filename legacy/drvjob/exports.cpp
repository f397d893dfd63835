// The six exports' job steps, and the table through which the driver finds
// them by ordinal or, in the older build, by their decorated names.
#include <cstring>

#include "legacy/drvjob/debug_message.h"
#include "legacy/drvjob/driver_app.h"
#include "legacy/drvjob/driver_exports.h"
#include "legacy/drvjob/job_state.h"
#include "legacy/drvjob/page_store.h"
#include "legacy/drvjob/send_road.h"
#include "legacy/rpcclasses/journal.h"
#include "platform/base/dynamic_library.h"
#include "platform/export.h"
#include "platform/ui/dialog/framework.h"

using namespace ztdrv;

extern "C" {

// Begins a job. A pzentra that is not null marks a job in progress, and a second one is refused
// with 4 before any job state is touched.
long TransmissionDlg(zt::ui::HWND, const char* title, int fax) {
  // The scope must be a named local: it then lasts until the function returns, so the message box
  // and the login dialog run with the library's resources.
  DriverScope scope;
  if (title == nullptr) title = "";
  DebugMessage(kDebugEntry, "TrasmissionDlg(hwndParent, %s, %d)", title, fax);
  if (pzentra != nullptr) {
    zt::ui::MessageBox(nullptr, "Another FAX print job is still active", "FAX printer driver",
                       MB_OK | MB_ICONERROR);
    DebugMessage(kDebugError, "TransmissionDlg - Another Zentra print job is still active");
    return kRefused;
  }
  JobState& job = Job();
  job.faxid = kNoDocument;
  job.paper_source = 0;
  // The record is cleared before OpenSession, which writes the user id into it. The zeros also end
  // the title, as the copy below leaves the last byte alone.
  std::memset(pa_s_rec, 0, sizeof *pa_s_rec);
  if (const long opened = OpenSession(); opened != kOk) return opened;
  std::strncpy(pa_s_rec->comment, title, sizeof pa_s_rec->comment - 1);
  // 1 is fax and 2 is telex; the merge data reads this to pass over group members that are not fax
  // receivers.
  pa_s_rec->net_type = fax ? 1 : 2;
  DebugMessage(kDebugExit, "TransmissionDlg - user %s", pa_s_rec->user);
  return kOk;
}

long DeleteFaxDoc() {
  DriverScope scope;
  JobState& job = Job();
  DebugMessage(kDebugEntry, "DeleteFaxDoc -  Faxid: %ld", job.faxid);
  // The document is deleted while the journal still exists, since ResetJob deletes it. If the
  // server refuses, the job stays whole, so the call can be made again.
  if (job.faxid != kNoDocument && job.journal != nullptr && job.journal->delDoc(2, job.faxid) != 0) {
    DebugMessage(kDebugError, "DeleteFaxDoc - Problems with deleting document");
    return kFailed;
  }
  ResetJob();
  return kOk;
}

long StoreFaxPage(const void* bitmap, long size, short index, short paper_source) {
  DriverScope scope;
  return StorePage(bitmap, size, index, paper_source);
}

long SendFaxDoc() {
  DriverScope scope;
  return SendJob();
}

long SendTelex(const char* text, long size) {
  DriverScope scope;
  return SendTelexJob(text, size);
}

#if defined(ZT_DRIVER_OLDER_BUILD)
int WEP(int) { return 1; }

// A const array has internal linkage in C++ unless it is declared extern first, and the driver
// could not find it then.
ZT_EXPORT extern const ExportTableEntry ZtExportTable[];
// The number after @ is the size of the arguments in bytes: three of 4 bytes give @12 for
// TransmissionDlg, four give @16 for StoreFaxPage. The entry with ordinal 0 ends the table.
const ExportTableEntry ZtExportTable[] = {
    {405, "TransmissionDlg", "_TransmissionDlg@12"}, {404, "StoreFaxPage", "_StoreFaxPage@16"},
    {402, "SendTelex", "_SendTelex@8"},              {403, "SetFaxMergeData", "_SetFaxMergeData@8"},
    {401, "SendFaxDoc", "_SendFaxDoc@0"},            {400, "DeleteFaxDoc", "_DeleteFaxDoc@0"},
    {200, "WEP", nullptr},                           {0, nullptr, nullptr}};
#else
ZT_EXPORT extern const ExportTableEntry ZtExportTable[];
const ExportTableEntry ZtExportTable[] = {{2, "TransmissionDlg", nullptr}, {3, "SendTelex", nullptr},
                                          {4, "StoreFaxPage", nullptr},    {5, "SendFaxDoc", nullptr},
                                          {6, "DeleteFaxDoc", nullptr},    {7, "SetFaxMergeData", nullptr},
                                          {0, nullptr, nullptr}};
#endif

}  // extern "C"
