// Installing INF sections: copies with their age rules, deletions, renames,
// registry and ini entries, the default callback, and names that would
// leave their folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/base/debug_output.h"
#include "platform/base/profile.h"
#include "tests/platform/setup/inf_fixture.h"

namespace {

using zt::testing::InfInstall;
using zt::testing::Machine;

// Feeds small INF texts to the setup functions and compares what they leave behind with what each
// test expects. A test puts its text behind this version header, Open writes and opens it and maps
// the directory ids, and Install then runs one section against a scratch machine. Results are read
// from the target files, the registry store, the ini files, the recorded message boxes and the
// last error. Open has to succeed before Install, which works on the handle Open stored. Files and
// registry values belong to the test's own machine, while message box records are shared by the
// whole process.
constexpr const char* kVersion = "[Version]\nSignature=$Windows NT$\nProvider=Velmora\n";

// Sets a file's modification time to seconds after 2020-01-01.
void Age(const std::string& path, long seconds) {
  // Both entries take the same time, since utimensat reads access time first and modification time
  // second. 1577836800 is 2020-01-01 00:00 UTC, so Age(path, 100) gives 1577836900.
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = 1577836800 + seconds;
  // The array starts uninitialised; zero nanoseconds keep the difference between two aged files at
  // whole seconds.
  times[0].tv_nsec = times[1].tv_nsec = 0;
  // A failed assertion returns from this helper alone, so the calling test goes on; the path in
  // the message tells which file it was.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Source and target hold different bytes, so reading the target afterwards tells whether it was
// kept or replaced. Tests add the copy line and the copy flags, or age the target again.
class AgeRules : public InfInstall {
 protected:
  // A target newer than its source, in the system directory.
  void SetUp() override {
    // AddSource returns the path it wrote, which goes straight to Age. The time has to be set
    // after the writing, because writing a file moves its modification time to now.
    Age(machine_.AddSource("kelbory.exe", "old source"), 100);
    WriteFileBytes(Target(), "newer target");
    Age(Target(), 200);
  }
  std::string Target() const { return machine_.SystemDir() + "/kelbory.exe"; }
  // Puts one line into [Files], which both the CopyFiles entry and the destination entry name. Id
  // 78000 is the one Open maps to the system directory, so the file lands at Target().
  std::string Inf(const char* line) const {
    return std::string(kVersion) + "[Go]\nCopyFiles=Files\n[DestinationDirs]\nFiles=78000\n[Files]\n" + line + "\n";
  }
};

// A skipped copy still counts as success: Install returns true, the target keeps its bytes, and
// the skip shows only in the one box that names the full target path.
TEST_F(AgeRules, OnlyNewerKeepsANewerTargetWithTheWarningBox) {
  ASSERT_TRUE(Open(Inf("kelbory.exe")));
  ASSERT_TRUE(Install("Go", SPINST_ALL, SP_COPY_WARNIFSKIP | SP_COPY_LANGUAGEAWARE | SP_COPY_NEWER)) << GetLastError();
  EXPECT_EQ(ReadFileBytes(Target()), "newer target");
  const std::vector<MessageBoxRecord> boxes = MessageBoxTakeRecords();
  ASSERT_EQ(boxes.size(), 1u);
  // The mask leaves only the icon bits of the style, so the buttons the box offers don't affect
  // the comparison.
  EXPECT_EQ(boxes[0].style & 0xF0, MB_ICONWARNING);
  EXPECT_NE(boxes[0].text.find(Target()), std::string::npos) << boxes[0].text;
}

TEST_F(AgeRules, WithoutTheWarningFlagANewerTargetIsKeptSilently) {
  ASSERT_TRUE(Open(Inf("kelbory.exe")));
  // Compared with the test above, SP_COPY_WARNIFSKIP is absent, and the same newer target is now
  // kept with no box recorded.
  ASSERT_TRUE(Install("Go", SPINST_FILES, SP_COPY_NEWER));
  EXPECT_EQ(ReadFileBytes(Target()), "newer target");
  EXPECT_TRUE(MessageBoxTakeRecords().empty());
}

TEST_F(AgeRules, ForceNewerKeepsItWithoutAsking) {
  ASSERT_TRUE(Open(Inf("kelbory.exe")));
  // The result is true and the target unchanged, so keeping the file is not reported as a failure
  // under these flags either.
  ASSERT_TRUE(Install("Go", SPINST_ALL, 25120));
  EXPECT_EQ(ReadFileBytes(Target()), "newer target");
  EXPECT_TRUE(MessageBoxTakeRecords().empty());
}

TEST_F(AgeRules, ALineWithoutVersionCheckReplacesIt) {
  // The line has four fields: the target name, two empty ones and the line's own flags. With the
  // second field empty the target name also serves as the source name, so kelbory.exe is looked
  // for in the media.
  ASSERT_TRUE(Open(Inf("kelbory.exe,,,0x4")));
  ASSERT_TRUE(Install("Go", SPINST_ALL, 16420));
  EXPECT_EQ(ReadFileBytes(Target()), "old source");
}

TEST_F(AgeRules, AnOlderTargetIsReplaced) {
  // Replaces the 200 from SetUp: the target is now 50 seconds older than its source, which stays
  // at 100.
  Age(Target(), 50);
  ASSERT_TRUE(Open(Inf("kelbory.exe,,,0x8")));
  ASSERT_TRUE(Install("Go", SPINST_ALL, 16420));
  EXPECT_EQ(ReadFileBytes(Target()), "old source");
  EXPECT_TRUE(MessageBoxTakeRecords().empty());
}

class FileSections : public InfInstall {};

// Deleting never-there.dll, which does not exist, does not fail the section. The renamed file must
// keep its bytes, which shows it was moved and not made anew.
TEST_F(FileSections, DeleteAndRenameSectionsWorkInTheirFolder) {
  WriteFileBytes(machine_.SystemDir() + "/kovpr.dll", "x");
  WriteFileBytes(machine_.SystemDir() + "/ztprlib.dll", "x");
  WriteFileBytes(machine_.SystemDir() + "/old.ini", "renamed");
  // Neither list section has a line of its own in [DestinationDirs], so DefaultDestDir decides the
  // folder for both. In the rename line the new name stands first and the old one second.
  ASSERT_TRUE(Open(std::string(kVersion) +
                   "[Go]\nDelFiles=RM_Files\nRenFiles=Ren\n[DestinationDirs]\nDefaultDestDir=78000\n"
                   "[RM_Files]\nkovpr.dll\nztprlib.dll\nnever-there.dll\n[Ren]\nnew.ini,old.ini\n"));
  ASSERT_TRUE(Install("Go", SPINST_ALL, 0)) << GetLastError();
  // Tree lists files and links but no plain folders, so the spool folders the machine creates
  // below the system directory don't show up here.
  EXPECT_EQ(Machine::Tree(machine_.SystemDir()), std::vector<std::string>{"new.ini"});
  EXPECT_EQ(ReadFileBytes(machine_.SystemDir() + "/new.ini"), "renamed");
}

// The handler gets a window and a text but no context of the caller's, so it has to collect into a
// global. A test clears it before registering the handler.
std::vector<std::string> g_progress;
void RecordProgress(HWND, const char* text) { g_progress.push_back(text); }

TEST_F(FileSections, TheDefaultCallbackTellsTheOwnerEachFile) {
  machine_.AddSource("a.dll", "a");
  WriteFileBytes(machine_.SystemDir() + "/b.dll", "b");
  ASSERT_TRUE(Open(std::string(kVersion) +
                   "[Go]\nCopyFiles=C\nDelFiles=D\n[DestinationDirs]\nC=78000\nD=78000\n[C]\na.dll\n[D]\nb.dll\n"));
  g_progress.clear();
  SetupSetProgressHandler(RecordProgress);
  // EXPECT rather than ASSERT, so that a failed install still reaches the line that takes the
  // handler away again.
  EXPECT_TRUE(Install("Go", SPINST_ALL, 0));
  SetupSetProgressHandler(nullptr);
  // Deletions are reported before copies, although [Go] lists CopyFiles first: the order comes
  // from the installer and not from the INF.
  EXPECT_EQ(g_progress, (std::vector<std::string>{"Deleting b.dll", "Copying a.dll"}));
}

// The present a.dll is listed before missing.dll, so copying file by file would leave it behind.
// An empty folder shows that the missing source is noticed before the first copy, and the absent
// value that registry entries are not reached after the failure.
TEST_F(FileSections, AMissingSourceFailsBeforeAnythingIsWritten) {
  machine_.AddSource("a.dll", "a");
  ASSERT_TRUE(Open(std::string(kVersion) + "[Go]\nCopyFiles=C\nAddReg=R\n[DestinationDirs]\nC=78000\n"
                                           "[C]\na.dll\nmissing.dll\n[R]\nHKLM,Software\\Test,Value,,text\n"));
  EXPECT_FALSE(Install("Go", SPINST_ALL, 0));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(Machine::Tree(machine_.SystemDir()).empty());
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, "Software\\Test", "Value"), "<missing>");
}

