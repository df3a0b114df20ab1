/*
 * Streams the table, slot by slot, through a JSON writer onto the caller's string.
 */
#include "script/dump.h"

#include "json/json_writer.h"

namespace script {

void AppendScriptTableJson(const ScriptTable& table, std::string& out) {
  json::Writer j(out, json::Writer::kMembers);
  j.Key("script_table").BeginArray();
  // Slots past the script's end are written too; loading clears only their first text, so their
  // numbers may be an earlier script's.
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
