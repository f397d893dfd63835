/*
 * Runs an RPC server inside the test process. Start claims a process-wide slot, binds a TCP and a
 * UDP socket per host at one shared port, registers programs with rpcbind and starts a thread. The
 * thread polls the sockets; for a ready one libtirpc reads the call and comes back through a
 * trampoline into Dispatch, which finds the host by the socket, applies a due fault and runs the
 * handler. One mutex guards host states, faults and the stop flag. The socket list has no lock:
 * while the thread runs only it uses the list, and Stop joins it before closing sockets.
 */
#include "tests/server/test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <rpc/rpcb_clnt.h>
#include <rpc/svc_soc.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "tests/server/programs.h"

namespace zttest {

namespace {

// The server that receives the callbacks. libtirpc passes no user pointer to a dispatch function,
// so the instance has to be found through a global, which limits a process to one running server.
std::atomic<TestServer*> g_active{nullptr};

// Send and receive buffers of an accepted connection.
constexpr u_int kConnectionBufferBytes = 64 * 1024;

void DispatchTrampoline(svc_req* request, SVCXPRT* transport) {
  TestServer* server = g_active.load();
  if (server == nullptr) {
    svcerr_noprog(transport);
    return;
  }
  server->Dispatch(request, transport);
}

// The dispatch callouts of libtirpc are process-wide and are never removed:
// removing one would also unregister the program from rpcbind (and the
// stand-in portmapper's number is rpcbind's own).
void EnsureCallout(SVCXPRT* any, uint32_t number, uint32_t version) {
  static std::mutex mutex;
  static std::set<std::pair<uint32_t, uint32_t>> done;
  std::lock_guard<std::mutex> lock(mutex);
  // insert reports true only for a new pair, so a later server in the same process reuses the
  // callout. Protocol 0 makes svc_register skip rpcbind; Register does that part itself.
  if (done.insert({number, version}).second) {
    svc_register(any, number, version, DispatchTrampoline, 0);
  }
}

bool ParseLoopback(const std::string& host, in_addr* address) {
  if (inet_pton(AF_INET, host.c_str(), address) != 1) return false;
  return (ntohl(address->s_addr) >> 24) == 127;
}

int BoundSocket(int type, const in_addr& address, uint16_t port) {
  const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  // Lets a new server bind a TCP port that still has old connections in TIME_WAIT. UDP goes
  // without it, because on Linux two UDP sockets that both set it can share a port, and the bind
  // would no longer show that the port is taken.
  if (type == SOCK_STREAM) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr = address;
  sa.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      (type == SOCK_STREAM && listen(fd, 64) != 0)) {
    close(fd);
    return -1;
  }
  return fd;
}

uint16_t LocalPort(int fd) {
  sockaddr_in sa{};
  socklen_t length = sizeof sa;
  getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &length);
  return ntohs(sa.sin_port);
}

uint32_t ProgramNumber(const Program& program, int32_t offset) {
  return program.registered ? program.base + static_cast<uint32_t>(offset) : program.base;
}

struct RawBytes {
  const std::vector<uint8_t>* bytes;
};

// Writes the bytes as they are, with no length or padding, so they must already form a whole
// encoded result. It can only encode.
bool_t xdr_raw_bytes(XDR* x, RawBytes* raw) {
  return XDR_PUTBYTES(x, reinterpret_cast<char*>(const_cast<uint8_t*>(raw->bytes->data())),
                      static_cast<u_int>(raw->bytes->size()));
}

// The argument as it came on the wire, encoded again by its own routine.
std::vector<uint8_t> EncodedArgument(const Procedure& procedure, void* arg) {
  std::vector<uint8_t> bytes(65536);
  XDR x;
  xdrmem_create(&x, reinterpret_cast<char*>(bytes.data()), static_cast<u_int>(bytes.size()), XDR_ENCODE);
  // XDR routines work in both directions, so the decoder encodes here because the stream was
  // opened with XDR_ENCODE. An argument that does not fit the 65536 bytes gives an empty vector.
  bytes.resize(procedure.decode_arg(&x, arg) ? xdr_getpos(&x) : 0);
  xdr_destroy(&x);
  return bytes;
}

}  // namespace

