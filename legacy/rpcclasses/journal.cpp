/*
 * Carries out the document work of a fax client as remote calls to the server. A call checks the
 * session's client, fills a zeroed request with the session's user or the print owner, runs one
 * stub and turns the answer into a result code, a number or a pointer. The list request carries
 * the session's login number in place of a user. Pages travel in blocks of PageBlockLength bytes
 * in both directions. What comes back is kept in members of the object, so a later call of the
 * same method replaces what an earlier pointer shows.
 */
#include "legacy/rpcclasses/journal.h"

#include <algorithm>
#include <cstring>

#include "common/stubs1996/alpha1996_stubs.h"
#include "common/xdr/fixed_fields.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/base/profile.h"

using namespace ztlegacy;
using ztxdr::SetFieldText;

namespace {

constexpr char kPrintOwner[] = ".winpr";
constexpr long kDefaultPageBlock = 16384;
constexpr long kLeastPageBlock = 512;
constexpr long kMostPageBlock = 32768;
constexpr int32_t kMostLog = 64 * 1024;

// Asks the session anew on each use, so no method keeps a handle of its own. A null client is what
// the long results report as kNoConnection and the pointer results as null.
CLIENT* Client() { return TheSession().client; }

// Without an owner the session's user goes in, otherwise the given name, which is how the print
// variants reuse the same requests. The smaller of the two sizes bounds the copy, so it neither
// reads past the session's field nor writes past the request's.
template <std::size_t N>
void SetUser(char (&field)[N], const char* owner = nullptr) {
  if (owner != nullptr)
    SetFieldText(field, owner);
  else
    std::memcpy(field, TheSession().user, std::min(N, sizeof TheSession().user));
}

// Loads one journal block into list (emptied first); 0 or 8.
template <typename Out, typename Record>
long LoadBlock(Out* (*stub)(a_get_eb_i*, CLIENT*), bool_t (*release)(XDR*, Out*), a_get_eb_i& request,
               OwnedList<Record>& list) {
  // Emptying comes before the call, so a failed call leaves an empty list and not the previous
  // block. The records are added before Release, because the chain of nodes belongs to the answer.
  list.Clear();
  Out* answer = stub(&request, Client());
  if (answer == nullptr) return kCallFailed;
  for (auto* node = answer->list; node != nullptr; node = node->next) list.Add(node->rec);
  Release(release, answer);
  return kOk;
}

// One document of a pot, copied into *kept; null when there is none.
template <typename Record>
Record* OneDocument(Record* (*stub)(a_get_edoc_i*, CLIENT*), long faxid, Record* kept) {
  if (Client() == nullptr) return nullptr;
  a_get_edoc_i request{};
  SetUser(request.user);
  request.faxid = static_cast<int32_t>(faxid);
  Record* answer = stub(&request, Client());
  // A fax id of 0 in the answer means that there is no such document. In that case *kept still
  // holds the record of an earlier call, so only the returned pointer tells whether the lookup
  // worked.
  if (answer == nullptr || answer->faxid == 0) return nullptr;
  *kept = *answer;
  return kept;
}

}  // namespace

long JOURNAL::PageBlockLength() {
  // The cast makes a value above the int range negative, so it ends at the lower bound. An entry
  // of 100 gives 512, one of 100000 gives 32768.
  long length = static_cast<INT>(
      GetPrivateProfileInt(kIniSection, "MaxPageBlockLen", kDefaultPageBlock, kIniFile));
  return std::clamp(length, kLeastPageBlock, kMostPageBlock);
}

// The result mixes the flag with the result codes: 1 and 0 are the server's answer, kNoConnection
// and kCallFailed mean that there is none. Here 0 says that the flag is off and not merely that
// the call succeeded.
long JOURNAL::isBifStatus(long pot, long) {
  ZT_TRACE_METHOD("JOURNAL::isBifStatus");
  if (Client() == nullptr) return kNoConnection;
  a_bif_i request{};
  SetUser(request.user);
  request.pot = static_cast<short>(pot);
  bool_t* answer = zt1996::a_bif_1(&request, Client());
  if (answer == nullptr) return kCallFailed;
  return *answer ? 1 : 0;
}

