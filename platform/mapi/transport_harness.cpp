/*
 * Moves in-memory messages between an outbox, an inbox and sent items on behalf of the registered
 * transports. Submitting a message maps each recipient row to a transport by address type; RunPass
 * then hands every transport its share, files the message as sent once no row is pending, and
 * afterwards polls for incoming mail. Recipients that cannot be served end up in a report built by
 * NonDelivery. The lists share one recursive mutex, and the private helpers that touch them expect
 * their caller to hold it. Each message in a list carries one reference owned by that list.
 */
#include "platform/mapi/transport_harness.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/base/clock.h"
#include "platform/mapi/message.h"
#include "platform/mapi/property_bag.h"

namespace zt::mapi {
namespace {

// Address types are stored and looked up in this form, which makes matching case-insensitive. The
// unsigned char cast is needed because toupper is undefined for negative values.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

FILETIME FileTimeOf(std::chrono::system_clock::time_point when) {
  constexpr long long kEpochUnits = 116444736000000000LL;  // 1601 to 1970 in 100 ns
  // Microseconds times 10 are units of 100 ns: one second after 1970 is 10,000,000 units plus the
  // offset. The result is then split into the low and the high 32 bits.
  long long units =
      std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count() * 10 +
      kEpochUnits;
  return FILETIME{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
}

// Every recipient row with all its columns.
HRESULT RecipientRows(LPMESSAGE message, LPSRowSet* rows) {
  *rows = nullptr;
  LPMAPITABLE table = nullptr;
  HRESULT hr = message->GetRecipientTable(0, &table);
  if (FAILED(hr)) return hr;
  LPSPropTagArray all = nullptr;
  hr = table->QueryColumns(TBL_ALL_COLUMNS, &all);
  if (SUCCEEDED(hr)) hr = HrQueryAllRows(table, all, nullptr, nullptr, 0, rows);
  MAPIFreeBuffer(all);
  table->Release();
  return hr;
}

// PR_ADDRTYPE wins whenever the row has it, even if its string is null, which gives an empty type.
// Only without that property is the type read out of a one-off entry identifier.
std::string AddressTypeOf(const SRow& row) {
  if (const SPropValue* type = PpropFindProp(row.lpProps, row.cValues, PR_ADDRTYPE))
    return type->Value.lpszA ? type->Value.lpszA : "";
  const SPropValue* id = PpropFindProp(row.lpProps, row.cValues, PR_ENTRYID);
  OneOff oneOff;
  if (id && SUCCEEDED(ParseOneOffEntryId(id->Value.bin.cb,
                                         reinterpret_cast<const ENTRYID*>(id->Value.bin.lpb), &oneOff)))
    return oneOff.addressType;
  return "";
}

// The key that finds a recipient again in Outgoing::pending after the table has been read afresh;
// -1 when the row lacks the column.
LONG RowIdOf(const SRow& row) {
  const SPropValue* id = PpropFindProp(row.lpProps, row.cValues, PR_ROWID);
  return id ? id->Value.l : -1;
}

// An address list of copies of the rows (each with PR_REPORT_TEXT when given).
HRESULT ListOf(const std::vector<const SRow*>& rows, const char* reportText, LPADRLIST* list) {
  void* block = nullptr;
  if (HRESULT hr = MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(static_cast<ULONG>(rows.size()))), &block);
      FAILED(hr))
    return hr;
  auto* out = static_cast<LPADRLIST>(block);
  // Counts only the entries already filled, so that FreePadrlist on the error path below never
  // reaches an uninitialised one.
  out->cEntries = 0;
  for (const SRow* row : rows) {
    // These are shallow copies whose pointers still lead into the row. ScDupPropset below makes
    // the deep copy, after which the rows and reportText may go away.
    std::vector<SPropValue> values(row->lpProps, row->lpProps + row->cValues);
    if (reportText) {
      SPropValue text{};
      text.ulPropTag = PR_REPORT_TEXT;
      text.Value.lpszA = const_cast<LPSTR>(reportText);
      values.push_back(text);
    }
    ADRENTRY& entry = out->aEntries[out->cEntries];
    entry.ulReserved1 = 0;
    entry.cValues = static_cast<ULONG>(values.size());
    // Each entry gets an allocation of its own, which is what lets SendShare replace one entry's
    // properties without touching the rest.
    if (HRESULT hr = ScDupPropset(static_cast<int>(values.size()), values.data(), MAPIAllocateBuffer,
                                  &entry.rgPropVals);
        FAILED(hr)) {
      FreePadrlist(out);
      return hr;
    }
    ++out->cEntries;
  }
  *list = out;
  return S_OK;
}

}  // namespace

