// The parser of the internal printers' driver stream: commands introduced
// by '@' that build raster pages in a mailbox block (in place), or announce
// a text that fills it. Bytes outside a command are skipped.
//
// The stream comes from outside: nothing it says writes outside a line or
// the block, and a stream that ends anywhere ends the parse. At the limits
// of the block a line keeps its first 211 data bytes (the rest is read and
// dropped), lines past the 4854 a page can hold are dropped until the page
// ends, and a text keeps its first 1,048,576 bytes (the rest is not read).
#ifndef ZT_PRINT_PROCESSOR_STREAM_PARSER_H
#define ZT_PRINT_PROCESSOR_STREAM_PARSER_H

#include <cstdint>

#include "print/mailbox/mailbox.h"
#include "print/processor/stream_reader.h"

enum class DocumentKind : int32_t { kUnknown = 0, kText = 1, kRaster = 2 };

inline constexpr int32_t kMaxLineDataBytes = 211;  // 216 less the 5 white bytes in front
inline constexpr int32_t kWhiteLeadBytes = 5;

// What the parser's owner does between commands and with each result.
class ParserEvents {
 public:
  virtual ~ParserEvents() = default;
  // Before each command: false ends the parse (with success).
  virtual bool BeforeCommand() = 0;
  // The first G or O fixed the document's kind.
  virtual void KindKnown(DocumentKind) {}
  // A page stands in the block, numbered page (from 1); false fails the job.
  virtual bool PageEnded(MailBox*, int32_t) { return true; }
  // The text stands in the block; false fails the job.
  virtual bool TextEnded(MailBox*) { return true; }
};

class StreamParser {
 public:
  StreamParser(StreamReader* reader, MailBox* box, ParserEvents* events)
      : reader_(reader), box_(box), events_(events) {}

  // Parses to the end of the stream; false when an event failed the job.
  bool Run();

  DocumentKind kind() const { return kind_; }
  int32_t pages() const { return pages_; }

 private:
  enum class Step { kGoOn, kEnd, kFail };

  Step Command(uint8_t letter);
  // A decimal number ended by a byte that is not a digit (consumed); false
  // when the stream ends first. Held at INT32_MAX.
  bool Number(int32_t* value);
  Step RasterLine();
  Step EndPage();
  Step Text();
  void StoreLine(const uint8_t* line);
  void StoreBlankLines(int64_t count);

  StreamReader* reader_;
  MailBox* box_;
  ParserEvents* events_;
  bool doubling_ = false;
  bool padding_ = true;
  DocumentKind kind_ = DocumentKind::kUnknown;
  int32_t lines_ = 0;
  int32_t pages_ = 0;
  int64_t offset_ = 0;  // of the next row in the payload
};

#endif
