// The progress file: any bytes as progress.cfg are read; what is read keeps
// the file's rules (at most ten records a stage, best first), and writing
// it and reading that back gives the same progress, with no line skipped.
#include <algorithm>

#include "fuzz_support.h"
#include "shell/progress_file.h"

namespace {

using krv_fuzz::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  screens::Progress progress;
  std::vector<std::string> notes;
  shell::ParseProgress(bytes, progress, notes);
  for (const std::vector<screens::RecordEntry>& list : progress.records) {
    Require(list.size() <= size_t(screens::kRecordsPerStage), "more than ten records in a stage");
    Require(std::is_sorted(list.begin(), list.end(),
                           [](const screens::RecordEntry& a, const screens::RecordEntry& b) { return a.score > b.score; }),
            "a stage's records are not best first");
  }
  for (const std::string& note : notes) Require(note.find('\n') == std::string::npos, "a note holds a line break");
  const std::string text = shell::FormatProgress(progress);
  screens::Progress again;
  std::vector<std::string> again_notes;
  shell::ParseProgress(text, again, again_notes);
  Require(again_notes.empty(), "the written file has a line the reader skips: " +
                                   (again_notes.empty() ? std::string() : again_notes.front()));
  Require(again == progress, "writing and reading back changed the progress");
  Require(shell::FormatProgress(again) == text, "writing it again changed the file");
  return 0;
}
