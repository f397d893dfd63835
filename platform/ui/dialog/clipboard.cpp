/*
 * Gives the program handle-based clipboard calls and 1-bit bitmaps on top of Qt's clipboard and
 * images. Data set by the program stays in one shared board as handles the board owns; closing
 * after a change publishes its text and image to the system clipboard. Reads look at the board
 * first and turn to the system clipboard only while the board is empty and not marked as ours. A
 * bitmap and a DIB stand for each other, converted through QImage on request. Bitmap handles are
 * checked against a set of live ones, which creation and deletion keep current.
 */
#include "platform/ui/dialog/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/ui/dialog/bitmap_internal.h"
#include "platform/ui/dialog/fonts.h"
#include "platform/ui/dialog/gdi_internal.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

using dlg::BitmapOfImage;
using dlg::BitmapStride;
using dlg::ImageOfBitmap;
using dlg::MemoryOf;

namespace {

// A copy of a movable block's bytes; empty for no block.
std::vector<unsigned char> BytesOf(HGLOBAL memory) {
  const std::size_t size = GlobalSize(memory);
  // A failed lock gives an empty vector, so callers need only check the size.
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(memory));
  if (bytes == nullptr) return {};
  std::vector<unsigned char> copy(bytes, bytes + size);
  GlobalUnlock(memory);
  return copy;
}
// The live bitmap handles. Allocated once and not destroyed, so it can still be used while other
// static objects are torn down.
std::unordered_set<HBITMAP>& Bitmaps() {
  static auto* bitmaps = new std::unordered_set<HBITMAP>;
  return *bitmaps;
}

// DIB rows fill whole 32-bit words, bitmap rows 16-bit words: a width of 33 takes 8 bytes here but
// 6 in BitmapStride.
int DibStride(int width) { return (width + 31) / 32 * 4; }

// What the program put on the clipboard, by format; while it is empty the
// system clipboard's text and image stand for it.
struct Board {
  // The board owns these handles: replacing or forgetting an entry releases it.
  std::map<UINT, HANDLE> data;
  bool open = false;
  // Set by emptying or setting data; without it, closing leaves the system clipboard alone.
  bool changed = false;
  bool ours = false;     // the system clipboard holds what we put there
  // True while our own data is being handed over, so the change signal this raises is not mistaken
  // for another program's.
  bool publishing = false;
};

Board& TheBoard() {
  static auto* board = new Board;
  return *board;
}

// A bitmap is a drawing object and the other formats are global memory, so the format decides how
// the handle is freed.
void Release(UINT format, HANDLE data) {
  if (format == CF_BITMAP) DeleteObject(static_cast<HBITMAP>(data));
  else GlobalFree(static_cast<HGLOBAL>(data));
}

void Forget() {
  for (auto& [format, data] : TheBoard().data) Release(format, data);
  TheBoard().data.clear();
}

QClipboard* System() {
  EnsureApplication();
  return QApplication::clipboard();
}

// Another program changed the system clipboard: what we held is gone.
void WatchSystem() {
  // The signal is connected once, at the first opening that finds a system clipboard; later calls
  // return at once.
  static bool watching = false;
  if (watching || !System()) return;
  watching = true;
  QObject::connect(System(), &QClipboard::dataChanged, System(), [] {
    if (TheBoard().publishing) return;
    TheBoard().ours = false;
    // While the program has the clipboard open, its handles are kept, as it may still be reading
    // from them.
    if (!TheBoard().open) Forget();
  });
}

// Three bytes a pixel, rounded up to a multiple of 4: a width of 5 needs 15 bytes and takes 16.
int Dib24Stride(int width) { return (width * 3 + 3) / 4 * 4; }

// Whether a pixel of the image is neither black nor white.
bool HasColour(const QImage& image) {
  // One known pixel layout lets the loop compare plain values; the mask drops the alpha byte.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if ((row[x] & 0xFFFFFF) != 0 && (row[x] & 0xFFFFFF) != 0xFFFFFF) return true;
  }
  return false;
}

