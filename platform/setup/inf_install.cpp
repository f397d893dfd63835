// Installing a section of an INF: every directive is first turned into a
// plan of file, ini and registry operations, each name checked; only a
// plan without a fault is carried out.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/debug_output.h"
#include "platform/base/file_system.h"
#include "platform/base/kernel_objects.h"
#include "platform/base/module_version.h"
#include "platform/base/profile.h"
#include "platform/setup/inf_file.h"
#include "platform/setup/inf_paths.h"

namespace zt::setup {
namespace {

// CarryOutFiles runs the kinds in this order, whatever their order in the plan.
enum class FileKind { kDelete, kRename, kCopy };

// One planned file operation. For a rename, target is the new name and source the old one, both in
// the same folder.
struct FileOp {
  FileKind kind;
  std::string target;  // in its destination folder
  std::string source;  // copies: the source file; renames: the old name's path
  DWORD flags = 0;     // copies: the copy flags in effect
  bool version_check = true;
};

// One AddReg or DelReg line. root is borrowed: for HKR it is the caller's key, and nothing here
// closes it. has_value is read only for deletions.
struct RegOp {
  bool add = true;
  HKEY root = nullptr;
  std::string key;
  std::string value;
  bool has_value = false;
  DWORD flags = 0;
  std::vector<std::string> data;
};

// Entries are kept as the INF writes them, "key=value", and split when carried out. An empty one
// means there is nothing to remove or nothing to write.
struct IniOp {
  std::string file;
  std::string section;
  std::string old_entry;
  std::string new_entry;
};

// Filled by the Plan functions, which change nothing on disk or in the registry, then read by the
// CarryOut functions.
struct Plan {
  std::vector<FileOp> files;
  std::vector<IniOp> inis;
  std::vector<RegOp> registry;
};

// AddReg flags.
constexpr DWORD FLG_ADDREG_BINVALUETYPE = 0x1;
constexpr DWORD FLG_ADDREG_NOCLOBBER = 0x2;
constexpr DWORD FLG_ADDREG_DELVAL = 0x4;
constexpr DWORD FLG_ADDREG_APPEND = 0x8;
constexpr DWORD FLG_ADDREG_KEYONLY = 0x10;
constexpr DWORD FLG_ADDREG_OVERWRITEONLY = 0x20;
// Separates the type from the behaviour bits: 0x10008 masked gives 0x10000, a MULTI_SZ, while the
// 0x8 left out is APPEND.
constexpr DWORD FLG_ADDREG_TYPE_MASK = 0xFFFF0000u | FLG_ADDREG_BINVALUETYPE;
constexpr DWORD FLG_ADDREG_TYPE_SZ = 0x0;
constexpr DWORD FLG_ADDREG_TYPE_MULTI_SZ = 0x10000;
constexpr DWORD FLG_ADDREG_TYPE_EXPAND_SZ = 0x20000;
constexpr DWORD FLG_ADDREG_TYPE_DWORD = 0x10001;
constexpr DWORD FLG_ADDREG_TYPE_NONE = 0x20001;

// Returns false so that a failing function can set the last error and leave in one statement.
bool Refuse(DWORD code) {
  SetLastError(code);
  return false;
}

// A number as INFs write them: decimal or 0x hexadecimal.
DWORD Number(const std::string& text) { return static_cast<DWORD>(strtoul(text.c_str(), nullptr, 0)); }

// The names of a directive's value: "a, b" gives a and b.
std::vector<std::string> DirectiveList(const InfText& text, const std::string& section, const char* directive) {
  // Collects across repeated lines: "CopyFiles=a,b" and "CopyFiles=c" give a, b, c. A missing
  // section gives an empty list, just like a missing directive.
  std::vector<std::string> names;
  const InfSection* s = text.Section(section);
  if (!s) return names;
  for (const InfLine& line : s->lines)
    if (SameName(line.key, directive))
      for (const std::string& field : line.fields)
        if (!field.empty()) names.push_back(field);
  return names;
}

// Replaces %<id>% with the folder of that directory id.
std::string WithDirectories(const InfFile& inf, const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only digits between two '%' count as an id. Otherwise the '%' is copied and the scan goes on
    // with the next character, so in "%x%11%" the second '%' can still open %11%.
    const size_t close = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
    if (close != std::string::npos && close > i + 1 &&
        text.find_first_not_of("0123456789", i + 1) == close) {
      std::string folder;
      if (InfDirectory(inf, Number(text.substr(i + 1, close - i - 1)), &folder)) {
        out += folder;
        // Continues after the closing '%'; the inserted folder is not scanned again.
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The destination folder of a file section.
bool DestinationOf(const InfFile& inf, const std::string& section, std::string* folder) {
  // A line for the section itself wins over DefaultDestDir, which wins over id 11. Field 1 is the
  // directory id, field 2 a folder below it.
  const InfLine* line = inf.text.Line("DestinationDirs", section);
  if (!line) line = inf.text.Line("DestinationDirs", "DefaultDestDir");
  // Without either the system directory is meant, as the Setup API has it.
  std::string base;
  // An id without a folder, such as one from 0x8000 up that SetupSetDirectoryId was not given,
  // stops the plan here.
  if (!InfDirectory(inf, line ? Number(line->Field(1)) : 11, &base)) return Refuse(ERROR_INVALID_PARAMETER);
  if (line && (!JoinRelative(base, line->Field(2), folder) || !StaysInside(base, *folder)))
    return Refuse(ERROR_INVALID_NAME);
  if (!line) *folder = base;
  return true;
}

// Where the source of name lies below root.
bool SourceOf(const InfFile& inf, const std::string& root, const std::string& name, std::string* path) {
  // A file that SourceDisksFiles does not list is expected directly in root. For a listed one, the
  // disk's path (field 4 of its SourceDisksNames line) and then the file's own subfolder (field 2)
  // are joined to root.
  std::string folder = root;
  if (const InfLine* file = inf.text.Line("SourceDisksFiles", name)) {
    std::string disk_path;
    if (const InfLine* disk = inf.text.Line("SourceDisksNames", file->Field(1))) disk_path = disk->Field(4);
    std::string on_disk;
    if (!JoinRelative(root, disk_path, &on_disk) || !JoinRelative(on_disk, file->Field(2), &folder))
      return Refuse(ERROR_INVALID_NAME);
  }
  *path = folder + "/" + name;
  // Checked on the full path, with the name already added, and before the file is looked at.
  if (!StaysInside(root, *path)) return Refuse(ERROR_INVALID_NAME);
  struct stat st {};
  // Testing the source while planning means that a missing file stops the installation before
  // anything has been changed.
  if (stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Refuse(ERROR_FILE_NOT_FOUND);
  return true;
}

// A target in folder: a plain name, no link there that points out.
bool TargetIn(const std::string& folder, const std::string& name, std::string* path) {
  // The name must be a plain file name, so the folder comes only from DestinationDirs and not from
  // the line.
  if (!PlainFileName(name)) return Refuse(ERROR_INVALID_NAME);
  *path = folder + "/" + name;
  if (!StaysInside(folder, *path)) return Refuse(ERROR_INVALID_NAME);
  return true;
}

bool PlanCopy(const InfFile& inf, const std::string& folder, const std::string& root, const std::string& target_name,
              const std::string& source_name, DWORD line_flags, UINT copy_flags, Plan* plan) {
  // Starts from the caller's copy flags; the flags of the line can add to them but not remove any.
  FileOp op{FileKind::kCopy, {}, {}, copy_flags, true};
  if (!TargetIn(folder, target_name, &op.target)) return false;
  // An empty source field means that the file has the same name at the source.
  const std::string& from = source_name.empty() ? target_name : source_name;
  if (!PlainFileName(from)) return Refuse(ERROR_INVALID_NAME);
  if (!SourceOf(inf, root, from, &op.source)) return false;
  if (line_flags & COPYFLG_WARN_IF_SKIP) op.flags |= SP_COPY_WARNIFSKIP;
  if (line_flags & COPYFLG_NO_OVERWRITE) op.flags |= SP_COPY_NOOVERWRITE;
  // Without the version check CarryOutCopy ignores SP_COPY_NEWER and SP_COPY_FORCE_NEWER for this
  // file.
  op.version_check = !(line_flags & COPYFLG_NOVERSIONCHECK);
  plan->files.push_back(std::move(op));
  return true;
}

// Runs plan_line on each line of the file section name with the section's
// destination folder.
bool EachFileLine(const InfFile& inf, const std::string& name,
                  const std::function<bool(const std::string& folder, const InfLine& line)>& plan_line) {
  // A directive that names a section the INF lacks is an error, not an empty list. The first line
  // that plan_line refuses ends the walk, with the last error it set.
  const InfSection* files = inf.text.Section(name);
  if (!files) return Refuse(ERROR_SECTION_NOT_FOUND);
  std::string folder;
  if (!DestinationOf(inf, name, &folder)) return false;
  for (const InfLine& line : files->lines)
    if (!plan_line(folder, line)) return false;
  return true;
}

bool PlanFiles(const InfFile& inf, const std::string& section, const std::string& root, UINT copy_flags, Plan* plan) {
  for (const std::string& name : DirectiveList(inf.text, section, "CopyFiles")) {
    // "@name" copies that single file without a file section. Its destination is looked up under
    // the install section's own name, and it has no line flags. name[0] exists because
    // DirectiveList drops empty names.
    if (name[0] == '@') {
      std::string folder;
      if (!DestinationOf(inf, section, &folder) ||
          !PlanCopy(inf, folder, root, name.substr(1), {}, 0, copy_flags, plan))
        return false;
      continue;
    }
    // "target,source,temporary,flags"
    if (!EachFileLine(inf, name, [&](const std::string& folder, const InfLine& line) {
          return PlanCopy(inf, folder, root, line.Field(1), line.Field(2), Number(line.Field(4)), copy_flags, plan);
        }))
      return false;
  }
  for (const std::string& name : DirectiveList(inf.text, section, "DelFiles")) {
    if (!EachFileLine(inf, name, [&](const std::string& folder, const InfLine& line) {
          // Whether the file exists is not asked here; CarryOutFiles passes over one that is
          // missing.
          FileOp op{FileKind::kDelete, {}, {}, 0, false};
          if (!TargetIn(folder, line.Field(1), &op.target)) return false;
          plan->files.push_back(std::move(op));
          return true;
        }))
      return false;
  }
  // "new name,old name"
  for (const std::string& name : DirectiveList(inf.text, section, "RenFiles")) {
    if (!EachFileLine(inf, name, [&](const std::string& folder, const InfLine& line) {
          FileOp op{FileKind::kRename, {}, {}, 0, false};
          // Both names are resolved in the section's folder, so a rename cannot move a file
          // elsewhere.
          if (!TargetIn(folder, line.Field(1), &op.target) || !TargetIn(folder, line.Field(2), &op.source))
            return false;
          plan->files.push_back(std::move(op));
          return true;
        }))
      return false;
  }
  return true;
}

bool RootKey(const std::string& name, HKEY relative, HKEY* root) {
  struct Root {
    const char* name;
    HKEY key;
  };
  // HKR stands for the key the caller passed. If that is null, the name is found but RootKey still
  // fails, and the line is refused.
  const Root roots[] = {{"HKCR", HKEY_CLASSES_ROOT},  {"HKCU", HKEY_CURRENT_USER}, {"HKLM", HKEY_LOCAL_MACHINE},
                        {"HKU", HKEY_USERS},          {"HKR", relative}};
  for (const Root& r : roots)
    if (SameName(name, r.name)) {
      *root = r.key;
      return r.key != nullptr;
    }
  return false;
}

bool PlanRegistry(const InfFile& inf, const std::string& section, HKEY relative, Plan* plan) {
  // Plans all DelReg sections before the AddReg ones, and CarryOutRegistry keeps that order, so a
  // key that is both deleted and added ends up with the added values.
  for (bool add : {false, true}) {
    for (const std::string& name : DirectiveList(inf.text, section, add ? "AddReg" : "DelReg")) {
      const InfSection* lines = inf.text.Section(name);
      if (!lines) return Refuse(ERROR_SECTION_NOT_FOUND);
      for (const InfLine& line : lines->lines) {
        RegOp op;
        op.add = add;
        if (!RootKey(line.Field(1), relative, &op.root)) return Refuse(ERROR_INVALID_PARAMETER);
        op.key = WithDirectories(inf, line.Field(2));
        // Fields count from 1: root, key, value name, flags, then data.
        // "HKLM,Soft\X,Name,0x10001,1" has five fields, so data gets the single entry "1".
        op.has_value = line.fields.size() >= 3;
        op.value = line.Field(3);
        op.flags = Number(line.Field(4));
        for (size_t i = 5; i <= line.fields.size(); ++i) op.data.push_back(WithDirectories(inf, line.Field(i)));
        plan->registry.push_back(std::move(op));
      }
    }
  }
  return true;
}

bool PlanInis(const InfFile& inf, const std::string& section, Plan* plan) {
  for (const std::string& name : DirectiveList(inf.text, section, "UpdateInis")) {
    const InfSection* lines = inf.text.Section(name);
    if (!lines) return Refuse(ERROR_SECTION_NOT_FOUND);
    for (const InfLine& line : lines->lines) {
      // Ini files lie in the Windows directory; a folder in the name is refused.
      if (!PlainFileName(line.Field(1)) || line.Field(2).empty()) return Refuse(ERROR_INVALID_NAME);
      // Fields 3 and 4 are the old and the new entry.
      plan->inis.push_back({line.Field(1), line.Field(2), line.Field(3), line.Field(4)});
    }
  }
  return true;
}

// The directives of operations that have no effect here, recorded.
void RecordUnperformed(const InfFile& inf, const std::string& section, UINT flags) {
  struct Unperformed {
    UINT flag;
    const char* directive;
  };
  constexpr Unperformed kUnperformed[] = {
      {SPINST_LOGCONFIG, "LogConfig"},          {SPINST_INI2REG, "Ini2Reg"},
      {SPINST_BITREG, "BitReg"},                {SPINST_REGSVR, "RegisterDlls"},
      {SPINST_UNREGSVR, "UnregisterDlls"},      {SPINST_PROFILEITEMS, "ProfileItems"},
      {SPINST_COPYINF, "CopyINF"},
  };
  for (const Unperformed& u : kUnperformed) {
    // Only operations that the caller asked for are reported; they do not make the call fail.
    if (!(flags & u.flag)) continue;
    for (const std::string& name : DirectiveList(inf.text, section, u.directive)) {
      const std::string note = std::string("setup: ") + u.directive + "=" + name + " of [" + section +
                               "] recorded, not performed here\n";
      OutputDebugStringA(note.c_str());
    }
  }
}

// Compares by version records when both files carry one, else by age.
bool TargetIsNewer(const std::string& target, const std::string& source) {
  zt_version_record t{}, s{};
  // Both records are needed. If either file has none, the modification times decide.
  if (ModuleVersionRead(target.c_str(), &t) && ModuleVersionRead(source.c_str(), &s)) {
    const uint16_t tv[] = {t.major, t.minor, t.build, t.revision};
    const uint16_t sv[] = {s.major, s.minor, s.build, s.revision};
    for (int i = 0; i < 4; ++i)
      if (tv[i] != sv[i]) return tv[i] > sv[i];
    return false;
  }
  struct stat ts {}, ss {};
  if (stat(target.c_str(), &ts) != 0 || stat(source.c_str(), &ss) != 0) return false;
  if (ts.st_mtim.tv_sec != ss.st_mtim.tv_sec) return ts.st_mtim.tv_sec > ss.st_mtim.tv_sec;
  return ts.st_mtim.tv_nsec > ss.st_mtim.tv_nsec;
}

struct Notifier {
  PSP_FILE_CALLBACK callback;
  void* context;
  UINT Tell(UINT notification, const FileOp& op, UINT error = 0) const {
    // Without a callback each step is answered as "do it".
    if (!callback) return FILEOP_DOIT;
    // paths only points into op's strings and lives for this one call, so a callback that wants to
    // keep a name must copy it. A deletion has no source.
    FILEPATHS paths{op.target.c_str(), op.kind == FileKind::kDelete ? nullptr : op.source.c_str(), error, op.flags};
    return callback(context, notification, reinterpret_cast<UINT_PTR>(&paths), 0);
  }
};

bool MakeFolderOf(const std::string& path) {
  std::error_code error;
  // The error code is tested, not the result, because create_directories also returns false when
  // the folder already exists.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  return !error;
}

bool CarryOutCopy(const FileOp& op, const Notifier& notify) {
  struct stat st {};
  // lstat does not follow links, so a link at the target counts as existing even when it leads
  // nowhere.
  const bool exists = lstat(op.target.c_str(), &st) == 0;
  // The skips return true: a file left alone by its flags is not a failure, and the installation
  // goes on.
  if (exists && (op.flags & SP_COPY_NOOVERWRITE)) return true;
  if (!exists && (op.flags & SP_COPY_REPLACEONLY)) return true;
  if (exists && op.version_check && (op.flags & (SP_COPY_NEWER | SP_COPY_FORCE_NEWER)) &&
      TargetIsNewer(op.target, op.source)) {
    // FORCE_NEWER keeps a newer target without asking. With NEWER alone the callback is told, and
    // only the answer TRUE lets the copy go on.
    if (op.flags & SP_COPY_FORCE_NEWER) return true;
    if (notify.Tell(SPFILENOTIFY_TARGETNEWER, op) != TRUE) return true;
  }
  const UINT answer = notify.Tell(SPFILENOTIFY_STARTCOPY, op);
  if (answer == FILEOP_ABORT) return Refuse(ERROR_CANCELLED);
  if (answer == FILEOP_SKIP) return true;
  // Clears a read-only attribute, which would otherwise keep CopyFile from replacing the target.
  if (exists) SetFileAttributes(op.target.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!MakeFolderOf(op.target) || !CopyFile(op.source.c_str(), op.target.c_str(), FALSE)) {
    // Saved before the callback runs, since that may change the last error; Refuse sets it again
    // afterwards.
    const DWORD error = GetLastError() ? GetLastError() : ERROR_CANTWRITE;
    notify.Tell(SPFILENOTIFY_COPYERROR, op, error);
    return Refuse(error);
  }
  notify.Tell(SPFILENOTIFY_ENDCOPY, op);
  return true;
}

bool CarryOutFiles(const Plan& plan, const Notifier& notify) {
  // As a file queue commits: deletions, renames, then copies.
  for (FileKind kind : {FileKind::kDelete, FileKind::kRename, FileKind::kCopy}) {
    for (const FileOp& op : plan.files) {
      if (op.kind != kind) continue;
      if (kind == FileKind::kCopy) {
        if (!CarryOutCopy(op, notify)) return false;
        continue;
      }
      const UINT start = kind == FileKind::kDelete ? SPFILENOTIFY_STARTDELETE : SPFILENOTIFY_STARTRENAME;
      const UINT answer = notify.Tell(start, op);
      // An abort ends the installation with ERROR_CANCELLED; operations already done stay done.
      if (answer == FILEOP_ABORT) return Refuse(ERROR_CANCELLED);
      if (answer == FILEOP_SKIP) continue;
      struct stat st {};
      if (kind == FileKind::kDelete) {
        // A file that is already gone is no error, and the callback still gets the end
        // notification. The rename below treats a missing old name the same way.
        if (lstat(op.target.c_str(), &st) == 0) {
          SetFileAttributes(op.target.c_str(), FILE_ATTRIBUTE_NORMAL);
          if (!DeleteFile(op.target.c_str())) return false;
        }
      } else if (lstat(op.source.c_str(), &st) == 0 && rename(op.source.c_str(), op.target.c_str()) != 0) {
        return Refuse(WinErrorFromErrno(errno));
      }
      notify.Tell(kind == FileKind::kDelete ? SPFILENOTIFY_ENDDELETE : SPFILENOTIFY_ENDRENAME, op);
    }
  }
  return true;
}

// key=value split at its first '='.
void SplitEntry(const std::string& entry, std::string* key, std::string* value, bool* has_value) {
  // "a = b" gives the key "a" and the value "b": spaces before '=' and after it are dropped.
  // Without '=' the whole entry is the key, and *has_value tells that apart from an empty value.
  const size_t equals = entry.find('=');
  *has_value = equals != std::string::npos;
  *key = entry.substr(0, equals);
  *value = *has_value ? entry.substr(equals + 1) : std::string();
  while (!key->empty() && key->back() == ' ') key->pop_back();
  while (!value->empty() && value->front() == ' ') value->erase(0, 1);
}

bool CarryOutInis(const Plan& plan) {
  for (const IniOp& op : plan.inis) {
    std::string key, value;
    bool has_value = false;
    // Removal comes first, so one line can replace an entry.
    if (!op.old_entry.empty()) {
      SplitEntry(op.old_entry, &key, &value, &has_value);
      std::optional<std::string> present = zt::profile::ReadValue(op.file, op.section, key);
      // An old entry "key" or "key=*" removes the key whatever its value; "key=x" only if the
      // value is exactly x. A null value makes WritePrivateProfileString delete the key.
      if (present && (!has_value || value == "*" || *present == value) &&
          !WritePrivateProfileString(op.section.c_str(), key.c_str(), nullptr, op.file.c_str()))
        return Refuse(ERROR_CANTWRITE);
    }
    // Written even when the old entry was absent or did not match.
    if (!op.new_entry.empty()) {
      SplitEntry(op.new_entry, &key, &value, &has_value);
      if (!WritePrivateProfileString(op.section.c_str(), key.c_str(), value.c_str(), op.file.c_str()))
        return Refuse(ERROR_CANTWRITE);
    }
  }
  return true;
}

// The bytes and type of an AddReg value.
void ValueData(const RegOp& op, DWORD* type, std::string* bytes) {
  const DWORD kind = op.flags & FLG_ADDREG_TYPE_MASK;
  const std::string first = op.data.empty() ? std::string() : op.data.front();
  if (kind == FLG_ADDREG_TYPE_DWORD) {
    *type = REG_DWORD;
    DWORD number = 0;
    if (op.data.size() >= 4) {
      // Four fields are hexadecimal bytes, lowest first, so the loop starts at the last:
      // "2a,00,00,00" gives 0x2a. With fewer fields the first is taken as a whole number.
      for (int i = 3; i >= 0; --i) number = (number << 8) | (Number("0x" + op.data[static_cast<size_t>(i)]) & 0xFF);
    } else {
      number = Number(first);
    }
    bytes->assign(reinterpret_cast<const char*>(&number), sizeof number);
  } else if (kind == FLG_ADDREG_TYPE_NONE || kind == FLG_ADDREG_BINVALUETYPE) {
    *type = kind == FLG_ADDREG_TYPE_NONE ? REG_NONE : REG_BINARY;
    bytes->clear();
    // Each field is one byte in hexadecimal without a prefix, so "0x" is put in front for Number.
    for (const std::string& b : op.data) bytes->push_back(static_cast<char>(Number("0x" + b) & 0xFF));
  } else if (kind == FLG_ADDREG_TYPE_MULTI_SZ) {
    *type = REG_MULTI_SZ;
    bytes->clear();
    // Each string brings its own NUL and one more ends the list: "a" and "b" give a, NUL, b, NUL,
    // NUL, five bytes.
    for (const std::string& s : op.data) bytes->append(s).push_back('\0');
    bytes->push_back('\0');
  } else {
    *type = kind == FLG_ADDREG_TYPE_EXPAND_SZ ? REG_EXPAND_SZ : REG_SZ;
    *bytes = first;
    bytes->push_back('\0');
  }
}

bool CarryOutAdd(const RegOp& op) {
  HKEY key = nullptr;
  // Opens the key or creates it; with KEYONLY this is all that the line does.
  LONG status = RegCreateKeyEx(op.root, op.key.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return Refuse(static_cast<DWORD>(status));
  if (!(op.flags & FLG_ADDREG_KEYONLY)) {
    const char* name = op.value.c_str();
    DWORD present_type = 0, present_size = 0;
    // Asks only for type and size, with no buffer. The result decides between the flags below and
    // tells how much room APPEND needs.
    const bool present = RegQueryValueEx(key, name, nullptr, &present_type, nullptr, &present_size) == ERROR_SUCCESS;
    if (op.flags & FLG_ADDREG_DELVAL) {
      // DELVAL comes before the other value flags, and a value that is already missing counts as
      // done.
      if (present) status = RegDeleteValue(key, name);
    } else if (!(present && (op.flags & FLG_ADDREG_NOCLOBBER)) &&
               !(!present && (op.flags & FLG_ADDREG_OVERWRITEONLY))) {
      DWORD type = 0;
      std::string bytes;
      ValueData(op, &type, &bytes);
      // A size of 1 is an empty list, just its end mark, and is simply replaced.
      if ((op.flags & FLG_ADDREG_APPEND) && present && present_type == REG_MULTI_SZ && present_size > 1) {
        std::string old(present_size, '\0');
        RegQueryValueEx(key, name, nullptr, &present_type, reinterpret_cast<BYTE*>(old.data()), &present_size);
        old.resize(present_size);
        if (old.size() >= 2) old.pop_back();  // its list end; bytes bring a new one
        // An old list of a, NUL, NUL loses its last byte; with the new b, NUL, NUL it becomes a,
        // NUL, b, NUL, NUL, a single list with one end.
        bytes = old + bytes;
      }
      status = RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size()));
    }
  }
  // Closed before status is judged, so a failed write does not leave the key open.
  RegCloseKey(key);
  return status == ERROR_SUCCESS || Refuse(static_cast<DWORD>(status));
}

bool CarryOutRegistry(const Plan& plan) {
  for (const RegOp& op : plan.registry) {
    if (op.add) {
      if (!CarryOutAdd(op)) return false;
      continue;
    }
    // A line with a value name removes just that value. The results of all deletions are ignored,
    // so a key or value that is already gone does not stop the installation.
    if (op.has_value && !op.value.empty()) {
      HKEY key = nullptr;
      if (RegOpenKeyEx(op.root, op.key.c_str(), 0, 0, &key) == ERROR_SUCCESS) {
        RegDeleteValue(key, op.value.c_str());
        RegCloseKey(key);
      }
    } else {
      // The subtree is removed first, then the key itself.
      RegDeleteTree(op.root, op.key.c_str());
      RegDeleteKey(op.root, op.key.c_str());
    }
  }
  return true;
}

}  // namespace
}  // namespace zt::setup

BOOL SetupInstallFromInfSection(HWND, HINF inf, const char* section, UINT flags, HKEY relative_key,
                                const char* source_root, UINT copy_flags, PSP_FILE_CALLBACK callback, void* context,
                                void* devinfo_set, void* devinfo_data) {
  using namespace zt::setup;
  InfFile* file = InfFromHandle(inf);
  if (!file) return FALSE;
  // Device information is not supported, so a call that passes any is refused instead of having it
  // ignored.
  if (!section || devinfo_set || devinfo_data) return Refuse(ERROR_INVALID_PARAMETER);
  if (!file->text.Section(section)) return Refuse(ERROR_SECTION_NOT_FOUND);
  // Without a source folder, files are taken from the current directory.
  std::string root = source_root && *source_root ? source_root : ".";
  Plan plan;
  // All parts are planned before any is carried out, so a bad registry line also keeps the files
  // from being touched. Parts the flags leave out are neither planned nor checked.
  if ((flags & SPINST_FILES) && !PlanFiles(*file, section, root, copy_flags, &plan)) return FALSE;
  if ((flags & SPINST_INIFILES) && !PlanInis(*file, section, &plan)) return FALSE;
  if ((flags & SPINST_REGISTRY) && !PlanRegistry(*file, section, relative_key, &plan)) return FALSE;
  RecordUnperformed(*file, section, flags);
  const Notifier notify{callback, context};
  // Files come first, then ini entries, then the registry. The first failure stops the rest, and
  // its last error is what the caller sees.
  if (!CarryOutFiles(plan, notify) || !CarryOutInis(plan) || !CarryOutRegistry(plan)) return FALSE;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