long JOURNAL::loadDocPtrList(long pot, long selection, long start, long count) {
  ZT_TRACE_METHOD("JOURNAL::loadDocPtrList");
  if (Client() == nullptr) return kNoConnection;
  int32_t login = TheSession().login;
  bool_t* valid = zt1996::a_check_login_1(&login, Client());
  // An unanswered login check counts as a refusal too, not as kCallFailed. Returning here or for
  // an unknown pot leaves the lists as they were, since only LoadBlock empties one.
  if (valid == nullptr || !*valid) return kRefused;
  a_get_eb_i request{};
  request.login = login;
  request.selection = static_cast<short>(selection);
  request.start_faxid = static_cast<int32_t>(start);
  request.count = static_cast<int32_t>(count);
  // Each pot has its own stub, release function and list, so loading one pot leaves the lists of
  // the other two alone.
  switch (pot) {
    case topf_received:
      return LoadBlock(zt1996::a_get_eb_1, xdr_a_get_e_o, request, received_);
    case topf_send:
      return LoadBlock(zt1996::a_get_sb_1, xdr_a_get_s_o, request, sent_);
    case topf_desk:
      return LoadBlock(zt1996::a_get_pb_1, xdr_a_get_p_o, request, desk_);
    default:
      return kRefused;
  }
}

a_e_rec* JOURNAL::getEDoc(long faxid) {
  ZT_TRACE_METHOD("JOURNAL::getEDoc");
  return OneDocument(zt1996::a_get_edoc_1, faxid, &e_doc_);
}

a_s_rec* JOURNAL::getSDoc(long faxid) {
  ZT_TRACE_METHOD("JOURNAL::getSDoc");
  return OneDocument(zt1996::a_get_sdoc_1, faxid, &s_doc_);
}

a_p_rec* JOURNAL::getPDoc(long faxid) {
  ZT_TRACE_METHOD("JOURNAL::getPDoc");
  return OneDocument(zt1996::a_get_pdoc_1, faxid, &p_doc_);
}

a_get_inf_o* JOURNAL::getDocInf(long pot, long faxid, long flag) {
  ZT_TRACE_METHOD("JOURNAL::getDocInf");
  if (Client() == nullptr) return nullptr;
  // With flag 1 the document's bif is cleared before the information is fetched. The result of
  // that call is not looked at, so the information is still asked for when clearing fails.
  if (faxid != 0 && flag == 1) setbif(pot, faxid, 0);
  a_get_inf_i request{};
  SetUser(request.user);
  request.pot = static_cast<short>(pot);
  request.faxid = static_cast<int32_t>(faxid);
  a_get_inf_o* answer = zt1996::a_get_inf_1(&request, Client());
  if (answer == nullptr) return nullptr;
  info_ = *answer;
  return &info_;
}

