// Forms: the order of their events, modal loops, Enter and Esc, errors at
// the event boundary.
#include "platform/ui/testing/forms_test.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ui/forms/app.h"
#include "platform/ui/forms/dump.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/timers.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

using testing::Click;
using testing::PressKey;
using testing::Type;

// Forms of one test share this log, so the order of events between two forms can be checked as
// well as within one.
class FormEventsTest : public testing::FormsTest {
 protected:
  Log log;
};

// A quit request made outside a loop must not be kept: left pending, it would end the dialog's
// loop before its script had run.
TEST_F(FormEventsTest, AQuitAskedForWithNoLoopRunningLeavesTheNextModalLoopAlone) {
  Log log;
  LoggingForm dialog("frmDialog", log);
  QuitMessageLoop(0);
  bool script_ran = false;
  // The script runs from inside the loop that Show starts below, so it has to be registered first.
  // Storing IsModal in the flag proves two things at once: that the script ran and that the form
  // was modal then.
  Boxes().ExpectModal("frmDialog", [&](Form& f) {
    script_ran = f.IsModal();
    f.Hide();
  });
  dialog.Show(vbModal);
  EXPECT_TRUE(script_ran) << "the modal loop ran until its form hid";
}

TEST_F(FormEventsTest, LoadActivateAndUnloadInTheRuntimesOrder) {
  LoggingForm form("frmA", log);
  form.Show();
  // Show on a form that is not loaded loads it first, so Initialize and Load come before Activate.
  EXPECT_EQ(log, (Log{"frmA.Initialize", "frmA.Load", "frmA.Activate"}));
  EXPECT_EQ(Screen().ActiveForm(), &form);
  ASSERT_EQ(Forms().size(), 1u);
  log.clear();
  EXPECT_TRUE(form.Unload());
  // The argument is the reason for unloading: 1 when code calls Unload, 0 when the user closes the
  // window, as in the next test.
  EXPECT_EQ(log, (Log{"frmA.QueryUnload(1)", "frmA.Unload"}));
  EXPECT_TRUE(Forms().empty());
  EXPECT_EQ(Screen().ActiveForm(), nullptr);
}

TEST_F(FormEventsTest, QueryUnloadAndUnloadCanCancel) {
  // Which of the two events refuses, the events that should then have run, and whether the form is
  // gone afterwards.
  struct Case {
    bool cancel_query;
    bool cancel_unload;
    Log expected;
    bool unloaded;
  };
  // A refusal in QueryUnload stops before Unload is raised, so the first row logs one event. The
  // second logs both and still keeps the form loaded and visible.
  const Case cases[] = {
      {true, false, {"frmA.QueryUnload(0)"}, false},
      {false, true, {"frmA.QueryUnload(0)", "frmA.Unload"}, false},
      {false, false, {"frmA.QueryUnload(0)", "frmA.Unload"}, true},
  };
  for (const Case& c : cases) {
    LoggingForm form("frmA", log);
    form.on_query_unload = [&](int& cancel, int) { cancel = c.cancel_query; };
    form.on_unload = [&](int& cancel) { cancel = c.cancel_unload; };
    form.Show();
    // Drops the events of this show and whatever the form of the row before left in the shared
    // log.
    log.clear();
    testing::CloseBox(form);
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(form.Loaded(), !c.unloaded);
    EXPECT_EQ(form.Visible(), !c.unloaded);
  }
}

TEST_F(FormEventsTest, ReloadMakesFreshControlsAndKeepsTheFormsFields) {
  LoggingForm form("frmA", log);
  TextBox* edit = nullptr;
  int loads = 0;
  // The design runs at each load, so edit is pointed at a new text box by the second Show.
  form.design = [&](LoggingForm& f) { edit = f.Make<TextBox>("edtName", {120, 120, 2400, 300}); };
  form.on_load = [&] { ++loads; };
  form.Show();
  form.Tag = "kept";
  edit->Text("typed");
  // Keeps the first control's address, because the second load overwrites edit.
  TextBox* first = edit;
  form.Unload();
  EXPECT_FALSE(first->Alive());
  form.Show();
  EXPECT_NE(edit, nullptr);
  // The typed text belonged to the control and went with it, while Tag below belongs to the form
  // object, which outlives its unloading.
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(form.Tag, "kept");
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(form.initialized, 1) << "Initialize only before the first load";
}

