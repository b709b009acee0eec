/*
 * Loads a glyph table from a text file in three stages, reading, parsing and checking for the
 * needed sections, and reports the first stage that fails through Failure.
 */
#include "tools/zindy/TableFile.h"

#include <cstring>

#include "platform/WholeFile.h"
#include "tools/zindy/Options.h"

namespace vz::cli {

std::optional<GlyphTable> ReadTableFile(const char* command, const std::string& file,
                                        std::initializer_list<int32_t> fonts) {
  std::string text;
  if (const int error = ReadWholeFile(file, text)) {
    Failure(command, "cannot read the table '" + file + "': " + std::strerror(error));
    return std::nullopt;
  }
  std::optional<GlyphTable> table = GlyphTable::FromText(text);
  if (!table) {
    Failure(command, "'" + file + "' is not a glyph table");
    return std::nullopt;
  }
  // Checking here lets callers rely on each requested section being present in the returned table.
  for (const int32_t font : fonts) {
    if (table->FindSection(font) == nullptr) {
      Failure(command, "'" + file + "' is not a glyph table: it has no section " + std::to_string(font));
      return std::nullopt;
    }
  }
  return table;
}

}  // namespace vz::cli
