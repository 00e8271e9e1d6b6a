/*
 * Starts and controls the real processes an X test needs: a virtual server, a window manager on it
 * if asked for, and other programs run to their end. Process forks a child into its own group and
 * tracks it until it is reaped. XServer builds on that: it starts Xvfb, learns the display number
 * through a pipe, then starts openbox and probes it over X connections of its own. Startup
 * failures are left in problem_ with the end of the log. The logs lie in a temporary directory
 * that is removed once both processes have been stopped.
 */
#include "tests/x11/support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace kestrel::xtest {
namespace {

constexpr auto kPollStep = std::chrono::milliseconds(10);

std::string LogDirectory() {
  // The process id keeps names apart between test programs, the clock reading between calls within
  // one.
  const auto base = std::filesystem::temp_directory_path() /
                    ("kestrel-x11-" + std::to_string(::getpid()) + "-" +
                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(base);
  return base.string();
}

// Returns the last `chars` bytes of the file, or all of it when `chars` is npos. A file that
// cannot be opened gives an empty string.
std::string Tail(const std::string& file, std::size_t chars = 1500) {
  std::string text;
  if (FILE* f = std::fopen(file.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text.size() > chars ? text.substr(text.size() - chars) : text;
}

// Whether the root of `display` names a live EWMH window manager.
bool WindowManagerUp(const std::string& display) {
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  bool up = false;
  // xcb_connect returns an object even when it fails, so the error check decides, and the object
  // is disconnected either way.
  if (!xcb_connection_has_error(c)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    // The 1 asks only for an existing atom. If nobody has interned the name yet, the reply holds
    // XCB_ATOM_NONE and no manager can have set the property.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (atom && atom->atom != XCB_ATOM_NONE) {
      xcb_get_property_reply_t* p = xcb_get_property_reply(
          c, xcb_get_property(c, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
      // One window id is 4 bytes long; a property that is not set has length 0.
      up = p && xcb_get_property_value_length(p) == 4;
      std::free(p);
    }
    std::free(atom);
  }
  xcb_disconnect(c);
  return up;
}

// Maps a small window and waits until the window manager lists it as a
// client, the proof that it manages new windows. Sends the map again now and
// then: a window mapped while the manager was still starting can be missed.
bool WindowManagerManages(const std::string& display, std::chrono::milliseconds bound) {
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  bool managed = false;
  if (!xcb_connection_has_error(c)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const char name[] = "_NET_CLIENT_LIST_STACKING";
    // Unlike in WindowManagerUp the atom is created when missing, so the list can be polled before
    // the manager has set it.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    const xcb_atom_t stacking = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(atom);
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 50, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const auto start = std::chrono::steady_clock::now();
    // The first pass maps at once, later ones every 500 ms.
    auto nextMap = start;
    constexpr auto kRemapEvery = std::chrono::milliseconds(500);
    while (!managed && std::chrono::steady_clock::now() - start < bound &&
           !xcb_connection_has_error(c)) {
      if (std::chrono::steady_clock::now() >= nextMap) {
        // Mapping a window that is already mapped does nothing, so it is unmapped first to produce
        // a fresh map request.
        xcb_unmap_window(c, w);
        xcb_map_window(c, w);
        nextMap += kRemapEvery;
      }
      // Waiting for this reply also sends the requests queued above. The length counts 4-byte
      // units, so up to 1024 window ids come back.
      xcb_get_property_reply_t* p = xcb_get_property_reply(
          c, xcb_get_property(c, 0, screen->root, stacking, XCB_ATOM_WINDOW, 0, 1024), nullptr);
      if (p) {
        const auto* list = static_cast<const xcb_window_t*>(xcb_get_property_value(p));
        const int n = xcb_get_property_value_length(p) / 4;
        managed = std::find(list, list + n, w) != list + n;
        std::free(p);
      }
      if (!managed) std::this_thread::sleep_for(kPollStep);
    }
    xcb_destroy_window(c, w);
    // The focus itself is of no interest: its reply shows that the server has processed the
    // destroy request.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Wait for the manager to let go of it, so no test sees it.
    const auto letGo = std::chrono::steady_clock::now();
    // Not entered when the window was never listed. It has its own bound, so the whole call can
    // take up to about twice `bound`.
    while (managed && std::chrono::steady_clock::now() - letGo < bound) {
      xcb_get_property_reply_t* p = xcb_get_property_reply(
          c, xcb_get_property(c, 0, screen->root, stacking, XCB_ATOM_WINDOW, 0, 1024), nullptr);
      const bool still =
          p && std::find(static_cast<const xcb_window_t*>(xcb_get_property_value(p)),
                         static_cast<const xcb_window_t*>(xcb_get_property_value(p)) +
                             xcb_get_property_value_length(p) / 4,
                         w) != static_cast<const xcb_window_t*>(xcb_get_property_value(p)) +
                                   xcb_get_property_value_length(p) / 4;
      std::free(p);
      if (!still) break;
      std::this_thread::sleep_for(kPollStep);
    }
  }
  xcb_disconnect(c);
  return managed;
}

// Whether the process is stopped by a signal: state T in /proc/PID/stat,
// which follows the parenthesised command name.
bool ProcessStopped(pid_t pid) {
  if (pid <= 0) return false;
  const std::string stat = Tail("/proc/" + std::to_string(pid) + "/stat", std::string::npos);
  // Searched from the end, because a command name may contain a parenthesis itself. In "12 (Xvfb)
  // T 1" the state is two characters after the last one.
  const std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'T';
}

}  // namespace

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  // Added after PATH, so a program found through PATH is preferred.
  dirs += ":/usr/bin:/usr/sbin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // The last directory has no colon after it, so npos is cut down to the size; start then
    // becomes size + 1 and the loop ends.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    // An empty entry is skipped, as it would make the candidate "/name" in the root directory.
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Runs a program and collects its output and exit status. The status is -1 when a signal ended it
// or when it was killed at the bound. Output goes through files instead of pipes, so a program
// that writes a lot does not block while Wait only polls.
ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env,
                      std::chrono::milliseconds bound) {
  const std::string dir = LogDirectory();
  const std::string outFile = dir + "/out", errFile = dir + "/err";
  ProgramRun run;
  {
    Process p(argv, env, outFile, -1, errFile);
    run.status = p.Wait(bound);
  }
  run.out = Tail(outFile, std::string::npos);
  run.err = Tail(errFile, std::string::npos);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return run;
}

// --- Process ---

Process::Process(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env, const std::string& logFile,
                 int keepFd, const std::string& errFile) {
  // Everything is prepared before fork: the child may only make system calls.
  std::vector<std::string> environment;
  // Entries in `env` replace inherited ones, and an empty value removes the variable: {"DISPLAY",
  // ""} leaves the child with no DISPLAY at all.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!env.contains(entry.substr(0, entry.find('=')))) environment.push_back(entry);
  }
  for (const auto& [name, value] : env) {
    if (!value.empty()) environment.push_back(name + "=" + value);
  }
  // These arrays point into the strings of argv and environment, so neither may change between
  // here and execve.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const std::string output = logFile.empty() ? "/dev/null" : logFile;

  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return;
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would ever come; a changed
    // parent id reveals that case.
    if (::getppid() != parent) ::_exit(127);
    // Its own process group, so that stopping it stops what it started.
    ::setpgid(0, 0);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // Without an errFile both streams share one descriptor and end up in the same log.
    const int err =
        errFile.empty() ? out : ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out >= 0) ::dup2(out, STDOUT_FILENO);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    if (in >= 0) ::dup2(in, STDIN_FILENO);
    // Only the descriptors the program is meant to have stay open.
    for (int fd = 3; fd < 1024; ++fd) {
      // A keepFd of -1 matches no descriptor, so the whole range is closed.
      if (fd != keepFd) ::close(fd);
    }
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  pid_ = pid;
}

Process::Process(Process&& other) noexcept : pid_(other.pid_), status_(other.status_) {
  // Leaves the source without a process, so that only one object signals and reaps the child.
  other.pid_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    // The process held so far is stopped first, because overwriting pid_ would lose track of it.
    Stop();
    pid_ = other.pid_;
    status_ = other.status_;
    other.pid_ = -1;
  }
  return *this;
}

