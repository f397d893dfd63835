/*
 * Lays out the about box, fills it at load and starts the system information program on request.
 * Fixed texts are set in Design, while the title and version label, which depend on the running
 * program, wait for Form_Load. The System Info button runs StartSysInfo, which gets a path from
 * SysInfoProgram; that search reads the registry through GetKeyValue.
 */
#include "admin/gui/startup/frm_about.h"

#include <sys/stat.h>

#include "admin/gui/images/pictures.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/registry_settings.h"
#include "platform/base/process.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

bool IsFile(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a regular file counts, while a folder or a missing path does
  // not.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The program the registry names, or empty when it names none.
std::string SysInfoProgram() {
  std::string path;
  // A text value here ends the search and is returned as it stands, without a look at the disk;
  // the second key is read only when this one yields no text.
  if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) return path;
  std::string folder;
  if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", folder)) {
    const std::string program = folder + "/MSINFO32.EXE";
    // This key names only a folder, so the path is put together here and returned only if such a
    // file exists.
    if (IsFile(program)) return program;
  }
  return {};
}

}  // namespace

bool GetKeyValue(HKEY root, const std::string& key_name, const std::string& value_name, std::string& text) {
  // Cleared first, so that each failing return leaves "" and not the caller's old text.
  text.clear();
  RegValue value;
  if (!RegQueryNamedValue(root, key_name, value_name, value)) return false;
  const std::string* read = std::get_if<std::string>(&value);
  if (!read) return false;
  text = *read;
  return true;
}

void frmAbout::Design() {
  Caption("About");
  Move(0, 0, 5700, 3600);
  // A fixed border: the size stays, with no minimize or maximize button.
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  picIcon = Add<Image>("picIcon", {240, 240, 480, 480});
  picIcon->Stretch(true);
  picIcon->Picture(PictureOf("Administrator"));
  lblProductName = Add<zt::ui::Label>("lblProductName", {1050, 240, 4320, 360});
  lblVersion = Add<zt::ui::Label>("lblVersion", {1050, 660, 4320, 285});
  lblDescription = Add<zt::ui::Label>("lblDescription", {1050, 1080, 4320, 600});
  lblDescription->WordWrap(true);
  lblDescription->Caption("Copyright Velmora Systems, 1996-2004. All rights reserved.");
  lblWarning = Add<zt::ui::Label>("lblWarning", {240, 1860, 5100, 720});
  lblWarning->WordWrap(true);
  lblWarning->Caption(
      "Warning: this program is protected by copyright law. Copying or distributing it, or any part of it, "
      "without permission is not allowed.");
  cmdOK = Add<CommandButton>("cmdOK", {4080, 2640, 1260, 375});
  cmdOK->Caption("OK");
  cmdOK->Default(true);
  cmdOK->Cancel(true);
  cmdOK->Click = [this] { Unload(); };
  cmdSysInfo = Add<CommandButton>("cmdSysInfo", {2640, 2640, 1260, 375});
  cmdSysInfo->Caption("&System Info...");
  cmdSysInfo->Click = [this] { StartSysInfo(); };
}

void frmAbout::Form_Load() {
  lblVersion->Caption("Version " + Label("version"));
  Caption("About " + App().Title);
  lblProductName->Caption(App().Title);
}

void frmAbout::StartSysInfo() {
  const std::string program = SysInfoProgram();
  // An empty path skips the start, so a program not found and one that fails to start end in the
  // same message.
  if (!program.empty() && ProcessStart(program.c_str(), {program})) return;
  MsgBox(kSysInfoUnavailable, vbOKOnly, App().Title);
}

}  // namespace zt::admin::gui