int32_t ProcessOffset() {
  // Steps of 64 keep the programs of two processes apart: no difference of
  // two base numbers is a multiple of 64.
  return 1 << 20 | static_cast<int32_t>(getpid()) * 64;
}

int32_t UseProcessOffset() {
  const int32_t offset = ProcessOffset();
  // Overwrites a value already in the environment, so it must run before anything reads the
  // variable.
  setenv("ZENTRARPCOFFSET", std::to_string(offset).c_str(), 1);
  return offset;
}

// A listening TCP socket, or a UDP socket with its transport, at one host;
// or an accepted TCP connection.
struct TestServer::Endpoint {
  enum class Kind { Listener, Datagram, Connection } kind;
  std::string host;
  int fd = -1;
  SVCXPRT* transport = nullptr;
};

TestServer::TestServer(ServerOptions options) : options_(std::move(options)) {}

TestServer::~TestServer() { Stop(); }

std::unique_ptr<TestServer> TestServer::Start(const ServerOptions& options, std::string* error) {
  std::unique_ptr<TestServer> server(new TestServer(options));
  TestServer* expected = nullptr;
  // Only an empty slot can be claimed; a second Start while a server runs fails here before it
  // opens any socket.
  if (!g_active.compare_exchange_strong(expected, server.get())) {
    *error = "a test server already runs in this process";
    return nullptr;
  }
  // From here on Stop has something to undo: each later failure calls it, and it copes with a
  // start that got only part of the way.
  server->stopped_ = false;
  if (!server->Open(error) || !server->Register(error)) {
    server->Stop();
    return nullptr;
  }
  if (pipe2(server->wake_, O_CLOEXEC) != 0) {
    *error = "no wake pipe";
    server->Stop();
    return nullptr;
  }
  // Started last, so the thread finds its sockets and wake pipe complete.
  server->thread_ = std::thread([s = server.get()] { s->Run(); });
  return server;
}

bool TestServer::Open(std::string* error) {
  std::vector<in_addr> addresses;
  for (const std::string& host : options_.hosts) {
    in_addr address{};
    if (!ParseLoopback(host, &address)) {
      *error = "not a loopback address: " + host;
      return false;
    }
    addresses.push_back(address);
    HostState& state = hosts_[host];
    state.address = host;
  }
  if (addresses.empty()) {
    *error = "no host";
    return false;
  }
  // One port for every host and both transports; retry when another process
  // holds it at one of the addresses.
  for (int attempt = 0; attempt < 50; ++attempt) {
    // Each attempt starts again from the configured port; with 0 the system picks another one.
    uint16_t port = options_.port;
    std::vector<std::unique_ptr<Endpoint>> opened;
    bool ok = true;
    for (std::size_t i = 0; ok && i < addresses.size(); ++i) {
      const int tcp = BoundSocket(SOCK_STREAM, addresses[i], port);
      if (tcp < 0) {
        ok = false;
        break;
      }
      // The first TCP bind settles the port, and the remaining sockets must get the same number or
      // the attempt fails.
      if (port == 0) port = LocalPort(tcp);
      opened.push_back(std::make_unique<Endpoint>(Endpoint{Endpoint::Kind::Listener, options_.hosts[i], tcp}));
      const int udp = BoundSocket(SOCK_DGRAM, addresses[i], port);
      if (udp < 0) {
        ok = false;
        break;
      }
      opened.push_back(std::make_unique<Endpoint>(Endpoint{Endpoint::Kind::Datagram, options_.hosts[i], udp}));
    }
    if (!ok) {
      for (auto& e : opened) close(e->fd);
      // A fixed port is tried once, since another attempt would ask for the same number.
      if (options_.port != 0) break;
      continue;
    }
    for (auto& e : opened) {
      if (e->kind != Endpoint::Kind::Datagram) continue;
      // Transports are made only once all sockets are bound, so a failed attempt above has plain
      // descriptors to close. Listeners keep a null transport.
      e->transport = svcudp_bufcreate(e->fd, 65000, 65000);
      if (e->transport == nullptr) {
        *error = "svcudp_bufcreate failed";
        for (auto& o : opened) {
          if (o->transport != nullptr) {
            // svc_destroy closes the descriptor too, so each socket is released by one of the two
            // calls, not both.
            svc_destroy(o->transport);
          } else {
            close(o->fd);
          }
        }
        return false;
      }
    }
    port_ = port;
    endpoints_ = std::move(opened);
    for (const auto& e : endpoints_) {
      if (e->transport == nullptr) continue;
      for (const Program* program : AllPrograms()) {
        EnsureCallout(e->transport, ProgramNumber(*program, options_.offset), program->version);
      }
      // One transport is enough, as callouts hold for the whole process.
      break;
    }
    return true;
  }
  *error = "no free port at every host";
  return false;
}

