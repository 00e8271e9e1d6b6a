/*
 * Reads the chime's WAV file from disk and checks its format, length, loudness, rising notes and
 * match with the generator. Before each ChimeFileTest, SetUp loads the bytes and has ParseWave
 * turn them into a Wave, so those tests can use bytes_ and wave_ without further checks. ParseWave
 * relies on TagAt and Little for the raw fields, while Loudest and CrossingPitch measure the
 * decoded samples. The last test uses no fixture: it damages small made-up files and expects
 * ParseWave to refuse them.
 */
#include "chime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {
namespace {

// The start-up sound as a WAV reader sees it.
struct Wave {
  std::uint16_t format = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::vector<std::int16_t> samples;
};

std::vector<std::uint8_t> ReadFileBytes(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number from its highest byte down, each shift making room for the next:
// the bytes 22 56 (hex) give 0x5622, which is 22050. The caller has to make sure that the range
// lies within bytes.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

bool TagAt(const std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view tag) {
  // The length is compared first, so a tag that would run past the end gives false before a byte
  // is touched.
  return at + tag.size() <= bytes.size() &&
         std::string_view(reinterpret_cast<const char*>(&bytes[at]), tag.size()) == tag;
}

// Walks the RIFF chunks; nullopt when the file is not a well-formed WAVE file.
std::optional<Wave> ParseWave(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 12 || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE"))
    return std::nullopt;
  // The RIFF size leaves out the tag and the size field itself, eight bytes together: a file of 52
  // bytes has to say 44.
  if (Little(bytes, 4, 4) != bytes.size() - 8) return std::nullopt;
  Wave wave;
  bool haveFormat = false, haveData = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = Little(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // This check keeps the reads of the chunk's body below within the file.
    if (body + size > bytes.size()) return std::nullopt;
    // A format chunk under 16 bytes is passed over like an unknown chunk, which leaves haveFormat
    // false and gets the file refused at the end.
    if (TagAt(bytes, at, "fmt ") && size >= 16) {
      wave.format = static_cast<std::uint16_t>(Little(bytes, body, 2));
      wave.channels = static_cast<std::uint16_t>(Little(bytes, body + 2, 2));
      wave.sampleRate = Little(bytes, body + 4, 4);
      wave.byteRate = Little(bytes, body + 8, 4);
      wave.blockAlign = static_cast<std::uint16_t>(Little(bytes, body + 12, 2));
      wave.bitsPerSample = static_cast<std::uint16_t>(Little(bytes, body + 14, 2));
      haveFormat = true;
    } else if (TagAt(bytes, at, "data")) {
      // An odd size would make the last two-byte read take a byte that is not part of the data.
      if (size % 2 != 0) return std::nullopt;
      for (std::size_t i = body; i < body + size; i += 2) {
        // The cast brings the sign back: 0xFF9C is read as 65436 and becomes -100.
        wave.samples.push_back(static_cast<std::int16_t>(Little(bytes, i, 2)));
      }
      haveData = true;
    }
    at = body + size + size % 2;  // chunks are padded to even sizes
  }
  // The two chunks may come in either order and among others, but both must have been seen.
  if (!haveFormat || !haveData) return std::nullopt;
  return wave;
}

// Widening to int before abs matters for -32768, whose magnitude does not fit in 16 bits. A range
// beyond the end is clipped, and an empty one gives 0.
int Loudest(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int loudest = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i)
    loudest = std::max(loudest, std::abs(int{s[i]}));
  return loudest;
}

// Pitch estimate from zero crossings between two times, in hertz.
double CrossingPitch(const Wave& w, double fromSeconds, double toSeconds) {
  // The window has to lie within the samples, since its end is not clipped as it is in Loudest.
  const auto from = static_cast<std::size_t>(fromSeconds * w.sampleRate);
  const auto to = static_cast<std::size_t>(toSeconds * w.sampleRate);
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    // Zero counts as positive, so -5, 0, 5 is one crossing and not two.
    if ((w.samples[i - 1] < 0) != (w.samples[i] < 0)) ++crossings;
  }
  // A wave crosses zero twice a cycle, hence the half: 176 crossings in 0.1 s make 880 Hz.
  return crossings / 2.0 / (toSeconds - fromSeconds);
}

class ChimeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ReadFileBytes(KESTREL_CHIME_FILE);
    // A failed ASSERT in SetUp keeps the test's body from running on an empty wave_.
    ASSERT_FALSE(bytes_.empty()) << "cannot read " << KESTREL_CHIME_FILE;
    const std::optional<Wave> parsed = ParseWave(bytes_);
    ASSERT_TRUE(parsed.has_value()) << "not a well-formed WAVE file";
    wave_ = *parsed;
  }
  std::vector<std::uint8_t> bytes_;
  Wave wave_;
};

