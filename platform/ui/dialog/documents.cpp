/*
 * Builds and runs the multiple-document frame on top of a QMdiArea. OpenDocumentFile makes a
 * document, a child frame and a view, gives the child frame ownership of the other two, and enters
 * it in both the template's and the frame's lists. From then on the child's life follows its
 * window: WM_NCDESTROY takes it out of the frame, and the object is deleted once idle. Activation
 * comes from code through MDIActivate or from Qt's signal, and both end in Activated, which sets
 * the active view and menu that command routing relies on.
 */
#include "platform/ui/dialog/documents.h"

#include <QEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>

#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/dc.h"
#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/frame_internal.h"
#include "platform/ui/dialog/images.h"
#include "platform/ui/dialog/modules.h"

namespace zt::ui {
namespace {

// A form's controls tell the form; the view around it handles them, as a
// form view is its dialog.
INT_PTR FormProc(HWND form, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  // The form is made with the view's window as its parent, so GetParent gives the view here.
  SendMessage(GetParent(form), WM_COMMAND, wparam, lparam);
  return TRUE;
}

constexpr int kViewId = 0xE900;  // the view's id in its child frame

// The child frame's window in the frame's area; its close box asks the child.
class ChildWidget : public QMdiSubWindow {
 protected:
  void closeEvent(QCloseEvent* event) override { dlg::AskToClose(this, event); }
};

// The core's window object for a child frame. The caption is kept in the Qt widget alone, so once
// the widget is gone the text reads empty and setting it does nothing.
class ChildWnd : public dlg::Wnd {
 public:
  ChildWnd() : Wnd("AfxMDIChild") {}
  std::string Text() const override { return widget_ ? S(widget_->windowTitle()) : std::string(); }
  void SetText(const std::string& text) override {
    if (widget_) widget_->setWindowTitle(Q(text));
  }
};

// Null when the handle names no frame window or its client is not a QMdiArea; callers test for
// that.
QMdiArea* AreaOf(const CMDIFrameWnd& frame) {
  dlg::FrameWnd* wnd = dlg::FrameOf(frame.m_hWnd);
  return wnd ? qobject_cast<QMdiArea*>(wnd->Main()->Host()->client) : nullptr;
}

// Accepts a null child, so callers can pass one on without a test; a child whose window is gone
// gives null as well.
QMdiSubWindow* SubOf(const CMDIChildWnd* child) {
  dlg::Wnd* w = child ? dlg::WndOf(child->m_hWnd) : nullptr;
  return w ? qobject_cast<QMdiSubWindow*>(w->Widget()) : nullptr;
}

// Qt activates no child of a disabled area (a modal dialog over the frame).
// The child the frame activated meanwhile waits here and is shown active
// once the area is enabled again.
class ShownLater : public QObject {
 public:
  // The area is the parent: it deletes this object with itself, and Of finds the object among its
  // children.
  explicit ShownLater(QMdiArea* area) : QObject(area), area_(area) { area->installEventFilter(this); }
  // The class has no Q_OBJECT macro, so dynamic_cast is what tells it from the area's other
  // children.
  static ShownLater* Of(QMdiArea* area) {
    if (area)
      for (QObject* child : area->children())
        if (auto* later = dynamic_cast<ShownLater*>(child)) return later;
    return nullptr;
  }
  void Wait(QMdiSubWindow* sub) { waiting_ = sub; }
  // Null drops whichever child waits; otherwise only the named one is dropped, so closing one
  // child does not cancel the wait of another.
  void Drop(QMdiSubWindow* sub) {
    if (!sub || waiting_ == sub) waiting_ = nullptr;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == area_ && event->type() == QEvent::EnabledChange && area_->isEnabled() && waiting_) {
      QMdiSubWindow* sub = waiting_;
      // Cleared before the activation, because setActiveSubWindow can run the handler connected in
      // MakeClient, which calls Drop.
      waiting_ = nullptr;
      area_->setActiveSubWindow(sub);
    }
    // False lets the area handle the event itself too.
    return false;
  }

 private:
  QMdiArea* area_;
  // A QPointer turns null when the subwindow is deleted, so a child closed while waiting is not
  // activated.
  QPointer<QMdiSubWindow> waiting_;
};

CMDIFrameWnd* MainFrame() {
  CWinApp* app = AfxGetApp();
  return app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
}

}  // namespace

CDocument::~CDocument() = default;