// Registers one transport of a program with rpcbind at every address, as
// the portmapper's set does (whose libtirpc version leaks its address).
static bool RegisterTransport(uint32_t number, uint32_t version, const char* netid, uint16_t port) {
  netconfig* config = getnetconfigent(netid);
  if (config == nullptr) return false;
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  any.sin_port = htons(port);
  netbuf address{sizeof any, sizeof any, &any};
  const bool ok = rpcb_set(number, version, config, &address);
  freenetconfigent(config);
  return ok;
}

bool TestServer::Register(std::string* error) {
  for (const Program* program : AllPrograms()) {
    if (!program->registered) continue;
    const uint32_t number = ProgramNumber(*program, options_.offset);
    for (int attempt = 0; attempt < 2; ++attempt) {
      const bool tcp = RegisterTransport(number, program->version, "tcp", port_);
      // UDP is tried only after TCP succeeded; if either fails, both are unset and the pair is
      // tried once more.
      const bool udp = tcp && RegisterTransport(number, program->version, "udp", port_);
      if (tcp && udp) {
        // Noted only when both transports are set, so Unregister removes just what this server
        // registered.
        registered_.emplace_back(number, program->version);
        break;
      }
      // A registration left behind by an ended process of the same offset.
      rpcb_unset(number, program->version, nullptr);
      if (attempt == 1) {
        *error = std::string("cannot register ") + program->name + " with the portmapper";
        return false;
      }
    }
  }
  return true;
}

void TestServer::Unregister() {
  for (const auto& [number, version] : registered_) rpcb_unset(number, version, nullptr);
  registered_.clear();
}

bool TestServer::Withdraw(const std::string& program) {
  for (const Program* p : AllPrograms()) {
    if (!p->registered || program != p->name) continue;
    // The server keeps listening and only the rpcbind entry goes. registered_ is left as it is, so
    // a program that Restore brings back is still unregistered by Stop.
    return rpcb_unset(ProgramNumber(*p, options_.offset), p->version, nullptr);
  }
  return false;
}

bool TestServer::Restore(const std::string& program) {
  for (const Program* p : AllPrograms()) {
    if (!p->registered || program != p->name) continue;
    const uint32_t number = ProgramNumber(*p, options_.offset);
    return RegisterTransport(number, p->version, "tcp", port_) &&
           RegisterTransport(number, p->version, "udp", port_);
  }
  return false;
}

void TestServer::Wake() {
  if (wake_[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wake_[1], &byte, 1);
  }
}

