/*
 * Forwards the world's load and step hooks to the loader and the interpreter, swapping one file
 * name on the way.
 */
#include "script/hooks.h"

#include <utility>

#include "script/interpreter.h"

namespace script {

void PlayScript::Load(world::World& w, const char* file_name) {
  // An empty replaced_name_ means no swap; the null test must precede the string comparison.
  if (file_name != nullptr && !replaced_name_.empty() && replaced_name_ == file_name)
    file_name = replacement_path_.c_str();
  LoadScript(w, table, file_name);
}

void PlayScript::ReadInstead(std::string name, std::string path) {
  replaced_name_ = std::move(name);
  replacement_path_ = std::move(path);
}

void PlayScript::Step(world::World& w) { StepScript(w, table); }

}  // namespace script