// A 24-bit DIB (header, rows bottom up of blue, green, red) of the image.
HGLOBAL ColourDibOfImage(const QImage& source) {
  const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
  const int width = rgb.width(), height = rgb.height(), stride = Dib24Stride(width);
  std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(stride) * static_cast<size_t>(height));
  BITMAPINFOHEADER header;
  header.biWidth = width;
  header.biHeight = height;
  header.biBitCount = 24;
  header.biSizeImage = static_cast<DWORD>(stride * height);
  std::memcpy(dib.data(), &header, sizeof header);
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    // Image row 0 goes to the last row of the DIB, as a positive height means bottom-up rows.
    unsigned char* out = dib.data() + sizeof header + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(stride);
    for (int x = 0; x < width; ++x) {
      out[3 * x] = static_cast<unsigned char>(qBlue(in[x]));
      out[3 * x + 1] = static_cast<unsigned char>(qGreen(in[x]));
      out[3 * x + 2] = static_cast<unsigned char>(qRed(in[x]));
    }
  }
  return MemoryOf(dib.data(), dib.size());
}

// A DIB of the image: 24 bits for a colour one, else 1 bit (header, two
// colours, rows bottom up).
HGLOBAL DibOfImage(const QImage& source) {
  if (HasColour(source)) return ColourDibOfImage(source);
  // This temporary bitmap serves only to get 1-bit rows and is deleted once they are copied.
  HBITMAP bitmap = BitmapOfImage(source);
  if (!bitmap) return nullptr;
  const int width = bitmap->width, height = bitmap->height, stride = DibStride(width);
  std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + 8 + static_cast<size_t>(stride * height));
  BITMAPINFOHEADER header;
  header.biWidth = width;
  header.biHeight = height;
  header.biSizeImage = static_cast<DWORD>(stride * height);
  header.biClrUsed = 2;
  std::memcpy(dib.data(), &header, sizeof header);
  // Colour 0 is black and colour 1 white, four bytes each, matching bitmap rows in which a set bit
  // is white.
  const unsigned char colours[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  std::memcpy(dib.data() + sizeof header, colours, sizeof colours);
  // Each shorter bitmap row goes to the start of a longer DIB row: for a width of 33, 6 bytes are
  // copied and the last 2 stay zero.
  for (int y = 0; y < height; ++y)
    std::memcpy(dib.data() + sizeof header + 8 + (height - 1 - y) * stride, bitmap->bits.data() + y * BitmapStride(width),
                static_cast<size_t>(BitmapStride(width)));
  DeleteObject(bitmap);
  return MemoryOf(dib.data(), dib.size());
}

// The image of a 24-bit DIB whose header was read; null when it is short.
QImage ImageOfColourDib(const std::vector<unsigned char>& bytes, const BITMAPINFOHEADER& header, LONG height) {
  const size_t stride = static_cast<size_t>(Dib24Stride(header.biWidth));
  // The size is checked before any pixel is read, since the header's dimensions come from whoever
  // filled the block.
  if (bytes.size() < sizeof header + stride * static_cast<size_t>(height)) return {};
  QImage image(header.biWidth, height, QImage::Format_RGB32);
  for (LONG y = 0; y < height; ++y) {
    // A negative height marks rows stored top down, which are taken in order; otherwise the last
    // stored row is the top one.
    const LONG row = header.biHeight < 0 ? y : height - 1 - y;
    const unsigned char* in = bytes.data() + sizeof header + static_cast<size_t>(row) * stride;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (LONG x = 0; x < header.biWidth; ++x) out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
  }
  return image;
}

// The image of a 1-bit or 24-bit DIB; null for anything else.
QImage ImageOfDib(HGLOBAL memory) {
  const std::vector<unsigned char> bytes = BytesOf(memory);
  if (bytes.size() < sizeof(BITMAPINFOHEADER)) return {};
  BITMAPINFOHEADER header;
  // Copied out, so the fields can be read whatever the alignment of the bytes.
  std::memcpy(&header, bytes.data(), sizeof header);
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  // Only uncompressed, one-plane DIBs with this exact header size pass. Limiting both sides to
  // 65535 also bounds the size calculations below.
  if (header.biSize != sizeof header || (header.biBitCount != 1 && header.biBitCount != 24) || header.biPlanes != 1 ||
      header.biCompression != 0 || header.biWidth <= 0 || height <= 0 || header.biWidth > 65535 || height > 65535)
    return {};
  if (header.biBitCount == 24) return ImageOfColourDib(bytes, header, height);
  if (bytes.size() < sizeof(BITMAPINFOHEADER) + 8) return {};
  const int stride = DibStride(header.biWidth);
  // A count of 0 means the full table, which is two colours at 1 bit a pixel.
  const size_t colours = header.biClrUsed ? header.biClrUsed : 2;
  if (colours > 2) return {};
  // Pixels start after the colours actually present: 8 bytes past the header for two, 4 for one.
  const size_t offset = sizeof header + 4 * colours;
  if (bytes.size() < offset + static_cast<size_t>(stride) * static_cast<size_t>(height)) return {};
  QImage image(header.biWidth, height, QImage::Format_Mono);
  const unsigned char* table = bytes.data() + sizeof header;
  // The table stores blue, green, red. With only one colour given, the second becomes white.
  const auto colour = [&](size_t i) {
    return i < colours ? qRgb(table[4 * i + 2], table[4 * i + 1], table[4 * i]) : qRgb(255, 255, 255);
  };
  image.setColorTable({colour(0), colour(1)});
  for (LONG y = 0; y < height; ++y) {
    const LONG row = header.biHeight < 0 ? y : height - 1 - y;
    // Copies just the bytes that hold pixels, 5 for a width of 33, because the padding carries
    // nothing.
    std::memcpy(image.scanLine(y), bytes.data() + offset + static_cast<size_t>(row * stride),
                static_cast<size_t>((header.biWidth + 7) / 8));
  }
  return image;
}

