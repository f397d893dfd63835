/*
 * Drives the registry calls within one process and compares what they return with the text of the
 * per-root files behind them. Most tests create a key through the fixture, set values on it, and
 * then read back through the API, through the folder's raw file access, or both. Some go the other
 * way and plant a file first, to check how existing, uncounted or damaged content is taken up. The
 * generation number in a file's first line serves as a write counter, which is how the batch test
 * proves that many changes led to a single write.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "tests/platform/registry/registry_folder.h"

namespace {

// GoogleTest builds a new fixture object for each test, so each starts with an empty folder_ and
// no keys left over from another test.
class RegistryTest : public ::testing::Test {
 protected:
  // The returned handle belongs to the caller, who closes it with RegCloseKey. A failure is
  // recorded without stopping the test, and k is returned as the call left it.
  HKEY Create(HKEY root, const char* path) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS)
        << path;
    return k;
  }
  // The stored size counts the terminator: "120" goes in as 4 bytes. A null or empty name means
  // the key's default value.
  void SetText(HKEY k, const char* name, const char* text) {
    EXPECT_EQ(RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                            static_cast<DWORD>(std::strlen(text) + 1)),
              ERROR_SUCCESS);
  }
  // The buffer is zeroed first, so a value stored without its terminator still ends properly as
  // long as it is shorter than 256 bytes.
  std::string GetText(HKEY k, const char* name) {
    char buf[256] = {};
    DWORD size = sizeof buf, type = 0;
    EXPECT_EQ(RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    return buf;
  }

  zt::testing::RegistryFolder folder_;
};

// The three lookups are peeled off in order: the variable that names the folder itself, then
// XDG_CONFIG_HOME, then HOME with .config added. Each step needs the variable before it to be
// unset, or that one would still win.
TEST_F(RegistryTest, FolderFollowsTheEnvironmentThenXdg) {
  EXPECT_EQ(zt::registry::StoreFolder(), folder_.Path());
  unsetenv("ZT_REGISTRY_DIR");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // The text is copied because the pointer from getenv may no longer be valid once setenv or
  // unsetenv has changed that variable.
  std::string savedXdg = xdg ? xdg : "";
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-here", 1);
  EXPECT_EQ(zt::registry::StoreFolder(), "/tmp/xdg-here/zentra/registry");
  unsetenv("XDG_CONFIG_HOME");
  // Makes sure HOME has a value, since the next line builds a std::string from getenv and must not
  // be given null.
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  EXPECT_EQ(zt::registry::StoreFolder(), std::string(std::getenv("HOME")) + "/.config/zentra/registry");
  if (xdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  // Points the store back at the fixture's folder, which the lines above had switched away from.
  setenv("ZT_REGISTRY_DIR", folder_.Path().c_str(), 1);
}

TEST_F(RegistryTest, CreatedKeysAndValuesReachTheRootsFile) {
  DWORD disposition = 0;
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Velmora\\Title\\MainForm", 0, nullptr, 0,
                           KEY_WRITE, nullptr, &k, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  SetText(k, "Left", "120");
  // A REG_DWORD is passed as its four raw bytes and appears in the file as eight hex digits, so 7
  // becomes dword:00000007.
  DWORD n = 7;
  ASSERT_EQ(RegSetValueEx(k, "Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&n), 4), ERROR_SUCCESS);
  RegCloseKey(k);

  std::string file = folder_.Read("HKEY_CURRENT_USER");
  EXPECT_NE(file.find("[Software\\Velmora\\Title\\MainForm]\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\"Left\"=\"120\"\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\"Count\"=dword:00000007\n"), std::string::npos) << file;
  // Each root has a file of its own, so a change under one leaves nothing in another's.
  EXPECT_TRUE(folder_.Read("HKEY_CLASSES_ROOT").empty());

  // This shorter path was never created by itself. It came into being as a parent of MainForm, and
  // the different letter case must still find it rather than add a second key.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "software\\VELMORA", 0, nullptr, 0, KEY_WRITE,
                           nullptr, &k, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(k);
}

// The value is written under a null name and read under an empty one. Both mean the default value,
// so the text must come back either way.
TEST_F(RegistryTest, ReadsWhatWasWrittenWithoutRegardToCase) {
  HKEY k = Create(HKEY_CLASSES_ROOT, "Zentra.Administrator\\CLSID");
  SetText(k, nullptr, "{08A88464-E4B4-11D1-9275-00609786487D}");
  RegCloseKey(k);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "ZENTRA.ADMINISTRATOR\\clsid", 0, KEY_READ, &k),
            ERROR_SUCCESS);
  EXPECT_EQ(GetText(k, ""), "{08A88464-E4B4-11D1-9275-00609786487D}");
  RegCloseKey(k);
}

// One handle stays open across both writes. The second read must return the new text, so a handle
// may not hold on to the values it saw when it was opened.
TEST_F(RegistryTest, SeesChangesMadeToTheFileByOthers) {
  folder_.Write("HKEY_LOCAL_MACHINE", "[Software\\Vendor]\n\"DisplayName\"=\"zentra one\"\n");
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Vendor", 0, KEY_READ, &k), ERROR_SUCCESS);
  EXPECT_EQ(GetText(k, "DisplayName"), "zentra one");
  // The new text has 11 characters against 10 before, so the file changes in size too. Rewrites of
  // equal size are left to the process tests.
  folder_.Write("HKEY_LOCAL_MACHINE", "[Software\\Vendor]\n\"DisplayName\"=\"other name!\"\n");
  EXPECT_EQ(GetText(k, "DisplayName"), "other name!");
  RegCloseKey(k);
}

TEST_F(RegistryTest, QueryReportsSizesAndShortBuffers) {
  HKEY k = Create(HKEY_CURRENT_USER, "Sizes");
  SetText(k, "v", "12345");
  DWORD type = 0, size = 0;
  // A null buffer with a size pointer asks for the size alone and succeeds. The answer is 6: five
  // characters and the terminator.
  EXPECT_EQ(RegQueryValueEx(k, "v", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(type, REG_SZ);
  BYTE small[3];
  size = sizeof small;
  // Three bytes cannot hold the value, so the call fails but still reports the 6 it needs, which
  // lets a caller allocate and try again.
  EXPECT_EQ(RegQueryValueEx(k, "v", nullptr, &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  // A buffer without a size pointer is refused, because the call could not know how much it may
  // write.
  EXPECT_EQ(RegQueryValueEx(k, "v", nullptr, &type, small, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(k, "missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
}

// A value read by its key's path in one call: its types taken, its size
// asked and a short buffer, strings ended with a NUL, and the failures.
TEST_F(RegistryTest, GetValueReadsAValueBelowAKeyInOneCall) {
  HKEY k = Create(HKEY_CURRENT_USER, "Get\\Below");
  SetText(k, nullptr, "default");
  SetText(k, "text", "12345");
  const BYTE bare[] = {'a', 'b', 'c'};  // a string stored without its NUL
  ASSERT_EQ(RegSetValueEx(k, "bare", 0, REG_SZ, bare, sizeof bare), ERROR_SUCCESS);
  const DWORD number = 7;
  ASSERT_EQ(RegSetValueEx(k, "number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
            ERROR_SUCCESS);
  // The 7 bytes are the six characters of %HOME% and the literal's own terminator.
  ASSERT_EQ(RegSetValueEx(k, "expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("%HOME%"), 7), ERROR_SUCCESS);
  // Each row is one call and its expected outcome. The "bare" rows show the added terminator:
  // three bytes are stored, four are reported, and a buffer of three is too short. An expandable
  // string is accepted only together with RRF_NOEXPAND; without it the call is refused, even under
  // RRF_RT_ANY. Flags of 0 allow no type at all and are refused as well.
  const struct {
    HKEY key;
    const char* sub;
    const char* name;
    DWORD flags;
    DWORD buffer;  // bytes offered; 0: the size alone is asked
    LONG rc;
    // Stays 0, its starting value, when the call fails for a reason other than a short buffer.
    DWORD type;
    // After a success or a short buffer this is the size the value needs. After the other failures
    // it is still the 64 passed in, so the call must leave it alone.
    DWORD size;
    const char* text;
  } cases[] = {
      {HKEY_CURRENT_USER, "Get\\Below", nullptr, RRF_RT_REG_SZ, 64, ERROR_SUCCESS, REG_SZ, 8, "default"},
      {HKEY_CURRENT_USER, "get\\below", "TEXT", RRF_RT_ANY, 64, ERROR_SUCCESS, REG_SZ, 6, "12345"},
      {k, nullptr, "text", RRF_RT_REG_SZ, 64, ERROR_SUCCESS, REG_SZ, 6, "12345"},
      {k, "", "text", RRF_RT_REG_SZ, 0, ERROR_SUCCESS, REG_SZ, 6, nullptr},
      {k, nullptr, "text", RRF_RT_REG_SZ, 3, ERROR_MORE_DATA, REG_SZ, 6, nullptr},
      {k, nullptr, "bare", RRF_RT_REG_SZ, 64, ERROR_SUCCESS, REG_SZ, 4, "abc"},
      {k, nullptr, "bare", RRF_RT_REG_SZ, 3, ERROR_MORE_DATA, REG_SZ, 4, nullptr},
      {k, nullptr, "number", RRF_RT_REG_DWORD, 64, ERROR_SUCCESS, REG_DWORD, 4, nullptr},
      {k, nullptr, "number", RRF_RT_REG_SZ | RRF_RT_REG_BINARY, 64, ERROR_UNSUPPORTED_TYPE, 0, 64, nullptr},
      {k, nullptr, "expand", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, 64, ERROR_SUCCESS, REG_EXPAND_SZ, 7, "%HOME%"},
      {k, nullptr, "expand", RRF_RT_REG_EXPAND_SZ, 64, ERROR_INVALID_PARAMETER, 0, 64, nullptr},
      {k, nullptr, "expand", RRF_RT_ANY, 64, ERROR_INVALID_PARAMETER, 0, 64, nullptr},
      {k, nullptr, "text", 0, 64, ERROR_INVALID_PARAMETER, 0, 64, nullptr},
      {k, nullptr, "missing", RRF_RT_ANY, 64, ERROR_FILE_NOT_FOUND, 0, 64, nullptr},
      {HKEY_CURRENT_USER, "Get\\Nowhere", nullptr, RRF_RT_ANY, 64, ERROR_FILE_NOT_FOUND, 0, 64, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sub ? c.sub : "<key>") + " / " + (c.name ? c.name : "<default>"));
    char buf[64] = {};
    // A size-only row also starts at 64, so its expected 6 proves that the call stored the answer.
    DWORD type = 0, size = c.buffer ? c.buffer : 64;
    EXPECT_EQ(RegGetValue(c.key, c.sub, c.name, c.flags, &type, c.buffer ? buf : nullptr, &size), c.rc);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.size);
    // Rows without a text make no claim about what the buffer holds.
    if (c.text) {
      EXPECT_STREQ(buf, c.text);
    }
  }
  // With no outputs at all the call is a plain check that the value exists with an allowed type.
  EXPECT_EQ(RegGetValue(k, nullptr, "text", RRF_RT_ANY, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  char buf[8];
  EXPECT_EQ(RegGetValue(k, nullptr, "text", RRF_RT_ANY, nullptr, buf, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(k);
}

TEST_F(RegistryTest, OpeningMissingKeysAndBadHandlesFailsCleanly) {
  // Starts as a non-null value so that the check below shows the failed open setting it to null.
  HKEY k = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "No\\Such\\Key", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(k, nullptr);
  // An arbitrary number that is neither a predefined root nor a handle from an earlier open.
  HKEY bogus = reinterpret_cast<HKEY>(0x1234);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(bogus, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);
  HKEY real = Create(HKEY_CURRENT_USER, "Closed");
  EXPECT_EQ(RegCloseKey(real), ERROR_SUCCESS);
  // Closing ends the handle's validity at once, so a second close is an error. A predefined root
  // is different: closing it succeeds.
  EXPECT_EQ(RegCloseKey(real), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  // A single path component of 300 characters is too long for a key name and must be refused as a
  // parameter error.
  std::string tooLong(300, 'x');
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, tooLong.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                           &k, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, DeletesKeysValuesAndTrees) {
  HKEY k = Create(HKEY_CLASSES_ROOT, "CLSID\\{A}\\InprocServer32");
  SetText(k, "ThreadingModel", "both");
  EXPECT_EQ(RegDeleteValue(k, "ThreadingModel"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(k, "ThreadingModel"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);

  // A key that still has a subkey cannot be deleted this way. The child has to go first, after
  // which the same call on the parent succeeds.
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}\\InprocServer32"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_FILE_NOT_FOUND);

  // This handle stays open while the tree above it is deleted, to see what becomes of it.
  HKEY held = Create(HKEY_CLASSES_ROOT, "Tree\\Deep\\Deeper");
  SetText(held, "v", "1");
  EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "Tree"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Tree", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  // A handle to a deleted key answers, but finds nothing.
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(held, "v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueEx(held, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2),
            ERROR_KEY_DELETED);
  RegCloseKey(held);
}

TEST_F(RegistryTest, EnumeratesSubkeysAndValuesInNameOrder) {
  HKEY k = Create(HKEY_CURRENT_USER, "Enum");
  // Created out of order, so the sorted result below cannot come from the order of creation.
  for (const char* sub : {"beta", "Alpha", "gamma"}) RegCloseKey(Create(k, sub));
  SetText(k, "z", "1");
  SetText(k, "", "default");
  std::vector<std::string> names;
  char name[64];
  // The index runs until the call reports no more items. chars is set again on each pass because
  // the call replaces the capacity with the length of the name.
  for (DWORD i = 0;; ++i) {
    DWORD chars = sizeof name;
    LONG rc = RegEnumKeyEx(k, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_EQ(chars, std::strlen(name));
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  DWORD chars = 3;
  EXPECT_EQ(RegEnumKeyEx(k, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  // The longest subkey name is counted without its terminator: "Alpha" and "gamma" both give 5.
  // The two values are "z" and the default one.
  DWORD subKeys = 0, values = 0, longest = 0;
  EXPECT_EQ(RegQueryInfoKey(k, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, &values,
                            nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(longest, 5u);

  chars = sizeof name;
  DWORD type = 0;
  BYTE data[16];
  DWORD size = sizeof data;
  // The default value has an empty name and so sorts before "z", although it was set later. With
  // two values, index 2 is already past the end.
  ASSERT_EQ(RegEnumValue(k, 0, name, &chars, nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(reinterpret_cast<char*>(data), "default");
  chars = sizeof name;
  EXPECT_EQ(RegEnumValue(k, 2, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(k);
}

TEST_F(RegistryTest, OlderFormsWorkOnDefaultValues) {
  // The length 2 leaves out the terminator, yet the query below reports 3, so the text is ended
  // and counted as a string all the same. The call also creates the missing keys of the path.
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\Velmora\\T\\S\\K", REG_SZ, "42", 2),
            ERROR_SUCCESS);
  char buf[200];
  LONG size = sizeof buf;
  ASSERT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\Velmora\\T\\S\\K", buf, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buf, "42");
  EXPECT_EQ(size, 3);
  // A key without a default value reads as the empty text.
  size = sizeof buf;
  ASSERT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\Velmora", buf, &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "");
  size = sizeof buf;
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\Nothing", buf, &size), ERROR_FILE_NOT_FOUND);
  // The older call accepts REG_SZ and refuses a number type.
  EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, "X", REG_DWORD, "1", 1), ERROR_INVALID_PARAMETER);
}

// The count has two meanings here. Going in, it is the buffer's capacity with the terminator;
// coming back from a success, it is the length without it. For "Alpha" a capacity of 5 fails and
// reports 6, while 6 succeeds and reports 5.
TEST_F(RegistryTest, NameBufferMustHoldTheTerminatorToo) {
  HKEY k = Create(HKEY_CURRENT_USER, "Exact");
  RegCloseKey(Create(k, "Alpha"));
  SetText(k, "Gamma", "1");
  char name[16];
  // The filler makes a stray write visible: name[5] must still be 'x' after the call that was
  // offered five characters.
  std::memset(name, 'x', sizeof name);
  DWORD chars = 5;  // the name's characters, no room for its terminator
  EXPECT_EQ(RegEnumKeyEx(k, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(chars, 6u);
  EXPECT_EQ(name[5], 'x') << "nothing written past the buffer";
  chars = 6;
  EXPECT_EQ(RegEnumKeyEx(k, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Alpha");
  EXPECT_EQ(chars, 5u);
  chars = 5;
  EXPECT_EQ(RegEnumValue(k, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  chars = 6;
  EXPECT_EQ(RegEnumValue(k, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Gamma");
  RegCloseKey(k);
}

TEST_F(RegistryTest, OlderQueryEndsAStoredTextAtItsFirstNulOrItsLastByte) {
  // The strings are built with explicit lengths, since a plain literal would stop at the inner
  // NUL. For "ab\0cd" the query returns "ab" and a size of 3, not the 5 bytes stored.
  const struct {
    const char* what;
    std::string stored;  // the bytes of the default value
    const char* text;
  } cases[] = {
      {"no final terminator", std::string("abc", 3), "abc"},
      {"an inner terminator and none at the end", std::string("ab\0cd", 5), "ab"},
      {"terminated", std::string("abc\0", 4), "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HKEY k = Create(HKEY_CURRENT_USER, "Older\\Text");
    ASSERT_EQ(RegSetValueEx(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(c.stored.data()),
                            static_cast<DWORD>(c.stored.size())),
              ERROR_SUCCESS);
    RegCloseKey(k);
    char buf[16];
    // With the buffer full of 'x', a terminator the call failed to write would make the comparison
    // below fail.
    std::memset(buf, 'x', sizeof buf);
    LONG size = sizeof buf;
    ASSERT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Older\\Text", buf, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, c.text);
    EXPECT_EQ(size, static_cast<LONG>(std::strlen(c.text) + 1));
    // A buffer of the text alone has no room for the terminator.
    size = static_cast<LONG>(std::strlen(c.text));
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Older\\Text", buf, &size), ERROR_MORE_DATA);
  }
}

// A first line without a number counts as generation 0, so the first change writes 1 and the next
// one 2. Create finds the key already there and must not use up a number itself.
TEST_F(RegistryTest, AFileWithoutAGenerationIsReadAndCountedFromItsFirstChange) {
  folder_.Write("HKEY_CURRENT_USER", "; registry store\n[Software\\Old]\n\"v\"=\"kept\"\n");
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\Old");
  EXPECT_EQ(GetText(k, "v"), "kept");
  SetText(k, "w", "new");
  const std::string file = folder_.Read("HKEY_CURRENT_USER");
  EXPECT_TRUE(file.starts_with("; registry store generation 1\n")) << file;
  EXPECT_NE(file.find("[Software\\Old]\n\"v\"=\"kept\"\n\"w\"=\"new\"\n"), std::string::npos) << file;
  SetText(k, "w", "again");
  EXPECT_TRUE(folder_.Read("HKEY_CURRENT_USER").starts_with("; registry store generation 2\n"));
  RegCloseKey(k);
}

TEST_F(RegistryTest, ABatchWritesEachChangedRootOnceWhenItEnds) {
  // Starting at 4 makes the number of writes readable: 5 afterwards means one write, however many
  // values were set.
  folder_.Write("HKEY_CURRENT_USER", "; registry store generation 4\n[Software]\n\"old\"=\"kept\"\n");
  const std::string before = folder_.Read("HKEY_CURRENT_USER");
  {
    zt::registry::UpdateBatch batch;
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Batch");
    for (const char* name : {"a", "b", "c"}) SetText(k, name, name);
    HKEY c = Create(HKEY_CLASSES_ROOT, "Batch.Class");
    SetText(c, "x", "y");
    EXPECT_EQ(GetText(k, "b"), "b") << "the process reads what its batch changed";
    {
      // Finishing a nested batch succeeds but writes nothing. Its change waits with the others for
      // the outer batch, which the file comparison below confirms.
      zt::registry::UpdateBatch inner;
      SetText(k, "d", "d");
      EXPECT_EQ(inner.Finish(), ERROR_SUCCESS);
    }
    EXPECT_EQ(folder_.Read("HKEY_CURRENT_USER"), before) << "nothing written before the outer batch ends";
    RegCloseKey(k);
    RegCloseKey(c);
    // Both changed roots are written here, each once. The user root goes from 4 to 5, and the
    // classes root, which had no file, starts at 1.
    EXPECT_EQ(batch.Finish(), ERROR_SUCCESS);
  }
  const std::string user = folder_.Read("HKEY_CURRENT_USER");
  EXPECT_TRUE(user.starts_with("; registry store generation 5\n")) << "one write: " << user;
  EXPECT_NE(user.find("\"old\"=\"kept\""), std::string::npos) << user;
  EXPECT_NE(user.find("\"d\"=\"d\""), std::string::npos) << user;
  EXPECT_TRUE(folder_.Read("HKEY_CLASSES_ROOT").starts_with("; registry store generation 1\n"));
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\Batch");
  // The key exists by now, so setting the value is the one change that moves the count from 5 to
  // 6.
  SetText(k, "e", "e");
  EXPECT_TRUE(folder_.Read("HKEY_CURRENT_USER").starts_with("; registry store generation 6\n"))
      << "after the batch every change is written at once again";
  RegCloseKey(k);
}

// A file that does not parse makes both reading and creating fail with ERROR_BADDB. Its bytes must
// stay as they were, because writing a fresh tree over it would lose whatever could still be
// recovered by hand.
TEST_F(RegistryTest, DamagedFileIsReportedAndNeverOverwritten) {
  const std::string damaged = "[Software]\n\"v\"=not a value\n";
  folder_.Write("HKEY_CURRENT_USER", damaged);
  HKEY k = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &k), ERROR_BADDB);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_WRITE, nullptr,
                           &k, nullptr),
            ERROR_BADDB);
  EXPECT_EQ(folder_.Read("HKEY_CURRENT_USER"), damaged);
  // Other roots are unaffected.
  HKEY other = Create(HKEY_CLASSES_ROOT, "Fine");
  RegCloseKey(other);
}

}  // namespace
