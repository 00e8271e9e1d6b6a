#include "chime.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace kestrel::artwork {
namespace {

constexpr double kLengthSeconds = 1.0;
constexpr double kPeak = 0.5;  // of full scale: -6 dBFS
constexpr double kAttackSeconds = 0.006;
constexpr double kFadeOutSeconds = 0.15;

struct Note {
  double startSeconds;
  double frequencyHz;
  double ringSeconds;  // time for the fundamental to fall to 1/e
  double loudness;
};

// G5, C6, E6: up a fourth, then a major third.
constexpr Note kNotes[] = {
    {0.00, 783.99, 0.22, 0.80},
    {0.14, 1046.50, 0.24, 0.85},
    {0.28, 1318.51, 0.34, 1.00},
};

struct Partial {
  double ratio;  // to the fundamental; the last one is slightly off, as bells are
  double level;
  double ringShare;  // higher partials die away sooner
};

constexpr Partial kPartials[] = {
    {1.0, 1.00, 1.0},
    {2.0, 0.28, 0.5},
    {3.0, 0.10, 0.35},
    {4.16, 0.05, 0.25},
};

double Bell(const Note& note, double t) {
  if (t < 0.0) return 0.0;
  // A raised-cosine strike instead of a step, so no note starts with a click.
  const double attack =
      t < kAttackSeconds ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / kAttackSeconds) : 1.0;
  double sum = 0.0;
  for (const Partial& p : kPartials) {
    sum += p.level * std::exp(-t / (note.ringSeconds * p.ringShare)) *
           std::sin(2.0 * std::numbers::pi * note.frequencyHz * p.ratio * t);
  }
  return note.loudness * attack * sum;
}

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}

}  // namespace

std::vector<std::int16_t> SynthesizeChime(int sampleRate) {
  const auto count = static_cast<std::size_t>(kLengthSeconds * sampleRate);
  std::vector<double> wave(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double v = 0.0;
    for (const Note& note : kNotes) v += Bell(note, t - note.startSeconds);
    // The bells still ring a little at the end: fade them out to true silence.
    const double left = kLengthSeconds - t;
    if (left < kFadeOutSeconds)
      v *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / kFadeOutSeconds);
    wave[i] = v;
  }
  double loudest = 0.0;
  for (double v : wave) loudest = std::max(loudest, std::abs(v));
  const double gain = loudest > 0.0 ? kPeak * 32767.0 / loudest : 0.0;
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] =
        static_cast<std::int16_t>(std::lround(std::clamp(wave[i] * gain, -32768.0, 32767.0)));
  }
  return samples;
}

std::vector<std::uint8_t> WaveFile(const std::vector<std::int16_t>& samples, int sampleRate) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBitsPerSample = 16;
  constexpr std::uint32_t kBlockAlign = kChannels * kBitsPerSample / 8;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  PutLittleEndian(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLittleEndian(out, 16, 4);  // size of the PCM format block
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, kChannels, 2);
  PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate) * kBlockAlign, 4);
  PutLittleEndian(out, kBlockAlign, 2);
  PutLittleEndian(out, kBitsPerSample, 2);
  PutTag(out, "data");
  PutLittleEndian(out, dataBytes, 4);
  for (std::int16_t s : samples) PutLittleEndian(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace kestrel::artwork
