// Documents from files: the application's templates, the open command's
// choice of template, a document's file, its title and the recent files.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/documents.h"

namespace zt::ui {
namespace {

std::string Lower(std::string text) {
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The absolute path, so the recent files name the same file from anywhere.
std::string AbsolutePath(const std::string& path) {
  // The error code keeps absolute from throwing; on failure the path is used as given. Normalising
  // works on the text only: "/a/b/../c.txt" becomes "/a/c.txt", and symbolic links are not
  // followed.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace

// Only tests that the file can be opened and reads nothing from it. The check for a regular file
// matters because fopen can succeed on a directory when reading. On failure the user sees a
// message before FALSE is returned.
BOOL CDocument::OnOpenDocument(const char* path) {
  std::error_code error;
  if (path && *path && std::filesystem::is_regular_file(path, error)) {
    std::FILE* file = std::fopen(path, "rb");
    if (file) {
      std::fclose(file);
      return TRUE;
    }
  }
  AfxMessageBox(std::string(path ? path : "") + "\nDas Dokument kann nicht geöffnet werden.", MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

void CDocument::SetPathName(const char* path, BOOL add_to_recent) {
  // A null or empty path clears both the path and the title.
  path_ = path && *path ? AbsolutePath(path) : std::string();
  SetTitle(std::filesystem::path(path_).filename().string());
  if (add_to_recent && !path_.empty())
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path_);
}

bool CMultiDocTemplate::MatchesFile(const std::string& path) const {
  const std::string extension = GetDocString(4);
  // The extension from the path includes its dot, so the template's string needs one too: ".txt"
  // matches "A.TXT", "txt" does not.
  return !extension.empty() && Lower(std::filesystem::path(path).extension().string()) == Lower(extension);
}

void CWinApp::AddDocTemplate(CMultiDocTemplate* doc_template) {
  // Order counts: OpenDocumentFile falls back to the first template, and the first one that
  // matches wins.
  if (doc_template && std::find(templates_.begin(), templates_.end(), doc_template) == templates_.end())
    templates_.push_back(doc_template);
}

void CWinApp::RemoveDocTemplate(CMultiDocTemplate* doc_template) {
  templates_.erase(std::remove(templates_.begin(), templates_.end(), doc_template), templates_.end());
}

std::string CWinApp::OpenFilter() const {
  std::string filter;
  for (const CMultiDocTemplate* t : templates_) {
    const std::string name = t->GetDocString(3), extension = t->GetDocString(4);
    // Name "Text" with extension ".txt" adds "Text|*.txt|"; a template lacking either is left out.
    if (!name.empty() && !extension.empty()) filter += name + "|*" + extension + "|";
  }
  return filter + "Alle Dateien (*.*)|*.*||";
}

CDocument* CWinApp::OpenDocumentFile(const char* path) {
  if (!path || !*path || templates_.empty()) return nullptr;
  // SetPathName stores paths in this same form, so a plain comparison finds a document that is
  // already open.
  const std::string wanted = AbsolutePath(path);
  for (CMultiDocTemplate* t : templates_)
    for (CDocument* document : t->Documents())
      if (document->GetPathName() == wanted) {
        // Open already: its window comes to the front.
        if (!document->Views().empty())
          if (auto* child = dynamic_cast<CMDIChildWnd*>(document->Views().front()->GetParent())) child->MDIActivate();
        return document;
      }
  CMultiDocTemplate* chosen = templates_.front();
  for (CMultiDocTemplate* t : templates_)
    if (t->MatchesFile(wanted)) {
      chosen = t;
      break;
    }
  return chosen->OpenDocumentFile(wanted.c_str());
}

}  // namespace zt::ui
