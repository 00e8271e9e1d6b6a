/*
 * Reads a process's CPU time and memory from two text files under /proc and turns two such
 * readings into a load percentage. ReadProcessUsage answers only when both files and all the
 * values it needs are there, so a caller gets a full reading or nullopt, not a partly filled one.
 */
#include "tests/e2e/support/process_usage.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kestrel::e2e {
namespace {

// The value of a "Name:   1234 kB" line of /proc/PID/status.
std::optional<std::int64_t> StatusKiB(const std::string& status, const std::string& name) {
  std::istringstream in(status);
  for (std::string line; std::getline(in, line);) {
    // The colon is part of the match, so a longer name with the same start is not taken for this
    // one.
    if (line.rfind(name + ":", 0) != 0) continue;
    std::istringstream value(line.substr(name.size() + 1));
    std::int64_t kib = 0;
    if (value >> kib) return kib;
  }
  return std::nullopt;
}

std::optional<std::string> ReadAll(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::optional<ProcessUsage> ReadProcessUsage(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid);
  const std::optional<std::string> stat = ReadAll(dir + "/stat");
  const std::optional<std::string> status = ReadAll(dir + "/status");
  if (!stat || !status) return std::nullopt;
  // The command name in parentheses may hold spaces; the fields after it are
  // plain: state is the first, utime and stime the 12th and 13th.
  const std::size_t close = stat->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat->substr(close + 1));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i) {
    if (i == 12) utime = std::stoll(field);
    if (i == 13) stime = std::stoll(field);
  }
  // Fewer than 13 fields leave the stream failed; a full read stops after the 13th with it still
  // good.
  if (!fields) return std::nullopt;
  const std::optional<std::int64_t> rss = StatusKiB(*status, "VmRSS");
  const std::optional<std::int64_t> peak = StatusKiB(*status, "VmHWM");
  if (!rss || !peak) return std::nullopt;
  ProcessUsage usage;
  // The kernel counts in clock ticks: at 100 ticks a second, 150 + 50 ticks are 2.0 seconds.
  usage.cpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  usage.rssKiB = *rss;
  usage.peakRssKiB = *peak;
  return usage;
}

double CpuPercent(const ProcessUsage& from, const ProcessUsage& to, double wallSeconds) {
  if (wallSeconds <= 0) return 0;
  // 1.5 CPU seconds in 1 second of wall time give 150: several busy threads can pass 100.
  return 100.0 * (to.cpuSeconds - from.cpuSeconds) / wallSeconds;
}

}  // namespace kestrel::e2e
