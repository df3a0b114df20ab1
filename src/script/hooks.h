#pragma once
#include "script/loader.h"

// The running program's stage script: its one table, and the world's hooks
// that load it at the start of a play and step it once per processed playing
// frame. The shell installs the hooks at start-up.

namespace script {

// The table the game's plays run.
ScriptTable& GameScript();

// world::SetScriptHooks with LoadGameScript and StepGameScript.
void InstallScriptHooks();

// The hooks themselves: the file into GameScript(), one step of it.
void LoadGameScript(world::World& w, const char* file_name);
void StepGameScript(world::World& w);

}  // namespace script
