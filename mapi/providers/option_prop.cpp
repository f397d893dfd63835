// COptionProp: a recipient's send options with the send time as the
// server's date and time texts, converted by the server both ways.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/stubs/value_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/prop_forward.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/provider_errors.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/send_options.h"
#include "mapi/providers/trace_aids.h"
#include "platform/mapi/param_check.h"

namespace {

// The server's time text: the date in its first 8 characters, the time
// from the ninth on.
constexpr size_t kDateChars = 8;


HRESULT NetworkFailure(CSession* pSession, const char* procedure) {
  TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(pSession->m_pClient, procedure).c_str());
  return MAPI_E_NETWORK_ERROR;
}

// The text of a value read with GetProps, empty when it is missing.
const char* TextOf(const SPropValue& value, ULONG tag) { return value.ulPropTag == tag ? value.Value.lpszA : ""; }

}  // namespace

COptionProp::COptionProp(HINSTANCE hInstance, LPMAPIPROP lpSource, CSession* pSession)
    : m_lpSource(lpSource), m_hInstance(hInstance), m_pSession(pSession) {
  TRACE_CTOR("COptionProp");
  m_lpSource->AddRef();
  m_pSession->AddRef();
}

COptionProp::~COptionProp() {
  TRACE_DTOR("COptionProp");
  if (m_lpPropData) m_lpPropData->Release();
  m_lpSource->Release();
  m_pSession->Release();
}

// Fills the store in three steps: a copy of the source's properties, then the send time turned
// into two texts with the server's help, then those texts and the retry count's text set on top.
// SaveChanges reads these three texts back.
HRESULT COptionProp::Init() {
  HRESULT hr = S_OK;
  TRACE_FUNC("COptionProp::Init", &hr);
  std::lock_guard<std::mutex> hold(m_cs);
  SuspendPropTrace();
  LPSPropValue read = nullptr;
  // read is declared outside the lambda so that every return passes the free and ResumePropTrace
  // below.
  hr = [&]() -> HRESULT {
    HRESULT step = CreateMyPropData(&m_lpPropData);
    if (FAILED(step)) {
      TracePrintf(__FILE__, __LINE__, 0, "CreateIProp() failed, hResult = %lx\n", Hr32(step));
      return step;
    }
    m_lpPropData->AddRef();
    // Into the store, which is all this object holds: the copy never calls
    // back into an object whose count is still 0.
    step = m_lpSource->CopyTo(0, nullptr, nullptr, 0, nullptr, &IID_IMAPIProp, static_cast<IMAPIProp*>(m_lpPropData),
                              0, nullptr);
    if (FAILED(step)) {
      TracePrintf(__FILE__, __LINE__, 0, "CopyTo() failed, hResult = %lx\n", Hr32(step));
      return step;
    }
    SizedSPropTagArray(2, wanted) = {2, {PR_ZT_SEND_TIME, PR_ZT_RETRY_COUNT}};
    ULONG count = 0;
    step = m_lpSource->GetProps(reinterpret_cast<LPSPropTagArray>(&wanted), 0, &count, &read);
    if (FAILED(step)) {
      TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx\n", Hr32(step));
      return step;
    }
    // Sixteen bytes hold any 32-bit number: -2147483648 needs 12 with its terminator.
    char retry[16];
    std::snprintf(retry, sizeof retry, "%d",
                  static_cast<int>(read[1].ulPropTag == PR_ZT_RETRY_COUNT ? read[1].Value.l : kDefaultRetryCount));
    std::string date, time;
    // A missing or zero send time means none is set: both texts stay empty and the server is not
    // asked.
    if (read[0].ulPropTag == PR_ZT_SEND_TIME && read[0].Value.l != 0) {
      int32_t value = read[0].Value.l;
      const a_zeitstring_o* answer = a_zeitstring_1(&value, m_pSession->m_pClient);
      if (answer == nullptr) return NetworkFailure(m_pSession, "a_zeitstring_1");
      // A text shorter than its date part is all date.
      const std::string text = FieldText(*answer);
      // Thirteen characters give a date of 8 and a time of 5; with 8 or fewer the time stays
      // empty.
      date = text.substr(0, kDateChars);
      if (text.size() > kDateChars) time = text.substr(kDateChars);
    }
    // The texts are put over the copied properties, so the copy has to come first.
    SPropValue texts[] = {TextValue(PR_ZT_SEND_DATE_TEXT, date.c_str()), TextValue(PR_ZT_SEND_TIME_TEXT, time.c_str()),
                          TextValue(PR_ZT_RETRY_COUNT_TEXT, retry)};
    step = m_lpPropData->SetProps(3, texts, nullptr);
    if (FAILED(step)) TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(step));
    return step;
  }();
  MAPIFreeBuffer(read);
  ResumePropTrace();
  return hr;
}