TransportHarness::~TransportHarness() { Clear(); }

void TransportHarness::AddTransport(IXPLogon* logon, ULONG logonFlags, IMAPISupport* support) {
  Transport t;
  t.logon = logon;
  t.support = support;
  t.flags = logonFlags;
  // Due at once, so the first pass already polls a new transport.
  t.nextPoll = ClockNow();
  ULONG flags = 0, count = 0, uids = 0;
  LPSTR* types = nullptr;
  LPMAPIUID* uidArray = nullptr;
  // A transport that fails here is still added, but with no types it is given no recipients.
  if (SUCCEEDED(logon->AddressTypes(&flags, &count, &types, &uids, &uidArray)) && types)
    for (ULONG i = 0; i < count; ++i)
      if (types[i]) t.types.push_back(Upper(types[i]));
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  // The position this transport takes at the push_back below; both happen under the same lock, so
  // the options refer to the right entry.
  size_t index = transports_.size();
  ULONG optionCount = 0;
  LPOPTIONDATA options = nullptr;
  flags = 0;
  // The registration stays the transport's; what is needed of it is copied.
  if (SUCCEEDED(logon->RegisterOptions(&flags, &optionCount, &options)) && options)
    for (ULONG i = 0; i < optionCount; ++i) {
      const OPTIONDATA& o = options[i];
      if (!o.lpszAdrType || !o.lpszDLLName) continue;
      Options kept;
      kept.dllName = o.lpszDLLName;
      kept.ordinal = o.ulOrdinal;
      kept.flags = o.ulFlags;
      if (o.lpbOptionsData) kept.data.assign(o.lpbOptionsData, o.lpbOptionsData + o.cbOptionsData);
      kept.transport = index;
      // A later registration for the same address type replaces the earlier one.
      options_[Upper(o.lpszAdrType)] = std::move(kept);
    }
  // Clear gives these two references back.
  logon->AddRef();
  support->AddRef();
  transports_.push_back(std::move(t));
}

// The lists are swapped out under the lock and released after it, so Release calls into provider
// code run without the mutex and find the harness already empty.
void TransportHarness::Clear() {
  std::vector<Transport> transports;
  std::vector<Outgoing> outbox;
  std::vector<LPMESSAGE> inbox, sent;
  {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    transports.swap(transports_);
    outbox.swap(outbox_);
    inbox.swap(inbox_);
    sent.swap(sent_);
    // Options name their transport by index, so they cannot outlive the transport list.
    options_.clear();
  }
  for (Transport& t : transports) {
    t.logon->Release();
    t.support->Release();
  }
  for (Outgoing& o : outbox) o.message->Release();
  for (LPMESSAGE m : inbox) m->Release();
  for (LPMESSAGE m : sent) m->Release();
}

HRESULT TransportHarness::CreateOutgoing(LPMESSAGE* message) {
  if (message == nullptr) return MAPI_E_INVALID_PARAMETER;
  // The message keeps a callback to this harness, which must therefore still exist when the
  // message is submitted. Until then the message is in no folder and belongs to the caller alone.
  return CreateMessage([this](LPMESSAGE m, ULONG) { return Submitted(m); }, message);
}

std::vector<LPMESSAGE> TransportHarness::Messages(Folder folder) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::vector<LPMESSAGE> out;
  if (folder == Folder::Outbox)
    for (Outgoing& o : outbox_) out.push_back(o.message);
  else
    out = folder == Folder::Inbox ? inbox_ : sent_;
  for (LPMESSAGE m : out) m->AddRef();
  return out;
}

// The first transport added wins when several list the same type. The lock is not taken here;
// Submitted holds it.
int TransportHarness::TransportFor(const std::string& addressType) {
  std::string wanted = Upper(addressType);
  for (size_t i = 0; i < transports_.size(); ++i)
    if (std::find(transports_[i].types.begin(), transports_[i].types.end(), wanted) !=
        transports_[i].types.end())
      return static_cast<int>(i);
  return -1;
}