page_dat* JOURNAL::getDocPage(long pot, long faxid, short page, short code) {
  ZT_TRACE_METHOD("JOURNAL::getDocPage");
  page_bytes_.clear();
  if (Client() == nullptr) return nullptr;
  a_get_pageb_i request{};
  SetUser(request.user);
  request.pot = static_cast<short>(pot);
  request.faxid = static_cast<int32_t>(faxid);
  request.page = page;
  request.code = code;
  request.length = static_cast<int32_t>(PageBlockLength());
  // The buffer grows by what arrives, never by the size the server claims.
  for (;;) {
    // The next offset is the number of bytes that really arrived, so an answer shorter than the
    // requested length leaves no gap. With blocks of 16384 a page of 40000 bytes is asked for at
    // 0, 16384 and 32768, the last answer bringing 7232.
    request.offset = static_cast<int32_t>(page_bytes_.size());
    a_get_pageb_o* answer = zt1996::a_get_pageb_1(&request, Client());
    if (answer == nullptr || !answer->flag) {
      Release(xdr_a_get_pageb_o, answer);
      page_bytes_.clear();
      return nullptr;
    }
    // Size and length are taken out before Release, as the answer must not be read after it.
    int32_t size = answer->size;
    u_int got = answer->data.page_dat_len;
    page_bytes_.insert(page_bytes_.end(), answer->data.page_dat_val, answer->data.page_dat_val + got);
    Release(xdr_a_get_pageb_o, answer);
    // The size is the whole page's, not the block's. A size of 0 ends the loop in the first round
    // and gives a page of length 0, which differs from the null of a failure. The wide signed type
    // keeps a negative size from turning into a huge unsigned one.
    if (static_cast<long long>(page_bytes_.size()) >= size) break;
    if (got == 0) {  // the server stopped short of its own size
      page_bytes_.clear();
      return nullptr;
    }
  }
  // page_ only points into page_bytes_, so the caller's page is valid until the next getDocPage,
  // which clears the bytes before anything else.
  page_.page_dat_len = static_cast<u_int>(page_bytes_.size());
  page_.page_dat_val = page_bytes_.data();
  return &page_;
}

long JOURNAL::PutPage(const char* owner, long faxid, short page, short code, page_dat* data) {
  if (Client() == nullptr) return kNoConnection;
  a_put_pageb_i request{};
  SetUser(request.user, owner);
  request.faxid = static_cast<int32_t>(faxid);
  request.page = page;
  request.code = code;
  const u_int total = data ? data->page_dat_len : 0;
  const u_int block = static_cast<u_int>(PageBlockLength());
  u_int offset = 0;
  // The body runs at least once, so an empty page or null data still sends one request of length
  // 0. A page of 40000 bytes goes out as 16384, 16384 and 7232 with the default block; one of
  // exactly 32768 takes two requests and no empty third.
  do {
    u_int length = std::min(block, total - offset);
    request.offset = static_cast<int32_t>(offset);
    request.length = static_cast<int32_t>(length);
    request.data.page_dat_len = length;
    request.data.page_dat_val = length ? data->page_dat_val + offset : nullptr;
    long result = BoolResult(zt1996::a_put_pageb_1(&request, Client()));
    // The first failed block ends the transfer, and its result is the result of the whole page.
    if (result != kOk) return result;
    offset += length;
  } while (offset < total);
  return kOk;
}

long JOURNAL::putDocPage(long faxid, short page, short code, page_dat* data) {
  ZT_TRACE_METHOD("JOURNAL::putDocPage");
  return PutPage(nullptr, faxid, page, code, data);
}

long JOURNAL::putPrintDocPage(long faxid, short page, short code, page_dat* data) {
  ZT_TRACE_METHOD("JOURNAL::putPrintDocPage");
  return PutPage(kPrintOwner, faxid, page, code, data);
}

long JOURNAL::insertDocPage(long faxid, short page) {
  ZT_TRACE_METHOD("JOURNAL::insertDocPage");
  if (Client() == nullptr) return kNoConnection;
  a_ins_page_i request{};
  SetUser(request.user);
  request.faxid = static_cast<int32_t>(faxid);
  request.page = page;
  return BoolResult(zt1996::a_ins_page_1(&request, Client()));
}

long JOURNAL::delPoolPage(long faxid, short page) {
  ZT_TRACE_METHOD("JOURNAL::delPoolPage");
  if (Client() == nullptr) return kNoConnection;
  a_del_page_i request{};
  SetUser(request.user);
  request.faxid = static_cast<int32_t>(faxid);
  request.page = page;
  return BoolResult(zt1996::a_del_page_1(&request, Client()));
}

