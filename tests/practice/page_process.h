#pragma once

// Programs the practice page's tests start: headless Chromium, ImageMagick's
// convert, a local web server.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrel::practice::pagetest {

// The program's path on PATH; empty when it is not there.
std::string FindProgram(const std::string& name);

// A program running in a process group of its own, its output (standard
// output and error together) going to `logFile`. Stopped with its group when
// destroyed.
class Program {
 public:
  Program(const std::vector<std::string>& argv, const std::filesystem::path& logFile);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Started() const { return pid_ > 0 || exited_; }
  // Waits for the end; the exit status, or -1 when it died of a signal or
  // was still running after `bound` (it is killed then).
  int Wait(std::chrono::milliseconds bound);
  void Stop();

 private:
  bool Running();

  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

// Runs a program to its end, killed after `bound`; its exit status (-1 as
// for Program::Wait), its output in `logFile`.
int RunToEnd(const std::vector<std::string>& argv, const std::filesystem::path& logFile,
             std::chrono::milliseconds bound);

// The file's text; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

}  // namespace kestrel::practice::pagetest