// Stamps the submit time and shares the recipients out among the
// transports; recipients no transport takes are reported undeliverable.
HRESULT TransportHarness::Submitted(LPMESSAGE message) {
  LPSRowSet rows = nullptr;
  if (HRESULT hr = RecipientRows(message, &rows); FAILED(hr)) return hr;
  // Fails before anything is stamped or filed, so the caller can add recipients and submit again.
  if (rows->cRows == 0) {
    FreeProws(rows);
    return MAPI_E_NO_RECIPIENTS;
  }
  // Stamped before any report is made, because NonDelivery copies this property from the message.
  SPropValue submitted{};
  submitted.ulPropTag = PR_CLIENT_SUBMIT_TIME;
  submitted.Value.ft = FileTimeOf(ClockNow());
  HrSetOneProp(message, &submitted);
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  Outgoing out;
  out.message = message;
  // Points into rows, so rows may be freed only after ListOf has copied them.
  std::vector<const SRow*> unknown;
  for (ULONG i = 0; i < rows->cRows; ++i) {
    int t = TransportFor(AddressTypeOf(rows->aRow[i]));
    if (t < 0) unknown.push_back(&rows->aRow[i]);
    else out.pending[RowIdOf(rows->aRow[i])] = static_cast<size_t>(t);
  }
  if (!unknown.empty()) {
    // NonDelivery frees the list only when it succeeds; otherwise it is still owned here. A report
    // that cannot be made does not fail the submission.
    LPADRLIST list = nullptr;
    if (SUCCEEDED(ListOf(unknown, "No transport delivers to this address type.", &list)) &&
        FAILED(NonDelivery(message, list)))
      FreePadrlist(list);
  }
  FreeProws(rows);
  // The reference owned by the list the message enters next. If no transport took any recipient,
  // that is sent items directly, since nothing is left to wait for.
  message->AddRef();
  if (out.pending.empty()) sent_.push_back(message);
  else outbox_.push_back(std::move(out));
  return S_OK;
}

// Hands the transport its recipients; false while it asks to wait.
bool TransportHarness::SendShare(Outgoing& out, size_t transport) {
  LPSRowSet rows = nullptr;
  if (FAILED(RecipientRows(out.message, &rows))) return false;
  // Only this transport's recipients are its responsibility now.
  LPADRLIST list = nullptr;
  // The transport sees all recipients, not just its own; PR_RESPONSIBILITY marks which ones it has
  // to deliver.
  std::vector<const SRow*> all;
  for (ULONG i = 0; i < rows->cRows; ++i) all.push_back(&rows->aRow[i]);
  bool ok = SUCCEEDED(ListOf(all, nullptr, &list));
  // ListOf keeps the order of the rows, so entry i and row i are the same recipient.
  for (ULONG i = 0; ok && i < list->cEntries; ++i) {
    ADRENTRY& e = list->aEntries[i];
    auto mine = out.pending.find(RowIdOf(rows->aRow[i]));
    // Rows that are no longer pending, because an earlier share dealt with them, count as not ours
    // too.
    bool ours = mine != out.pending.end() && mine->second == transport;
    std::vector<SPropValue> values;
    // Any earlier PR_RESPONSIBILITY is left out, compared by identifier so that its type does not
    // matter; the entry ends up with exactly one.
    for (ULONG j = 0; j < e.cValues; ++j)
      if (PROP_ID(e.rgPropVals[j].ulPropTag) != PROP_ID(PR_RESPONSIBILITY)) values.push_back(e.rgPropVals[j]);
    SPropValue responsibility{};
    responsibility.ulPropTag = PR_RESPONSIBILITY;
    responsibility.Value.b = ours ? 0 : 1;
    values.push_back(responsibility);
    LPSPropValue copy = nullptr;
    ok = SUCCEEDED(ScDupPropset(static_cast<int>(values.size()), values.data(), MAPIAllocateBuffer, &copy));
    if (!ok) break;
    // The collected values still pointed into the old block, so it can be freed only now that the
    // copy exists.
    MAPIFreeBuffer(e.rgPropVals);
    e.rgPropVals = copy;
    e.cValues = static_cast<ULONG>(values.size());
  }
  // MODRECIP_MODIFY finds the recipients by PR_ROWID, which the copied rows bring along.
  if (ok) ok = SUCCEEDED(out.message->ModifyRecipients(MODRECIP_MODIFY, list));
  FreePadrlist(list);
  FreeProws(rows);
  // The share stays pending and gets no new retry time from this failure.
  if (!ok) return false;

  IXPLogon* logon = transports_[transport].logon;
  ULONG ref = 0, wait = 0;
  HRESULT hr = logon->SubmitMessage(0, out.message, &ref, &wait);
  if (hr == MAPI_E_BUSY || hr == MAPI_E_NETWORK_ERROR) {
    // With a wait of 30, passes in the next 30 seconds skip this share, while the message's other
    // shares go on.
    out.retryAt[transport] = ClockNow() + std::chrono::seconds(wait);
    return false;
  }
  if (SUCCEEDED(hr)) {
    ULONG flags = 0;
    logon->EndMessage(ref, &flags);
  } else {
    // Must come before the erase below, because the refused recipients are picked out of pending.
    ReportRefused(out, transport);
  }
  // Accepted or refused, the share is finished; rows of other transports stay pending.
  for (auto it = out.pending.begin(); it != out.pending.end();)
    it = it->second == transport ? out.pending.erase(it) : std::next(it);
  return true;
}

