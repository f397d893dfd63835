// The spooler's keys and values, as the spooler keeps them in the registry:
// "Environments\<environment>\Print Processors\<name>" and
// "Monitors\<name>" with the library in "Driver"; "Printers\<name>" with
// "Name", "Printer Driver", "Port", "Print Processor", "Datatype" and
// "Attributes".
#include "platform/spool/spool_config.h"

#include <cstring>

#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"

namespace zt_spool {

namespace {

using zt::registry::Key;
using zt::registry::Root;
using zt::registry::Value;

// Turns configuration records into registry keys and back. The paths here are lists of key names
// relative to this root, which Below puts in front. Saves go through UpdateRoot, build missing
// keys with Make and encode values with Text, Word and MultiText; reads go through ReadRoot and
// FindKey, which create nothing, and decode with the matching TextOf, WordOf and MultiTextOf. Each
// encoder and its decoder must agree on type and byte layout, since a value of another type reads
// back as empty or zero.
const std::vector<std::string> kPrint = {"SYSTEM", "CurrentControlSet", "Control", "Print"};
// Only this one environment's processors are saved, read and deleted, whereas drivers carry their
// environment in their record.
const std::vector<std::string> kProcessors = {"Environments", "Windows NT x86", "Print Processors"};
const std::vector<std::string> kMonitors = {"Monitors"};
const std::vector<std::string> kPrinters = {"Printers"};

std::vector<std::string> Below(std::vector<std::string> path) {
  std::vector<std::string> full = kPrint;
  full.insert(full.end(), path.begin(), path.end());
  return full;
}

// Walks down from root, creating each key that is missing, so it belongs in updates only. The
// reference points into root's own tree and must not be kept beyond the update.
Key& Make(Key& root, const std::vector<std::string>& path) {
  Key* at = &root;
  for (const std::string& part : path) at = &at->subkeys[part];
  return *at;
}

// The terminating zero is part of the data: "LPT1:" takes 6 bytes, and an empty text is a single
// zero byte.
Value Text(const std::string& text) {
  Value value;
  value.type = REG_SZ;
  value.data.assign(text.begin(), text.end());
  value.data.push_back(0);
  return value;
}

Value Word(DWORD word) {
  Value value;
  value.type = REG_DWORD;
  value.data.resize(4);
  std::memcpy(value.data.data(), &word, 4);
  return value;
}

// A missing value, one of another type and a saved empty text all give "", so callers can't tell
// them apart. Data is cut at its first zero; without any zero it is taken whole.
std::string TextOf(const Key& key, const char* name) {
  const auto found = key.values.find(name);
  if (found == key.values.end() || found->second.type != REG_SZ) return {};
  const std::vector<BYTE>& data = found->second.data;
  std::string text(data.begin(), data.end());
  const size_t end = text.find('\0');
  return end == std::string::npos ? text : text.substr(0, end);
}

// Anything but a REG_DWORD of exactly 4 bytes counts as 0; the size check keeps the copy within
// the data.
DWORD WordOf(const Key& key, const char* name) {
  const auto found = key.values.find(name);
  DWORD word = 0;
  if (found != key.values.end() && found->second.type == REG_DWORD && found->second.data.size() == 4)
    std::memcpy(&word, found->second.data.data(), 4);
  return word;
}

// Each text ends with a zero and one more zero closes the list: {"a", "bc"} becomes a 0 b c 0 0, 6
// bytes. Texts must not be empty, because an empty one looks like the end of the list to
// MultiTextOf.
Value MultiText(const std::vector<std::string>& texts) {
  Value value;
  value.type = REG_MULTI_SZ;
  for (const std::string& text : texts) {
    value.data.insert(value.data.end(), text.begin(), text.end());
    value.data.push_back(0);
  }
  value.data.push_back(0);
  return value;
}

std::vector<std::string> MultiTextOf(const Key& key, const char* name) {
  std::vector<std::string> texts;
  const auto found = key.values.find(name);
  if (found == key.values.end() || found->second.type != REG_MULTI_SZ) return texts;
  std::string current;
  for (BYTE b : found->second.data) {
    if (b) {
      current += static_cast<char>(b);
      continue;
    }
    // A zero with nothing gathered before it is the list's closing zero. A last text that lacks
    // its own zero is never added.
    if (current.empty()) break;
    texts.push_back(current);
    current.clear();
  }
  return texts;
}

std::vector<std::string> DriverPath(const DriverRecord& driver) {
  return Below({"Environments", driver.environment, "Drivers", "Version-" + std::to_string(driver.version)});
}

void ReadDrivers(const Key& root, std::vector<DriverRecord>* out) {
  const Key* environments = zt::registry::FindKey(root, Below({"Environments"}));
  if (!environments) return;
  for (const auto& [environment, env_key] : environments->subkeys) {
    // An environment may hold print processors alone, as both kinds live below the same key.
    const auto drivers = env_key.subkeys.find("Drivers");
    if (drivers == env_key.subkeys.end()) continue;
    for (const auto& [version_name, version_key] : drivers->second.subkeys) {
      for (const auto& [name, key] : version_key.subkeys) {
        DriverRecord d;
        d.name = name;
        d.environment = environment;
        // Taken from the value, not from the "Version-<n>" key name. The two must agree, because
        // DriverPath builds the key from this number when the driver is deleted.
        d.version = WordOf(key, "Version");
        d.driver = TextOf(key, "Driver");
        d.data = TextOf(key, "Data File");
        d.config = TextOf(key, "Configuration File");
        d.help = TextOf(key, "Help File");
        d.dependents = MultiTextOf(key, "Dependent Files");
        d.monitor = TextOf(key, "Monitor");
        d.datatype = TextOf(key, "Datatype");
        out->push_back(d);
      }
    }
  }
}

void ReadLibraries(const Key& root, const std::vector<std::string>& path, std::vector<LibraryRecord>* out) {
  const Key* list = zt::registry::FindKey(root, Below(path));
  if (!list) return;
  // An entry without a "Driver" text is still listed, with an empty path.
  for (const auto& [name, key] : list->subkeys) out->push_back({name, TextOf(key, "Driver")});
}

LONG SaveLibrary(const std::vector<std::string>& path, const LibraryRecord& library) {
  return zt::registry::UpdateRoot(Root::LocalMachine, [&](Key& root, bool* changed) {
    // The name is used as one key and is not split. An existing entry has its path replaced, while
    // its other values stay.
    Key& key = Make(root, Below(path)).subkeys[library.name];
    key.values["Driver"] = Text(library.path);
    *changed = true;
    return ERROR_SUCCESS;
  });
}

LONG DeleteEntry(const std::vector<std::string>& path, const std::string& name) {
  return zt::registry::UpdateRoot(Root::LocalMachine, [&](Key& root, bool* changed) {
    // Looks the list up instead of making it, so deleting an unknown name leaves the tree as it
    // was and reports no change.
    Key* list = zt::registry::FindKey(root, Below(path));
    *changed = list && list->subkeys.erase(name) > 0;
    return ERROR_SUCCESS;
  });
}

}  // namespace

bool ConfigNameValid(const std::string& name, bool printer) {
  if (name.empty() || name.size() > 220) return false;
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 there and be
  // refused as a control character.
  for (const char c : name)
    if (c == '\\' || (printer && c == ',') || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

LONG ConfigRead(Configuration* configuration) {
  *configuration = Configuration{};
  // A list whose key is missing stays empty and is no error.
  return zt::registry::ReadRoot(Root::LocalMachine, [&](const Key& root) {
    ReadLibraries(root, kProcessors, &configuration->processors);
    ReadLibraries(root, kMonitors, &configuration->monitors);
    if (const Key* printers = zt::registry::FindKey(root, Below(kPrinters))) {
      for (const auto& [name, key] : printers->subkeys) {
        PrinterRecord printer;
        // The key's name identifies the printer; the "Name" value that ConfigSavePrinter writes is
        // not read back.
        printer.name = name;
        printer.driver = TextOf(key, "Printer Driver");
        printer.port = TextOf(key, "Port");
        printer.processor = TextOf(key, "Print Processor");
        printer.datatype = TextOf(key, "Datatype");
        printer.attributes = WordOf(key, "Attributes");
        configuration->printers.push_back(printer);
      }
    }
    ReadDrivers(root, &configuration->drivers);
    return ERROR_SUCCESS;
  });
}

LONG ConfigSaveProcessor(const LibraryRecord& processor) { return SaveLibrary(kProcessors, processor); }

LONG ConfigSaveMonitor(const LibraryRecord& monitor) { return SaveLibrary(kMonitors, monitor); }

LONG ConfigSavePrinter(const PrinterRecord& printer) {
  return zt::registry::UpdateRoot(Root::LocalMachine, [&](Key& root, bool* changed) {
    Key& key = Make(root, Below(kPrinters)).subkeys[printer.name];
    key.values["Name"] = Text(printer.name);
    key.values["Printer Driver"] = Text(printer.driver);
    key.values["Port"] = Text(printer.port);
    key.values["Print Processor"] = Text(printer.processor);
    key.values["Datatype"] = Text(printer.datatype);
    key.values["Attributes"] = Word(printer.attributes);
    *changed = true;
    return ERROR_SUCCESS;
  });
}

LONG ConfigSaveDriver(const DriverRecord& driver) {
  return zt::registry::UpdateRoot(Root::LocalMachine, [&](Key& root, bool* changed) {
    // Environment, version and name together identify a driver, so saving it with a new version
    // adds a second entry beside the old one.
    Key& key = Make(root, DriverPath(driver)).subkeys[driver.name];
    key.values["Version"] = Word(driver.version);
    key.values["Driver"] = Text(driver.driver);
    key.values["Data File"] = Text(driver.data);
    key.values["Configuration File"] = Text(driver.config);
    key.values["Help File"] = Text(driver.help);
    key.values["Dependent Files"] = MultiText(driver.dependents);
    key.values["Monitor"] = Text(driver.monitor);
    key.values["Datatype"] = Text(driver.datatype);
    *changed = true;
    return ERROR_SUCCESS;
  });
}

LONG ConfigDeleteDriver(const DriverRecord& driver) {
  return zt::registry::UpdateRoot(Root::LocalMachine, [&](Key& root, bool* changed) {
    // Only environment, version and name of the record are used here. The "Version-<n>" key stays
    // even when its last driver goes.
    Key* list = zt::registry::FindKey(root, DriverPath(driver));
    *changed = list && list->subkeys.erase(driver.name) > 0;
    return ERROR_SUCCESS;
  });
}

LONG ConfigDeletePrinter(const std::string& name) { return DeleteEntry(kPrinters, name); }

LONG ConfigDeleteProcessor(const std::string& name) { return DeleteEntry(kProcessors, name); }

LONG ConfigDeleteMonitor(const std::string& name) { return DeleteEntry(kMonitors, name); }

}  // namespace zt_spool
