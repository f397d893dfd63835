// The user program's event subscriptions (and the datagrams they ask for),
// mail-user lines, gateway users, the notice board and reply addresses.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <tuple>

#include "tests/server/alpha_families.h"
#include "tests/server/alpha_family_support.h"
#include "values.h"

namespace zttest {

namespace {

// Serves the event, mail-user, gateway-user, notice-board and reply-address procedures over the
// host's store, and sends event datagrams to loopback subscribers. AlphaEventProcedures lists the
// handlers as rows; each one takes a decoded request and fills a reply, asking Refusing before it
// reads or changes the store. Subscribe and Unsubscribe maintain the subscription list, which
// SendEvent later walks, using Takes to pick the receivers of an event. The list handlers select
// stored entries first, then copy them into the reply's linked list and set its count.
constexpr int kNullKind = 0;
constexpr int kTopfKind = 1;
constexpr int kDocKind = 2;

// Decides whether a subscription's filter lets an event through. A filter of kind 0 takes every
// event; otherwise the kinds must agree before the union is read, because the kind says which
// member is valid.
bool Takes(const ts_a_event_filter& filter, const ts_a_event& event) {
  if (filter.kind == kNullKind) return true;
  if (filter.kind != event.kind) return false;
  if (event.kind == kTopfKind) return filter.ts_a_event_filter_u.pot == event.ts_a_event_u.topf.pot;
  if (event.kind == kDocKind) {
    const ts_a_event_doc& want = filter.ts_a_event_filter_u.doc;
    const ts_a_event_doc& got = event.ts_a_event_u.doc;
    // A faxid of 0 in the filter means any document of that pot: pot 5 with faxid 0 takes faxids 7
    // and 8, while pot 5 with faxid 7 takes only 7.
    return want.pot == got.pot && (want.faxid == 0 || want.faxid == got.faxid);
  }
  // The remaining kinds carry nothing to compare here, so equal kinds are enough.
  return true;
}

}  // namespace

namespace {

// A datagram socket bound to the loopback address from; -1 when it cannot be.
int SocketFrom(const std::string& from) {
  // The port in own stays 0, so the system picks a free one. On success the caller owns the
  // descriptor and must close it.
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in own{};
  own.sin_family = AF_INET;
  if (inet_pton(AF_INET, from.c_str(), &own.sin_addr) != 1 || (ntohl(own.sin_addr.s_addr) >> 24) != 127 ||
      bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Expects ip and port in network order already and stores them unconverted; a caller holding a
// host-order port must apply htons first. The descriptor stays open, so one socket can serve
// several receivers.
bool SendFrom(int fd, uint32_t ip, uint16_t port, const void* bytes, std::size_t size) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = ip;
  to.sin_port = port;
  // Datagrams only ever go to loopback subscribers.
  if ((ntohl(to.sin_addr.s_addr) >> 24) != 127) return false;
  // True means the system accepted the whole datagram, not that anyone received it.
  return sendto(fd, bytes, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == static_cast<ssize_t>(size);
}

}  // namespace

// One-off send: opens a socket bound to from, sends once and closes it whatever the outcome.
bool SendDatagram(const std::string& from, uint32_t ip, uint16_t port, const void* bytes, std::size_t size) {
  const int fd = SocketFrom(from);
  if (fd < 0) return false;
  const bool sent = SendFrom(fd, ip, port, bytes, size);
  close(fd);
  return sent;
}

// Encodes the event once and sends the same bytes to each subscription whose filter takes it.
// Returns how many sends succeeded; 0 can also mean that encoding or opening the socket failed.
int SendEvent(const HostState& host, const ts_a_event& event) {
  char datagram[64];
  XDR x;
  xdrmem_create(&x, datagram, sizeof datagram, XDR_ENCODE);
  // Encoding only reads the event; the cast is there because the XDR routine takes a non-const
  // pointer. An event that needs more than the 64 bytes of datagram makes the routine fail, and
  // nothing is sent.
  const bool encoded = xdr_ts_a_event(&x, const_cast<ts_a_event*>(&event));
  // The position is the encoded length, and must be read before xdr_destroy gives up the stream.
  const u_int size = xdr_getpos(&x);
  xdr_destroy(&x);
  if (!encoded) return 0;
  const int fd = SocketFrom(host.address);
  if (fd < 0) return 0;
  int sent = 0;
  for (const Subscription& s : host.store.subscriptions) {
    if (Takes(s.filter, event) && SendFrom(fd, s.ip, s.port, datagram, size)) ++sent;
  }
  close(fd);
  return sent;
}

namespace {

// ------------------------------------------------------------ subscriptions

bool SameSubscriber(const Subscription& s, int32_t login, int32_t ip, short port) {
  // The request's fields are signed and the stored ones are not, so the casts matter: the port
  // bits 0x9C40 are -25536 as a short but 40000 as uint16_t, and uncast they would never compare
  // equal.
  return s.login == login && s.ip == static_cast<uint32_t>(ip) && s.port == static_cast<uint16_t>(port);
}

// The address and port travel as the client's socket holds them (network
// order); one subscription per login, address, port and filter kind.
void Subscribe(CallContext& c, ts_a_subscribe_i& in, ts_short_value& out) {
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  // Only a login the host currently knows may subscribe.
  if (c.host.logins.count(in.login) == 0) {
    out.value = kNotFound;
    return;
  }
  auto& subscriptions = Store(c).subscriptions;
  // Removing the old entry first makes a repeated call replace the filter. A client that asks for
  // documents of pot 5 and then of pot 7 from the same port keeps only pot 7.
  std::erase_if(subscriptions, [&](const Subscription& s) {
    return SameSubscriber(s, in.login, in.ip, in.port) && s.filter.kind == in.filter.kind;
  });
  subscriptions.push_back({in.login, static_cast<uint32_t>(in.ip), static_cast<uint16_t>(in.port), in.filter});
}

void Unsubscribe(CallContext& c, ts_a_unsubscribe_i& in, ts_short_value& out) {
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  // Only the filter's kind is compared, not its pot or faxid, which suffices because Subscribe
  // keeps one entry per kind.
  const std::size_t removed = std::erase_if(Store(c).subscriptions, [&](const Subscription& s) {
    return SameSubscriber(s, in.login, in.ip, in.port) && s.filter.kind == in.filter.kind;
  });
  out.value = removed > 0 ? 0 : kNotFound;
}

// ----------------------------------------------------------- mail-user lines

void GetMailUserByExtension(CallContext& c, ts_userid_value& in, ts_a_get_muser_line_o& out) {
  if (c.Refusing()) return;
  // The lines are keyed by mail address, so an extension needs a scan; when several lines share
  // one, the first in store order answers. Without a match the reply stays as it was passed in.
  for (const auto& [mail, line] : Store(c).mail_users) {
    if (Text(line.extension) == Text(in.value)) {
      out = line;
      return;
    }
  }
}

void GetMailUserByMail(CallContext& c, ts_a_del_muser_i& in, ts_a_get_muser_line_o& out) {
  if (c.Refusing()) return;
  const auto it = Store(c).mail_users.find(Text(in.mail));
  if (it != Store(c).mail_users.end()) out = it->second;
}

void PutMailUser(CallContext& c, ts_a_get_muser_line_o& in, ts_bool_value& out) {
  const std::string mail = Text(in.mail);
  // The mail address is the key, so a line without one is not stored and the reply is not set to
  // TRUE.
  if (c.Refusing() || mail.empty()) return;
  // An existing line for the same address is replaced whole.
  Store(c).mail_users[mail] = in;
  out.value = TRUE;
}

void DeleteMailUser(CallContext& c, ts_a_del_muser_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  out.value = Store(c).mail_users.erase(Text(in.mail)) > 0;
}

// The pointers refer to lines inside the store, so they must be copied before the store changes.
// The count is the number of lines selected, which may differ from the number requested.
void FillMailUsers(const std::vector<const ts_a_get_muser_line_o*>& lines, ts_a_proc99_o& out) {
  ListBuilder<ts_a_muser_node> list(&out.list);
  for (const ts_a_get_muser_line_o* line : lines) list.Append()->line = *line;
  out.count = static_cast<int>(lines.size());
}

// Lines from a mail address on.
void GetMailUsersFrom(CallContext& c, ts_a_proc99_i& in, ts_a_proc99_o& out) {
  if (c.Refusing()) return;
  FillMailUsers(Block(Store(c).mail_users, Text(in.mail), in.count), out);
}

// Lines of one extension.
void GetMailUsersOf(CallContext& c, ts_a_proc100_i& in, ts_a_proc99_o& out) {
  if (c.Refusing()) return;
  const std::string extension = Text(in.user);
  FillMailUsers(Block(Store(c).mail_users, std::string(), in.count,
                      [&](const ts_a_get_muser_line_o& line) { return Text(line.extension) == extension; }),
                out);
}

// ------------------------------------------------------------ gateway users

// The gateway user in the version a request of `version` is answered with:
// versions 0 and 1 (older servers) the 10-character extension, 2 and 3 the
// 20-character one.
void FillGatewayUser(const std::pair<std::string, std::string>& key, const GatewayUser& user, int version,
                     ts_a_put_gwuser_i& out) {
  // The reply has its own numbering: request versions 0 and 1 give reply version 0, 2 and 3 give
  // 1. out.vers must match the union member filled, since it tells the encoder which one to send.
  if (version <= 1) {
    out.vers = 0;
    ts_a_gwuser_v0& r = out.ts_a_put_gwuser_i_u.v0;
    SetText(r.type, key.first);
    SetText(r.mail, key.second);
    SetText(r.extension, user.extension);
    r.number = user.number;
  } else {
    out.vers = 1;
    ts_a_gwuser_v1& r = out.ts_a_put_gwuser_i_u.v1;
    SetText(r.type, key.first);
    SetText(r.mail, key.second);
    SetText(r.extension, user.extension);
    r.number = user.number;
  }
}

// Stores a user under the pair of type and mail address. The same address under two types makes
// two users; a repeated pair overwrites the extension and number.
void PutGatewayUser(CallContext& c, ts_a_put_gwuser_i& in, ts_short_value& out) {
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  GatewayUser user;
  std::pair<std::string, std::string> key;
  // Both layouts are reduced to the same key and user, so the store does not remember which
  // version wrote an entry.
  if (in.vers == 0) {
    const ts_a_gwuser_v0& r = in.ts_a_put_gwuser_i_u.v0;
    key = {Text(r.type), Text(r.mail)};
    user = {Text(r.extension), r.number};
  } else {
    const ts_a_gwuser_v1& r = in.ts_a_put_gwuser_i_u.v1;
    key = {Text(r.type), Text(r.mail)};
    user = {Text(r.extension), r.number};
  }
  if (key.second.empty()) {
    out.value = kNotFound;
    return;
  }
  Store(c).gateway_users[key] = user;
}

void DeleteGatewayUser(CallContext& c, ts_a_del_gwuser_i& in, ts_short_value& out) {
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  // Type and mail address form the whole key, so erase removes one user at most.
  const ts_a_del_gwuser_i_v0& r = in.ts_a_del_gwuser_i_u.v0;
  out.value = Store(c).gateway_users.erase({Text(r.type), Text(r.mail)}) > 0 ? 0 : kNotFound;
}

// Versions 0 and 3 look up by mail address, 1 and 2 by extension.
void GetGatewayUser(CallContext& c, ts_a_get_gwuser_i& in, ts_a_get_gwuser_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  std::string type, mail, extension;
  switch (in.vers) {
    case 0:
      type = Text(in.ts_a_get_gwuser_i_u.v0.type);
      mail = Text(in.ts_a_get_gwuser_i_u.v0.mail);
      break;
    case 1:
      type = Text(in.ts_a_get_gwuser_i_u.v1.type);
      extension = Text(in.ts_a_get_gwuser_i_u.v1.extension);
      break;
    case 2:
      type = Text(in.ts_a_get_gwuser_i_u.v2.type);
      extension = Text(in.ts_a_get_gwuser_i_u.v2.extension);
      break;
    default:
      type = Text(in.ts_a_get_gwuser_i_u.v3.type);
      mail = Text(in.ts_a_get_gwuser_i_u.v3.mail);
      break;
  }
  out.status = kNotFound;
  // Set before the search, so that a reply without a match still names the layout belonging to the
  // request's version.
  out.user.vers = in.vers <= 1 ? 0 : 1;
  // The extension is not part of the key, so users are scanned; if several of one type share an
  // extension, the first in store order is returned.
  for (const auto& [key, user] : Store(c).gateway_users) {
    if (key.first != type) continue;
    const bool by_mail = in.vers == 0 || in.vers == 3;
    if (by_mail ? key.second == mail : user.extension == extension) {
      FillGatewayUser(key, user, in.vers, out.user);
      out.status = 0;
      return;
    }
  }
}

void GetGatewayUsers(CallContext& c, ts_a_get_gwuser_ll_i& in, ts_a_get_gwuser_ll_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  std::string type, start;
  int32_t count = 0;
  switch (in.vers) {
    case 0:
      type = Text(in.ts_a_get_gwuser_ll_i_u.v0.type);
      start = Text(in.ts_a_get_gwuser_ll_i_u.v0.start_mail);
      count = in.ts_a_get_gwuser_ll_i_u.v0.count;
      break;
    case 1:
      type = Text(in.ts_a_get_gwuser_ll_i_u.v1.type);
      start = Text(in.ts_a_get_gwuser_ll_i_u.v1.start_extension);
      count = in.ts_a_get_gwuser_ll_i_u.v1.count;
      break;
    case 2:
      type = Text(in.ts_a_get_gwuser_ll_i_u.v2.type);
      start = Text(in.ts_a_get_gwuser_ll_i_u.v2.start_extension);
      count = in.ts_a_get_gwuser_ll_i_u.v2.count;
      break;
    default:
      type = Text(in.ts_a_get_gwuser_ll_i_u.v3.type);
      start = Text(in.ts_a_get_gwuser_ll_i_u.v3.start_mail);
      count = in.ts_a_get_gwuser_ll_i_u.v3.count;
      break;
  }
  // Keyed by what the request's version keys on.
  const bool by_mail = in.vers == 0 || in.vers == 3;
  std::map<std::string, std::pair<std::pair<std::string, std::string>, GatewayUser>> keyed;
  for (const auto& [key, user] : Store(c).gateway_users) {
    // The mail address is appended so that users sharing an extension do not overwrite each other:
    // a@x and b@x, both on 12, become "12\0a@x" and "12\0b@x". The zero character sorts below all
    // others, which keeps both ahead of extension 123.
    if (key.first == type) keyed[by_mail ? key.second : user.extension + '\0' + key.second] = {key, user};
  }
  // The block points into keyed, so that map has to outlive the copying loop below.
  const auto block = Block(keyed, start, count);
  ListBuilder<ts_a_gwuser_node> list(&out.list);
  for (const auto* entry : block) FillGatewayUser(entry->first, entry->second, in.vers, list.Append()->user);
  out.count = static_cast<int>(block.size());
}

// ------------------------------------------------------------- notice board

void PutBoard(CallContext& c, ts_a_put_board_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  ts_a_board_entry entry{};
  std::memcpy(entry.user, in.user, sizeof entry.user);
  std::memcpy(entry.text, in.text, sizeof entry.text);
  // Numbers run separately for each colour and start at 1: with two entries present the next gets
  // 3. This relies on entries being appended and never removed, and on taking the size before
  // push_back.
  entry.value = static_cast<int>(Store(c).board[in.colour].size() + 1);
  Store(c).board[in.colour].push_back(entry);
  out.value = TRUE;
}

// The entries of a colour, oldest first; only those newer than the marker
// `after` (an entry's number is its place on the board, so the newest
// number of a reply is the marker the class library of 1996 sends next),
// only those of `user` when named.
void FillBoard(CallContext& c, short colour, int32_t after, const std::string& user, ts_a_boardl& out) {
  // find is used instead of the index operator so that reading an unused colour does not create a
  // board for it.
  const auto it = Store(c).board.find(colour);
  if (it == Store(c).board.end()) return;
  std::vector<const ts_a_board_entry*> entries;
  for (const ts_a_board_entry& entry : it->second) {
    // With entries 1 by anna, 2 by bert and 3 by anna, a marker of 1 and the user anna select only
    // entry 3.
    if (entry.value > after && (user.empty() || Text(entry.user) == user)) entries.push_back(&entry);
  }
  ListBuilder<ts_a_board_entry> list(&out.list);
  for (const ts_a_board_entry* entry : entries) {
    // The entry type doubles as the list's node type here, so just the three data fields are
    // copied and the rest of the node stays as Append made it.
    ts_a_board_entry* node = list.Append();
    std::memcpy(node->user, entry->user, sizeof node->user);
    std::memcpy(node->text, entry->text, sizeof node->text);
    node->value = entry->value;
  }
  out.count = static_cast<int>(entries.size());
}

void GetBoard(CallContext& c, ts_short_value& in, ts_a_boardl& out) {
  if (c.Refusing()) return;
  // Entry numbers start at 1, so a marker of 0 selects the whole board.
  FillBoard(c, in.value, 0, "", out);
}

void GetBoardList(CallContext& c, ts_a_get_boardl_i& in, ts_a_boardl& out) {
  if (c.Refusing()) return;
  // The request's value is the marker and its text is the user name to filter by, not text to
  // search for.
  FillBoard(c, in.colour, in.value, Text(in.text), out);
}

// ------------------------------------------------------------ reply address

// The request's net type, number, user and host; a stored reply address
// answers with its number and the flag 0 (it applies), otherwise the
// request comes back with the flag set.
void GetReplyAddress(CallContext& c, ts_a_get_reply_addr_i& in, ts_a_get_reply_addr_o& out) {
  out.entry.vers = 0;
  ts_a_reply_addr_v0& entry = out.entry.ts_a_reply_addr_u.v0;
  const ts_a_get_reply_addr_i_v0& key = in.ts_a_get_reply_addr_i_u.v0;
  // Echoed before the refusal check, so a refused or unmatched request also gets its own key back.
  entry.key = key;
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  const auto& replies = Store(c).reply_addresses;
  // All four parts must match exactly; there is no fallback to a less specific entry.
  const auto it = replies.find({key.short1, Text(key.text), Text(key.id), Text(key.host)});
  if (it == replies.end()) {
    entry.flag = TRUE;
    return;
  }
  // Only the number within the echoed key is replaced; short1, id and host remain those of the
  // request.
  SetText(entry.key.text, it->second.reply_number);
  SetText(entry.text, it->second.comment);
  entry.flag = FALSE;
}

}  // namespace

// Built on first use: the joined table of the user program is made while
// the program's globals are initialised, in no fixed order across files.
std::span<const Procedure> AlphaEventProcedures() {
  // The returned span refers to this array without copying it, so it must stay static. In a row,
  // the request and reply types must agree with the handler's parameters and with the two XDR
  // routines, which decode and encode exactly those structures.
  static const Procedure kRows[] = {
      Row<ts_a_del_muser_i, ts_a_get_muser_line_o, GetMailUserByMail>(95, "a_proc95_1", xdr_ts_a_del_muser_i, xdr_ts_a_get_muser_line_o),
      Row<ts_userid_value, ts_a_get_muser_line_o, GetMailUserByExtension>(96, "a_get_muser_line_1", xdr_ts_userid_value, xdr_ts_a_get_muser_line_o),
      Row<ts_a_get_muser_line_o, ts_bool_value, PutMailUser>(97, "a_put_muser_1", xdr_ts_a_get_muser_line_o, xdr_ts_bool_value),
      Row<ts_a_del_muser_i, ts_bool_value, DeleteMailUser>(98, "a_del_muser_1", xdr_ts_a_del_muser_i, xdr_ts_bool_value),
      Row<ts_a_proc99_i, ts_a_proc99_o, GetMailUsersFrom>(99, "a_proc99_1", xdr_ts_a_proc99_i, xdr_ts_a_proc99_o),
      Row<ts_a_proc100_i, ts_a_proc99_o, GetMailUsersOf>(100, "a_proc100_1", xdr_ts_a_proc100_i, xdr_ts_a_proc99_o),
      Row<ts_a_get_reply_addr_i, ts_a_get_reply_addr_o, GetReplyAddress>(110, "a_get_reply_addr_1", xdr_ts_a_get_reply_addr_i, xdr_ts_a_get_reply_addr_o),
      Row<ts_a_subscribe_i, ts_short_value, Subscribe>(114, "a_subscribe_1", xdr_ts_a_subscribe_i, xdr_ts_short_value),
      Row<ts_a_unsubscribe_i, ts_short_value, Unsubscribe>(115, "a_unsubscribe_1", xdr_ts_a_unsubscribe_i, xdr_ts_short_value),
      Row<ts_a_put_gwuser_i, ts_short_value, PutGatewayUser>(120, "a_put_gwuser_1", xdr_ts_a_put_gwuser_i, xdr_ts_short_value),
      Row<ts_a_del_gwuser_i, ts_short_value, DeleteGatewayUser>(121, "a_del_gwuser_1", xdr_ts_a_del_gwuser_i, xdr_ts_short_value),
      Row<ts_a_get_gwuser_ll_i, ts_a_get_gwuser_ll_o, GetGatewayUsers>(133, "a_get_gwuser_ll_1", xdr_ts_a_get_gwuser_ll_i, xdr_ts_a_get_gwuser_ll_o),
      Row<ts_a_get_gwuser_i, ts_a_get_gwuser_o, GetGatewayUser>(134, "a_get_gwuser_1", xdr_ts_a_get_gwuser_i, xdr_ts_a_get_gwuser_o),
      Row<ts_a_put_board_i, ts_bool_value, PutBoard>(1005, "a_put_board_1", xdr_ts_a_put_board_i, xdr_ts_bool_value),
      Row<ts_short_value, ts_a_boardl, GetBoard>(1006, "a_get_board_1", xdr_ts_short_value, xdr_ts_a_boardl),
      Row<ts_a_get_boardl_i, ts_a_boardl, GetBoardList>(1007, "a_get_boardl_1", xdr_ts_a_get_boardl_i, xdr_ts_a_boardl),
  };
  return kRows;
}

}  // namespace zttest
