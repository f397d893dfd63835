// CALS raster type 1: sixteen text records of 128 bytes ("key: value"),
// then one group 4 stream of the page. Only the usual orientation (rows
// left to right, top to bottom) is read.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

// Reads and writes CALS files by treating the header as fixed-size text records and leaving the
// pixels to the group 4 coder. Probing and reading look up records by key through Value, so their
// order does not matter, and take the page size from Size. The writer codes the image first, then
// lays out header, stream and padding.
constexpr size_t kRecord = 128;
constexpr size_t kRecords = 16;
constexpr size_t kHeader = kRecord * kRecords;

// The value of a header record's key, trimmed; empty when there is none.
std::string Value(Bytes data, std::string_view key) {
  for (size_t r = 0; r < kRecords && (r + 1) * kRecord <= data.size(); ++r) {
    const std::string_view record(reinterpret_cast<const char*>(data.data()) + r * kRecord, kRecord);
    // The colon must follow at once, so a key that merely begins with the wanted one does not
    // match.
    if (record.substr(0, key.size()) != key || record.size() <= key.size() || record[key.size()] != ':') continue;
    std::string_view value = record.substr(key.size() + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\0' || value.back() == '\r' || value.back() == '\n'))
      value.remove_suffix(1);
    return std::string(value);
  }
  return {};
}

bool Size(Bytes data, long long* width, long long* height) {
  const std::string count = Value(data, "rpelcnt");
  unsigned long w = 0, h = 0;
  char end = 0;
  // The last conversion is there to fail: exactly two results mean nothing follows the height.
  // "001728,002200" gives 1728 and 2200.
  if (std::sscanf(count.c_str(), "%lu , %lu%c", &w, &h, &end) != 2) return false;
  *width = static_cast<long long>(w);
  *height = static_cast<long long>(h);
  return *width > 0 && *height > 0;
}

}  // namespace

bool ProbeCals(Bytes data, std::string_view, FILEINFO* info) {
  long long w = 0, h = 0;
  if (data.size() < kHeader || Value(data, "rtype") != "1" || !Size(data, &w, &h)) return false;
  Describe(info, FILE_CALS, w, h, 1);
  return true;
}

int ReadCals(Bytes data, Picture* p) {
  long long w = 0, h = 0;
  // A header with no byte after it is refused here, though the probe accepts it.
  if (data.size() <= kHeader || !Size(data, &w, &h) || !SizeAllowed(w, h)) return ERROR_FILE_CORRUPT;
  const std::string orient = Value(data, "rorient");
  // A missing orientation record counts as the usual one.
  if (!orient.empty() && orient != "000,270") return ERROR_FILE_FORMAT;
  return DecodeGroup4(data.subspan(kHeader), static_cast<int>(w), static_cast<int>(h), p);
}

int WriteCals(const Raster& r, int, std::vector<uint8_t>* bytes) {
  // Each size has six digits in its record.
  if (r.width > 999999 || r.height > 999999) return ERROR_INV_PARAMETER;
  std::vector<uint8_t> coded;
  // Coding comes before any output, so a failure leaves the caller's bytes untouched.
  const int rc = EncodeGroup4(r, &coded);
  if (rc != SUCCESS) return rc;
  char count[64];
  std::snprintf(count, sizeof count, "rpelcnt: %06d,%06d", r.width, r.height);
  const std::string records[] = {"srcdocid: NONE", "dstdocid: NONE", "txtfilid: NONE", "figid: NONE",
                                 "srcgph: NONE",   "docls: NONE",    "rtype: 1",       "rorient: 000,270",
                                 count,            "rdensty: 0200",  "notes: NONE"};
  Output out(bytes);
  for (const std::string& record : records) {
    out.Text(record);
    out.Fill(kRecord - record.size(), ' ');
  }
  // Size counts the whole vector, so it must arrive empty. Eleven records fill 1408 bytes, leaving
  // 640 spaces to reach 2048.
  out.Fill(kHeader - out.Size(), ' ');
  out.Append(coded.data(), coded.size());
  // Pads the file to whole records: 300 coded bytes make 2348, 44 into a record, so 84 zeros
  // follow. The outer remainder adds none when it already fits.
  out.Fill((kRecord - out.Size() % kRecord) % kRecord, 0);
  return SUCCESS;
}

}  // namespace zt::imaging::files