// The image the clipboard holds in either form, from the program or the system.
QImage HeldImage() {
  Board& board = TheBoard();
  if (auto it = board.data.find(CF_BITMAP); it != board.data.end()) return ImageOfBitmap(static_cast<HBITMAP>(it->second));
  if (auto it = board.data.find(CF_DIB); it != board.data.end()) return ImageOfDib(static_cast<HGLOBAL>(it->second));
  // The system is asked only when the board holds nothing and is not ours. After EmptyClipboard
  // the board is ours, so old system contents are not reported.
  if (!board.data.empty() || board.ours || !System()) return {};
  const QMimeData* mime = System()->mimeData();
  return mime && mime->hasImage() ? System()->image() : QImage();
}

// Tells whether there is text and fills the string only when one is passed, so a null argument is
// a cheap test.
bool HeldText(std::string* text) {
  Board& board = TheBoard();
  if (auto it = board.data.find(CF_TEXT); it != board.data.end()) {
    if (text) {
      const std::vector<unsigned char> bytes = BytesOf(static_cast<HGLOBAL>(it->second));
      const char* chars = reinterpret_cast<const char*>(bytes.data());
      *text = std::string(chars, strnlen(chars, bytes.size()));
    }
    return true;
  }
  if (!board.data.empty() || board.ours || !System()) return false;
  const QMimeData* mime = System()->mimeData();
  if (!mime || !mime->hasText()) return false;
  if (text) *text = S(System()->text());
  return true;
}

// The formats held, in the order they are listed.
std::vector<UINT> Formats() {
  std::vector<UINT> formats;
  // Either image form makes both available, since GetClipboardData builds the missing one.
  const bool bitmap = TheBoard().data.count(CF_BITMAP) || TheBoard().data.count(CF_DIB) || !HeldImage().isNull();
  if (HeldText(nullptr)) formats.push_back(CF_TEXT);
  if (TheBoard().data.count(CF_METAFILEPICT)) formats.push_back(CF_METAFILEPICT);
  if (bitmap) {
    formats.push_back(CF_BITMAP);
    formats.push_back(CF_DIB);
  }
  return formats;
}

}  // namespace

