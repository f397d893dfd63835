#include "legacy/drvjob/send_road.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "legacy/client/shared/cover_page.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/drvjob/debug_message.h"
#include "legacy/drvjob/driver_exports.h"
#include "legacy/drvjob/job_log.h"
#include "legacy/drvjob/job_state.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "legacy/rpcclasses/ztutil.h"

namespace ztdrv {

namespace {

constexpr char kTelexPrinter[] = ".zentrapr";
// Room for the control record before the text, and the largest text a
// telex job takes (far above any telex).
constexpr long kControlRecordRoom = 300;
constexpr long kMaxTelexBytes = 16L << 20;

// A line of the send road that goes to the class library's trace.
__attribute__((format(printf, 3, 4))) void Trace(const char* scope, int level, const char* format, ...) {
  char text[kDebugLineChars];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  TTrace.tracePrintf(__FILE__, __LINE__, scope, level, "%s", text);
}

// Clears the send-active flag on every way out of SendFaxDoc.
struct SendActive {
  SendActive() { Job().send_active = true; }
  ~SendActive() { Job().send_active = false; }
};

// The end of a failed send: the job goes, its document stays on the desk
// under the number the driver saw.
void ResetJobKeepingDocument() {
  JobState& job = Job();
  const long faxid = job.faxid;
  const short pages = job.pages;
  ResetJob();
  job.faxid = faxid;
  job.pages = pages;
}

bool Chosen() { return userid[0] != '\0'; }

void ClearChoice() {
  std::memset(userid, 0, sizeof userid);
  std::memset(alphaid, 0, sizeof alphaid);
}

std::string Text(const char* field, std::size_t width) { return std::string(field, strnlen(field, width)); }

void DebugRecord() {
  const a_s_rec& r = *pa_s_rec;
  const JobState& job = Job();
  DebugMessage(kDebugInfo, "SendFaxDoc - Faxid -> %ld", static_cast<long>(r.faxid));
  DebugMessage(kDebugInfo, "SendFaxDoc - Userid -> %s", Text(r.user, sizeof r.user).c_str());
  DebugMessage(kDebugInfo, "SendFaxDoc - Priorit -> %d", r.priority);
  DebugMessage(kDebugInfo, "SendFaxDoc - Status -> %ld", static_cast<long>(r.status));
  DebugMessage(kDebugInfo, "SendFaxDoc - Seiten -> %d", job.pages);
  DebugMessage(kDebugInfo, "SendFaxDoc - Kommentar -> %s", Text(r.comment, sizeof r.comment).c_str());
  DebugMessage(kDebugInfo, "SendFaxDoc - Nachttarif -> %ld", static_cast<long>(r.night_tariff));
  DebugMessage(kDebugInfo, "SendFaxDoc - Error-Status -> %d", r.error_status);
  DebugMessage(kDebugInfo, "SendFaxDoc - Wiederholungen (max.) -> %d", r.max_repeats);
  DebugMessage(kDebugInfo, "SendFaxDoc - Wiederholungen (tats.) -> %d", r.repeats_done);
  DebugMessage(kDebugInfo, "SendFaxDoc - Empfaengerkennung -> %s", Text(r.tsi, sizeof r.tsi).c_str());
  DebugMessage(kDebugInfo, "SendFaxDoc - Netztyp (1=FAX/2=TELEX) -> %d", r.net_type);
  DebugMessage(kDebugInfo, "SendFaxDoc - Aufloesung -> %ld", static_cast<long>(r.resolution));
}

// The receivers of the passes: the entries up to the first empty one.
long ReceiverPasses() {
  long n = 0;
  while (n < lPDCountReceiver && ppReceiver[n][0] != '\0') ++n;
  return n;
}

void SetPhone(const char* receiver) {
  std::memset(pa_s_rec->number, 0, sizeof pa_s_rec->number);
  std::strncpy(pa_s_rec->number, receiver, sizeof pa_s_rec->number - 1);
}

// The job document handed to another user's desk. The library acts under
// the logged-on user only: the server's forward puts a copy into that
// user's desk pot, and the lines of the hand-over are written into the job
// document first, so they travel with it.
long DeliverToOtherUser(const std::string& time) {
  JobState& job = Job();
  const std::string own = ZENTRA::clsGetUserId();
  const std::string host = alphaid[0] ? Text(alphaid, sizeof alphaid) : std::string(ZENTRA::clsGetAlphaServer());
  const std::string user = Text(userid, sizeof userid);
  DebugMessage(kDebugInfo, "SendFaxDoc - Creation of a new pool document for %s on %s is requested", user.c_str(),
               Text(alphaid, sizeof alphaid).c_str());
  PutLogLine(*job.journal, job.faxid, "SendFaxDoc", time, "document_completed:");
  PutLogLine(*job.journal, job.faxid, "SendFaxDoc", time, "document_created: $f:=%ld $u:=%s $a:=%s", job.faxid,
             user.c_str(), host.c_str());
  PutLogLine(*job.journal, job.faxid, "SendFaxDoc", time, "document_deleted: $f:=%ld $u:=%s", job.faxid, own.c_str());
  const char* to_host = alphaid[0] ? alphaid : "";
  if (job.journal->forwardDoc(topf_desk, job.faxid, to_host, user.c_str(), "", topf_desk) != 0) {
    DebugMessage(kDebugError, "SendFaxDoc - (forward) the document could not be handed to %s on %s", user.c_str(),
                 host.c_str());
    return kFailed;
  }
  ClearChoice();
  if (job.journal->delDoc(topf_desk, job.faxid) != 0) {
    DebugMessage(kDebugError, "SendFaxDoc - Problems with deleting document");
    return kFailed;
  }
  return kOk;
}

// The pass of one receiver with a cover page: the first receiver's pass
// works on the job document, every other one on a copy of it made here
// (its id in *made until it is gone). The cover page goes in as page 1;
// without a chosen user the pass's document is sent and deleted. 0 done,
// 4 the cover page could not be made (nothing inserted), 8 failure.
long CoverPass(long i, BITMAPHANDLE* cover, const std::string& time, long* made) {
  JobState& job = Job();
  const std::string own = ZENTRA::clsGetUserId();
  long document = job.faxid;
  *made = 0;
  if (i > 0) {
    document = job.journal->makeDoc();
    if (document <= 0) {
      Trace("SendFaxDoc", kDebugError,
                         "SendFaxDoc(): (makedoc) Problems with RPC connection");
      return kFailed;
    }
    *made = document;
    if (job.journal->putComment2Doc(topf_desk, document, pa_s_rec->comment) != 0)
      DebugMessage(kDebugError, "SendFaxDoc - Problems with setting comment");
    PutLogLine(*job.journal, document, "SendFaxDoc", time, "document_created: $f:=%ld $u:=%s $a:=%s", document,
               own.c_str(), ZENTRA::clsGetAlphaServer());
    if (job.journal->copyDoc(topf_desk, job.faxid, document) != 0) {
      DebugMessage(kDebugError, "SendFaxDoc - (copydoc) Problems with RPC connection");
      return kFailed;
    }
  }
  if (!InsertCoverPage(pzentra, job.journal, 0, 0, cover, pa_s_rec, document)) return kRefused;
  DebugMessage(kDebugInfo, "SendFaxDoc - Inserting Cover page successfull");
  pa_s_rec->faxid = static_cast<int32_t>(document);
  page_dat page{};
  if (!ConvertLeadToCompressedFax(&page, cover, 0)) {
    DebugMessage(kDebugError, "SendFaxDoc - Error ConvertLeadToCompressedFax()");
    job.journal->delPoolPage(document, 1);
    return kFailed;
  }
  pa_s_rec->pages = static_cast<short>(job.pages + 1);
  const long stored = job.journal->putDocPage(document, 1, JOURNAL::clssetPCTAsIs, &page);
  std::free(page.page_dat_val);
  if (stored != 0) {
    DebugMessage(kDebugError, "SendFaxDoc - (putDocPage) Problems with RPC connection");
    job.journal->delPoolPage(document, 1);
    return kFailed;
  }
  if (Chosen()) return kOk;
  PutLogLine(*job.journal, document, "SendFaxDoc", time, "document_completed:");
  if (job.journal->sendDoc(document, pa_s_rec) != 0) {
    DebugMessage(kDebugError, "SendFaxDoc - Problems with sending document");
    return kFailed;
  }
  DebugMessage(kDebugInfo, "SendFaxDoc - Delete temporary fax doc: %ld", document);
  PutLogLine(*job.journal, document, "SendFaxDoc", time, "document_deleted: $f:=%ld $u:=%s", document, own.c_str());
  if (job.journal->delDoc(topf_desk, document) != 0) {
    Trace("SendFaxDoc", kDebugError, "SendFaxDoc(): Problems with deleting document");
    return kFailed;
  }
  *made = 0;
  return kOk;
}

// The receivers from the pass's on down that got nothing, for the lines of
// a send that stopped.
std::string Unsent(long from) {
  std::string names;
  for (long k = from; k >= 0; --k) names += std::string(names.empty() ? "" : ", ") + ppReceiver[k];
  return names;
}

// A value of the telex control record that would end its item early or
// begin another one.
bool BreaksControlRecord(const std::string& value) { return value.find_first_of("#\r\n") != std::string::npos; }

std::string Blanked(std::string value) {
  for (char& c : value)
    if (c == '#' || c == '\r' || c == '\n') c = ' ';
  return value;
}

}  // namespace

long SendJob() {
  JobState& job = Job();
  DebugMessage(kDebugEntry, "SendFaxDoc...");
  if (pzentra == nullptr) {
    DebugMessage(kDebugInfo, "SendFaxDoc - no initialisation");
    return kOk;
  }
  if (job.send_active) {
    DebugMessage(kDebugInfo, "SendFaxDoc - function already active");
    return kOk;
  }
  SendActive active;
  const std::string time = LogTime();
  DebugRecord();
  if (job.faxid == kNoDocument) {
    DebugMessage(kDebugInfo, "SendFaxDoc - for an empty page we make no action");
    ResetJob();
    return kOk;
  }
  if (ppReceiver == nullptr) {
    if (!AppendReceiver("")) {
      DebugMessage(kDebugError, "SendFaxDoc - Problems to allocate memory");
      ResetJobKeepingDocument();
      return kFailed;
    }
    zt::ui::HWND owner = nullptr;
    const long rc = CallSendDialog(&owner);
    if (rc == kRefused) {
      DebugMessage(kDebugInfo, "SendFaxDoc - SendDialog cancelled");
      DebugMessage(kDebugInfo, "SendFaxDoc - Delete temporary fax doc: %ld", job.faxid);
      if (job.journal->delDoc(topf_desk, job.faxid) != 0)
        DebugMessage(kDebugError, "SendFaxDoc - Problems with deleting document");
      ResetJob();
      return kRefused;
    }
    if (rc != kOk) {
      DebugMessage(kDebugError, "SendFaxDoc - RC returned from CallSendDialog(): %ld", rc);
      ResetJobKeepingDocument();
      return rc;
    }
  }

  // One kit bitmap for every receiver's cover page.
  BITMAPHANDLE cover{};
  long passes = 0;
  const std::string own = ZENTRA::clsGetUserId();
  if (!Chosen()) {
    passes = ReceiverPasses();
    DebugMessage(kDebugInfo, "SendFaxDoc - Number of receivers: %ld", passes);
  } else {
    DebugMessage(kDebugInfo, "SendFaxDoc - Selected Userid: <%s>", Text(userid, sizeof userid).c_str());
    passes = Text(userid, sizeof userid) == own ? 1 : 0;
  }
  for (long i = passes - 1; i >= 0; --i) {
    if (ppReceiver[i][0] != '\0') {
      SetPhone(ppReceiver[i]);
      DebugMessage(kDebugInfo, "SendFaxDoc - Receiver: %s", ppReceiver[i]);
    }
    if (fCoverpage) {
      long made = 0;
      const long pass = CoverPass(i, &cover, time, &made);
      if (pass == kOk) continue;
      // The copy of a stopped pass goes; the job document stays on the desk
      // so the user can send it from the client.
      if (made != 0) {
        Trace("SendFaxDoc", kDebugInfo, "SendFaxDoc(): Delete temporary fax doc: %ld", made);
        PutLogLine(*job.journal, made, "SendFaxDoc", time, "document_deleted: $f:=%ld $u:=%s", made, own.c_str());
        if (job.journal->delDoc(topf_desk, made) != 0)
          DebugMessage(kDebugError, "SendFaxDoc - Problems with deleting document");
      }
      if (pass == kRefused)
        Trace("SendFaxDoc", kDebugInfo, "SendFaxDoc(): Inserting Cover page failed");
      const std::string unsent = Unsent(i);
      DebugMessage(kDebugError, "SendFaxDoc - not sent to: %s", unsent.c_str());
      Trace("SendFaxDoc", kDebugError, "SendFaxDoc(): not sent to: %s", unsent.c_str());
      FreeBitmap(&cover);
      ResetJobKeepingDocument();
      return kFailed;
    }
    if (Chosen()) continue;
    if (job.completed_log) {
      PutLogLine(*job.journal, job.faxid, "SendFaxDoc", time, "document_completed:");
      job.completed_log = false;
    }
    pa_s_rec->pages = job.pages;
    if (job.journal->sendDoc(job.faxid, pa_s_rec) != 0) {
      DebugMessage(kDebugError, "SendFaxDoc - Problems with sending document");
      ResetJobKeepingDocument();
      return kFailed;
    }
  }
  ReleaseReceivers();
  job.completed_log = true;
  if (fCoverpage) {
    // Without a chosen user the job document went with the first receiver.
    FreeBitmap(&cover);
  } else {
    DebugMessage(kDebugInfo, "SendFaxDoc - Delete temporary fax doc: %ld", job.faxid);
  }
  if (!Chosen()) {
    if (!fCoverpage) {
      PutLogLine(*job.journal, job.faxid, "SendFaxDoc", time, "document_deleted: $f:=%ld $u:=%s", job.faxid,
                 own.c_str());
      if (job.journal->delDoc(topf_desk, job.faxid) != 0) {
        DebugMessage(kDebugError, "SendFaxDoc - Problems with deleting document");
        ResetJobKeepingDocument();
        return kFailed;
      }
    }
  } else if (Text(userid, sizeof userid) == own) {
    if (job.journal->setbif(topf_desk, job.faxid, 1) != 0)
      DebugMessage(kDebugError, "SendFaxDoc - Problems with setting bif flag");
    PutLogLine(*job.journal, job.faxid, "SendFaxDoc", time, "document_completed:");
    ClearChoice();
  } else if (DeliverToOtherUser(time) != kOk) {
    ClearChoice();
    ResetJobKeepingDocument();
    return kFailed;
  }
  ResetJob();
  return kOk;
}

long SendTelexJob(const char* text, long size) {
  JobState& job = Job();
  // The text is `size` bytes, not a string: the line shows at most that
  // much of it.
  const bool size_ok = size >= 0 && size <= kMaxTelexBytes && (size == 0 || text != nullptr);
  const int shown = size_ok ? static_cast<int>(std::min<long>(size, kDebugLineChars)) : 0;
  DebugMessage(kDebugEntry, "SendTelex - Telex text (size: %ld): %.*s", size, shown, size_ok ? text : "");
  if (!size_ok) {
    DebugMessage(kDebugError, "SendTelex - the size %ld is no size of a telex text", size);
    return kFailed;
  }
  if (pzentra == nullptr) {
    DebugMessage(kDebugError, "SendTelex - no initialisation");
    return kFailed;
  }
  if (ppReceiver == nullptr) {
    if (!AppendReceiver("")) {
      DebugMessage(kDebugError, "SendTelex - Problems to allocate memory");
      return kFailed;
    }
    zt::ui::HWND owner = nullptr;
    const long rc = CallSendDialog(&owner);
    if (rc != kOk) {
      if (rc == kRefused) DebugMessage(kDebugInfo, "SendTelex - SendDialog cancelled");
      else DebugMessage(kDebugError, "SendTelex - CallSendDialog returned %ld", rc);
      ResetJob();
      return rc;
    }
    // A chosen user is named in the control record only; the session acts
    // as its own user throughout.
    if (Chosen())
      Trace("SendTelex", T_TRACE::kInfo,
                         "SendTelex(): Creation of a new pool document for %s on %s is requested",
                         Text(userid, sizeof userid).c_str(), Text(alphaid, sizeof alphaid).c_str());
  }

  // The control record is one line of "#KEY value#" items: a value that
  // could end an item or the line is refused, the title only loses such
  // characters.
  const std::string user = Chosen() ? Text(userid, sizeof userid) : std::string(ZENTRA::clsGetUserId());
  const std::string host = ZENTRA::clsGetAlphaServer();
  const std::string title = Blanked(Text(pa_s_rec->comment, sizeof pa_s_rec->comment));
  std::vector<std::string> phones;
  for (long i = 0; i < lPDCountReceiver; ++i) {
    if (ppReceiver[i][0] == '\0') continue;
    phones.push_back(Chosen() ? Text(pa_s_rec->number, sizeof pa_s_rec->number) : std::string(ppReceiver[i]));
  }
  for (const std::string* value : {&user, &host}) {
    if (!BreaksControlRecord(*value)) continue;
    DebugMessage(kDebugError, "SendTelex - the user or host <%s> cannot stand in a control record", value->c_str());
    return kFailed;
  }
  for (const std::string& phone : phones) {
    if (!BreaksControlRecord(phone)) continue;
    DebugMessage(kDebugError, "SendTelex - the receiver <%s> cannot stand in a control record", phone.c_str());
    return kFailed;
  }

  if (job.faxid == kNoDocument && !TakeJobDocument(job.journal->makePrintDoc(), "SendTelex")) return kFailed;
  std::vector<char> block;
  try {
    block.assign(static_cast<std::size_t>(size + kControlRecordRoom), '\0');
  } catch (const std::bad_alloc&) {
    DebugMessage(kDebugError, "SendTelex - Problems to allocate memory");
    return kFailed;
  }
  std::string date_text, time_text = "0";
  if (pa_s_rec->send_time != 0) {
    char* date = nullptr;
    char* clock = nullptr;
    printTime(static_cast<time_t>(pa_s_rec->send_time), ZENTRA::clsGetLanguage(), nullptr, &date, &clock);
    date_text = date ? date : "";
    time_text = clock ? clock : "";
  }
  DebugMessage(kDebugInfo, "SendTelex - lPDCountReceiver: %ld", lPDCountReceiver);
  std::size_t next_phone = 0;
  for (long i = 0; i < lPDCountReceiver; ++i) {
    if (ppReceiver[i][0] == '\0') continue;
    DebugMessage(kDebugInfo, "SendTelex - Receiver: <%s>", ppReceiver[i]);
    if (!Chosen()) SetPhone(ppReceiver[i]);
    const std::string& phone = phones[next_phone++];
    std::snprintf(block.data(), kControlRecordRoom,
                                     "#TELEX##USER %s##ALPHAHOST %s##TITLE %s##PHONE %s##SENDTIME %s %s##RETRIES %ld#\n",
                                     user.c_str(), host.c_str(), title.c_str(), phone.c_str(), date_text.c_str(),
                                     time_text.c_str(), static_cast<long>(pa_s_rec->max_repeats));
    const std::size_t record_bytes = std::strlen(block.data());
    DebugMessage(kDebugInfo, "SendTelex - Controlrecord: %s", block.data());
    if (size > 0) std::memcpy(block.data() + record_bytes, text, static_cast<std::size_t>(size));
    page_dat page{static_cast<u_int>(record_bytes + static_cast<std::size_t>(size)), block.data()};
    if (job.journal->putPrintDocPage(job.faxid, 1, JOURNAL::clssetPCTTelex, &page) != 0) {
      DebugMessage(kDebugError, "SendTelex - Problems with RPC connection");
      return kFailed;
    }
    const long printed = job.journal->printPrintDoc(topf_desk, job.faxid, 1, 1, kTelexPrinter, 1);
    if (printed == kRefused) {
      DebugMessage(kDebugError, "SendTelex - Document could not be printed");
      return kFailed;
    }
    if (printed != kOk) {
      DebugMessage(kDebugError, "SendTelex - Problems with RPC connection");
      return kFailed;
    }
    DebugMessage(kDebugInfo, "SendTelex - Document will be printed");
  }
  ReleaseReceivers();
  if (job.journal->delPrintDoc(topf_desk, job.faxid) != 0) {
    DebugMessage(kDebugError, "SendTelex - Problems with RPC connection");
    return kFailed;
  }
  ClearChoice();
  ResetJob();
  Trace("SendTelex", T_TRACE::kExit, "--> SendTelex(): OK");
  return kOk;
}

}  // namespace ztdrv
