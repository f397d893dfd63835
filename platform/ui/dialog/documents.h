// The multiple-document frame: document templates pair a document class, a
// child frame and a view class with a resource id (menu, icon, accelerator
// table, document string); a new empty document of a template gets a child
// frame with its view inside the main frame. The active child's menu is the
// frame's menu; commands go view, document, child frame, frame, application.
#ifndef ZT_PLATFORM_UI_DIALOG_DOCUMENTS_H
#define ZT_PLATFORM_UI_DIALOG_DOCUMENTS_H
#pragma GCC visibility push(default)

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog/frame.h"

namespace zt::ui {

class CDC;
class CDocument;
class CView;
class CMDIChildWnd;
class CMDIFrameWnd;
class CMultiDocTemplate;

inline constexpr UINT ID_WINDOW_ARRANGE = 57649;
inline constexpr UINT ID_WINDOW_CASCADE = 57650;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
inline constexpr UINT ID_WINDOW_TILE_VERT = 57652;

class CDocument : public CCmdTarget {
 public:
  ~CDocument() override;
  const std::string& GetTitle() const { return title_; }
  // The title; the captions of its child frames follow.
  virtual void SetTitle(const std::string& title);
  // The new-document step; FALSE drops the document.
  virtual BOOL OnNewDocument() { return TRUE; }
  // The open-document step for the file. The default only checks that the
  // file can be read and says so when it cannot; a document that reads its
  // file overrides it and reports its own failures. FALSE drops the
  // document, and with it its child window.
  virtual BOOL OnOpenDocument(const char* path);
  // The file of the document (absolute), empty for a new one.
  const std::string& GetPathName() const { return path_; }
  // The document's file: the title becomes the file's name, and the path
  // joins the application's recent-file list when asked.
  virtual void SetPathName(const char* path, BOOL add_to_recent = TRUE);
  const std::vector<CView*>& Views() const { return views_; }
  void UpdateAllViews(CView* sender);
  CMultiDocTemplate* GetDocTemplate() const { return template_; }

 private:
  friend class CMultiDocTemplate;
  friend class CView;
  std::string title_;
  std::string path_;
  std::vector<CView*> views_;
  CMultiDocTemplate* template_ = nullptr;
};

class CView : public CWnd {
 public:
  ~CView() override;
  CDocument* GetDocument() const { return document_; }
  // Once the view and its frame exist, before the frame shows.
  virtual void OnInitialUpdate() {}
  virtual void OnUpdate(CView* sender) { (void)sender; }
  // The window class the view's window is made of (a registered class, or
  // the framework's own when left empty); FALSE stops the window. Once made,
  // the window's WM_CREATE reaches the view's procedure; -1 stops it too.
  virtual BOOL PreCreateWindow(std::string& window_class) {
    (void)window_class;
    return TRUE;
  }
  // The view's client size changed.
  virtual void OnSize(int width, int height) { (void)width, (void)height; }
  // Draws the view on the context of its paint (the update region the clip).
  virtual void OnDraw(CDC* dc) { (void)dc; }
  // Sets up the context before OnDraw.
  virtual void OnPrepareDC(CDC* dc) { (void)dc; }
  // Commands go the view, then its document.
  BOOL OnCmdMsg(UINT id, UINT code, CCmdUI* ui) override;
  bool HasCommandHandler(UINT id) const override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  // The paint: OnPrepareDC, then OnDraw.
  void OnPaint() override;

 private:
  friend class CMultiDocTemplate;
  friend class CFormView;
  virtual BOOL MakeWindow(HWND parent);
  CDocument* document_ = nullptr;
};

// A view laid out by a dialog template (a child dialog filling the view);
// the commands and notifications of the form's controls reach the view.
class CFormView : public CView {
 public:
  explicit CFormView(UINT template_id) : template_id_(template_id) {}
  // The form's control of that id.
  HWND GetDlgItem(int id) const;

 protected:
  // The form takes the view's size before OnSize.
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  BOOL MakeWindow(HWND parent) override;
  UINT template_id_;
  HWND form_ = nullptr;
};

// A child frame of the main frame: holds one view.
class CMDIChildWnd : public CWnd {
 public:
  ~CMDIChildWnd() override;
  CView* GetActiveView() const { return view_; }
  CMultiDocTemplate* GetTemplate() const { return template_; }
  void MDIActivate();
  BOOL OnCmdMsg(UINT id, UINT code, CCmdUI* ui) override;

 protected:
  virtual int OnCreate() { return 0; }
  // The default closes the child; a derived child may refuse.
  void OnClose() override;
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  friend class CMultiDocTemplate;
  friend class CMDIFrameWnd;
  CView* view_ = nullptr;
  CMultiDocTemplate* template_ = nullptr;
  CMDIFrameWnd* frame_ = nullptr;
  std::unique_ptr<CView> owned_view_;
  std::unique_ptr<CDocument> owned_document_;
};

class CMultiDocTemplate {
 public:
  using DocumentMaker = std::function<std::unique_ptr<CDocument>()>;
  using ChildMaker = std::function<std::unique_ptr<CMDIChildWnd>()>;
  using ViewMaker = std::function<std::unique_ptr<CView>()>;
  CMultiDocTemplate(UINT resource_id, DocumentMaker document, ChildMaker child, ViewMaker view);
  // Leaves the application's list of templates.
  ~CMultiDocTemplate();
  CMultiDocTemplate(const CMultiDocTemplate&) = delete;
  CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;
  UINT ResourceId() const { return resource_id_; }
  // The document string's field (0 window title, 1 document name, 2 new
  // file name, 3 filter name, 4 file extension such as ".tif").
  std::string GetDocString(int index) const;
  // A document with its child frame and view in the main frame: a new empty
  // one for a null path, else one opened from the file (its title the
  // file's name, the path in the recent-file list). Null, and no child
  // window left, when a step refuses.
  CDocument* OpenDocumentFile(const char* path, BOOL make_visible = TRUE);
  // Whether the file's extension is the template's (without case).
  bool MatchesFile(const std::string& path) const;
  std::vector<CDocument*> Documents() const;

 private:
  friend class CMDIChildWnd;
  UINT resource_id_;
  DocumentMaker make_document_;
  ChildMaker make_child_;
  ViewMaker make_view_;
  int untitled_ = 0;
  std::vector<CMDIChildWnd*> children_;
};

class CMDIFrameWnd : public CFrameWnd {
 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;
  CMDIChildWnd* MDIGetActive() const { return active_; }
  void MDIActivate(CMDIChildWnd* child);
  // Side by side (vertical), one above the other, cascaded; icons arranged.
  void MDITile(bool side_by_side);
  void MDICascade();
  void MDIIconArrange();
  const std::vector<CMDIChildWnd*>& Children() const { return children_; }
  // A child's window rectangle in the frame's client pixels.
  RECT ChildRect(const CMDIChildWnd* child) const;

  BOOL OnCmdMsg(UINT id, UINT code, CCmdUI* ui) override;
  bool HasCommandHandler(UINT id) const override;

 protected:
  void MakeClient() override;
  // View (and its document), child frame, frame, application.
  std::vector<CCmdTarget*> Route() override;

 private:
  friend class CMultiDocTemplate;
  friend class CMDIChildWnd;
  void Adopt(CMDIChildWnd* child);
  void Forget(CMDIChildWnd* child);
  void Activated(CMDIChildWnd* child);
  std::vector<CMDIChildWnd*> children_;
  CMDIChildWnd* active_ = nullptr;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
