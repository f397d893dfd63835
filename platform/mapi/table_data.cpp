// CreateTable's table data and its views: rows kept by their index column,
// each view with its own columns, restriction, sort order, position and
// advise sinks, told of every row change.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/mapi/mapi_interfaces.h"
#include "platform/mapi/property_bag.h"
#include "platform/mapi/property_util.h"

namespace zt::mapi {
namespace {

// One stored row, shared by the data, its views, their bookmarks and changes being reported. A
// stored row is not edited in place: Store builds a fresh Row and swaps it in, so whoever still
// holds the old pointer keeps the old values intact until the last reference goes.
struct Row {
  LPSPropValue values = nullptr;  // one block
  ULONG count = 0;
  ~Row() { MAPIFreeBuffer(values); }
};
using RowPtr = std::shared_ptr<Row>;

// The bytes that identify a row by its index value.
std::string KeyOf(const SPropValue& v) {
  std::string key(reinterpret_cast<const char*>(&v.ulPropTag), sizeof(ULONG));
  switch (PROP_TYPE(v.ulPropTag)) {
    case PT_BINARY:
      // An empty binary adds nothing, which leaves the tag alone as the key and keeps append away
      // from a pointer that may be null.
      if (v.Value.bin.cb) key.append(reinterpret_cast<const char*>(v.Value.bin.lpb), v.Value.bin.cb);
      break;
    case PT_STRING8:
      if (v.Value.lpszA) key.append(v.Value.lpszA);
      break;
    case PT_UNICODE:
      if (v.Value.lpszW) key.append(reinterpret_cast<const char*>(v.Value.lpszW), WideLength(v.Value.lpszW) * 2);
      break;
    case PT_I2: key.append(reinterpret_cast<const char*>(&v.Value.i), sizeof(short)); break;
    case PT_BOOLEAN: key.append(reinterpret_cast<const char*>(&v.Value.b), sizeof(unsigned short)); break;
    case PT_LONG: key.append(reinterpret_cast<const char*>(&v.Value.l), sizeof(LONG)); break;
    default: key.append(reinterpret_cast<const char*>(&v.Value.li), sizeof(LARGE_INTEGER)); break;
  }
  return key;
}

// Declared ahead because it and CopyRestrictions call each other to walk nested restrictions.
HRESULT CopyRestriction(const SRestriction* src, SRestriction* dst, void* root);

// Deep-copies n restrictions into memory chained to root. Nothing is freed here on failure:
// whoever owns root frees it, and every partial copy goes with it.
HRESULT CopyRestrictions(ULONG n, const SRestriction* src, LPSRestriction* dst, void* root) {
  *dst = nullptr;
  if (n == 0) return S_OK;
  // The division keeps n * sizeof(SRestriction) within 32 bits; a wrapped product would allocate a
  // block smaller than the loop below fills.
  if (src == nullptr || n > 0xFFFFFFFFu / sizeof(SRestriction)) return MAPI_E_INVALID_PARAMETER;
  void* block = nullptr;
  HRESULT hr = MAPIAllocateMore(static_cast<ULONG>(n * sizeof(SRestriction)), root, &block);
  if (FAILED(hr)) return hr;
  *dst = static_cast<LPSRestriction>(block);
  for (ULONG i = 0; i < n; ++i) {
    hr = CopyRestriction(&src[i], &(*dst)[i], root);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Copies one property value into memory chained to root. A null source gives a null copy and
// success, so a restriction without a value stays without one.
HRESULT CopyValue(const SPropValue* src, LPSPropValue* dst, void* root) {
  *dst = nullptr;
  if (src == nullptr) return S_OK;
  void* block = nullptr;
  HRESULT hr = MAPIAllocateMore(sizeof(SPropValue), root, &block);
  if (FAILED(hr)) return hr;
  *dst = static_cast<LPSPropValue>(block);
  return PropCopyMore(*dst, const_cast<LPSPropValue>(src), MAPIAllocateMore, root);
}

// Starts from a flat copy, which still points into the caller's memory, then replaces each pointer
// with a copy chained to root. A restriction type added here must have its pointers handled the
// same way, or the view would keep addresses the caller may free.
HRESULT CopyRestriction(const SRestriction* src, SRestriction* dst, void* root) {
  *dst = *src;
  switch (src->rt) {
    case RES_AND: case RES_OR:
      return CopyRestrictions(src->res.resAnd.cRes, src->res.resAnd.lpRes, &dst->res.resAnd.lpRes, root);
    case RES_NOT:
      // A single child is treated as an array of one; a null child becomes a count of 0, which
      // leaves the copied pointer null.
      return CopyRestrictions(src->res.resNot.lpRes ? 1 : 0, src->res.resNot.lpRes, &dst->res.resNot.lpRes, root);
    case RES_SUBRESTRICTION:
      return CopyRestrictions(src->res.resSub.lpRes ? 1 : 0, src->res.resSub.lpRes, &dst->res.resSub.lpRes, root);
    case RES_COMMENT: {
      HRESULT hr = CopyRestrictions(src->res.resComment.lpRes ? 1 : 0, src->res.resComment.lpRes,
                                    &dst->res.resComment.lpRes, root);
      // The properties attached to a comment are dropped, and count and pointer are cleared
      // together so that the copy does not refer to the caller's array.
      dst->res.resComment.cValues = 0;
      dst->res.resComment.lpProp = nullptr;
      return hr;
    }
    case RES_CONTENT: return CopyValue(src->res.resContent.lpProp, &dst->res.resContent.lpProp, root);
    case RES_PROPERTY: return CopyValue(src->res.resProperty.lpProp, &dst->res.resProperty.lpProp, root);
    // These types hold only tags and numbers, so the flat copy is already complete.
    case RES_COMPAREPROPS: case RES_BITMASK: case RES_SIZE: case RES_EXIST: return S_OK;
    default: return MAPI_E_TOO_COMPLEX;
  }
}

// The row's values in the given columns, in one new block: a column the row
// lacks is an error value MAPI_E_NOT_FOUND; strings take the column's form.
HRESULT Project(const Row& row, const std::vector<ULONG>& columns, LPSPropValue* out) {
  *out = nullptr;
  void* block = nullptr;
  // Room for at least one value is requested, so an empty column list still yields a real block.
  // Strings and other attached data are chained to this block, and one MAPIFreeBuffer releases the
  // lot.
  HRESULT hr = MAPIAllocateBuffer(static_cast<ULONG>(sizeof(SPropValue) * std::max<size_t>(columns.size(), 1)), &block);
  if (FAILED(hr)) return hr;
  auto* values = static_cast<LPSPropValue>(block);
  for (size_t i = 0; i < columns.size(); ++i) {
    ULONG tag = columns[i];
    // The lookup goes by property id alone, so a column asking for PT_UNICODE also finds a value
    // stored as PT_STRING8; the type check below decides whether it can be used.
    LPSPropValue found = PpropFindProp(row.values, row.count, PROP_TAG(PT_UNSPECIFIED, PROP_ID(tag)));
    ULONG want = PROP_TYPE(tag);
    ULONG have = found ? PROP_TYPE(found->ulPropTag) : 0;
    // String conversion needs text on both sides and the same MV_FLAG: a single string does not
    // stand in for a multi-valued column, nor the other way round.
    bool strings = ((want & ~MV_FLAG) == PT_STRING8 || (want & ~MV_FLAG) == PT_UNICODE) &&
                   ((have & ~MV_FLAG) == PT_STRING8 || (have & ~MV_FLAG) == PT_UNICODE) &&
                   (want & MV_FLAG) == (have & MV_FLAG);
    if (found && (want == PT_UNSPECIFIED || want == have || strings)) {
      hr = ConvertStringProp(*found, want == PT_UNSPECIFIED ? have : want, &values[i], MAPIAllocateMore, block);
      if (FAILED(hr)) {
        MAPIFreeBuffer(block);
        return hr;
      }
      if (tag == PR_NULL) values[i].ulPropTag = PR_NULL;
    } else {
      values[i] = SPropValue{};
      // The column keeps its id and changes its type: 0x3001001F comes back as 0x3001000A. PR_NULL
      // columns keep their tag, so a caller can use them as placeholders.
      values[i].ulPropTag = tag == PR_NULL ? PR_NULL : CHANGE_PROP_TYPE(tag, PT_ERROR);
      values[i].Value.err = MAPI_E_NOT_FOUND;
    }
  }
  *out = values;
  return S_OK;
}

class TableView;

// Owns the rows and the one lock that also guards every view. Row changes go through Store or
// Erase, which update rows_ and byKey_ together and then call Changed. Views hold a reference on
// this object, while it holds only plain pointers to them, so the two do not keep each other
// alive.
class TableData final : public zt::com::ComObject<TableData, ITableData> {
 public:
  HRESULT Init(ULONG type, ULONG indexTag, LPSPropTagArray columns) {
    type_ = type;
    indexTag_ = indexTag;
    columns_ = TagsOf(columns);
    return S_OK;
  }

  HRESULT HrGetView(LPSSortOrderSet sort, CALLERRELEASE* release, ULONG callerData,
                    LPMAPITABLE* view) override;
  HRESULT HrModifyRow(LPSRow row) override;
  HRESULT HrDeleteRow(LPSPropValue index) override;
  HRESULT HrQueryRow(LPSPropValue index, LPSRow* row, ULONG* position) override;
  HRESULT HrEnumRow(ULONG number, LPSRow* row) override;
  HRESULT HrNotify(ULONG flags, ULONG count, LPSPropValue values) override;
  HRESULT HrInsertRow(ULONG position, LPSRow row) override;
  HRESULT HrModifyRows(ULONG flags, LPSRowSet rows) override;
  HRESULT HrDeleteRows(ULONG flags, LPSRowSet rows, ULONG* deleted) override;

  // Shared with the views.
  std::recursive_mutex mutex_;
  ULONG type_ = TBLTYPE_DYNAMIC;
  ULONG indexTag_ = PR_NULL;
  std::vector<ULONG> columns_;
  std::vector<RowPtr> rows_;  // in the order rows came
  // Points at the same Row objects as rows_, keyed by KeyOf. Each row is in both containers or in
  // neither; a mismatch would make the std::find calls that erase from rows_ miss.
  std::unordered_map<std::string, RowPtr> byKey_;
  // Not owned. Attach adds a view under the lock, and the view's destructor takes it out again.
  std::vector<TableView*> views_;

 private:
  // Stores a copy of the row (replacing the row of the same index), at the
  // end or at position; tells the views.
  HRESULT Store(const SRow& row, size_t position, bool atPosition);
  HRESULT Erase(const SPropValue& index);
  HRESULT CopyOut(const Row& row, LPSRow* out);
  // Tells the views that before became after; a null before means a new row, a null after a
  // deleted one. rows_ must already be up to date, because views look up the new row's place
  // there.
  void Changed(const RowPtr& before, const RowPtr& after);
};

// One notification waiting for the lock to be dropped. It carries its own reference on the sink,
// so an Unadvise in the meantime cannot destroy the sink before delivery.
struct Pending {
  IMAPIAdviseSink* sink;
  NOTIFICATION note;
  LPSPropValue rowValues;  // freed after delivery
  LPSPropValue keys;       // index and prior values, freed after delivery
};

// Keeps visible_, the matching rows in view order, and a cursor into it. Restrict and SortTable
// rebuild that list from the data, while single row changes are merged in by RowChanged. Columns
// are applied only when rows are handed out, so restriction and sort can use properties that are
// not among the columns.
class TableView final : public zt::com::ComObject<TableView, IMAPITable> {
 public:
  // Must run once, under the data's lock, before the view is used. The list is built before the
  // view is registered, so RowChanged meets a complete list and no change falls between the two
  // steps.
  void Attach(TableData* data, const SSortOrderSet* sort, CALLERRELEASE* release, ULONG callerData) {
    data_ = data;
    data_->AddRef();
    columns_ = data_->columns_;
    release_ = release;
    callerData_ = callerData;
    if (sort) SetSort(sort);
    Rebuild();
    data_->views_.push_back(this);
  }

  // Under the data's lock: the view's answer to one row change; what its
  // sinks must hear is added to pending.
  void RowChanged(const RowPtr& before, const RowPtr& after, std::vector<Pending>* pending);

  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR* error) override {
    if (error == nullptr) return MAPI_E_INVALID_PARAMETER;
    *error = nullptr;
    return S_OK;
  }
  HRESULT Advise(ULONG mask, LPMAPIADVISESINK sink, ULONG* connection) override {
    if (sink == nullptr || connection == nullptr) return MAPI_E_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    // This reference belongs to the sinks_ entry; Unadvise or the destructor gives it back.
    sink->AddRef();
    *connection = nextConnection_++;
    sinks_[*connection] = Sink{mask, sink};
    return S_OK;
  }
  HRESULT Unadvise(ULONG connection) override {
    IMAPIAdviseSink* sink = nullptr;
    {
      std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
      auto it = sinks_.find(connection);
      if (it == sinks_.end()) return MAPI_E_NOT_FOUND;
      sink = it->second.sink;
      sinks_.erase(it);
    }
    // Released after the lock is gone, since dropping the last reference can run the caller's own
    // code, which might wait on another thread that needs this lock.
    sink->Release();
    return S_OK;
  }
  HRESULT GetStatus(ULONG* status, ULONG* type) override {
    if (status == nullptr || type == nullptr) return MAPI_E_INVALID_PARAMETER;
    *status = TBLSTAT_COMPLETE;
    *type = data_->type_;
    return S_OK;
  }
  HRESULT SetColumns(LPSPropTagArray tags, ULONG) override {
    if (tags == nullptr) return MAPI_E_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    // No rebuild is needed: columns affect neither which rows are visible nor their order, and the
    // cursor stays where it is.
    columns_ = TagsOf(tags);
    return S_OK;
  }
  HRESULT QueryColumns(ULONG flags, LPSPropTagArray* tags) override {
    if (tags == nullptr) return MAPI_E_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    if (!(flags & TBL_ALL_COLUMNS)) return MakeTagArray(columns_, tags);
    // Starts with the table's declared columns and adds each further tag found in a stored row,
    // including rows this view's restriction hides. Tags are compared whole, so one property
    // stored under two types is listed twice.
    std::vector<ULONG> all = data_->columns_;
    for (const RowPtr& row : data_->rows_)
      for (ULONG i = 0; i < row->count; ++i)
        if (std::find(all.begin(), all.end(), row->values[i].ulPropTag) == all.end())
          all.push_back(row->values[i].ulPropTag);
    return MakeTagArray(all, tags);
  }
  HRESULT GetRowCount(ULONG, ULONG* count) override {
    if (count == nullptr) return MAPI_E_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    *count = static_cast<ULONG>(visible_.size());
    return S_OK;
  }
  HRESULT SeekRow(BOOKMARK origin, LONG count, LONG* sought) override {
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    if (sought) *sought = 0;
    LONGLONG start = 0;
    HRESULT hr = PositionOf(origin, &start);
    if (FAILED(hr)) return hr;
    // The target is held between the first row and the place just past the last, and the distance
    // really moved is reported. With 10 rows, a start of 8 and a count of 5, the cursor goes to 10
    // and sought is 2. 64-bit sums keep a large count from overflowing.
    LONGLONG target = std::clamp<LONGLONG>(start + count, 0, static_cast<LONGLONG>(visible_.size()));
    cursor_ = static_cast<size_t>(target);
    if (sought) *sought = static_cast<LONG>(target - start);
    return S_OK;
  }
  HRESULT SeekRowApprox(ULONG numerator, ULONG denominator) override {
    if (denominator == 0 || numerator > denominator) return MAPI_E_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    // Multiplying in 64 bits before dividing keeps precision and avoids overflow: 10 rows at 1/3
    // gives row 3. A fraction of 1 puts the cursor past the last row.
    cursor_ = static_cast<size_t>(static_cast<ULONGLONG>(visible_.size()) * numerator / denominator);
    return S_OK;
  }
  HRESULT QueryPosition(ULONG* row, ULONG* numerator, ULONG* denominator) override {
    if (row == nullptr || numerator == nullptr || denominator == nullptr) return MAPI_E_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    *row = cursor_ >= visible_.size() ? 0xFFFFFFFFu : static_cast<ULONG>(cursor_);
    *numerator = static_cast<ULONG>(cursor_);
    *denominator = static_cast<ULONG>(visible_.size());
    return S_OK;
  }
  HRESULT FindRow(LPSRestriction restriction, BOOKMARK origin, ULONG flags) override {
    if (restriction == nullptr) return MAPI_E_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    LONGLONG start = 0;
    HRESULT hr = PositionOf(origin, &start);
    if (FAILED(hr)) return hr;
    if (flags & DIR_BACKWARD) {
      // The start may be the place past the last row, so it is pulled back to a real one; in an
      // empty view that gives -1 and the loop does not run. The starting row itself is tested too,
      // and a search without a match leaves the cursor alone.
      for (LONGLONG i = std::min<LONGLONG>(start, static_cast<LONGLONG>(visible_.size()) - 1); i >= 0; --i)
        if (RowMatches(restriction, visible_[i]->values, visible_[i]->count)) {
          cursor_ = static_cast<size_t>(i);
          return S_OK;
        }
    } else {
      for (size_t i = static_cast<size_t>(start); i < visible_.size(); ++i)
        if (RowMatches(restriction, visible_[i]->values, visible_[i]->count)) {
          cursor_ = i;
          return S_OK;
        }
    }
    return MAPI_E_NOT_FOUND;
  }
  HRESULT Restrict(LPSRestriction restriction, ULONG) override {
    void* root = nullptr;
    if (restriction) {
      HRESULT hr = MAPIAllocateBuffer(sizeof(SRestriction), &root);
      if (FAILED(hr)) return hr;
      // The copy is made before the lock is taken and before the old restriction is touched, so a
      // failure leaves the view as it was. A null restriction skips this, and the null root then
      // clears the current one.
      hr = CopyRestriction(restriction, static_cast<LPSRestriction>(root), root);
      if (FAILED(hr)) {
        MAPIFreeBuffer(root);
        return hr;
      }
    }
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    MAPIFreeBuffer(restriction_);
    restriction_ = static_cast<LPSRestriction>(root);
    Rebuild();
    return S_OK;
  }
  HRESULT CreateBookmark(BOOKMARK* mark) override {
    if (mark == nullptr) return MAPI_E_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    *mark = nextBookmark_++;
    // A bookmark remembers the row and not its number, so sorting or inserting other rows does not
    // make it point at a neighbour. With the cursor past the last row it stores null, which
    // PositionOf resolves to the end.
    bookmarks_[*mark] = cursor_ < visible_.size() ? visible_[cursor_] : RowPtr();
    return S_OK;
  }
  HRESULT FreeBookmark(BOOKMARK mark) override {
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    return bookmarks_.erase(mark) ? S_OK : MAPI_E_INVALID_BOOKMARK;
  }
  HRESULT SortTable(LPSSortOrderSet sort, ULONG) override {
    // Grouping into categories is not offered, which is also why ExpandRow, CollapseRow and the
    // collapse state calls return MAPI_E_NO_SUPPORT.
    if (sort && sort->cCategories > 0) return MAPI_E_TOO_COMPLEX;
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    SetSort(sort);
    Rebuild();
    return S_OK;
  }
  HRESULT QuerySortOrder(LPSSortOrderSet* sort) override {
    if (sort == nullptr) return MAPI_E_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    ULONG n = static_cast<ULONG>(sortKeys_.size());
    void* block = nullptr;
    HRESULT hr = MAPIAllocateBuffer(static_cast<ULONG>(CbNewSSortOrderSet(n)), &block);
    if (FAILED(hr)) return hr;
    auto* out = static_cast<LPSSortOrderSet>(block);
    out->cSorts = n;
    out->cCategories = out->cExpanded = 0;
    std::copy(sortKeys_.begin(), sortKeys_.end(), out->aSort);
    *sort = out;
    return S_OK;
  }
  // Returns up to count rows from the cursor on, or the rows just before it when count is
  // negative, still in view order. With the cursor at 5, a count of -3 returns rows 2, 3 and 4 and
  // moves the cursor to 2.
  HRESULT QueryRows(LONG count, ULONG flags, LPSRowSet* rows) override {
    if (rows == nullptr) return MAPI_E_INVALID_PARAMETER;
    *rows = nullptr;
    std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
    size_t first = cursor_, last = cursor_;
    if (count >= 0) {
      last = std::min(visible_.size(), cursor_ + static_cast<size_t>(count));
    } else {
      // Widened before the sign is flipped, because the most negative LONG has no positive
      // counterpart in 32 bits.
      size_t back = static_cast<size_t>(-static_cast<LONGLONG>(count));
      first = cursor_ > back ? cursor_ - back : 0;
      last = std::min(cursor_, visible_.size());
      if (first > last) first = last;
    }
    ULONG n = static_cast<ULONG>(last - first);
    void* block = nullptr;
    HRESULT hr = MAPIAllocateBuffer(static_cast<ULONG>(CbNewSRowSet(n)), &block);
    if (FAILED(hr)) return hr;
    auto* set = static_cast<LPSRowSet>(block);
    // Grows only after a row has been filled, so on failure FreeProws frees exactly the rows made
    // so far and does not read unset entries.
    set->cRows = 0;
    for (size_t i = first; i < last; ++i) {
      LPSPropValue values = nullptr;
      hr = Project(*visible_[i], columns_, &values);
      if (FAILED(hr)) {
        FreeProws(set);
        return hr;
      }
      set->aRow[set->cRows++] = SRow{0, static_cast<ULONG>(columns_.size()), values};
    }
    // The cursor moves only once all rows have been built, so a failed call can be repeated from
    // the same position.
    if (!(flags & TBL_NOADVANCE)) cursor_ = count >= 0 ? last : first;
    *rows = set;
    return S_OK;
  }
  // Sorting and restricting finish inside their own calls, so there is nothing to abort, and
  // GetStatus and WaitForCompletion can report TBLSTAT_COMPLETE at once.
  HRESULT Abort() override { return S_OK; }
  HRESULT ExpandRow(ULONG, LPBYTE, ULONG, ULONG, LPSRowSet* rows, ULONG* more) override {
    if (rows) *rows = nullptr;
    if (more) *more = 0;
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT CollapseRow(ULONG, LPBYTE, ULONG, ULONG* count) override {
    if (count) *count = 0;
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT WaitForCompletion(ULONG, ULONG, ULONG* status) override {
    if (status) *status = TBLSTAT_COMPLETE;
    return S_OK;
  }
  HRESULT GetCollapseState(ULONG, ULONG, LPBYTE, ULONG* cb, LPBYTE* state) override {
    if (cb) *cb = 0;
    if (state) *state = nullptr;
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT SetCollapseState(ULONG, ULONG, LPBYTE, BOOKMARK* location) override {
    if (location) *location = BOOKMARK_BEGINNING;
    return MAPI_E_NO_SUPPORT;
  }

 public:
  ~TableView() override {
    // The callback runs first and outside the lock, while this view's reference still keeps the
    // data alive for it.
    if (release_) release_(callerData_, data_, this);
    std::vector<IMAPIAdviseSink*> sinks;
    {
      std::lock_guard<std::recursive_mutex> hold(data_->mutex_);
      auto& views = data_->views_;
      views.erase(std::remove(views.begin(), views.end(), this), views.end());
      // Sinks are only collected here and released after the lock is dropped, for the same reason
      // as in Unadvise.
      for (auto& [id, s] : sinks_) sinks.push_back(s.sink);
      sinks_.clear();
    }
    for (IMAPIAdviseSink* sink : sinks) sink->Release();
    MAPIFreeBuffer(restriction_);
    // Comes last and outside the guarded block: it may destroy the data, and with it the mutex the
    // guard would still have to unlock.
    data_->Release();
  }

 private:
  // A registered sink; each entry in sinks_ owns one reference on it.
  struct Sink {
    ULONG mask;
    IMAPIAdviseSink* sink;
  };

  // Lays the sort keys out as the variable-length structure CompareRows takes. The storage is
  // sortSet_, a vector of ULONG for alignment, and the + 1 covers any remainder of the division:
  // two keys need 28 bytes and get 8 ULONGs. The pointer is good only until the next call, so the
  // lock must be held.
  SSortOrderSet* SortSet() {
    sortSet_.resize(CbNewSSortOrderSet(static_cast<ULONG>(sortKeys_.size())) / sizeof(ULONG) + 1);
    auto* set = reinterpret_cast<SSortOrderSet*>(sortSet_.data());
    set->cSorts = static_cast<ULONG>(sortKeys_.size());
    set->cCategories = set->cExpanded = 0;
    std::copy(sortKeys_.begin(), sortKeys_.end(), set->aSort);
    return set;
  }
  void SetSort(const SSortOrderSet* sort) {
    sortKeys_.clear();
    if (sort) sortKeys_.assign(sort->aSort, sort->aSort + sort->cSorts);
  }
  bool Before(const RowPtr& a, const RowPtr& b) {
    return CompareRows(SortSet(), a->values, a->count, b->values, b->count) < 0;
  }
  // Makes the list anew from the data's rows and puts the cursor back at the start. The stable
  // sort leaves rows with equal keys in data order. The sort set is built once up front, which
  // holds because nothing calls SortSet during the sort.
  void Rebuild() {
    visible_.clear();
    for (const RowPtr& row : data_->rows_)
      if (RowMatches(restriction_, row->values, row->count)) visible_.push_back(row);
    if (!sortKeys_.empty()) {
      const SSortOrderSet* set = SortSet();
      std::stable_sort(visible_.begin(), visible_.end(), [set](const RowPtr& a, const RowPtr& b) {
        return CompareRows(set, a->values, a->count, b->values, b->count) < 0;
      });
    }
    cursor_ = 0;
  }
  // Turns a bookmark into an index from 0 to visible_.size(), where the size means past the last
  // row. Callers must hold the lock.
  HRESULT PositionOf(BOOKMARK mark, LONGLONG* position) {
    if (mark == BOOKMARK_BEGINNING) *position = 0;
    else if (mark == BOOKMARK_CURRENT) *position = static_cast<LONGLONG>(cursor_);
    else if (mark == BOOKMARK_END) *position = static_cast<LONGLONG>(visible_.size());
    else {
      auto it = bookmarks_.find(mark);
      if (it == bookmarks_.end()) return MAPI_E_INVALID_BOOKMARK;
      auto at = std::find(visible_.begin(), visible_.end(), it->second);
      *position = at - visible_.begin();  // a row gone: the end
    }
    return S_OK;
  }
  // Compares pointers, not contents, and returns visible_.size() for a row this view does not
  // show; RowChanged relies on that to tell visible from hidden.
  size_t IndexOf(const RowPtr& row) {
    return static_cast<size_t>(std::find(visible_.begin(), visible_.end(), row) - visible_.begin());
  }

  TableData* data_ = nullptr;
  std::vector<ULONG> columns_;
  LPSRestriction restriction_ = nullptr;
  std::vector<SSortOrder> sortKeys_;
  std::vector<ULONG> sortSet_;
  std::vector<RowPtr> visible_;
  // Index of the next row to read, from 0 to visible_.size(); at the upper bound it stands past
  // the last row.
  size_t cursor_ = 0;
  std::map<ULONG, Sink> sinks_;
  ULONG nextConnection_ = 1;
  std::map<BOOKMARK, RowPtr> bookmarks_;
  // Numbers 0, 1 and 2 are the predefined beginning, current and end bookmarks, so created ones
  // start after them.
  BOOKMARK nextBookmark_ = 3;
  CALLERRELEASE* release_ = nullptr;
  ULONG callerData_ = 0;
};

// Works in three steps: takes the old row out, puts the new one in at its proper place if it
// matches, then prepares one notification per interested sink. Sinks are not called here because
// the lock is held; Deliver does that later.
void TableView::RowChanged(const RowPtr& before, const RowPtr& after, std::vector<Pending>* pending) {
  size_t was = before ? IndexOf(before) : visible_.size();
  bool visibleBefore = was < visible_.size();
  bool visibleAfter = after && RowMatches(restriction_, after->values, after->count);
  if (visibleBefore) {
    visible_.erase(visible_.begin() + was);
    // Removing a row above the cursor moves the following rows up by one, so the cursor goes along
    // to stay on the same row: cursor 3 becomes 2 when row 1 leaves.
    if (was < cursor_) --cursor_;
  }
  size_t at = visible_.size();
  if (visibleAfter) {
    if (!sortKeys_.empty()) {
      // The upper bound puts the row after those with equal keys, and the search is valid because
      // the list is already sorted by the same comparison.
      at = static_cast<size_t>(std::upper_bound(visible_.begin(), visible_.end(), after,
                                                [this](const RowPtr& a, const RowPtr& b) { return Before(a, b); }) -
                               visible_.begin());
    } else if (visibleBefore) {
      at = was;  // a changed row keeps its place
    } else {
      // A new row takes its place in the order of the data.
      auto& rows = data_->rows_;
      size_t dataPos = static_cast<size_t>(std::find(rows.begin(), rows.end(), after) - rows.begin());
      // Finds the slot after the last visible row that precedes the new one in the data. With data
      // A B C D and a view showing A and D, a new C has data position 2; A at 0 sets the slot to
      // 1, D at 3 does not, so C goes between them.
      at = 0;
      for (size_t i = 0; i < visible_.size(); ++i) {
        size_t p = static_cast<size_t>(std::find(rows.begin(), rows.end(), visible_[i]) - rows.begin());
        if (p < dataPos) at = i + 1;
      }
    }
    visible_.insert(visible_.begin() + at, after);
    if (at < cursor_ || (visibleBefore && was < cursor_ && at == cursor_)) ++cursor_;
  }
  // A change to a row hidden both before and after means nothing to this view's sinks.
  if (!visibleBefore && !visibleAfter) return;
  // The event describes the view and not the data: a modified row that starts to match the
  // restriction is reported as added, and one that stops matching as deleted.
  ULONG event = visibleBefore && visibleAfter ? TABLE_ROW_MODIFIED
                                              : (visibleAfter ? TABLE_ROW_ADDED : TABLE_ROW_DELETED);
  const RowPtr& subject = visibleAfter ? after : before;
  for (auto& [id, s] : sinks_) {
    if (!(s.mask & fnevTableModified)) continue;
    Pending p{s.sink, NOTIFICATION{}, nullptr, nullptr};
    p.note.ulEventType = fnevTableModified;
    TABLE_NOTIFICATION& tab = p.note.info.tab;
    tab.ulTableEvent = event;
    tab.hResult = S_OK;
    tab.propPrior.ulPropTag = PR_NULL;
    void* keys = nullptr;
    if (FAILED(MAPIAllocateBuffer(2 * sizeof(SPropValue), &keys))) continue;
    p.keys = static_cast<LPSPropValue>(keys);
    LPSPropValue index = PpropFindProp(subject->values, subject->count, data_->indexTag_);
    // Both keys start as PR_NULL, so a missing index value or a first row without a predecessor is
    // still a well-formed property. Their attached data is chained to the keys block and freed
    // with it.
    p.keys[0] = SPropValue{};
    p.keys[0].ulPropTag = PR_NULL;
    p.keys[1] = p.keys[0];
    if (index) PropCopyMore(&p.keys[0], index, MAPIAllocateMore, keys);
    if (visibleAfter && at > 0) {
      LPSPropValue prior = PpropFindProp(visible_[at - 1]->values, visible_[at - 1]->count, data_->indexTag_);
      if (prior) PropCopyMore(&p.keys[1], prior, MAPIAllocateMore, keys);
    }
    tab.propIndex = p.keys[0];
    tab.propPrior = p.keys[1];
    // Only a row still visible carries its values, in this view's columns; for a deleted row the
    // sink gets the index value alone.
    if (visibleAfter && SUCCEEDED(Project(*after, columns_, &p.rowValues)))
      tab.row = SRow{0, static_cast<ULONG>(columns_.size()), p.rowValues};
    // Taken while the lock is held, when the sink is surely still registered; Deliver releases it.
    s.sink->AddRef();
    pending->push_back(p);
  }
}

// Must run without the lock. The values and keys are freed as soon as OnNotify returns, so a sink
// that needs them later has to copy them.
void Deliver(std::vector<Pending>& pending) {
  for (Pending& p : pending) {
    p.sink->OnNotify(1, &p.note);
    p.sink->Release();
    MAPIFreeBuffer(p.rowValues);
    MAPIFreeBuffer(p.keys);
  }
}

void TableData::Changed(const RowPtr& before, const RowPtr& after) {
  std::vector<Pending> pending;
  for (TableView* view : views_) view->RowChanged(before, after, &pending);
  // Sinks hear of the change outside the lock, so they may call back in.
  mutex_.unlock();
  Deliver(pending);
  mutex_.lock();
}

// Callers hold the lock. The copy is completed before either container is touched, so a missing
// index value or a failed allocation leaves the table as it was.
HRESULT TableData::Store(const SRow& row, size_t position, bool atPosition) {
  LPSPropValue index = PpropFindProp(row.lpProps, row.cValues, indexTag_);
  if (index == nullptr) return MAPI_E_INVALID_PARAMETER;
  auto copy = std::make_shared<Row>();
  // Error and null values carry nothing a row keeps.
  std::vector<SPropValue> kept;
  for (ULONG i = 0; i < row.cValues; ++i) {
    ULONG type = PROP_TYPE(row.lpProps[i].ulPropTag);
    if (type != PT_ERROR && type != PT_NULL) kept.push_back(row.lpProps[i]);
  }
  HRESULT hr = ScDupPropset(static_cast<int>(kept.size()), kept.data(), MAPIAllocateBuffer, &copy->values);
  if (FAILED(hr)) return hr;
  copy->count = static_cast<ULONG>(kept.size());
  std::string key = KeyOf(*index);
  RowPtr before;
  auto found = byKey_.find(key);
  if (found != byKey_.end()) {
    before = found->second;
    auto at = std::find(rows_.begin(), rows_.end(), before);
    rows_.erase(at);
    if (!atPosition) position = static_cast<size_t>(at - rows_.begin());
    atPosition = true;
  }
  // Taking out a row with the same index makes the list one shorter, so a position valid on entry
  // may now be too large. With 3 rows and an insert at 3 that replaces one of them, 2 remain and
  // the row is appended.
  if (atPosition && position <= rows_.size()) rows_.insert(rows_.begin() + position, copy);
  else rows_.push_back(copy);
  byKey_[key] = copy;
  Changed(before, copy);
  return S_OK;
}

HRESULT TableData::Erase(const SPropValue& index) {
  auto found = byKey_.find(KeyOf(index));
  if (found == byKey_.end()) return MAPI_E_NOT_FOUND;
  // Keeps the row alive after both containers let go of it: the views still have to find it, and
  // index may point into its values.
  RowPtr before = found->second;
  byKey_.erase(found);
  rows_.erase(std::find(rows_.begin(), rows_.end(), before));
  Changed(before, nullptr);
  return S_OK;
}

// Gives the caller a copy of all the row's properties, independent of any view's columns.
// Everything hangs from the SRow block, so a single MAPIFreeBuffer releases it and the table's own
// row stays private.
HRESULT TableData::CopyOut(const Row& row, LPSRow* out) {
  void* block = nullptr;
  HRESULT hr = MAPIAllocateBuffer(sizeof(SRow), &block);
  if (FAILED(hr)) return hr;
  auto* copy = static_cast<LPSRow>(block);
  copy->ulAdrEntryPad = 0;
  copy->cValues = row.count;
  void* values = nullptr;
  hr = MAPIAllocateMore(static_cast<ULONG>(sizeof(SPropValue) * std::max<ULONG>(row.count, 1)), block, &values);
  for (ULONG i = 0; SUCCEEDED(hr) && i < row.count; ++i)
    hr = PropCopyMore(&static_cast<LPSPropValue>(values)[i], &row.values[i], MAPIAllocateMore, block);
  if (FAILED(hr)) {
    MAPIFreeBuffer(block);
    return hr;
  }
  copy->lpProps = static_cast<LPSPropValue>(values);
  *out = copy;
  return S_OK;
}

HRESULT TableData::HrGetView(LPSSortOrderSet sort, CALLERRELEASE* release, ULONG callerData,
                             LPMAPITABLE* view) {
  if (view == nullptr) return MAPI_E_INVALID_PARAMETER;
  *view = nullptr;
  if (sort && sort->cCategories > 0) return MAPI_E_TOO_COMPLEX;
  TableView* made = TableView::New();
  if (made == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
  // Held through Attach, so no row can change between building the view's list and registering it.
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  made->Attach(this, sort, release, callerData);
  *view = made;
  return S_OK;
}

HRESULT TableData::HrModifyRow(LPSRow row) {
  if (row == nullptr || (row->cValues > 0 && row->lpProps == nullptr)) return MAPI_E_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  return Store(*row, 0, false);
}

HRESULT TableData::HrInsertRow(ULONG position, LPSRow row) {
  if (row == nullptr || (row->cValues > 0 && row->lpProps == nullptr)) return MAPI_E_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  // A position equal to the number of rows is allowed and appends.
  if (position > rows_.size()) return MAPI_E_INVALID_PARAMETER;
  return Store(*row, position, true);
}

HRESULT TableData::HrModifyRows(ULONG flags, LPSRowSet rows) {
  if (rows == nullptr && !(flags & ROWLIST_REPLACE)) return MAPI_E_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  // Every row is checked for its index value before the first change, so a bad row refuses the
  // whole call and does not leave it half done. A null row set passes only with ROWLIST_REPLACE,
  // and then just empties the table.
  if (rows)
    for (ULONG i = 0; i < rows->cRows; ++i)
      if (PpropFindProp(rows->aRow[i].lpProps, rows->aRow[i].cValues, indexTag_) == nullptr)
        return MAPI_E_INVALID_PARAMETER;
  if (flags & ROWLIST_REPLACE) {
    while (!rows_.empty()) {
      // The loop reads the last row afresh each time, since sinks may change the table during
      // Erase. This reference keeps the row, and the index value pointing into it, alive while it
      // is being erased.
      RowPtr last = rows_.back();
      LPSPropValue index = PpropFindProp(last->values, last->count, indexTag_);
      HRESULT hr = Erase(*index);
      if (FAILED(hr)) return hr;
    }
  }
  for (ULONG i = 0; rows && i < rows->cRows; ++i) {
    HRESULT hr = Store(rows->aRow[i], 0, false);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT TableData::HrDeleteRow(LPSPropValue index) {
  if (index == nullptr) return MAPI_E_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  return Erase(*index);
}

HRESULT TableData::HrDeleteRows(ULONG flags, LPSRowSet rows, ULONG* deleted) {
  if (deleted) *deleted = 0;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  ULONG count = 0;
  if (flags & ROWLIST_REPLACE) {
    while (!rows_.empty()) {
      RowPtr last = rows_.back();
      if (FAILED(Erase(*PpropFindProp(last->values, last->count, indexTag_)))) break;
      ++count;
    }
  } else {
    if (rows == nullptr) return MAPI_E_INVALID_PARAMETER;
    for (ULONG i = 0; i < rows->cRows; ++i) {
      LPSPropValue index = PpropFindProp(rows->aRow[i].lpProps, rows->aRow[i].cValues, indexTag_);
      // Rows without an index value or not in the table are passed over and the call still
      // succeeds; only the count shows how many were removed.
      if (index && SUCCEEDED(Erase(*index))) ++count;
    }
  }
  if (deleted) *deleted = count;
  return S_OK;
}

HRESULT TableData::HrQueryRow(LPSPropValue index, LPSRow* row, ULONG* position) {
  if (index == nullptr || row == nullptr) return MAPI_E_INVALID_PARAMETER;
  *row = nullptr;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  auto found = byKey_.find(KeyOf(*index));
  if (found == byKey_.end()) return MAPI_E_NOT_FOUND;
  // The position is the row's place in the data, which can differ from its place in a sorted or
  // restricted view.
  if (position)
    *position = static_cast<ULONG>(std::find(rows_.begin(), rows_.end(), found->second) - rows_.begin());
  return CopyOut(*found->second, row);
}

HRESULT TableData::HrEnumRow(ULONG number, LPSRow* row) {
  if (row == nullptr) return MAPI_E_INVALID_PARAMETER;
  *row = nullptr;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (number >= rows_.size()) return S_OK;  // past the end: no row
  return CopyOut(*rows_[number], row);
}

HRESULT TableData::HrNotify(ULONG, ULONG count, LPSPropValue values) {
  if (values == nullptr) return MAPI_E_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  LPSPropValue index = PpropFindProp(values, count, indexTag_);
  if (index == nullptr) return MAPI_E_INVALID_PARAMETER;
  auto found = byKey_.find(KeyOf(*index));
  if (found == byKey_.end()) return MAPI_E_NOT_FOUND;
  RowPtr row = found->second;
  // Passing the same row as before and after makes the views showing it report TABLE_ROW_MODIFIED
  // although no value changed.
  Changed(row, row);
  return S_OK;
}

}  // namespace
}  // namespace zt::mapi

SCODE CreateTable(LPCIID lpInterface, LPALLOCATEBUFFER lpAllocateBuffer, LPALLOCATEMORE,
                  LPFREEBUFFER, LPVOID, ULONG ulTableType, ULONG ulPropTagIndexColumn,
                  LPSPropTagArray lpSPropTagArrayColumns, LPTABLEDATA* lppTableData) {
  if (lppTableData == nullptr) return MAPI_E_INVALID_PARAMETER;
  *lppTableData = nullptr;
  // A null interface id is taken as a request for the default, ITableData.
  if (lpInterface != nullptr && !IsEqualIID(*lpInterface, IID_IMAPITableData))
    return MAPI_E_INTERFACE_NOT_SUPPORTED;
  if (lpAllocateBuffer == nullptr || lpSPropTagArrayColumns == nullptr ||
      ulTableType > TBLTYPE_DYNAMIC)
    return MAPI_E_INVALID_PARAMETER;
  zt::mapi::TableData* data = zt::mapi::TableData::New();
  if (data == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
  // Must come before the object is handed out: every row is looked up by the index tag set here,
  // and each new view starts with these columns.
  data->Init(ulTableType, ulPropTagIndexColumn, lpSPropTagArrayColumns);
  *lppTableData = data;
  return S_OK;
}

// Sets up the caller's table and reads it in one go. The columns, restriction and sort order given
// here stay in force on the table afterwards, and a null one leaves the present setting alone.
HRESULT HrQueryAllRows(LPMAPITABLE lpTable, LPSPropTagArray lpPropTags,
                       LPSRestriction lpRestriction, LPSSortOrderSet lpSortOrderSet,
                       LONG crowsMax, LPSRowSet* lppRows) {
  if (lpTable == nullptr || lppRows == nullptr) return MAPI_E_INVALID_PARAMETER;
  *lppRows = nullptr;
  HRESULT hr = S_OK;
  if (lpPropTags) hr = lpTable->SetColumns(lpPropTags, 0);
  if (SUCCEEDED(hr) && lpRestriction) hr = lpTable->Restrict(lpRestriction, 0);
  if (SUCCEEDED(hr) && lpSortOrderSet) hr = lpTable->SortTable(lpSortOrderSet, 0);
  // Without a new restriction or sort the cursor may be anywhere, and QueryRows would return only
  // the rows from there on.
  if (SUCCEEDED(hr)) hr = lpTable->SeekRow(BOOKMARK_BEGINNING, 0, nullptr);
  ULONG count = 0;
  if (SUCCEEDED(hr)) hr = lpTable->GetRowCount(0, &count);
  if (FAILED(hr)) return hr;
  // A limit of zero or less means no limit. Exactly crowsMax rows are still returned: with a limit
  // of 5, five rows pass and six fail before any are copied.
  if (crowsMax > 0 && count > static_cast<ULONG>(crowsMax)) return MAPI_E_TABLE_TOO_BIG;
  return lpTable->QueryRows(0x7FFFFFFF, 0, lppRows);
}
