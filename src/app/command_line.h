#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrel {

// What the `kestrel` command line asks for.
struct ProgramArgs {
  std::optional<std::string> logFile;  // --log FILE
  bool version = false;                // --version
  bool help = false;                   // --help, -h
};

// The parsed arguments (without the program name), or an error text naming
// the argument that was not understood.
struct ParsedArgs {
  ProgramArgs args;
  std::string error;  // empty when the line was understood
};
ParsedArgs ParseProgramArgs(std::span<const std::string_view> arguments);

// What --help prints.
std::string ProgramUsage();

}  // namespace kestrel
