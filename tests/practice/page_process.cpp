/*
 * Runs a program with its output going to a log file, and reads whole files back as text.
 */
#include "tests/practice/page_process.h"

#include <fstream>
#include <sstream>

#include "tests/x11/support/x_server.h"

namespace kestrel::practice::pagetest {

int RunToEnd(const std::vector<std::string>& argv, const std::filesystem::path& logFile,
             std::chrono::milliseconds bound) {
  xtest::Process program(argv, {}, logFile.string());
  // Without a child process there is nothing to wait for, so a failed start also gives -1.
  if (program.Pid() <= 0) return -1;
  return program.Wait(bound);
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace kestrel::practice::pagetest
