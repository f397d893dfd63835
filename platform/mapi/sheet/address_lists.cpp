/*
 * Converts between MAPI's tables and address lists and values that own their data. ReadContainers
 * and ReadRecipients query a table and copy what they need before the rows are freed; RecipientsOf
 * and MakeAdrList do the same for an address list, in and out. Recipients pass through
 * Recipient::Copy, which drops error values, so a property that Find returns holds a real value.
 * The lists and property arrays handed out are MAPI allocations, as FreePadrlist expects.
 */
#include "platform/mapi/sheet/address_lists.h"

#include <cstring>

#include "platform/mapi/property_tags.h"
#include "platform/mapi/property_util.h"

namespace zt::mapi {
namespace {

// The rows of the table with the columns, restricted; the caller frees them.
HRESULT QueryRows(LPMAPITABLE table, LPSPropTagArray columns, LPSRestriction restriction, LPSRowSet* rows) {
  *rows = nullptr;
  // The columns are set before the query so that the rows carry them in this order; ReadContainers
  // reads its values by position.
  if (HRESULT hr = table->SetColumns(columns, 0); FAILED(hr)) return hr;
  return HrQueryAllRows(table, nullptr, restriction, nullptr, 0, rows);
}

}  // namespace

HRESULT ReadContainers(LPMAPICONTAINER root, LPSRestriction restriction, std::vector<BrowsedContainer>* out) {
  out->clear();
  LPMAPITABLE table = nullptr;
  if (HRESULT hr = root->GetHierarchyTable(0, &table); FAILED(hr)) return hr;
  SizedSPropTagArray(3, columns) = {3, {PR_DISPLAY_NAME, PR_ENTRYID, PR_DEPTH}};
  LPSRowSet rows = nullptr;
  HRESULT hr = QueryRows(table, reinterpret_cast<LPSPropTagArray>(&columns), restriction, &rows);
  table->Release();
  if (FAILED(hr)) return hr;
  for (ULONG i = 0; i < rows->cRows; ++i) {
    const SPropValue* v = rows->aRow[i].lpProps;
    // A column without a value comes back with its tag changed to type PT_ERROR, so comparing the
    // full tag also tells whether the value is there.
    if (rows->aRow[i].cValues < 3 || v[1].ulPropTag != PR_ENTRYID) continue;  // nothing to open
    BrowsedContainer container;
    if (v[0].ulPropTag == PR_DISPLAY_NAME && v[0].Value.lpszA) container.name = v[0].Value.lpszA;
    // Copied byte by byte, since the row's memory goes with FreeProws.
    container.entryId.assign(v[1].Value.bin.lpb, v[1].Value.bin.lpb + v[1].Value.bin.cb);
    if (v[2].ulPropTag == PR_DEPTH) container.depth = v[2].Value.l;
    out->push_back(std::move(container));
  }
  FreeProws(rows);
  return S_OK;
}

// Makes a deep copy without the error values: eight columns of which three are errors give a count
// of 5. With nothing to keep, the array is null and the count 0. On failure *out stays as it was.
HRESULT Recipient::Copy(ULONG count, const SPropValue* values, Recipient* out) {
  std::vector<SPropValue> kept;
  for (ULONG i = 0; i < count; ++i)
    if (PROP_TYPE(values[i].ulPropTag) != PT_ERROR) kept.push_back(values[i]);
  LPSPropValue copy = nullptr;
  if (!kept.empty()) {
    // kept still points into the source's strings and binaries; ScDupPropset gathers everything
    // into one allocated block.
    if (SCODE sc = ScDupPropset(static_cast<int>(kept.size()), kept.data(), MAPIAllocateBuffer, &copy); FAILED(sc))
      return sc;
  }
  out->values_.reset(copy);
  out->count_ = static_cast<ULONG>(kept.size());
  return S_OK;
}

// The pointer refers into this recipient and is valid until its values are replaced.
const SPropValue* Recipient::Find(ULONG tag) const {
  return count_ ? PpropFindProp(values_.get(), count_, tag) : nullptr;
}

// The display name, else the e-mail address, else "?"; an empty string counts as missing.
std::string Recipient::Name() const {
  for (ULONG tag : {PR_DISPLAY_NAME, PR_EMAIL_ADDRESS})
    if (const SPropValue* v = Find(tag); v && v->Value.lpszA && *v->Value.lpszA) return v->Value.lpszA;
  return "?";
}

// Compares the entry ids byte for byte; a recipient without one equals nothing, not even itself.
bool Recipient::SameEntry(const Recipient& other) const {
  const SPropValue* a = Find(PR_ENTRYID);
  const SPropValue* b = other.Find(PR_ENTRYID);
  return a && b && a->Value.bin.cb == b->Value.bin.cb &&
         std::memcmp(a->Value.bin.lpb, b->Value.bin.lpb, a->Value.bin.cb) == 0;
}

HRESULT Recipient::WithRecipientType(ULONG type) {
  // A shallow array whose pointers lead into values_, so the old values must live until Copy has
  // duplicated them. The new state is moved in last, and a failure leaves the recipient unchanged.
  std::vector<SPropValue> values(values_.get(), values_.get() + count_);
  SPropValue typed{};
  typed.ulPropTag = PR_RECIPIENT_TYPE;
  typed.Value.l = static_cast<LONG>(type);
  bool replaced = false;
  // Matches on the property id alone, so a value stored under another type is replaced too and no
  // second one is added.
  for (SPropValue& v : values)
    if (PROP_ID(v.ulPropTag) == PROP_ID(PR_RECIPIENT_TYPE)) v = typed, replaced = true;
  if (!replaced) values.push_back(typed);
  Recipient typedCopy;
  if (HRESULT hr = Copy(static_cast<ULONG>(values.size()), values.data(), &typedCopy); FAILED(hr)) return hr;
  *this = std::move(typedCopy);
  return S_OK;
}

HRESULT ReadRecipients(LPMAPICONTAINER container, LPSRestriction restriction, std::vector<Recipient>* out) {
  out->clear();
  LPMAPITABLE table = nullptr;
  if (HRESULT hr = container->GetContentsTable(0, &table); FAILED(hr)) return hr;
  SizedSPropTagArray(8, columns) = {8,
                                    {PR_DISPLAY_NAME, PR_ENTRYID, PR_ADDRTYPE, PR_EMAIL_ADDRESS, PR_DISPLAY_TYPE,
                                     PR_OBJECT_TYPE, PR_SEARCH_KEY, PR_RECORD_KEY}};
  LPSRowSet rows = nullptr;
  HRESULT hr = QueryRows(table, reinterpret_cast<LPSPropTagArray>(&columns), restriction, &rows);
  table->Release();
  if (FAILED(hr)) return hr;
  // Stops at the first copy that fails and returns its result; the recipients read before it
  // remain in *out.
  for (ULONG i = 0; i < rows->cRows && SUCCEEDED(hr); ++i) {
    Recipient recipient;
    if (SUCCEEDED(hr = Recipient::Copy(rows->aRow[i].cValues, rows->aRow[i].lpProps, &recipient)))
      out->push_back(std::move(recipient));
  }
  FreeProws(rows);
  return hr;
}

HRESULT RecipientsOf(const ADRLIST* list, std::vector<Recipient>* out) {
  out->clear();
  // A null list counts as empty. An entry without a property array becomes a recipient with no
  // values, which keeps its place in the order.
  for (ULONG i = 0; list && i < list->cEntries; ++i) {
    Recipient recipient;
    const ADRENTRY& entry = list->aEntries[i];
    if (HRESULT hr = Recipient::Copy(entry.rgPropVals ? entry.cValues : 0, entry.rgPropVals, &recipient); FAILED(hr))
      return hr;
    out->push_back(std::move(recipient));
  }
  return S_OK;
}

HRESULT MakeAdrList(const std::vector<Recipient>& recipients, LPADRLIST* out) {
  *out = nullptr;
  // An empty input still yields an allocated list with cEntries 0, not a null pointer.
  const size_t room = recipients.empty() ? 1 : recipients.size();
  LPADRLIST list = nullptr;
  if (SCODE sc = MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(room)), reinterpret_cast<void**>(&list)); FAILED(sc))
    return sc;
  // cEntries counts finished entries and grows after each one. If copying the third recipient
  // fails, it is 2, and FreePadrlist frees the two complete property arrays and the list.
  list->cEntries = 0;
  for (const Recipient& recipient : recipients) {
    ADRENTRY& entry = list->aEntries[list->cEntries];
    entry = {0, 0, nullptr};
    if (recipient.Count()) {
      // Each entry gets a block of its own, because FreePadrlist frees the property arrays one by
      // one.
      if (SCODE sc = ScDupPropset(static_cast<int>(recipient.Count()), recipient.Values(), MAPIAllocateBuffer,
                                  &entry.rgPropVals);
          FAILED(sc)) {
        FreePadrlist(list);
        return sc;
      }
    }
    entry.cValues = recipient.Count();
    ++list->cEntries;
  }
  *out = list;
  return S_OK;
}

}  // namespace zt::mapi
