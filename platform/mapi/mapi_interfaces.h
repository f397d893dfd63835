// The MAPI object interfaces in the slot order of their published
// declarations: property objects, property data, tables and table data,
// messages and attachments, and display-table controls.
#ifndef ZT_PLATFORM_MAPI_MAPI_INTERFACES_H
#define ZT_PLATFORM_MAPI_MAPI_INTERFACES_H
#pragma GCC visibility push(default)

#include "platform/com/interfaces.h"
#include "platform/mapi/mapi_guids.h"
#include "platform/mapi/mapi_memory.h"
#include "platform/mapi/notification.h"
#include "platform/mapi/property.h"
#include "platform/mapi/property_util.h"
#include "platform/mapi/restriction.h"
#include "platform/mapi/stream.h"

// Progress display of long copies; callers here pass none.
struct IMAPIProgress : IUnknown {
  // The order of declaration fixes the slot of each virtual member, after those inherited from
  // IUnknown. Callers built against the published layout call by slot, so members of the
  // interfaces here must not be reordered, inserted or removed.
  virtual HRESULT Progress(ULONG ulValue, ULONG ulCount, ULONG ulTotal) = 0;
  virtual HRESULT GetFlags(ULONG* lpulFlags) = 0;
  virtual HRESULT GetMax(ULONG* lpulMax) = 0;
  virtual HRESULT GetMin(ULONG* lpulMin) = 0;
  virtual HRESULT SetLimits(ULONG* lpulMin, ULONG* lpulMax, ULONG* lpulFlags) = 0;

 protected:
  // Protected, so that nobody can delete an object through an interface pointer; its life ends
  // through Release. It is not declared virtual, since a virtual destructor would take up slots of
  // its own and shift the members. The other interfaces here follow the same pattern.
  ~IMAPIProgress() = default;
};
using LPMAPIPROGRESS = IMAPIProgress*;

// Flags of CopyTo and CopyProps.
inline constexpr ULONG MAPI_MOVE = 0x00000001;
// The copy flags are separate bits and may be joined: MAPI_MOVE with MAPI_NOREPLACE is 0x3. This
// one keeps properties that the destination already has.
inline constexpr ULONG MAPI_NOREPLACE = 0x00000002;
inline constexpr ULONG MAPI_DECLINE_OK = 0x00000004;
inline constexpr ULONG MAPI_DIALOG = 0x00000008;

// The base of property data, attachments, messages, containers and mail users. Its slots come
// first in all of their tables, so a change here moves every member they add.
struct IMAPIProp : IUnknown {
  // Explains an HRESULT that this same object returned earlier, so it has to be asked of the
  // object that failed.
  virtual HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) = 0;
  // On objects that work in transactions, changes made by the members below last only once this
  // has been called.
  virtual HRESULT SaveChanges(ULONG ulFlags) = 0;
  // A null tag array asks for all properties. Otherwise the values come back in the order of the
  // tags, and a missing property takes its place as an error value with a warning as the result,
  // so callers must check the type of each value and not just the HRESULT.
  virtual HRESULT GetProps(LPSPropTagArray lpPropTagArray, ULONG ulFlags, ULONG* lpcValues,
                           LPSPropValue* lppPropArray) = 0;
  virtual HRESULT GetPropList(ULONG ulFlags, LPSPropTagArray* lppPropTagArray) = 0;
  // The way to values too large for GetProps and to properties that are objects. lpiid picks the
  // interface, and lppUnk receives it under the type IUnknown, with a reference that the caller
  // releases.
  virtual HRESULT OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions,
                               ULONG ulFlags, LPUNKNOWN* lppUnk) = 0;
  // The HRESULT speaks for the call as a whole, while single properties that could not be set are
  // listed in lppProblems. Success alone therefore does not prove that each value was stored;
  // HrSetOneProp turns such a problem into its result.
  virtual HRESULT SetProps(ULONG cValues, LPSPropValue lpPropArray,
                           LPSPropProblemArray* lppProblems) = 0;
  virtual HRESULT DeleteProps(LPSPropTagArray lpPropTagArray, LPSPropProblemArray* lppProblems) = 0;
  // Copies everything except the listed interfaces and tags, whereas CopyProps copies only the
  // listed tags. lpDestObj has no type of its own, so lpInterface must name the interface it
  // really points to.
  virtual HRESULT CopyTo(ULONG ciidExclude, LPCIID rgiidExclude, LPSPropTagArray lpExcludeProps,
                         ULONG ulUIParam, LPMAPIPROGRESS lpProgress, LPCIID lpInterface,
                         LPVOID lpDestObj, ULONG ulFlags, LPSPropProblemArray* lppProblems) = 0;
  virtual HRESULT CopyProps(LPSPropTagArray lpIncludeProps, ULONG ulUIParam,
                            LPMAPIPROGRESS lpProgress, LPCIID lpInterface, LPVOID lpDestObj,
                            ULONG ulFlags, LPSPropProblemArray* lppProblems) = 0;
  // lppPropTags works both ways: it brings in the tags to look up, or receives the list when the
  // caller gives none.
  virtual HRESULT GetNamesFromIDs(LPSPropTagArray* lppPropTags, LPGUID lpPropSetGuid,
                                  ULONG ulFlags, ULONG* lpcPropNames,
                                  LPMAPINAMEID** lpppPropNames) = 0;
  // The tags come back in the order of the names, so the tag at index i belongs to the name at
  // index i.
  virtual HRESULT GetIDsFromNames(ULONG cPropNames, LPMAPINAMEID* lppPropNames, ULONG ulFlags,
                                  LPSPropTagArray* lppPropTags) = 0;

 protected:
  ~IMAPIProp() = default;
};
using LPMAPIPROP = IMAPIProp*;

