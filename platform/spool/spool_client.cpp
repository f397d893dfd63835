// Printer handles of a printing program: a connection to the spooler each.
// The output file of a job is opened here, with the program's own rights,
// and handed to the spooler as a descriptor.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/base/object_folder.h"
#include "platform/com/ansi.h"
#include "platform/spool/driver_info.h"
#include "platform/spool/handle_table.h"
#include "platform/spool/job_info.h"
#include "platform/spool/port_info.h"
#include "platform/spool/processor_info.h"
#include "platform/spool/printer_info.h"
#include "platform/spool/spool_client.h"
#include "platform/spool/spool_wire.h"

namespace zt_spool {

namespace {

// An open printer of this program, which owns its connection. The table and each running call
// share it, so the socket closes when the last of them lets go, not under a call still using it.
struct ClientHandle {
  int socket = -1;
  // Sent along with requests that concern the printer, which is found by name.
  std::string printer;
  DWORD access = 0;  // what the opener asked for
  // True from a start the spooler accepted until Finish; WritePrinter and Finish refuse to work
  // without it.
  bool writing = false;
  ~ClientHandle() {
    if (socket >= 0) close(socket);
  }
};

HandleTable<ClientHandle>& TheClients() {
  // Allocated once and never deleted, so no destructor runs at exit while other code may still use
  // a handle.
  static auto* clients = new HandleTable<ClientHandle>(0x7000);
  return *clients;
}

std::shared_ptr<ClientHandle> Find(HANDLE handle) { return TheClients().Find(handle); }

// Returns a connected socket that the caller must close, or -1.
int Connect() {
  std::unique_ptr<zt_kernel::Folder> folder = zt_kernel::FolderOpen(zt_kernel::Namespace::kPipe);
  if (!folder) return -1;
  sockaddr_un address;
  if (!zt_kernel::SocketAddress(folder->PathOf(kSpoolerSocket), &address)) return -1;
  // A sequenced-packet socket keeps message boundaries, so one send arrives as one message.
  // Close-on-exec keeps the connection out of programs started from this one.
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // Read from errno before close can change it. A missing socket file and one that nobody
    // listens on both mean that no spooler runs, and give the same error.
    SetLastError(errno == ENOENT || errno == ECONNREFUSED ? ERROR_FILE_NOT_FOUND : WinErrorFromErrno(errno));
    if (fd >= 0) close(fd);
    return -1;
  }
  // Documents and writable output files go only to a spooler of root, of
  // the spooler's account or of the program's own user: never to another
  // user who took the socket's name while the spooler was down.
  uid_t server = 0;
  // Checked before the first message is sent. A peer whose user cannot be read is refused like a
  // wrong one.
  if (!zt_kernel::PeerUser(fd, &server) || !zt_kernel::TrustedServiceUser(server)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  return fd;
}

// One request and its reply; false (with the last error) on a refusal.
bool Ask(int socket, Wire kind, const std::string& body, int fd, std::string* reply_body, Wire* reply_kind) {
  int none = -1;
  // Requests and replies alternate on a connection, so each reply belongs to the request just
  // sent. Document data is the exception: WritePrinter sends it without reading an answer.
  if (!WireSend(socket, kind, body, fd) || !WireReceive(socket, reply_kind, reply_body, &none)) {
    SetLastError(ERROR_BROKEN_PIPE);
    return false;
  }
  // A descriptor that comes with the reply is of no use here and is closed, or each such reply
  // would use one up.
  if (none >= 0) close(none);
  // An error reply carries the spooler's error code as its first word, which becomes this
  // program's last error.
  if (*reply_kind == Wire::kError) {
    SetLastError(WireWordAt(*reply_body, 0));
    return false;
  }
  return true;
}

}  // namespace

}  // namespace zt_spool

using zt_spool::ClientHandle;
using zt_spool::Wire;

BOOL OpenPrinter(const char* name, HANDLE* printer, const PRINTER_DEFAULTSW* defaults) {
  if (!printer || !name || !*name) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  *printer = nullptr;
  auto handle = std::make_shared<ClientHandle>();
  handle->printer = name;
  // The access asked for is kept here and not sent. DeletePrinter and SetPrinter test it, so a
  // handle opened without defaults is refused by both.
  handle->access = defaults ? defaults->DesiredAccess : PRINTER_ACCESS_USE;
  handle->socket = zt_spool::Connect();
  if (handle->socket < 0) return FALSE;
  // A printer the spooler does not have cannot be opened, as in its own
  // process: a setup takes that as a printer already removed.
  std::string reply;
  Wire kind;
  // On a refusal the handle never enters the table, and its destructor closes the connection.
  if (!zt_spool::Ask(handle->socket, Wire::kOpen, handle->printer, -1, &reply, &kind)) return FALSE;
  *printer = zt_spool::TheClients().Add(handle);
  return TRUE;
}