// Load runs inside Show, so Show has to notice on return that the form has gone. The missing
// Activate in the log proves that it stopped there.
TEST_F(FormEventsTest, FormThatUnloadsItselfInLoadIsNotShown) {
  LoggingForm form("frmA", log);
  form.on_load = [&] { form.Unload(); };
  form.Show();
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(log, (Log{"frmA.Initialize", "frmA.Load", "frmA.QueryUnload(1)", "frmA.Unload"}));
}

TEST_F(FormEventsTest, SeveralInstancesOfOneFormClassLoadInOrder) {
  LoggingForm main("frmMain", log), first("frmEvents", log), second("frmEvents", log);
  main.Show();
  first.Show();
  second.Show();
  // The two instances share a name, so they are told apart by address. The list is in load order,
  // and taking out the middle one leaves the others in theirs.
  EXPECT_EQ(Forms(), (std::vector<Form*>{&main, &first, &second}));
  first.Unload();
  EXPECT_EQ(Forms(), (std::vector<Form*>{&main, &second}));
}

// A viewer shown for one showing and handed to the runtime: its own button
// unloads it and goes on using it, and only then is it freed; one that
// unloaded itself in its Load goes as soon as it is handed over.
TEST_F(FormEventsTest, AnAdoptedFormIsFreedOnceTheEventThatUnloadedItHasReturned) {
  // The destructor writes to the log, which makes the moment of freeing visible among the form's
  // events. It can still call Note, because the base part of the object is destroyed after this
  // body.
  struct Viewer : LoggingForm {
    using LoggingForm::LoggingForm;
    ~Viewer() override { Note("freed"); }
  };
  auto made = std::make_unique<Viewer>("frmViewer", log);
  // Taken before the pointer is moved away, as the design and the button need the form after that.
  Viewer* viewer = made.get();
  CommandButton* close = nullptr;
  viewer->design = [&](LoggingForm& f) {
    close = f.Make<CommandButton>("cmdClose", {120, 120, 1200, 375});
    // The handler calls the form after unloading it. If Unload freed an adopted form at once, the
    // second line would use freed memory, so the freeing has to wait until the handler has
    // returned.
    close->Click = [&] {
      viewer->Unload();
      viewer->Note("still there: " + viewer->Name());
    };
  };
  viewer->Show();
  // The form is still loaded, so the runtime holds on to it and the count is 1.
  AdoptForm(std::move(made));
  EXPECT_EQ(AdoptedForms(), 1u);
  log.clear();
  Click(*close);
  // The freed entry comes last, after the handler's own. From here on viewer and close point to
  // nothing and must not be used.
  EXPECT_EQ(log, (Log{"frmViewer.QueryUnload(1)", "frmViewer.Unload", "frmViewer.still there: frmViewer",
                      "frmViewer.freed"}));
  EXPECT_EQ(AdoptedForms(), 0u);

  auto gone = std::make_unique<Viewer>("frmGone", log);
  // Captures the plain pointer by value, since gone itself is emptied by the move below.
  gone->on_load = [g = gone.get()] { g->Unload(); };
  gone->Show();
  log.clear();
  // The form is already unloaded and none of its events is running, so nothing is waited for: it
  // is freed before AdoptForm returns.
  AdoptForm(std::move(gone));
  EXPECT_EQ(log, Log{"frmGone.freed"});
  EXPECT_EQ(AdoptedForms(), 0u);
}