// Access of a property data object and of its properties.
inline constexpr ULONG IPROP_READONLY = 0x00000001;
// Access sits in the low half and the clean or dirty state in the high half, so one ULONG carries
// both: a writable, changed property is 0x00020002.
inline constexpr ULONG IPROP_READWRITE = 0x00000002;
inline constexpr ULONG IPROP_CLEAN = 0x00010000;
inline constexpr ULONG IPROP_DIRTY = 0x00020000;

// Adds access control to the property members. CreateIProp makes such an object in memory.
struct IPropData : IMAPIProp {
  virtual HRESULT HrSetObjAccess(ULONG ulAccess) = 0;
  // rgulAccess runs parallel to the tag array and needs one entry for each tag in it.
  virtual HRESULT HrSetPropAccess(LPSPropTagArray lpPropTagArray, ULONG* rgulAccess) = 0;
  // Hands out two parallel arrays, with the access value at index i belonging to the tag at index
  // i.
  virtual HRESULT HrGetPropAccess(LPSPropTagArray* lppPropTagArray, ULONG** lprgulAccess) = 0;
  // The last argument receives a list of property problems, not access values.
  virtual HRESULT HrAddObjProps(LPSPropTagArray lppPropTagArray,
                                LPSPropProblemArray* lprgulAccess) = 0;

 protected:
  ~IPropData() = default;
};
using LPPROPDATA = IPropData*;

// Table types, states, bookmarks and flags.
inline constexpr ULONG TBLTYPE_SNAPSHOT = 0;
// The table types are alternatives, not bits to be joined.
inline constexpr ULONG TBLTYPE_KEYSET = 1;
inline constexpr ULONG TBLTYPE_DYNAMIC = 2;
inline constexpr ULONG TBLSTAT_COMPLETE = 0;
inline constexpr ULONG TBL_ALL_COLUMNS = 0x00000001;
// Several flags share the value 1 and mean something only in their own call: TBL_ALL_COLUMNS in
// QueryColumns, TBL_NOADVANCE in QueryRows, DIR_BACKWARD in FindRow, and TBL_ASYNC in calls such
// as SetColumns, Restrict and SortTable.
inline constexpr ULONG TBL_NOADVANCE = 0x00000001;
inline constexpr ULONG TBL_ASYNC = 0x00000001;
inline constexpr ULONG TBL_BATCH = 0x00000002;
inline constexpr ULONG DIR_BACKWARD = 0x00000001;
using BOOKMARK = ULONG;
// The three fixed positions, always valid without CreateBookmark. Only bookmarks made by
// CreateBookmark are given back with FreeBookmark.
inline constexpr BOOKMARK BOOKMARK_BEGINNING = 0;
inline constexpr BOOKMARK BOOKMARK_CURRENT = 1;
inline constexpr BOOKMARK BOOKMARK_END = 2;
inline constexpr ULONG ROWLIST_REPLACE = 0x00000001;

