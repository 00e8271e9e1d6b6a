// kestrel-probe's whole path on a picture file: a BMP file as given, or a
// practice screen written as a BMP file with some of its bytes changed, with
// or without a settings file and an annotation. The probe refuses a picture
// it cannot read with one line, otherwise reports a screen or none in its
// fixed form; an untouched practice screen is recognised as what it shows.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "practice/render.h"
#include "practice/table_state.h"
#include "probe.h"
#include "tests/fuzz/fuzz_picture.h"
#include "tests/fuzz/fuzz_support.h"

namespace kestrel {
namespace {

using fuzz::Require;

// A window a little larger than the game frame keeps each run short.
constexpr std::int32_t kWindowWidth = 800;
constexpr std::int32_t kWindowHeight = 650;
constexpr std::int32_t kLastMode = 11;
constexpr std::size_t kMostPatches = 16;
constexpr std::size_t kMostPatchBytes = 32;
constexpr std::size_t kMostSettingsBytes = 512;
constexpr std::string_view kNoScreenReport =
    "mode: 0\norigin: 0,0\nstate: ......................\n";

// The practice screen of a mode as a BMP file, made once per mode.
const std::string& PracticeFile(std::int32_t mode) {
  static std::map<std::int32_t, std::string> files;
  auto it = files.find(mode);
  if (it == files.end()) {
    practice::TableState state = practice::DefaultTableState(mode);
    state.windowWidth = kWindowWidth;
    state.windowHeight = kWindowHeight;
    it = files.emplace(mode, fuzz::EncodedBmp(practice::RenderScreen(state))).first;
  }
  return it->second;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void RequireScreenReport(const std::string& out) {
  const std::vector<std::string> lines = Lines(out);
  Require(lines.size() == 9, "a screen's report has nine lines");
  Require(lines[0].starts_with("mode: "), "the report starts with the mode");
  const int mode = std::stoi(lines[0].substr(6));
  Require(mode >= 1 && mode <= kLastMode, "a screen found has a mode of 1 to 11");
  Require(lines[2].size() == 7 + 22 && lines[2].starts_with("state: "), "a state has 22 places");
  Require(lines[2].find_first_not_of(".X", 7) == std::string::npos, "a state holds '.' and 'X'");
}

}  // namespace
}  // namespace kestrel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  const std::string& folder = fuzz::ScratchFolder();
  const std::string picturePath = folder + "/picture.bmp";
  std::vector<std::string> args;

  // A BMP file as it comes; anything else is a recipe for a practice screen.
  const bool asGiven = size >= 2 && data[0] == 'B' && data[1] == 'M';
  std::int32_t mode = 0;
  bool untouched = false;
  if (asGiven) {
    fuzz::WriteFile(picturePath, std::string(reinterpret_cast<const char*>(data), size));
  } else {
    FuzzedDataProvider input(data, size);
    mode = input.ConsumeIntegralInRange<std::int32_t>(1, kLastMode);
    std::string bytes = PracticeFile(mode);
    const std::size_t patches = input.ConsumeIntegralInRange<std::size_t>(0, kMostPatches);
    untouched = patches == 0;
    for (std::size_t i = 0; i < patches; ++i) {
      const std::size_t at = input.ConsumeIntegralInRange<std::size_t>(0, bytes.size() - 1);
      const std::string patch = input.ConsumeRandomLengthString(kMostPatchBytes);
      bytes.replace(at, std::min(patch.size(), bytes.size() - at), patch);
    }
    if (input.ConsumeBool()) {
      args.push_back("--annotate");
      args.push_back(folder + "/annotated.bmp");
    }
    if (input.ConsumeBool()) {
      const std::string settingsPath = folder + "/Wrenfield.ini";
      fuzz::WriteFile(settingsPath, input.ConsumeRandomLengthString(kMostSettingsBytes));
      args.push_back("--settings");
      args.push_back(settingsPath);
    }
    fuzz::WriteFile(picturePath, bytes);
  }
  args.push_back(picturePath);

  std::ostringstream out, err;
  const int status = RunProbe(args, out, err);
  for (const std::string& line : Lines(err.str())) {
    Require(line.starts_with("kestrel-probe: "), "every problem is one line of kestrel-probe's");
  }
  switch (status) {
    case 0:
      RequireScreenReport(out.str());
      break;
    case 1:
      Require(out.str() == kNoScreenReport, "no screen found prints the empty reading");
      break;
    case 2:
      Require(out.str().empty() && !err.str().empty(), "a refusal says why and reports nothing");
      break;
    default:
      fuzz::Require(false, "the exit status is 0, 1 or 2");
  }
  if (untouched) {
    Require(status == 0, "an untouched practice screen is recognised");
    Require(Lines(out.str())[0] == "mode: " + std::to_string(mode),
            "an untouched practice screen is recognised as its mode");
  }
  return 0;
}