namespace dlg {

HGLOBAL MemoryOf(const void* bytes, std::size_t size) {
  HGLOBAL memory = GlobalAlloc(GHND, size);
  if (memory) std::memcpy(GlobalLock(memory), bytes, size), GlobalUnlock(memory);
  return memory;
}

// The handle is looked up, not followed, so a deleted one can be asked about.
bool IsBitmap(HBITMAP bitmap) { return Bitmaps().count(bitmap) != 0; }

// The handle must be live; it is used without a check here.
QImage ImageOfBitmap(HBITMAP bitmap) {
  QImage image(bitmap->width, bitmap->height, QImage::Format_Mono);
  image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  std::vector<unsigned char> row(static_cast<size_t>(BitmapStride(bitmap->width)));
  for (int y = 0; y < bitmap->height; ++y) {
    CopyRowOut(*bitmap, y, row.data());
    std::memcpy(image.scanLine(y), row.data(), static_cast<size_t>((bitmap->width + 7) / 8));
  }
  return image;
}

void CopyRowOut(HBITMAP__& b, int y, unsigned char* out) {
  const int stride = BitmapStride(b.width);
  if (!b.borrowed) {
    std::memcpy(out, RowOf(b, y), static_cast<size_t>(stride));
    return;
  }
  // The maker's rows may be shorter than whole words. A width of 20 has 3 bytes of pixels but a
  // stride of 4, so the fourth byte is written as zero instead of being read from beyond the row.
  const int bytes = (b.width + 7) / 8;
  const unsigned char* in = RowOf(b, y);
  for (int i = 0; i < stride; ++i)
    out[i] = i < bytes ? static_cast<unsigned char>(b.set_is_black ? ~in[i] : in[i]) : 0;
}

HBITMAP BitmapOfImage(const QImage& source) {
  // Any picture becomes 1 bit a pixel, light pixels white.
  QImage image = source.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  // The colour table may have the light colour first; inverting then restores the rule that a set
  // bit is white.
  if (image.colorCount() == 2 && qGray(image.color(0)) > qGray(image.color(1))) image.invertPixels();
  std::vector<unsigned char> bits(static_cast<size_t>(BitmapStride(image.width()) * image.height()));
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(bits.data() + y * BitmapStride(image.width()), image.constScanLine(y),
                static_cast<size_t>((image.width() + 7) / 8));
  return CreateBitmap(image.width(), image.height(), 1, 1, bits.data());
}

}  // namespace dlg

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
  // Only one plane of 1 bit is supported; an empty or oversized bitmap gives null.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || planes != 1 || bits_per_pixel != 1) return nullptr;
  auto* bitmap = new HBITMAP__{width, height, {}, 0, {}};
  bitmap->bits.assign(static_cast<size_t>(BitmapStride(width) * height), 0);
  // The caller's bits must fill whole 16-bit rows for the full height; without them the bitmap
  // starts black.
  if (bits) std::memcpy(bitmap->bits.data(), bits, bitmap->bits.size());
  Bitmaps().insert(bitmap);
  return bitmap;
}

HBITMAP CreateBitmapIndirect(const BITMAP* description) {
  if (!description || description->bmPlanes != 1 || description->bmBitsPixel != 1 || description->bmWidth <= 0 ||
      description->bmWidthBytes < dlg::BitmapStride(description->bmWidth) || description->bmWidthBytes % 2 != 0)
    return nullptr;
  HBITMAP bitmap = CreateBitmap(description->bmWidth, description->bmHeight, 1, 1, nullptr);
  if (!bitmap || !description->bmBits) return bitmap;
  // Rows of any word-aligned stride become the bitmap's own.
  const auto* in = static_cast<const unsigned char*>(description->bmBits);
  // For a width of 20, rows spaced 8 bytes apart give their first 4 bytes each.
  for (int y = 0; y < bitmap->height; ++y)
    std::memcpy(dlg::RowOf(*bitmap, y), in + static_cast<std::ptrdiff_t>(y) * description->bmWidthBytes,
                static_cast<size_t>(dlg::BitmapStride(bitmap->width)));
  return bitmap;
}

HBITMAP CreateBitmapOnRows(int width, int height, int stride, BOOL set_is_black, void* rows) {
  // A negative stride is accepted: rows then points at the top row and later ones lie at lower
  // addresses.
  if (!rows || std::abs(stride) < (width + 7) / 8) return nullptr;
  HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
  if (!bitmap) return nullptr;
  // The bitmap's own storage is dropped because drawing goes straight to the maker's rows. They
  // remain the maker's and must outlive the bitmap.
  bitmap->bits.clear();
  bitmap->bits.shrink_to_fit();
  bitmap->borrowed = static_cast<unsigned char*>(rows);
  bitmap->borrowed_stride = stride;
  bitmap->set_is_black = set_is_black != FALSE;
  return bitmap;
}

BOOL GetBitmapDimension(HBITMAP bitmap, int* width, int* height) {
  if (!Bitmaps().count(bitmap)) return FALSE;
  if (width) *width = bitmap->width;
  if (height) *height = bitmap->height;
  return TRUE;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
  if (!Bitmaps().count(bitmap) || count <= 0 || !bits) return 0;
  const size_t stride = static_cast<size_t>(BitmapStride(bitmap->width));
  const size_t size = std::min(static_cast<size_t>(count), stride * static_cast<size_t>(bitmap->height));
  std::vector<unsigned char> row(stride);
  // The last row may be cut: with a stride of 4 and a count of 10, the copies are 4, 4 and 2
  // bytes.
  for (size_t done = 0, y = 0; done < size; done += stride, ++y) {
    dlg::CopyRowOut(*bitmap, static_cast<int>(y), row.data());
    std::memcpy(static_cast<unsigned char*>(bits) + done, row.data(), std::min(stride, size - done));
  }
  return static_cast<LONG>(size);
}

