// Two fences keep the layers of src/ apart.
//
// The layers, bottom to top: platform and json; world; script and render;
// screens; replay; shell; sim. A file may include its own folder's headers
// and those of the layers below; an include that runs up the order, or
// sideways into another folder of its own layer (script and render), is
// reported with its file and line.
//
// SDL and GL stay behind the platform's SDL form files (platform/*_sdl.*) and
// the GL device's files (render/gl_*).
//
// Two checks keep both:
//  - every source and header under src/ is read for its includes (any
//    spelling: quotes or brackets, extra spaces, comments between the words,
//    continued lines, include_next, __has_include, a path through "..");
//    project headers are followed, so a header of the SDL form that itself
//    includes SDL is out of bounds for everything else; an include through a
//    macro name cannot be read and is refused outside the two sets;
//  - what the compiler really opened for each object of this build (its
//    dependency files) holds no SDL, GL, EGL, GLX, GLES, KHR or epoxy header
//    for a source outside the two sets, and no header of a layer above the
//    source's or beside it, whatever flags or tricks brought it in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// platform/*_sdl.* and render/gl_*, by the path under src/.
bool MaySeeSdlAndGl(const std::string& relative) {
  const fs::path path(relative);
  const std::string dir = path.parent_path().generic_string();
  const std::string name = path.filename().string();
  if (dir == "platform") {
    const std::string stem = path.stem().string();
    return stem.size() > 4 && stem.compare(stem.size() - 4, 4, "_sdl") == 0;
  }
  return dir == "render" && name.rfind("gl_", 0) == 0;
}

// Folders and file names of the SDL, GL, EGL, GLX, GLES, KHR and epoxy
// headers, however the path to them is written.
bool IsSdlOrGlHeader(const std::string& spelled) {
  static const std::set<std::string> kFolders = {"sdl", "sdl2", "gl", "egl", "glx", "gles",
                                                 "gles2", "gles3", "khr", "epoxy"};
  static const std::regex kNames(
      "(sdl.*|epoxy.*|(gl|glu|glx|egl|wgl|khr|gl[0-9]+)(ext|corearb|platform|proto|tokens|3)?\\.h)");
  std::string part;
  std::vector<std::string> parts;
  std::stringstream in(spelled);
  while (std::getline(in, part, '/')) {
    std::stringstream again(part);
    std::string piece;
    while (std::getline(again, piece, '\\')) parts.push_back(Lower(piece));
  }
  if (parts.empty()) return false;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (kFolders.count(parts[i])) return true;
  }
  return std::regex_match(parts.back(), kNames);
}

// The text with comments blanked out (string and character literals kept, so
// a comment marker inside one is not taken for a comment) and continued
// lines joined. Every line keeps its number: the breaks a joined line took
// out follow its end.
std::string WithoutComments(const std::string& text) {
  std::string joined;
  int taken_out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      ++taken_out;
      continue;
    }
    joined += text[i];
    if (text[i] == '\n') {
      joined.append(static_cast<size_t>(taken_out), '\n');
      taken_out = 0;
    }
  }
  std::string out;
  enum { Code, Line, Block, Str, Chr } state = Code;
  for (size_t i = 0; i < joined.size(); ++i) {
    const char c = joined[i];
    const char next = i + 1 < joined.size() ? joined[i + 1] : '\0';
    switch (state) {
      case Code:
        if (c == '/' && next == '/') {
          state = Line;
          ++i;
          out += ' ';
        } else if (c == '/' && next == '*') {
          state = Block;
          ++i;
          out += ' ';
        } else {
          if (c == '"') state = Str;
          if (c == '\'') state = Chr;
          out += c;
        }
        break;
      case Line:
        if (c == '\n') {
          state = Code;
          out += c;
        }
        break;
      case Block:
        if (c == '*' && next == '/') {
          state = Code;
          ++i;
        } else if (c == '\n') {
          out += c;
        }
        break;
      case Str:
      case Chr:
        out += c;
        if (c == '\\' && next != '\0') {
          out += next;
          ++i;
        } else if (c == '\n' || (state == Str && c == '"') || (state == Chr && c == '\'')) {
          state = Code;
        }
        break;
    }
  }
  return out;
}

