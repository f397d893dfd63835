// The interface identifiers and property sets of MAPI, with their published
// values (all of the form {000203xx-0000-0000-C000-000000000046}).
#ifndef ZT_PLATFORM_MAPI_MAPI_GUIDS_H
#define ZT_PLATFORM_MAPI_MAPI_GUIDS_H
#pragma GCC visibility push(default)

#include "platform/com/guid.h"

namespace zt_mapi_detail {
// Only the first field varies, so OleGuid(0x00020303) yields
// {00020303-0000-0000-C000-000000000046}. The last eight bytes are stored singly and read the same
// in any byte order, while data1 is an integer in the machine's own order.
inline constexpr GUID OleGuid(DWORD data1) {
  return GUID{data1, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
}
}  // namespace zt_mapi_detail

// These values are a contract with callers, who compare them in full; a changed digit makes an
// interface unknown to them. Being inline, each constant is one object across all the sources that
// include this header.
inline constexpr IID IID_IMAPISession = zt_mapi_detail::OleGuid(0x00020300);
inline constexpr IID IID_IMAPITable = zt_mapi_detail::OleGuid(0x00020301);
inline constexpr IID IID_IMAPIAdviseSink = zt_mapi_detail::OleGuid(0x00020302);
inline constexpr IID IID_IMAPIProp = zt_mapi_detail::OleGuid(0x00020303);
inline constexpr IID IID_IProfSect = zt_mapi_detail::OleGuid(0x00020304);
inline constexpr IID IID_IMAPIStatus = zt_mapi_detail::OleGuid(0x00020305);
inline constexpr IID IID_IMsgStore = zt_mapi_detail::OleGuid(0x00020306);
inline constexpr IID IID_IMessage = zt_mapi_detail::OleGuid(0x00020307);
// mapi_interfaces.h ties this identifier to the interface it calls IAttach.
inline constexpr IID IID_IAttachment = zt_mapi_detail::OleGuid(0x00020308);
inline constexpr IID IID_IAddrBook = zt_mapi_detail::OleGuid(0x00020309);
inline constexpr IID IID_IMailUser = zt_mapi_detail::OleGuid(0x0002030A);
inline constexpr IID IID_IMAPIContainer = zt_mapi_detail::OleGuid(0x0002030B);
inline constexpr IID IID_IMAPIFolder = zt_mapi_detail::OleGuid(0x0002030C);
inline constexpr IID IID_IABContainer = zt_mapi_detail::OleGuid(0x0002030D);
inline constexpr IID IID_IDistList = zt_mapi_detail::OleGuid(0x0002030E);
inline constexpr IID IID_IMAPISup = zt_mapi_detail::OleGuid(0x0002030F);
inline constexpr IID IID_IMSProvider = zt_mapi_detail::OleGuid(0x00020310);
inline constexpr IID IID_IABProvider = zt_mapi_detail::OleGuid(0x00020311);
inline constexpr IID IID_IXPProvider = zt_mapi_detail::OleGuid(0x00020312);
inline constexpr IID IID_IMSLogon = zt_mapi_detail::OleGuid(0x00020313);
inline constexpr IID IID_IABLogon = zt_mapi_detail::OleGuid(0x00020314);
inline constexpr IID IID_IXPLogon = zt_mapi_detail::OleGuid(0x00020315);
inline constexpr IID IID_IMAPITableData = zt_mapi_detail::OleGuid(0x00020316);
inline constexpr IID IID_IMAPISpoolerInit = zt_mapi_detail::OleGuid(0x00020317);
inline constexpr IID IID_IMAPISpoolerSession = zt_mapi_detail::OleGuid(0x00020318);
inline constexpr IID IID_ITNEF = zt_mapi_detail::OleGuid(0x00020319);
// The identifier of IPropData, and the one CreateIProp takes for lpInterface.
inline constexpr IID IID_IMAPIPropData = zt_mapi_detail::OleGuid(0x0002031A);
inline constexpr IID IID_IMAPIControl = zt_mapi_detail::OleGuid(0x0002031B);
inline constexpr IID IID_IProfAdmin = zt_mapi_detail::OleGuid(0x0002031C);
inline constexpr IID IID_IMsgServiceAdmin = zt_mapi_detail::OleGuid(0x0002031D);
inline constexpr IID IID_IMAPISpoolerService = zt_mapi_detail::OleGuid(0x0002031E);
inline constexpr IID IID_IMAPIProgress = zt_mapi_detail::OleGuid(0x0002031F);
inline constexpr IID IID_ISpoolerHook = zt_mapi_detail::OleGuid(0x00020320);
inline constexpr IID IID_IMAPIViewContext = zt_mapi_detail::OleGuid(0x00020321);
inline constexpr IID IID_IMAPIFormMgr = zt_mapi_detail::OleGuid(0x00020322);
// The numbering is not continuous: it goes from 22 to 25 here and then to 28, so a value cannot be
// worked out from its place in the list.
inline constexpr IID IID_IProviderAdmin = zt_mapi_detail::OleGuid(0x00020325);
// This and the next constant name property sets, not interfaces. They have the type IID only
// because it is the same structure as a GUID, and they serve as the set part of a named property,
// not in QueryInterface.
inline constexpr IID PS_MAPI = zt_mapi_detail::OleGuid(0x00020328);
inline constexpr IID PS_PUBLIC_STRINGS = zt_mapi_detail::OleGuid(0x00020329);

#pragma GCC visibility pop
#endif