// Three gaps are told apart: a section asked for that the INF lacks, a list section that CopyFiles
// names in vain, and a directory id, 4711, that Open never mapped. The first two give the section
// error, the last an invalid parameter.
TEST_F(FileSections, SectionsAndDirectoriesThatAreNotThereAreErrors) {
  ASSERT_TRUE(Open(std::string(kVersion) + "[Go]\nCopyFiles=Nowhere\n"
                                           "[Odd]\nCopyFiles=C2\n[DestinationDirs]\nC2=4711\n[C2]\na.dll\n"));
  EXPECT_FALSE(Install("Missing", SPINST_ALL, 0));
  EXPECT_EQ(GetLastError(), ERROR_SECTION_NOT_FOUND);
  EXPECT_FALSE(Install("Go", SPINST_ALL, 0));
  EXPECT_EQ(GetLastError(), ERROR_SECTION_NOT_FOUND);
  EXPECT_FALSE(Install("Odd", SPINST_ALL, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// One way for a name to leave its folder. The three texts are pasted into the INF of the Escapes
// test, so a case can bend the target name, the source folder or the destination while the rest
// stays ordinary.
struct EscapeCase {
  const char* name;
  const char* files;        // the [Files] section's lines
  const char* disks_files;  // [SourceDisksFiles] lines
  const char* destination;  // the [DestinationDirs] line of Files
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class Escapes : public InfInstall, public ::testing::WithParamInterface<EscapeCase> {};

// The harmless good.dll comes first in [Files] and a registry entry follows, so a refusal that
// came only after part of the work would be noticed in the folder or in the store.
TEST_P(Escapes, AreRefusedAndWriteNothingOfTheSection) {
  machine_.AddSource("good.dll", "good");
  machine_.AddSource("sub/x", "x");
  // The machine only names this folder and does not create it; it has to exist before the secret
  // is written and the links are made.
  std::filesystem::create_directories(machine_.Outside());
  WriteFileBytes(machine_.Outside() + "/secret", "secret");
  // The three links serve one case each: "out" a destination subfolder that leads away, link.dll a
  // target that already exists as a link, and leak.dll a source whose bytes lie outside the media.
  ASSERT_EQ(symlink(machine_.Outside().c_str(), (machine_.SystemDir() + "/out").c_str()), 0);
  ASSERT_EQ(symlink((machine_.Outside() + "/secret").c_str(), (machine_.SystemDir() + "/link.dll").c_str()), 0);
  ASSERT_EQ(symlink((machine_.Outside() + "/secret").c_str(), (machine_.Media() + "/leak.dll").c_str()), 0);
  ASSERT_TRUE(Open(std::string(kVersion) + "[Go]\nCopyFiles=Files\nAddReg=R\n[DestinationDirs]\n" +
                   GetParam().destination + "\n[Files]\ngood.dll\n" + GetParam().files +
                   "\n[SourceDisksNames]\n1=\"Disk\",,,\n[SourceDisksFiles]\n" + GetParam().disks_files +
                   "\n[R]\nHKLM,Software\\Test,Value,,text\n"));
  // Taken after the links are planted, because Tree counts links as files: it already holds
  // link.dll and out, and nothing may be added or lost.
  const std::vector<std::string> before = Machine::Tree(machine_.SystemDir());
  EXPECT_FALSE(Install("Go", SPINST_ALL, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  EXPECT_EQ(Machine::Tree(machine_.SystemDir()), before);
  // A write through link.dll would change these bytes while every file name stayed the same, so
  // the name lists alone would miss it.
  EXPECT_EQ(ReadFileBytes(machine_.Outside() + "/secret"), "secret");
  EXPECT_EQ(Machine::Tree(machine_.Outside()), std::vector<std::string>{"secret"});
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, "Software\\Test", "Value"), "<missing>");
}

// Each case must end in ERROR_INVALID_NAME. Even sub\x is refused, although it stays below the
// folder, so a target has to be a plain file name. SourceNameClimbing points at a file that
// exists: ..\outside\secret seen from the media is the secret itself, so a refusal cannot be
// mistaken for a missing source. The case names become part of the test names and must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Names, Escapes,
    testing::Values(EscapeCase{"ParentTarget", "..\\x,sub.dll", "sub.dll=1,sub", "Files=78000"},
                    EscapeCase{"ParentTargetSlash", "../x,good.dll", "", "Files=78000"},
                    EscapeCase{"AbsoluteTarget", "/tmp/x,good.dll", "", "Files=78000"},
                    EscapeCase{"BackslashAbsoluteTarget", "\\x,good.dll", "", "Files=78000"},
                    EscapeCase{"TargetInASubfolder", "sub\\x,good.dll", "", "Files=78000"},
                    EscapeCase{"DotDot", "..,good.dll", "", "Files=78000"},
                    EscapeCase{"LinkTargetPointingOut", "link.dll,good.dll", "", "Files=78000"},
                    EscapeCase{"DestinationSubfolderClimbing", "x.dll,good.dll", "", "Files=78000,..\\.."},
                    EscapeCase{"DestinationThroughALinkOut", "x.dll,good.dll", "", "Files=78000,out"},
                    EscapeCase{"SourceSubfolderClimbing", "x", "x=1,..\\..\\outside", "Files=78000"},
                    EscapeCase{"SourceAbsoluteSubfolder", "x", "x=1,/etc", "Files=78000"},
                    EscapeCase{"SourceNameClimbing", "x.dll,..\\outside\\secret", "", "Files=78000"},
                    EscapeCase{"SourceLinkPointingOut", "leak.dll", "", "Files=78000"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

class Registry : public InfInstall {};

TEST_F(Registry, AddRegWritesEachValueTypeAndDelRegRemoves) {
  {
    // The key gets a subkey, so the later DelReg of Software\Old has to remove a whole branch and
    // not just an empty key.
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Old\\Deep", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                             nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
  }
  // The flags field picks the stored type, as the checks below show: 0x10001 a number, 0x10000 a
  // list of strings, 1 bytes in hex, and an empty field plain text. Kept is written twice, and the
  // second line's flag 2 leaves the first text in place. The line with 0x10 makes a key without a
  // value.
  ASSERT_TRUE(Open(std::string(kVersion) +
                   "[Go]\nAddReg=Add\nDelReg=Del\n[Add]\n"
                   "HKLM,\"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Zentra Port\",Driver,,ztport.dll\n"
                   "HKLM,Software\\T,Count,0x10001,7\n"
                   "HKLM,Software\\T,List,0x10000,a,b\n"
                   "HKLM,Software\\T,Bytes,1,de,ad\n"
                   "HKLM,Software\\T,Kept,,first\nHKLM,Software\\T,Kept,2,second\n"
                   "HKLM,Software\\T,Path,,%11%\\ztport.dll\n"
                   "HKCU,Software\\OnlyKey,,0x10\n"
                   "[Del]\nHKLM,Software\\Old\n"));
  ASSERT_TRUE(Install("Go", SPINST_REGISTRY, 0)) << GetLastError();
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Zentra Port", "Driver"),
            "ztport.dll");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, "Software\\T", "Kept"), "first");
  // Open maps no id 11, yet %11% becomes the system directory; the backslash after it stays as the
  // INF wrote it.
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, "Software\\T", "Path"), machine_.SystemDir() + "\\ztport.dll");
  HKEY t = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\T", 0, KEY_READ, &t), ERROR_SUCCESS);
  DWORD type = 0, number = 0, size = sizeof number;
  EXPECT_EQ(RegQueryValueEx(t, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(number, 7u);
  char list[16] = {};
  // The query overwrites size with the length it found, so it is set back to the buffer's capacity
  // before each further call.
  size = sizeof list;
  EXPECT_EQ(RegQueryValueEx(t, "List", nullptr, &type, reinterpret_cast<BYTE*>(list), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_MULTI_SZ);
  // Two strings, each with its terminator, and one more to end the list: a, 0, b, 0, 0 makes 5
  // bytes. The length is passed because a string built from the bare literal would stop at the
  // first zero.
  EXPECT_EQ(std::string(list, size), std::string("a\0b\0\0", 5));
  BYTE bytes[4] = {};
  size = sizeof bytes;
  EXPECT_EQ(RegQueryValueEx(t, "Bytes", nullptr, &type, bytes, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  ASSERT_EQ(size, 2u);
  EXPECT_EQ(bytes[0], 0xDE);
  EXPECT_EQ(bytes[1], 0xAD);
  RegCloseKey(t);
  HKEY only = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\OnlyKey", 0, KEY_READ, &only), ERROR_SUCCESS);
  RegCloseKey(only);
  HKEY old = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Old", 0, KEY_READ, &old), ERROR_FILE_NOT_FOUND);
}

// HKR stands for a key the caller hands over, and the fixture's Install passes null for it, so the
// entry has no root to be written under.
TEST_F(Registry, HkrWithoutARelativeKeyIsRefused) {
  ASSERT_TRUE(Open(std::string(kVersion) + "[Go]\nAddReg=Add\n[Add]\nHKR,,Value,,x\n"));
  EXPECT_FALSE(Install("Go", SPINST_ALL, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, UpdateInisSetsAndRemovesEntriesOfWindowsDirectoryFiles) {
  // Seeds the entry that the INF is to remove, since the later check would prove nothing if OLD:
  // had never existed.
  ASSERT_TRUE(WriteProfileString("ports", "OLD:", ""));
  // The third field of an ini line is the entry to remove and the fourth the one to add, so the
  // first line swaps OLD: for NUL: in one step. An empty third field only adds.
  ASSERT_TRUE(Open(std::string(kVersion) +
                   "[Go]\nUpdateInis=Inis\n[Inis]\nwin.ini,ports,\"OLD:=\",\"NUL:=\"\n"
                   "zentra.ini,zentra,,\"Host=alpha\"\n"
                   "[Bad]\nUpdateInis=BadInis\n[BadInis]\n..\\evil.ini,s,,k=v\n"));
  ASSERT_TRUE(Install("Go", SPINST_INIFILES, 0)) << GetLastError();
  char value[64] = "unset";
  // The default tells an absent entry from an empty one: OLD: gives the default "gone" because it
  // was removed, while NUL: gives an empty text instead of "missing" because it exists without a
  // value.
  GetProfileString("ports", "OLD:", "gone", value, sizeof value);
  EXPECT_STREQ(value, "gone");
  GetProfileString("ports", "NUL:", "missing", value, sizeof value);
  EXPECT_STREQ(value, "");
  GetPrivateProfileString("zentra", "Host", "", value, sizeof value, "zentra.ini");
  EXPECT_STREQ(value, "alpha");
  // The ini name climbs out of its folder and is refused with the same error as the file names of
  // the Escapes cases.
  EXPECT_FALSE(Install("Bad", SPINST_INIFILES, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

// Entries of these two kinds don't fail the section; their text goes to the debug output.
// Capturing has to start before Install, and the text is taken before it stops.
TEST_F(Registry, OperationsWithoutEffectHereAreRecorded) {
  ASSERT_TRUE(Open(std::string(kVersion) + "[Go]\nLogConfig=LC\nIni2Reg=I2R\n"));
  DebugOutputStartCapture();
  EXPECT_TRUE(Install("Go", 31, SP_COPY_WARNIFSKIP));
  const std::string recorded = DebugOutputTakeCaptured();
  DebugOutputStopCapture();
  EXPECT_NE(recorded.find("LogConfig=LC"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("Ini2Reg=I2R"), std::string::npos) << recorded;
}

TEST(InfOpen, RefusesMissingFilesOtherStylesAndSignatures) {
  ScratchDir folder;
  // Starts at a value no expected result uses, so the 3 checked below must have been written by
  // the failing open: [Open without its bracket is the third line of bad.inf.
  UINT line = 99;
  EXPECT_EQ(SetupOpenInfFile(folder.PathOf("setup.inf").c_str(), nullptr, INF_STYLE_WIN4, &line),
            INVALID_HANDLE_VALUE_INF);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  WriteFileBytes(folder.PathOf("old.inf"), "[Version]\nSignature=$Windows 3.1$\n");
  EXPECT_EQ(SetupOpenInfFile(folder.PathOf("old.inf").c_str(), nullptr, INF_STYLE_WIN4, &line),
            INVALID_HANDLE_VALUE_INF);
  EXPECT_EQ(GetLastError(), ERROR_WRONG_INF_STYLE);
  WriteFileBytes(folder.PathOf("bad.inf"), "[Version]\nSignature=$Chicago$\n[Open\n");
  EXPECT_EQ(SetupOpenInfFile(folder.PathOf("bad.inf").c_str(), nullptr, INF_STYLE_WIN4, &line),
            INVALID_HANDLE_VALUE_INF);
  EXPECT_EQ(GetLastError(), ERROR_BAD_SECTION_NAME_LINE);
  EXPECT_EQ(line, 3u);
  WriteFileBytes(folder.PathOf("good.inf"), "[Version]\nSignature=$Chicago$\n");
  // The same file is refused in the old style and opened in the Windows 4 style just after, so the
  // style asked for decides and not the content.
  EXPECT_EQ(SetupOpenInfFile(folder.PathOf("good.inf").c_str(), nullptr, INF_STYLE_OLDNT, &line),
            INVALID_HANDLE_VALUE_INF);
  HINF inf = SetupOpenInfFile(folder.PathOf("good.inf").c_str(), nullptr, INF_STYLE_WIN4, &line);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE_INF);
  // A directory id needs an absolute folder. Id 12 is refused even with one, so the id is checked
  // as well as the path.
  EXPECT_FALSE(SetupSetDirectoryId(inf, 78000, "relative/folder"));
  EXPECT_FALSE(SetupSetDirectoryId(inf, 12, "/tmp"));
  SetupCloseInfFile(inf);
}

TEST(PromptReboot, AsksAndAnswersARestartRecommendedNotInProgress) {
  // This test has no fixture to tidy up for it, so records left by earlier tests are taken first;
  // otherwise the count of one below could include them.
  MessageBoxTakeRecords();
  MessageBoxScriptAnswers({IDYES});
  EXPECT_EQ(SetupPromptReboot(nullptr, nullptr, FALSE), SPFILEQ_REBOOT_RECOMMENDED);
  const std::vector<MessageBoxRecord> boxes = MessageBoxTakeRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].style & 0xF, MB_YESNO);
  // The second call passes a file queue that is not null and gets -1, the error answer, instead of
  // a set of restart flags.
  EXPECT_EQ(SetupPromptReboot(reinterpret_cast<HSPFILEQ>(1), nullptr, FALSE), -1);
}

}  // namespace
