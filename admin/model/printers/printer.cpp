/*
 * Serves one printer record that the object holds by value. Load stores the root and fills the
 * record from the master, the getters and setters work on that copy alone, and a changed field
 * reaches the master only through Save. Save and Delete also drop this thread's kept printer list,
 * so views made later in the same pass read it again.
 */
#include "admin/model/printers/printer.h"

#include <climits>
#include <cstring>
#include <string>

#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"

namespace zt::admin {

HRESULT Printer::get_PrinterName(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_PrinterName", hr);
  return hr = GetText(record_.name, pVal);
}

HRESULT Printer::get_Comment(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Comment", hr);
  return hr = GetText(record_.comment, pVal);
}

HRESULT Printer::put_Comment(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Comment", hr);
  return hr = PutText(record_.comment, newVal);
}

HRESULT Printer::get_FilterCommand(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_FilterCommand", hr);
  return hr = GetText(record_.filter, pVal);
}

HRESULT Printer::put_FilterCommand(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_FilterCommand", hr);
  return hr = PutText(record_.filter, newVal);
}

// The numeric setters share this check. Both bounds are themselves allowed, and a refused value
// leaves the field as it was.
HRESULT Printer::PutShort(const char* member, short* field, SHORT value, SHORT lowest, SHORT highest,
                          const char* text) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(member, hr);
  if (FAILED(hr = Check())) return hr;
  if (value < lowest || value > highest) return hr = Fail(Class(), E_INVALIDARG, "%s", text);
  *field = value;
  return hr;
}

HRESULT Printer::get_PrinterType(SHORT* pVal) {
  return GetValue<SHORT>("get_PrinterType", record_.type, pVal);
}

HRESULT Printer::put_PrinterType(SHORT newVal) {
  return PutShort("put_PrinterType", &record_.type, newVal, ztPT_ASCII, ztPT_WINDOWS,
                  "PrinterType out of range");
}

HRESULT Printer::get_PaperSize(SHORT* pVal) {
  return GetValue<SHORT>("get_PaperSize", record_.paper_size, pVal);
}

HRESULT Printer::put_PaperSize(SHORT newVal) {
  return PutShort("put_PaperSize", &record_.paper_size, newVal, ztPST_A4, ztPST_LETTER,
                  "PaperSize out of range");
}

HRESULT Printer::get_SplitPage(SHORT* pVal) {
  return GetValue<SHORT>("get_SplitPage", record_.split_page, pVal);
}

// Any page number is taken.
HRESULT Printer::put_SplitPage(SHORT newVal) {
  // Every SHORT lies within these bounds, so the refusal is never reached and its text may be
  // null.
  return PutShort("put_SplitPage", &record_.split_page, newVal, SHRT_MIN, SHRT_MAX, nullptr);
}

HRESULT Printer::get_IsNew(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsNew", hr);
  return hr = GetIsNew(pVal);
}

HRESULT Printer::Load(BSTR Key, BSTR Host, IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Load", hr);
  if (!adm_.HandedOver()) adm_.Hold(pAdm);  // a second Load keeps the first root
  a_userid name;
  SetKeyField(name, Key);
  // Holding a null root counts as handing over none, so a first Load without a root ends here.
  if (!adm_.HandedOver()) return hr = FailNotConnected(Class());
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &client))) return hr;
  PrinterReads::Answer held;
  o_printer* found = &held.record;
  // A view may have read this record ahead under the same root and key, which saves a call.
  // Otherwise the master is asked for this one printer. Either way found points at the record that
  // is copied below.
  if (!PrinterReads::Take(adm_.Get(), ReadKey(name), &held)) {
    if (!(found = o_get_printer_1(&name, client))) return hr = FailRpcCall(Class(), client, "o_get_printer_1");
  } else if (held.failure) {
    // The read made ahead for this key had failed, and its failure is reported here instead of
    // asking again.
    return hr = FailRpcCall(Class(), *held.failure);
  }
  // The whole record is replaced, so a second Load discards field changes that were not saved.
  record_ = *found;
  if (found->name[0] == '\0') {
    // The master has no such printer: a new one under the key, on this host.
    std::memcpy(record_.name, name, sizeof name);
    // Without a Host the field stays as the master's answer left it.
    if (Host) SetKeyField(record_.host, Host);
    is_new_ = TRUE;
  } else {
    is_new_ = FALSE;
  }
  return hr;
}

HRESULT Printer::Save(IAdministrator*) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Save", hr);
  // Dropped before the write and whatever its outcome, so no later view on this thread is built
  // from the list as it stood before.
  ForgetPassPrinterList();
  return hr = SaveRecord(&record_, o_put_printer_1, "o_put_printer_1");
}

HRESULT Printer::Delete(IAdministrator*) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Delete", hr);
  ForgetPassPrinterList();
  return hr = DeleteRecord(record_.name, o_del_printer_1, "o_del_printer_1");
}

// A new Server of the record's host on every call.
HRESULT Printer::get_Server(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Server", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  zt::com::ComPtr<IServers> servers;
  if (FAILED(hr = adm_.Get()->get_Servers(servers.Put()))) return hr;
  // The record keeps its host as a fixed ANSI field, while the servers collection takes its key as
  // a BSTR, which has to be freed after the lookup.
  BSTR host = zt::com::AnsiToBstr(ztxdr::FieldText(record_.host));
  if (!host) return hr = FailOutOfMemory();
  hr = servers->get_Item(host, pVal);
  SysFreeString(host);
  return hr;
}

}  // namespace zt::admin
