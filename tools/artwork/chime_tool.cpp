// Writes Kestrel's start-up chime (normally res/sounds/Wrenfield.wav).
//   kestrel-make-chime OUTPUT.wav

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "chime.h"

int main(int argc, char** argv) {
  using namespace kestrel::artwork;
  // The count is tested first, so argv[1] is only read when exactly one argument was given.
  if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fprintf(stderr,
                 "usage: %s OUTPUT.wav\nWrites the start-up chime as a 16-bit mono WAV file.\n",
                 argv[0]);
    // Help and a wrong argument count share the usage text; a count of 2 can only mean help was
    // asked for, which is a success.
    return argc == 2 ? EXIT_SUCCESS : EXIT_FAILURE;
  }
  const std::vector<std::uint8_t> bytes = WaveFile(SynthesizeChime(), kChimeSampleRate);
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a late write error reaches the test below, as a
  // failed open does.
  file.close();
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
