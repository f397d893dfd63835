/*
 * Wraps an IMAPITable view and rewrites one kind of restriction on its way there. Restrict takes a
 * property restriction on PR_ANR, has AnrText pull bounded 8-bit text out of its value and
 * FirstWord cut out the first word, then gives the view a content restriction built from locals.
 * The other table methods are stamped out by ZT_TO_VIEW and return whatever the view returns.
 * CABTable and MyAdviseSink take a reference in the constructor and drop it in the destructor, so
 * the wrapped object lives as long as its wrapper.
 */
#include "mapi/providers/ab_table.h"

#include <cstring>
#include <string>

#include "common/trace/trace.h"
#include "mapi/providers/validate_parameters.h"
#include "platform/com/ansi.h"
#include "platform/mapi/property_tags.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The ambiguous name's 8-bit text, at most kMaxAnrChars characters of it;
// false when the value is no string.
bool AnrText(const SPropValue* value, std::string* text) {
  if (value == nullptr) return false;
  switch (PROP_TYPE(value->ulPropTag)) {
    case PT_STRING8:
      if (value->Value.lpszA == nullptr) return false;
      // strnlen stops at the limit, so a 300-character name yields its first 259 bytes and nothing
      // past them is read.
      text->assign(value->Value.lpszA, strnlen(value->Value.lpszA, kMaxAnrChars));
      return true;
    case PT_UNICODE: {
      if (value->Value.lpszW == nullptr) return false;
      std::u16string wide;
      // The limit counts wide characters before conversion, so the 8-bit text can be longer in
      // bytes under a multi-byte code page.
      for (const WCHAR* c = value->Value.lpszW; *c && wide.size() < kMaxAnrChars; ++c)
        wide.push_back(static_cast<char16_t>(*c));
      *text = zt::com::WideToAnsi(wide);
      return true;
    }
    default:
      return false;
  }
}

// The first word, upper-cased in the system's code page.
std::string FirstWord(const std::string& text) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  // For "  smith, john" start is 2 and end is 8, which gives "smith,": punctuation stays, since
  // blanks alone end a word. Text of nothing but blanks leaves start at size(), which substr
  // accepts, and the word is empty.
  std::string word = text.substr(start, end - start);
  CharUpperA(word.data());
  return word;
}

}  // namespace

CABTable::CABTable(LPMAPITABLE lpView) : m_lpView(lpView) { m_lpView->AddRef(); }
CABTable::~CABTable() { m_lpView->Release(); }

HRESULT CABTable::Restrict(LPSRestriction lpRestriction, ULONG ulFlags) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABTable::Restrict", &hr);
  if (FAILED(hr = ValidateParameters(zt::mapi::Method::IMAPITable_Restrict, ulFlags))) return hr;
  // Comparing property IDs lets PR_ANR match whether its tag says 8-bit or Unicode. A null
  // restriction, which in MAPI removes the current one, goes to the view as it is, and so does a
  // PR_ANR test nested inside an AND or OR.
  if (lpRestriction == nullptr || lpRestriction->rt != RES_PROPERTY ||
      PROP_ID(lpRestriction->res.resProperty.ulPropTag) != PROP_ID(PR_ANR))
    return hr = m_lpView->Restrict(lpRestriction, ulFlags);
  std::string text;
  if (!AnrText(lpRestriction->res.resProperty.lpProp, &text)) return hr = E_INVALIDARG;
  std::string word = FirstWord(text);
  SPropValue value{};
  value.ulPropTag = PR_DISPLAY_NAME;
  // content points to value and value points into word, so all three must stay in scope until the
  // view's Restrict returns. A first word of "smith" becomes a search for "SMITH", which finds
  // "John Smithson".
  value.Value.lpszA = word.data();
  SRestriction content{};
  content.rt = RES_CONTENT;
  content.res.resContent = {FL_SUBSTRING | FL_IGNORECASE, PR_DISPLAY_NAME, &value};
  return hr = m_lpView->Restrict(&content, ulFlags);
}

// params and args arrive with their own parentheses, which keeps the commas inside them from
// splitting the macro's arguments; Abort, (), () expands to a method that returns m_lpView->Abort
// ().
#define ZT_TO_VIEW(name, params, args) \
  HRESULT CABTable::name params { return m_lpView->name args; }

// Advise hands the caller's sink straight to the view, without a MyAdviseSink around it.
ZT_TO_VIEW(GetLastError, (HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError), (hResult, ulFlags, lppMAPIError))
ZT_TO_VIEW(Advise, (ULONG ulEventMask, LPMAPIADVISESINK lpAdviseSink, ULONG* lpulConnection),
           (ulEventMask, lpAdviseSink, lpulConnection))