// A view with a cursor. SetColumns, Restrict and SortTable settle what the rows look like, which
// are shown and in what order; SeekRow, FindRow and QueryRows then move over the result. Settle
// the view first, as a new restriction or sort order changes what a position stands for.
struct IMAPITable : IUnknown {
  virtual HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) = 0;
  // The number put in lpulConnection is the only handle to the registration and must be kept for
  // Unadvise.
  virtual HRESULT Advise(ULONG ulEventMask, LPMAPIADVISESINK lpAdviseSink,
                         ULONG* lpulConnection) = 0;
  virtual HRESULT Unadvise(ULONG ulConnection) = 0;
  virtual HRESULT GetStatus(ULONG* lpulTableStatus, ULONG* lpulTableType) = 0;
  virtual HRESULT SetColumns(LPSPropTagArray lpPropTagArray, ULONG ulFlags) = 0;
  virtual HRESULT QueryColumns(ULONG ulFlags, LPSPropTagArray* lpPropTagArray) = 0;
  virtual HRESULT GetRowCount(ULONG ulFlags, ULONG* lpulCount) = 0;
  // The count is signed and relative to bkOrigin: -5 from BOOKMARK_END aims at the fifth row from
  // the end. With only three rows the cursor stops at the first, and lplRowsSought tells that it
  // moved by -3.
  virtual HRESULT SeekRow(BOOKMARK bkOrigin, LONG lRowCount, LONG* lplRowsSought) = 0;
  // The position is a fraction of the table, so 1 and 2 lead to about the middle.
  virtual HRESULT SeekRowApprox(ULONG ulNumerator, ULONG ulDenominator) = 0;
  virtual HRESULT QueryPosition(ULONG* lpulRow, ULONG* lpulNumerator, ULONG* lpulDenominator) = 0;
  // Leaves the cursor on the row it finds, so a following QueryRows starts with the match.
  virtual HRESULT FindRow(LPSRestriction lpRestriction, BOOKMARK bkOrigin, ULONG ulFlags) = 0;
  // A null restriction lifts the one in force.
  virtual HRESULT Restrict(LPSRestriction lpRestriction, ULONG ulFlags) = 0;
  virtual HRESULT CreateBookmark(BOOKMARK* lpbkPosition) = 0;
  virtual HRESULT FreeBookmark(BOOKMARK bkPosition) = 0;
  virtual HRESULT SortTable(LPSSortOrderSet lpSortCriteria, ULONG ulFlags) = 0;
  virtual HRESULT QuerySortOrder(LPSSortOrderSet* lppSortCriteria) = 0;
  // A negative count reads backward. The cursor moves past the rows returned unless TBL_NOADVANCE
  // is given. The values of each row are a block of their own, so the set is freed with FreeProws;
  // MAPIFreeBuffer alone would leak them.
  virtual HRESULT QueryRows(LONG lRowCount, ULONG ulFlags, LPSRowSet* lppRows) = 0;
  virtual HRESULT Abort() = 0;
  virtual HRESULT ExpandRow(ULONG cbInstanceKey, LPBYTE pbInstanceKey, ULONG ulRowCount,
                            ULONG ulFlags, LPSRowSet* lppRows, ULONG* lpulMoreRows) = 0;
  virtual HRESULT CollapseRow(ULONG cbInstanceKey, LPBYTE pbInstanceKey, ULONG ulFlags,
                              ULONG* lpulRowCount) = 0;
  // Matters after calls made with TBL_ASYNC, which may return before their work is done.
  virtual HRESULT WaitForCompletion(ULONG ulFlags, ULONG ulTimeout, ULONG* lpulTableStatus) = 0;
  virtual HRESULT GetCollapseState(ULONG ulFlags, ULONG cbInstanceKey, LPBYTE lpbInstanceKey,
                                   ULONG* lpcbCollapseState, LPBYTE* lppbCollapseState) = 0;
  // Takes the bytes that GetCollapseState handed out, which callers store and return unread.
  virtual HRESULT SetCollapseState(ULONG ulFlags, ULONG cbCollapseState, LPBYTE pbCollapseState,
                                   BOOKMARK* lpbkLocation) = 0;

 protected:
  ~IMAPITable() = default;
};
using LPMAPITABLE = IMAPITable*;

