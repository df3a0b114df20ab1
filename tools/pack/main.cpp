// krv-pack: the tool that builds the game's data archive.
//   krv-pack create OUT.prs FILE...   pack the files under their base names
//   krv-pack list ARCHIVE             one "NAME SIZE" line per entry
//   krv-pack extract ARCHIVE DIR      unpack into DIR, as the game does
// Exit status 0 on success, 1 on any failure (with a message), 2 on bad use.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/plain_file.h"
#include "platform/stop_signals.h"
#include "shell/archive.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: krv-pack create OUT.prs FILE...\n"
    "       krv-pack list ARCHIVE\n"
    "       krv-pack extract ARCHIVE DIR\n"
    "Builds, lists or unpacks the game's data archive. Entries are named by the\n"
    "files' base names, which must be plain file names of at most 39 characters.\n";

// The first header word; the game does not look at it.
constexpr const char* kHeaderWord = "PRS";

int Fail(const std::string& message) {
  std::fprintf(stderr, "krv-pack: %s\n", message.c_str());
  return 1;
}

struct Input {
  std::string path;
  std::string name;
  int64_t size = 0;
};

int Create(const std::string& out_path, const std::vector<std::string>& files) {
  if (files.size() > size_t(shell::kMaxArchiveEntries))
    return Fail("too many files: " + std::to_string(files.size()) + " (at most " +
                std::to_string(shell::kMaxArchiveEntries) + ")");
  std::vector<Input> inputs;
  std::set<std::string> names;
  for (const std::string& path : files) {
    Input in{path, fs::path(path).filename().string(), 0};
    if (in.name.size() >= size_t(shell::kArchiveWordSlot))
      return Fail(path + ": name longer than 39 characters");
    if (const platform::Status name = shell::CheckEntryName(in.name.c_str()); !name.Ok())
      return Fail(path + ": '" + in.name + "' cannot be an entry name (" + name.Why() + ")");
    if (in.name.find_first_of(" \t\r\n\v\f") != std::string::npos)
      return Fail(path + ": '" + in.name + "' cannot be an entry name (white space in the name)");
    if (!names.insert(in.name).second) return Fail(path + ": a second file named '" + in.name + "'");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return Fail(path + ": not a readable file");
    in.size = int64_t(fs::file_size(path, ec));
    if (ec || in.size > INT32_MAX) return Fail(path + ": cannot take its size");
    inputs.push_back(in);
  }

  // Written as a new file of a unique name beside the target and renamed
  // over it at the end: a failure never leaves a broken archive under the
  // real name, and no other file (an input among them) is ever in the way.
  // What a killed run left of its new file beside the output goes first.
  const fs::path target(out_path);
  platform::RemoveLeftoverReplacements(target.parent_path().string(), {target.filename().string()});
  platform::FileReplacement archive;
  if (const platform::Status begun = archive.Begin(out_path); !begun.Ok())
    return Fail("cannot write " + out_path + ": " + begun.Why());
  std::FILE* out = archive.stream();
  bool ok = std::fprintf(out, "%s %s %zu", kHeaderWord, shell::kArchiveTag, inputs.size()) > 0;
  for (const Input& in : inputs) ok = ok && std::fprintf(out, " %s %lld", in.name.c_str(), (long long)in.size) > 0;
  ok = ok && std::fputc(' ', out) != EOF;  // the one separator byte
  std::string error;
  for (const Input& in : inputs) {
    if (!ok) break;
    if (platform::IsStopRequested()) {
      error = "interrupted; " + out_path + " was left as it was";
      ok = false;
      break;
    }
    std::FILE* f = nullptr;
    if (const platform::Status opened = platform::OpenPlainFileStream(in.path.c_str(), f); !opened.Ok()) {
      error = in.path + ": " + opened.Why();
      ok = false;
      break;
    }
    unsigned char buffer[16384];
    int64_t total = 0;
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
      for (size_t i = 0; i < got; ++i) buffer[i] = shell::ScrambleByte(buffer[i]);
      if (std::fwrite(buffer, 1, got, out) != got) {
        error = "cannot write " + out_path + ": " + std::strerror(errno);
        ok = false;
        break;
      }
      total += int64_t(got);
      if (platform::IsStopRequested()) {
        error = "interrupted; " + out_path + " was left as it was";
        ok = false;
        break;
      }
    }
    if (ok && (std::ferror(f) || total != in.size)) {
      error = in.path + ": changed or unreadable while packing";
      ok = false;
    }
    std::fclose(f);
  }
  if (!ok) return Fail(error.empty() ? "cannot write " + out_path + ": " + std::strerror(errno) : error);
  if (const platform::Status finished = archive.Finish(true); !finished.Ok())
    return Fail("cannot write " + out_path + ": " + finished.Why());
  return 0;
}

int List(const std::string& path) {
  std::FILE* in = nullptr;
  if (const platform::Status opened = platform::OpenPlainFileStream(path.c_str(), in); !opened.Ok())
    return Fail("cannot open " + path + ": " + opened.Why());
  shell::ArchiveTable table;
  const platform::Status header = shell::ReadArchiveHeader(in, table);
  int64_t body_start = std::ftell(in);
  std::fseek(in, 0, SEEK_END);
  const int64_t length = std::ftell(in);
  std::fclose(in);
  if (!header.Ok()) return Fail(path + ": not a valid archive header: " + header.Why());
  int64_t total = 0;
  for (int32_t i = 0; i < table.count; ++i) {
    const shell::ArchiveEntry& e = table.entries[i];
    std::printf("%s %d\n", e.name.data(), e.size);
    if (e.size > 0) total += e.size;
  }
  if (length - body_start < total)
    return Fail(path + ": the archive ends " + std::to_string(total - (length - body_start)) +
                " bytes before its announced sizes");
  return 0;
}

int Extract(const std::string& path, const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) return Fail("cannot make folder " + dir);
  // Only what this run wrote is ever removed: a failed unpack has not yet
  // touched any name in DIR, and the files it did write go again.
  shell::ArchiveTable table;
  if (const platform::Status unpacked = shell::UnpackArchiveTo(path.c_str(), dir.c_str(), table, nullptr);
      !unpacked.Ok()) {
    shell::RemoveArchiveFiles(dir.c_str(), table);
    return Fail("cannot unpack " + path + ": " + unpacked.Why());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Ctrl+C or SIGTERM stops a create or an extract between two reads, and
  // the new files it wrote go again.
  const platform::StopSignals stop_signals;
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() >= 2 && args[0] == "create") return Create(args[1], {args.begin() + 2, args.end()});
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
  std::fputs(kUsage, stderr);
  return 2;
}
