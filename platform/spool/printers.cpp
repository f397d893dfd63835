// The spooler's configuration: print processors, printers and their saved
// form in the registry store, reloaded when the spooler starts.
#include <cstring>

#include "platform/base/dynamic_library.h"
#include "platform/com/ansi.h"
#include "platform/spool/handle_table.h"
#include "platform/spool/library_check.h"
#include "platform/spool/port_monitors.h"
#include "platform/spool/printer_info.h"
#include "platform/spool/processor_info.h"
#include "platform/spool/spool_config.h"
#include "platform/spool/spooler_state.h"

namespace zt_spool {

namespace {

// The datatypes a processor names, asked of it once.
bool ReadDatatypes(Processor* processor) {
  // Datatypes are read in two calls: the first has no buffer and only learns the size, the second
  // fills a buffer of that size. A size of zero or above 65536 bytes is refused, so a processor
  // cannot make the spooler reserve an arbitrary amount.
  DWORD needed = 0, count = 0;
  processor->datatypes_fn(nullptr, nullptr, 1, nullptr, 0, &needed, &count);
  if (needed == 0 || needed > 65536) return false;
  std::vector<BYTE> buffer(needed);
  if (!processor->datatypes_fn(nullptr, nullptr, 1, buffer.data(), needed, &needed, &count)) return false;
  const auto* entries = reinterpret_cast<const DATATYPES_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < count && (i + 1) * sizeof(DATATYPES_INFO_1W) <= needed; ++i) {
    const WCHAR* name = entries[i].pName;
    if (!name || reinterpret_cast<const BYTE*>(name) < buffer.data() ||
        reinterpret_cast<const BYTE*>(name) >= buffer.data() + needed)
      return false;
    size_t length = 0;
    // Room is counted in 16-bit units, with an odd last byte dropped. A name starting 10 bytes
    // before the end has room 5: four characters and a zero give length 4 and pass, five
    // characters without a zero give length 5 and are refused.
    const size_t room = static_cast<size_t>(buffer.data() + needed - reinterpret_cast<const BYTE*>(name)) / 2;
    while (length < room && name[length]) ++length;
    if (length == room) return false;
    // The characters are copied, since the records point into a buffer that is gone when this
    // function returns.
    processor->datatypes.emplace_back(name, length);
  }
  return true;
}

// Loads and registers the processor; *replaced (when asked for) is the one
// registered under name before, if any.
BOOL ProcessorLoad(const char* name, const char* path, std::shared_ptr<Processor>* replaced = nullptr) {
  // The path must be absolute, so which library is loaded does not depend on the spooler's working
  // directory.
  if (!name || !ConfigNameValid(name, false) || !path || path[0] != '/') return Fail(ERROR_INVALID_PARAMETER);
  // Checked at every load, not only at registration: the file or a folder
  // may have changed hands since.
  if (!LibraryTrusted(path)) return FALSE;
  auto processor = std::make_shared<Processor>();
  processor->name = name;
  processor->path = path;
  processor->library = DynamicLibraryOpen(path);
  // Setups tell a missing library (or one it needs) by this code.
  if (!processor->library) return Fail(ERROR_DLL_NOT_FOUND);
  auto symbol = [&](const char* entry) { return DynamicLibrarySymbol(processor->library, entry); };
  processor->datatypes_fn = reinterpret_cast<EnumPrintProcessorDatatypesWFn>(symbol("EnumPrintProcessorDatatypesW"));
  processor->open = reinterpret_cast<OpenPrintProcessorFn>(symbol("OpenPrintProcessor"));
  processor->print = reinterpret_cast<PrintDocumentOnPrintProcessorFn>(symbol("PrintDocumentOnPrintProcessor"));
  processor->close = reinterpret_cast<ClosePrintProcessorFn>(symbol("ClosePrintProcessor"));
  processor->control = reinterpret_cast<ControlPrintProcessorFn>(symbol("ControlPrintProcessor"));
  // The entry points are tested before ReadDatatypes, which calls datatypes_fn at once and would
  // jump through null if that one were missing.
  if (!processor->datatypes_fn || !processor->open || !processor->print || !processor->close ||
      !processor->control || !ReadDatatypes(processor.get())) {
    // The processor is not registered yet, so its library can be unloaded here. A missing entry
    // point and an unusable datatype list give the caller the same error.
    DynamicLibraryClose(processor->library);
    return Fail(ERROR_MOD_NOT_FOUND);
  }
  State& state = TheState();
  // The lock is taken only now, so opening the library and running its datatype call do not hold
  // up the rest of the spooler.
  std::lock_guard<std::mutex> guard(state.lock);
  if (replaced) {
    // Looked up under the same lock that covers the assignment below, so no other registration can
    // slip in between and *replaced is the entry this load pushes out.
    const auto found = state.processors.find(name);
    *replaced = found == state.processors.end() ? nullptr : found->second;
  }
  // Loading under a registered name replaces the entry. Printers refer to their processor by name,
  // so a later lookup finds the new one.
  state.processors[name] = processor;
  return TRUE;
}

// Whether record names a registered processor and one of its datatypes;
// FALSE with the error. Called with the state's lock held.
BOOL ProcessorFits(const State& state, const PrinterRecord& record) {
  // The record holds the processor's name and not a pointer, so the lookup is made afresh for each
  // printer added or changed.
  const auto found = state.processors.find(record.processor);
  if (found == state.processors.end()) return Fail(ERROR_UNKNOWN_PRINTPROCESSOR);
  // Datatypes are compared whole and with case. A processor that lists RAW does not fit a record
  // that says raw, and an empty datatype fits only if the processor lists an empty one.
  for (const std::u16string& type : found->second->datatypes)
    if (type == zt::com::Utf8ToWide(record.datatype)) return TRUE;
  return Fail(ERROR_INVALID_DATATYPE);
}

// Adds a printer to the running spooler without saving it.
BOOL PrinterAdd(const PrinterRecord& record) {
  if (!ConfigNameValid(record.name, true)) return Fail(ERROR_INVALID_PRINTER_NAME);
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  // A second printer of the same name is refused and the first left untouched; changing an
  // existing one is the work of PrinterChange.
  if (state.printers.count(record.name)) return Fail(ERROR_PRINTER_ALREADY_EXISTS);
  if (!ProcessorFits(state, record)) return FALSE;
  auto printer = std::make_shared<Printer>();
  printer->record = record;
  state.printers[record.name] = printer;
  return TRUE;
}

}  // namespace