// Also reaps: the first call after the child has exited stores its wait status and sets pid_ to
// -1. Later calls return false without asking the system, and status_ keeps the result for Wait.
bool Process::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  status_ = status;
  pid_ = -1;
  return false;
}

int Process::Wait(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      // Kill reaps the child as well, so no zombie is left after a timeout.
      Kill();
      return -1;
    }
    std::this_thread::sleep_for(kPollStep);
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void Process::Stop() {
  // Past this check pid_ is positive. That matters below, where negating it addresses the process
  // group; negating -1 would address process 1.
  if (!Running()) return;
  ::kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kProcessStopBound;
  while (Running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kPollStep);
  // Forces a child that outlasted the bound, and does nothing when Running has already reaped it.
  Kill();
}

// Signals the group and then the process itself, since the group does not exist until the child
// has reached setpgid. SIGKILL cannot be caught and also ends a process frozen by SIGSTOP, so the
// blocking waitpid needs no time limit.
void Process::Kill() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  status_ = status;
  pid_ = -1;
}

// --- XServer ---

XServer::XServer(const Options& options) : logDir_(LogDirectory()) {
  // Openbox needs display_, which is set only once Xvfb has reported its number.
  if (StartXvfb(options) && options.windowManager) StartOpenbox();
}

XServer::~XServer() {
  // The window manager goes first, while its server is still there to talk to.
  windowManager_.Stop();
  xvfb_.Stop();
  std::error_code ec;
  std::filesystem::remove_all(logDir_, ec);
}