// Called when a view of table data is released, with the caller data given
// to HrGetView.
using CALLERRELEASE = void(ULONG ulCallerData, struct ITableData* lpTblData, LPMAPITABLE lpVue);

// Holds the rows themselves, while the IMAPITable objects from HrGetView are views of them with
// their own order and cursor. Rows are told apart by the index column given to CreateTable, so
// each row put in must carry a value for it.
struct ITableData : IUnknown {
  virtual HRESULT HrGetView(LPSSortOrderSet lpSSortOrderSet, CALLERRELEASE* lpfCallerRelease,
                            ULONG ulCallerData, LPMAPITABLE* lppMAPITable) = 0;
  // Works by key: a row with the same index value is replaced, and otherwise the row is added.
  virtual HRESULT HrModifyRow(LPSRow lpSRow) = 0;
  // Takes a single property, the index column with the value of the row to remove.
  virtual HRESULT HrDeleteRow(LPSPropValue lpSPropValue) = 0;
  virtual HRESULT HrQueryRow(LPSPropValue lpsPropValue, LPSRow* lppSRow, ULONG* lpuliRow) = 0;
  // Goes by row number, not by key as HrQueryRow does.
  virtual HRESULT HrEnumRow(ULONG ulRowNumber, LPSRow* lppSRow) = 0;
  virtual HRESULT HrNotify(ULONG ulFlags, ULONG cValues, LPSPropValue lpSPropValue) = 0;
  // Puts the row at a given place, where HrModifyRow leaves the place to the table.
  virtual HRESULT HrInsertRow(ULONG uliRow, LPSRow lpSRow) = 0;
  virtual HRESULT HrModifyRows(ULONG ulFlags, LPSRowSet lpSRowSet) = 0;
  virtual HRESULT HrDeleteRows(ULONG ulFlags, LPSRowSet lprowsetToDelete, ULONG* cRowsDeleted) = 0;

 protected:
  ~ITableData() = default;
};
using LPTABLEDATA = ITableData*;

// Adds no slot to IMAPIProp: an attachment's content is reached through its properties, for
// example with OpenProperty.
struct IAttach : IMAPIProp {
 protected:
  ~IAttach() = default;
};
using LPATTACH = IAttach*;

// Flags of the message members.
inline constexpr ULONG MODRECIP_ADD = 0x00000002;
// The three MODRECIP values tell ModifyRecipients what to do with the list it is given.
// FORCE_SUBMIT belongs to SubmitMessage, and MAPI_BEST_ACCESS to calls that open an object.
inline constexpr ULONG MODRECIP_MODIFY = 0x00000004;
inline constexpr ULONG MODRECIP_REMOVE = 0x00000008;
inline constexpr ULONG FORCE_SUBMIT = 0x00000001;
inline constexpr ULONG MAPI_BEST_ACCESS = 0x00000010;

// Attachments are opened one by one as objects, while recipients have no object of their own: they
// are read through a table and changed as a list with ModifyRecipients.
struct IMessage : IMAPIProp {
  virtual HRESULT GetAttachmentTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
  virtual HRESULT OpenAttach(ULONG ulAttachmentNum, LPCIID lpInterface, ULONG ulFlags,
                             LPATTACH* lppAttach) = 0;
  // The number returned identifies the attachment in OpenAttach and DeleteAttach. The new
  // attachment becomes part of the stored message only after SaveChanges on the attachment and
  // then on the message.
  virtual HRESULT CreateAttach(LPCIID lpInterface, ULONG ulFlags, ULONG* lpulAttachmentNum,
                               LPATTACH* lppAttach) = 0;
  virtual HRESULT DeleteAttach(ULONG ulAttachmentNum, ULONG ulUIParam, LPMAPIPROGRESS lpProgress,
                               ULONG ulFlags) = 0;
  virtual HRESULT GetRecipientTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
  virtual HRESULT ModifyRecipients(ULONG ulFlags, LPADRLIST lpMods) = 0;
  virtual HRESULT SubmitMessage(ULONG ulFlags) = 0;
  virtual HRESULT SetReadFlag(ULONG ulFlags) = 0;

