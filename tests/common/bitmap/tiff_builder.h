// Writes small uncompressed little-endian TIFF files tag by tag, for pages
// the standard tools will not make: unknown tags, lying sizes, odd layouts.
#ifndef ZT_TESTS_COMMON_BITMAP_TIFF_BUILDER_H
#define ZT_TESTS_COMMON_BITMAP_TIFF_BUILDER_H

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// Nothing checks the fields against each other, so a spec can state a size that its data does not
// match.
struct TiffPageSpec {
  uint32_t width = 0, height = 0;
  uint16_t bits = 1, samples = 1, photometric = 0, planar = 1;
  std::vector<uint8_t> data;  // the one strip: rows as the page holds them
  // Written as a fraction with this numerator and a denominator of 1.
  std::optional<uint32_t> yResolution;
  std::optional<std::pair<uint16_t, uint16_t>> pageNumber;
  std::vector<uint16_t> colorMap;  // red, green, blue tables back to back
  // These are set last, so a number that is already in use replaces the builder's own entry.
  std::vector<uint16_t> unknownShortTags;  // tags with one SHORT value 1

  // A white min-is-white bilevel page.
  static TiffPageSpec Bilevel(uint32_t width, uint32_t height) {
    TiffPageSpec p;
    p.width = width;
    p.height = height;
    // Rows are padded to whole bytes: 20 pixels take 3. Zero bits are white because photometric
    // defaults to 0.
    p.data.assign(size_t{(width + 7) / 8} * height, 0);
    return p;
  }
};

// For each page Build writes the strip, then the long values, then the IFD, since an IFD can only
// hold offsets that are already known. The link to an IFD is patched in once its position is
// fixed.
class TiffFileBuilder {
 public:
  static std::vector<uint8_t> Build(const std::vector<TiffPageSpec>& pages) {
    TiffFileBuilder b;
    // The last four bytes are the first IFD's offset, which stays 0 if there are no pages.
    b.Put(std::vector<uint8_t>{'I', 'I', 42, 0, 0, 0, 0, 0});
    size_t link = 4;  // where the next IFD's offset goes
    for (const TiffPageSpec& page : pages) {
      b.Align();
      // Taken after Align and before Put, so that it is the offset of the strip's first byte.
      uint32_t strip = static_cast<uint32_t>(b.out_.size());
      b.Put(page.data);
      // The map keeps tags in ascending order, as TIFF requires within an IFD, whatever order they
      // are added in.
      std::map<uint16_t, Entry> tags;
      tags[256] = Long(page.width);
      tags[257] = Long(page.height);
      std::vector<uint8_t> bits;
      // One value per sample: up to two fit in the entry itself, while three take 6 bytes and are
      // stored outside it.
      for (uint16_t i = 0; i < page.samples; ++i) AppendShort(bits, page.bits);
      tags[258] = Out(3, page.samples, bits);
      tags[259] = Short(1);
      tags[262] = Short(page.photometric);
      tags[273] = Long(strip);
      tags[277] = Short(page.samples);
      tags[278] = Long(page.height);
      tags[279] = Long(static_cast<uint32_t>(page.data.size()));
      tags[284] = Short(page.planar);
      if (page.yResolution) {
        std::vector<uint8_t> r;
        AppendLong(r, *page.yResolution);
        AppendLong(r, 1);
        tags[283] = Out(5, 1, r);
      }
      if (page.pageNumber) {
        std::vector<uint8_t> v;
        AppendShort(v, page.pageNumber->first);
        AppendShort(v, page.pageNumber->second);
        tags[297] = Out(3, 2, v);
      }
      if (!page.colorMap.empty()) {
        std::vector<uint8_t> v;
        for (uint16_t c : page.colorMap) AppendShort(v, c);
        tags[320] = Out(3, static_cast<uint32_t>(page.colorMap.size()), v);
      }
      for (uint16_t tag : page.unknownShortTags) tags[tag] = Short(1);
      // Values longer than four bytes go before the IFD.
      for (auto& [tag, entry] : tags) {
        if (entry.bytes.size() > 4) {
          b.Align();
          entry.offset = static_cast<uint32_t>(b.out_.size());
          b.Put(entry.bytes);
        }
      }
      b.Align();
      uint32_t ifd = static_cast<uint32_t>(b.out_.size());
      b.PatchLong(link, ifd);
      std::vector<uint8_t> dir;
      AppendShort(dir, static_cast<uint16_t>(tags.size()));
      for (const auto& [tag, entry] : tags) {
        AppendShort(dir, tag);
        AppendShort(dir, entry.type);
        AppendLong(dir, entry.count);
        if (entry.bytes.size() > 4) {
          AppendLong(dir, entry.offset);
        } else {
          // Short values sit in the offset field itself, first byte first, padded with zeros to
          // four bytes.
          std::vector<uint8_t> v = entry.bytes;
          v.resize(4, 0);
          dir.insert(dir.end(), v.begin(), v.end());
        }
      }
      // Must be computed before the closing zero is appended, so that it points at that field. A
      // 16x2 bilevel page has its strip at 8 and its IFD at 12; ten tags take 2 + 120 bytes, so
      // the link is at 134.
      link = b.out_.size() + dir.size();
      // Ends the chain unless another page patches it.
      AppendLong(dir, 0);
      b.Put(dir);
    }
    return b.out_;
  }

 private:
  struct Entry {
    uint16_t type = 3;
    uint32_t count = 1;
    std::vector<uint8_t> bytes;
    uint32_t offset = 0;
  };
  static void AppendShort(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
  }
  static void AppendLong(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  }
  // Relies on Entry's defaults, type 3 and count 1.
  static Entry Short(uint16_t x) {
    Entry e;
    AppendShort(e.bytes, x);
    return e;
  }
  static Entry Long(uint32_t x) {
    Entry e;
    e.type = 4;
    AppendLong(e.bytes, x);
    return e;
  }
  // The count is in values of the type, not bytes: a type 5 fraction has count 1 and 8 bytes.
  // Values of four bytes or fewer still end up inside the IFD entry.
  static Entry Out(uint16_t type, uint32_t count, std::vector<uint8_t> bytes) {
    Entry e;
    e.type = type;
    e.count = count;
    e.bytes = std::move(bytes);
    return e;
  }
  void Put(const std::vector<uint8_t>& bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  // TIFF wants IFDs and outside values at even offsets.
  void Align() {
    if (out_.size() % 2) out_.push_back(0);
  }
  // Overwrites four bytes in place, so they must already have been written.
  void PatchLong(size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<uint8_t>(x >> (8 * i));
  }
  std::vector<uint8_t> out_;
};

#endif
