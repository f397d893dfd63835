// Named objects exist while a process holds them, under names that stay
// inside the runtime folder with owner-only modes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/base/kernel_objects.h"
#include "tests/platform/base/forked.h"

namespace {

// One kind of named object: how to create it and how to open it.
struct Kind {
  // Also becomes the suffix of the instantiated test's name, so it must be unique in the table and
  // hold only letters, digits and underscores.
  const char* name;
  HANDLE (*create)(const char* name);
  HANDLE (*open)(const char* name);
};

// Lambdas that capture nothing convert to the plain function pointers in Kind. The mutex starts
// unowned, the event unsignalled, and the mapping is 65536 bytes with no file behind it.
const Kind kKinds[] = {
    {"Mutex", [](const char* n) { return CreateMutex(nullptr, FALSE, n); },
     [](const char* n) { return OpenMutex(MUTEX_ALL_ACCESS, FALSE, n); }},
    {"Event", [](const char* n) { return CreateEvent(nullptr, FALSE, FALSE, n); },
     [](const char* n) { return OpenEvent(EVENT_ALL_ACCESS, FALSE, n); }},
    {"Mapping",
     [](const char* n) { return CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, n); },
     [](const char* n) { return OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, n); }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Kind;
// without it a failure would print the struct as raw bytes.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// RuntimeFolder is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class Lifetimes : public RuntimeFolder, public testing::WithParamInterface<Kind> {};

TEST_P(Lifetimes, OpeningANameNobodyHoldsFails) {
  for (const char* name : {"Global\\zentra.mapi.printer.mutex", "zentra.never.made"}) {
    EXPECT_EQ(GetParam().open(name), nullptr) << name;
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  }
}

// Traces the holders one by one: first and second, then second alone, then second and third, then
// none. The name must still open at the third step and fail at the last.
TEST_P(Lifetimes, AnObjectGoesWithItsLastHandle) {
  HANDLE first = GetParam().create("Global\\zentra.test.object");
  ASSERT_NE(first, nullptr);
  HANDLE second = GetParam().open("Global\\zentra.test.object");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(CloseHandle(first));
  HANDLE third = GetParam().open("Global\\zentra.test.object");
  EXPECT_NE(third, nullptr) << "a handle is still open";
  CloseHandle(second);
  CloseHandle(third);
  EXPECT_EQ(GetParam().open("Global\\zentra.test.object"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(std::filesystem::is_empty(Root() + "/global") ||
              std::filesystem::exists(Root() + "/global/.lock"));
}

TEST_P(Lifetimes, AnObjectGoesWhenItsOnlyHolderIsKilled) {
  Signal ready;
  // The child never closes its handle and never returns after raising the signal, so it stays the
  // sole holder until it is killed.
  const pid_t holder = Forked([&] {
    if (!GetParam().create("Global\\zentra.test.object")) return 1;
    ready.Raise();
    for (;;) pause();
  });
  ASSERT_TRUE(ready.Await());
  // Opened in another child, because a handle opened here would keep the object alive after the
  // holder's death and spoil the check below.
  EXPECT_EQ(Reaped(Forked([this] { return GetParam().open("Global\\zentra.test.object") ? 0 : 1; })), 0)
      << "held while the holder lives";
  Killed(holder);
  EXPECT_EQ(GetParam().open("Global\\zentra.test.object"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Creating also succeeds when the object exists, but then leaves ERROR_ALREADY_EXISTS; only the
  // last error tells a new object from a found one.
  HANDLE fresh = GetParam().create("Global\\zentra.test.object");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "made anew, not found";
  CloseHandle(fresh);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Lifetimes, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& info) { return info.param.name; });

class ObjectNames : public RuntimeFolder {};

TEST_F(ObjectNames, NeverBecomePathsOutsideTheirFolder) {
  const char* names[] = {"Global\\../../escaped", "../escaped", "Global\\/tmp/escaped", "Global\\..", ".hidden",
                         "Global\\00C@@Temp@A1", "Global\\00/home/user/My Doc.txt"};
  for (const char* name : names) {
    // Odd names must be accepted and stored harmlessly, not refused, so a null handle is a failure
    // here.
    HANDLE mutex = CreateMutex(nullptr, FALSE, name);
    ASSERT_NE(mutex, nullptr) << name;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Root())) {
      const std::string file = entry.path().filename().string();
      // rfind with position 0 matches only at the start, so it is a prefix test.
      EXPECT_TRUE(entry.is_directory() || file == ".lock" || file.rfind("mutex.", 0) == 0) << entry.path();
      const std::filesystem::path folder = entry.path().parent_path();
      // Allows records in the root or one folder down: global/mutex.x passes, while a slash that
      // became a real folder, as in global/home/user, would fail.
      EXPECT_TRUE(folder == Root() || folder.parent_path() == Root()) << entry.path();
    }
    CloseHandle(mutex);
  }
  // From inside the global folder, "../../escaped" taken literally would land beside the root,
  // where the loop above does not look.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Root()).parent_path() / "escaped"));
}

TEST_F(ObjectNames, GlobalAndSessionNamesAreApart) {
  // One event starts signalled and the other not, so a later wait shows which of them a name led
  // to. Both are manual-reset, so waiting does not change the answer.
  HANDLE global = CreateEvent(nullptr, TRUE, TRUE, "Global\\zentra.test.name");
  HANDLE local = CreateEvent(nullptr, TRUE, FALSE, "zentra.test.name");
  ASSERT_TRUE(global && local);
  // Had both names led to one object, the second create would have left ERROR_ALREADY_EXISTS.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE prefixed = OpenEvent(SYNCHRONIZE, FALSE, "Local\\zentra.test.name");
  ASSERT_NE(prefixed, nullptr);
  EXPECT_EQ(WaitForSingleObject(prefixed, 0), WAIT_TIMEOUT) << "Local\\ is the session's";
  EXPECT_EQ(WaitForSingleObject(global, 0), WAIT_OBJECT_0);
  for (HANDLE h : {global, local, prefixed}) CloseHandle(h);
}

// An empty name, a second backslash and too great a length each have their own error. Just 90
// slashes must be refused like 300 letters, so a limit set only with the longer name in mind would
// miss them.
TEST_F(ObjectNames, RefuseWhatNoObjectCanBeNamed) {
  struct Case {
    std::string name;
    DWORD error;
  };
  const Case cases[] = {
      {"Global\\", ERROR_INVALID_NAME},
      {"Global\\a\\b", ERROR_PATH_NOT_FOUND},
      {"Global\\" + std::string(300, 'x'), ERROR_FILENAME_EXCED_RANGE},
      {std::string(90, '/'), ERROR_FILENAME_EXCED_RANGE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateMutex(nullptr, FALSE, c.name.c_str()), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
}

TEST_F(ObjectNames, LiveInFoldersOnlyTheirOwnerMayEnter) {
  HANDLE local = CreateMutex(nullptr, FALSE, "zentra.test.modes");
  HANDLE global = CreateMutex(nullptr, FALSE, "Global\\zentra.test.modes");
  ASSERT_TRUE(local && global);
  // Names without a prefix live in a folder for the effective user, such as user-1000 for uid
  // 1000.
  const std::string user = Root() + "/user-" + std::to_string(geteuid());
  struct Expect {
    std::string path;
    mode_t mode;
  };
  for (const Expect& e : {Expect{user, 0700}, Expect{user + "/mutex.zentra.test.modes", 0600},
                          Expect{Root() + "/global", 0700}, Expect{Root() + "/global/mutex.zentra.test.modes", 0600}}) {
    struct stat st;
    // lstat judges the entry itself, so a link to a suitable folder or file would not pass for
    // one.
    ASSERT_EQ(lstat(e.path.c_str(), &st), 0) << e.path;
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, which must
    // therefore be clear too.
    EXPECT_EQ(st.st_mode & 07777, e.mode) << e.path;
    EXPECT_EQ(st.st_uid, geteuid()) << e.path;
  }
  CloseHandle(local);
  CloseHandle(global);
}

TEST_F(ObjectNames, AFolderOthersMayEnterIsRefused) {
  for (const char* folder : {"global", "pipe"}) std::filesystem::create_directory(Root() + "/" + folder);
  // Set with chmod because the umask would take bits off a mode given at creation.
  chmod((Root() + "/global").c_str(), 0777);
  EXPECT_EQ(CreateEvent(nullptr, FALSE, FALSE, "Global\\zentra.test.refused"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  const std::string user = Root() + "/user-" + std::to_string(geteuid());
  // The link must be placed before any session object is made, as its creation throws if the name
  // is taken. Its target belongs to this same user, so the target's owner gives no ground for
  // refusal.
  std::filesystem::create_directory_symlink(Root() + "/pipe", user);
  EXPECT_EQ(CreateEvent(nullptr, FALSE, FALSE, "zentra.test.refused"), nullptr) << "a link in place of the folder";
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