// Turns the three texts back into the retry count and the send time, then commits the store.
// Nothing is set before both are read, so a bad time also leaves the retry count unchanged. The
// source object is not written here.
HRESULT COptionProp::SaveChanges(ULONG ulFlags) {
  HRESULT hr = S_OK;
  TRACE_FUNC("COptionProp::SaveChanges", &hr);
  if (FAILED(zt::mapi::CheckCall(zt::mapi::Method::IMAPIProp_SaveChanges, ulFlags))) {
    TracePrintf(__FILE__, __LINE__, 0, "%s:bad parameter!\n", "IMAPIProp_SaveChanges");
    return hr = E_INVALIDARG;
  }
  SizedSPropTagArray(3, wanted) = {3, {PR_ZT_SEND_DATE_TEXT, PR_ZT_SEND_TIME_TEXT, PR_ZT_RETRY_COUNT_TEXT}};
  ULONG count = 0;
  LPSPropValue texts = nullptr;
  if (FAILED(hr = m_lpPropData->GetProps(reinterpret_cast<LPSPropTagArray>(&wanted), 0, &count, &texts))) {
    TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  hr = [&]() -> HRESULT {
    SPropValue saved[2];
    ULONG cSaved = 0;
    // An empty retry field keeps the count the recipient has.
    long retry = 0;
    // The %c catches anything after the number: "3" and "3 " give 1 and are taken, "3x" gives 2,
    // "x" gives 0 and an empty text EOF, and in those last cases the stored count stays.
    char rest = 0;
    if (std::sscanf(TextOf(texts[2], PR_ZT_RETRY_COUNT_TEXT), "%ld %c", &retry, &rest) == 1)
      saved[cSaved++] = LongValue(PR_ZT_RETRY_COUNT, static_cast<LONG>(retry));
    const std::string joined =
        std::string(TextOf(texts[0], PR_ZT_SEND_DATE_TEXT)) + " " + TextOf(texts[1], PR_ZT_SEND_TIME_TEXT);
    LONG sendTime = 0;
    // The joining space alone makes size 1, so two empty fields skip the server and save a send
    // time of 0, which Init shows as empty again.
    if (joined.size() > 1) {
      // A text longer than the server's field is none it could read.
      a_zeitstring_o text{};
      if (joined.size() >= sizeof text) return ZT_E_BAD_TIME;
      SetFieldText(text, joined);
      const int32_t* answer = a_str2zeit_1(&text, m_pSession->m_pClient);
      if (answer == nullptr) return NetworkFailure(m_pSession, "a_str2zeit_1");
      // -1 is the server's answer for a text it cannot read as a time, while a null answer is a
      // failed call; neither changes the store.
      if (*answer == -1) return ZT_E_BAD_TIME;
      sendTime = *answer;
    }
    // Set even when 0, or clearing both fields would leave the earlier time in the store.
    saved[cSaved++] = LongValue(PR_ZT_SEND_TIME, sendTime);
    HRESULT step = m_lpPropData->SetProps(cSaved, saved, nullptr);
    if (FAILED(step)) {
      TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(step));
      return step;
    }
    return m_lpPropData->SaveChanges(ulFlags);
  }();
  MAPIFreeBuffer(texts);
  return hr;
}

HRESULT COptionProp::OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
                                  LPUNKNOWN* lppUnk) {
  HRESULT hr = S_OK;
  TRACE_FUNC("COptionProp::OpenProperty", &hr);
  if (FAILED(zt::mapi::CheckCall(zt::mapi::Method::IMAPIProp_OpenProperty, ulFlags, lpiid, lppUnk))) {
    TracePrintf(__FILE__, __LINE__, 0, "%s:bad parameter!\n", "IMAPIProp_OpenProperty");
    return hr = E_INVALIDARG;
  }
  // The details table is the one property built here; any other is the store's.
  if (ulPropTag != PR_DETAILS_TABLE)
    return hr = m_lpPropData->OpenProperty(ulPropTag, lpiid, ulInterfaceOptions, ulFlags, lppUnk);
  *lppUnk = nullptr;
  SetSndOptEditable(FALSE);
  LPMAPITABLE table = nullptr;
  // The out pointer was set to null first, so a failed build hands nothing back.
  if (SUCCEEDED(hr = BuildSndOptDTable(m_hInstance, &table, nullptr))) *lppUnk = table;
  return hr;
}

ZT_PROP_OBJECT_IUNKNOWN(COptionProp)

ZT_FORWARD_PROP_CALLS(COptionProp)
