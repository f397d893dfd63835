#include "admin/gui/program/demo_run.h"

#include <string.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/frm_find.h"
#include "admin/gui/startup/frm_about.h"
#include "admin/gui/startup/frm_login.h"
#include "admin/gui/startup/main.h"
#include "admin/gui/startup/frm_options.h"
#include "admin/gui/system/frm_ask_restart_device.h"
#include "admin/gui/system/frm_device_details.h"
#include "admin/gui/system/frm_server_selection.h"
#include "admin/gui/users/frm_group_selection.h"
#include "admin/gui/users/frm_user_selection.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/dump.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/forms/tree_view.h"
#include "platform/ui/forms/up_down.h"
#include "platform/ui/forms/forms_responder.h"

namespace zt::admin::gui {

using namespace zt::ui;

struct UnattendedRun::Impl : ChainedFormsResponder {
  RunOptions options;
  std::string password;
  int pictures_failed = 0;
  // The line the next device dialog is pictured on; 0: its pages.
  int device_line = 0;
  // Closing a dialog changed for its picture: the save question is No.
  bool discarding = false;

  ~Impl() override { explicit_bzero(password.data(), password.size()); }

  void Snapshot(Form& form, const std::string& suffix = {}) {
    if (options.snapshots.empty()) return;
    DoEvents();
    const std::string path = options.snapshots + "/" + form.Name() + suffix + ".png";
    if (SavePng(form, path)) {
      std::printf("%s\n", path.c_str());
      std::fflush(stdout);
    } else {
      std::fprintf(stderr, "morvelin: cannot write %s\n", path.c_str());
      ++pictures_failed;
    }
  }

  // A form with a start-up timer (the details forms, the selections) shows
  // what it reads once the timer has run; a few seconds at most.
  static void WaitForStartUp(Form& form) {
    auto* start_up = dynamic_cast<Timer*>(form.FindControl("timStartUp"));
    if (!start_up) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (form.Loaded() && start_up->Enabled() && std::chrono::steady_clock::now() < deadline) DoEvents();
  }

  // A viewer shows its rows once its first reload has run and re-armed its
  // timer; a few seconds at most.
  static void WaitForFirstReload(Form& form) {
    auto* load = dynamic_cast<Timer*>(form.FindControl("timLoad"));
    if (!load) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (form.Loaded() && load->Interval() == 1 && std::chrono::steady_clock::now() < deadline) DoEvents();
  }

  BoxAnswer Answer(const BoxRequest& request) override {
    if (options.snapshots.empty()) return ChainedResponder::Answer(request);
    // Nobody is there to answer: the box is told and its default taken.
    std::fprintf(stderr, "morvelin: %s: %s\n", request.title.c_str(), request.prompt.c_str());
    if (discarding && (request.style & 7) == vbYesNoCancel) return BoxAnswer{vbNo, request.default_text};
    return BoxAnswer{DefaultResult(request.style), request.default_text};
  }

  void ModalShown(Form& form) override {
    if (auto* login = dynamic_cast<frmLogin*>(&form); login && options.password_stdin) {
      if (!options.host.empty()) login->edtHostName->Text(options.host);
      login->edtPassword->Text(password);
      explicit_bzero(password.data(), password.size());
      password.clear();
      DoEvents();
      Snapshot(form);
      login->cmdOK->Value(true);
      // A refused logon leaves the dialog open; unattended, that ends the run.
      if (login->Visible() && !login->LoggedOn()) login->Hide();
      return;
    }
    if (!options.snapshots.empty()) {
      WaitForStartUp(form);
      if (auto* device = dynamic_cast<frmDeviceDetails*>(&form); device && device_line > 1) {
        SnapshotLine(*device);
      } else {
        SnapshotPages(form);
      }
      discarding = true;
      form.Unload();
      discarding = false;
      return;
    }
    ChainedFormsResponder::ModalShown(form);
  }