struct Include {
  std::string target;  // as written, without the brackets or quotes
  bool quoted = false;
  bool through_macro = false;
  int line = 0;  // from 1
};

std::vector<Include> ReadIncludes(const std::string& text) {
  static const std::regex kDirective("^[ \t]*#[ \t]*(include_next|include|import)\\b[ \t]*(.*)$");
  static const std::regex kHasInclude("__has_include(_next)?[ \t]*\\([ \t]*([<\"])([^>\"]*)[>\"]");
  std::vector<Include> includes;
  std::stringstream lines(WithoutComments(text));
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::smatch m;
    if (std::regex_search(line, m, kDirective)) {
      const std::string rest = m[2];
      Include include;
      include.line = number;
      const size_t close = rest.empty() ? std::string::npos : rest.find(rest[0] == '<' ? '>' : '"', 1);
      if ((rest[0] == '<' || rest[0] == '"') && close != std::string::npos) {
        include.target = rest.substr(1, close - 1);
        include.quoted = rest[0] == '"';
      } else {
        include.target = rest;
        include.through_macro = true;
      }
      includes.push_back(include);
    }
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kHasInclude); it != std::sregex_iterator(); ++it) {
      includes.push_back({.target = (*it)[3], .quoted = (*it)[2] == "\"", .line = number});
    }
  }
  return includes;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A project file that another includes: its path under src/ and the line.
struct ProjectInclude {
  std::string path;
  int line = 0;
};

struct File {
  std::vector<ProjectInclude> project;  // project files it includes
  std::vector<std::string> outside;     // SDL or GL headers it includes
  std::vector<std::string> macros;      // includes through a macro name
};

// Every file under src/ by its path there, with what it includes.
std::map<std::string, File> ReadTree(const fs::path& src) {
  std::map<std::string, File> files;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), src).generic_string();
    File& file = files[relative];
    for (const Include& include : ReadIncludes(ReadText(entry.path()))) {
      if (include.through_macro) {
        file.macros.push_back(include.target);
        continue;
      }
      // A project header, found the way the compiler would: beside the file
      // first for quotes, then from src/.
      std::vector<fs::path> candidates;
      if (include.quoted) candidates.push_back(entry.path().parent_path() / include.target);
      candidates.push_back(src / include.target);
      bool found = false;
      for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (!fs::is_regular_file(candidate, error)) continue;
        const fs::path canonical = fs::weakly_canonical(candidate);
        const std::string inside = fs::relative(canonical, fs::weakly_canonical(src)).generic_string();
        if (inside.rfind("..", 0) == 0) continue;
        file.project.push_back({inside, include.line});
        found = true;
        break;
      }
      if (!found && IsSdlOrGlHeader(include.target)) file.outside.push_back(include.target);
    }
  }
  return files;
}

// Every include of an SDL or GL header that a file outside the two sets makes,
// directly or through the project's headers, as "file: header (via other)".
std::vector<std::string> SourceBreaches(const fs::path& src) {
  std::map<std::string, File> files = ReadTree(src);
  std::vector<std::string> breaches;
  for (const auto& [name, file] : files) {
    if (MaySeeSdlAndGl(name)) continue;
    for (const std::string& macro : file.macros) {
      breaches.push_back(name + ": include through a macro (" + macro + ")");
    }
    for (const std::string& header : file.outside) breaches.push_back(name + ": " + header);
    // Headers of the two sets reached from here bring their SDL and GL along.
    std::set<std::string> seen = {name};
    std::vector<std::string> pending;
    for (const ProjectInclude& include : file.project) pending.push_back(include.path);
    while (!pending.empty()) {
      const std::string next = pending.back();
      pending.pop_back();
      if (!seen.insert(next).second || !files.count(next)) continue;
      const File& reached = files[next];
      if (!MaySeeSdlAndGl(next)) continue;  // checked on its own
      for (const std::string& header : reached.outside) {
        breaches.push_back(name + ": " + header + " (via " + next + ")");
      }
      for (const ProjectInclude& include : reached.project) pending.push_back(include.path);
    }
  }
  return breaches;
}

