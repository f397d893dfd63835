/*
 * Converts between a user's barcode text and the digit pairs of the record.
 */
#include "admin/model/users/barcode.h"

namespace zt::admin {
namespace {

constexpr std::size_t kBarcodeChars = 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string EncodeBarcode(std::string_view text) {
  std::string stored;
  // The cut comes before the filter, so a skipped character still uses up one of the ten places.
  for (char ch : text.substr(0, kBarcodeChars)) {
    const int c = static_cast<unsigned char>(ch);
    if (c < 32 || c > 127) continue;
    // The code less 32 is at most 95, so two digits are enough: 'a' is 97, giving 65.
    stored += static_cast<char>('0' + (c - 32) / 10);
    stored += static_cast<char>('0' + (c - 32) % 10);
  }
  return stored;
}

std::string DecodeBarcode(std::string_view stored) {
  std::string text;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (IsDigit(stored[i]) && i + 1 < stored.size() && IsDigit(stored[i + 1])) {
      text += static_cast<char>(10 * (stored[i] - '0') + (stored[i + 1] - '0') + 32);
      ++i;
    }
  }
  return text;
}

}  // namespace zt::admin
