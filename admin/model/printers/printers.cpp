/*
 * Finds, saves and deletes the printers of one server, and builds the view of them. The collection
 * keeps no list: each call works through the printer's own Load, Save or Delete. The view takes
 * the master's whole list, shared within a pass over the servers, picks the entries of its
 * server's host, gathers their records together and then lets each printer load itself from what
 * was gathered. Create has to come first on the collection, since it stores the server whose host
 * the other steps use.
 */
#include "admin/model/printers/printers.h"

#include <strings.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/servers_pass.h"
#include "admin/model/printers/printer.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

thread_local PassValue<MasterPrinters> pass_printers;

}  // namespace

HRESULT PassPrinterList(const CoClassInfo& cls, IAdministrator* adm, RpcClient* master,
                        std::shared_ptr<const MasterPrinters>* printers) {
  // Hits only inside a running pass and for the same root. The level is 0 here and in Keep below,
  // so it never tells two lists apart.
  if ((*printers = pass_printers.Find(adm, 0))) return S_OK;
  a_get_printer_ll_o* list = o_get_printer_ll_1(nullptr, master);
  if (!list) return FailRpcCall(cls, master, "o_get_printer_ll_1");
  auto read = std::make_shared<MasterPrinters>();
  // The entries are copied out because xdr_free below releases the nodes.
  for (o_printer_node* node = list->list; node; node = node->next) read->entries.push_back(node->printer);
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_printer_ll_o), reinterpret_cast<char*>(list));
  read->names = ListStandIns(read->entries, [](const o_printer& printer) -> const auto& { return printer.name; });
  // Outside a pass Keep stores nothing, and the caller then becomes the only owner of the list.
  pass_printers.Keep(adm, 0, read);
  *printers = std::move(read);
  return S_OK;
}

// The kept list is per thread, so other threads keep theirs. A view still building from the
// dropped list holds it through its own shared pointer.
void ForgetPassPrinterList() { pass_printers.Forget(); }

HRESULT Printers::Create(IAdministrator* pAdm, IServer* pServer) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  if (!pServer) return hr = E_POINTER;
  adm_.Hold(pAdm);
  HoldParent(pServer);
  server_ = pServer;
  return hr;
}

// A printer made here belongs to this server's host until the master says
// otherwise.
HRESULT Printers::get_Item(BSTR Key, IPrinter** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  return hr = ItemByKey(Key, "PrnKeyShort", CoClassId::Printer,
                        [this](IPrinter* printer, BSTR key) {
                          BSTR host = nullptr;
                          // SysFreeString accepts null, so a failed get_HostName can fall through
                          // to the common exit.
                          HRESULT step = server_->get_HostName(&host);
                          if (SUCCEEDED(step)) step = printer->Load(key, host, adm_.Get());
                          SysFreeString(host);
                          return step;
                        },
                        pVal);
}

HRESULT Printers::Add(IPrinter* Printer) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Add", hr);
  // Adding is just saving the printer on the master; a view made earlier does not gain it.
  return hr = WithItem(Printer, "Add", [this](IPrinter* printer) { return printer->Save(adm_.Get()); });
}

HRESULT Printers::Remove(IPrinter* Printer) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Remove", hr);
  return hr = WithItem(Printer, "Remove", [this](IPrinter* printer) { return printer->Delete(adm_.Get()); });
}

HRESULT Printers::get_CreateView(IPrintersView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  return hr = NewView(CoClassId::PrintersView,
                      [this](IPrintersView* view) { return view->Create(adm_.Get(), this); }, pVal);
}

HRESULT Printers::get_Server(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Server", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check(server_ != nullptr))) return hr;
  // server_ is not counted, so the caller's reference has to be added here.
  server_->AddRef();
  *pVal = server_;
  return hr;
}

HRESULT Printers::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  return hr = NewEnum(&Printers::get_CreateView, pVal);
}

// ------------------------------------------------------------------ view

HRESULT PrintersView::Create(IAdministrator* pAdm, IPrinters* pPrinters) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  if (FAILED(hr = Attach(pAdm, pPrinters))) return hr;
  if (!pPrinters) return hr = E_POINTER;
  zt::com::ComPtr<IServer> server;
  if (FAILED(hr = pPrinters->get_Server(server.Put()))) return hr;
  BSTR host_name = nullptr;
  if (FAILED(hr = server->get_HostName(&host_name))) return hr;
  // The ANSI copy is for comparing with the records, while host_name itself is passed to each Load
  // and so is freed only on the way out.
  const std::string host = zt::com::BstrToAnsi(host_name);
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), pAdm, &client))) {
    SysFreeString(host_name);
    return hr;
  }
  std::shared_ptr<const MasterPrinters> list;
  if (FAILED(hr = PassPrinterList(Class(), pAdm, client, &list))) {
    SysFreeString(host_name);
    return hr;
  }
  // The key type is an array, which a vector cannot hold as its element, hence the wrapper.
  struct Name {
    a_userid text;
  };
  // A printer record has one form: an entry whose name is its key and unique
  // stands in for the read of it.
  PrinterReads records(pAdm, false);
  std::vector<std::string> keys;
  std::vector<Name> names;
  for (const o_printer& printer : list->entries) {
    // Host names are compared without regard to case: a record naming "PRN1" belongs to server
    // "prn1". The loop below makes the same test, so the records gathered are those of the
    // printers loaded.
    if (strcasecmp(ztxdr::FieldText(printer.host).c_str(), host.c_str()) != 0) continue;
    BSTR key = zt::com::AnsiToBstr(ztxdr::FieldText(printer.name));
    Name name;
    SetKeyField(name.text, key);  // as the printer's load makes its key
    SysFreeString(key);
    // An entry that can stand in is kept as the answer to its own read. The rest are queued, with
    // names and keys filled in step so that the same index means the same printer in both.
    if (list->names.StandsIn(true, name.text, printer.name)) {
      records.Keep(ReadKey(name.text), PrinterReads::Answer{printer, std::nullopt});
      continue;
    }
    names.push_back(name);
    keys.push_back(ReadKey(name.text));
  }
  // No result is tested here: a printer whose record is not in hand asks the master in its own
  // Load, and a failure kept for it is reported there.
  records.ReadTogether<Name, o_printer>(client, o_get_printer_1_number, "o_get_printer_1", ztxdr::Proc(xdr_a_userid),
                                        ztxdr::Proc(xdr_o_printer), keys, names,
                                        [](const o_printer& record) { return record; });
  for (const o_printer& printer : list->entries) {
    // The first failure ends the loop and becomes the result of Create.
    if (FAILED(hr)) break;
    if (strcasecmp(ztxdr::FieldText(printer.host).c_str(), host.c_str()) != 0) continue;
    BSTR key = zt::com::AnsiToBstr(ztxdr::FieldText(printer.name));
    if (!key) {
      hr = FailOutOfMemory();
      break;
    }
    // Load looks for the gathered record by root and key, so records has to stay in scope until
    // this loop is done.
    hr = AppendItem(CoClassOf(CoClassId::Printer),
                    [&](IPrinter* printer) { return printer->Load(key, host_name, pAdm); });
    SysFreeString(key);
  }
  cursor_.cursor = 0;
  SysFreeString(host_name);
  return hr;
}

HRESULT PrintersView::get_Server(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Server", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  return hr = collection_->get_Server(pVal);
}

}  // namespace zt::admin
