// morvelin installed and started as a user starts it, with a clean
// environment: the servers it needs registered on the first start, the
// logon with the password from standard input, a picture of each window it
// opens and its exit code; and every installed module finding the libraries
// it links inside the prefix or the system.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "admin/gui/shell/registry_settings.h"
#include "platform/base/process.h"
#include "platform/registry/registry.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/registry/registry_folder.h"
#include "tests/server/server_fixture.h"

namespace zt::admin::gui {
namespace {

// The suite installs the build once into a scratch prefix, then reads the installed files or
// starts the installed program as a child process against the test server. Run feeds the child its
// password and Output collects what a command prints; both close their pipe before waiting for the
// exit code. What a run did is judged from outside: its exit code, the pictures it left in the
// test's own folder and the registry. The prefix is shared by the whole suite, so a test must not
// change it, and a test that starts the program first makes a registry folder of its own.
constexpr const char* kPassword = "secret";

class ProgramTest : public zttest::ServerTest {
 protected:
  static void SetUpTestSuite() {
    ServerTest::SetUpTestSuite();
    // Held by pointer so that the path lives exactly from here to TearDownTestSuite, which removes
    // the folder and then the string.
    prefix_ = new std::string(MakeScratchDir("zt-prefix").string());
    ProcessPipe pipe;
    ASSERT_TRUE(ProcessStartPiped({ZT_CMAKE_COMMAND, "--install", ZT_BUILD_DIR, "--prefix", *prefix_}, true, &pipe));
    char buffer[4096];
    // The install's output is thrown away but has to be read to its end: a child that fills the
    // pipe would block, and ProcessWait would then not return.
    while (read(pipe.fd, buffer, sizeof buffer) > 0) {
    }
    close(pipe.fd);
    ASSERT_EQ(ProcessWait(pipe.pid), 0) << "cmake --install";
  }
  static void TearDownTestSuite() {
    RemoveScratchDir(*prefix_);
    delete prefix_;
    ServerTest::TearDownTestSuite();
  }
  void SetUp() override {
    ServerTest::SetUp();
    // The host is given the password that Run is called with, so a logon with another one is
    // refused.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) {
      h.admin_password = kPassword;
      h.config["LOGOID"] = "ZENTRA";
    });
    // A fresh folder for each test: a picture left by an earlier run cannot satisfy Picture.
    pictures_ = MakeScratchDir("zt-pictures").string();
  }
  void TearDown() override {
    RemoveScratchDir(pictures_);
    ServerTest::TearDown();
  }

  static std::string Program() { return *prefix_ + "/bin/morvelin"; }