// A view's parent is its child frame, so each caption changes through the views; with no view yet,
// only the stored title changes.
void CDocument::SetTitle(const std::string& title) {
  title_ = title;
  for (CView* view : views_)
    if (CWnd* child = view->GetParent()) child->SetWindowText(title);
}

void CDocument::UpdateAllViews(CView* sender) {
  // A copy, because an OnUpdate that adds or removes a view would otherwise change the list under
  // the loop. A null sender skips no view.
  const std::vector<CView*> views = views_;
  for (CView* view : views)
    if (view != sender) view->OnUpdate(sender);
}

// The document must still exist here, since the view removes itself from the document's list;
// ~CMDIChildWnd keeps that order.
CView::~CView() {
  if (document_) {
    auto& views = document_->views_;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
  }
}

BOOL CView::OnCmdMsg(UINT id, UINT code, CCmdUI* ui) {
  if (CCmdTarget::OnCmdMsg(id, code, ui)) return TRUE;
  return document_ && document_->OnCmdMsg(id, code, ui);
}

// Must ask the same targets as OnCmdMsg, or a command would be reported as handled when it is not,
// or the reverse.
bool CView::HasCommandHandler(UINT id) const {
  return CCmdTarget::HasCommandHandler(id) || (document_ && document_->HasCommandHandler(id));
}

LRESULT CView::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_SIZE) {
    // The casts to short keep the sign of each half: 0xFFFF arrives as -1, not 65535.
    OnSize(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
    return 0;
  }
  return CWnd::WindowProc(msg, wparam, lparam);
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

BOOL CView::MakeWindow(HWND parent) {
  std::string window_class;
  if (!PreCreateWindow(window_class)) return FALSE;
  HWND hwnd = nullptr;
  if (window_class.empty()) {
    // The static makes the registration run once, at the first view that names no class. Its
    // result is not tested here; CreateWindow gives null for an unknown class.
    static const bool registered =
        RegisterClass(WNDCLASS{"AfxView", &zt::ui::DefWindowProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))}) !=
        FALSE;
    (void)registered;
    window_class = "AfxView";
  }
  hwnd = CreateWindow(window_class.c_str(), "", 0, 0, 0, 100, 100, parent, kViewId);
  if (!hwnd) return FALSE;
  // Must come before the WM_CREATE below, which would otherwise miss this view's WindowProc.
  if (!SubclassWindow(hwnd)) return FALSE;
  // A view hears of its new size through the window-position messages,
  // whose default processing sends WM_SIZE.
  UseWindowPosMessages(dlg::WndOf(hwnd)->Widget());
  // The view hears of its creation as a window of the framework does; -1
  // refuses it.
  if (SendMessage(WM_CREATE) == -1) return FALSE;
  return TRUE;
}

BOOL CFormView::MakeWindow(HWND parent) {
  if (!CView::MakeWindow(parent)) return FALSE;
  const res::DialogTemplate* found = dlg::FindTemplate(nullptr, static_cast<int>(template_id_));
  if (!found) return FALSE;
  // A copy, so that the added "child" flag stays out of the template that FindTemplate returned.
  res::DialogTemplate t = *found;
  if (!t.Has("child")) t.flags.push_back("child");
  // form_ stays null until this returns, so a command sent by a control while the form is being
  // made reaches the view before GetDlgItem can look in the form.
  form_ = dlg::MakeDialogFrom(t, m_hWnd, &FormProc, 0, {});
  if (!form_) return FALSE;
  // A new form view's window starts at its template's size.
  RECT form{};
  zt::ui::GetWindowRect(form_, &form);
  // The rectangle holds edges, not a size: left 40 and right 340 make a view 300 wide.
  zt::ui::MoveWindow(m_hWnd, 0, 0, form.right - form.left, form.bottom - form.top, FALSE);
  ShowWindow(SW_SHOW);
  zt::ui::ShowWindow(form_, SW_SHOW);
  return TRUE;
}

HWND CFormView::GetDlgItem(int id) const { return zt::ui::GetDlgItem(form_, id); }

LRESULT CFormView::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // form_ is still null while the view's own window is being made; such a WM_SIZE only goes on to
  // CView.
  if (msg == WM_SIZE && form_)
    zt::ui::MoveWindow(form_, 0, 0, static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)), TRUE);
  return CView::WindowProc(msg, wparam, lparam);
}

