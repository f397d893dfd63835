// What LeakSanitizer must not count in window tests: what the libraries under
// Qt keep until the process ends (fontconfig's font configuration, the
// D-Bus connection Qt opens on a real display). Nothing of ours is named.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}