  // The device's line chosen in its list as a person picks it.
  void SnapshotLine(frmDeviceDetails& device) {
    if (device_line > device.cboLine->ListCount()) return;
    device.cboLine->ListIndex(device_line - 1);
    Snapshot(device, "-line" + std::to_string(device_line));
  }

  // One picture a page of a form whose fields lie on the pages of a tab
  // strip, numbered from 0; one picture of any other form.
  void SnapshotPages(Form& form) {
    auto* pages = form.Loaded() ? dynamic_cast<TabStrip*>(form.FindControl("tabDetails")) : nullptr;
    if (!pages) {
      Snapshot(form);
      return;
    }
    for (int page = 0; page < pages->Count(); ++page) {
      pages->CurrentTab(page);
      Snapshot(form, "-" + std::to_string(page));
    }
  }
};

bool ParseRunOptions(int argc, char** argv, RunOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--password-stdin") {
      options.password_stdin = true;
    } else if (flag == "--host" && i + 1 < argc) {
      options.host = argv[++i];
    } else if (flag == "--snapshots" && i + 1 < argc) {
      options.snapshots = argv[++i];
    } else {
      error = "usage: morvelin [--password-stdin [--host NAME]] [--snapshots DIR]";
      return false;
    }
  }
  return true;
}

UnattendedRun::UnattendedRun(const RunOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  if (options.password_stdin) std::getline(std::cin, impl_->password);
  if (!options.snapshots.empty()) {
    mkdir(options.snapshots.c_str(), 0777);
    SetWindowShownHook([this](Form& form) {
      // The logon dialog's picture is taken while it waits for the user.
      impl_->Snapshot(form);
    });
  }
}

UnattendedRun::~UnattendedRun() { SetWindowShownHook({}); }