// The layer of a folder under src/, from 0 at the bottom; -1 for a folder
// the order does not name (a new folder is given its place here).
int LayerOf(const std::string& folder) {
  static const std::map<std::string, int> kLayers = {
      {"platform", 0}, {"json", 0},    {"world", 1}, {"script", 2}, {"render", 2},
      {"screens", 3},  {"replay", 4}, {"shell", 5}, {"sim", 6},
  };
  const auto it = kLayers.find(folder);
  return it == kLayers.end() ? -1 : it->second;
}

// The first folder of a path under src/; "" for a file directly in src/.
std::string FolderOf(const std::string& relative) {
  const size_t slash = relative.find('/');
  return slash == std::string::npos ? "" : relative.substr(0, slash);
}

// Why `from` may not include `to` (paths under src/), or "" when it may.
std::string LayerFault(const std::string& from, const std::string& to) {
  const std::string a = FolderOf(from);
  const std::string b = FolderOf(to);
  if (a.empty() || a == b) return "";
  if (LayerOf(a) < 0) return "src/" + a + "/ has no place in the layer order";
  if (LayerOf(b) < 0) return "src/" + b + "/ has no place in the layer order";
  if (LayerOf(b) > LayerOf(a)) return "a layer above";
  if (LayerOf(b) == LayerOf(a)) return "beside it in the same layer";
  return "";
}

// Every include in src/ that runs up the layer order or sideways, as
// "file:line: includes header, reason".
std::vector<std::string> LayerBreaches(const fs::path& src) {
  std::vector<std::string> breaches;
  for (const auto& [name, file] : ReadTree(src)) {
    for (const ProjectInclude& include : file.project) {
      const std::string fault = LayerFault(name, include.path);
      if (!fault.empty())
        breaches.push_back(name + ":" + std::to_string(include.line) + ": includes " + include.path + ", " + fault);
    }
  }
  return breaches;
}

// The dependency files the compiler wrote for the objects under a build
// folder, checked against the sources under src/. A source that is never
// compiled, or compiled without a dependency file, is reported too: the
// check would otherwise pass by not looking.
std::vector<std::string> CompiledBreaches(const fs::path& src, const fs::path& build) {
  const fs::path src_canonical = fs::weakly_canonical(src);
  std::set<std::string> compiled;
  std::vector<std::string> breaches;
  std::error_code error;  // other tests write into the build folder meanwhile
  for (auto it = fs::recursive_directory_iterator(build, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::directory_entry& entry = *it;
    const std::string path = entry.path().generic_string();
    if (!entry.is_regular_file() || !path.ends_with(".o.d")) continue;
    const size_t cmake_files = path.rfind("/CMakeFiles/");
    if (cmake_files == std::string::npos) continue;
    const fs::path working = path.substr(0, cmake_files);  // where the compiler ran
    std::string text = ReadText(entry.path());
    std::string joined;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
        joined += ' ';
        ++i;
      } else {
        joined += text[i];
      }
    }
    const size_t colon = joined.find(": ");
    if (colon == std::string::npos) continue;
    std::vector<fs::path> deps;
    std::string token;
    const std::string rest = joined.substr(colon + 2);
    for (size_t i = 0; i <= rest.size(); ++i) {
      const char c = i < rest.size() ? rest[i] : '\n';
      if (c == '\\' && i + 1 < rest.size() && rest[i + 1] == ' ') {
        token += ' ';
        ++i;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        if (!token.empty()) deps.push_back(fs::weakly_canonical(working / token));
        token.clear();
        if (c == '\n') break;  // the object's own rule only
      } else {
        token += c;
      }
    }
    if (deps.empty()) continue;
    const std::string source = fs::relative(deps.front(), src_canonical).generic_string();
    if (source.rfind("..", 0) == 0) continue;  // not a game source
    if (!fs::exists(deps.front())) continue;   // left over from a file since removed
    compiled.insert(source);
    for (const fs::path& dep : deps) {
      const std::string in_src = fs::relative(dep, src_canonical).generic_string();
      if (in_src.rfind("..", 0) != 0) {
        const std::string fault = LayerFault(source, in_src);
        if (!fault.empty()) breaches.push_back(source + ": opened " + in_src + ", " + fault);
        continue;  // the game's own files
      }
      if (!MaySeeSdlAndGl(source) && IsSdlOrGlHeader(dep.generic_string()))
        breaches.push_back(source + ": " + dep.generic_string());
    }
  }
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    const std::string relative = fs::relative(entry.path(), src).generic_string();
    if (!compiled.count(relative)) breaches.push_back(relative + ": no dependency file in the build");
  }
  return breaches;
}