// Adds to the running spooler first, because PrinterAdd makes the checks: a record that it refuses
// never reaches the store. If saving fails the printer is taken out again, so a caller that gets
// FALSE has no printer that would vanish at the next start.
BOOL PrinterAddSaved(const PrinterRecord& record) {
  if (!PrinterAdd(record)) return FALSE;
  if (ConfigSavePrinter(record) == 0) return TRUE;
  State& state = TheState();
  // PrinterAdd has let go of the lock by now, so it is taken again for the removal.
  std::lock_guard<std::mutex> guard(state.lock);
  state.printers.erase(record.name);
  return Fail(ERROR_CANTWRITE);
}

// Returns copies made under the lock, so callers can pack, encode or compare them without holding
// it. The job count covers jobs still pending: a printer with three jobs of which one has ended is
// described with 2.
std::vector<PrinterDescription> PrintersDescribe() {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  std::vector<PrinterDescription> printers;
  for (const auto& [key, printer] : state.printers) {
    PrinterDescription described{printer->record, 0};
    for (const auto& entry : state.jobs)
      if (entry.second->printer == key && entry.second->state.end == JobEnd::kPending) ++described.jobs;
    printers.push_back(described);
  }
  return printers;
}

// Removes a printer from the store and from the running spooler, in that order, so a failed store
// write leaves it working as before.
BOOL PrinterDelete(const std::string& name) {
  State& state = TheState();
  // Declared outside the locked block to keep the Printer alive after it leaves the map, until its
  // runner has been joined.
  std::shared_ptr<Printer> printer;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    const auto found = state.printers.find(name);
    if (found == state.printers.end()) return Fail(ERROR_INVALID_PRINTER_NAME);
    // A runner whose last job has ended may still be on its way out; it is
    // joined below. Jobs not ended keep the printer.
    for (const auto& entry : state.jobs)
      if (entry.second->printer == name && entry.second->state.end == JobEnd::kPending)
        return Fail(ERROR_ACCESS_DENIED);
    if (ConfigDeletePrinter(name) != 0) return Fail(ERROR_CANTWRITE);
    printer = found->second;
    state.printers.erase(found);
  }
  // Joined with the lock released: a runner that needs the lock to finish would otherwise wait for
  // this thread while this thread waits for it. A printer whose runner was never started has
  // nothing to join, and join would throw on it.
  if (printer->runner.joinable()) printer->runner.join();
  return TRUE;
}

