// The tables the address book's containers hand out: a view of the
// container's table data behind a wrapper that passes everything on but
// Restrict, where the ambiguous-name restriction, which views do not
// understand, becomes a case-insensitive substring search on the display
// name. And a forwarding advise sink.
#ifndef ZT_MAPI_PROVIDERS_AB_TABLE_H
#define ZT_MAPI_PROVIDERS_AB_TABLE_H

#include <mutex>

#include "mapi/providers/provider_unknown.h"
#include "platform/mapi/mapi_interfaces.h"

class CABTable final : public ProviderUnknown<IMAPITable> {
 public:
  // Takes a reference to the view.
  explicit CABTable(LPMAPITABLE lpView);
  CABTable(const CABTable&) = delete;
  CABTable& operator=(const CABTable&) = delete;

  HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) override;
  HRESULT Advise(ULONG ulEventMask, LPMAPIADVISESINK lpAdviseSink, ULONG* lpulConnection) override;
  HRESULT Unadvise(ULONG ulConnection) override;
  HRESULT GetStatus(ULONG* lpulTableStatus, ULONG* lpulTableType) override;
  HRESULT SetColumns(LPSPropTagArray lpPropTagArray, ULONG ulFlags) override;
  HRESULT QueryColumns(ULONG ulFlags, LPSPropTagArray* lpPropTagArray) override;
  HRESULT GetRowCount(ULONG ulFlags, ULONG* lpulCount) override;
  HRESULT SeekRow(BOOKMARK bkOrigin, LONG lRowCount, LONG* lplRowsSought) override;
  HRESULT SeekRowApprox(ULONG ulNumerator, ULONG ulDenominator) override;
  HRESULT QueryPosition(ULONG* lpulRow, ULONG* lpulNumerator, ULONG* lpulDenominator) override;
  HRESULT FindRow(LPSRestriction lpRestriction, BOOKMARK bkOrigin, ULONG ulFlags) override;
  HRESULT Restrict(LPSRestriction lpRestriction, ULONG ulFlags) override;
  HRESULT CreateBookmark(BOOKMARK* lpbkPosition) override;
  HRESULT FreeBookmark(BOOKMARK bkPosition) override;
  HRESULT SortTable(LPSSortOrderSet lpSortCriteria, ULONG ulFlags) override;
  HRESULT QuerySortOrder(LPSSortOrderSet* lppSortCriteria) override;
  HRESULT QueryRows(LONG lRowCount, ULONG ulFlags, LPSRowSet* lppRows) override;
  HRESULT Abort() override;
  HRESULT ExpandRow(ULONG cbInstanceKey, LPBYTE pbInstanceKey, ULONG ulRowCount, ULONG ulFlags,
                    LPSRowSet* lppRows, ULONG* lpulMoreRows) override;
  HRESULT CollapseRow(ULONG cbInstanceKey, LPBYTE pbInstanceKey, ULONG ulFlags, ULONG* lpulRowCount) override;
  HRESULT WaitForCompletion(ULONG ulFlags, ULONG ulTimeout, ULONG* lpulTableStatus) override;
  HRESULT GetCollapseState(ULONG ulFlags, ULONG cbInstanceKey, LPBYTE lpbInstanceKey, ULONG* lpcbCollapseState,
                           LPBYTE* lppbCollapseState) override;
  HRESULT SetCollapseState(ULONG ulFlags, ULONG cbCollapseState, LPBYTE pbCollapseState,
                           BOOKMARK* lpbkLocation) override;

 private:
  ~CABTable() override;

  LPMAPITABLE m_lpView;
};

class MyAdviseSink final : public ProviderUnknown<IMAPIAdviseSink> {
 public:
  // Takes a reference to the wrapped sink.
  explicit MyAdviseSink(LPMAPIADVISESINK lpSink);
  MyAdviseSink(const MyAdviseSink&) = delete;
  MyAdviseSink& operator=(const MyAdviseSink&) = delete;

  ULONG OnNotify(ULONG cNotif, LPNOTIFICATION lpNotifications) override;

 private:
  ~MyAdviseSink() override;

  LPMAPIADVISESINK m_lpView;
};

// The longest ambiguous name Restrict looks at, in characters.
inline constexpr size_t kMaxAnrChars = 259;

#endif
