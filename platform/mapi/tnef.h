// TNEF: a message's properties, recipients and attachments as one stream
// in the Transport-Neutral Encapsulation Format, read and written through
// the ITnef object that OpenTnefStream gives.
#ifndef ZT_PLATFORM_MAPI_TNEF_H
#define ZT_PLATFORM_MAPI_TNEF_H
#pragma GCC visibility push(default)

#include "platform/mapi/mapi_interfaces.h"

// OpenTnefStream modes.
inline constexpr ULONG TNEF_DECODE = 0x00000000;
inline constexpr ULONG TNEF_ENCODE = 0x00000002;
inline constexpr ULONG TNEF_PURE = 0x00010000;
inline constexpr ULONG TNEF_COMPATIBILITY = 0x00030000;
inline constexpr ULONG TNEF_BEST_DATA = 0x00040000;

// AddProps and ExtractProps flags.
inline constexpr ULONG TNEF_PROP_INCLUDE = 0x00000001;
inline constexpr ULONG TNEF_PROP_EXCLUDE = 0x00000002;
inline constexpr ULONG TNEF_PROP_CONTAINED = 0x00000004;
inline constexpr ULONG TNEF_PROP_MESSAGE_ONLY = 0x00000008;
inline constexpr ULONG TNEF_PROP_ATTACHMENTS_ONLY = 0x00000010;
inline constexpr ULONG TNEF_PROP_CONTAINED_TNEF = 0x00000040;

inline constexpr ULONG TNEF_COMPONENT_MESSAGE = 0x00001000;
inline constexpr ULONG TNEF_COMPONENT_ATTACHMENT = 0x00002000;

struct STnefProblem {
  ULONG ulComponent;
  ULONG ulAttribute;
  ULONG ulPropTag;
  SCODE scode;
};
struct STnefProblemArray {
  ULONG cProblem;
  STnefProblem aProblem[1];
};
using LPSTnefProblemArray = STnefProblemArray*;

struct ITnef : IUnknown {
  virtual HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) = 0;
  // Encoding: chooses what Finish writes. TNEF_PROP_INCLUDE with a list
  // writes those properties, TNEF_PROP_EXCLUDE all but those (an empty
  // list: everything); the recipient table and the attachments go with the
  // message when PR_MESSAGE_RECIPIENTS and PR_MESSAGE_ATTACHMENTS are chosen
  // by the same rule. TNEF_PROP_MESSAGE_ONLY and TNEF_PROP_ATTACHMENTS_ONLY
  // limit the choice to one side.
  virtual HRESULT AddProps(ULONG ulFlags, ULONG ulElemID, LPVOID lpvData,
                           LPSPropTagArray lpPropList) = 0;
  // Decoding: reads the stream and sets what it holds, chosen by the same
  // rules, on the message. MAPI_E_CORRUPT_DATA for a stream that is not
  // TNEF or breaks its own lengths or checksums; the message is then left
  // as it was.
  virtual HRESULT ExtractProps(ULONG ulFlags, LPSPropTagArray lpPropList,
                               LPSTnefProblemArray* lpProblems) = 0;
  // Encoding: writes the stream and gives the key in *lpKey.
  virtual HRESULT Finish(ULONG ulFlags, WORD* lpKey, LPSTnefProblemArray* lpProblems) = 0;
  virtual HRESULT OpenTaggedBody(LPMESSAGE lpMessage, ULONG ulFlags, LPSTREAM* lppStream) = 0;
  // Encoding: further message values (ulElemID 0) written beside the
  // message's own.
  virtual HRESULT SetProps(ULONG ulFlags, ULONG ulElemID, ULONG cValues, LPSPropValue lpProps) = 0;
  // Encoding: the recipient rows of lpRecipientTable (null: the message's
  // own) are written.
  virtual HRESULT EncodeRecips(ULONG ulFlags, LPMAPITABLE lpRecipientTable) = 0;
  virtual HRESULT FinishComponent(ULONG ulFlags, ULONG ulComponentID,
                                  LPSPropTagArray lpCustomPropList, LPSPropValue lpCustomProps,
                                  LPSPropTagArray lpPropList, LPSTnefProblemArray* lpProblems) = 0;

 protected:
  ~ITnef() = default;
};
using LPITNEF = ITnef*;

ZT_COM_INTERFACE_TRAITS(ITnef, IID_ITNEF, IUnknown)

// A TNEF object over lpStream (from its current position) for lpMessage,
// encoding with TNEF_ENCODE, else decoding; wKeyVal is the key written (0:
// one is made). The support object and the stream name are accepted for the
// caller's shape. The object holds references to the stream and the message.
HRESULT OpenTnefStream(LPVOID lpvSupport, LPSTREAM lpStream, LPSTR lpszStreamName, ULONG ulFlags,
                       LPMESSAGE lpMessage, WORD wKeyVal, LPITNEF* lppTNEF);

#pragma GCC visibility pop
#endif