TEST_F(FormEventsTest, ModalShowWithOwnerEndsOnHideAndReactivatesTheOwner) {
  LoggingForm owner("frmMain", log), dialog("frmDialog", log);
  owner.Show();
  bool returned = false;
  // Show does not return until the loop has ended, so what happens during it is checked in this
  // script. The flag still being false proves that Show is waiting.
  Boxes().ExpectModal("frmDialog", [&](Form& f) {
    EXPECT_TRUE(f.IsModal());
    EXPECT_EQ(f.Owner(), &owner);
    EXPECT_FALSE(returned);
    log.push_back("script");
    f.Hide();
  });
  log.clear();
  dialog.Show(vbModal, &owner);
  returned = true;
  // The owner loses activation before the dialog gets it, and the same holds in reverse after
  // Hide. No QueryUnload or Unload appears, as hiding is not unloading.
  EXPECT_EQ(log, (Log{"frmDialog.Initialize", "frmDialog.Load", "frmMain.Deactivate", "frmDialog.Activate", "script",
                      "frmDialog.Deactivate", "frmMain.Activate"}));
  EXPECT_TRUE(dialog.Loaded()) << "hiding keeps the form loaded";
  EXPECT_FALSE(dialog.IsModal());
  EXPECT_EQ(Screen().ActiveForm(), &owner);
}

// Each of the first two scripts opens the next form modally and goes on when that form's loop has
// ended. The order is therefore written from the innermost form outwards: three, two, one.
TEST_F(FormEventsTest, ModalFormNestsWithOwnersAndUnwindsInOrder) {
  LoggingForm main("frmMain", log), one("frmOne", log), two("frmTwo", log), three("frmThree", log);
  main.Show();
  Log order;
  Boxes().ExpectModal("frmOne", [&](Form& f) {
    two.Show(vbModal, &f);
    order.push_back("one after two");
    f.Unload();
  });
  Boxes().ExpectModal("frmTwo", [&](Form& f) {
    three.Show(vbModal, &f);
    order.push_back("two after three");
    f.Unload();
  });
  Boxes().ExpectModal("frmThree", [&](Form& f) {
    order.push_back("three");
    // At the deepest point the three loops are nested, and the outer forms still count as modal.
    EXPECT_TRUE(one.IsModal() && two.IsModal() && three.IsModal());
    f.Unload();
  });
  // The one modal Show made by the test itself; the other two are made by the scripts while it is
  // still waiting.
  one.Show(vbModal, &main);
  EXPECT_EQ(order, (Log{"three", "two after three", "one after two"}));
  EXPECT_EQ(Screen().ActiveForm(), &main);
  EXPECT_EQ(Forms(), std::vector<Form*>{&main});
}

// Two loops are nested here, and the inner form's button unloads the outer form. The dialog goes
// with its owner, both loops end, and the outer Show returns.
TEST_F(FormEventsTest, UnloadingTheOwnerFromInsideTheModalFormEndsBothCleanly) {
  LoggingForm main("frmMain", log), owner("frmOwner", log), dialog("frmDialog", log);
  main.Show();
  CommandButton* button = nullptr;
  dialog.design = [&](LoggingForm& f) {
    button = f.Make<CommandButton>("cmdClose", {120, 120, 1200, 400});
    button->Click = [&] { owner.Unload(); };
  };
  Boxes().ExpectModal("frmOwner", [&](Form& f) { dialog.Show(vbModal, &f); });
  // The click runs in the dialog's own loop, so its form is unloaded while its handler is still on
  // the stack.
  Boxes().ExpectModal("frmDialog", [&](Form&) { Click(*button); });
  owner.Show(vbModal, &main);
  EXPECT_FALSE(owner.Loaded());
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_FALSE(owner.IsModal());
  EXPECT_FALSE(dialog.IsModal());
  // Lets messages still queued for the closed windows run while the form objects exist.
  ProcessPendingMessages();
}

