// The spooler's socket: printing programs of any process submit jobs
// through it. A job's user is the connecting process's user (its peer
// credentials); an output file arrives as a descriptor its program opened.
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/base/object_folder.h"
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

struct Service {
  std::mutex lock;
  int listener = -1;
  std::thread acceptor;
  std::unique_ptr<zt_kernel::Folder> folder;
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
    default:
      return ERROR_INVALID_PARAMETER;
  }
  if (done) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  return error ? error : ERROR_INVALID_PARAMETER;
}

// One program's connection: its jobs, one at a time.
void Serve(int connection) {
  uid_t peer = 0;
  if (!zt_kernel::PeerUser(connection, &peer)) {
    close(connection);
    return;
  }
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
        // opened with its own rights.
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
      case Wire::kAddPrinter:
      case Wire::kDeletePrinter:
      case Wire::kSetPrinter:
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

}  // namespace

}  // namespace zt_spool

bool SpoolerStartServing() {
  zt_spool::Service& service = zt_spool::TheService();
  std::lock_guard<std::mutex> guard(service.lock);
  if (service.listener >= 0) return true;
  service.folder = zt_kernel::FolderOpen(zt_kernel::Namespace::kPipe);
  if (!service.folder) return false;
  zt_kernel::FolderLock lock(*service.folder);
  sockaddr_un address;
  if (!lock.held() || !zt_kernel::SocketAddress(service.folder->PathOf(zt_spool::kSpoolerSocket), &address))
    return false;
  unlinkat(service.folder->fd(), zt_spool::kSpoolerSocket, 0);
  const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      fchmodat(service.folder->fd(), zt_spool::kSpoolerSocket, service.folder->FileMode(), 0) != 0 ||
      listen(listener, 16) != 0) {
    SetLastError(WinErrorFromErrno(errno));
    if (listener >= 0) close(listener);
    return false;
  }
  service.listener = listener;
  service.acceptor = std::thread([listener] {
    for (;;) {
      const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;  // shut down
      }
      std::thread(zt_spool::Serve, connection).detach();
    }
  });
  return true;
}

void SpoolerStopServing() {
  zt_spool::Service& service = zt_spool::TheService();
  std::lock_guard<std::mutex> guard(service.lock);
  if (service.listener < 0) return;
  shutdown(service.listener, SHUT_RDWR);
  service.acceptor.join();
  close(service.listener);
  service.listener = -1;
  unlinkat(service.folder->fd(), zt_spool::kSpoolerSocket, 0);
  service.folder.reset();
}