  // Runs the program with the password on its standard input; its exit code.
  // Its environment holds only what points it at the test's registry,
  // server and display: no library path.
  int Run(const std::string& password, std::vector<std::string> args = {}) {
    args.insert(args.begin(), {Program(), "--password-stdin", "--snapshots", pictures_});
    // The program's own leak report would only repeat the toolkit's.
    std::vector<std::string> env = {"/usr/bin/env", "-i", "ASAN_OPTIONS=detect_leaks=0"};
    // Since env -i drops everything, a variable the program comes to need must be added to this
    // list. One that is unset here is left out, not passed on as an empty string.
    for (const char* name : {"ZT_REGISTRY_DIR", "ZENTRARPCOFFSET", "QT_QPA_PLATFORM", "DISPLAY", "XAUTHORITY", "HOME",
                             "UBSAN_OPTIONS"})
      if (const char* value = getenv(name)) env.push_back(std::string(name) + "=" + value);
    // Inserted last, so it comes first: the command reads env -i NAME=value ..., then the program,
    // its fixed options and the caller's args. Anything placed before the program's path that is
    // not an assignment would be run by env as the command.
    args.insert(args.begin(), env.begin(), env.end());
    ProcessPipe input;
    // The tests expect exit codes 0 and 1, so -2 stands apart as a program that could not be
    // started.
    if (!ProcessStartPiped(args, false, &input)) return -2;
    const std::string line = password + "\n";
    EXPECT_EQ(write(input.fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    // Closing ends the program's standard input after the one line. It must come before the wait,
    // or a program reading to the end of its input and this process would wait for each other.
    close(input.fd);
    return ProcessWait(input.pid);
  }

  // What the command prints, standard error with it; its exit code in *status.
  static std::string Output(const std::vector<std::string>& argv, int* status) {
    ProcessPipe pipe;
    std::string text;
    if (!ProcessStartReading(argv, "", ProcessErrors::kMerge, &pipe)) {
      *status = -2;
      return text;
    }
    char buffer[4096];
    // Reads until the command has closed its output, and only then waits, so that a long report
    // cannot block the command. A read error also ends the loop, and the text so far is kept.
    for (ssize_t n; (n = read(pipe.fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(pipe.fd);
    *status = ProcessWait(pipe.pid);
    return text;
  }

  bool Picture(const char* form) const {
    struct stat info {};
    // An empty file does not count as a picture, so one that was created but never written fails
    // the test.
    return stat((pictures_ + "/" + form + ".png").c_str(), &info) == 0 && info.st_size > 0;
  }

  std::string pictures_;
  static inline std::string* prefix_ = nullptr;
};

TEST_F(ProgramTest, TheInstalledProgramFindsItsFilesBesideIt) {
  for (const char* file : {"morvelin", "ZentraAX.so", "ztdynload.so", "morvelin.apd", "morvelin.bmp", "vendrin.bmp"})
    EXPECT_EQ(access((*prefix_ + "/lib/zentra/" + file).c_str(), R_OK), 0) << file;
  EXPECT_EQ(access(Program().c_str(), X_OK), 0);
}

TEST_F(ProgramTest, TheConnectorsCatalogIsInstalledBesideItsLibrary) {
  const std::string dir = *prefix_ + "/lib/zentra/";
  EXPECT_EQ(access((dir + "libztmapi32.so").c_str(), R_OK), 0);
  std::ifstream catalog(dir + "ztmapi32.apd");
  ASSERT_TRUE(catalog);
  std::string line;
  // The whole line has to match, and once found the flag stays set for the rest of the file.
  bool found = false;
  while (std::getline(catalog, line)) found = found || line == "TebulStatic1:Name:";
  EXPECT_TRUE(found) << "the details page's texts";
}

TEST_F(ProgramTest, TheDesktopLauncherNamesTheInstalledProgramAndPassesTheValidator) {
  const std::string launcher = *prefix_ + "/share/applications/morvelin.desktop";
  std::ifstream in(launcher);
  ASSERT_TRUE(in) << launcher;
  std::string line, exec, icon, window_class;
  while (std::getline(in, line)) {
    // A key counts only at the start of a line, so "TryExec=" is not taken for "Exec=". The number
    // is the key's length: "Exec=/p/bin/morvelin" from 5 on gives "/p/bin/morvelin". A key that is
    // absent leaves its string empty, which fails the checks below.
    if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
    if (line.rfind("Icon=", 0) == 0) icon = line.substr(5);
    if (line.rfind("StartupWMClass=", 0) == 0) window_class = line.substr(15);
  }
  // An exact comparison: the launcher may not add arguments or field codes after the path.
  EXPECT_EQ(exec, Program());
  std::ifstream picture(icon, std::ios::binary);
  char magic[4] = {};
  EXPECT_TRUE(picture.read(magic, 4)) << icon;
  // The letters of a PNG signature are its second to fourth bytes, hence the step over the first
  // one.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG") << icon;
  EXPECT_EQ(window_class, "morvelin") << "the class of the program's windows";
  int status = -1;
  const std::string report = Output({"desktop-file-validate", launcher}, &status);
  EXPECT_EQ(status, 0);
  // The exit code alone is not enough, because the validator can print warnings and hints and
  // still end with 0.
  EXPECT_EQ(report, "") << "no error, warning or hint";
}

// Each installed program and library finds every library it links inside
// the prefix (the platform's beside it) or the system, and every symbol it
// uses is defined there: none waits for a host program to define it.
TEST_F(ProgramTest, EveryInstalledModuleResolvesInsideThePrefixOrTheSystem) {
  const std::string dir = *prefix_ + "/lib/zentra/";
  struct Module {
    std::string name;
    std::vector<std::string> platform;  // platform libraries it must name
  };
  std::vector<Module> modules = {
      {"morvelin", {"libzt_platform_ui.so", "libzt_platform_com.so", "libzt_platform_base.so"}},
      {"ZentraAX.so", {"libzt_platform_com.so", "libzt_platform_registry.so", "libzt_platform_trace.so",
                       "libzt_platform_base.so"}},
      {"ztdynload.so", {"libzt_platform_ui.so", "libzt_platform_ui_dialog.so", "libzt_platform_com.so"}}};
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The platform's own libraries go through the same resolving checks, but their empty list
    // demands no particular library of them.
    if (name.rfind("libzt_platform_", 0) == 0) modules.push_back({name, {}});
  }
  // Three modules are named above, so this asks for at least six platform libraries. Without it a
  // missing set would merely shorten the loop.
  ASSERT_GT(modules.size(), 8u) << "the platform's libraries are installed";
  for (const Module& module : modules) {
    int status = -1;
    // With -r ldd also processes the relocations, which is what brings undefined symbols into the
    // report.
    const std::string report = Output({"ldd", "-r", dir + module.name}, &status);
    EXPECT_EQ(status, 0) << module.name << "\n" << report;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_EQ(line.find("not found"), std::string::npos) << module.name << ": " << line;
      EXPECT_EQ(line.find("undefined symbol"), std::string::npos) << module.name << ": " << line;
      const size_t arrow = line.find("=> /");
      if (arrow == std::string::npos) continue;
      // The path runs from the slash to the blank before the load address. In "libm.so.6 =>
      // /lib/libm.so.6 (0x7f00)" the arrow is at 10 and " (" at 27, so 14 characters are taken
      // from 13 on. Lines without "=> /", such as the kernel's virtual library, name no file and
      // were skipped.
      const std::string path = line.substr(arrow + 3, line.find(" (", arrow) - arrow - 3);
      // The prefixes end in a slash so that a folder whose name merely begins alike does not pass.
      // A library from /usr/local/lib is refused.
      const bool inside = path.rfind(dir, 0) == 0 || path.rfind("/lib/", 0) == 0 || path.rfind("/usr/lib/", 0) == 0 ||
                          path.rfind("/lib64/", 0) == 0;
      EXPECT_TRUE(inside) << module.name << " takes " << path;
    }
    // Name and path are looked for together: the module has to link the library and also get it
    // from the prefix, not from a system copy.
    for (const std::string& library : module.platform)
      EXPECT_NE(report.find(library + " => " + dir + library), std::string::npos) << module.name << " " << library;
  }
}

TEST_F(ProgramTest, AFirstStartRegistersItsServersLogsOnAndShowsEachWindow) {
  zt::testing::RegistryFolder registry;  // a new user: nothing registered, nothing remembered
  // Run passes no server name, so the host is put into the registry before the start.
  SaveCompanySetting(kCompany, "LastAdminServer", zttest::kHost);
  ASSERT_EQ(Run(kPassword), 0);
  for (const char* form : {"frmLogin", "frmSplash", "frmMain", "frmOptions", "frmAbout"})
    EXPECT_TRUE(Picture(form)) << form;
  char path[4096] = {};
  LONG size = sizeof path;
  // The folder began empty, so the value can only come from the run above. That it exists is the
  // check; its text is not compared.
  ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Zentra.Administrator\\CLSID", path, &size), ERROR_SUCCESS);
  EXPECT_EQ(GetCompanySetting(kCompany, "LastAdminServer", ""), zttest::kHost);
  // A second start finds everything registered already.
  ASSERT_EQ(Run(kPassword), 0);
}

TEST_F(ProgramTest, WithoutADisplayAPersonCouldUseTheProgramSaysSoAndEnds) {
  struct Case {
    const char* what;
    const char* display;
    const char* platform;
  };
  const Case cases[] = {
      {"no display named", nullptr, nullptr},
      {"the offscreen platform asked for", nullptr, "offscreen"},
      {"a display nobody serves", ":4093", nullptr},
  };
  zt::testing::RegistryFolder registry;
  for (const Case& c : cases) {
    // The child is started without env -i here and inherits these changes. WAYLAND_DISPLAY is
    // overridden too, since a Wayland session on the test's machine could otherwise provide a
    // display.
    ScopedEnv display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", nullptr), platform("QT_QPA_PLATFORM", c.platform),
        leaks("ASAN_OPTIONS", "detect_leaks=0");
    ProcessPipe pipe;
    // Started without --password-stdin and --snapshots, unlike Run, which makes this a start by a
    // person.
    ASSERT_TRUE(ProcessStartReading({Program()}, "/dev/null", ProcessErrors::kMerge, &pipe)) << c.what;
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(pipe.fd, buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    close(pipe.fd);
    EXPECT_EQ(ProcessWait(pipe.pid), 1) << c.what;
    EXPECT_NE(said.find("morvelin: no display can be opened"), std::string::npos) << c.what << ": " << said;
  }
}

TEST_F(ProgramTest, ARefusedLogonEndsTheUnattendedRunWithAFailure) {
  zt::testing::RegistryFolder registry;
  SaveCompanySetting(kCompany, "LastAdminServer", zttest::kHost);
  // Exactly 1, which tells a refused logon from a program that could not be started (-2). The two
  // pictures then show how far it got: the logon window opened, the main window did not.
  EXPECT_EQ(Run("wrong"), 1);
  EXPECT_TRUE(Picture("frmLogin"));
  EXPECT_FALSE(Picture("frmMain"));
}

}  // namespace
}  // namespace zt::admin::gui
