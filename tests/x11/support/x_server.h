#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace kestrel::xtest {

// How long an X server, a window manager or a browser gets to come up.
inline constexpr std::chrono::milliseconds kServerStartBound{10000};
inline constexpr std::chrono::milliseconds kWindowManagerStartBound{10000};
// How long a process gets to end after SIGTERM before it is killed.
inline constexpr std::chrono::milliseconds kProcessStopBound{3000};

// A child process that dies with us (PR_SET_PDEATHSIG), stopped and reaped
// when this object goes. Its output goes to `logFile` (or /dev/null).
class Process {
 public:
  Process() = default;
  // Starts `argv` with `env` added to (or, with an empty value, removed
  // from) this process's environment. Its standard error goes to `errFile`
  // when given, else to `logFile` too. Running() tells whether it started.
  Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
          const std::string& logFile = {}, int keepFd = -1, const std::string& errFile = {});
  ~Process() { Stop(); }
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Running();
  pid_t Pid() const { return pid_; }
  void Signal(int signal);
  // SIGTERM, then SIGKILL after kProcessStopBound; reaps the process.
  void Stop();
  // SIGKILL now; reaps the process.
  void Kill();
  // Waits up to `bound` for the process to end by itself; its exit status,
  // or -1 when it did not end (it is then killed).
  int Wait(std::chrono::milliseconds bound);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// A throwaway X server (Xvfb) on a free display, optionally with openbox.
class XServer {
 public:
  struct Options {
    bool windowManager = false;
    std::vector<std::string> disabledExtensions{};  // e.g. "XTEST", "MIT-SHM"
    std::string screen = "1920x1080x24";
  };

  // Starts the server (and the window manager); Ok() tells whether both came
  // up in time, Problem() why not.
  explicit XServer(const Options& options);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Ok() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  // The display name, e.g. ":7".
  const std::string& Display() const { return display_; }
  bool HasWindowManager() const { return windowManager_.Pid() > 0; }

  // Kills the X server at once, as a crash would.
  void KillServer();
  // Kills the window manager at once (SIGKILL), as a crash would; its
  // frames go with it and the server gives its windows back to the root.
  void KillWindowManager();
  // Starts the window manager again after KillWindowManager; false, with
  // Problem() saying why, when it did not come up and manage in time.
  bool RestartWindowManager();
  // Stops (SIGSTOP) or resumes the X server: a server that no longer answers.
  // Returns once the server has stopped (or resumed), so that it answers
  // nothing sent after this call.
  void FreezeServer(bool frozen);

 private:
  bool StartXvfb(const Options& options);
  bool StartOpenbox();

  std::string problem_;
  std::string display_;
  std::string logDir_;
  Process xvfb_;
  Process windowManager_;
};

// The path of an installed program, or empty.
std::string FindProgram(const std::string& name);

struct ProgramRun {
  int status = -1;  // exit status; -1 when it did not end in time or died of a signal
  std::string out, err;
};
// Runs a program to its end (killed after `bound`) with `env` changed as for
// Process, and collects what it printed.
ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env,
                      std::chrono::milliseconds bound);

}  // namespace kestrel::xtest