// Replaces the whole record of an existing printer. The name is the key of the lookup, so a
// printer cannot be renamed this way, and the new processor and datatype must pass the same check
// as when adding.
BOOL PrinterChange(const PrinterRecord& record) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto found = state.printers.find(record.name);
  if (found == state.printers.end()) return Fail(ERROR_INVALID_PRINTER_NAME);
  if (!ProcessorFits(state, record)) return FALSE;
  // Saved first, so a change that cannot be saved changes nothing. Jobs
  // that have not started yet go the new way.
  if (ConfigSavePrinter(record) != 0) return Fail(ERROR_CANTWRITE);
  // The record is assigned inside the existing Printer, which keeps its runner.
  found->second->record = record;
  return TRUE;
}

std::vector<std::string> ProcessorNames() {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  std::vector<std::string> names;
  for (const auto& entry : state.processors) names.push_back(entry.first);
  return names;
}

// Refuses while a printer names the processor. ProcessorFits makes the opposite check under the
// same lock, so a printer cannot be added between this search and the removal.
BOOL ProcessorDelete(const std::string& name) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto found = state.processors.find(name);
  if (found == state.processors.end()) return Fail(ERROR_UNKNOWN_PRINTPROCESSOR);
  for (const auto& entry : state.printers)
    if (entry.second->record.processor == name) return Fail(ERROR_CAN_NOT_COMPLETE);
  // Removed from the store first; if that fails the processor stays registered and usable.
  if (ConfigDeleteProcessor(name) != 0) return Fail(ERROR_CANTWRITE);
  // The library stays loaded: code of its may still be on a stack.
  state.processors.erase(found);
  return TRUE;
}

// Hands MonitorDelete the port of each printer, with duplicates and empty ports left in.
BOOL MonitorDeleteUnused(const std::string& name) {
  std::vector<std::string> ports;
  for (const PrinterDescription& printer : PrintersDescribe()) ports.push_back(printer.record.port);
  return MonitorDelete(name, ports);
}

}  // namespace zt_spool

using zt_spool::State;

BOOL AddPrintProcessor(const char* name, const char* path) {
  std::shared_ptr<zt_spool::Processor> replaced;
  if (!zt_spool::ProcessorLoad(name, path, &replaced)) return FALSE;
  // Saved only after the library has loaded, so one that cannot be loaded is not written to the
  // store. Name and path are not null here, as ProcessorLoad has refused that.
  if (zt_spool::ConfigSaveProcessor({name, path}) == 0) return TRUE;
  // As saved: the processor registered before, if any, serves again.
  State& state = zt_spool::TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  if (replaced)
    state.processors[name] = replaced;
  else
    state.processors.erase(name);
  return zt_spool::Fail(ERROR_CANTWRITE);
}

// Driver and port may be null and are stored as empty strings. Processor and datatype are
// required, since PrinterAdd matches them against the registered processors.
BOOL SpoolerAddPrinter(const char* name, const char* driver, const char* port, const char* processor,
                       const char* datatype) {
  if (!name || !processor || !datatype) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  return zt_spool::PrinterAddSaved({name, driver ? driver : "", port ? port : "", processor, datatype, 0});
}