CMDIChildWnd::~CMDIChildWnd() {
  // frame_ is already null when WM_NCDESTROY has run, so the frame is not told twice.
  if (frame_) frame_->Forget(this);
  if (template_) {
    auto& children = template_->children_;
    children.erase(std::remove(children.begin(), children.end(), this), children.end());
  }
  // The view must go before the document, because ~CView edits the document's list. Left to the
  // compiler, members die in reverse order of declaration and the document would go first.
  owned_view_.reset();
  // ~CWnd destroys the child's window when it is still there.
}

void CMDIChildWnd::MDIActivate() {
  if (frame_) frame_->MDIActivate(this);
}

// Asks the child's own handlers only; the view and its document have their own place ahead of it
// in the frame's Route.
BOOL CMDIChildWnd::OnCmdMsg(UINT id, UINT code, CCmdUI* ui) { return CCmdTarget::OnCmdMsg(id, code, ui); }

void CMDIChildWnd::OnClose() {
  // The child goes with its view and document; the object is freed when idle.
  DestroyWindow();
}

LRESULT CMDIChildWnd::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // The result of OnCreate is the answer to the message, so a derived child that returns -1 makes
  // OpenDocumentFile give up.
  if (msg == WM_CREATE) return OnCreate();
  if (msg == WM_NCDESTROY) {
    const LRESULT result = CWnd::WindowProc(msg, wparam, lparam);
    if (frame_) frame_->Forget(this);
    frame_ = nullptr;
    // Once idle: nothing of the child is on the stack then.
    WhenIdle([this] { delete this; });
    return result;
  }
  return CWnd::WindowProc(msg, wparam, lparam);
}

CMultiDocTemplate::CMultiDocTemplate(UINT resource_id, DocumentMaker document, ChildMaker child, ViewMaker view)
    : resource_id_(resource_id), make_document_(std::move(document)), make_child_(std::move(child)),
      make_view_(std::move(view)) {}

CMultiDocTemplate::~CMultiDocTemplate() {
  if (CWinApp* app = AfxGetApp()) app->RemoveDocTemplate(this);
  // Children can outlive their template. Clearing the back pointers keeps ~CMDIChildWnd from
  // touching a list that is gone, and Activated then passes 0 as the menu resource.
  for (CMDIChildWnd* child : children_) {
    child->template_ = nullptr;
    if (child->owned_document_) child->owned_document_->template_ = nullptr;
  }
}

std::string CMultiDocTemplate::GetDocString(int index) const {
  std::string text = LoadResourceString(resource_id_);
  // Each pass cuts one line off the front. With "A\nB\nC", index 1 leaves "B\nC" and returns "B";
  // index 3 finds no line break on its last pass and returns an empty string.
  for (int i = 0; i < index; ++i) {
    const size_t line = text.find('\n');
    if (line == std::string::npos) return {};
    text.erase(0, line + 1);
  }
  return text.substr(0, text.find('\n'));
}

