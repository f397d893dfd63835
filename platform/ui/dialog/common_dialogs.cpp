/*
 * Runs the open, save and font dialogs by putting a request to the current responder and turning
 * its answer into the fields the caller reads. Both file functions meet in RunFileDialog, which
 * asks again until an answer passes the flag checks, is cancelled or fails to fit the buffers.
 * CFileDialog and CFontDialog hold the buffers and settings such a call points at, then go through
 * the same functions. The last error and the recorded help requests are process-wide state, kept
 * without a lock.
 */
#include "platform/ui/dialog/common_dialogs.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "platform/ui/program.h"
#include "platform/ui/responder.h"

namespace zt::ui {
namespace {

// Cleared at the start of each file dialog, so after a cancel it reads 0 and not the error of an
// earlier call.
DWORD g_last_error = 0;
std::vector<HelpRequest> g_help;

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whatever exists and is not a folder counts, so a device or pipe passes too; stat follows
// symbolic links.
bool IsFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// "/a/b.txt" gives "/a", "/b.txt" gives "/", and a bare "b.txt" gives ".", so the result can
// always be handed to IsFolder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "Text\0*.txt\0All\0*.*\0\0" as pairs.
std::vector<std::pair<std::string, std::string>> Filters(const char* list) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!list) return out;
  for (const char* at = list; *at;) {
    std::string text = at;
    at += text.size() + 1;
    // A text with no patterns after it ends the list and is dropped, so the walk never steps past
    // the closing NUL.
    if (!*at) break;
    std::string patterns = at;
    at += patterns.size() + 1;
    out.emplace_back(std::move(text), std::move(patterns));
  }
  return out;
}

// The checks the flags ask for; a failed one shows its box, true when the
// path may be taken.
bool Acceptable(const OPENFILENAME& ofn, const std::string& title, bool save, const std::string& path) {
  const std::string name = NameOf(path);
  // Requiring the file also requires its folder, and the folder is tested first so that the
  // message names the part that is missing.
  if ((ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(FolderOf(path))) {
    MsgBox(FolderOf(path) + "\nDer Pfad existiert nicht.\nÜberprüfen Sie den Pfad, und versuchen Sie es erneut.",
           static_cast<int>(MB_OK | MB_ICONEXCLAMATION), title);
    return false;
  }
  if ((ofn.Flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
    MsgBox(name + "\nDie Datei wurde nicht gefunden.\nÜberprüfen Sie den Dateinamen, und versuchen Sie es erneut.",
           static_cast<int>(MB_OK | MB_ICONEXCLAMATION), title);
    return false;
  }
  if (save && (ofn.Flags & OFN_OVERWRITEPROMPT) && IsFile(path)) {
    return MsgBox(name + " ist bereits vorhanden.\nMöchten Sie die Datei ersetzen?",
                  static_cast<int>(MB_YESNO | MB_ICONEXCLAMATION), title) == IDYES;
  }
  return true;
}

BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
  g_last_error = 0;
  // Without a buffer there is nowhere to put a path; the call fails before asking and leaves the
  // error at 0.
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  FileNameRequest request;
  request.save = save;
  request.title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Speichern unter" : "Öffnen");
  request.filters = Filters(ofn->lpstrFilter);
  request.filter_index = ofn->nFilterIndex ? static_cast<int>(ofn->nFilterIndex) : 1;
  // The start name within its buffer, whatever the caller left after it.
  request.file_name = std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
  request.initial_dir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
  for (;;) {
    FileNameAnswer answer;
    if (!CurrentResponder().ChooseFileName(request, answer)) return FALSE;
    std::string path = answer.path;
    if (path.empty()) return FALSE;
    // A relative answer is joined to the initial folder as text, before the checks, because the
    // current directory is never switched to it.
    if (path[0] != '/' && !request.initial_dir.empty()) path = request.initial_dir + "/" + path;
    const std::string name = NameOf(path);
    // Only a name with no dot at all gets the extension: with "txt", "report" becomes
    // "report.txt", while "report.v2" stays as it is.
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt && name.find('.') == std::string::npos) path += "." + std::string(ofn->lpstrDefExt);
    if (!Acceptable(*ofn, request.title, save, path)) continue;  // the dialog stays open for another choice
    const std::string title = NameOf(path);
    // The added 1 is the terminating NUL. Both buffers are measured before either is written, so a
    // failure never leaves half an answer.
    if (path.size() + 1 > ofn->nMaxFile || (ofn->lpstrFileTitle && title.size() + 1 > ofn->nMaxFileTitle)) {
      g_last_error = FNERR_BUFFERTOOSMALL;
      ofn->lpstrFile[0] = '\0';
      return FALSE;
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle) std::memcpy(ofn->lpstrFileTitle, title.c_str(), title.size() + 1);
    ofn->nFilterIndex = static_cast<DWORD>(answer.filter_index);
    // For "/home/a/b.txt" the path has 13 characters and the name 5, so the name starts at 8 and
    // the extension at 8 + 1 + 1 = 10.
    ofn->nFileOffset = static_cast<WORD>(path.size() - title.size());
    const size_t dot = title.rfind('.');
    // Without a dot the extension offset points at the terminating NUL, which reads as an empty
    // extension.
    ofn->nFileExtension = static_cast<WORD>(dot == std::string::npos ? path.size() : ofn->nFileOffset + dot + 1);
    return TRUE;
  }
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, true); }
DWORD CommDlgExtendedError() { return g_last_error; }

