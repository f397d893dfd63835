// A finished sent document as a delivery or non-delivery report: the sent
// message restored from the envelope kept with the document, the report's
// properties, the server's logo user as its sender, its recipient rows with
// the outcome, and for a failure the sent message embedded with its pages.
#include <chrono>
#include <cstring>
#include <iterator>
#include <string>

#include "common/catalog/lang.h"
#include "common/trace/trace.h"
#include "common/util/report_kind.h"
#include "mapi/providers/document_converters.h"
#include "mapi/providers/incoming_values.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/recipient_columns.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/report_values.h"
#include "mapi/providers/tnef_envelope.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/transport.h"
#include "platform/base/clock.h"
#include "platform/mapi/mapi_guids.h"

namespace {

// A status whose ReportKindClass is this value counts as delivered; a status in another class
// makes the report a non-delivery one, with the sent message embedded.
constexpr int kDeliveredClass = 4;

// What is read from the restored sent message, in this order, and deleted
// from it afterwards.
enum SentValue : ULONG {
  kSentSenderEntryId,
  kSentSenderName,
  kSentSenderEmail,
  kSentSenderAddrType,
  kSentRepresentingEntryId,
  kSentRepresentingName,
  kSentReportEntryId,
  kSentReportName,
  kSentDeliveryReportRequested,
  kSentCoverPage,
  kSentCoverId,
  kSentReadReceiptRequested,
  kSentSubject,
  // Serves both as the length of the tag array and as the number of values GetProps has to return
  // before the result is indexed.
  kSentValueCount,
};
// Laid out like MAPI's SPropTagArray, a count followed by the tags, but with a fixed length so
// that it can be a constant.
struct SentTags {
  ULONG cValues;
  ULONG aulPropTag[kSentValueCount];
};
// The tags must stand in the order of SentValue, because GetProps answers by position:
// kSentSubject is 12, so PR_SUBJECT has to be the thirteenth tag. A new value needs its place in
// both lists.
constexpr SentTags kSentTags = {
    kSentValueCount,
    {PR_SENDER_ENTRYID, PR_SENDER_NAME, PR_SENDER_EMAIL_ADDRESS, PR_SENDER_ADDRTYPE, PR_SENT_REPRESENTING_ENTRYID,
     PR_SENT_REPRESENTING_NAME, PR_REPORT_ENTRYID, PR_REPORT_NAME, PR_ORIGINATOR_DELIVERY_REPORT_REQUESTED,
     PR_ZT_COVER_PAGE, PR_ZT_COVER_ID, PR_READ_RECEIPT_REQUESTED, PR_SUBJECT}};
// MAPI's interface takes a non-const array although GetProps and DeleteProps just read it, hence
// the cast.
LPSPropTagArray SentTagArray() { return reinterpret_cast<LPSPropTagArray>(const_cast<SentTags*>(&kSentTags)); }

// GetProps keeps the slot of a property the message lacks and gives its tag the type PT_ERROR, so
// the index stays valid but the value must not be read. The array is null when no envelope could
// be restored, and then everything counts as absent.
bool Present(const LPSPropValue values, ULONG index) {
  return values != nullptr && PROP_TYPE(values[index].ulPropTag) != PT_ERROR;
}

int64_t Now() { return std::chrono::system_clock::to_time_t(ClockNow()); }

// The time a job was sent, its creation when it has none.
int64_t SentTime(const a_s_rec& rec) { return rec.delivery_time != 0 ? rec.delivery_time : rec.value1; }

}  // namespace