// Only the source is named with a pot; the target is given by its fax id alone, as in copyDocPage.
long JOURNAL::copyDoc(long pot, long faxid, long to_faxid) {
  ZT_TRACE_METHOD("JOURNAL::copyDoc");
  if (Client() == nullptr) return kNoConnection;
  a_cp_dok_i request{};
  SetUser(request.user);
  request.pot = static_cast<short>(pot);
  request.from_faxid = static_cast<int32_t>(faxid);
  request.to_faxid = static_cast<int32_t>(to_faxid);
  return BoolResult(zt1996::a_cp_dok_1(&request, Client()));
}

// combineDocs depends on the kind of failure returned here: kRefused ends its work, while another
// failure costs only the one page.
long JOURNAL::copyDocPage(long pot, long faxid, short page, long to_faxid, short to_page) {
  ZT_TRACE_METHOD("JOURNAL::copyDocPage");
  if (Client() == nullptr) return kNoConnection;
  a_cp_page_i request{};
  SetUser(request.user);
  request.pot = static_cast<short>(pot);
  request.faxid = static_cast<int32_t>(faxid);
  request.page = page;
  request.to_faxid = static_cast<int32_t>(to_faxid);
  request.to_page = to_page;
  return BoolResult(zt1996::a_cp_page_1(&request, Client()));
}

long JOURNAL::MakeDocument(const char* owner) {
  if (Client() == nullptr) return kNoConnection;
  a_userid user;
  SetUser(user, owner);
  int32_t* answer = zt1996::a_mk_dok_1(&user, Client());
  // A missing answer and a number of 0 or less both become -1, so a new document always has a
  // positive number. A missing connection is reported as kNoConnection instead, which callers must
  // tell apart from a document number.
  if (answer == nullptr || *answer <= 0) return -1;
  return *answer;
}

long JOURNAL::makeDoc() {
  ZT_TRACE_METHOD("JOURNAL::makeDoc");
  return MakeDocument(nullptr);
}

long JOURNAL::makePrintDoc() {
  ZT_TRACE_METHOD("JOURNAL::makePrintDoc");
  return MakeDocument(kPrintOwner);
}

long JOURNAL::DeleteDocument(const char* owner, long pot, long faxid) {
  if (Client() == nullptr) return kNoConnection;
  a_del_dok_i request{};
  SetUser(request.user, owner);
  request.pot = static_cast<short>(pot);
  request.faxid = static_cast<int32_t>(faxid);
  return BoolResult(zt1996::a_del_dok_1(&request, Client()));
}

long JOURNAL::delDoc(long pot, long faxid) {
  ZT_TRACE_METHOD("JOURNAL::delDoc");
  return DeleteDocument(nullptr, pot, faxid);
}

long JOURNAL::delPrintDoc(long pot, long faxid) {
  ZT_TRACE_METHOD("JOURNAL::delPrintDoc");
  return DeleteDocument(kPrintOwner, pot, faxid);
}

long JOURNAL::combineDocs(fax_info* documents, long count) {
  ZT_TRACE_METHOD("JOURNAL::combineDocs");
  long combined = makeDoc();
  // The client is tested as well because makeDoc returns kNoConnection without one, and that is a
  // result code, not the number of a document.
  if (combined <= 0 || (Client() == nullptr)) return -1;
  short next = 1;
  for (long i = 0; documents != nullptr && i < count; ++i) {
    for (short page = 1; page <= documents[i].pages; ++page) {
      long result = copyDocPage(documents[i].pot, documents[i].faxid, page, combined, next);
      if (result == kRefused) return -1;
      // The target page advances only after a successful copy, so the combined document is
      // numbered without gaps. With documents of 2 and 3 pages, where page 2 of the first is not
      // copied, the second document's pages land on 2, 3 and 4.
      if (result == kOk)
        ++next;
      else
        TTrace.tracePrintf(__FILE__, __LINE__, "JOURNAL::combineDocs", T_TRACE::kWarning,
                           "page %d of %ld not copied: %ld", page, documents[i].faxid, result);
    }
  }
  // The new document lies on the desk, and its bif is set only after the copying; the result of
  // this call does not change the returned number.
  setbif(topf_desk, combined, 1);
  return combined;
}

