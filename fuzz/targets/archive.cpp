// The archive reader and unpack: any bytes as data.prs, unpacked into a
// folder whose names a, b, c and d hold a symbolic link to a file outside, a
// file with a second hard link outside, a folder and a named pipe, and e a
// plain file. Nothing outside the folder may change, the four hazards must
// stay as they were, and after the clean-up the folder holds no file the
// unpack wrote and none of its hidden new files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "fuzz_support.h"
#include "platform/plain_file.h"
#include "shell/archive.h"

namespace {

namespace fs = std::filesystem;
using krv_fuzz::Require;

struct Kind {
  mode_t type;
  ino_t inode;
  std::string bytes;  // a plain file's contents
  bool operator==(const Kind&) const = default;
};

std::map<std::string, Kind> Snapshot(const fs::path& dir) {
  std::map<std::string, Kind> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    struct stat info;
    if (lstat(e.path().c_str(), &info) != 0) continue;
    Kind k{info.st_mode & S_IFMT, info.st_ino, ""};
    if (S_ISREG(info.st_mode)) {
      (void)platform::ReadPlainFile(e.path().c_str(), k.bytes);
    }
    out[e.path().filename().string()] = k;
  }
  return out;
}

void WriteText(const fs::path& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  Require(f != nullptr, "cannot write " + path.string());
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

struct Scene {
  fs::path root, outside, folder, archive;
  std::map<std::string, Kind> outside_before, folder_before;

  void Build() {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    WriteText(outside / "target", "outside, reached through a link");
    WriteText(outside / "hard", "outside, with a second link");
    fs::create_symlink(outside / "target", folder / "a");
    fs::create_hard_link(outside / "hard", folder / "b");
    fs::create_directory(folder / "c");
    Require(mkfifo((folder / "d").c_str(), 0600) == 0, "mkfifo");
    WriteText(folder / "e", "a plain file of the player's");
    outside_before = Snapshot(outside);
    folder_before = Snapshot(folder);
  }
};

Scene& TheScene() {
  static Scene scene = [] {
    Scene s;
    s.root = krv_fuzz::ScratchRoot() / "archive";
    s.outside = s.root / "outside";
    s.folder = s.root / "folder";
    s.archive = s.root / "data.prs";
    fs::create_directories(s.outside);
    s.Build();
    return s;
  }();
  return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Scene& scene = TheScene();
  WriteText(scene.archive, std::string(reinterpret_cast<const char*>(data), size));

  // The header alone, as krv-pack list reads it.
  if (FILE* in = std::fopen(scene.archive.c_str(), "rb")) {
    shell::ArchiveTable table;
    const bool ok = shell::ReadArchiveHeader(in, table).Ok();
    std::fclose(in);
    Require(ok ? table.count >= 0 && table.count <= shell::kMaxArchiveEntries : table.count == 0, "header count");
    for (int32_t i = 0; ok && i < table.count; ++i)
      Require(shell::IsPlainFileName(table.entries[size_t(i)].name.data()), "an entry name that is no file name");
  }

  shell::ArchiveTable table;
  const platform::Status unpacked = shell::UnpackArchiveTo(scene.archive.c_str(), scene.folder.c_str(), table, nullptr);
  const bool ok = unpacked.Ok();
  Require(ok || !unpacked.Why().empty(), "a failed unpack without a reason");
  Require(Snapshot(scene.outside) == scene.outside_before, "a file outside the folder changed");
  const auto during = Snapshot(scene.folder);
  for (const char* hazard : {"a", "b", "c", "d"})
    Require(during.count(hazard) && during.at(hazard) == scene.folder_before.at(hazard),
            std::string("the hazard at ") + hazard + " changed");
  if (!ok) Require(during == scene.folder_before, "a failed unpack changed the folder");

  shell::RemoveArchiveFiles(scene.folder.c_str(), table);
  const auto after = Snapshot(scene.folder);
  for (const auto& [name, kind] : after) {
    Require(name[0] != '.', "a hidden file left: " + name);
    Require(scene.folder_before.count(name) != 0, "an unpacked file left after the clean-up: " + name);
  }
  if (after != scene.folder_before) scene.Build();
  return 0;
}
