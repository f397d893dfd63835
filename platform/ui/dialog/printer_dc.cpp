// Printer contexts and their jobs: each page is drawn in a raster of the
// printable area at the context's resolution and goes to the toolkit's
// printer through its painter at EndPage. A PDF goes to a file of our own
// making (a temporary name, made exclusively, owner-only) that takes the
// chosen name at EndDoc.
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/ui/dialog/printer_dc.h"
#include "platform/ui/dialog/printer_internal.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace dlg {

class PrinterJob {
 public:
  explicit PrinterJob(std::shared_ptr<QPrinter> printer) : printer_(std::move(printer)) {
    printer_->setResolution(kPrinterDpi);
  }
  ~PrinterJob() { Discard(); }
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  QSize Printable() const { return printer_->pageLayout().paintRectPixels(kPrinterDpi).size(); }
  QRect Paper() const { return printer_->pageLayout().fullRectPixels(kPrinterDpi); }
  QPoint PrintableOffset() const { return printer_->pageLayout().paintRectPixels(kPrinterDpi).topLeft(); }
  QImage* Page() { return page_.isNull() ? nullptr : &page_; }
  // The system printer's name; for a PDF the file's name without its folder.
  std::string Name() const {
    if (printer_->outputFormat() != QPrinter::PdfFormat) return S(printer_->printerName());
    const std::string path = S(printer_->outputFileName());
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }
  void SetAbortProc(ABORTPROC proc) { abort_proc_ = proc; }

  int Start(const std::string& name);
  int StartPage(HDC dc);
  int EndPage(HDC dc);
  int End(HDC dc);
  int Abort();

 private:
  enum class State { Idle, Open, Aborted };
  bool OpenOutput(const std::string& name);
  // Asks the abort procedure; FALSE (or the context gone meanwhile) aborts.
  bool Continue(HDC dc);
  // The job is gone: its output removed, the later calls fail.
  void Fail() {
    Discard();
    state_ = State::Aborted;
  }
  // Ends the painter and removes what was written; nothing is left behind.
  void Discard();

  std::shared_ptr<QPrinter> printer_;
  ABORTPROC abort_proc_ = nullptr;
  State state_ = State::Idle;
  bool in_page_ = false;
  int pages_ = 0;
  QImage page_;
  std::string pdf_path_, temporary_path_;
  std::unique_ptr<QFile> file_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
};

namespace {

int g_job_number = 0;

// "<folder>/.<name>.XXXXXX" beside the chosen file.
std::string TemporaryPattern(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + (folder == "/" ? "" : "/") + "." + name + ".XXXXXX";
}

bool BlackAndWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb v = row[x] & 0xFFFFFF;
      if (v != 0 && v != 0xFFFFFF) return false;
    }
  }
  return true;
}

PrinterJob* JobOf(HDC dc) {
  return IsDrawingDc(dc) && dc->kind == HDC__::Kind::Printer ? dc->printer.get() : nullptr;
}

}  // namespace

bool PrinterJob::OpenOutput(const std::string& name) {
  if (printer_->outputFormat() != QPrinter::PdfFormat) {
    printer_->setDocName(Q(name));
    painter_ = std::make_unique<QPainter>();
    return painter_->begin(printer_.get());
  }
  pdf_path_ = S(printer_->outputFileName());
  if (pdf_path_.empty()) return false;
  std::string pattern = TemporaryPattern(pdf_path_);
  // mkstemp makes the file exclusively, readable and writable by its owner only.
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  temporary_path_ = pattern;
  file_ = std::make_unique<QFile>();
  if (!file_->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  writer_ = std::make_unique<QPdfWriter>(file_.get());
  writer_->setResolution(kPrinterDpi);
  writer_->setPageLayout(printer_->pageLayout());
  writer_->setTitle(Q(name));
  painter_ = std::make_unique<QPainter>();
  return painter_->begin(writer_.get());
}

int PrinterJob::Start(const std::string& name) {
  if (state_ == State::Open) return SP_ERROR;
  state_ = State::Idle;
  pages_ = 0;
  if (!OpenOutput(name)) {
    Discard();
    return SP_ERROR;
  }
  state_ = State::Open;
  return ++g_job_number;
}

bool PrinterJob::Continue(HDC dc) {
  if (!abort_proc_) return true;
  const bool go_on = abort_proc_(dc, 0) != FALSE;
  // The procedure may have ended the job or deleted the context itself.
  if (state_ != State::Open) return false;
  if (!go_on || JobOf(dc) != this) {
    Fail();
    return false;
  }
  return true;
}

int PrinterJob::StartPage(HDC dc) {
  if (state_ != State::Open || in_page_) return SP_ERROR;
  if (!Continue(dc)) return SP_APPABORT;
  page_ = QImage(Printable(), QImage::Format_RGB32);
  if (page_.isNull()) {
    Fail();
    return SP_ERROR;
  }
  page_.fill(Qt::white);
  in_page_ = true;
  return 1;
}

int PrinterJob::EndPage(HDC dc) {
  if (state_ != State::Open || !in_page_) return SP_ERROR;
  in_page_ = false;
  QPagedPaintDevice* device = writer_ ? static_cast<QPagedPaintDevice*>(writer_.get()) : printer_.get();
  if (pages_ > 0 && !device->newPage()) {
    Fail();
    return SP_ERROR;
  }
  // A page of black and white alone goes as a 1-bit picture.
  const QImage page = BlackAndWhite(page_) ? page_.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither) : page_;
  page_ = QImage();
  // Every pixel as it was drawn, never a lossy approximation of it; a hair
  // short of the far edges, so a renderer rounding them outwards does not
  // stretch the page by a pixel.
  painter_->setRenderHint(QPainter::LosslessImageRendering);
  painter_->drawImage(QRectF(QPointF(0, 0), QSizeF(page.size()) - QSizeF(0.002, 0.002)), page);
  ++pages_;
  if (!Continue(dc)) return SP_APPABORT;
  return 1;
}

