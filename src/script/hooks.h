#pragma once
#include <string>

#include "script/loader.h"
#include "world/play.h"

// A play's stage script: its one table, kept apart from the world's records,
// and the world's hooks that load it at the start of a play and step it once
// per processed playing frame. The run holds one and hands it to its plays;
// a check of a replay beside the game has one of its own.

namespace script {

class PlayScript : public world::StageScript {
 public:
  virtual ~PlayScript() = default;
  // The file into the table (a missing file leaves the last script in place).
  void Load(world::World& w, const char* file_name) override;
  void Step(world::World& w) override;
  // From now on every load of the file `name` reads `path` instead (krv-sim's
  // --script, for trying a stage's script).
  void ReadInstead(std::string name, std::string path);

  ScriptTable table;

 private:
  std::string replaced_name_;
  std::string replacement_path_;
};

}  // namespace script