// The order matters: set the flag, wake the thread, join it, close the sockets, then unregister.
// The process-wide slot is given up last, so another server cannot start while this one still
// holds its port or registrations. Further calls return at once.
void TestServer::Stop() {
  if (stopped_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // poll waits without a timeout, so the flag alone would go unnoticed until the next client call.
  Wake();
  if (thread_.joinable()) thread_.join();
  for (auto& e : endpoints_) {
    if (e->transport != nullptr) {
      svc_destroy(e->transport);
    } else {
      close(e->fd);
    }
  }
  endpoints_.clear();
  Unregister();
  for (int& fd : wake_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  stopped_ = true;
  TestServer* self = this;
  g_active.compare_exchange_strong(self, nullptr);
}

void TestServer::Run() {
  // Writing to a connection the client has closed must not end the process.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);

  std::vector<pollfd> fds;
  for (;;) {
    fds.clear();
    // The wake pipe takes slot 0, so fds[i] belongs to endpoints_[i - 1]. The loop below relies on
    // this, which is why endpoints_ changes only after it.
    fds.push_back({wake_[0], POLLIN, 0});
    for (const auto& e : endpoints_) fds.push_back({e->fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
    }
    if (fds[0].revents != 0) {
      char buffer[16];
      [[maybe_unused]] const ssize_t n = read(wake_[0], buffer, sizeof buffer);
    }
    std::vector<std::unique_ptr<Endpoint>> accepted;
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      Endpoint& e = *endpoints_[i - 1];
      if (e.kind == Endpoint::Kind::Listener) {
        const int fd = accept4(e.fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // A reply larger than the send buffer goes out in several writes;
        // without this the later ones wait for the client's delayed
        // acknowledgement (some 40 ms a call).
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // The buffers a server that creates its transports itself gets (not
        // the 4000 bytes of a bare descriptor), so that a block reply is one
        // write.
        SVCXPRT* transport = svc_fd_create(fd, kConnectionBufferBytes, kConnectionBufferBytes);
        if (transport == nullptr) {
          close(fd);
          continue;
        }
        accepted.push_back(std::make_unique<Endpoint>(Endpoint{Endpoint::Kind::Connection, e.host, fd, transport}));
      } else {
        // Reads the request and calls Dispatch on this thread before it returns, so calls are
        // served one at a time across all hosts.
        svc_getreq_common(e.fd);
        // libtirpc destroys a connection whose peer has gone; it then no
        // longer holds the descriptor in its set.
        if (e.kind == Endpoint::Kind::Connection && !FD_ISSET(e.fd, &svc_fdset)) {
          // Marks the endpoint for erase_if below. Clearing the transport keeps the destroyed
          // object from being matched or destroyed again.
          e.transport = nullptr;
          e.fd = -1;
        }
      }
    }
    std::erase_if(endpoints_, [](const std::unique_ptr<Endpoint>& e) { return e->fd < 0; });
    for (auto& e : accepted) endpoints_.push_back(std::move(e));
  }
}

void TestServer::WithHost(const std::string& address, const std::function<void(HostState&)>& f) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = hosts_.find(address);
  if (it == hosts_.end()) {
    std::fprintf(stderr, "test server: no host %s\n", address.c_str());
    std::abort();
  }
  // f runs with the mutex held, so it must not call WithHost, SetFault or ClearFaults, which would
  // deadlock; handlers wait until it returns.
  f(it->second);
}

void TestServer::SetFault(const std::string& program, uint32_t procedure, Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces an earlier fault for the same procedure along with its remaining counts.
  faults_[{program, procedure}] = std::move(fault);
}

void TestServer::ClearFaults() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
}

void TestServer::Dispatch(svc_req* request, SVCXPRT* transport) {
  const Endpoint* endpoint = nullptr;
  for (const auto& e : endpoints_) {
    // The transport tells which address the client called, and so which host's state applies.
    if (e->transport == transport) endpoint = e.get();
  }
  if (endpoint == nullptr) {
    svcerr_systemerr(transport);
    return;
  }
  const int protocol = endpoint->kind == Endpoint::Kind::Datagram ? IPPROTO_UDP : IPPROTO_TCP;

  const Program* program = nullptr;
  for (const Program* p : AllPrograms()) {
    if (ProgramNumber(*p, options_.offset) == request->rq_prog) program = p;
  }
  if (program == nullptr) {
    svcerr_noprog(transport);
    return;
  }
  if (request->rq_vers != program->version) {
    svcerr_progvers(transport, program->version, program->version);
    return;
  }

  std::optional<Fault> fault;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    HostState& host = hosts_[endpoint->host];
    // Recorded before faults and the procedure lookup, so calls that are dropped, refused or
    // unknown count too; a wrong program or version does not get here.
    host.calls.push_back({program->name, static_cast<uint32_t>(request->rq_proc), protocol});
    if (host.old_user_config && std::string(program->name) == "alpha" && request->rq_proc >= 143 &&
        request->rq_proc <= 146)
      fault = Fault::ProcUnavailable();
    const auto it = faults_.find({program->name, static_cast<uint32_t>(request->rq_proc)});
    if (fault) {
      // the host's own lack of the procedure comes first
    } else if (it != faults_.end() && it->second.after > 0) {
      // after lets that many calls through first. With after 2 and times 1, calls 1 and 2 pass,
      // call 3 gets the fault and the entry is erased, and call 4 passes. With times 0 the fault
      // stays until it is cleared.
      --it->second.after;
    } else if (it != faults_.end()) {
      fault = it->second;
      if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    }
  }

  std::optional<int32_t> refusal;
  if (fault) {
    switch (fault->kind) {
      case Fault::Kind::ProcUnavailable:
        svcerr_noproc(transport);
        return;
      case Fault::Kind::VersionMismatch:
        // Names a supported range just above the real version, so the client's own version lies
        // outside it.
        svcerr_progvers(transport, program->version + 1, program->version + 1);
        return;
      case Fault::Kind::SystemError:
        svcerr_systemerr(transport);
        return;
      case Fault::Kind::Drop:
        // Over UDP sending nothing is enough and the client times out; over TCP the connection is
        // cut as well.
        if (protocol == IPPROTO_TCP) shutdown(transport->xp_fd, SHUT_RDWR);
        return;
      case Fault::Kind::Delay:
        // Sleeps without the mutex, so tests can still reach the host state, but the single server
        // thread serves nobody meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delay_ms));
        break;
      case Fault::Kind::Refuse:
        // The handler still runs and puts this status into its own kind of result.
        refusal = fault->status;
        break;
      case Fault::Kind::RawReply:
      case Fault::Kind::Generated:
      case Fault::Kind::LostReply:
        break;
    }
  }

  // Comes after the faults, so an empty call can be dropped or delayed, while a refusal or
  // replaced reply has no effect on it.
  if (request->rq_proc == NULLPROC) {
    svc_sendreply(transport, AsProc(xdr_void), nullptr);
    return;
  }
  const Procedure* procedure = program->Find(static_cast<uint32_t>(request->rq_proc));
  if (procedure == nullptr) {
    svcerr_noproc(transport);
    return;
  }

  // Zeroed memory matters: XDR decoding allocates where it finds null pointers, and xdr_free can
  // then walk a result no handler has filled.
  void* arg = std::calloc(1, procedure->arg_size);
  void* result = std::calloc(1, procedure->result_size);
  if (arg == nullptr || result == nullptr) {
    std::free(arg);
    std::free(result);
    svcerr_systemerr(transport);
    return;
  }
  if (!svc_getargs(transport, procedure->decode_arg, static_cast<char*>(arg))) {
    svcerr_decode(transport);
  } else if (fault && fault->kind == Fault::Kind::RawReply) {
    // The handler is skipped, so the host state stays unchanged apart from the call record.
    RawBytes raw{&fault->bytes};
    svc_sendreply(transport, AsProc(xdr_raw_bytes), &raw);
  } else if (fault && fault->kind == Fault::Kind::Generated) {
    const std::vector<uint8_t> bytes = fault->generate(EncodedArgument(*procedure, arg));
    RawBytes raw{&bytes};
    svc_sendreply(transport, AsProc(xdr_raw_bytes), &raw);
  } else {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      CallContext context{hosts_[endpoint->host], protocol, refusal};
      // The lock covers the handler alone; the reply goes out after it is released, so a slow
      // client does not block tests.
      procedure->invoke(context, arg, result);
    }
    // The handler has already changed the state, but the client gets the fault's bytes instead of
    // the result.
    if (fault && fault->kind == Fault::Kind::LostReply) {
      RawBytes raw{&fault->bytes};
      svc_sendreply(transport, AsProc(xdr_raw_bytes), &raw);
    } else {
      svc_sendreply(transport, procedure->encode_result, static_cast<char*>(result));
    }
  }
  // Frees what decoding and the handler allocated inside the two blocks, also after a failed
  // decode; the blocks themselves follow.
  svc_freeargs(transport, procedure->decode_arg, static_cast<char*>(arg));
  xdr_free(procedure->encode_result, static_cast<char*>(result));
  std::free(arg);
  std::free(result);
}

}  // namespace zttest