 protected:
  ~IMessage() = default;
};
using LPMESSAGE = IMessage*;

// Containers of entries (address-book containers among them).
struct IMAPIContainer : IMAPIProp {
  // The contents table lists the items in the container, the hierarchy table its child containers.
  virtual HRESULT GetContentsTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
  virtual HRESULT GetHierarchyTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
  // lpEntryID is an opaque run of cbEntryID bytes. lpulObjType tells what kind of object was
  // opened, and so which interface lppUnk may be taken for.
  virtual HRESULT OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
                            ULONG* lpulObjType, LPUNKNOWN* lppUnk) = 0;
  virtual HRESULT SetSearchCriteria(LPSRestriction lpRestriction, LPENTRYLIST lpContainerList,
                                    ULONG ulSearchFlags) = 0;
  virtual HRESULT GetSearchCriteria(ULONG ulFlags, LPSRestriction* lppRestriction,
                                    LPENTRYLIST* lppContainerList, ULONG* lpulSearchState) = 0;

 protected:
  ~IMAPIContainer() = default;
};
using LPMAPICONTAINER = IMAPIContainer*;

// Flags of a resolved recipient and of ResolveNames.
struct FlagList {
  ULONG cFlags;
  // The first element of an array that runs on past the structure, so room must be allocated for
  // cFlags entries. With a ULONG of 4 bytes, three flags need 4 + 3 * 4 = 16 bytes, not
  // sizeof(FlagList).
  ULONG ulFlag[1];
};
using LPFlagList = FlagList*;
inline constexpr ULONG MAPI_UNRESOLVED = 0x00000000;
// States of one entry, to be compared for equality: MAPI_UNRESOLVED is 0 and cannot be tested as a
// bit.
inline constexpr ULONG MAPI_AMBIGUOUS = 0x00000001;
inline constexpr ULONG MAPI_RESOLVED = 0x00000002;

// Address-book containers, distribution lists and their mail users.
struct IABContainer : IMAPIContainer {
  virtual HRESULT CreateEntry(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulCreateFlags,
                              LPMAPIPROP* lppMAPIPropEntry) = 0;
  virtual HRESULT CopyEntries(LPENTRYLIST lpEntries, ULONG ulUIParam, LPMAPIPROGRESS lpProgress,
                              ULONG ulFlags) = 0;
  virtual HRESULT DeleteEntries(LPENTRYLIST lpEntries, ULONG ulFlags) = 0;
  // lpAdrList and lpFlagList run parallel and both are updated in place: flag i tells how entry i
  // fared. Entries already marked MAPI_RESOLVED are passed over, so the same lists can go to one
  // container after another.
  virtual HRESULT ResolveNames(LPSPropTagArray lpPropTagArray, ULONG ulFlags, LPADRLIST lpAdrList,
                               LPFlagList lpFlagList) = 0;

 protected:
  ~IABContainer() = default;
};
using LPABCONT = IABContainer*;

// Declares the same four members as IABContainer but does not derive from it. The two are separate
// types with separate identifiers, so a pointer to one must not be cast to the other.
struct IDistList : IMAPIContainer {
  virtual HRESULT CreateEntry(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulCreateFlags,
                              LPMAPIPROP* lppMAPIPropEntry) = 0;
  virtual HRESULT CopyEntries(LPENTRYLIST lpEntries, ULONG ulUIParam, LPMAPIPROGRESS lpProgress,
                              ULONG ulFlags) = 0;
  virtual HRESULT DeleteEntries(LPENTRYLIST lpEntries, ULONG ulFlags) = 0;
  virtual HRESULT ResolveNames(LPSPropTagArray lpPropTagArray, ULONG ulFlags, LPADRLIST lpAdrList,
                               LPFlagList lpFlagList) = 0;

 protected:
  ~IDistList() = default;
};
using LPDISTLIST = IDistList*;

// A mail user adds no member to IMAPIProp.
struct IMailUser : IMAPIProp {
 protected:
  ~IMailUser() = default;
};
using LPMAILUSER = IMailUser*;

// Display-table controls (buttons) and their state.
inline constexpr ULONG MAPI_ENABLED = 0x00000000;
inline constexpr ULONG MAPI_DISABLED = 0x00000001;