// A transport that refuses a message outright has not delivered it: its
// recipients get a non-delivery report rather than a quiet success.
void TransportHarness::ReportRefused(const Outgoing& out, size_t transport) {
  LPSRowSet rows = nullptr;
  if (FAILED(RecipientRows(out.message, &rows))) return;
  // The same test as in SendShare: rows still pending for this very transport.
  std::vector<const SRow*> refused;
  for (ULONG i = 0; i < rows->cRows; ++i) {
    auto mine = out.pending.find(RowIdOf(rows->aRow[i]));
    if (mine != out.pending.end() && mine->second == transport) refused.push_back(&rows->aRow[i]);
  }
  LPADRLIST list = nullptr;
  if (!refused.empty() && SUCCEEDED(ListOf(refused, "The transport refused the message.", &list)) &&
      FAILED(NonDelivery(out.message, list)))
    FreePadrlist(list);
  FreeProws(rows);
}

void TransportHarness::PollTransport(Transport& t) {
  if (!(t.flags & LOGON_SP_POLL) || ClockNow() < t.nextPoll) return;
  // Set before polling, so a transport whose Poll fails also waits the full interval.
  t.nextPoll = ClockNow() + std::chrono::seconds(kPollSeconds);
  for (int taken = 0; taken < kIncomingPerPass; ++taken) {
    ULONG incoming = 0;
    if (FAILED(t.logon->Poll(&incoming)) || incoming == 0) return;
    LPMESSAGE message = nullptr;
    if (FAILED(CreateMessage(nullptr, &message))) return;
    ULONG ref = 0;
    HRESULT hr = t.logon->StartMessage(0, message, &ref);
    // The creation reference passes to inbox_ when the message is kept.
    if (SUCCEEDED(hr) && MessageWasSaved(message)) inbox_.push_back(message);
    else message->Release();  // an unsaved message is dropped
    // A failed StartMessage ends this round, while a success without a save only loses that
    // message and the loop goes on.
    if (FAILED(hr)) return;
  }
}

