// Printer: one printer record of the master, keyed by the printer's name
// and naming the host of the printer server that drives it. It keeps no
// reference to its collection: its Server is looked up by that host.
#ifndef ZT_ADMIN_MODEL_PRINTERS_PRINTER_H
#define ZT_ADMIN_MODEL_PRINTERS_PRINTER_H

#include <memory>
#include <vector>

#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/pattern/item_base.h"
#include "admin/model/pattern/list_stand_ins.h"
#include "admin/model/pattern/reads_in_hand.h"
#include "common/xdr/install_records.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// A printers view reads its printers' records together before they load.
using PrinterReads = ReadsInHand<o_printer>;

class Printer final : public ItemBase<Printer, IPrinter> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Printer;

  HRESULT get_PrinterName(BSTR* pVal) override;
  HRESULT get_Comment(BSTR* pVal) override;
  HRESULT put_Comment(BSTR newVal) override;
  HRESULT get_PrinterType(SHORT* pVal) override;
  HRESULT put_PrinterType(SHORT newVal) override;
  HRESULT get_FilterCommand(BSTR* pVal) override;
  HRESULT put_FilterCommand(BSTR newVal) override;
  HRESULT get_PaperSize(SHORT* pVal) override;
  HRESULT put_PaperSize(SHORT newVal) override;
  HRESULT get_SplitPage(SHORT* pVal) override;
  HRESULT put_SplitPage(SHORT newVal) override;
  HRESULT Load(BSTR Key, BSTR Host, IAdministrator* pAdm) override;
  HRESULT Save(IAdministrator* pAdm) override;
  HRESULT Delete(IAdministrator* pAdm) override;
  HRESULT get_IsNew(LONG* pVal) override;
  HRESULT get_Server(IServer** pVal) override;

 private:
  // Stores value when it lies in lowest..highest, else E_INVALIDARG with text.
  HRESULT PutShort(const char* member, short* field, SHORT value, SHORT lowest, SHORT highest,
                   const char* text);

  o_printer record_{};
};

struct MasterPrinters {
  std::vector<o_printer> entries;
  ListStandIns names;  // of the entries
};

// The master's printer list for a printers view: during a pass over the
// servers (servers_pass.h) the one read first in the pass, else read now;
// a printer written through the model has the pass read it again.
HRESULT PassPrinterList(const CoClassInfo& cls, IAdministrator* adm, RpcClient* master,
                        std::shared_ptr<const MasterPrinters>* printers);
void ForgetPassPrinterList();

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