BOOL SpoolerDeletePrinter(const char* name) {
  if (!name) return zt_spool::Fail(ERROR_INVALID_PRINTER_NAME);
  return zt_spool::PrinterDelete(name);
}

// Rebuilds the running state from the store through ProcessorLoad and PrinterAdd, which do not
// save, so nothing is written back. A failed entry is skipped and the rest still load; the result
// is then FALSE although the spooler has what could be loaded.
BOOL SpoolerLoadConfiguration() {
  zt_spool::Configuration saved;
  if (zt_spool::ConfigRead(&saved) != 0) return zt_spool::Fail(ERROR_CANTREAD);
  DWORD first_error = ERROR_SUCCESS;
  auto note = [&first_error](BOOL loaded) {
    // The error is read right after the failing call, before the next entry can overwrite it. The
    // first one is kept as it is often the cause: a processor failing with ERROR_DLL_NOT_FOUND
    // makes its printers fail later with ERROR_UNKNOWN_PRINTPROCESSOR.
    if (!loaded && first_error == ERROR_SUCCESS) first_error = GetLastError();
  };
  for (const zt_spool::LibraryRecord& processor : saved.processors)
    note(zt_spool::ProcessorLoad(processor.name.c_str(), processor.path.c_str()));
  for (const zt_spool::LibraryRecord& monitor : saved.monitors)
    note(zt_spool::MonitorLoad(monitor.name.c_str(), monitor.path.c_str()));
  // Printers come after the processors because PrinterAdd refuses a record whose processor is not
  // registered.
  for (const zt_spool::PrinterRecord& printer : saved.printers) note(zt_spool::PrinterAdd(printer));
  return first_error == ERROR_SUCCESS ? TRUE : zt_spool::Fail(first_error);
}

HANDLE AddPrinter(const char* server, DWORD level, LPBYTE printer) {
  zt_spool::PrinterRecord record;
  // The printer is added and saved before it is opened, so a null return from a failed open does
  // not mean that it was not added.
  if (!zt_spool::PrinterRecordOf(server, level, printer, &record) || !zt_spool::PrinterAddSaved(record)) return nullptr;
  PRINTER_DEFAULTSW full{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE handle = nullptr;
  return OpenPrinter(record.name.c_str(), &handle, &full) ? handle : nullptr;
}

BOOL EnumPrinters(DWORD flags, const char* name, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed,
                  DWORD* returned) {
  bool wanted = false;
  if (!zt_spool::PrintersQuery(flags, name, level, needed, returned, &wanted)) return FALSE;
  // A query that asks for none of this spooler's printers succeeds without packing anything.
  if (!wanted) return TRUE;
  return zt_spool::PrintersPack(zt_spool::PrintersDescribe(), level, buffer, size, needed, returned);
}

BOOL EnumPrintProcessors(const char* server, const char* environment, DWORD level, LPBYTE buffer, DWORD size,
                         DWORD* needed, DWORD* returned) {
  // Cleared before the environment check, as a refusal there returns before ProcessorsPack would
  // clear them.
  if (needed) *needed = 0;
  if (returned) *returned = 0;
  if (!zt_spool::LocalEnvironment(server, environment)) return FALSE;
  return zt_spool::ProcessorsPack(zt_spool::ProcessorNames(), level, buffer, size, needed, returned);
}

BOOL DeletePrintProcessor(const char* server, const char* environment, const char* name) {
  if (!zt_spool::LocalEnvironment(server, environment)) return FALSE;
  // A null name gets the error of an unknown processor; it must not reach the std::string
  // parameter.
  if (!name) return zt_spool::Fail(ERROR_UNKNOWN_PRINTPROCESSOR);
  return zt_spool::ProcessorDelete(name);
}

BOOL DeleteMonitor(const char* server, const char* environment, const char* name) {
  if (!zt_spool::LocalEnvironment(server, environment)) return FALSE;
  if (!name) return zt_spool::Fail(ERROR_UNKNOWN_PRINT_MONITOR);
  return zt_spool::MonitorDeleteUnused(name);
}
