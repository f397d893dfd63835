// The system facts the setups ask: version, processor, 32/64-bit, error
// texts and the console.
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/console.h"
#include "platform/base/error_text.h"
#include "platform/base/system_info.h"
#include "tests/platform/base/forked.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"

namespace {

struct VersionCase {
  const char* setting;
  DWORD platform;
  DWORD major;
  DWORD minor;
};

class VersionRecord : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionRecord, IsTheOneTheEnvironmentNames) {
  ScopedEnv version("ZT_WINVER", GetParam().setting);
  OSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionEx(&info)) << GetLastError();
  EXPECT_EQ(info.dwPlatformId, GetParam().platform);
  EXPECT_EQ(info.dwMajorVersion, GetParam().major);
  EXPECT_EQ(info.dwMinorVersion, GetParam().minor);
}

INSTANTIATE_TEST_SUITE_P(Systems, VersionRecord,
                         testing::Values(VersionCase{"95", VER_PLATFORM_WIN32_WINDOWS, 4, 0},
                                         VersionCase{"98", VER_PLATFORM_WIN32_WINDOWS, 4, 10},
                                         VersionCase{"Win32s", VER_PLATFORM_WIN32s, 3, 10},
                                         VersionCase{"NT 3.51", VER_PLATFORM_WIN32_NT, 3, 51},
                                         VersionCase{"NT 4.0", VER_PLATFORM_WIN32_NT, 4, 0},
                                         VersionCase{"NT 5.0", VER_PLATFORM_WIN32_NT, 5, 0},
                                         VersionCase{"NT 6.1", VER_PLATFORM_WIN32_NT, 6, 1},
                                         VersionCase{nullptr, VER_PLATFORM_WIN32_NT, 5, 1}));

TEST(VersionRecordRefuses, ANameOfNoSystemAndAWrongRecordSize) {
  OSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  {
    ScopedEnv version("ZT_WINVER", "Windows 2000");
    EXPECT_FALSE(GetVersionEx(&info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  info.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionEx(&info));
  EXPECT_FALSE(GetVersionEx(nullptr));
}

struct MachineCase {
  const char* arch;
  const char* wow64;
  WORD architecture;
  BOOL is_wow64;
};

class Machine : public testing::TestWithParam<MachineCase> {};

TEST_P(Machine, AnswersAsTheEnvironmentSets) {
  ScopedEnv arch("ZT_ARCH", GetParam().arch);
  ScopedEnv wow64("ZT_WOW64", GetParam().wow64);
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  EXPECT_EQ(info.wProcessorArchitecture, GetParam().architecture);
  EXPECT_GT(info.dwPageSize, 0u);
  BOOL answer = 2;
  ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &answer));
  EXPECT_EQ(answer, GetParam().is_wow64);
}

INSTANTIATE_TEST_SUITE_P(Settings, Machine,
                         testing::Values(MachineCase{"x86", nullptr, PROCESSOR_ARCHITECTURE_INTEL, FALSE},
                                         MachineCase{"amd64", "1", PROCESSOR_ARCHITECTURE_AMD64, TRUE},
                                         MachineCase{"amd64", "0", PROCESSOR_ARCHITECTURE_AMD64, FALSE},
                                         MachineCase{"ia64", nullptr, PROCESSOR_ARCHITECTURE_IA64, FALSE},
                                         MachineCase{"sparc", nullptr, PROCESSOR_ARCHITECTURE_UNKNOWN, FALSE}));

TEST(Machine, IsItsOwnWithoutASetting) {
  ScopedEnv arch("ZT_ARCH", nullptr);
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
#if defined(__x86_64__)
  EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
#endif
}

class BinaryType : public ScratchFolder {};

TEST_F(BinaryType, IsTheFilesElfClass) {
  DWORD type = 99;
  ASSERT_TRUE(GetBinaryType("/proc/self/exe", &type));
  EXPECT_EQ(type, sizeof(void*) == 8 ? SCS_64BIT_BINARY : SCS_32BIT_BINARY);

  std::string header(EI_NIDENT, '\0');
  memcpy(header.data(), ELFMAG, SELFMAG);
  header[EI_CLASS] = ELFCLASS32;
  ASSERT_TRUE(GetBinaryType(Write("outlook32.exe", header).c_str(), &type));
  EXPECT_EQ(type, SCS_32BIT_BINARY);
  header[EI_CLASS] = ELFCLASS64;
  ASSERT_TRUE(GetBinaryType(Write("outlook64.exe", header).c_str(), &type));
  EXPECT_EQ(type, SCS_64BIT_BINARY);

  EXPECT_FALSE(GetBinaryType(Write("text.exe", "#!/bin/sh\necho hello\n").c_str(), &type));
  EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
  EXPECT_FALSE(GetBinaryType(PathOf("missing.exe").c_str(), &type));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(ErrorTexts, EndLikeTheSystemsAndTellMissingCodes) {
  char text[256];
  const DWORD length =
      FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_DLL_NOT_FOUND, 0, text,
                    sizeof text, nullptr);
  EXPECT_EQ(std::string(text), "One of the library files needed to run this application cannot be found.\r\n");
  EXPECT_EQ(length, strlen(text));
  EXPECT_STRNE(ErrorText(ERROR_DEPENDENT_SERVICES_RUNNING), "");
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x1234567, 0, text, sizeof text, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, text, 5, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// In a child whose standard output is what the case says.
int AttachWithOutput(int output) {
  if (dup2(output, STDOUT_FILENO) < 0) return 90;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return static_cast<int>(GetLastError() & 0x7F);
  if (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() != ERROR_ACCESS_DENIED) return 91;
  return 0;
}

TEST(Console, IsThePipeOrTerminalTheProgramWasStartedFrom) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(Reaped(Forked([&] { return AttachWithOutput(ends[1]); })), 0);
  close(ends[0]);
  close(ends[1]);
  const int null = open("/dev/null", O_WRONLY);
  ASSERT_GE(null, 0);
  EXPECT_EQ(Reaped(Forked([&] { return AttachWithOutput(null); })), static_cast<int>(ERROR_INVALID_HANDLE));
  close(null);
  EXPECT_FALSE(AttachConsole(1234));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