// In the order of opening; the child frames keep ownership of the documents.
std::vector<CDocument*> CMultiDocTemplate::Documents() const {
  std::vector<CDocument*> documents;
  for (CMDIChildWnd* child : children_)
    if (child->owned_document_) documents.push_back(child->owned_document_.get());
  return documents;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* path, BOOL make_visible) {
  CMDIFrameWnd* frame = MainFrame();
  if (!frame || !frame->m_hWnd) return nullptr;
  std::unique_ptr<CDocument> document = make_document_();
  std::unique_ptr<CMDIChildWnd> child_object = make_child_();
  std::unique_ptr<CView> view = make_view_();
  if (!document || !child_object || !view) return nullptr;
  document->template_ = this;
  // The child frame's window in the frame's area.
  QMdiArea* area = AreaOf(*frame);
  auto child_wnd = std::make_unique<ChildWnd>();
  auto* sub = new ChildWidget;
  // Keeps Qt from deleting the widget when it closes; the close box only asks the child, and
  // destroying the window is left to DestroyWindow.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  // The child shows its template's icon, else the frame's, else the stock
  // program icon: never the toolkit's own.
  QIcon icon(dlg::PixmapOfIcon(LoadIcon(AfxGetResourceHandle(), static_cast<int>(resource_id_))));
  if (icon.isNull()) icon = area->window()->windowIcon();
  if (icon.isNull()) icon = QIcon(dlg::PixmapOfIcon(LoadIcon(nullptr, IDI_APPLICATION)));
  sub->setWindowIcon(icon);
  area->addSubWindow(sub);
  child_wnd->SetWidget(sub);
  child_wnd->Attach(sub, frame->m_hWnd, 0, false);
  // Read before the move below empties child_wnd.
  HWND child_hwnd = child_wnd->hwnd();
  dlg::Keep(std::move(child_wnd));
  CMDIChildWnd* child = child_object.release();  // freed when its window goes
  child->template_ = this;
  child->frame_ = frame;
  child->SubclassWindow(child_hwnd);
  // On failure here the child is in neither list yet, so the removals on its way out find nothing,
  // while the view and document are still local and are freed on return.
  if (child->SendMessage(WM_CREATE) == -1 || !view->MakeWindow(child_hwnd)) {
    child->DestroyWindow();
    return nullptr;
  }
  QWidget* content = dlg::WndOf(view->m_hWnd)->Widget();
  // Taken before setWidget, which puts the view under the subwindow's layout and may resize it.
  const QSize wanted = content->size();
  sub->setWidget(content);
  if (!wanted.isEmpty()) {
    // A view that sized itself (a form to its template) gets a child that
    // fits it, not the area's smallest.
    content->setMinimumSize(wanted);
    sub->adjustSize();
    // The minimum served only to steer adjustSize; lifting it lets the child be made smaller
    // later.
    content->setMinimumSize(0, 0);
  }
  // The links are set before the document's open or new step, so that step can already reach its
  // views, and a title it sets shows in the caption.
  view->document_ = document.get();
  document->views_.push_back(view.get());
  child->view_ = view.get();
  child->owned_view_ = std::move(view);
  CDocument* raw = document.get();
  child->owned_document_ = std::move(document);
  children_.push_back(child);
  frame->Adopt(child);
  // The child is not shown yet: a document that refuses leaves no window.
  if (path ? !raw->OnOpenDocument(path) : !raw->OnNewDocument()) {
    child->DestroyWindow();
    return nullptr;
  }
  // With "Image" as the document name, new documents become "Image1", "Image2" and so on. The
  // number rises only when one is used: a document that titled itself in OnNewDocument takes none,
  // and closing a document gives none back.
  if (path) {
    raw->SetPathName(path);
  } else if (raw->GetTitle().empty()) {
    // The new-document step names it: the document name and a number.
    raw->SetTitle(GetDocString(1) + std::to_string(++untitled_));
  }
  child->view_->OnInitialUpdate();
  if (make_visible) {
    sub->show();
    frame->MDIActivate(child);
  }
  return raw;
}

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() {
  const std::vector<CMDIChildWnd*> children = children_;
  // A child destroyed after the frame would otherwise call Forget on a frame that is gone.
  for (CMDIChildWnd* child : children) child->frame_ = nullptr;
}

void CMDIFrameWnd::MakeClient() {
  dlg::FrameWnd* wnd = dlg::FrameOf(m_hWnd);
  if (!wnd) return;
  auto* area = new QMdiArea(wnd->Main()->Host());
  wnd->Main()->SetClient(area);
  auto* later = new ShownLater(area);
  // A person activating a child by clicking it.
  QObject::connect(area, &QMdiArea::subWindowActivated, area, [this, area, later](QMdiSubWindow* sub) {
    // A real activation in an enabled area overrides the waiting child; a null sub or a disabled
    // area leaves it waiting.
    if (sub && area->isEnabled()) later->Drop(nullptr);
    for (CMDIChildWnd* child : children_)
      if (SubOf(child) == sub && child != active_) Activated(child);
  });
}

std::vector<CCmdTarget*> CMDIFrameWnd::Route() {
  CView* view = active_ ? active_->GetActiveView() : nullptr;
  // With no active child the first two entries are null.
  return {view, active_, this, AfxGetApp()};
}

void CMDIFrameWnd::Adopt(CMDIChildWnd* child) { children_.push_back(child); }

void CMDIFrameWnd::Forget(CMDIChildWnd* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  if (ShownLater* later = ShownLater::Of(AreaOf(*this))) later->Drop(SubOf(child));
  if (active_ != child) return;
  active_ = nullptr;
  // The successor is the child adopted last, not the one active before. With A, B and C opened in
  // that order, closing an active C picks B, and closing an active A picks C.
  Activated(children_.empty() ? nullptr : children_.back());
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child) {
  QMdiSubWindow* sub = SubOf(child);
  QMdiArea* area = AreaOf(*this);
  if (sub && area) {
    area->setActiveSubWindow(sub);
    // Asks Qt whether the activation took effect; if not, the child waits for the area to be
    // enabled.
    if (ShownLater* later = ShownLater::Of(area)) later->Wait(area->activeSubWindow() == sub ? nullptr : sub);
  }
  // Done even when Qt did not activate the subwindow, so menu and commands follow the child at
  // once. A null child clears the active one.
  Activated(child);
}

