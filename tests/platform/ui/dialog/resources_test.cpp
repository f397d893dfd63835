// Resource scripts, their compiled form, module handles and language
// resource libraries.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/dialog/modules.h"
#include "platform/ui/resources/resource_file.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::ui {
namespace {

using res::ParseResources;
using res::ResourceFile;

// Comparing the compiled text of both passes checks the round trip without listing fields:
// whatever the writer puts out must survive being read and written again.
TEST(ResourceScript, ReadsEveryKindAndCompilesToTheSameResources) {
  // In a raw string the backslash sequences reach the parser as two characters, so the parser
  // itself has to decode the quote, the tab and the line break.
  const char* script = R"(
dialog 7 1 2 100 50 caption "Tit\"el" font 10 "Arial" child
  push 1 "OK" 5 5 40 14
  control "MyClass" 9 "" 0 0 10 10 group
end
menu 3
  popup "&A"
    item 10 "&Eins\tCtrl+E" checked
    separator
    popup "Mehr"
      item 11 "Zwei" grayed
    end
  end
end
accelerators 3
  E 10 ctrl shift
  F12 11 alt
end
strings
  5 "line\none"
end
)";
  ResourceFile file;
  std::string error;
  ASSERT_TRUE(ParseResources(script, file, error)) << error;
  const res::DialogTemplate& dialog = file.dialogs.at(7);
  EXPECT_EQ(dialog.caption, "Tit\"el");
  EXPECT_EQ(dialog.font_size, 10);
  EXPECT_TRUE(dialog.Has("child"));
  ASSERT_EQ(dialog.controls.size(), 2u);
  EXPECT_EQ(dialog.controls[1].window_class, "MyClass");
  EXPECT_TRUE(dialog.controls[1].Has("group"));
  // The menu and the accelerator table both use id 3, which works because each kind has its own
  // map.
  const auto& popup = file.menus.at(3).items.at(0);
  EXPECT_EQ(popup.items.at(0).text, "&Eins\tCtrl+E");
  EXPECT_TRUE(popup.items.at(0).checked);
  EXPECT_TRUE(popup.items.at(1).separator);
  EXPECT_TRUE(popup.items.at(2).items.at(0).grayed);
  const auto& keys = file.accelerators.at(3).keys;
  EXPECT_EQ(keys.at(0).key, 'E');
  EXPECT_TRUE(keys.at(0).ctrl && keys.at(0).shift && !keys.at(0).alt);
  // 0x7B is the virtual key code of F12; a letter key such as E is stored as its character.
  EXPECT_EQ(keys.at(1).key, 0x7B);
  EXPECT_EQ(file.strings.at(5), "line\none");

  const std::string compiled = res::WriteResources(file);
  EXPECT_TRUE(res::IsCompiledResources(compiled));
  ResourceFile again;
  // The compiled form goes through the same ParseResources as a script.
  ASSERT_TRUE(ParseResources(compiled, again, error)) << error;
  EXPECT_EQ(res::WriteResources(again), compiled);
}