struct IMAPIControl : IUnknown {
  virtual HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) = 0;
  virtual HRESULT Activate(ULONG ulFlags, ULONG ulUIParam) = 0;
  // Reports MAPI_ENABLED or MAPI_DISABLED, which tells whether the button can be pressed at the
  // moment.
  virtual HRESULT GetState(ULONG ulFlags, ULONG* lpulState) = 0;

 protected:
  ~IMAPIControl() = default;
};
using LPMAPICONTROL = IMAPIControl*;

// Each line ties an interface to its identifier and its direct base, which must agree with the
// declaration above. The names need not match: IAttach goes with IID_IAttachment, and IPropData
// with IID_IMAPIPropData.
ZT_COM_INTERFACE_TRAITS(IMAPIProgress, IID_IMAPIProgress, IUnknown)
ZT_COM_INTERFACE_TRAITS(IMAPIAdviseSink, IID_IMAPIAdviseSink, IUnknown)
ZT_COM_INTERFACE_TRAITS(IMAPIProp, IID_IMAPIProp, IUnknown)
ZT_COM_INTERFACE_TRAITS(IPropData, IID_IMAPIPropData, IMAPIProp)
ZT_COM_INTERFACE_TRAITS(IMAPITable, IID_IMAPITable, IUnknown)
ZT_COM_INTERFACE_TRAITS(ITableData, IID_IMAPITableData, IUnknown)
ZT_COM_INTERFACE_TRAITS(IAttach, IID_IAttachment, IMAPIProp)
ZT_COM_INTERFACE_TRAITS(IMessage, IID_IMessage, IMAPIProp)
ZT_COM_INTERFACE_TRAITS(IMAPIControl, IID_IMAPIControl, IUnknown)
ZT_COM_INTERFACE_TRAITS(IMAPIContainer, IID_IMAPIContainer, IMAPIProp)
ZT_COM_INTERFACE_TRAITS(IABContainer, IID_IABContainer, IMAPIContainer)
ZT_COM_INTERFACE_TRAITS(IDistList, IID_IDistList, IMAPIContainer)
ZT_COM_INTERFACE_TRAITS(IMailUser, IID_IMailUser, IMAPIProp)

// A new in-memory property data object (one reference) in *lppPropData;
// lpInterface must be null or IID_IMAPIPropData. Its values come from
// lpAllocateBuffer (the other two allocators are accepted for the caller's
// shape: values handed out come from MAPI's own allocator and are freed with
// MAPIFreeBuffer).
SCODE CreateIProp(LPCIID lpInterface, LPALLOCATEBUFFER lpAllocateBuffer,
                  LPALLOCATEMORE lpAllocateMore, LPFREEBUFFER lpFreeBuffer, LPVOID lpvReserved,
                  LPPROPDATA* lppPropData);

// New table data (one reference) of the given type whose rows are keyed by
// the index column; views start with lpSPropTagArrayColumns as columns.
SCODE CreateTable(LPCIID lpInterface, LPALLOCATEBUFFER lpAllocateBuffer,
                  LPALLOCATEMORE lpAllocateMore, LPFREEBUFFER lpFreeBuffer, LPVOID lpvReserved,
                  ULONG ulTableType, ULONG ulPropTagIndexColumn,
                  LPSPropTagArray lpSPropTagArrayColumns, LPTABLEDATA* lppTableData);

// One property of lpMapiProp in *lppProp (freed with MAPIFreeBuffer);
// MAPI_E_NOT_FOUND (and no value) when the object lacks it.
HRESULT HrGetOneProp(LPMAPIPROP lpMapiProp, ULONG ulPropTag, LPSPropValue* lppProp);
// Sets one property; a problem with it becomes the result.
HRESULT HrSetOneProp(LPMAPIPROP lpMapiProp, LPSPropValue lpProp);

// Every row of the table (after setting lpPropTags as columns, restricting
// and sorting, each when given) in *lppRows; MAPI_E_TABLE_TOO_BIG when there
// are more than crowsMax rows (0: no limit).
HRESULT HrQueryAllRows(LPMAPITABLE lpTable, LPSPropTagArray lpPropTags,
                       LPSRestriction lpRestriction, LPSSortOrderSet lpSortOrderSet,
                       LONG crowsMax, LPSRowSet* lppRows);

#pragma GCC visibility pop
#endif
