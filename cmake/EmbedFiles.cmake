# Run with cmake -P: writes OUTPUT, a C++ source that holds the bytes of every
# file in INPUTS (a ;-separated list), keyed by the number that is the file's
# base name (res/bitmaps/157.bmp -> 157).
#   cmake -DOUTPUT=out.cpp -DINPUTS="a;b" -P EmbedFiles.cmake

set(body "")
set(table "")
foreach(input IN LISTS INPUTS)
  get_filename_component(number "${input}" NAME_WE)
  if(NOT number MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "resource file name is not a number without leading zeros: ${input}")
  endif()
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  if(size EQUAL 0)
    message(FATAL_ERROR "resource file is empty: ${input}")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND body "const unsigned char kResource${number}[${size}] = {\n${bytes}};\n")
  string(APPEND table "    {${number}, kResource${number}, ${size}},\n")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Generated from res/ at build time. Do not edit.
#include \"resources/resources.h\"

namespace kestrel {
namespace {
${body}
struct Entry {
  int number;
  const unsigned char* data;
  std::size_t size;
};
const Entry kEntries[] = {
${table}    {0, nullptr, 0},
};
}  // namespace

std::span<const std::uint8_t> ResourceBytes(int number) {
  for (const Entry& e : kEntries) {
    if (e.data != nullptr && e.number == number) return {e.data, e.size};
  }
  return {};
}

}  // namespace kestrel
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
