#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "recog/GlyphTable.h"

namespace vz::cli {

// Reads a glyph table file for `command` and checks that it has a section
// for each of `fonts`. On failure prints "zindy CMD: ..." naming the file
// once with the reason once, and returns std::nullopt.
std::optional<GlyphTable> ReadTableFile(const char* command, const std::string& file,
                                        std::initializer_list<int32_t> fonts);

}  // namespace vz::cli
