/*
 * Holds the table of flag sets behind the parameter checks and looks a method up in it by its enum
 * value. CheckCall gathers the required pointers and passes them to ValidateCall, which tests them
 * first and then the flags. The lookup does no searching, so the table must keep the order of
 * Method; a compile-time check stops the build when it does not.
 */
#include "platform/mapi/param_check.h"

#include "platform/mapi/mapi_spi.h"

namespace zt::mapi {
namespace {

// One row of the table. method is there for the order check, while name and flags are what callers
// get to use.
struct Rule {
  Method method;
  const char* name;
  ULONG flags;  // the bits the method takes
};

// Published flag values that only this table uses.
constexpr ULONG CREATE_CHECK_DUP = 0x0000000F;     // strict, loose, replace, merge
constexpr ULONG MAPI_CACHE_ONLY = 0x00004000;
// The same bit has different meanings in different methods: CONVENIENT_DEPTH, BEGIN_DEFERRED and
// LOGOFF_ABORT are all 0x1. A flag therefore belongs only in the rows of methods that define it.
constexpr ULONG CONVENIENT_DEPTH = 0x00000001;
constexpr ULONG MAPI_ASSOCIATED = 0x00000040;
constexpr ULONG SHOW_SOFT_DELETES = 0x00000002;
constexpr ULONG BEGIN_DEFERRED = 0x00000001;
constexpr ULONG LOGOFF_ABORT = 0x00000001;
constexpr ULONG LOGOFF_NO_WAIT = 0x00000008;
// Bit 0 and bits 16 to 22.
constexpr ULONG VALIDATE_STATE_FLAGS = 0x007F0001;  // SUPPRESS_UI and the header-cache bits
// All the begin, end, cancel and abort bits are allowed in any combination; the check does not
// look at whether they make sense together.
constexpr ULONG NOTIFY_FLAGS = NOTIFY_BEGIN_INBOUND | NOTIFY_BEGIN_OUTBOUND |
                               NOTIFY_BEGIN_INBOUND_FLUSH | NOTIFY_BEGIN_OUTBOUND_FLUSH |
                               NOTIFY_END_INBOUND | NOTIFY_END_OUTBOUND | NOTIFY_END_INBOUND_FLUSH |
                               NOTIFY_END_OUTBOUND_FLUSH | NOTIFY_CANCEL_MESSAGE |
                               NOTIFY_ABORT_DEFERRED;
constexpr ULONG TRANSPORT_LOGON_FLAGS = LOGON_NO_DIALOG | LOGON_NO_CONNECT | LOGON_NO_INBOUND |
                                        LOGON_NO_OUTBOUND | MAPI_UNICODE;

// A row's position is its method's enum value, so a new method needs its enumerator and its row at
// the same place. A flag set of 0 means the method takes no flags and any bit is refused.
constexpr Rule kRules[] = {
    {Method::IABContainer_CreateEntry, "IABContainer_CreateEntry", CREATE_CHECK_DUP},
    {Method::IABContainer_DeleteEntries, "IABContainer_DeleteEntries", 0},
    {Method::IABContainer_ResolveNames, "IABContainer_ResolveNames", MAPI_UNICODE},
    {Method::IABLogon_CompareEntryIDs, "IABLogon_CompareEntryIDs", 0},
    {Method::IABLogon_Logoff, "IABLogon_Logoff", 0},
    {Method::IABLogon_OpenEntry, "IABLogon_OpenEntry",
     MAPI_MODIFY | MAPI_DEFERRED_ERRORS | MAPI_BEST_ACCESS},
    {Method::IABLogon_PrepareRecips, "IABLogon_PrepareRecips", MAPI_CACHE_ONLY},
    {Method::IABProvider_Logon, "IABProvider_Logon", AB_NO_DIALOG | MAPI_DEFERRED_ERRORS | MAPI_UNICODE},
    {Method::IMAPIContainer_GetContentsTable, "IMAPIContainer_GetContentsTable",
     MAPI_DEFERRED_ERRORS | MAPI_UNICODE | MAPI_ASSOCIATED | SHOW_SOFT_DELETES},
    {Method::IMAPIContainer_GetHierarchyTable, "IMAPIContainer_GetHierarchyTable",
     MAPI_DEFERRED_ERRORS | MAPI_UNICODE | CONVENIENT_DEPTH | SHOW_SOFT_DELETES},
    {Method::IMAPIControl_GetState, "IMAPIControl_GetState", 0},
    {Method::IMAPIProp_OpenProperty, "IMAPIProp_OpenProperty",
     MAPI_CREATE | MAPI_MODIFY | MAPI_DEFERRED_ERRORS},
    {Method::IMAPIProp_SaveChanges, "IMAPIProp_SaveChanges",
     KEEP_OPEN_READONLY | KEEP_OPEN_READWRITE | FORCE_SAVE | MAPI_DEFERRED_ERRORS},
    {Method::IMAPITable_Restrict, "IMAPITable_Restrict", TBL_ASYNC | TBL_BATCH},
    {Method::IXPLogon_AddressTypes, "IXPLogon_AddressTypes", 0},
    {Method::IXPLogon_EndMessage, "IXPLogon_EndMessage", 0},
    {Method::IXPLogon_Poll, "IXPLogon_Poll", 0},
    {Method::IXPLogon_RegisterOptions, "IXPLogon_RegisterOptions", 0},
    {Method::IXPLogon_StartMessage, "IXPLogon_StartMessage", 0},
    {Method::IXPLogon_SubmitMessage, "IXPLogon_SubmitMessage", BEGIN_DEFERRED},
    {Method::IXPLogon_TransportLogoff, "IXPLogon_TransportLogoff", LOGOFF_ABORT | LOGOFF_NO_WAIT},
    {Method::IXPLogon_TransportNotify, "IXPLogon_TransportNotify", NOTIFY_FLAGS},
    {Method::IXPLogon_ValidateState, "IXPLogon_ValidateState", VALIDATE_STATE_FLAGS},
    {Method::IXPProvider_TransportLogon, "IXPProvider_TransportLogon", TRANSPORT_LOGON_FLAGS},
    {Method::IProfAdmin_GetProfileTable, "IProfAdmin_GetProfileTable", MAPI_UNICODE},
    {Method::IProfAdmin_CreateProfile, "IProfAdmin_CreateProfile", MAPI_DIALOG | MAPI_UNICODE},
    {Method::IProfAdmin_DeleteProfile, "IProfAdmin_DeleteProfile", 0},
    {Method::IProfAdmin_AdminServices, "IProfAdmin_AdminServices", MAPI_UNICODE},
    {Method::IMsgServiceAdmin_GetMsgServiceTable, "IMsgServiceAdmin_GetMsgServiceTable", MAPI_UNICODE},
    {Method::IMsgServiceAdmin_CreateMsgService, "IMsgServiceAdmin_CreateMsgService",
     SERVICE_UI_ALWAYS | SERVICE_UI_ALLOWED | MAPI_UNICODE},
    {Method::IMsgServiceAdmin_ConfigureMsgService, "IMsgServiceAdmin_ConfigureMsgService",
     SERVICE_UI_ALWAYS | SERVICE_UI_ALLOWED | MSG_SERVICE_UI_READ_ONLY | MAPI_UNICODE},
    {Method::IMsgServiceAdmin_OpenProfileSection, "IMsgServiceAdmin_OpenProfileSection",
     MAPI_MODIFY | MAPI_DEFERRED_ERRORS},
    {Method::IMsgServiceAdmin_AdminProviders, "IMsgServiceAdmin_AdminProviders", 0},
    {Method::IMsgServiceAdmin_GetProviderTable, "IMsgServiceAdmin_GetProviderTable", MAPI_UNICODE},
    {Method::IProviderAdmin_GetProviderTable, "IProviderAdmin_GetProviderTable", MAPI_UNICODE},
    {Method::IProviderAdmin_OpenProfileSection, "IProviderAdmin_OpenProfileSection",
     MAPI_MODIFY | MAPI_DEFERRED_ERRORS},
    {Method::IMAPISession_GetStatusTable, "IMAPISession_GetStatusTable", MAPI_UNICODE},
    {Method::IMAPISession_OpenProfileSection, "IMAPISession_OpenProfileSection",
     MAPI_MODIFY | MAPI_DEFERRED_ERRORS},
    {Method::IMAPISession_Logoff, "IMAPISession_Logoff", MAPI_LOGOFF_SHARED | MAPI_LOGOFF_UI},
};

// Compares each row's method with its index, then the number of rows with the enum's length.
// Swapping two rows fails the loop; leaving out the last one passes the loop and fails the count.
constexpr bool RulesInOrder() {
  for (size_t i = 0; i < sizeof kRules / sizeof kRules[0]; ++i)
    if (static_cast<size_t>(kRules[i].method) != i) return false;
  // The length is taken from the last enumerator: IMAPISession_Logoff is 38, so 39 rows are
  // required. It has to stay last, or this line must name the new last one.
  return sizeof kRules / sizeof kRules[0] == static_cast<size_t>(Method::IMAPISession_Logoff) + 1;
}
// This is what lets RuleOf index the table without a search or a runtime test.
static_assert(RulesInOrder(), "one rule per method, in the order of Method");

// method must be one of the enumerators; there is no range test, so a number cast to Method from
// elsewhere could index past the table.
const Rule& RuleOf(Method method) {
  return kRules[static_cast<size_t>(method)];
}

}  // namespace

// The result is a string literal: it stays valid for the whole run and is not freed.
const char* MethodName(Method method) { return RuleOf(method).name; }

HRESULT ValidateCall(Method method, ULONG flags, std::initializer_list<const void*> required) {
  // Pointers come before flags, so a call with a null pointer and a bad flag reports
  // MAPI_E_INVALID_PARAMETER. An empty list passes this step.
  for (const void* p : required)
    if (p == nullptr) return MAPI_E_INVALID_PARAMETER;
  // The mask keeps only the bits outside the method's set. For CREATE_CHECK_DUP (0x0F), flags of
  // 0x11 leave 0x10 and are refused, while 0x03 leaves 0 and passes.
  return (flags & ~RuleOf(method).flags) ? MAPI_E_UNKNOWN_FLAGS : S_OK;
}

}  // namespace zt::mapi
