#pragma once
#include <string>
#include <utility>

// How every step of the game that can fail says why: it returns a Status,
// and its results go through its out-parameters. A Status is either success
// or a failure with its cause in words for a message ("no such file", "the
// checksum does not match"), said by the step that saw it; a caller adds
// where it happened ("settings.cfg: " + s.Why()) when it passes it on.
//
//   platform::Status ReadPlainFile(const char* path, std::string& bytes);
//
//   if (const platform::Status s = ReadPlainFile(path, bytes); !s.Ok())
//     return platform::Status::Fail(std::string(path) + ": " + s.Why());
//
// An enum stays only where a caller chooses what to do by the kind of a
// failure; the cause itself always travels as a Status.

namespace platform {

class [[nodiscard]] Status {
 public:
  // Success.
  Status() = default;
  // A failure and its cause; an empty cause reads "failed".
  static Status Fail(std::string why) {
    Status s;
    s.failed_ = true;
    s.why_ = why.empty() ? "failed" : std::move(why);
    return s;
  }

  bool Ok() const { return !failed_; }
  // The cause; empty on success.
  const std::string& Why() const { return why_; }

  bool operator==(const Status&) const = default;

 private:
  bool failed_ = false;
  std::string why_;
};

}  // namespace platform
