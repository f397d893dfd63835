// What LeakSanitizer must not count in window tests: the font configuration
// that fontconfig builds for Qt and keeps until the process ends. Nothing of
// ours is named here.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