// A src/ tree of a few files in a fresh folder.
class FenceTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("krv-fence-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "src");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& relative, const std::string& text) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path root_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST_F(FenceTree, EverySpellingOfAnSdlOrGlIncludeOutsideTheTwoSetsIsCaught) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    bool breach;
  };
  const Case cases[] = {
      {"SDL's own name", "screens/a.cpp", "#include <SDL.h>\n", true},
      {"SDL in quotes", "screens/a.cpp", "#include \"SDL.h\"\n", true},
      {"one SDL header through SDL2/", "screens/a.cpp", "#include <SDL2/SDL_events.h>\n", true},
      {"the scancodes through SDL2/", "screens/a.cpp", "#include <SDL2/SDL_scancode.h>\n", true},
      {"the scancodes alone", "platform/input.cpp", "#include <SDL_scancode.h>  // numbering\n", true},
      {"the mixer", "world/a.cpp", "#include <SDL_mixer.h>\n", true},
      {"EGL", "screens/a.cpp", "#include <EGL/egl.h>\n", true},
      {"the core GL header", "screens/a.cpp", "#include <GL/glcorearb.h>\n", true},
      {"GLX", "shell/a.cpp", "#include <GL/glx.h>\n", true},
      {"GLES", "shell/a.cpp", "#include <GLES2/gl2.h>\n", true},
      {"KHR", "shell/a.cpp", "#include <KHR/khrplatform.h>\n", true},
      {"one epoxy header", "screens/a.cpp", "#include <epoxy/common.h>\n", true},
      {"spaces and tabs", "script/a.h", "  #  \tinclude\t<GL/gl.h>\n", true},
      {"a comment inside the directive", "script/a.h", "#/* x */include /* y */ <SDL.h>\n", true},
      {"a continued line", "script/a.h", "#include \\\n  <SDL.h>\n", true},
      {"a path through ..", "screens/a.cpp", "#include <stdio/../SDL2/SDL.h>\n", true},
      {"include_next", "screens/a.cpp", "#include_next <SDL.h>\n", true},
      {"__has_include", "screens/a.cpp", "#if __has_include(<epoxy/gl.h>)\n#endif\n", true},
      {"a macro", "screens/a.cpp", "#define HEADER <SDL.h>\n#include HEADER\n", true},
      {"an SDL file of the platform in another folder", "screens/menu_sdl.cpp", "#include <SDL.h>\n", true},
      {"a GL file outside the render folder", "shell/gl_frame.cpp", "#include <epoxy/gl.h>\n", true},
      {"a name merely like the SDL form's", "platform/sdl_window.cpp", "#include <SDL.h>\n", true},
      {"an SDL form file", "platform/window_sdl.cpp", "#include <SDL.h>\n#include <SDL_mixer.h>\n", false},
      {"an SDL form header", "platform/window_sdl.h", "#include <SDL2/SDL.h>\n", false},
      {"a GL device file", "render/gl_device.h", "#include <SDL.h>\n#include <epoxy/gl.h>\n", false},
      {"other libraries", "screens/a.cpp", "#include <png.h>\n#include <cstdio>\n#include <global.h>\n",
       false},
      {"commented out", "screens/a.cpp", "// #include <SDL.h>\n/* #include <GL/gl.h> */\n", false},
      {"inside a string", "screens/a.cpp", "const char* k = \"#include <SDL.h> /*\";\nint x;\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ / "src");
    Write(std::string("src/") + c.file, c.text);
    EXPECT_EQ(!SourceBreaches(root_ / "src").empty(), c.breach) << Joined(SourceBreaches(root_ / "src"));
  }
}

