// Draws Kestrel's artwork into <folder>/<number>.bmp (normally res/bitmaps).
//   kestrel-make-artwork OUTPUT_FOLDER
// Every picture is drawn with hard edges: pictures shown with a transparent
// colour must not grow a halo of blended pixels.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "artwork.h"
#include "recog/cx_image.h"

int main(int argc, char** argv) {
  using namespace kestrel::artwork;
  if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fprintf(
        stderr,
        "usage: %s OUTPUT_FOLDER\nDraws every Kestrel bitmap as OUTPUT_FOLDER/<number>.bmp.\n",
        argv[0]);
    return argc == 2 ? EXIT_SUCCESS : EXIT_FAILURE;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return EXIT_FAILURE;
  }
  int failures = 0;
  for (const auto& list : {GameArtwork(), ProgramArtwork()}) {
    for (const Artwork& art : list) {
      const std::filesystem::path file = folder / (std::to_string(art.number) + ".bmp");
      if (!kestrel::SaveBitmapFile(art.draw(), file)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        ++failures;
      }
    }
  }
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
