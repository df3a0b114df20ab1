#pragma once
#include <string>

#include "script/loader.h"

// The script table's part of a krv-sim full dump line.

namespace script {

// Appends ,"script_table":[...]: every slot 0 to 511 as
// {"numbers":[six],"texts":[three]}, each text up to its zero byte, every byte
// one character (bytes of 128 and above as \u0080 to \u00ff).
void AppendScriptTableJson(const ScriptTable& table, std::string& out);

}  // namespace script