TEST(ResourceScript, RefusesBadScriptsWithTheLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"dialog 1 0 0 10\nend", "line 1: dialog: id, x, y, width, height expected"},
      {"strings\n  1 \"a\"\n", "line 3: \"end\" missing"},
      {"strings\n 1 \"a\n", "line 2: unterminated text"},
      {"strings\n 1 \"a\"\n 1 \"b\"\nend", "line 3: string 1 twice"},
      {"dialog 1 0 0 10 10\n  knob 3 \"\" 0 0 1 1\nend", "line 2: unknown control kind \"knob\""},
      {"icon 5 \"x.ico\"", "line 1: a file name is not allowed here"},
      {"icon 5 data \"abc\"", "line 1: bad data of icon"},
      {"end", "line 1: \"end\" without a block"},
      {"menu 70000\nend", "line 1: an id 0 to 65535 expected"},
      {"accelerators 1\n  F99 3\nend", "line 2: accelerator: key and id expected"},
  };
  for (const Case& c : cases) {
    ResourceFile file;
    std::string error;
    // No reader is passed, which is why the icon case with a file name is refused.
    EXPECT_FALSE(ParseResources(c.script, file, error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

TEST(ResourceScript, FilesOfTheScriptAreEmbedded) {
  ResourceFile file;
  std::string error;
  const auto reader = [](const std::string& name, std::string& bytes) {
    if (name != "a.ico") return false;
    // The length is given because the first byte is zero; built from the bare literal, the string
    // would be empty.
    bytes = std::string("\x00\x01\xff", 3);
    return true;
  };
  ASSERT_TRUE(ParseResources("icon 5 \"a.ico\"\n", file, error, reader)) << error;
  ResourceFile compiled;
  // Read back without a reader: the bytes now travel inside the compiled text, so no file is
  // needed.
  ASSERT_TRUE(ParseResources(res::WriteResources(file), compiled, error)) << error;
  EXPECT_EQ(compiled.files.at({res::FileKind::Icon, 5}), std::string("\x00\x01\xff", 3));
  EXPECT_FALSE(ParseResources("icon 6 \"b.ico\"\n", file, error, reader));
  EXPECT_EQ(error, "line 1: cannot read \"b.ico\"");
}

class ModulesTest : public ::testing::Test {
 protected:
  // The current resource handle and the library folder outlive a test, so both are put back for
  // the next one.
  void TearDown() override {
    AfxSetResourceHandle(AfxGetInstanceHandle());
    SetLibraryFolder({});
  }
};

TEST_F(ModulesTest, StringsComeOnlyFromTheModuleAsked) {
  char buffer[64];
  // A null module means the current resource handle, at this point the program. The result counts
  // characters without the terminator.
  EXPECT_EQ(LoadString(nullptr, 2001, buffer, sizeof buffer), 13);
  EXPECT_STREQ(buffer, "Ohne Funktion");
  HINSTANCE library = LoadLibrary("zentenu.dll");
  ASSERT_NE(library, nullptr);
  // From here a null module means the library.
  AfxSetResourceHandle(library);
  EXPECT_EQ(LoadString(nullptr, 1470, buffer, sizeof buffer), 25);
  EXPECT_STREQ(buffer, "Cannot load resource DLL!");
  // A string the library lacks is not taken from the program.
  EXPECT_EQ(LoadString(nullptr, 2001, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(LoadResourceString(2001), "");
  EXPECT_EQ(LoadString(AfxGetInstanceHandle(), 2001, buffer, sizeof buffer), 13);
  // Cut within the buffer, terminated.
  EXPECT_EQ(LoadString(library, 1470, buffer, 7), 6);
  EXPECT_STREQ(buffer, "Cannot");
  // One load, so one free unloads it. After that the handle is stale, and both loading a string
  // from it and freeing it again fail. The program's own handle cannot be freed at all.
  EXPECT_TRUE(FreeLibrary(library));
  // The last load gone, the program's resources are current again.
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
  EXPECT_EQ(LoadString(library, 1470, buffer, sizeof buffer), 0);
  EXPECT_FALSE(FreeLibrary(library));
  EXPECT_FALSE(FreeLibrary(AfxGetInstanceHandle()));
}

// Both loads share one handle with a count of two, so the resources survive the first FreeLibrary
// and go with the second.
TEST_F(ModulesTest, LoadsCountAndTheNameMatchesWithoutCase) {
  HINSTANCE first = LoadLibrary("zentenu.dll");
  HINSTANCE second = LoadLibrary("ZENTENU.DLL");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_NE(ModuleResources(first), nullptr);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(ModuleResources(first), nullptr);
}

TEST_F(ModulesTest, ALibraryNameFromOutsideCannotReachElsewhere) {
  ScratchDir folder("zt_modules");
  std::filesystem::create_directories(folder.path() / "sub");
  const std::string compiled = "zentra-resources 1\nstrings\n  1 \"x\"\nend\n";
  // The file in the subfolder has valid contents, so its refusal must come from the path in the
  // name.
  WriteFileBytes(folder.PathOf("sub/lang.dll"), compiled);
  // The literal is split because a hex escape takes in all hex digits that follow, and the E would
  // become part of it.
  WriteFileBytes(folder.PathOf("code.dll"), "\x7f" "ELF not resources");
  WriteFileBytes(folder.PathOf("lang.dll"), compiled);
  SetLibraryFolder(folder.path().string());
  for (const char* name : {"sub/lang.dll", "sub\\lang.dll", "../lang.dll", "/etc/passwd", "", "..", "missing.dll",
                           "code.dll", "sub"})
    EXPECT_EQ(LoadLibrary(name), nullptr) << name;
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  // The counterpart to the refusals: with the same folder and contents a plain file name loads.
  HINSTANCE good = LoadLibrary("lang.dll");
  EXPECT_NE(good, nullptr);
  FreeLibrary(good);
}

}  // namespace
}  // namespace zt::ui