int PrinterJob::End(HDC dc) {
  if (state_ == State::Aborted) {
    state_ = State::Idle;
    return SP_ERROR;
  }
  if (state_ != State::Open) return SP_ERROR;
  if (in_page_ && EndPage(dc) <= 0) {
    state_ = State::Idle;
    return SP_ERROR;
  }
  bool done = painter_->end();
  painter_.reset();
  if (file_) {
    done = file_->flush() && done;
    done = ::fsync(file_->handle()) == 0 && done;
    file_->close();
    done = done && file_->error() == QFileDevice::NoError;
    done = done && std::rename(temporary_path_.c_str(), pdf_path_.c_str()) == 0;
    if (done) temporary_path_.clear();
  }
  Discard();
  state_ = State::Idle;
  return done ? 1 : SP_ERROR;
}

int PrinterJob::Abort() {
  if (state_ == State::Idle) return SP_ERROR;
  Discard();
  state_ = State::Idle;
  return 1;
}

void PrinterJob::Discard() {
  in_page_ = false;
  page_ = QImage();
  if (painter_ && painter_->isActive()) {
    if (!writer_) printer_->abort();
    painter_->end();
  }
  painter_.reset();
  writer_.reset();
  if (file_) file_->close();
  file_.reset();
  if (!temporary_path_.empty()) ::unlink(temporary_path_.c_str());
  temporary_path_.clear();
}

HDC MakePrinterContext(const PrintAnswer& answer) {
  EnsureApplication();
  std::shared_ptr<QPrinter> printer = std::static_pointer_cast<QPrinter>(answer.device);
  if (!printer) {
    printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    if (!answer.pdf_path.empty()) {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(Q(answer.pdf_path));
      printer->setPageSize(QPageSize(QPageSize::A4));
    } else {
      printer->setPrinterName(Q(answer.printer));
    }
  }
  if (!printer->isValid()) return nullptr;
  // The caller makes the copies.
  printer->setCopyCount(1);
  HDC dc = MakePrinterDc();
  dc->printer = std::make_shared<PrinterJob>(std::move(printer));
  return dc;
}

QImage* PageOf(HDC dc) {
  PrinterJob* job = JobOf(dc);
  return job ? job->Page() : nullptr;
}

int PrinterCaps(HDC dc, int index) {
  PrinterJob* job = JobOf(dc);
  if (!job) return 0;
  switch (index) {
    case HORZRES: return job->Printable().width();
    case VERTRES: return job->Printable().height();
    case LOGPIXELSX:
    case LOGPIXELSY: return kPrinterDpi;
    case PHYSICALWIDTH: return job->Paper().width();
    case PHYSICALHEIGHT: return job->Paper().height();
    case PHYSICALOFFSETX: return job->PrintableOffset().x();
    case PHYSICALOFFSETY: return job->PrintableOffset().y();
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    default: return 0;
  }
}

}  // namespace dlg

namespace {

// The job of a printer context, kept alive for the call: an abort
// procedure may delete the context meanwhile.
std::shared_ptr<dlg::PrinterJob> Job(HDC dc) {
  return dlg::IsDrawingDc(dc) && dc->kind == HDC__::Kind::Printer ? dc->printer : nullptr;
}

}  // namespace

int StartDoc(HDC dc, const DOCINFO* info) {
  const auto job = Job(dc);
  if (!job || !info) return SP_ERROR;
  return job->Start(info->lpszDocName ? info->lpszDocName : "");
}

int StartPage(HDC dc) {
  const auto job = Job(dc);
  return job ? job->StartPage(dc) : SP_ERROR;
}

int EndPage(HDC dc) {
  const auto job = Job(dc);
  return job ? job->EndPage(dc) : SP_ERROR;
}

int EndDoc(HDC dc) {
  const auto job = Job(dc);
  return job ? job->End(dc) : SP_ERROR;
}

int AbortDoc(HDC dc) {
  const auto job = Job(dc);
  return job ? job->Abort() : SP_ERROR;
}

std::string PrinterNameOf(HDC dc) {
  const auto job = Job(dc);
  return job ? job->Name() : std::string();
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
  const auto job = Job(dc);
  if (!job) return SP_ERROR;
  job->SetAbortProc(proc);
  return 1;
}

}  // namespace zt::ui