bool XServer::StartXvfb(const Options& options) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) {
    problem_ = "Xvfb is not installed (scripts/install-deps installs package xvfb)";
    return false;
  }
  int fds[2];
  // Plain pipe leaves the descriptors open across execve, which the write end needs to reach Xvfb.
  if (::pipe(fds) != 0) {
    problem_ = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // With -displayfd Xvfb picks a free display number itself. -noreset keeps it from resetting when
  // its last client leaves, as happens between tests.
  std::vector<std::string> argv = {xvfb,        "-displayfd", std::to_string(fds[1]),
                                   "-screen",   "0",          options.screen,
                                   "-nolisten", "tcp",        "-noreset"};
  for (const std::string& e : options.disabledExtensions) {
    argv.push_back("-extension");
    argv.push_back(e);
  }
  const std::string log = logDir_ + "/xvfb.log";
  // The write end is passed as keepFd. This process closes its own copy right after, so that the
  // read below sees end of file if Xvfb exits early.
  xvfb_ = Process(argv, {}, log, fds[1]);
  ::close(fds[1]);

  // Xvfb writes its display number to the descriptor once it accepts clients.
  std::string number;
  // One deadline covers all reads; each poll gets only the time that is left.
  const auto deadline = std::chrono::steady_clock::now() + kServerStartBound;
  // The newline marks the number as whole: a lone "1" could be the start of "12".
  while (number.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[32];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    problem_ = "Xvfb did not come up within " + std::to_string(kServerStartBound.count()) +
               " ms: " + Tail(log);
    xvfb_.Kill();
    return false;
  }
  display_ = ":" + number.substr(0, number.find('\n'));
  return true;
}

bool XServer::StartOpenbox() {
  const std::string openbox = FindProgram("openbox");
  if (openbox.empty()) {
    problem_ = "openbox is not installed (scripts/install-deps installs package openbox)";
    return false;
  }
  const std::string log = logDir_ + "/openbox.log";
  windowManager_ = Process({openbox, "--sm-disable"}, {{"DISPLAY", display_}}, log);
  const auto deadline = std::chrono::steady_clock::now() + kWindowManagerStartBound;
  while (!WindowManagerUp(display_)) {
    // Also gives up early when openbox has exited, without waiting out the bound.
    if (std::chrono::steady_clock::now() >= deadline || !windowManager_.Running()) {
      problem_ = "openbox did not come up within " +
                 std::to_string(kWindowManagerStartBound.count()) + " ms: " + Tail(log);
      return false;
    }
    std::this_thread::sleep_for(kPollStep);
  }
  // Both checks share one deadline, so the second gets what the first left over.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (!WindowManagerManages(display_, left)) {
    problem_ = "openbox came up but did not manage a window within " +
               std::to_string(kWindowManagerStartBound.count()) + " ms: " + Tail(log);
    return false;
  }
  return true;
}

void XServer::FreezeServer(bool frozen) {
  // A stopped server keeps its sockets open: clients stay connected but get no answers until
  // SIGCONT.
  xvfb_.Signal(frozen ? SIGSTOP : SIGCONT);
  // The signal is only sent when kill returns; the process stops when it is
  // next scheduled.
  const auto deadline = std::chrono::steady_clock::now() + kProcessStopBound;
  // Bounded, so that a server that is already gone cannot hold the caller here forever.
  while (ProcessStopped(xvfb_.Pid()) != frozen && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Process::Signal(int signal) {
  // Goes to the process alone, not to its group. The check matters because kill treats 0 and
  // negative ids as groups.
  if (pid_ > 0) ::kill(pid_, signal);
}

void XServer::KillServer() {
  // Xvfb gets no chance to shut down in order. It has been reaped when this returns, so its
  // connections are closed by then.
  xvfb_.Kill();
}

void XServer::KillWindowManager() {
  windowManager_.Kill();
}

bool XServer::RestartWindowManager() {
  // StartOpenbox writes problem_ only on failure, so an old message would otherwise outlive a
  // successful restart.
  problem_.clear();
  return StartOpenbox();
}

}  // namespace kestrel::xtest
