/*
 * Serves the properties of one rate from the object's own record copy, and limits how many rates a
 * zone may hold. The day and time properties funnel into GetDay, PutDay, GetTime and PutTime,
 * which run Check before they touch the record; no setter here writes to the zone's table.
 */
#include "admin/model/lcr/rates.h"

namespace zt::admin {

HRESULT Rate::get_Index(INT* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Index", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  *pVal = index_;
  return hr;
}

HRESULT Rate::put_Index(INT newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Index", hr);
  if (FAILED(hr = Check())) return hr;
  index_ = newVal;
  return hr;
}

HRESULT Rate::GetDay(int day, LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Day", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  *pVal = record_.days[day];
  return hr;
}

HRESULT Rate::PutDay(int day, LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Day", hr);
  if (FAILED(hr = Check())) return hr;
  record_.days[day] = newVal;
  return hr;
}

HRESULT Rate::GetTime(uint16_t value, SHORT* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Time", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  *pVal = static_cast<SHORT>(value);
  return hr;
}

// The caller works out ok beforehand, yet a failed Check wins over E_INVALIDARG.
HRESULT Rate::PutTime(uint16_t* field, SHORT value, bool ok) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Time", hr);
  if (FAILED(hr = Check())) return hr;
  if (!ok) return hr = E_INVALIDARG;
  *field = static_cast<uint16_t>(value);
  return hr;
}

HRESULT Rate::put_StartHour(SHORT v) { return PutTime(&record_.start_hour, v, v >= 0 && v <= 23); }
HRESULT Rate::put_StartMinute(SHORT v) { return PutTime(&record_.start_minute, v, v >= 0 && v <= 59); }
// Hour 24 is taken only as 24:00. Going from 22:30 to 24:00 needs put_StopMinute(0) first, as 24
// is refused while the minute is 30.
HRESULT Rate::put_StopHour(SHORT v) {
  return PutTime(&record_.stop_hour, v, v >= 0 && (v < 24 || (v == 24 && record_.stop_minute == 0)));
}
HRESULT Rate::put_StopMinute(SHORT v) {
  return PutTime(&record_.stop_minute, v, v >= 0 && v <= 59 && (record_.stop_hour != 24 || v == 0));
}

HRESULT Rates::CheckAppend() {
  const int zone = ZoneNumber();
  const int max = MaxRates(zone);
  // Counted before the new rate is added, so a zone already at max is refused.
  if (static_cast<int>(entry_->rates.size()) >= max)
    return Fail(Class(), E_INVALIDARG, "Zone %d can hold at most %d rates", zone, max);
  return S_OK;
}

}  // namespace zt::admin
