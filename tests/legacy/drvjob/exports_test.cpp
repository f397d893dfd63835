// What the driver finds in the libraries: the exports by name, decorated
// name and ordinal, and the send record through pa_s_rec at the offsets
// the driver reads.
#include <gtest/gtest.h>

#include "tests/legacy/drvjob/driver_host.h"

namespace ztdrvtest {
namespace {

class ExportsTest : public DriverHost {
 protected:
  void SetUp() override {
    DriverHost::SetUp();
    Load(GetParam());
  }
  void* Library() { return DynamicLibraryOpen(GetParam().file); }
};

struct ExportCase {
  const char* name;
  const char* decorated;
  unsigned long ordinal;
  unsigned long older_ordinal;
};
const ExportCase kExports[] = {
    {"TransmissionDlg", "_TransmissionDlg@12", 2, 405}, {"SendTelex", "_SendTelex@8", 3, 402},
    {"StoreFaxPage", "_StoreFaxPage@16", 4, 404},       {"SendFaxDoc", "_SendFaxDoc@0", 5, 401},
    {"DeleteFaxDoc", "_DeleteFaxDoc@0", 6, 400},        {"SetFaxMergeData", "_SetFaxMergeData@8", 7, 403},
};

TEST_P(ExportsTest, EachExportIsFoundByNameAndOrdinalTheOlderBuildAlsoByItsDecoratedName) {
  void* library = Library();
  ASSERT_NE(library, nullptr);
  for (const ExportCase& e : kExports) {
    SCOPED_TRACE(e.name);
    void* by_name = DynamicLibraryExport(library, e.name);
    ASSERT_NE(by_name, nullptr);
    const unsigned long ordinal = build().decorated ? e.older_ordinal : e.ordinal;
    EXPECT_EQ(DynamicLibraryExportByOrdinal(library, ordinal), by_name);
    EXPECT_EQ(DynamicLibraryExport(library, e.decorated), build().decorated ? by_name : nullptr);
  }
  EXPECT_EQ(DynamicLibraryExportByOrdinal(library, 200) != nullptr, build().decorated) << "WEP";
  EXPECT_EQ(DynamicLibraryExportByOrdinal(library, 1), nullptr);
  DynamicLibraryClose(library);
}

// Offsets and widths the driver reads the send record with, each filled
// through the exports.
struct FieldCase {
  const char* field;
  std::size_t offset;
  long expected;
};
const FieldCase kFields[] = {{"priority", 16, 32767}, {"nettype", 142, 2},   {"sendtime", 64, 0},
                             {"night", 68, 1},        {"retries", 86, 9},    {"resolution", 144, 2}};

TEST_P(ExportsTest, TheSendRecordHasEachFieldAtItsOffset) {
  OpenJob(0);
  ASSERT_EQ(SetFaxMergeData("#PRIORITY 100##SENDTIME DELAYED##RETRIES 9##RESOLUTION NORMAL##TITLE Rechnung 12#"),
            0);
  for (const FieldCase& f : kFields) {
    SCOPED_TRACE(f.field);
    const bool is_short = f.offset == 16 || f.offset == 86 || f.offset == 142;
    EXPECT_EQ(is_short ? Field<short>(f.offset) : Field<int32_t>(f.offset), f.expected);
  }
  EXPECT_EQ(TextField(4, 11), kUser);
  EXPECT_EQ(TextField(26, 31), "Rechnung 12");
  EXPECT_EQ(Field<int32_t>(0), 0) << "no document yet";
}

// The older build writes its lines through the class library's trace and
// none to the debug output; zntdrv32 writes them unless its Level is 0.
TEST_P(ExportsTest, DebugLinesFollowTheLevelOrGoToTheTrace) {
  // The trace reads its settings with its first line, at the load.
  Unload();
  Setting("Trace", "1");
  Setting("Tracefile", windir_.File("trace.log"));
  Load(GetParam());
  Debug().clear();
  ASSERT_EQ(SetFaxMergeData("#TITLE eins#"), 0);
  if (build().decorated) {
    EXPECT_EQ(Debug(), "");
    EXPECT_NE(windir_.Read("trace.log").find("SetFaxMergeData - comment - <eins>"), std::string::npos);
    return;
  }
  EXPECT_NE(Debug().find("zntdrv32: SetFaxMergeData - comment - <eins>\n"), std::string::npos) << Debug();
  Setting("Level", "0", "Debug", "zntdrv32.ini");
  Debug().clear();
  ASSERT_EQ(SetFaxMergeData("#TITLE zwei#"), 0);
  EXPECT_EQ(Debug(), "");
  Setting("Level", "2", "Debug", "zntdrv32.ini");
  ASSERT_EQ(SetFaxMergeData("#TITLE drei#"), 0);
  EXPECT_NE(Debug().find("comment - <drei>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Builds, ExportsTest, ::testing::Values(kZntdrv32, kZtdrvw32),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ztdrvtest