TEST_F(FormEventsTest, ModalFormUnloadsItselfFromItsStartUpTimer) {
  LoggingForm main("frmMain", log), dialog("frmDialog", log);
  main.Show();
  dialog.design = [&](LoggingForm& f) {
    auto* timer = f.Make<Timer>("timStartUp", {});
    timer->Interval(1);
    // The timer pointer is captured by value because it is a local of the design, which has
    // returned by the time of the tick.
    timer->Tick = [&f, timer] {
      // Has to come before Unload, which takes the form's controls with it, this timer included.
      timer->Enabled(false);
      f.Unload();
    };
  };
  // One millisecond is the timer's interval, so the tick runs inside this call and the form is
  // already unloaded when the script gets control back.
  Boxes().ExpectModal("frmDialog", [&](Form&) { AdvanceClock(1); });
  dialog.Show(vbModal, &main);
  EXPECT_FALSE(dialog.Loaded());
  ProcessPendingMessages();
}

TEST_F(FormEventsTest, AModalFormLeftOpenByItsScriptFailsAndIsClosed) {
  LoggingForm dialog("frmDialog", log);
  Boxes().ExpectModal("frmDialog", [](Form&) {});
  // The macro expects the failure that the test support reports and matches part of its text. Show
  // must still return, and the form be closed, or the test would hang in the loop.
  EXPECT_NONFATAL_FAILURE(dialog.Show(vbModal), "still open after its script");
  EXPECT_FALSE(dialog.Loaded());
}

// A form that notes the size each Resize event sees.
class SizedForm : public Form {
 public:
  SizedForm() : Form("frmSized") {}
  std::vector<std::pair<int, int>> resized;

 protected:
  void Design() override { Move(1000, 1000, 6000, 4500); }
  // Reads the size at the moment of the event, so an event raised before the form knew its new
  // size would record the old one.
  void Form_Resize() override { resized.push_back({Width(), Height()}); }
};

TEST_F(FormEventsTest, AWindowTheUserMovesOrSizesHasItsNewPlaceAndSize) {
  SizedForm form;
  form.Show();
  ProcessPendingMessages();
  // None of these is a multiple of 15, so values read back from the window's pixels would differ:
  // 6001 twips are 400 pixels, which are 6000 twips.
  form.Move(1001, 1002, 6001, 4502);
  // The window's own move and size events arrive here and must not replace the exact twips with
  // rounded ones.
  ProcessPendingMessages();
  EXPECT_EQ(form.Left(), 1001) << "a Move keeps its own twips";
  EXPECT_EQ(form.Width(), 6001);
  EXPECT_EQ(form.Height(), 4502);
  testing::DragWindowTo(form, 200, 100);
  EXPECT_EQ(form.Left(), TwipsFromPixels(200));
  EXPECT_EQ(form.Top(), TwipsFromPixels(100));
  // Still 6001 and not 6000: a drag that changes the place must not work out the size again from
  // pixels.
  EXPECT_EQ(form.Width(), 6001) << "moving keeps the size";
  testing::DragWindowSize(form, 500, 320);
  EXPECT_EQ(form.Width(), TwipsFromPixels(500));
  EXPECT_EQ(form.Height(), TwipsFromPixels(320));
  ASSERT_FALSE(form.resized.empty());
  // Checks the last entry, as earlier changes have added theirs; 500 x 320 pixels are 7500 x 4800
  // twips.
  EXPECT_EQ(form.resized.back(), std::make_pair(TwipsFromPixels(500), TwipsFromPixels(320)))
      << "Resize sees the new size";
  EXPECT_EQ(form.Left(), TwipsFromPixels(200));
}

struct UnscriptedBoxCase {
  int style;
  int answer;
};

// The answer is that of the default button, unless that button means trying again. Yes/No with the
// second button as default gives No, while Retry/Cancel, whose default is Retry, gives Cancel and
// Abort/Retry/Ignore on Retry gives Abort.
TEST_F(FormEventsTest, AnUnscriptedBoxFailsAndNeverAsksToTryAgain) {
  // Retry as the answer would repeat a lasting failure for ever.
  const UnscriptedBoxCase cases[] = {
      {vbRetryCancel, vbCancel},
      {vbAbortRetryIgnore + vbDefaultButton2, vbAbort},
      {6 /* cancel, try again, continue */ + vbDefaultButton2, vbCancel},
      {vbOKCancel, vbOK},
      {vbYesNo + vbDefaultButton2, vbNo},
  };
  for (const UnscriptedBoxCase& c : cases) {
    SCOPED_TRACE(c.style);
    static int answer;
    static int style;
    style = c.style;
    // The box has no script, so the call reports a failure, which is expected here, and still
    // returns an answer for the check below.
    EXPECT_NONFATAL_FAILURE(answer = MsgBox("Lasting failure", style), "unexpected message box");
    EXPECT_EQ(answer, c.answer);
  }
}

