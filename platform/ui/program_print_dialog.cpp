// The program's print dialog: the toolkit's, with the system's printers and
// printing into a PDF file. The printer it sets up goes back with the
// answer, so what the user chose there (paper, orientation, options) holds.
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "platform/ui/qt_internal.h"
#include "platform/ui/responder.h"

namespace zt::ui {

bool ShowPrintDialog(const PrintRequest& request, PrintAnswer& answer) {
  EnsureApplication();
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setCopyCount(request.copies);
  QWidget* owner = WidgetOfHandle(request.owner);
  QPrintDialog dialog(printer.get(), owner ? owner->window() : nullptr);
  QAbstractPrintDialog::PrintDialogOptions options =
      QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize;
  if (request.page_range) {
    options |= QAbstractPrintDialog::PrintPageRange;
    dialog.setMinMax(request.min_page, request.max_page);
    printer->setFromTo(request.from_page, request.to_page);
  }
  dialog.setOptions(options);
  if (dialog.exec() != QDialog::Accepted) return false;
  answer.copies = printer->copyCount();
  answer.range_chosen = request.page_range && printer->printRange() == QPrinter::PageRange;
  if (answer.range_chosen) {
    answer.from_page = printer->fromPage();
    answer.to_page = printer->toPage();
  }
  if (printer->outputFormat() == QPrinter::PdfFormat) answer.pdf_path = S(printer->outputFileName());
  else answer.printer = S(printer->printerName());
  answer.device = printer;
  return true;
}

}  // namespace zt::ui