void CMDIFrameWnd::Activated(CMDIChildWnd* child) {
  active_ = child;
  SetActiveView(child ? child->GetActiveView() : nullptr);
  // The frame's menu and accelerators are those of the active child's template.
  SetMenuResource(child && child->template_ ? child->template_->ResourceId() : 0);
}

RECT CMDIFrameWnd::ChildRect(const CMDIChildWnd* child) const {
  QMdiSubWindow* sub = SubOf(child);
  if (!sub) return {};
  return dlg::RectOf(sub->geometry());
}

void CMDIFrameWnd::MDITile(bool side_by_side) {
  QMdiArea* area = AreaOf(*this);
  if (!area) return;
  std::vector<QMdiSubWindow*> shown;
  for (CMDIChildWnd* child : children_)
    if (QMdiSubWindow* sub = SubOf(child); sub && !sub->isMinimized() && sub->isVisible()) shown.push_back(sub);
  // Also keeps the divisions below from dividing by zero.
  if (shown.empty()) return;
  const QRect client = area->viewport()->rect();
  const int n = static_cast<int>(shown.size());
  for (int i = 0; i < n; ++i) {
    // Multiplying before dividing keeps the rounding from adding up: 3 children in a width of 1000
    // start at 0, 333 and 666, each 333 wide, with one pixel left at the right.
    const QRect r = side_by_side ? QRect(client.width() * i / n, 0, client.width() / n, client.height())
                                 : QRect(0, client.height() * i / n, client.width(), client.height() / n);
    shown[static_cast<size_t>(i)]->setGeometry(r);
  }
}

void CMDIFrameWnd::MDICascade() {
  QMdiArea* area = AreaOf(*this);
  if (!area) return;
  const QRect client = area->viewport()->rect();
  int at = 0;
  for (CMDIChildWnd* child : children_)
    if (QMdiSubWindow* sub = SubOf(child); sub && !sub->isMinimized()) {
      // In a client of 900 by 600 each child gets 600 by 400, placed at 0,0, then 24,24, then
      // 48,48. Unlike MDITile, hidden children are placed too.
      sub->setGeometry(at, at, client.width() * 2 / 3, client.height() * 2 / 3);
      at += 24;
    }
}

void CMDIFrameWnd::MDIIconArrange() {
  QMdiArea* area = AreaOf(*this);
  if (!area) return;
  const QRect client = area->viewport()->rect();
  int x = 0;
  for (CMDIChildWnd* child : children_)
    if (QMdiSubWindow* sub = SubOf(child); sub && sub->isMinimized()) {
      // Icons stand on the bottom edge from left to right: one 30 high in a client 600 high gets y
      // 570, and the next starts where it ends.
      sub->move(x, client.height() - sub->height());
      x += sub->width();
    }
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, UINT code, CCmdUI* ui) {
  // Handlers of the frame come first, so a derived frame can replace the standard window commands.
  if (CFrameWnd::OnCmdMsg(id, code, ui)) return TRUE;
  // The range test relies on the four ids being consecutive, with ARRANGE lowest and TILE_VERT
  // highest.
  if (id < ID_WINDOW_ARRANGE || id > ID_WINDOW_TILE_VERT) return FALSE;
  // With a ui object this is a question about the command's state: it is answered, and nothing is
  // arranged.
  if (ui) {
    ui->Enable(active_ != nullptr);
    return TRUE;
  }
  if (id == ID_WINDOW_ARRANGE) MDIIconArrange();
  else if (id == ID_WINDOW_CASCADE) MDICascade();
  else MDITile(id == ID_WINDOW_TILE_VERT);
  return TRUE;
}

bool CMDIFrameWnd::HasCommandHandler(UINT id) const {
  // The same id range as in OnCmdMsg; the two must change together.
  return CFrameWnd::HasCommandHandler(id) || (id >= ID_WINDOW_ARRANGE && id <= ID_WINDOW_TILE_VERT);
}

}  // namespace zt::ui