TEST_F(FormEventsTest, ErrorEscapingAnEventGoesToTheReporterAndTheLoopGoesOn) {
  LoggingForm main("frmMain", log), dialog("frmDialog", log);
  std::vector<long> reported;
  // Collects the error numbers that reach the event boundary.
  SetErrorReporter([&](const ErrObject& err) { reported.push_back(err.Number); });
  CommandButton* fail = nullptr;
  CommandButton* done = nullptr;
  dialog.design = [&](LoggingForm& f) {
    fail = f.Make<CommandButton>("cmdFail", {120, 120, 1200, 400});
    // Nothing in the handler catches this, so it leaves the event.
    fail->Click = [] { Err().Raise(13); };
    done = f.Make<CommandButton>("cmdDone", {120, 720, 1200, 400});
    done->Click = [&f] { f.Unload(); };
  };
  main.Show();
  Boxes().ExpectModal("frmDialog", [&](Form& f) {
    // Must return normally: an error that got through to here would leave the script before the
    // second click and the form would stay open.
    Click(*fail);
    EXPECT_TRUE(f.IsModal()) << "the error ends the event, not the loop";
    Click(*done);
  });
  dialog.Show(vbModal, &main);
  // The reporter refers to a local vector, so it is taken out before that vector goes.
  SetErrorReporter(nullptr);
  EXPECT_EQ(reported, std::vector<long>{13});
  // Raise was given a number alone, so the description and the source were filled in for it. They
  // can still be read after the loop has ended.
  EXPECT_EQ(Err().Description, "Type mismatch");
  EXPECT_EQ(Err().Source, "Test");
}

// Enter and Esc as the forms runtime routes them.
class KeyRoutingTest : public testing::FormsTest {};

