// The printer details: one printer of a printer server, its comment, type,
// paper size, split page count and filter command (the command the server
// pipes the print data to; a Windows printer's name). The main window opens
// it with ("PrinterName", name) or ("New", ...), then (anything, host name
// of the printer server).
#ifndef ZT_ADMIN_GUI_ROUTING_PRINTER_DETAILS_H
#define ZT_ADMIN_GUI_ROUTING_PRINTER_DETAILS_H

#include <string>

#include "admin/gui/shell/details_protocol.h"
#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/up_down.h"

namespace zt::admin::gui {

inline constexpr int kPrinterNameChars = 10;
inline constexpr int kPrinterCommentChars = 30;
inline constexpr int kSplitPageChars = 3;
inline constexpr int kFilterCommandChars = 80;
inline constexpr int kSplitPageLow = 0;
inline constexpr int kSplitPageHigh = 999;

class frmPrinterDetails : public DetailsProtocolForm {
 public:
  frmPrinterDetails();

  zt::ui::Frame* fraPrinter = nullptr;
  zt::ui::Label* lblPrinterName = nullptr;
  zt::ui::TextBox* edtPrinterName = nullptr;
  zt::ui::Frame* fraGeneralData = nullptr;
  zt::ui::Label* lblComment = nullptr;
  zt::ui::TextBox* edtComment = nullptr;
  zt::ui::Label* lblPrinterType = nullptr;
  zt::ui::ComboBox* cboPrinterType = nullptr;
  zt::ui::Label* lblPaperSize = nullptr;
  zt::ui::ComboBox* cboPaperSize = nullptr;
  zt::ui::Label* lblSplitPage = nullptr;
  zt::ui::TextBox* edtSplitPage = nullptr;
  zt::ui::UpDown* updSplitPage = nullptr;
  zt::ui::Label* lblFilterCommand = nullptr;
  zt::ui::TextBox* edtFilterCommand = nullptr;

  void PRINTERTYPEComboFill();
  void PAPERSIZEComboFill();
  // A Windows printer has neither paper size nor split page.
  void ArrangePrinterTypeFields();

 protected:
  void Design() override;

  void InitFieldLimits() override;
  bool ClearFields() override;
  bool DataRead() override;
  bool DataWrite() override;
  bool ValidateFields() override;
  void CTRLSetFocus() override;
  void ApplyCapabilities() override { ArrangePrinterTypeFields(); }
  bool FetchObject(const std::string& key) override;
  bool ObjectIsNew() override;
  void ReleaseObject() override;
  void AddObject() override;
  Parents ResolveParents() override;
  void FillCombos() override;

 private:
  zt::com::ComPtr<IPrinters> Printers();

  zt::com::ComPtr<IServer> mServer;
  zt::com::ComPtr<IPrinter> mPrinter;
};

}  // namespace zt::admin::gui

#endif
