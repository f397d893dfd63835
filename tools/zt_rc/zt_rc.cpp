// The resource compiler: checks a resource script and writes either a C++
// source that compiles the resources into a program or a shared library, or
// a resource library
// (the compiled text alone) that a program loads by name as data.
//
//   zt_rc <script> --source <out.cpp>         (a program's own resources)
//   zt_rc <script> --shared-source <out.cpp>  (a shared library's own)
//   zt_rc <script> --library <out-file>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ui/resources/resource_file.h"

namespace {

bool ReadAll(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return static_cast<bool>(in) || in.eof();
}

bool WriteIfChanged(const std::string& path, const std::string& bytes) {
  std::string old;
  if (ReadAll(path, old) && old == bytes) return true;  // keeps the build from redoing what uses it
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

// The compiled text as a C++ string literal, cut into lines.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  int column = 0;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n\"\n    \"";
      column = 0;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
    if (++column > 400) {
      out += "\"\n    \"";
      column = 0;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[2] : "";
  if (mode != "--source" && mode != "--shared-source" && mode != "--library") {
    std::fprintf(stderr, "usage: zt_rc <script> --source <out.cpp> | --shared-source <out.cpp> | --library <out-file>\n");
    return 2;
  }
  const std::string script = argv[1];
  std::string text;
  if (!ReadAll(script, text)) {
    std::fprintf(stderr, "%s: cannot read\n", script.c_str());
    return 1;
  }
  const size_t slash = script.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : script.substr(0, slash + 1);
  zt::ui::res::ResourceFile file;
  std::string error;
  const auto read_file = [&](const std::string& name, std::string& bytes) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return ReadAll(name[0] == '/' ? name : folder + name, bytes);
  };
  if (!zt::ui::res::ParseResources(text, file, error, read_file)) {
    std::fprintf(stderr, "%s:%s\n", script.c_str(), error.substr(4).c_str());
    return 1;
  }
  const std::string compiled = zt::ui::res::WriteResources(file);
  std::string out = compiled;
  if (mode != "--library") {
    const char* registration = mode == "--source" ? "ProgramResourceRegistration" : "LibraryResourceRegistration";
    out = "// Made by zt_rc from " + script.substr(slash + 1) +
          "; do not edit.\n#include \"platform/ui/resources/resource_file.h\"\n\nnamespace {\nconst char kResources[] =\n    " +
          Literal(compiled) + ";\nconst zt::ui::res::" + registration +
          " kRegistration(kResources, sizeof kResources - 1);\n}  // namespace\n";
  }
  if (!WriteIfChanged(argv[3], out)) {
    std::fprintf(stderr, "%s: cannot write\n", argv[3]);
    return 1;
  }
  return 0;
}
