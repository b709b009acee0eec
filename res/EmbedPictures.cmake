# cmake -DSOURCE_DIR=<res folder> -DOUTPUT=<file.cpp> -P EmbedPictures.cmake
# Writes the table of EmbeddedPictures() with one byte array per <id>.bmp.
cmake_minimum_required(VERSION 3.25)
file(GLOB pictures "${SOURCE_DIR}/*.bmp")
set(entries "")
foreach(picture ${pictures})
  get_filename_component(name "${picture}" NAME_WE)
  if(NOT name MATCHES "^[0-9]+$")
    message(WARNING "res: ${picture} is not named by a number; not embedded")
    continue()
  endif()
  file(SIZE "${picture}" size)
  if(size EQUAL 0)
    continue()
  endif()
  # Leading zeros would make the same number twice; normalise.
  math(EXPR id "${name}")
  list(APPEND entries "${id}:${picture}")
endforeach()
list(SORT entries COMPARE NATURAL)

set(arrays "")
set(table "")
set(seen "")
foreach(entry ${entries})
  string(REGEX REPLACE "^([0-9]+):(.*)$" "\\1" id "${entry}")
  string(REGEX REPLACE "^([0-9]+):(.*)$" "\\2" picture "${entry}")
  if(id IN_LIST seen)
    message(FATAL_ERROR "res: two pictures have the number ${id}")
  endif()
  list(APPEND seen ${id})
  file(READ "${picture}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char kPicture${id}[] = {\n${bytes}};\n")
  string(APPEND table "    {${id}, kPicture${id}, sizeof kPicture${id}},\n")
endforeach()

if(table STREQUAL "")
  set(body "  return {};\n")
else()
  set(body "  static const EmbeddedPicture kTable[] = {\n${table}  };\n  return kTable;\n")
endif()

file(WRITE "${OUTPUT}.tmp"
"// Generated from res/*.bmp at build time; do not edit.
#include \"res/EmbeddedPictures.h\"

namespace vz {
namespace {
${arrays}}  // namespace

std::span<const EmbeddedPicture> EmbeddedPictures() {
${body}}

}  // namespace vz
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
