// Runs the real kestrel-probe on paths that are not regular files: each must be
// refused at once with a line that says what the path is.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace kestrel {
namespace {

// Bounds a run that would otherwise hang the test forever; far beyond what a
// refusal needs, it only turns a hang into a failure.
constexpr int kHangGuardMs = 30000;
constexpr int kPollMs = 10;

struct BinaryRun {
  bool finished = false;  // false when the hang guard had to kill it
  int status = -1;
  std::string err;
};

BinaryRun RunProbeBinary(const std::string& picture, const std::string& errFile) {
  const pid_t child = fork();
  if (child == 0) {
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int none = open("/dev/null", O_RDWR);
    if (err < 0 || none < 0) _exit(127);
    dup2(none, STDIN_FILENO);
    dup2(none, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execl(KESTREL_PROBE_BINARY, "kestrel-probe", picture.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  BinaryRun run;
  if (child < 0) return run;
  int status = 0;
  for (int waited = 0; waited < kHangGuardMs; waited += kPollMs) {
    if (waitpid(child, &status, WNOHANG) == child) {
      run.finished = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  if (!run.finished) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

TEST(ProbeOddFilesTest, RefusesWhatIsNotAFileAndSaysWhatItIs) {
  char pattern[] = "/tmp/kestrel-probe-odd-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string fifo = folder + "/screen.bmp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir((folder + "/folder.bmp").c_str(), 0700), 0);

  struct Case {
    const char* name;
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {"FIFO", fifo, "is a FIFO (named pipe), not a file"},
      {"directory", folder + "/folder.bmp", "is a directory"},
      {"character device", "/dev/zero", "is a character device, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BinaryRun run = RunProbeBinary(c.path, folder + "/err.txt");
    ASSERT_TRUE(run.finished) << "kestrel-probe hung on " << c.path;
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kestrel-probe: cannot read " + c.path + ": " + c.says + "\n");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kestrel
