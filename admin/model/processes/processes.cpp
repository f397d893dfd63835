/*
 * Reads the process table of one host over RPC and hands its rows out as COM objects. Create aims
 * the lambda client at the server's host and loads the first table; Refresh loads a new one
 * through Reload. The table is either whole or absent: Reload discards the old one before it calls
 * the host, and the getters go through TableCheck, which turns an absent table into an error
 * rather than an empty list.
 */
#include "admin/model/processes/processes.h"

#include "admin/model/errors/labels.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/processes/process.h"
#include "admin/model/stubs/lambda_stubs.h"
#include "common/stubs/program_numbers.h"
#include "platform/com/ansi.h"

namespace zt::admin {

HRESULT Processes::Create(IAdministrator* pAdm, IServer* pServer) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.Hold(pAdm);
  HoldParent(pServer);
  server_ = pServer;
  if (!pServer) return hr = E_POINTER;
  BSTR host = nullptr;
  if (FAILED(hr = pServer->get_HostName(&host))) return hr;
  lambda_.Aim(zt::com::BstrToAnsi(host), LAMBDA_PROGRAM);
  SysFreeString(host);
  RpcClient* client;
  if (FAILED(hr = lambda_.Get(Class(), pAdm, &client))) return hr;
  return hr = Refresh();
}

HRESULT Processes::TableCheck() {
  HRESULT hr = Check();
  if (FAILED(hr)) return hr;
  if (!table_) return FailLabel(Class(), E_FAIL, "ProcRefreshFailed", "The last Refresh failed");
  return hr;
}

// Tests only Check, not TableCheck, so that a table lost to a failed refresh can be loaded again.
HRESULT Processes::Refresh() {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Refresh", hr);
  if (FAILED(hr = Check())) return hr;
  return hr = Reload();
}

HRESULT Processes::Reload() {
  RpcClient* client;
  HRESULT hr = lambda_.Get(Class(), adm_.Get(), &client);
  table_.reset();
  if (FAILED(hr)) return hr;
  l_ps_o* answer = l_ps_1(nullptr, client);
  if (!answer) {
    // The error is built from client first; Drop comes after it.
    hr = FailRpcCall(Class(), client, "l_ps_1");
    lambda_.Drop();
    return hr;
  }
  try {
    // An answer without entries gives an empty but present table, so get_Count returns 0 instead
    // of failing. If the copy throws, table_ stays absent.
    table_.emplace(answer->entries, answer->entries + answer->count);
  } catch (const std::bad_alloc&) {
    hr = Fail(Class(), E_FAIL, "malloc failed.\n");
  }
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_l_ps_o), reinterpret_cast<char*>(answer));
  return hr;
}

HRESULT Processes::get_Count(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Count", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = 0;
  if (FAILED(hr = TableCheck())) return hr;
  *pVal = static_cast<LONG>(table_->size());
  return hr;
}

HRESULT Processes::get_Item(LONG Index, IProcess** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  LONG count = 0;
  if (FAILED(hr = get_Count(&count))) return hr;
  // Index counts from 1: with 3 entries, 1 reads element 0 and 3 reads element 2, while 0 and 4
  // are refused. An empty table refuses every index.
  if (Index < 1 || Index > count)
    return hr = Fail(Class(), E_INVALIDARG, "The valid range for the Process index is 1..%ld",
                     static_cast<long>(count));
  zt::com::ComPtr<IProcess> process;
  if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Process), &process))) return hr;
  // The entry is lent for the length of Load, which copies it.
  LONG key = ProcessEntries::Register(&(*table_)[static_cast<size_t>(Index - 1)]);
  hr = process->Load(adm_.Get(), this, &key);
  // Withdrawn before hr is tested, so a failed Load leaves no key registered to a row that the
  // next Reload destroys.
  ProcessEntries::Withdraw(key);
  if (FAILED(hr)) return hr;
  *pVal = process.Detach();
  return hr;
}

HRESULT Processes::get_CreateView(IProcessesView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  if (pVal) *pVal = nullptr;
  if (FAILED(hr = TableCheck())) return hr;
  return hr = NewView(CoClassId::ProcessesView,
                      [this](IProcessesView* view) { return view->Create(adm_.Get(), this); }, pVal);
}

HRESULT Processes::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  return hr = NewEnum(&Processes::get_CreateView, pVal);
}

}  // namespace zt::admin
