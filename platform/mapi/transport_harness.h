// What the mail client's spooler does for a session's transports, in its
// least form: an outbox, an inbox and sent items of in-memory messages; a
// submitted message's recipients go to the transport whose address types
// name theirs (SubmitMessage sees them with PR_RESPONSIBILITY FALSE, then
// EndMessage); MAPI_E_BUSY and MAPI_E_NETWORK_ERROR put the transport's
// share off for the seconds it answers, on the platform clock; polling
// transports are polled every kPollSeconds and, while they report mail,
// asked to fill a new inbox message (kept when saved); idling ones idle.
// Recipients no transport takes, or whose transport refuses the message,
// get a non-delivery report in the inbox.
// Each step happens in RunPass, so tests decide when.
#ifndef ZT_PLATFORM_MAPI_TRANSPORT_HARNESS_H
#define ZT_PLATFORM_MAPI_TRANSPORT_HARNESS_H
#pragma GCC visibility push(default)

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mapi/mapi_spi.h"
#include "platform/mapi/provider_library.h"

namespace zt::mapi {

enum class Folder { Outbox, Inbox, SentItems };

inline constexpr int kPollSeconds = 5;
// Incoming messages one pass takes from a transport at most, so a transport
// that always reports mail cannot hold the pass.
inline constexpr int kIncomingPerPass = 100;

class TransportHarness {
 public:
  TransportHarness() = default;
  ~TransportHarness();
  TransportHarness(const TransportHarness&) = delete;
  TransportHarness& operator=(const TransportHarness&) = delete;

  // A logged-on transport (a reference is kept) with the flags its logon
  // answered; its address types and options are asked for here.
  void AddTransport(IXPLogon* logon, ULONG logonFlags, IMAPISupport* support);
  // Drops the transports and every message (the session is ending).
  void Clear();

  // A new message whose SubmitMessage puts it in the outbox.
  HRESULT CreateOutgoing(LPMESSAGE* message);
  // The folder's messages, each with a reference for the caller.
  std::vector<LPMESSAGE> Messages(Folder folder);
  void RunPass();

  // The non-delivery report of the recipients (each row with its
  // PR_REPORT_TEXT) into the inbox; on success the list is freed here.
  HRESULT StatusRecips(LPMESSAGE message, LPADRLIST recipients);
  // Opens the send options a transport registered for the address type,
  // through the OptionsCallback its library names by ordinal.
  HRESULT OpenRecipientOptions(const std::string& addressType, LPMAPIPROP source,
                               LPMAPIPROP* wrapped);

 private:
  using Time = std::chrono::system_clock::time_point;
  struct Transport {
    IXPLogon* logon = nullptr;
    IMAPISupport* support = nullptr;
    ULONG flags = 0;
    std::vector<std::string> types;
    Time nextPoll{};
  };
  struct Options {
    std::string dllName;
    ULONG ordinal = 0;
    ULONG flags = 0;
    std::vector<BYTE> data;
    size_t transport = 0;
  };
  struct Outgoing {
    LPMESSAGE message = nullptr;
    std::map<LONG, size_t> pending;   // recipient row -> transport
    std::map<size_t, Time> retryAt;   // transport -> when to try again
  };

  HRESULT Submitted(LPMESSAGE message);
  bool SendShare(Outgoing& out, size_t transport);
  void ReportRefused(const Outgoing& out, size_t transport);
  void PollTransport(Transport& t);
  int TransportFor(const std::string& addressType);
  HRESULT NonDelivery(LPMESSAGE message, LPADRLIST recipients);

  std::recursive_mutex mutex_;
  std::vector<Transport> transports_;
  std::map<std::string, Options> options_;  // by upper-case address type
  std::vector<Outgoing> outbox_;
  std::vector<LPMESSAGE> inbox_, sent_;
};

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
