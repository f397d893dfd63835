// The cursor of a paging view: it holds one page of keys (at most N) that
// the server handed out in a block, and fetches the next or previous block
// when a move leaves the page. What a block is (the procedure, which entries
// belong to the view, the keys that start and end the list) is the class's
// fetch; the rules of the moves are shared:
//   First: fetch forward from the first key; entry 0 of the page.
//   Last: fetch backward from the last key; the page's last entry.
//   Next: the next entry of the page, else fetch forward from the key under
//         the cursor and take the new page's entry 0.
//   Previous: the previous entry of the page, else fetch backward from the
//         page's first key and take the new page's last entry.
// A page that ran empty (at an end, or after a failed First or Last) stays
// empty for Next and Previous until First or Last starts over; a Next or
// Previous whose fetch fails keeps the page and the cursor, so that the same
// move can be asked again.
#ifndef ZT_ADMIN_MODEL_PATTERN_PAGING_CURSOR_H
#define ZT_ADMIN_MODEL_PATTERN_PAGING_CURSOR_H

#include <array>
#include <cstdint>
#include <functional>

#include "platform/com/hresult.h"

namespace zt::admin {

template <class Key, uint32_t N>
class PagingCursor {
 public:
  struct Page {
    std::array<Key, N> keys{};
    uint32_t count = 0;
    // Appends a key; false when the page is full (the surplus is dropped).
    bool Append(const Key& key) {
      if (count == N) return false;
      keys[count++] = key;
      return true;
    }
  };
  // Fills the (empty) page with the block from `from`: forward when
  // `forward`, else backward (ascending order, ending just before `from`).
  using Fetch = std::function<HRESULT(const Key& from, bool forward, Page* page)>;

  // Each move answers whether an entry stands under the cursor (*entry is
  // then its key); a failed fetch answers its HRESULT with the page empty.
  HRESULT First(const Key& first_key, const Fetch& fetch, const Key** entry) {
    *entry = nullptr;
    HRESULT hr = Refill(first_key, true, fetch);
    if (SUCCEEDED(hr) && page_.count > 0) *entry = &page_.keys[cursor_ = 0];
    return hr;
  }
  HRESULT Last(const Key& last_key, const Fetch& fetch, const Key** entry) {
    *entry = nullptr;
    HRESULT hr = Refill(last_key, false, fetch);
    if (SUCCEEDED(hr) && page_.count > 0) *entry = &page_.keys[cursor_ = page_.count - 1];
    return hr;
  }
  HRESULT Next(const Fetch& fetch, const Key** entry) {
    *entry = nullptr;
    HRESULT hr = S_OK;
    if (cursor_ + 1 < page_.count) {
      ++cursor_;
    } else if (page_.count > 0) {
      const Key from = page_.keys[cursor_];
      hr = Refill(from, true, fetch, /*keep_on_failure=*/true);
    }
    if (SUCCEEDED(hr) && page_.count > 0) *entry = &page_.keys[cursor_];
    return hr;
  }
  HRESULT Previous(const Fetch& fetch, const Key** entry) {
    *entry = nullptr;
    HRESULT hr = S_OK;
    if (cursor_ > 0) {
      --cursor_;
    } else if (page_.count > 0) {
      const Key from = page_.keys[0];
      hr = Refill(from, false, fetch, /*keep_on_failure=*/true);
      if (SUCCEEDED(hr) && page_.count > 0) cursor_ = page_.count - 1;
    }
    if (SUCCEEDED(hr) && page_.count > 0) *entry = &page_.keys[cursor_];
    return hr;
  }

  uint32_t cursor() const { return cursor_; }
  const Page& page() const { return page_; }

 private:
  HRESULT Refill(const Key& from, bool forward, const Fetch& fetch, bool keep_on_failure = false) {
    Page fetched;
    HRESULT hr = fetch(from, forward, &fetched);
    if (FAILED(hr)) {
      if (!keep_on_failure) page_ = Page{}, cursor_ = 0;
      return hr;
    }
    page_ = fetched;
    cursor_ = 0;
    return hr;
  }

  Page page_;
  uint32_t cursor_ = 0;
};

}  // namespace zt::admin

#endif
