#pragma once

#include <cstdint>
#include <vector>

namespace kestrel::artwork {

// Kestrel's start-up chime: three bell notes rising (G5, C6, E6), each struck
// softly and ringing out, the whole about one second long and peaking at
// half of full scale (-6 dBFS). Starts and ends in silence, so it never clicks.
inline constexpr int kChimeSampleRate = 44100;
std::vector<std::int16_t> SynthesizeChime(int sampleRate = kChimeSampleRate);

// The samples as a complete WAV file: RIFF/WAVE, PCM, 16-bit, mono.
std::vector<std::uint8_t> WaveFile(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace kestrel::artwork