// Adds the recipient first and reads it back through the recipient table, so that the outcome goes
// into complete rows with whatever AddRecipient set. The lock is recursive because
// ProcessNextReport calls this while holding it.
HRESULT CXPLogon::ReportRecip(LPMESSAGE lpMessage, const a_s_rec& rec, const OneOffAddress* pDest) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::ReportRecip", &hr);
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (FAILED(hr = AddRecipient(lpMessage, pDest))) {
    TracePrintf(__FILE__, __LINE__, 0, "AddRecipient() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  LPMAPITABLE table = nullptr;
  if (FAILED(hr = lpMessage->GetRecipientTable(0, &table))) {
    TracePrintf(__FILE__, __LINE__, 0, "GeRecipientTable() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  LPSRowSet rows = nullptr;
  // Fixing the column set also fixes the column order, which is what lets the loop below address
  // the properties by kCol index instead of searching for tags.
  if (FAILED(hr = table->SetColumns(RecipientColumns(), 0))) {
    TracePrintf(__FILE__, __LINE__, 0, "SetColumns() failed, hResult = %lx\n", Hr32(hr));
  } else if (FAILED(hr = HrQueryAllRows(table, nullptr, nullptr, nullptr, 0, &rows))) {
    TracePrintf(__FILE__, __LINE__, 2, "HrQueryAllRows() failed, hResult = %lx\n", Hr32(hr));
  } else {
    const bool delivered = ReportKindClass(rec.error_status) == kDeliveredClass;
    // A job without a delivery time, such as one that failed before it got one, is reported with
    // the present time.
    const int64_t reportTime = rec.delivery_time != 0 ? rec.delivery_time : Now();
    // Copied by ModifyRecipients before the next call can change it.
    const char* text = ErrStatText(rec.error_status);
    for (ULONG r = 0; r < rows->cRows; ++r) {
      SRow& row = rows->aRow[r];
      // A row with fewer columns has no slot for the outcome, and writing by index would run past
      // its array. It stays in the set unchanged.
      if (row.cValues < kRecipientColumnCount) continue;
      row.lpProps[kColReportText] = TextValue(PR_REPORT_TEXT, text);
      row.lpProps[kColReportTime] = TimeValue(PR_REPORT_TIME, reportTime);
      row.lpProps[kColReportPages] = LongValue(PR_ZT_REPORT_PAGES, rec.pages);
      // On a failure the column keeps what the table returned, so no delivery time is claimed for
      // a document that did not arrive.
      if (delivered) row.lpProps[kColDeliverTime] = TimeValue(PR_DELIVER_TIME, rec.delivery_time);
    }
    // With flags of 0 the list replaces the message's whole recipient table, so the set must hold
    // all rows, the unchanged ones included. The cast works because SRowSet and ADRLIST share one
    // layout by MAPI's design.
    if (FAILED(hr = lpMessage->ModifyRecipients(0, reinterpret_cast<LPADRLIST>(rows))))
      TracePrintf(__FILE__, __LINE__, 0, "ModifyRecipients() failed, hResult = %lx\n", Hr32(hr));
  }
  FreeProws(rows);
  table->Release();
  return hr;
}

// Builds the sent message anew inside an attachment of the report: envelope first, then the job's
// own values over it, then pages, log and recipient. Nothing of it lasts until the caller saves
// lpReport too.
HRESULT CXPLogon::EmbedOriginal(LPMESSAGE lpReport, const a_s_rec& rec, const OneOffAddress* pDest, BOOL fHadCover,
                                const char* szSubject, LONG lNetType, const std::vector<ULONG>& pageFlags) {
  HRESULT hr = S_OK;
  ULONG number = 0;
  LPATTACH attach = nullptr;
  LPMESSAGE original = nullptr;
  // Each return inside the lambda leads to the two releases after it, whichever of the objects
  // exist by then.
  [&] {
    if (FAILED(hr = lpReport->CreateAttach(nullptr, 0, &number, &attach))) {
      TracePrintf(__FILE__, __LINE__, 0, "CreateAttach() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    // The method has to say that the attachment is a message before its data object is opened as
    // one.
    SPropValue method = LongValue(PR_ATTACH_METHOD, ATTACH_EMBEDDED_MSG);
    if (FAILED(hr = attach->SetProps(1, &method, nullptr))) {
      TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    LPUNKNOWN object = nullptr;
    // A new attachment has no data object yet, so MAPI_CREATE makes it and MAPI_MODIFY lets it be
    // written.
    if (FAILED(hr = attach->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, MAPI_CREATE | MAPI_MODIFY, &object))) {
      TracePrintf(__FILE__, __LINE__, 0, "OpenProperty() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    original = static_cast<LPMESSAGE>(object);
    // A lost envelope does not stop the report: the job's user is entered as sender instead, and
    // hr keeps its success.
    if (FAILED(DecodeTnefData(m_lpSupport, m_pSession, original, rec.faxid, A_POT_SENT)))
      AddUserAsSender(original, m_lpSupport, m_pSession, FieldText(rec.user).c_str());
    TracePrintf(__FILE__, __LINE__, 2, "NextReport export Original MessageClass=%s\n", m_szMessageClass);
    // Set after the envelope was decoded, so these values win over those it restored. The class is
    // the plain one here; the REPORT prefix belongs to the outer message.
    std::vector<SPropValue> values = {
        TextValue(PR_MESSAGE_CLASS, m_szMessageClass),
        TimeValue(PR_CREATION_TIME, rec.value1),
        TimeValue(PR_LAST_MODIFICATION_TIME, rec.value1),
    };
    // A send time of 0 means that none was set, and the property is left out rather than written
    // as a zero time.
    if (rec.send_time != 0) values.push_back(TimeValue(PR_DEFERRED_DELIVERY_TIME, rec.send_time));
    values.insert(values.end(), {
                                    TimeValue(PR_CLIENT_SUBMIT_TIME, SentTime(rec)),
                                    TimeValue(PR_MESSAGE_DELIVERY_TIME, SentTime(rec)),
                                    BooleanValue(PR_MESSAGE_RECIP_ME, false),
                                    BooleanValue(PR_MESSAGE_TO_ME, false),
                                    TextValue(PR_SUBJECT, szSubject),
                                    TextValue(PR_NORMALIZED_SUBJECT, szSubject),
                                    LongValue(PR_RECIPIENT_TYPE, MAPI_TO),
                                    TextValue(PR_DISPLAY_TO, pDest->lpszDisplayName),
                                    TextValue(PR_BODY, ""),
                                });
    if (FAILED(hr = original->SetProps(static_cast<ULONG>(values.size()), values.data(), nullptr))) {
      TracePrintf(__FILE__, __LINE__, 0, "SetPprops() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    // The pages as they were sent; a page that cannot be attached leaves
    // the others in place.
    const ULONG first = pageFlags.empty() ? 0 : pageFlags[0];
    // Kept apart from hr, so that a failure to attach pages is traced while the message is still
    // completed and saved.
    HRESULT hrPages = S_OK;
    switch (lNetType) {
      case kNetFax:
        hrPages = AttachTiff(original, rec.faxid, A_POT_SENT, fHadCover ? 1 : 0, rec.pages, pageFlags);
        break;
      case kNetTelex:
        hrPages = AttachTelex(original, rec.faxid, A_POT_SENT, rec.pages, pageFlags);
        break;
      case kNetVoice:
        hrPages = (first & A_PAGE_VOICE) ? AttachWav(original, rec.faxid, A_POT_SENT)
                                         : AttachTxt(original, rec.faxid, A_POT_SENT, rec.pages, pageFlags);
        break;
      case kNetVideo:
        hrPages = AttachAvi(original, rec.faxid, A_POT_SENT);
        break;
      case kNetSms:
        hrPages = AttachSms(original, rec.faxid, A_POT_SENT, rec.pages, pageFlags);
        break;
      default:
        break;
    }
    if (FAILED(hrPages)) TracePrintf(__FILE__, __LINE__, 0, "pages of the original: hResult = %lx\n", Hr32(hrPages));
    // Unlike missing pages, a missing log ends the embedding with an error, and the caller then
    // gives up the whole report.
    if (FAILED(hr = AttachLog(original, rec.faxid, A_POT_SENT))) {
      TracePrintf(__FILE__, __LINE__, 0, "AttachLog() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    AddRecipient(original, pDest);
    // Saved from the inside out: the message into its attachment, then the attachment into the
    // report. In the other order the attachment would be saved without the message's contents.
    if (FAILED(hr = original->SaveChanges(0))) {
      TracePrintf(__FILE__, __LINE__, 0, "SaveChanges() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    if (FAILED(hr = attach->SaveChanges(0)))
      TracePrintf(__FILE__, __LINE__, 0, "SaveChanges() failed, hResult = %lx\n", Hr32(hr));
  }();
  if (original) original->Release();
  if (attach) attach->Release();
  return hr;
}

// Handles the one sent document m_pNextReport points to and moves the pointer on. lpMessage first
// takes the restored envelope, from which the needed values are read and deleted, and is then
// turned into the report. With no document pending it returns S_OK and leaves the message
// untouched.
HRESULT CXPLogon::ProcessNextReport(LPMESSAGE lpMessage) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::ProcessNextReport", &hr);
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  SetInboundActive(TRUE);
  if (m_pNextReport == nullptr) {
    SetInboundActive(FALSE);
    return hr;
  }
  const a_s_rec& rec = *m_pNextReport;
  const BOOL fFailed = ReportKindClass(rec.error_status) != kDeliveredClass;
  LPSPropValue sent = nullptr;
  OneOffAddress* dest = nullptr;
  // A return in the lambda leaves just the lambda, so the buffers are freed and the list moves on
  // after a failure as well.
  RunGuarded("ProcessNextReport", &hr, [&] {
    BOOL fWanted = FALSE;
    BOOL fHadCover = FALSE;
    // The job's comment stands in for the subject until the envelope supplies one.
    std::string subject = FieldText(rec.comment);
    // Without an envelope nobody can be seen to have asked for a report, so fWanted stays FALSE: a
    // delivered document then gets none, a failed one still does, addressed to the session's user.
    if (FAILED(hr = DecodeTnefData(m_lpSupport, m_pSession, lpMessage, rec.faxid, A_POT_SENT))) {
      TracePrintf(__FILE__, __LINE__, 1, "DecodeTnefData() failed, hResult = %lx\n", Hr32(hr));
      if (FAILED(hr = AddUserAsRcvd(lpMessage, m_lpSupport, m_pSession, m_pSession->m_szUser))) {
        TracePrintf(__FILE__, __LINE__, 0, "AddUserAsRcvd() failed, hResult = %lx\n", Hr32(hr));
        return;
      }
    } else {
      ULONG count = 0;
      // Missing properties still count as success for GetProps, so the count is checked as well:
      // the code below indexes up to kSentSubject and needs all thirteen slots.
      if (FAILED(hr = lpMessage->GetProps(SentTagArray(), 0, &count, &sent)) || count != kSentValueCount) {
        if (SUCCEEDED(hr)) hr = MAPI_E_CALL_FAILED;
        TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx\n", Hr32(hr));
        return;
      }
      fWanted = (Present(sent, kSentDeliveryReportRequested) && sent[kSentDeliveryReportRequested].Value.b) ||
                (Present(sent, kSentReadReceiptRequested) && sent[kSentReadReceiptRequested].Value.b);
      // A cover page number counts when it is not 0, a cover id by merely being there.
      fHadCover = (Present(sent, kSentCoverPage) && sent[kSentCoverPage].Value.l != 0) || Present(sent, kSentCoverId);
      TracePrintf(__FILE__, __LINE__, 2, "HadCover = %d\n", static_cast<int>(fHadCover));
      if (Present(sent, kSentSubject)) subject = sent[kSentSubject].Value.lpszA;
      // The report is built in this same message, so the old sender, requests and subject must go
      // or they would show up in it. The values in sent are separate memory and remain usable.
      if (FAILED(hr = lpMessage->DeleteProps(SentTagArray(), nullptr))) {
        TracePrintf(__FILE__, __LINE__, 0, "DeleteProps() failed, hResult = %lx\n", Hr32(hr));
        return;
      }
    }
    // A failure is reported whether or not it was asked for, a delivery when a delivery report or
    // a read receipt was requested. Otherwise the message is not saved here and the document is
    // just marked.
    if (fFailed || fWanted) {
      std::vector<ULONG> pageFlags;
      if (FAILED(hr = ReadPageInfo(A_POT_SENT, rec.faxid, &pageFlags))) return;
      const LONG netType = ReportKindFromFlags(pageFlags.empty() ? 0 : pageFlags[0], static_cast<ULONG>(rec.status));
      if (FAILED(hr = MyCreateOneOff(netType, FieldText(rec.number).c_str(), m_lpSupport, m_pSession, &dest))) {
        TracePrintf(__FILE__, __LINE__, 0, "MyCreateOneOff() failed, hResult = %lx\n", Hr32(hr));
        return;
      }
      // With the class IPM.Note a failure becomes REPORT.IPM.Note.NDR and a delivery
      // REPORT.IPM.Note.DR.
      const std::string messageClass = std::string("REPORT.") + m_szMessageClass + (fFailed ? ".NDR" : ".DR");
      const std::string reportSubject = std::string(LS(fFailed ? "FaxDeliveryError" : "FaxDelivered")) + " " + subject;
      std::vector<SPropValue> values;
      // The sent message's sender becomes the one the report is received for. Source and target
      // have the same property type, so changing the tag is enough.
      const struct {
        ULONG tag;
        SentValue from;
      } kept[] = {{PR_RCVD_REPRESENTING_NAME, kSentSenderName},
                  {PR_RCVD_REPRESENTING_ENTRYID, kSentSenderEntryId},
                  {PR_REPORT_ENTRYID, kSentReportEntryId},
                  {PR_REPORT_NAME, kSentReportName}};
      for (const auto& k : kept) {
        if (!Present(sent, k.from)) continue;
        // Copies the pointer, not the text or entry id behind it, so sent must stay allocated
        // until SetProps has run.
        SPropValue value = sent[k.from];
        value.ulPropTag = k.tag;
        values.push_back(value);
      }
      values.insert(values.end(), {
                                      TextValue(PR_MESSAGE_CLASS, messageClass.c_str()),
                                      TextValue(PR_SUBJECT, reportSubject.c_str()),
                                      TextValue(PR_NORMALIZED_SUBJECT, reportSubject.c_str()),
                                      TimeValue(PR_CLIENT_SUBMIT_TIME, Now()),
                                      TimeValue(PR_MESSAGE_DELIVERY_TIME, Now()),
                                      TimeValue(PR_ORIGINAL_DELIVERY_TIME, SentTime(rec)),
                                      TimeValue(PR_ORIGINAL_SUBMIT_TIME, rec.value1),
                                      TextValue(PR_ORIGINAL_SUBJECT, subject.c_str()),
                                      TextValue(PR_ORIGINAL_DISPLAY_TO, dest->lpszDisplayName),
                                  });
      TracePrintf(__FILE__, __LINE__, 2, "NextReport MessageClass=%s\n", messageClass.c_str());
      if (FAILED(hr = lpMessage->SetProps(static_cast<ULONG>(values.size()), values.data(), nullptr))) {
        TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(hr));
        return;
      }
      // Has to follow DeleteProps, which would otherwise remove this sender again.
      if (FAILED(hr = AddUserAsSender(lpMessage, m_lpSupport, m_pSession, m_pSession->LogoId().c_str()))) {
        TracePrintf(__FILE__, __LINE__, 0, "AddUserAsSender() failed, hResult = %lx\n", Hr32(hr));
        return;
      }
      if (fFailed &&
          FAILED(hr = EmbedOriginal(lpMessage, rec, dest, fHadCover, subject.c_str(), netType, pageFlags)))
        return;
      if (FAILED(hr = ReportRecip(lpMessage, rec, dest))) {
        TracePrintf(__FILE__, __LINE__, 0, "ReportRecip() failed, hResult = %lx\n", Hr32(hr));
        return;
      }
      // An error before this point leaves the report unsaved.
      if (FAILED(hr = lpMessage->SaveChanges(0))) {
        TracePrintf(__FILE__, __LINE__, 0, "SaveChanges() failed, hResult = %lx\n", Hr32(hr));
        return;
      }
    }
    // Reached when the report is saved or none was due. After an earlier error the document is
    // neither marked nor deleted.
    hr = MarkDocument(A_POT_SENT, rec.faxid);
    if (m_fOutgoingDelete) DeleteDocument(A_POT_SENT, rec.faxid);
  });
  MAPIFreeBuffer(dest);
  MAPIFreeBuffer(sent);
  // Moves on even when this document failed, so that it does not hold up those behind it. With
  // three entries, the step from index 2 lands on the end and ends the list with null.
  const a_s_rec* next = m_pNextReport + 1;
  m_pNextReport = next < m_sentList.data() + m_sentList.size() ? next : nullptr;
  if (m_pNextReport == nullptr && m_pSession->GetAlphaVersion() < kMarkByStatusVersion) m_pSession->ForceBiff();
  SetInboundActive(FALSE);
  return hr;
}