TEST_F(KeyRoutingTest, EnterAndEscGoWhereTheFormsRuntimeSendsThem) {
  // One key press: the control it goes to, whether the default button is enabled, and what should
  // be logged after the form's own start-up events.
  struct Case {
    const char* name;
    const char* focus;  // control that has the focus
    int key;
    bool ok_enabled;
    Log expected;
  };
  // The focused control comes before the default button when it uses Enter itself, as the
  // multi-line box, the list and a button do. A single-line box gives Enter up, unless the default
  // button is disabled; then it gets the key as KeyPress 13.
  const Case cases[] = {
      {"enter in a text box presses the default button", "edtName", VK_RETURN, true, {"cmdOK"}},
      {"esc presses the cancel button", "edtName", VK_ESCAPE, true, {"cmdCancel"}},
      {"a disabled default button leaves enter to the text box", "edtName", VK_RETURN, false, {"KeyPress 13"}},
      {"a multi-line text box keeps enter", "edtNotes", VK_RETURN, true, {"Notes 13"}},
      {"a list box keeps enter", "lstItems", VK_RETURN, true, {"List 13"}},
      {"enter on a focused button presses it", "cmdCancel", VK_RETURN, true, {"cmdCancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    LoggingForm form("frmKeys", log);
    form.design = [&](LoggingForm& f) {
      auto* edit = f.Make<TextBox>("edtName", {120, 120, 2400, 300});
      edit->KeyPress = [&log](int& key) { log.push_back("KeyPress " + std::to_string(key)); };
      auto* notes = f.Make<TextBox>("edtNotes", {120, 520, 2400, 900});
      notes->MultiLine(true);
      notes->KeyPress = [&log](int& key) { log.push_back("Notes " + std::to_string(key)); };
      auto* list = f.Make<ListBox>("lstItems", {120, 1500, 2400, 900});
      list->KeyPress = [&log](int& key) { log.push_back("List " + std::to_string(key)); };
      auto* ok = f.Make<CommandButton>("cmdOK", {3000, 120, 1200, 400});
      ok->Default(true);
      ok->Enabled(c.ok_enabled);
      ok->Click = [&log] { log.push_back("cmdOK"); };
      auto* cancel = f.Make<CommandButton>("cmdCancel", {3000, 620, 1200, 400});
      cancel->Cancel(true);
      cancel->Click = [&log] { log.push_back("cmdCancel"); };
    };
    form.Show();
    Control* focus = form.FindControl(c.focus);
    ASSERT_NE(focus, nullptr);
    PressKey(*focus, c.key);
    // Skips Initialize, Load and Activate from the show, so that four entries ending in cmdOK
    // leave just cmdOK. With fewer than three entries an empty log is compared instead of reading
    // past the end.
    EXPECT_EQ(log.size() >= 3 ? Log(log.begin() + 3, log.end()) : Log{}, c.expected);
  }
}

TEST_F(KeyRoutingTest, TabMovesTheFocusInTabIndexOrder) {
  Log log;
  LoggingForm form("frmTab", log);
  TextBox *a = nullptr, *b = nullptr, *c = nullptr;
  form.design = [&](LoggingForm& f) {
    a = f.Make<TextBox>("edtA", {120, 120, 1200, 300});
    b = f.Make<TextBox>("edtB", {120, 520, 1200, 300});
    c = f.Make<TextBox>("edtC", {120, 920, 1200, 300});
    // The indexes differ from the order of making: c is 0, a is 1 and b is 2, so two Tabs from c
    // reach a and then b.
    c->TabIndex(0);
    a->TabIndex(1);
    b->TabIndex(2);
  };
  form.Show();
  c->SetFocus();
  EXPECT_EQ(form.ActiveControl(), c);
  testing::Tab(form);
  EXPECT_EQ(form.ActiveControl(), a);
  testing::Tab(form);
  EXPECT_EQ(form.ActiveControl(), b);
  EXPECT_EQ(form.ActiveControl()->TypeName(), "TextBox");
}

TEST_F(KeyRoutingTest, AltWithALabelsAccessKeyFocusesTheControlAfterTheLabel) {
  struct Case {
    const char* name;
    const char* focus;
    int key;
    const char* focused;  // afterwards
  };
  // Three rows need the layout below. S passes the disabled edtOff and lands on edtServer. N is
  // pressed in the box of the first N label, so the turn goes to the second. T stays put because
  // its label has UseMnemonic off.
  const Case cases[] = {
      {"the label's key", "edtPassword", 'H', "edtHostName"},
      {"in either case, from any control", "edtHostName", 'P', "edtPassword"},
      {"past a control that cannot take the focus", "edtHostName", 'S', "edtServer"},
      {"two labels of one key take turns", "edtName", 'N', "edtNote"},
      {"\"&&\" marks no key", "edtHostName", 'A', "edtHostName"},
      {"a label without mnemonics marks none", "edtHostName", 'T', "edtHostName"},
      {"a key no label marks", "edtHostName", 'Q', "edtHostName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    LoggingForm form("frmLogin", log);
    Label* amp = nullptr;
    form.design = [&](LoggingForm& f) {
      f.Make<Label>("lblHostName", {120, 120, 1200, 300})->Caption("&Host Name");
      f.Make<TextBox>("edtHostName", {1400, 120, 1200, 300});
      f.Make<Label>("lblPassword", {120, 520, 1200, 300})->Caption("&password");
      // The caption has a small p while the test presses a capital P, which covers the match in
      // either case.
      f.Make<TextBox>("edtPassword", {1400, 520, 1200, 300});
      f.Make<Label>("lblServer", {120, 920, 1200, 300})->Caption("&Server");
      f.Make<TextBox>("edtOff", {1400, 920, 1200, 300})->Enabled(false);
      f.Make<TextBox>("edtServer", {1400, 1320, 1200, 300});
      f.Make<Label>("lblName", {120, 1720, 1200, 300})->Caption("&Name");
      f.Make<TextBox>("edtName", {1400, 1720, 1200, 300});
      f.Make<Label>("lblNote", {120, 2120, 1200, 300})->Caption("&Note");
      f.Make<TextBox>("edtNote", {1400, 2120, 1200, 300});
      amp = f.Make<Label>("lblAmp", {120, 2520, 1200, 300});
      amp->Caption("R&&&D");
      auto* plain = f.Make<Label>("lblPlain", {120, 2920, 1200, 300});
      plain->UseMnemonic(false);
      plain->Caption("&Tab");
      f.Make<TextBox>("edtLast", {1400, 2920, 1200, 300});
    };
    form.Show();
    form.FindControl(c.focus)->SetFocus();
    PressKey(*form.FindControl(c.focus), c.key, vbAltMask);
    ASSERT_NE(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.ActiveControl()->Name(), c.focused);
    // "R&&&D": a plain "&", then D marked.
    PressKey(*form.ActiveControl(), 'D', vbAltMask);
    // The control after lblAmp is another label, which cannot take the focus, so the search goes
    // on to edtLast.
    EXPECT_EQ(form.ActiveControl()->Name(), "edtLast");
    // The caption reads back as it was set, with its ampersands, however it is drawn.
    EXPECT_EQ(amp->Caption(), "R&&&D");
  }
}

TEST_F(FormEventsTest, MousePointerChangesAreRecordedAndBeepsCounted) {
  Screen().MousePointer(vbHourglass);
  Screen().MousePointer(vbDefault);
  Beep();
  // The history keeps each change in order; the current pointer alone would not show that there
  // had been an hourglass.
  EXPECT_EQ(Screen().TakePointerHistory(), (std::vector<int>{vbHourglass, vbDefault}));
  EXPECT_EQ(Screen().MousePointer(), vbDefault);
  EXPECT_EQ(TakeBeeps(), 1);
}

TEST_F(FormEventsTest, DumpShowsControlsByContainerWithTheirState) {
  LoggingForm form("frmDump", log);
  form.Caption("Sample");
  form.design = [&](LoggingForm& f) {
    auto* frame = f.Make<Frame>("fraKind", {120, 120, 3000, 1500});
    frame->Caption("Kind");
    auto* a = f.Make<OptionButton>("optKind", {120, 300, 2000, 300}, frame, 0);
    // The last two arguments are the container and the index. Both buttons have the same name, so
    // the index tells them apart in the dump, and the container sets them one level deeper.
    a->Caption("Fax");
    auto* b = f.Make<OptionButton>("optKind", {120, 700, 2000, 300}, frame, 1);
    b->Caption("Mail");
    b->Value(true);
    auto* secret = f.Make<TextBox>("edtPassword", {120, 1800, 2000, 300});
    secret->PasswordChar("*");
    // Six letters must come out as six asterisks, so the dump shows the length of a masked text
    // and not the text.
    secret->Text("geheim");
    auto* ok = f.Make<CommandButton>("cmdOK", {3300, 120, 1200, 400});
    ok->Caption("OK");
    ok->Default(true);
    ok->Enabled(false);
  };
  form.Show();
  form.FindControl("edtPassword")->SetFocus();
  // The whole text is compared, so the order, the indentation by container and the state words at
  // the line ends are all fixed by this check.
  EXPECT_EQ(DumpWindow(form),
            "Form frmDump \"Sample\" visible\n"
            "  Frame fraKind \"Kind\"\n"
            "    OptionButton optKind(0) \"Fax\" value=False\n"
            "    OptionButton optKind(1) \"Mail\" value=True\n"
            "  TextBox edtPassword text=\"******\" focus\n"
            "  CommandButton cmdOK \"OK\" default disabled\n");
}

}  // namespace
}  // namespace zt::ui
