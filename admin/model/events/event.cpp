/*
 * Fetches one event log record from a host and serves its fields from a copy. Load comes first: it
 * gets a client key from the Events collection, resolves it to an RPC client and reads the record
 * by number. The getters then only convert fields of record_, without another call to the host.
 */
#include "admin/model/events/event.h"

#include "admin/model/pattern/member_trace.h"
#include "admin/model/stubs/lambda_stubs.h"
#include "admin/model/support/time_to_date.h"

namespace zt::admin {

HRESULT Event::Load(LONG Index, IAdministrator* pAdm, IEvents* pEvents) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Load", hr);
  adm_.Hold(pAdm);
  events_ = pEvents;
  // Cleared before the checks, so a Load that fails leaves empty fields, not those of an earlier
  // record.
  record_ = l_event_rec{};
  if (!pEvents) return hr = FailNotConnected(Class());
  LONG key = 0;
  if (FAILED(hr = pEvents->GetClient(&key))) return hr;
  // The collection hands out a key, not a pointer; a key that no longer resolves is reported as
  // not logged on.
  RpcClient* client = ClientHandles::Resolve(key);
  if (!client) return hr = FailNotLoggedOn(Class());
  int32_t number = Index;
  const l_event_rec* found = l_get_rec_1(&number, client);
  if (!found) return hr = FailRpcCall(Class(), client, "l_get_rec_1");
  record_ = *found;
  return hr;
}

HRESULT Event::get_OriginatorID(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_OriginatorID", hr);
  return hr = GetText(record_.originator_id, pVal);
}

HRESULT Event::get_MessageText(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_MessageText", hr);
  return hr = GetText(record_.message_text, pVal);
}

// The type and severity carry the low 16 bits of their fields.
HRESULT Event::get_OriginatorType(SHORT* pVal) {
  // A field of 65538 (0x10002), for example, reads as 2.
  return GetValue("get_OriginatorType", static_cast<SHORT>(record_.originator_type), pVal);
}

HRESULT Event::get_Severity(SHORT* pVal) {
  return GetValue("get_Severity", static_cast<SHORT>(record_.severity), pVal);
}

HRESULT Event::get_MessageClass(LONG* pVal) {
  return GetValue("get_MessageClass", static_cast<LONG>(record_.message_class), pVal);
}

HRESULT Event::get_Time(DATE* pVal) {
  return GetValue("get_Time", TimeToDate(record_.time, 1), pVal);
}

}  // namespace zt::admin