void TransportHarness::RunPass() {
  // Held through the whole pass, calls into transports included. Because the mutex is recursive, a
  // transport that reaches StatusRecips on this thread does not block itself.
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  for (size_t i = 0; i < outbox_.size();) {
    Outgoing& out = outbox_[i];
    // Collected up front because SendShare erases from pending, which must not be iterated
    // meanwhile. Rows mapped to transports 1, 0, 1 give the shares 1 and 0.
    std::vector<size_t> shares;
    for (const auto& [row, transport] : out.pending)
      if (std::find(shares.begin(), shares.end(), transport) == shares.end()) shares.push_back(transport);
    for (size_t transport : shares) {
      auto retry = out.retryAt.find(transport);
      if (retry != out.retryAt.end() && ClockNow() < retry->second) continue;
      SendShare(out, transport);
    }
    // The outbox's reference moves to sent_ with the pointer, so there is no AddRef. After the
    // erase the next message sits at i, hence no increment.
    if (out.pending.empty()) {
      sent_.push_back(out.message);
      outbox_.erase(outbox_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  for (Transport& t : transports_) PollTransport(t);
  for (Transport& t : transports_)
    if (t.flags & LOGON_SP_IDLE) t.logon->Idle(0);
}

HRESULT TransportHarness::StatusRecips(LPMESSAGE message, LPADRLIST recipients) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  return NonDelivery(message, recipients);
}

// The report as it is publicly described: class "REPORT.<class>.NDR", the
// original's subject and submit time, and the undelivered recipients.
HRESULT TransportHarness::NonDelivery(LPMESSAGE message, LPADRLIST recipients) {
  LPMESSAGE report = nullptr;
  if (HRESULT hr = CreateMessage(nullptr, &report); FAILED(hr)) return hr;
  // The order fixes the indexes used below: original[0] is the class, [1] the subject, [2] the
  // submit time.
  SizedSPropTagArray(3, wanted) = {3, {PR_MESSAGE_CLASS, PR_SUBJECT, PR_CLIENT_SUBMIT_TIME}};
  ULONG count = 0;
  LPSPropValue original = nullptr;
  HRESULT hr = message->GetProps(reinterpret_cast<LPSPropTagArray>(&wanted), 0, &count, &original);
  // A missing property is no failure: GetProps then returns a warning and an entry of type
  // PT_ERROR, which is why each type is checked before use.
  if (FAILED(hr)) {
    report->Release();
    return hr;
  }
  auto text = [&](int i, const char* none) {
    return PROP_TYPE(original[i].ulPropTag) == PT_STRING8 ? std::string(original[i].Value.lpszA) : none;
  };
  // A message without a class gives "REPORT.IPM.Note.NDR".
  std::string reportClass = "REPORT." + text(0, "IPM.Note") + ".NDR";
  std::string subject = text(1, "");
  std::string reportSubject = "Undeliverable: " + subject;
  std::vector<SPropValue> props(4);
  props[0].ulPropTag = PR_MESSAGE_CLASS;
  props[0].Value.lpszA = reportClass.data();
  props[1].ulPropTag = PR_SUBJECT;
  props[1].Value.lpszA = reportSubject.data();
  props[2].ulPropTag = PR_ORIGINAL_SUBJECT;
  props[2].Value.lpszA = subject.data();
  props[3] = original[2];
  // Without a submit time the slot is tagged PR_NULL, so the error value is not stored as a time.
  props[3].ulPropTag = PROP_TYPE(original[2].ulPropTag) == PT_SYSTIME ? PR_ORIGINAL_SUBMIT_TIME : PR_NULL;
  hr = report->SetProps(static_cast<ULONG>(props.size()), props.data(), nullptr);
  MAPIFreeBuffer(original);
  if (SUCCEEDED(hr)) hr = report->ModifyRecipients(MODRECIP_ADD, recipients);
  if (SUCCEEDED(hr)) hr = report->SaveChanges(0);
  if (FAILED(hr)) {
    report->Release();
    return hr;
  }
  inbox_.push_back(report);
  // Freed last, when nothing can fail any more; on every error path the list still belongs to the
  // caller.
  FreePadrlist(recipients);
  return S_OK;
}

HRESULT TransportHarness::OpenRecipientOptions(const std::string& addressType, LPMAPIPROP source,
                                               LPMAPIPROP* wrapped) {
  if (wrapped == nullptr) return MAPI_E_INVALID_PARAMETER;
  *wrapped = nullptr;
  // What is needed is copied, and support referenced, under the lock. The library is loaded and
  // called without it, so a Clear in between cannot take either away.
  Options options;
  IMAPISupport* support = nullptr;
  {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    auto found = options_.find(Upper(addressType));
    if (found == options_.end()) return MAPI_E_NOT_FOUND;
    options = found->second;
    support = transports_[options.transport].support;
    support->AddRef();
  }
  ProviderLibrary library;
  HRESULT hr = ProviderLibrary::Load(options.dllName, &library);
  auto* callback = SUCCEEDED(hr) ? reinterpret_cast<OPTIONCALLBACK*>(library.SymbolByOrdinal(options.ordinal))
                                 : nullptr;
  // A library without that ordinal gives the same error as an address type without options.
  if (SUCCEEDED(hr) && callback == nullptr) hr = MAPI_E_NOT_FOUND;
  if (SUCCEEDED(hr)) {
    LPMAPIERROR error = nullptr;
    hr = callback(library.Handle(), nullptr, OPTION_TYPE_RECIPIENT,
                  static_cast<ULONG>(options.data.size()), options.data.data(), support, source,
                  wrapped, &error);
    MAPIFreeBuffer(error);
  }
  // Reached on success and failure alike, balancing the AddRef made under the lock.
  support->Release();
  return hr;
}

}  // namespace zt::mapi
