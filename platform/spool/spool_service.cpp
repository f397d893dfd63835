// The spooler's socket: printing programs of any process submit jobs
// through it. A job's user is the connecting process's user (its peer
// credentials); an output file arrives as a descriptor its program opened.
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <thread>

#include "platform/base/debug_output.h"
#include "platform/base/listening_socket.h"
#include "platform/base/object_folder.h"
#include "platform/spool/driver_info.h"
#include "platform/spool/port_monitors.h"
#include "platform/spool/processor_info.h"
#include "platform/spool/spool_service.h"
#include "platform/spool/spool_wire.h"
#include "platform/spool/spooler_state.h"

namespace zt_spool {

std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
  return std::to_string(uid);
}

namespace {

// Every connection is served by a thread of its own: a user holds at most
// kConnectionsPerUser at once, all users kConnectionsInAll. Those beyond
// are told so and closed at once, so that nobody can starve the others.
constexpr int kConnectionsPerUser = 64;
constexpr int kConnectionsInAll = 512;

struct Service {
  std::mutex lock;  // start and stop
  std::unique_ptr<zt_kernel::ListeningSocket> socket;
  std::thread acceptor;
  // The connections being served, by user, under counts_lock.
  std::mutex counts_lock;
  std::condition_variable counts_changed;
  std::map<uid_t, int> per_user;
  int in_all = 0;
  bool stopping = false;
};

Service& TheService() {
  static Service* service = new Service;
  return *service;
}

// A reply with what the program asked for, or the error when it is longer
// than a message can carry (a processor's status text may be).
void Reply(int connection, Wire kind, const std::string& body) {
  if (body.size() < kWireMessage)
    WireSend(connection, kind, body);
  else
    WireSend(connection, Wire::kError, WireWord(ERROR_INSUFFICIENT_BUFFER));
}

// Root and the spooler's own account may change any job.
bool Administers(uid_t uid) { return uid == 0 || uid == geteuid(); }

std::vector<std::string> Fields(const std::string& body) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t i = 0; i <= body.size(); ++i) {
    if (i == body.size() || body[i] == '\0') {
      fields.push_back(body.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

// A change of the configuration an administrator asked for; 0 or the error.
DWORD Configure(Wire kind, const std::string& body) {
  PrinterRecord record;
  const std::vector<std::string> fields = Fields(body);
  BOOL done = FALSE;
  switch (kind) {
    case Wire::kAddPrinter:
    case Wire::kSetPrinter:
      if (!PrinterRecordDecode(body, &record)) return ERROR_INVALID_PARAMETER;
      done = kind == Wire::kAddPrinter ? PrinterAddSaved(record) : PrinterChange(record);
      break;
    case Wire::kDeletePrinter:
      done = PrinterDelete(body);
      break;
    case Wire::kAddProcessor:
    case Wire::kAddMonitor:
      // The library's path as given: AddPrintProcessor and AddMonitor take
      // only absolute ones, and load the library to check it before saving.
      if (fields.size() != 2) return ERROR_INVALID_PARAMETER;
      done = kind == Wire::kAddProcessor ? AddPrintProcessor(fields[0].c_str(), fields[1].c_str())
                                         : AddMonitor(fields[0].c_str(), fields[1].c_str());
      break;
    case Wire::kDeleteProcessor:
      done = ProcessorDelete(body);
      break;
    case Wire::kDeleteMonitor:
      done = MonitorDeleteUnused(body);
      break;
    case Wire::kAddDriver: {
      DriverRecord driver;
      if (!DriverRecordDecode(body, &driver)) return ERROR_INVALID_PARAMETER;
      done = DriverAdd(driver);
      break;
    }
    case Wire::kDeleteDriver: {
      const std::vector<std::string> names = body.size() >= 8 ? Fields(body.substr(8)) : std::vector<std::string>{};
      if (names.size() != 2) return ERROR_INVALID_PARAMETER;
      done = DeletePrinterDriverEx(nullptr, names[0].c_str(), names[1].c_str(), WireWordAt(body, 0),
                                   WireWordAt(body, 4));
      break;
    }
    default:
      return ERROR_INVALID_PARAMETER;
  }
  if (done) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  return error ? error : ERROR_INVALID_PARAMETER;
}

// Whether fd is a regular file opened for writing: a descriptor opened only
// to name a file (O_PATH), or for reading, would have the spooler write
// where the program itself may not.
bool WritableFile(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  struct stat st;
  return flags >= 0 && !(flags & O_PATH) && (flags & O_ACCMODE) != O_RDONLY && fstat(fd, &st) == 0 &&
         S_ISREG(st.st_mode);
}

// One program's connection: its jobs, one at a time.
void Serve(int connection, uid_t peer) {
  const std::string user = UserName(peer);
  std::shared_ptr<Job> job;
  Wire kind;
  std::string body;
  int fd = -1;
  State& state = TheState();
  while (WireReceive(connection, &kind, &body, &fd)) {
    // Only a job's start carries a descriptor; one riding on anything else
    // is dropped here.
    if (kind != Wire::kStart && fd >= 0) {
      close(fd);
      fd = -1;
    }
    switch (kind) {
      case Wire::kStart: {
        const std::vector<std::string> fields = Fields(body);
        if (job || fields.size() != 3) {
          if (fd >= 0) close(fd);
          WireSend(connection, Wire::kError, WireWord(ERROR_INVALID_PARAMETER));
          break;
        }
        // The processor writes the file through the descriptor the program
        // opened with its own rights, so it must be one that writes.
        if (fd >= 0 && !WritableFile(fd)) {
          close(fd);
          WireSend(connection, Wire::kError, WireWord(ERROR_ACCESS_DENIED));
          break;
        }
        const std::string output = fd >= 0 ? "/proc/self/fd/" + std::to_string(fd) : "";
        job = JobCreate(fields[0], user, fields[1], output, fields[2]);
        if (!job) {
          if (fd >= 0) close(fd);
          WireSend(connection, Wire::kError, WireWord(GetLastError()));
          break;
        }
        job->output_fd = fd;
        WireSend(connection, Wire::kOk, WireWord(job->id));
        break;
      }
      case Wire::kData:
        // A failure is kept for the end, which this message has no reply for.
        if (job && !job->spool_error && !job->spool->Append(body.data(), body.size()))
          job->spool_error = GetLastError();
        break;
      case Wire::kEnd:
      case Wire::kAbort: {
        if (!job) {
          WireSend(connection, Wire::kError, WireWord(ERROR_INVALID_PARAMETER));
          break;
        }
        {
          std::lock_guard<std::mutex> guard(state.lock);
          if (kind == Wire::kAbort)
            JobFinish(state, *job, JobEnd::kCancelled);
          else if (job->spool_error)
            JobFinish(state, *job, JobEnd::kFailed, job->spool_error);
          else
            QueueJob(state, job);
        }
        const DWORD error = kind == Wire::kEnd ? job->spool_error : 0;
        job.reset();
        if (error)
          WireSend(connection, Wire::kError, WireWord(error));
        else
          WireSend(connection, Wire::kOk, WireWord(0));
        break;
      }
      case Wire::kGetJob: {
        JobDescription described;
        if (body.size() < 4 || !JobDescribe(body.substr(4), WireWordAt(body, 0), &described))
          WireSend(connection, Wire::kError, WireWord(ERROR_INVALID_PARAMETER));
        else
          Reply(connection, Wire::kJob, JobDescriptionEncode(described));
        break;
      }
      case Wire::kSetJob: {
        const size_t split = body.size() >= 16 ? body.find('\0', 16) : std::string::npos;
        if (split == std::string::npos) {
          WireSend(connection, Wire::kError, WireWord(ERROR_INVALID_PARAMETER));
          break;
        }
        const std::string printer = body.substr(16, split - 16);
        const DWORD id = WireWordAt(body, 0);
        JobChange change{WireWordAt(body, 4), WireWordAt(body, 8), WireWordAt(body, 12), body.substr(split + 1)};
        // Only the job's own user, or the spooler's administrators, change it.
        JobDescription described;
        DWORD error = ERROR_SUCCESS;
        if (!JobDescribe(printer, id, &described))
          error = GetLastError();
        else if (described.user != user && !Administers(peer))
          error = ERROR_ACCESS_DENIED;
        else if (!JobSet(printer, id, change))
          error = GetLastError();
        WireSend(connection, error ? Wire::kError : Wire::kOk, WireWord(error));
        break;
      }
      case Wire::kPrinters:
        Reply(connection, Wire::kList, PrintersEncode(PrintersDescribe()));
        break;
      case Wire::kOpen: {
        bool known = false;
        for (const PrinterDescription& printer : PrintersDescribe()) known = known || printer.record.name == body;
        const DWORD error = known ? ERROR_SUCCESS : ERROR_INVALID_PRINTER_NAME;
        WireSend(connection, known ? Wire::kOk : Wire::kError, WireWord(error));
        break;
      }
      case Wire::kProcessors:
        Reply(connection, Wire::kList, NamesEncode(ProcessorNames()));
        break;
      case Wire::kPorts: {
        std::vector<PortEntry> ports;
        const DWORD level = WireWordAt(body, 0);
        if (body.size() != 4 || (level != 1 && level != 2))
          WireSend(connection, Wire::kError, WireWord(ERROR_INVALID_LEVEL));
        else if (!PortsDescribe(level, &ports))
          WireSend(connection, Wire::kError, WireWord(GetLastError()));
        else
          Reply(connection, Wire::kList, PortsEncode(ports));
        break;
      }
      case Wire::kDrivers: {
        std::vector<DriverRecord> drivers;
        if (body.find('\0') != std::string::npos || !DriversOf(body.c_str(), &drivers))
          WireSend(connection, Wire::kError, WireWord(body.find('\0') != std::string::npos ? ERROR_INVALID_PARAMETER
                                                                                           : GetLastError()));
        else
          Reply(connection, Wire::kList, DriversEncode(drivers));
        break;
      }
      case Wire::kAddPrinter:
      case Wire::kDeletePrinter:
      case Wire::kSetPrinter:
      case Wire::kAddDriver:
      case Wire::kDeleteDriver:
      case Wire::kAddProcessor:
      case Wire::kAddMonitor:
      case Wire::kDeleteProcessor:
      case Wire::kDeleteMonitor: {
        // The spooler's configuration is its administrators' to change: a
        // library registered here is loaded into the spooler's own process.
        const DWORD error = Administers(peer) ? Configure(kind, body) : ERROR_ACCESS_DENIED;
        WireSend(connection, error ? Wire::kError : Wire::kOk, WireWord(error));
        break;
      }
      case Wire::kWait: {
        const JobState ended = SpoolerJobWait(WireWordAt(body, 0));
        Reply(connection, Wire::kState, JobStateEncode(ended));
        break;
      }
      default:
        WireSend(connection, Wire::kError, WireWord(ERROR_INVALID_PARAMETER));
        break;
    }
  }
  // A program that went away in the middle of a job leaves nothing queued.
  if (job) {
    std::lock_guard<std::mutex> guard(state.lock);
    JobFinish(state, *job, JobEnd::kCancelled);
  }
  close(connection);
}

// Counts a new connection of peer in; false when it is one too many.
bool Admit(Service& service, uid_t peer) {
  std::lock_guard<std::mutex> guard(service.counts_lock);
  int& mine = service.per_user[peer];
  if (mine >= kConnectionsPerUser || service.in_all >= kConnectionsInAll) {
    if (mine == 0) service.per_user.erase(peer);
    return false;
  }
  ++mine;
  ++service.in_all;
  return true;
}

void Release(Service& service, uid_t peer) {
  std::lock_guard<std::mutex> guard(service.counts_lock);
  if (--service.per_user[peer] == 0) service.per_user.erase(peer);
  --service.in_all;
  service.counts_changed.notify_all();
}

// Descriptors kept free beside the connections: a job's spool file and its
// folder take two, a processor, a registry write or a trace some more. A
// connection that would leave fewer waits until they are free again, so
// that connections alone never use up the descriptors.
constexpr int kSpareDescriptors = 16;

// Whether count descriptors are still free beside a new connection (its
// duplicates are the probes).
bool DescriptorsFree(int connection, int count) {
  std::vector<int> probes;
  for (int i = 0; i < count; ++i) {
    const int probe = fcntl(connection, F_DUPFD_CLOEXEC, 0);
    if (probe < 0) break;
    probes.push_back(probe);
  }
  for (const int probe : probes) close(probe);
  return static_cast<int>(probes.size()) == count;
}

// Errors of accept that pass once connections end or memory frees up.
bool Passing(int error) { return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM; }

// Takes connections until the socket is shut down. A shortage of
// descriptors or memory is traced and waited out: the spooler never stops
// taking connections while it runs.
void Accept(Service& service, int listener) {
  bool short_of_resources = false;
  for (;;) {
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      const int error = errno;
      if (error == EINTR || error == ECONNABORTED) continue;
      if (!Passing(error)) return;  // shut down
      if (!short_of_resources) {
        const std::string text = "zt-spooler: cannot take a connection (" + std::string(std::strerror(error)) +
                                 "), waiting for resources\n";
        OutputDebugStringA(text.c_str());
        short_of_resources = true;
      }
      // Until a connection ends, or a tenth of a second at most for
      // resources freed elsewhere.
      std::unique_lock<std::mutex> guard(service.counts_lock);
      service.counts_changed.wait_for(guard, std::chrono::milliseconds(100));
      if (service.stopping) return;
      continue;
    }
    if (short_of_resources) {
      OutputDebugStringA("zt-spooler: taking connections again\n");
      short_of_resources = false;
    }
    uid_t peer = 0;
    if (!zt_kernel::PeerUser(connection, &peer)) {
      close(connection);
      continue;
    }
    // Served once descriptors are free again: refused now, it would fail a
    // program that comes just after the shortage.
    bool stopping = false;
    while (!DescriptorsFree(connection, kSpareDescriptors) && !stopping) {
      std::unique_lock<std::mutex> guard(service.counts_lock);
      service.counts_changed.wait_for(guard, std::chrono::milliseconds(100));
      stopping = service.stopping;
    }
    if (stopping) {
      close(connection);
      return;
    }
    if (!Admit(service, peer)) {
      WireSend(connection, Wire::kError, WireWord(ERROR_NOT_ENOUGH_QUOTA));
      close(connection);
      continue;
    }
    try {
      std::thread([&service, connection, peer] {
        Serve(connection, peer);
        Release(service, peer);
      }).detach();
    } catch (const std::system_error&) {
      close(connection);
      Release(service, peer);
    }
  }
}

}  // namespace

}  // namespace zt_spool

