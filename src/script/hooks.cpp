#include "script/hooks.h"

#include "script/interpreter.h"
#include "world/play.h"

namespace script {
namespace {
ScriptTable g_table;
}  // namespace

ScriptTable& GameScript() { return g_table; }

void LoadGameScript(world::World& w, const char* file_name) {
  LoadScript(w, g_table, file_name);  // a missing file leaves the last script in place
}

void StepGameScript(world::World& w) { StepScript(w, g_table); }

void InstallScriptHooks() { world::SetScriptHooks(&LoadGameScript, &StepGameScript); }

}  // namespace script