ZT_TO_VIEW(Unadvise, (ULONG ulConnection), (ulConnection))
ZT_TO_VIEW(GetStatus, (ULONG* lpulTableStatus, ULONG* lpulTableType), (lpulTableStatus, lpulTableType))
ZT_TO_VIEW(SetColumns, (LPSPropTagArray lpPropTagArray, ULONG ulFlags), (lpPropTagArray, ulFlags))
ZT_TO_VIEW(QueryColumns, (ULONG ulFlags, LPSPropTagArray* lpPropTagArray), (ulFlags, lpPropTagArray))
ZT_TO_VIEW(GetRowCount, (ULONG ulFlags, ULONG* lpulCount), (ulFlags, lpulCount))
ZT_TO_VIEW(SeekRow, (BOOKMARK bkOrigin, LONG lRowCount, LONG* lplRowsSought), (bkOrigin, lRowCount, lplRowsSought))
ZT_TO_VIEW(SeekRowApprox, (ULONG ulNumerator, ULONG ulDenominator), (ulNumerator, ulDenominator))
ZT_TO_VIEW(QueryPosition, (ULONG* lpulRow, ULONG* lpulNumerator, ULONG* lpulDenominator),
           (lpulRow, lpulNumerator, lpulDenominator))
ZT_TO_VIEW(FindRow, (LPSRestriction lpRestriction, BOOKMARK bkOrigin, ULONG ulFlags), (lpRestriction, bkOrigin, ulFlags))
ZT_TO_VIEW(CreateBookmark, (BOOKMARK* lpbkPosition), (lpbkPosition))
ZT_TO_VIEW(FreeBookmark, (BOOKMARK bkPosition), (bkPosition))
ZT_TO_VIEW(SortTable, (LPSSortOrderSet lpSortCriteria, ULONG ulFlags), (lpSortCriteria, ulFlags))
ZT_TO_VIEW(QuerySortOrder, (LPSSortOrderSet* lppSortCriteria), (lppSortCriteria))
ZT_TO_VIEW(QueryRows, (LONG lRowCount, ULONG ulFlags, LPSRowSet* lppRows), (lRowCount, ulFlags, lppRows))
ZT_TO_VIEW(Abort, (), ())
ZT_TO_VIEW(ExpandRow,
           (ULONG cbInstanceKey, LPBYTE pbInstanceKey, ULONG ulRowCount, ULONG ulFlags, LPSRowSet* lppRows,
            ULONG* lpulMoreRows),
           (cbInstanceKey, pbInstanceKey, ulRowCount, ulFlags, lppRows, lpulMoreRows))
ZT_TO_VIEW(CollapseRow, (ULONG cbInstanceKey, LPBYTE pbInstanceKey, ULONG ulFlags, ULONG* lpulRowCount),
           (cbInstanceKey, pbInstanceKey, ulFlags, lpulRowCount))
ZT_TO_VIEW(WaitForCompletion, (ULONG ulFlags, ULONG ulTimeout, ULONG* lpulTableStatus),
           (ulFlags, ulTimeout, lpulTableStatus))
ZT_TO_VIEW(GetCollapseState,
           (ULONG ulFlags, ULONG cbInstanceKey, LPBYTE lpbInstanceKey, ULONG* lpcbCollapseState,
            LPBYTE* lppbCollapseState),
           (ulFlags, cbInstanceKey, lpbInstanceKey, lpcbCollapseState, lppbCollapseState))
ZT_TO_VIEW(SetCollapseState, (ULONG ulFlags, ULONG cbCollapseState, LPBYTE pbCollapseState, BOOKMARK* lpbkLocation),
           (ulFlags, cbCollapseState, pbCollapseState, lpbkLocation))

#undef ZT_TO_VIEW

MyAdviseSink::MyAdviseSink(LPMAPIADVISESINK lpSink) : m_lpView(lpSink) { m_lpView->AddRef(); }
// Despite its name, m_lpView is the wrapped sink here, not a table.
MyAdviseSink::~MyAdviseSink() { m_lpView->Release(); }

ULONG MyAdviseSink::OnNotify(ULONG cNotif, LPNOTIFICATION lpNotifications) {
  TracePrintf(__FILE__, __LINE__, 2, "%d notifications.", static_cast<int>(cNotif));
  return m_lpView->OnNotify(cNotif, lpNotifications);
}
