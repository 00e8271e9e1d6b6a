#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace kestrel::e2e {

// What a running process has cost so far, as /proc tells it.
struct ProcessUsage {
  double cpuSeconds = 0;        // user and system time
  std::int64_t rssKiB = 0;      // resident memory now
  std::int64_t peakRssKiB = 0;  // the most it has been resident
};

// Nullopt when the process is gone or /proc cannot be read.
std::optional<ProcessUsage> ReadProcessUsage(pid_t pid);

// CPU time as a percentage of one core over a stretch of wall time.
double CpuPercent(const ProcessUsage& from, const ProcessUsage& to, double wallSeconds);

}  // namespace kestrel::e2e