long JOURNAL::setbif(long pot, long faxid, long flag) {
  ZT_TRACE_METHOD("JOURNAL::setbif");
  if (Client() == nullptr) return kNoConnection;
  a_put_bif_i request{};
  SetUser(request.user);
  request.pot = static_cast<short>(pot);
  request.faxid = static_cast<int32_t>(faxid);
  // Any flag other than 0 counts as set. setReadFlag comes through here with 0, combineDocs with
  // 1.
  request.bif = flag ? TRUE : FALSE;
  return BoolResult(zt1996::a_put_bif_1(&request, Client()));
}

long JOURNAL::setPublic(long faxid, long flag) {
  ZT_TRACE_METHOD("JOURNAL::setPublic");
  if (Client() == nullptr) return kNoConnection;
  a_put_public_i request{};
  SetUser(request.user);
  request.faxid = static_cast<int32_t>(faxid);
  request.is_public = flag ? TRUE : FALSE;
  return BoolResult(zt1996::a_put_public_1(&request, Client()));
}

long JOURNAL::putComment2Doc(long pot, long faxid, const char* comment) {
  ZT_TRACE_METHOD("JOURNAL::putComment2Doc");
  if (Client() == nullptr) return kNoConnection;
  a_put_comment_i request{};
  SetUser(request.user);
  request.pot = static_cast<short>(pot);
  request.faxid = static_cast<int32_t>(faxid);
  SetFieldText(request.comment, comment);
  return BoolResult(zt1996::a_put_comment_1(&request, Client()));
}

char* JOURNAL::getLog(long pot, long faxid, long, int32_t* length) {
  ZT_TRACE_METHOD("JOURNAL::getLog");
  log_.clear();
  // The length is zeroed up front, so each failure leaves 0 there. An empty log also returns null
  // and cannot be told from a failed call.
  if (length != nullptr) *length = 0;
  if (Client() == nullptr) return nullptr;
  a_proc58_i request{};
  SetUser(request.user);
  request.pot = static_cast<short>(pot);
  request.faxid = static_cast<int32_t>(faxid);
  request.value1 = 0;
  request.value2 = kMostLog;
  a_proc58_o* answer = zt1996::a_proc58_1(&request, Client());
  if (answer == nullptr || !answer->flag || answer->data.page_dat_len == 0) {
    Release(xdr_a_proc58_o, answer);
    return nullptr;
  }
  // The limit is sent with the request and applied again to the answer, so the buffer stays
  // bounded whatever arrives. An answer of 70000 bytes is cut to 65536.
  u_int got = std::min<u_int>(answer->data.page_dat_len, kMostLog);
  log_.assign(answer->data.page_dat_val, answer->data.page_dat_val + got);
  Release(xdr_a_proc58_o, answer);
  // The terminator lets the caller read the log as a string, but *length does not count it: 65536
  // log bytes make a buffer of 65537. The pointer holds until the next getLog.
  log_.push_back('\0');
  if (length != nullptr) *length = static_cast<int32_t>(got);
  return log_.data();
}

long JOURNAL::putLog(long pot, long faxid, const char* text) {
  ZT_TRACE_METHOD("JOURNAL::putLog");
  if (Client() == nullptr) return kNoConnection;
  a_put_log_i request{};
  SetUser(request.user);
  request.pot = static_cast<short>(pot);
  request.faxid = static_cast<int32_t>(faxid);
  // The length leaves out the terminator, and a null text is sent with length 0.
  request.log_len = text ? static_cast<u_int>(std::strlen(text)) : 0;
  request.log_val = const_cast<char*>(text ? text : "");
  return BoolResult(zt1996::a_put_log_1(&request, Client()));
}

