// Printers: the printers of one printer server, made and found on the
// master by name; and PrintersView, the object-array view of the printers
// whose record names this server's host.
#ifndef ZT_ADMIN_MODEL_PRINTERS_PRINTERS_H
#define ZT_ADMIN_MODEL_PRINTERS_PRINTERS_H

#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/object_array_view.h"
#include "admin/model/pattern/parent_forwarding.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// The server caches the collection, so the collection keeps the server
// through reference forwarding: a client that holds the printers holds
// their server too.
class Printers final : public ParentForwarding<CollectionBase<Printers, IPrinters>> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Printers;

  HRESULT Add(IPrinter* Printer) override;
  HRESULT Remove(IPrinter* Printer) override;
  HRESULT get_Item(BSTR Key, IPrinter** pVal) override;
  HRESULT get_CreateView(IPrintersView** pVal) override;
  HRESULT Create(IAdministrator* pAdm, IServer* pServer) override;
  HRESULT get_Server(IServer** pVal) override;
  HRESULT get__NewEnum(IUnknown** pVal) override;

 private:
  IServer* server_ = nullptr;  // not counted: see the class comment
};

class PrintersView final : public ObjectArrayView<PrintersView, IPrintersView, IPrinter, IPrinters> {
 public:
  static constexpr CoClassId kClassId = CoClassId::PrintersView;

  HRESULT Create(IAdministrator* pAdm, IPrinters* pPrinters) override;
  HRESULT get_Server(IServer** pVal) override;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