BOOL DeleteObject(HBITMAP bitmap) {
  if (!Bitmaps().count(bitmap)) return FALSE;
  // Deleting the shared stock bitmap reports success but leaves it in place.
  if (bitmap->stock) return TRUE;
  // A context still draws on it.
  if (bitmap->selected_into) return FALSE;
  Bitmaps().erase(bitmap);
  delete bitmap;
  return TRUE;
}

BOOL OpenClipboard(HWND owner) {
  (void)owner;
  Board& board = TheBoard();
  // The clipboard does not nest: a second opening fails until it is closed.
  if (board.open) return FALSE;
  WatchSystem();
  board.open = true;
  board.changed = false;
  return TRUE;
}

BOOL CloseClipboard() {
  Board& board = TheBoard();
  if (!board.open) return FALSE;
  board.open = false;
  if (!board.changed || !System()) return TRUE;
  // What the program set goes to the system clipboard: text and the image.
  auto* mime = new QMimeData;
  std::string text;
  // Only text and an image are published; a metafile stays on the board for this program.
  if (HeldText(&text)) mime->setText(Q(text));
  const QImage image = HeldImage();
  if (!image.isNull()) mime->setImageData(image);
  board.publishing = true;
  // Qt takes ownership of the mime data, so it is not deleted here.
  System()->setMimeData(mime);
  board.publishing = false;
  board.ours = true;
  return TRUE;
}

BOOL EmptyClipboard() {
  Board& board = TheBoard();
  if (!board.open) return FALSE;
  // Handles obtained earlier from GetClipboardData are released here and must not be used
  // afterwards.
  Forget();
  board.changed = true;
  board.ours = true;  // empty until the program sets something
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Board& board = TheBoard();
  if (!board.open || !data) return nullptr;
  // A bitmap must be a live handle and a memory block must have a size. When refused, the data
  // stays the caller's; when accepted, it becomes the board's.
  const bool known = format == CF_BITMAP ? Bitmaps().count(static_cast<HBITMAP>(data)) != 0
                                         : (format == CF_TEXT || format == CF_DIB || format == CF_METAFILEPICT) &&
                                               GlobalSize(static_cast<HGLOBAL>(data)) != 0;
  if (!known) return nullptr;
  // Setting the same handle again must not free it, as it is about to be stored.
  if (auto it = board.data.find(format); it != board.data.end() && it->second != data) Release(format, it->second);
  board.data[format] = data;
  // One image form stands for the other: the other is made again when asked.
  if (format == CF_BITMAP || format == CF_DIB) {
    const UINT other = format == CF_BITMAP ? CF_DIB : CF_BITMAP;
    if (auto it = board.data.find(other); it != board.data.end()) {
      Release(other, it->second);
      board.data.erase(it);
    }
  }
  board.changed = true;
  board.ours = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Board& board = TheBoard();
  if (!board.open) return nullptr;
  // The board's own handle is returned, so the caller may read it but must not free it.
  if (auto it = board.data.find(format); it != board.data.end()) return it->second;
  if (format == CF_TEXT) {
    std::string text;
    if (!HeldText(&text)) return nullptr;
    HGLOBAL memory = MemoryOf(text.c_str(), text.size() + 1);
    if (memory) board.data[CF_TEXT] = memory;  // kept until the clipboard changes
    return memory;
  }
  if (format == CF_BITMAP || format == CF_DIB) {
    const QImage image = HeldImage();
    if (image.isNull()) return nullptr;
    HANDLE made = format == CF_BITMAP ? static_cast<HANDLE>(BitmapOfImage(image)) : static_cast<HANDLE>(DibOfImage(image));
    // Keeping the converted form gives the next request the same handle and leaves its release to
    // the board.
    if (made) board.data[format] = made;
    return made;
  }
  return nullptr;
}

int CountClipboardFormats() { return static_cast<int>(Formats().size()); }

UINT EnumClipboardFormats(UINT format) {
  if (!TheBoard().open) return 0;
  const std::vector<UINT> formats = Formats();
  // Format 0 starts the listing and each answer leads to the next; the last format, or one not
  // held, gives 0.
  if (format == 0) return formats.empty() ? 0 : formats.front();
  for (size_t i = 0; i + 1 < formats.size(); ++i)
    if (formats[i] == format) return formats[i + 1];
  return 0;
}

// Works without opening the clipboard, and reports an image form that would first have to be
// converted.
BOOL IsClipboardFormatAvailable(UINT format) {
  const std::vector<UINT> formats = Formats();
  return std::find(formats.begin(), formats.end(), format) != formats.end() ? TRUE : FALSE;
}

}  // namespace zt::ui