TEST_F(ChimeFileTest, IsSixteenBitMonoPcm) {
  EXPECT_EQ(wave_.format, 1);
  EXPECT_EQ(wave_.channels, 1);
  EXPECT_TRUE(wave_.sampleRate == 22050 || wave_.sampleRate == 44100) << wave_.sampleRate;
  EXPECT_EQ(wave_.bitsPerSample, 16);
  EXPECT_EQ(wave_.blockAlign, 2);
  EXPECT_EQ(wave_.byteRate, wave_.sampleRate * 2);
}

TEST_F(ChimeFileTest, IsShortPeaksNearMinusSixDecibelsAndNeverClicks) {
  const double seconds = static_cast<double>(wave_.samples.size()) / wave_.sampleRate;
  EXPECT_GE(seconds, 0.6);
  EXPECT_LE(seconds, 1.2);

  // The bounds let through peaks from about 14,640 to 18,430 of 32768; half of full scale is -6.02
  // dB.
  const double peakDb =
      20.0 * std::log10(Loudest(wave_.samples, 0, wave_.samples.size()) / 32768.0);
  EXPECT_GT(peakDb, -7.0);
  EXPECT_LT(peakDb, -5.0);

  // Starts and ends in near-silence (below 1 % of full scale), so neither end clicks.
  const std::size_t edge = wave_.sampleRate / 1000;  // 1 ms
  const std::size_t n = wave_.samples.size();
  EXPECT_LE(std::abs(int{wave_.samples.front()}), 64);
  EXPECT_LE(std::abs(int{wave_.samples.back()}), 64);
  // At 44100 Hz edge is 44 samples, so this looks at the first 22 and the next line at the last
  // 220. 328 is 1 % of 32768, rounded up.
  EXPECT_LT(Loudest(wave_.samples, 0, edge / 2), 328);
  EXPECT_LT(Loudest(wave_.samples, n - 5 * edge, n), 328);
}

TEST_F(ChimeFileTest, ItsThreeNotesRise) {
  struct Window {
    const char* note;
    double from, to;
  };
  const Window windows[] = {{"first", 0.02, 0.12}, {"second", 0.16, 0.26}, {"third", 0.30, 0.45}};
  double previous = 0.0;
  for (const Window& w : windows) {
    SCOPED_TRACE(w.note);
    const double pitch = CrossingPitch(wave_, w.from, w.to);
    EXPECT_GT(pitch, 400.0);
    EXPECT_LT(pitch, 2000.0);
    // A semitone is about 6 %, so each note must rise by more than that. The first passes because
    // previous starts at 0.
    EXPECT_GT(pitch, previous * 1.1);
    previous = pitch;
  }
}

TEST_F(ChimeFileTest, IsWhatTheChimeGeneratorWrites) {
  const std::vector<std::uint8_t> made = artwork::WaveFile(
      artwork::SynthesizeChime(artwork::kChimeSampleRate), artwork::kChimeSampleRate);
  ASSERT_EQ(made.size(), bytes_.size());
  // 44 bytes are the RIFF header (12), a format chunk (8 + 16) and the data chunk's header (8).
  // The sizes were asserted equal, so the comparison cannot run past bytes_.
  EXPECT_TRUE(std::equal(made.begin(), made.begin() + 44, bytes_.begin())) << "headers differ";
  // Sample values may differ by one where another maths library rounds differently.
  const std::optional<Wave> mine = ParseWave(made);
  ASSERT_TRUE(mine.has_value());
  int worst = 0;
  for (std::size_t i = 0; i < mine->samples.size(); ++i) {
    worst = std::max(worst, std::abs(int{mine->samples[i]} - int{wave_.samples[i]}));
  }
  EXPECT_LE(worst, 1) << "res/sounds/Wrenfield.wav is stale: rerun kestrel-make-chime";
}

TEST(WaveFileTest, RejectsWhatIsNotAWave) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> good = artwork::WaveFile({0, 100, -100, 0}, 22050);
  std::vector<std::uint8_t> wrongSize = good;
  wrongSize[4] ^= 1;
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 2);
  // The data chunk still claims its 8 bytes while 6 are left, so the refusal has to come from the
  // chunk check and not from the RIFF size.
  truncated[4] =
      static_cast<std::uint8_t>(truncated.size() - 8);  // RIFF size agrees, data does not
  std::vector<std::uint8_t> noWave = good;
  noWave[8] = 'X';
  const Case cases[] = {{"empty", {}},
                        {"RIFF size off by one", wrongSize},
                        {"data cut short", truncated},
                        {"not WAVE", noWave}};
  // The undamaged file must parse first; otherwise a parser that refuses everything would pass the
  // cases below.
  ASSERT_TRUE(ParseWave(good).has_value());
  EXPECT_EQ(ParseWave(good)->samples, (std::vector<std::int16_t>{0, 100, -100, 0}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseWave(c.bytes).has_value());
  }
}

}  // namespace
}  // namespace kestrel