int UnattendedRun::FinishSnapshots() {
  // The main window's dialogs, opened over it as its menus open them; the
  // responder takes each one's picture and closes it.
  if (auto* main = dynamic_cast<frmMain*>(gMainForm.get())) {
    // The first server's users and event log, selected as a person clicks
    // them.
    if (Node* server = main->tvTreeView->Item("Servers").Child()) {
      for (const char* part : {"Users", "Events"}) {
        Node& node = main->tvTreeView->Item(server->Key() + part);
        main->tvTreeView->SelectedItem(&node);
        main->ShowNodeList(node);
        impl_->Snapshot(*main, std::string("-") + LCase(part));
      }
    }
    // The first server's event and process viewers, as its nodes open
    // them: modeless, beside the main window.
    if (Node* server = main->tvTreeView->Item("Servers").Child()) {
      for (const std::string kind : {"Events", "Processes"}) {
        main->ShowDetailsForm(1, server->Text(), kind, kind);
        for (Form* form : Forms()) {
          if (form->Name() != "frm" + kind) continue;
          Impl::WaitForFirstReload(*form);
          impl_->Snapshot(*form);
          form->Unload();
        }
      }
    }
    // The first server's details, as its Properties open them.
    if (Node* server = main->tvTreeView->Item("Servers").Child()) main->ShowDetailsForm(1, "", server->Text(), "Server");
    // The installation settings, as the root's Properties open them.
    main->ShowDetailsForm(1, "", "Administrator", "Administrator");
    // The first server's first device, opened from its row, and the
    // question that every save of a device asks.
    Trap([&] {
      Node* server = main->tvTreeView->Item("Servers").Child();
      if (!server) return;
      Node& devices = main->tvTreeView->Item(server->Key() + "Devices");
      main->tvTreeView->SelectedItem(&devices);
      main->ShowNodeList(devices);
      if (main->lvListView->Count() == 0) return;
      ListItem& row = main->lvListView->Item(1);
      main->ShowDetailsForm(1, row.Tag, row.Text(), row.SmallIcon());
      // A device of several lines, shown on its second line.
      if (ListItem* lines = main->lvListView->FindItem("voice4")) {
        impl_->device_line = 2;
        main->ShowDetailsForm(1, lines->Tag, lines->Text(), lines->SmallIcon());
        impl_->device_line = 0;
      }
      // The user server's choice as the device dialog offers it.
      gParameters = {{}, {"HostName", server->Text()}};
      ServerSelection().Show(vbModal, main);
      gParameters.clear();
    });
    frmAskRestartDevice restart([](short) {});
    restart.Show(vbModal, main);
    // The least-cost-routing zones (the demo installation has them).
    Node& lcr = main->tvTreeView->Item("LCR");
    main->tvTreeView->SelectedItem(&lcr);
    main->ShowNodeList(lcr);
    impl_->Snapshot(*main, "-lcr");
    // Its first zone, as the Properties of its row open it.
    Trap([&] {
      if (main->lvListView->Count() == 0) return;
      ListItem& zone = main->lvListView->Item(1);
      main->ShowDetailsForm(1, zone.Text(), zone.Tag, "Zone");
    });
    // The first rate and the first destination of the first zone that has
    // them, as the Properties of their rows open them (a row's key ends in
    // its index within the zone).
    for (const std::string kind : {"Rate", "Destination"}) {
      Trap([&] {
        for (Node* zone = lcr.Child(); zone; zone = zone->Next()) {
          Node& part = main->tvTreeView->Item(kind + "s" + zone->Key().substr(4));
          main->tvTreeView->SelectedItem(&part);
          main->ShowNodeList(part);
          if (main->lvListView->Count() == 0) continue;
          ListItem& row = main->lvListView->Item(1);
          main->ShowDetailsForm(1, row.Tag, row.Key().substr(kind.size()), kind);
          return;
        }
      });
    }
    // The first row of a node's list, opened as its Properties open it (a
    // node without rows shows none): the mail gateway's first user, the
    // first server's first user (one picture a tab), the first number
    // mapping, the first printer server's first printer and the first
    // inbound route.
    const auto open_first_row = [main](const std::string& key) {
      Trap([&] {
        Node& node = main->tvTreeView->Item(key);
        main->tvTreeView->SelectedItem(&node);
        main->ShowNodeList(node);
        if (main->lvListView->Count() == 0) return;
        ListItem& row = main->lvListView->Item(1);
        main->ShowDetailsForm(1, row.Tag, row.Text(), row.SmallIcon());
      });
    };
    open_first_row("SMTP");
    if (Node* server = main->tvTreeView->Item("Servers").Child()) open_first_row(server->Key() + "Users");
    open_first_row("NumberMappings");
    for (Node* server = main->tvTreeView->Item("Servers").Child(); server; server = server->Next()) {
      const std::string printers = server->Key() + "Printers";
      if (!Trap([&] { main->tvTreeView->Item(printers); })) continue;
      open_first_row(printers);
      break;
    }
    open_first_row("Routes");
    // The sales group, opened from its row, and the user and group
    // selections as a form with such a field opens them (the group chosen
    // before).
    Trap([&] {
      Node& groups = main->tvTreeView->Item("Groups");
      main->tvTreeView->SelectedItem(&groups);
      main->ShowNodeList(groups);
      if (ListItem* sales = main->lvListView->FindItem("sales")) main->ShowDetailsForm(1, "", sales->Text(), "Group");
    });
    gParameters.assign(3, {});
    UserSelection().Show(vbModal, main);
    gParameters = {{}, {"GroupName", "sales"}};
    GroupSelection().Show(vbModal, main);
    gParameters.clear();
    // The find dialog as Edit Find opens it, a text typed.
    if (frmFind* find = FindDialog()) {
      find->edtFindText->Text("sales");
      find->Tag = kFindMain;
      find->Show(vbModal, main);
    }
  }
  if (gMainForm) {
    frmOptions options;
    options.Show(vbModal, gMainForm.get());
    frmAbout about;
    about.Show(vbModal, gMainForm.get());
    gMainForm->Unload();
  }
  return impl_->pictures_failed ? 1 : 0;
}

}  // namespace zt::admin::gui