// Shared by printDoc and printPrintDoc, which differ only in the owner they pass. The page range
// and the number of copies go to the server as given.
long JOURNAL::Print(const char* owner, long pot, long faxid, short first, short last, const char* printer,
                    short copies) {
  if (Client() == nullptr) return kNoConnection;
  a_print_dok_i request{};
  SetUser(request.user, owner);
  request.pot = static_cast<short>(pot);
  request.faxid = static_cast<int32_t>(faxid);
  request.first_page = first;
  request.last_page = last;
  SetFieldText(request.printer, printer);
  request.copies = copies;
  return BoolResult(zt1996::a_print_dok_1(&request, Client()));
}

long JOURNAL::printDoc(long pot, long faxid, short first, short last, const char* printer, short copies) {
  ZT_TRACE_METHOD("JOURNAL::printDoc");
  return Print(nullptr, pot, faxid, first, last, printer, copies);
}

long JOURNAL::printPrintDoc(long pot, long faxid, short first, short last, const char* printer, short copies) {
  ZT_TRACE_METHOD("JOURNAL::printPrintDoc");
  return Print(kPrintOwner, pot, faxid, first, last, printer, copies);
}

long JOURNAL::sendDoc(long faxid, a_s_rec* job) {
  ZT_TRACE_METHOD("JOURNAL::sendDoc");
  if (Client() == nullptr) return kNoConnection;
  a_sende_i request{};
  SetUser(request.user);
  request.faxid = static_cast<int32_t>(faxid);
  // A null job leaves the record zeroed as initialised, and the call is still made.
  if (job != nullptr) request.job = *job;
  int32_t* answer = zt1996::a_sende_1(&request, Client());
  if (answer == nullptr) return kCallFailed;
  // The server answers with a number, of which the caller learns only whether it was 0 (kRefused)
  // or not (kOk).
  return *answer != 0 ? kOk : kRefused;
}

long JOURNAL::cancelJob(long faxid) {
  ZT_TRACE_METHOD("JOURNAL::cancelJob");
  if (Client() == nullptr) return kNoConnection;
  a_cancel_s_i request{};
  SetUser(request.user);
  request.faxid = static_cast<int32_t>(faxid);
  return BoolResult(zt1996::a_cancel_s_1(&request, Client()));
}

// Like cancelJob it names the job by its fax id alone, without a pot.
long JOURNAL::restartSendJob(long faxid) {
  ZT_TRACE_METHOD("JOURNAL::restartSendJob");
  if (Client() == nullptr) return kNoConnection;
  a_restart_s_i request{};
  SetUser(request.user);
  request.faxid = static_cast<int32_t>(faxid);
  return BoolResult(zt1996::a_restart_s_1(&request, Client()));
}

// No fax id goes out or comes back: the result tells only how the request fared, not which
// document the scan becomes.
long JOURNAL::scanDoc(const char* scanner, long features, const char* comment) {
  ZT_TRACE_METHOD("JOURNAL::scanDoc");
  if (Client() == nullptr) return kNoConnection;
  a_put_scan_i request{};
  SetUser(request.user);
  SetFieldText(request.scanner, scanner);
  request.features = static_cast<int32_t>(features);
  SetFieldText(request.comment, comment);
  return BoolResult(zt1996::a_put_scan_1(&request, Client()));
}

// The source is given by pot and fax id, the target by host, user, group and a pot of its own. All
// three names are sent together, so the choice between a single user and a group is left to the
// server.
long JOURNAL::forwardDoc(long pot, long faxid, const char* host, const char* user, const char* group,
                         long to_pot) {
  ZT_TRACE_METHOD("JOURNAL::forwardDoc");
  if (Client() == nullptr) return kNoConnection;
  a_forward_i request{};
  SetUser(request.user);
  request.pot = static_cast<short>(pot);
  request.faxid = static_cast<int32_t>(faxid);
  SetFieldText(request.to_host, host);
  SetFieldText(request.to_user, user);
  SetFieldText(request.to_group, group);
  request.to_pot = static_cast<short>(to_pot);
  return BoolResult(zt1996::a_forward_1(&request, Client()));
}