BOOL OpenPrinterW(LPCWSTR name, HANDLE* printer, const PRINTER_DEFAULTSW* defaults) {
  const std::string text = zt_spool::Narrow(name);
  // A null name is passed on as null, so OpenPrinter refuses it as it does an empty one.
  return OpenPrinter(name ? text.c_str() : nullptr, printer, defaults);
}

BOOL ClosePrinter(HANDLE printer) {
  std::shared_ptr<ClientHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  // Drops the table's share only; a call running on another thread finishes with its own before
  // the socket closes.
  zt_spool::TheClients().Remove(printer);
  return TRUE;
}

// Starts a document and returns the job number from the spooler's reply, or 0 on failure. A handle
// carries one document at a time.
DWORD StartDocPrinterW(HANDLE printer, DWORD level, LPBYTE doc_info) {
  std::shared_ptr<ClientHandle> handle = zt_spool::Find(printer);
  if (!handle) return 0;
  if (level != 1 || !doc_info || handle->writing) {
    SetLastError(level != 1 ? ERROR_INVALID_LEVEL : ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* info = reinterpret_cast<const DOC_INFO_1W*>(doc_info);
  const std::string output = zt_spool::Narrow(info->pOutputFile);
  int fd = -1;
  // Without an output file no descriptor is sent. With one, the file is created or emptied before
  // the spooler is asked, so this has happened even if the start is then refused.
  if (!output.empty()) {
    // Opened here with the program's rights: the spooler writes nowhere
    // its user could not.
    fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
      SetLastError(WinErrorFromErrno(errno));
      return 0;
    }
  }
  // Three fields parted by zeros: printer, document name, datatype. The last runs to the end of
  // the message and needs no zero after it.
  const std::string body = handle->printer + '\0' + zt_spool::Narrow(info->pDocName) + '\0' +
                           zt_spool::Narrow(info->pDatatype);
  std::string reply;
  Wire kind;
  const bool ok = zt_spool::Ask(handle->socket, Wire::kStart, body, fd, &reply, &kind);
  // The spooler receives a duplicate of its own, so this one is closed whether the start succeeded
  // or not.
  if (fd >= 0) close(fd);
  if (!ok) return 0;
  handle->writing = true;
  return zt_spool::WireWordAt(reply, 0);
}

BOOL WritePrinter(HANDLE printer, const void* buffer, DWORD size, DWORD* written) {
  if (written) *written = 0;
  std::shared_ptr<ClientHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  // A null buffer is accepted only with size 0, which sends nothing and succeeds.
  if (!handle->writing || (!buffer && size)) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  const char* bytes = static_cast<const char*>(buffer);
  for (DWORD at = 0; at < size;) {
    // A message body stays below kWireMessage, the same limit that SetJobW and the driver calls
    // test for. A size of twice the largest piece plus 5 bytes goes out as three messages, the
    // last with 5 bytes.
    const DWORD piece = std::min<DWORD>(size - at, zt_spool::kWireMessage - 1);
    if (!zt_spool::WireSend(handle->socket, Wire::kData, std::string(bytes + at, piece)))
      return zt_spool::Fail(ERROR_BROKEN_PIPE);
    at += piece;
    // Updated after each piece, so after a failure the caller can see how much was handed over. It
    // counts bytes sent, not bytes printed.
    if (written) *written = at;
  }
  return TRUE;
}

namespace {

BOOL Finish(HANDLE printer, Wire kind) {
  std::shared_ptr<ClientHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  if (!handle->writing) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  // Cleared before asking, so even when the request fails the handle is free for a new document,
  // and a second end or abort is refused here.
  handle->writing = false;
  std::string reply;
  Wire answer;
  return zt_spool::Ask(handle->socket, kind, "", -1, &reply, &answer) ? TRUE : FALSE;
}

}  // namespace

BOOL EndDocPrinter(HANDLE printer) { return Finish(printer, Wire::kEnd); }

BOOL AbortPrinter(HANDLE printer) { return Finish(printer, Wire::kAbort); }

// Waits on a connection of its own, so a printer handle's connection is not tied up until the
// reply comes. If connecting or asking fails, or the reply is of another kind, the default
// JobState is returned.
JobState SpoolerJobWait(DWORD job_id) {
  JobState state;
  const int socket = zt_spool::Connect();
  if (socket < 0) return state;
  std::string reply;
  Wire kind;
  if (zt_spool::Ask(socket, Wire::kWait, zt_spool::WireWord(job_id), -1, &reply, &kind) && kind == Wire::kState)
    zt_spool::JobStateDecode(reply, &state);
  close(socket);
  return state;
}

BOOL GetJobW(HANDLE printer, DWORD job_id, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed) {
  if (needed) *needed = 0;
  std::shared_ptr<ClientHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  if (level != 1) return zt_spool::Fail(ERROR_INVALID_LEVEL);
  std::string reply;
  Wire kind;
  // The job number comes first as a word, so the printer's name can follow without a separator and
  // run to the end.
  if (!zt_spool::Ask(handle->socket, Wire::kGetJob, zt_spool::WireWord(job_id) + handle->printer, -1, &reply, &kind))
    return FALSE;
  zt_spool::JobDescription job;
  // A reply of the wrong kind or one that cannot be decoded is reported as a bad pipe, to tell it
  // from an error the spooler sent.
  if (kind != Wire::kJob || !zt_spool::JobDescriptionDecode(reply, &job)) return zt_spool::Fail(ERROR_BAD_PIPE);
  return zt_spool::JobInfo1Pack(job, buffer, size, needed);
}

BOOL SetJobW(HANDLE printer, DWORD job_id, DWORD level, LPBYTE job, DWORD command) {
  std::shared_ptr<ClientHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  // Levels 0 and 1 are taken; JobChangeOf turns the caller's record and command into one JobChange
  // for both.
  if (level > 1) return zt_spool::Fail(ERROR_INVALID_LEVEL);
  zt_spool::JobChange change;
  if (!zt_spool::JobChangeOf(level, job, command, &change)) return FALSE;
  // Four words, then the printer's name, a zero and the status text. The name was stored from a C
  // string and holds no zero itself, so the first zero after the words ends it.
  const std::string body = zt_spool::WireWord(job_id) + zt_spool::WireWord(change.level) +
                           zt_spool::WireWord(change.command) + zt_spool::WireWord(change.status) + handle->printer +
                           '\0' + change.status_text;
  // The status text comes from the caller and can be long, so an oversized request is refused
  // before it is sent.
  if (body.size() >= zt_spool::kWireMessage) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  std::string reply;
  Wire kind;
  return zt_spool::Ask(handle->socket, Wire::kSetJob, body, -1, &reply, &kind) ? TRUE : FALSE;
}

namespace {

// One request on a connection of its own; false with the last error.
bool AskOnce(Wire kind, const std::string& body, std::string* reply, Wire* reply_kind) {
  // For requests that need no open printer. The connection is closed whether the request succeeded
  // or not.
  const int socket = zt_spool::Connect();
  if (socket < 0) return false;
  const bool ok = zt_spool::Ask(socket, kind, body, -1, reply, reply_kind);
  close(socket);
  return ok;
}

}  // namespace

HANDLE AddPrinter(const char* server, DWORD level, LPBYTE printer) {
  zt_spool::PrinterRecord record;
  // The caller's record is checked and converted here, so a bad one fails without contacting the
  // spooler.
  if (!zt_spool::PrinterRecordOf(server, level, printer, &record)) return nullptr;
  std::string reply;
  Wire kind;
  if (!AskOnce(Wire::kAddPrinter, zt_spool::PrinterRecordEncode(record), &reply, &kind)) return nullptr;
  PRINTER_DEFAULTSW full{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE handle = nullptr;
  // The printer exists by now; if opening it fails, the null returned does not undo the addition.
  return OpenPrinter(record.name.c_str(), &handle, &full) ? handle : nullptr;
}

BOOL DeletePrinter(HANDLE printer) {
  std::shared_ptr<ClientHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  // The handle must have been opened with DELETE access; the full access that AddPrinter asks for
  // includes it.
  if (!(handle->access & DELETE)) return zt_spool::Fail(ERROR_ACCESS_DENIED);
  std::string reply;
  Wire kind;
  // The handle stays open after the printer is gone and still has to be closed with ClosePrinter.
  return zt_spool::Ask(handle->socket, Wire::kDeletePrinter, handle->printer, -1, &reply, &kind) ? TRUE : FALSE;
}

BOOL EnumPrinters(DWORD flags, const char* name, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed,
                  DWORD* returned) {
  bool wanted = false;
  if (!zt_spool::PrintersQuery(flags, name, level, needed, returned, &wanted)) return FALSE;
  if (!wanted) return TRUE;
  std::string reply;
  Wire kind;
  std::vector<zt_spool::PrinterDescription> printers;
  // The list is fetched anew at each call. A program that first asks for the size and then calls
  // again may find that the list, and the size needed, has changed in between.
  if (!AskOnce(Wire::kPrinters, "", &reply, &kind)) return FALSE;
  if (kind != Wire::kList || !zt_spool::PrintersDecode(reply, &printers)) return zt_spool::Fail(ERROR_BAD_PIPE);
  return zt_spool::PrintersPack(printers, level, buffer, size, needed, returned);
}

namespace {

// A change of the spooler's configuration on a connection of its own.
BOOL Configure(Wire kind, const std::string& body) {
  std::string reply;
  Wire answer;
  // The reply's content is dropped: for a change, all that counts is whether the spooler refused
  // it.
  return AskOnce(kind, body, &reply, &answer) ? TRUE : FALSE;
}

// The list a kind of request gives; false with the last error.
bool ListOf(Wire kind, const std::string& body, std::string* list) {
  Wire answer;
  if (!AskOnce(kind, body, list, &answer)) return false;
  // Callers decode the body as a list, so a reply of another kind must not get through to them.
  if (answer != Wire::kList) return zt_spool::Fail(ERROR_BAD_PIPE);
  return true;
}

}  // namespace

BOOL AddPrintProcessor(const char* name, const char* path) {
  if (!name || !path) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  // A zero parts name and path; as both are C strings, neither can contain one.
  return Configure(Wire::kAddProcessor, std::string(name) + '\0' + path);
}

BOOL AddMonitor(const char* name, const char* path) {
  if (!name || !path) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  return Configure(Wire::kAddMonitor, std::string(name) + '\0' + path);
}

BOOL DeletePrintProcessor(const char* server, const char* environment, const char* name) {
  // The environment is checked here and not sent: with only one environment, the name is enough
  // for the spooler.
  if (!zt_spool::LocalEnvironment(server, environment)) return FALSE;
  if (!name) return zt_spool::Fail(ERROR_UNKNOWN_PRINTPROCESSOR);
  return Configure(Wire::kDeleteProcessor, name);
}

BOOL DeleteMonitor(const char* server, const char* environment, const char* name) {
  if (!zt_spool::LocalEnvironment(server, environment)) return FALSE;
  if (!name) return zt_spool::Fail(ERROR_UNKNOWN_PRINT_MONITOR);
  return Configure(Wire::kDeleteMonitor, name);
}

BOOL EnumPrintProcessors(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                         DWORD* needed, DWORD* returned) {
  if (needed) *needed = 0;
  if (returned) *returned = 0;
  if (!zt_spool::LocalEnvironment(server, environment)) return FALSE;
  // ProcessorsPack makes the same two checks, but only after the list has been fetched; here they
  // spare the connection.
  if (!needed || !returned) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  if (level != 1) return zt_spool::Fail(ERROR_INVALID_LEVEL);
  std::string list;
  std::vector<std::string> names;
  if (!ListOf(Wire::kProcessors, "", &list)) return FALSE;
  if (!zt_spool::NamesDecode(list, &names)) return zt_spool::Fail(ERROR_BAD_PIPE);
  return zt_spool::ProcessorsPack(names, level, buffer, size, needed, returned);
}

BOOL EnumPortsW(LPWSTR server, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed, DWORD* returned) {
  if (!zt_spool::PortsQuery(server, level, needed, returned)) return FALSE;
  std::string list;
  std::vector<zt_spool::PortEntry> ports;
  // The level goes with the request, so the spooler knows it when it builds the list.
  if (!ListOf(Wire::kPorts, zt_spool::WireWord(level), &list)) return FALSE;
  if (!zt_spool::PortsDecode(list, &ports)) return zt_spool::Fail(ERROR_BAD_PIPE);
  return zt_spool::PortsPack(ports, level, buffer, size, needed, returned);
}

BOOL GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed) {
  if (needed) *needed = 0;
  std::shared_ptr<ClientHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  if (level != 1 && level != 2) return zt_spool::Fail(ERROR_INVALID_LEVEL);
  std::string list;
  std::vector<zt_spool::PrinterDescription> printers;
  // There is no request for a single printer here: the whole list is fetched and PrinterPack is
  // given the handle's printer name to pick from it.
  if (!ListOf(Wire::kPrinters, "", &list)) return FALSE;
  if (!zt_spool::PrintersDecode(list, &printers)) return zt_spool::Fail(ERROR_BAD_PIPE);
  return zt_spool::PrinterPack(printers, handle->printer, level, buffer, size, needed);
}

BOOL SetPrinter(HANDLE printer, DWORD level, LPBYTE info, DWORD command) {
  std::shared_ptr<ClientHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  // What the handle was opened for; the spooler checks who asks.
  if (!(handle->access & PRINTER_ACCESS_ADMINISTER)) return zt_spool::Fail(ERROR_ACCESS_DENIED);
  // The command must be 0; other values are refused before the record is looked at.
  if (command != 0) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  zt_spool::PrinterRecord record;
  // The name comes from the handle, and the record is sent whole, not as a list of differences.
  if (!zt_spool::PrinterChangeOf(handle->printer, level, info, &record)) return FALSE;
  std::string reply;
  Wire kind;
  return zt_spool::Ask(handle->socket, Wire::kSetPrinter, zt_spool::PrinterRecordEncode(record), -1, &reply, &kind)
             ? TRUE
             : FALSE;
}

BOOL EnumPorts(const char* server, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed, DWORD* returned) {
  // Kept in a variable because the query below gets a pointer into it. A null server stays null
  // and is not turned into an empty name.
  const std::u16string wide_server = server ? zt::com::AnsiToWide(server) : u"";
  if (!zt_spool::PortsQuery(server ? reinterpret_cast<LPCWSTR>(wide_server.c_str()) : nullptr, level, needed,
                            returned))
    return FALSE;
  std::string list;
  std::vector<zt_spool::PortEntry> ports;
  if (!ListOf(Wire::kPorts, zt_spool::WireWord(level), &list)) return FALSE;
  if (!zt_spool::PortsDecode(list, &ports)) return zt_spool::Fail(ERROR_BAD_PIPE);
  // The same request and list as in EnumPortsW; the two differ in how the strings are packed for
  // the caller.
  return zt_spool::PortsPackAnsi(ports, level, buffer, size, needed, returned);
}

// Printer drivers: the spooler finds their files in its driver folder and
// keeps their records; their files are the setup's to copy there.

BOOL AddPrinterDriver(const char* server, DWORD level, LPBYTE info) {
  // Null and empty both mean this machine's spooler; a driver cannot be added on another server.
  if (server && *server) return zt_spool::Fail(ERROR_INVALID_NAME);
  zt_spool::DriverRecord driver;
  if (!zt_spool::DriverRecordOf(level, info, &driver)) return FALSE;
  const std::string body = zt_spool::DriverRecordEncode(driver);
  if (body.size() >= zt_spool::kWireMessage) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  return Configure(Wire::kAddDriver, body);
}

BOOL EnumPrinterDrivers(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                        DWORD* needed, DWORD* returned) {
  std::string folder, canonical;
  // The query yields two strings with different uses: canonical is sent to choose the drivers,
  // folder stays here for DriversPack.
  if (!zt_spool::DriversQuery(server, environment, level, needed, returned, &folder, &canonical)) return FALSE;
  std::string list;
  std::vector<zt_spool::DriverRecord> drivers;
  if (!ListOf(Wire::kDrivers, canonical, &list)) return FALSE;
  if (!zt_spool::DriversDecode(list, &drivers)) return zt_spool::Fail(ERROR_BAD_PIPE);
  return zt_spool::DriversPack(drivers, folder, level, buffer, size, needed, returned);
}

BOOL DeletePrinterDriverEx(const char* server, const char* environment, const char* name, DWORD flags,
                           DWORD version) {
  std::string folder_name, canonical;
  if (!zt_spool::EnvironmentFolder(server, environment, &folder_name, &canonical)) return FALSE;
  if (!name) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  // Flags and version as words, then the environment, a zero and the driver's name, which runs to
  // the end. The environment is sent in the form that EnvironmentFolder gave, not as the caller
  // wrote it.
  const std::string body =
      zt_spool::WireWord(flags) + zt_spool::WireWord(version) + canonical + '\0' + name;
  if (body.size() >= zt_spool::kWireMessage) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  return Configure(Wire::kDeleteDriver, body);
}

BOOL DeletePrinterDriver(const char* server, const char* environment, const char* name) {
  // The plain call is the extended one with no flags and version 0, so the checks are the same.
  return DeletePrinterDriverEx(server, environment, name, 0, 0);
}