namespace dlg {
void SetCommonDialogError(DWORD error) { g_last_error = error; }
}  // namespace dlg

CFileDialog::CFileDialog(BOOL open, const char* default_ext, const char* file_name, DWORD flags, const char* filter,
                         CWnd* parent)
    : open_(open != FALSE) {
  if (filter) {
    // "text|pattern|" becomes the NUL-separated list.
    filter_ = filter;
    for (char& c : filter_)
      if (c == '|') c = '\0';
    // With the NUL made from the last "|", this one closes the list as Filters expects.
    filter_.push_back('\0');
  }
  if (default_ext) default_ext_ = default_ext;
  // The buffer starts zeroed and its last byte is never written, so a longer start name is cut but
  // still terminated.
  if (file_name) std::strncpy(file_, file_name, sizeof file_ - 1);
  m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
  m_ofn.lpstrFilter = filter ? filter_.c_str() : nullptr;
  m_ofn.nFilterIndex = 1;
  // The structure points into this object's own buffers, so its pointers are good only while the
  // object lives.
  m_ofn.lpstrFile = file_;
  m_ofn.nMaxFile = sizeof file_;
  m_ofn.lpstrFileTitle = title_;
  m_ofn.nMaxFileTitle = sizeof title_;
  m_ofn.Flags = flags;
  m_ofn.lpstrDefExt = default_ext ? default_ext_.c_str() : nullptr;
}

INT_PTR CFileDialog::DoModal() {
  // A path that does not fit also ends as IDCANCEL; CommDlgExtendedError tells it from a real
  // cancel.
  return (open_ ? GetOpenFileName(&m_ofn) : GetSaveFileName(&m_ofn)) ? IDOK : IDCANCEL;
}

std::string CFileDialog::GetPathName() const { return m_ofn.lpstrFile ? m_ofn.lpstrFile : ""; }
std::string CFileDialog::GetFileName() const { return NameOf(GetPathName()); }
std::string CFileDialog::GetFileExt() const {
  const std::string name = GetFileName();
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}
std::string CFileDialog::GetFileTitle() const {
  const std::string name = GetFileName();
  // Only the last extension goes: "a.tar.gz" gives "a.tar". Without a dot rfind returns npos and
  // the whole name is kept.
  return name.substr(0, name.rfind('.'));
}

BOOL ChooseFont(CHOOSEFONT* choose) {
  if (!choose || !choose->lpLogFont) return FALSE;
  LOGFONT& font = *choose->lpLogFont;
  FontChoice choice;
  if (choose->Flags & CF_INITTOLOGFONTSTRUCT) {
    choice.face = std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    choice.height = font.lfHeight;
    // A weight of 0 means no preference, so the dialog starts from normal.
    choice.weight = font.lfWeight ? font.lfWeight : FW_NORMAL;
    choice.italic = font.lfItalic != 0;
  }
  choice.scalable_only = (choose->Flags & (CF_TTONLY | CF_SCALABLEONLY)) != 0;
  if (!CurrentResponder().ChooseFont(choice)) return FALSE;
  LOGFONT chosen;
  chosen.lfHeight = choice.height;
  chosen.lfWeight = choice.weight;
  chosen.lfItalic = choice.italic ? 1 : 0;
  // The face name is cut to its field, always terminated.
  std::strncpy(chosen.lfFaceName, choice.face.c_str(), LF_FACESIZE - 1);
  font = chosen;
  return TRUE;
}

CFontDialog::CFontDialog(const LOGFONT* start, DWORD flags, CWnd* parent) {
  if (start) m_lf = *start;
  m_cf.hwndOwner = parent ? parent->m_hWnd : nullptr;
  m_cf.lpLogFont = &m_lf;
  m_cf.Flags = flags | (start ? CF_INITTOLOGFONTSTRUCT : 0);
}

INT_PTR CFontDialog::DoModal() {
  // Set again before each run, since a copied dialog would otherwise still point at the font of
  // the one it was copied from.
  m_cf.lpLogFont = &m_lf;
  return ChooseFont(&m_cf) ? IDOK : IDCANCEL;
}

void CFontDialog::GetCurrentFont(LOGFONT* font) const {
  if (font) *font = m_lf;
}

BOOL WinHelp(HWND, const char* help_file, UINT command, DWORD data) {
  g_help.push_back(HelpRequest{help_file ? help_file : "", command, data});
  return TRUE;
}

std::vector<HelpRequest> TakeHelpRequests() {
  std::vector<HelpRequest> taken;
  // Swapping with an empty vector hands over the requests and clears the record in one step.
  taken.swap(g_help);
  return taken;
}

}  // namespace zt::ui