TEST_F(FenceTree, AProjectHeaderOfTheSdlFormBringsItsSdlAlong) {
  Write("src/platform/window_sdl.h", "#pragma once\n#include \"platform/window_types_sdl.h\"\n");
  Write("src/platform/window_types_sdl.h", "#pragma once\n#include <SDL2/SDL_video.h>\n");
  Write("src/platform/window.cpp", "#include \"platform/window_sdl.h\"\n");
  Write("src/screens/menu.cpp", "#include \"../platform/window.h\"\n");
  Write("src/platform/window.h", "#pragma once\n");
  const std::vector<std::string> breaches = SourceBreaches(root_ / "src");
  ASSERT_EQ(breaches.size(), 1u) << Joined(breaches);
  EXPECT_EQ(breaches[0], "platform/window.cpp: SDL2/SDL_video.h (via platform/window_types_sdl.h)");

  // Without the SDL include the same chain is fine.
  Write("src/platform/window_types_sdl.h", "#pragma once\n#include <cstdint>\n");
  EXPECT_TRUE(SourceBreaches(root_ / "src").empty()) << Joined(SourceBreaches(root_ / "src"));
}

TEST_F(FenceTree, WhatTheCompilerOpenedIsCheckedPerObject) {
  Write("src/screens/menu.cpp", "int menu;\n");
  Write("src/platform/window_sdl.cpp", "int window;\n");
  // As the build writes them: paths relative to the folder above CMakeFiles/.
  Write("build/src/CMakeFiles/krv_platform.dir/platform/window_sdl.cpp.o.d",
        "src/CMakeFiles/krv_platform.dir/platform/window_sdl.cpp.o: \\\n ../../src/platform/window_sdl.cpp "
        "/usr/include/stdc-predef.h \\\n /usr/include/SDL2/SDL.h\n");
  Write("build/src/CMakeFiles/krv_screens.dir/screens/menu.cpp.o.d",
        "src/CMakeFiles/krv_screens.dir/screens/menu.cpp.o: \\\n ../../src/screens/menu.cpp "
        "/usr/include/stdc-predef.h \\\n /usr/include/c++/12/cstdio\n");
  EXPECT_TRUE(CompiledBreaches(root_ / "src", root_ / "build").empty())
      << Joined(CompiledBreaches(root_ / "src", root_ / "build"));

  // The same menu built with a forced include of SDL's header, which no
  // reading of the source would show.
  Write("build/src/CMakeFiles/krv_screens.dir/screens/menu.cpp.o.d",
        "src/CMakeFiles/krv_screens.dir/screens/menu.cpp.o: \\\n ../../src/screens/menu.cpp "
        "/usr/include/stdc-predef.h \\\n /usr/include/SDL2/SDL.h /usr/include/SDL2/SDL_main.h\n");
  std::vector<std::string> breaches = CompiledBreaches(root_ / "src", root_ / "build");
  ASSERT_EQ(breaches.size(), 2u) << Joined(breaches);
  EXPECT_EQ(breaches[0], "screens/menu.cpp: /usr/include/SDL2/SDL.h");

  // A source the build never compiled is not taken as clean.
  Write("src/screens/title.cpp", "int title;\n");
  breaches = CompiledBreaches(root_ / "src", root_ / "build");
  EXPECT_NE(std::find(breaches.begin(), breaches.end(), "screens/title.cpp: no dependency file in the build"),
            breaches.end())
      << Joined(breaches);
}