bool SpoolerStartServing() {
  zt_spool::Service& service = zt_spool::TheService();
  std::lock_guard<std::mutex> guard(service.lock);
  if (service.socket) return true;
  std::unique_ptr<zt_kernel::Folder> folder = zt_kernel::FolderOpen(zt_kernel::Namespace::kPipe);
  if (!folder) return false;
  // One spooler at a time: a second one finds the name held and ends.
  service.socket = zt_kernel::ListeningSocket::Open(std::move(folder), zt_spool::kSpoolerSocket);
  if (!service.socket) {
    if (GetLastError() == ERROR_PIPE_BUSY) SetLastError(ERROR_SERVICE_ALREADY_RUNNING);
    return false;
  }
  {
    std::lock_guard<std::mutex> counts(service.counts_lock);
    service.stopping = false;
  }
  service.acceptor = std::thread(zt_spool::Accept, std::ref(service), service.socket->fd());
  return true;
}

void SpoolerStopServing() {
  zt_spool::Service& service = zt_spool::TheService();
  std::lock_guard<std::mutex> guard(service.lock);
  if (!service.socket) return;
  {
    std::lock_guard<std::mutex> counts(service.counts_lock);
    service.stopping = true;
    service.counts_changed.notify_all();
  }
  service.socket->Shutdown();
  service.acceptor.join();
  service.socket.reset();
}
