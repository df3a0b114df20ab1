// The stage script loader: any bytes as a script file. The load never fails
// on bytes, resets the interpreter's state and keeps at most the table's
// lines, every text ended inside its field.
#include "fuzz_support.h"
#include "script/loader.h"
#include "world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using krv_fuzz::Require;
  static world::World w;
  static script::ScriptTable table;
  w.script = {7, 7, 7};
  const int kept = script::LoadScriptBytes(w, table, std::string_view(reinterpret_cast<const char*>(data), size));
  Require(kept >= 0 && kept <= script::kScriptLines, "lines kept: " + std::to_string(kept));
  Require(w.script == world::ScriptState{}, "the interpreter state was not reset");
  for (const script::ScriptLine& line : table.lines)
    for (const script::ScriptText& text : line.texts)
      Require(std::memchr(text.data(), 0, text.size()) != nullptr, "a text without its end");
  // Each line parsed on its own as well.
  for (size_t at = 0; at < size && at < 4096;) {
    const void* end = std::memchr(data + at, '\n', size - at);
    const size_t n = end ? size_t(static_cast<const uint8_t*>(end) - (data + at)) : size - at;
    (void)script::ParseScriptLine(std::string_view(reinterpret_cast<const char*>(data + at), n));
    at += n + 1;
  }
  return 0;
}