TEST_F(FenceTree, AnIncludeUpTheLayersOrSidewaysIsCaughtWithItsLine) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* breach;  // "" for none
  };
  const Case cases[] = {
      {"its own folder", "render/a.cpp", "#include \"render/b.h\"\n#include \"b.h\"\n", ""},
      {"every layer below", "sim/a.cpp",
       "#include \"shell/b.h\"\n#include \"replay/b.h\"\n#include \"screens/b.h\"\n#include \"render/b.h\"\n"
       "#include \"script/b.h\"\n#include \"world/b.h\"\n#include \"platform/b.h\"\n#include \"json/b.h\"\n",
       ""},
      {"the screens on the drawing and the scripts", "screens/a.cpp",
       "#include \"render/b.h\"\n#include \"script/b.h\"\n", ""},
      {"a header outside the game", "world/a.cpp", "#include <vector>\n#include \"missing/b.h\"\n", ""},
      {"the world on the scripts", "world/a.cpp", "#include <cstdint>\n#include \"script/b.h\"\n",
       "world/a.cpp:2: includes script/b.h, a layer above"},
      {"the platform on the world", "platform/a.h", "#pragma once\n\n#include \"world/b.h\"\n",
       "platform/a.h:3: includes world/b.h, a layer above"},
      {"the replays on the shell", "replay/a.cpp", "#include \"shell/b.h\"\n",
       "replay/a.cpp:1: includes shell/b.h, a layer above"},
      {"the shell on the runner", "shell/entry/a.cpp", "#include \"sim/b.h\"\n",
       "shell/entry/a.cpp:1: includes sim/b.h, a layer above"},
      {"the drawing on the scripts", "render/a.cpp", "#include \"script/b.h\"\n",
       "render/a.cpp:1: includes script/b.h, beside it in the same layer"},
      {"the scripts on the drawing", "script/a.cpp", "// the cells\n#include \"render/b.h\"\n",
       "script/a.cpp:2: includes render/b.h, beside it in the same layer"},
      {"the platform on the writer", "platform/a.cpp", "#include \"json/b.h\"\n",
       "platform/a.cpp:1: includes json/b.h, beside it in the same layer"},
      {"through .. from beside the file", "world/a.cpp", "#include \"../screens/b.h\"\n",
       "world/a.cpp:1: includes screens/b.h, a layer above"},
      {"after a continued line and a long comment", "world/a.cpp",
       "#define X \\\n  1\n/* one\n   two */\n#include \"shell/b.h\"\n",
       "world/a.cpp:5: includes shell/b.h, a layer above"},
      {"a folder of no layer", "audio/a.cpp", "#include \"world/b.h\"\n",
       "audio/a.cpp:1: includes world/b.h, src/audio/ has no place in the layer order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ / "src");
    for (const char* folder : {"platform", "json", "world", "script", "render", "screens", "replay", "shell", "sim"})
      Write(std::string("src/") + folder + "/b.h", "#pragma once\n");
    Write(std::string("src/") + c.file, c.text);
    const std::vector<std::string> breaches = LayerBreaches(root_ / "src");
    if (c.breach[0] == '\0') {
      EXPECT_TRUE(breaches.empty()) << Joined(breaches);
    } else {
      EXPECT_EQ(Joined(breaches), std::string(c.breach) + "\n");
    }
  }
}

TEST_F(FenceTree, AHeaderOfALayerAboveThatTheCompilerOpenedIsCaught) {
  Write("src/world/play.cpp", "int play;\n");
  Write("src/shell/game.h", "#pragma once\n");
  Write("src/world/play.h", "#pragma once\n");
  Write("build/src/CMakeFiles/krv_world.dir/world/play.cpp.o.d",
        "src/CMakeFiles/krv_world.dir/world/play.cpp.o: \\\n ../../src/world/play.cpp ../../src/world/play.h "
        "\\\n /usr/include/c++/12/cstdio\n");
  EXPECT_TRUE(CompiledBreaches(root_ / "src", root_ / "build").empty())
      << Joined(CompiledBreaches(root_ / "src", root_ / "build"));

  Write("build/src/CMakeFiles/krv_world.dir/world/play.cpp.o.d",
        "src/CMakeFiles/krv_world.dir/world/play.cpp.o: \\\n ../../src/world/play.cpp ../../src/world/play.h "
        "\\\n ../../src/shell/game.h\n");
  EXPECT_EQ(Joined(CompiledBreaches(root_ / "src", root_ / "build")),
            "world/play.cpp: opened shell/game.h, a layer above\n");
}

TEST(Fence, NoIncludeInTheGameRunsUpTheLayers) {
  const std::vector<std::string> breaches = LayerBreaches(fs::path(KRV_SOURCE_DIR) / "src");
  EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

TEST(Fence, NoSdlOrGlIncludeOutsideTheTwoSetsInTheGame) {
  const std::vector<std::string> breaches = SourceBreaches(fs::path(KRV_SOURCE_DIR) / "src");
  EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

TEST(Fence, NoObjectOpenedSdlOrGlOutsideTheTwoSetsNorAHeaderOfALayerAbove) {
  const std::vector<std::string> breaches =
      CompiledBreaches(fs::path(KRV_SOURCE_DIR) / "src", fs::path(KRV_BINARY_DIR));
  EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

}  // namespace
