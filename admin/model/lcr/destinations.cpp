/*
 * Reads and writes the fields of one destination and limits how many destinations a table takes.
 * Text goes out through GetText and comes in through PutText, which cuts and checks a value before
 * it touches the record. The setters change only the object's own record_, not the table.
 */
#include "admin/model/lcr/destinations.h"

#include <cstring>

#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"

namespace zt::admin {

void Destination::Clear(LcrDestination* dest) {
  ztxdr::SetFieldText(dest->type, "FAX");
  dest->external = 1;
}

HRESULT Destination::get_Index(INT* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = index_;
  return S_OK;
}

HRESULT Destination::put_Index(INT newVal) {
  index_ = newVal;
  return S_OK;
}

template <size_t N>
HRESULT Destination::PutText(char (&field)[N], BSTR value, char separator, const char* what) {
  HRESULT hr = Check();
  if (FAILED(hr)) return hr;
  // Building the value in a zeroed local buffer leaves the field as it was when the value is
  // refused. The copy of all N bytes below also wipes the tail of a longer old text.
  char text[N] = {};
  zt::com::BstrToAnsiField(value, text, N);
  // A separator of '\0', as put_Comment passes, turns this check off.
  if (separator && std::memchr(text, separator, N))
    return Fail(Class(), E_INVALIDARG, "The %s may not contain '%c'", what, separator);
  std::memcpy(field, text, N);
  return S_OK;
}

HRESULT Destination::get_Type(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Type", hr);
  return hr = GetText(record_.type, pVal);
}
HRESULT Destination::put_Type(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Type", hr);
  return hr = PutText(record_.type, newVal, ':', "address type");
}
HRESULT Destination::get_Prefix(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Prefix", hr);
  return hr = GetText(record_.prefix, pVal);
}
HRESULT Destination::put_Prefix(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Prefix", hr);
  return hr = PutText(record_.prefix, newVal, ',', "prefix");
}
HRESULT Destination::get_Comment(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Comment", hr);
  return hr = GetText(record_.comment, pVal);
}
HRESULT Destination::put_Comment(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Comment", hr);
  return hr = PutText(record_.comment, newVal, '\0', "comment");
}

HRESULT Destination::get_External(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_External", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  *pVal = record_.external;
  return hr;
}

HRESULT Destination::put_External(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_External", hr);
  if (FAILED(hr = Check())) return hr;
  record_.external = newVal;
  return hr;
}

HRESULT Destinations::CheckAppend() {
  int count = 0;
  // The limit holds for the whole table, so the destinations of all zones are added up. At
  // kMaxDestinations - 1 there is still room for one more.
  for (int z = kFirstZone; z <= kLastZone; ++z)
    count += static_cast<int>(table_->Entry(z).destinations.size());
  if (count >= kMaxDestinations)
    return Fail(Class(), E_INVALIDARG, "The table can hold at most %d destinations", kMaxDestinations);
  return S_OK;
}

}  // namespace zt::admin
