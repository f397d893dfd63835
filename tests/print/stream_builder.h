// Writes driver streams for tests: any sequence of commands, broken ones
// included (a number or a line cut short, more bytes than a line holds).
#ifndef ZT_TESTS_PRINT_STREAM_BUILDER_H
#define ZT_TESTS_PRINT_STREAM_BUILDER_H

#include <cstdint>
#include <string>

class StreamBuilder {
 public:
  // "@" and the letter.
  StreamBuilder& Command(char letter) {
    bytes_ += '@';
    bytes_ += letter;
    return *this;
  }
  // A command with its number, ended by `end` (nothing: the stream ends
  // inside the number).
  StreamBuilder& Numbered(char letter, int64_t n, const std::string& end = " ") {
    Command(letter);
    bytes_ += std::to_string(n) + end;
    return *this;
  }
  // A raster line of the data bytes (the driver's bit order); `count` says
  // how many bytes the command announces (-1: as many as given).
  StreamBuilder& Line(const std::string& data, int64_t count = -1) {
    Numbered('B', count < 0 ? static_cast<int64_t>(data.size()) : count);
    bytes_ += data;
    return *this;
  }
  StreamBuilder& Blank(int64_t n) { return Numbered('N', n); }
  // A fax document's start, a page and its end.
  StreamBuilder& Fax() { return Command('G'); }
  StreamBuilder& Page() { return Command('H'); }
  StreamBuilder& EndPage() { return Command('J'); }
  StreamBuilder& End() { return Command('I'); }
  StreamBuilder& Text(const std::string& text) {
    Command('O');
    bytes_ += text;
    return *this;
  }
  StreamBuilder& Raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

#endif
