// The driver stream's commands.
#include "print/processor/stream_parser.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Bit order of a byte reversed: the driver's leftmost pixel is the most
// significant bit, the page's the least.
constexpr std::array<uint8_t, 256> kReversed = [] {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    // Bit 0 moves to bit 7 and so on: 0x01 becomes 0x80, and 0x06 becomes 0x60.
    int r = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (i & (1 << bit)) r |= 0x80 >> bit;
    table[i] = static_cast<uint8_t>(r);
  }
  return table;
}();

}  // namespace

// False means only that a page or text could not be delivered. A stream that ends, even inside a
// command, and a stop asked for by BeforeCommand both give true.
bool StreamParser::Run() {
  uint8_t byte = 0;
  while (reader_->Next(&byte)) {
    if (!events_->BeforeCommand()) return true;
    // Bytes between commands are skipped up to the next '@'.
    while (byte != '@')
      if (!reader_->Next(&byte)) return true;
    uint8_t letter = 0;
    if (!reader_->Next(&letter)) return true;
    const Step step = Command(letter);
    if (step == Step::kFail) return false;
    if (step == Step::kEnd) return true;
  }
  return true;
}

StreamParser::Step StreamParser::Command(uint8_t letter) {
  int32_t n = 0;
  switch (letter) {
    case 'A':
      doubling_ = false;
      return Step::kGoOn;
    case 'B':
      return RasterLine();
    case 'C':
      doubling_ = true;
      return Step::kGoOn;
    case 'D':
      // The number is read only to move past it; its value is not used.
      return Number(&n) ? Step::kGoOn : Step::kEnd;
    case 'E':
    case 'L':
      padding_ = true;
      return Step::kGoOn;
    case 'F':
    case 'M':
      padding_ = false;
      return Step::kGoOn;
    case 'G':
      // The first 'G' or 'O' fixes the kind for the whole job; later ones change nothing.
      if (kind_ == DocumentKind::kUnknown) {
        kind_ = DocumentKind::kRaster;
        events_->KindKnown(kind_);
        offset_ = kMailBoxBitmapHeader;
      }
      return Step::kGoOn;
    case 'H':
      if (kind_ == DocumentKind::kRaster) {
        // Rewinds to the first row. Old rows stay in the block until overwritten, but length and
        // line count no longer cover them.
        lines_ = 0;
        offset_ = kMailBoxBitmapHeader;
        box_->length = static_cast<int32_t>(offset_);
      }
      return Step::kGoOn;
    case 'I':
      MailBoxSetState(box_, MAILBOX_DOCUMENT_DONE);
      return Step::kGoOn;
    case 'J':
      return kind_ == DocumentKind::kRaster ? EndPage() : Step::kGoOn;
    case 'K':
      MailBoxSetState(box_, MAILBOX_ABORTED);
      return Step::kGoOn;
    case 'N':
      if (!Number(&n)) return Step::kEnd;
      StoreBlankLines(n);
      return Step::kGoOn;
    case 'O':
      return kind_ == DocumentKind::kUnknown ? Text() : Step::kGoOn;
    default:
      return Step::kGoOn;
  }
}

bool StreamParser::Number(int32_t* value) {
  int64_t number = 0;
  uint8_t byte = 0;
  for (;;) {
    if (!reader_->Next(&byte)) return false;
    // The byte that ends the digits is consumed as well, and no digits at all give 0.
    if (byte < '0' || byte > '9') break;
    // Capped at each digit, so a long run can't overflow: 99999999999 gives 2147483647.
    number = std::min<int64_t>(number * 10 + (byte - '0'), INT32_MAX);
  }
  *value = static_cast<int32_t>(number);
  return true;
}

StreamParser::Step StreamParser::RasterLine() {
  int32_t n = 0;
  if (!Number(&n)) return Step::kEnd;
  // Zeroed, so the lead bytes and whatever the data doesn't reach stay blank.
  uint8_t line[kMailBoxLineBytes] = {};
  const int32_t kept = std::min(n, kMaxLineDataBytes);
  if (reader_->Take(line + kWhiteLeadBytes, static_cast<size_t>(kept)) != static_cast<size_t>(kept))
    return Step::kEnd;
  // Data beyond the row's limit is still taken from the stream, or its bytes would be read as
  // commands.
  if (n > kept && reader_->Take(nullptr, static_cast<size_t>(n - kept)) != static_cast<size_t>(n - kept))
    return Step::kEnd;
  for (int32_t i = kWhiteLeadBytes; i < kWhiteLeadBytes + kept; ++i) line[i] = kReversed[line[i]];
  StoreLine(line);
  if (doubling_) StoreLine(line);
  return Step::kGoOn;
}

void StreamParser::StoreLine(const uint8_t* line) {
  // A row that no longer fits the page or the block is dropped and parsing goes on.
  if (lines_ >= kMailBoxMaxLines || offset_ + kMailBoxLineBytes > static_cast<int64_t>(kMailBoxPayloadBytes))
    return;
  std::memcpy(box_->payload + offset_, line, kMailBoxLineBytes);
  offset_ += kMailBoxLineBytes;
  box_->length = static_cast<int32_t>(offset_);
  ++lines_;
}

void StreamParser::StoreBlankLines(int64_t count) {
  // As many as the page and the block still hold, in one go.
  const int64_t room = std::min<int64_t>(kMailBoxMaxLines - lines_,
                                         (static_cast<int64_t>(kMailBoxPayloadBytes) - offset_) / kMailBoxLineBytes);
  // Never negative, so a full page or a count of 0 stores nothing.
  const int64_t n = std::max<int64_t>(0, std::min(count, room));
  std::memset(box_->payload + offset_, 0, static_cast<size_t>(n * kMailBoxLineBytes));
  offset_ += n * kMailBoxLineBytes;
  lines_ += static_cast<int32_t>(n);
  box_->length = static_cast<int32_t>(offset_);
}

StreamParser::Step StreamParser::EndPage() {
  // With padding on, a short page is filled with blank rows up to kMailBoxPaddedLines; a longer
  // one stays as it is.
  if (padding_ && lines_ < kMailBoxPaddedLines) StoreBlankLines(kMailBoxPaddedLines - lines_);
  // Written last, as the number of rows is known only now.
  const int32_t header[2] = {kMailBoxLineWidth, lines_};
  std::memcpy(box_->payload, header, sizeof header);
  // The four bytes behind the last row belong to the page's record.
  const int64_t spare = kMailBoxBitmapHeader + int64_t{kMailBoxLineBytes} * lines_;
  std::memset(box_->payload + spare, 0, 4);
  // Set once the payload is complete, because a reader may take the page from this moment.
  MailBoxSetState(box_, MAILBOX_PAGE_READY);
  ++pages_;
  return events_->PageEnded(box_, pages_) ? Step::kGoOn : Step::kFail;
}

StreamParser::Step StreamParser::Text() {
  kind_ = DocumentKind::kText;
  events_->KindKnown(kind_);
  size_t length = 0;
  while (length < kMailBoxPayloadBytes) {
    const size_t piece = std::min<size_t>(512, kMailBoxPayloadBytes - length);
    const size_t got = reader_->Take(box_->payload + length, piece);
    length += got;
    // A short piece means the stream has ended. Everything after the command is text, so no
    // further commands are looked for.
    if (got < piece) break;
  }
  offset_ = static_cast<int64_t>(length);
  box_->length = static_cast<int32_t>(length);
  MailBoxSetState(box_, MAILBOX_PAGE_READY);
  return events_->TextEnded(box_) ? Step::kEnd : Step::kFail;
}
