// For comparison only: OpenCV's matchTemplate (squared differences) over the
// same quarter and the same 17 location images. Built only when OpenCV is
// installed; Kestrel itself never uses it.

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>
#include <vector>

#include "recog/resource_bitmap.h"
#include "ui_picture.h"

namespace kestrel {
namespace {

constexpr int kLocationImages[] = {998, 997, 996, 994, 223, 217, 209, 184, 182,
                                   157, 220, 210, 221, 171, 205, 173, 174};

cv::Mat ToMat(const Bitmap& b) {
  cv::Mat m(b.height, b.width, CV_8UC3);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const std::uint32_t c = b.Colour(x, y);
      m.at<cv::Vec3b>(y, x) =
          cv::Vec3b(static_cast<uchar>(c >> 16), static_cast<uchar>(c >> 8), static_cast<uchar>(c));
    }
  return m;
}

void OpenCvMatchTemplate(benchmark::State& state) {
  const cv::Mat quarter = ToMat(bench::UiPicture(1920, 1080))(cv::Rect(0, 0, 960, 540)).clone();
  std::vector<cv::Mat> images;
  for (int number : kLocationImages) {
    const Bitmap b = LoadResourceBitmap(number);
    if (b.Empty()) return state.SkipWithError("location images missing from res/bitmaps");
    images.push_back(ToMat(b));
  }
  cv::Mat result;
  for (auto _ : state) {
    for (const cv::Mat& image : images) {
      cv::matchTemplate(quarter, image, result, cv::TM_SQDIFF);
      double best = 0;
      cv::minMaxLoc(result, &best);
      benchmark::DoNotOptimize(best);
    }
  }
}
BENCHMARK(OpenCvMatchTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
