/*
 * Writes the script table as one JSON array member. Unused slots are written too, so an entry's
 * place in the array is the line index the script cursor uses.
 */
#include "script/dump.h"

#include "platform/json_writer.h"

namespace script {

void AppendScriptTableJson(const ScriptTable& table, std::string& out) {
  platform::JsonWriter j(out, platform::JsonWriter::kMembers);
  j.Key("script_table").BeginArray();
  for (const ScriptLine& line : table.lines) {
    j.BeginObject().Key("numbers").BeginArray();
    for (int32_t n : line.numbers) j.Int(n);
    j.EndArray().Key("texts").BeginArray();
    for (const ScriptText& text : line.texts) j.ByteString(TextOf(text));
    j.EndArray().EndObject();
  }
  j.EndArray();
}

}  // namespace script
