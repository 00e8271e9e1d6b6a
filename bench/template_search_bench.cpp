// The template search as the locator runs it: the location images searched
// in one quarter of a 1920 x 1080 capture, and in the 51 x 51 square kept
// while the game is found. Plain scan and fast search side by side, image
// after image, and the one-pass search of all the images together.

#include <benchmark/benchmark.h>

#include <vector>

#include "practice/canvas.h"
#include "recog/resource_bitmap.h"
#include "screen/many_template_search.h"
#include "screen/template_search.h"
#include "ui_picture.h"

namespace kestrel {
namespace {

// The images a lost game is searched for, in the locator's order.
constexpr int kLocationImages[] = {998, 997, 996, 994, 223, 217, 209, 184, 182,
                                   157, 220, 210, 221, 171, 205, 173, 174};
// Paired by index with kLocationImages, 17 entries each: 184 at index 7 is searched with 80, 182
// at index 8 with 45. An image added or moved there needs the same change here, or the images
// after it are searched with a neighbour's tolerance.
constexpr int kTolerances[] = {35, 35, 35, 25, 25, 25, 25, 80, 45, 25, 25, 25, 25, 25, 25, 25, 25};

using SearchFn = std::optional<Point> (*)(const PixelView&, const PixelView&, int);

// The inputs the benchmarks share: the page picture with no location image pasted in, and the
// images in table order. The views handed out point into these bitmaps, so they are good only
// while the fixture lives.
struct Fixture {
  Bitmap screen = bench::UiPicture(1920, 1080);
  std::vector<Bitmap> images;
  bool complete = true;

  Fixture() {
    for (int number : kLocationImages) {
      images.push_back(LoadResourceBitmap(number));
      // Stays false once one image has failed to load. Each benchmark tests it before timing,
      // since an empty image would not measure a real search.
      complete = complete && !images.back().Empty();
    }
  }
  // The corners are inclusive: 0 to 959 and 0 to 539 give 960 x 540 pixels, a quarter of the
  // capture.
  PixelView Quarter() const { return SubView(ViewOf(screen), {0, 0, 959, 539}); }
  // The first `count` images with their tolerances.
  std::vector<TemplateQuery> Queries(std::size_t count = std::size(kLocationImages)) const {
    std::vector<TemplateQuery> queries;
    // No bound is checked: count must not exceed the 17 images.
    for (std::size_t i = 0; i < count; ++i) queries.push_back({ViewOf(images[i]), kTolerances[i]});
    return queries;
  }
};

const Fixture& TheFixture() {
  // Built on the first call and kept until the program ends, so the drawing and loading happen
  // once and outside the timed loops. It is const: a benchmark that pastes an image works on its
  // own copy of the screen.
  static const Fixture fixture;
  return fixture;
}

void SearchAllAbsent(benchmark::State& state, SearchFn search) {
  const Fixture& f = TheFixture();
  if (!f.complete) return state.SkipWithError("location images missing from res/bitmaps");
  const PixelView quarter = f.Quarter();
  for (std::size_t i = 0; i < f.images.size(); ++i) {
    // An untimed run first: a single hit would mean the figures no longer describe a search
    // without a match.
    if (search(quarter, ViewOf(f.images[i]), kTolerances[i])) {
      return state.SkipWithError("a location image was found in the page picture");
    }
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.images.size(); ++i) {
      benchmark::DoNotOptimize(search(quarter, ViewOf(f.images[i]), kTolerances[i]));
    }
  }
}

void SearchFoundNearTheEnd(benchmark::State& state, SearchFn search) {
  const Fixture& f = TheFixture();
  if (!f.complete) return state.SkipWithError("location images missing from res/bitmaps");
  Bitmap screen = f.screen;
  const Bitmap& last = f.images.back();
  // The quarter ends at (959, 539), so from (900, 500) there is room for an image of up to 60 x 40
  // pixels; a larger one would not lie whole inside the searched part.
  canvas::Paste(screen, last, {900, 500});
  const PixelView quarter = SubView(ViewOf(screen), {0, 0, 959, 539});
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.images.size(); ++i) {
      benchmark::DoNotOptimize(search(quarter, ViewOf(f.images[i]), kTolerances[i]));
    }
  }
}

void SearchStableSquare(benchmark::State& state, SearchFn search) {
  const Fixture& f = TheFixture();
  if (!f.complete) return state.SkipWithError("location images missing from res/bitmaps");
  Bitmap screen = f.screen;
  const Bitmap& playScreen = f.images[9];  // 157
  canvas::Paste(screen, playScreen, {600, 400});
  // The centre is 7 pixels in from the pasted corner on both axes; 25 pixels each way give columns
  // 582 to 632 and rows 382 to 432.
  const PixelView square = SubView(ViewOf(screen), {607 - 25, 407 - 25, 607 + 25, 407 + 25});
  for (auto _ : state) {
    // The play-again test's images first, then the table down to the play screen.
    for (std::size_t i = 0; i <= 9; ++i) {
      benchmark::DoNotOptimize(search(square, ViewOf(f.images[i]), kTolerances[i]));
    }
  }
}

// The same three searches with every image searched in one pass.
void SearchAllAbsentInOnePass(benchmark::State& state) {
  const Fixture& f = TheFixture();
  if (!f.complete) return state.SkipWithError("location images missing from res/bitmaps");
  const PixelView quarter = f.Quarter();
  const std::vector<TemplateQuery> queries = f.Queries();
  if (SearchTemplates(quarter, queries)) {
    return state.SkipWithError("a location image was found in the page picture");
  }
  for (auto _ : state) benchmark::DoNotOptimize(SearchTemplates(quarter, queries));
}

void SearchFoundNearTheEndInOnePass(benchmark::State& state) {
  const Fixture& f = TheFixture();
  if (!f.complete) return state.SkipWithError("location images missing from res/bitmaps");
  Bitmap screen = f.screen;
  canvas::Paste(screen, f.images.back(), {900, 500});
  const PixelView quarter = SubView(ViewOf(screen), {0, 0, 959, 539});
  const std::vector<TemplateQuery> queries = f.Queries();
  for (auto _ : state) benchmark::DoNotOptimize(SearchTemplates(quarter, queries));
}

void SearchStableSquareInOnePass(benchmark::State& state) {
  const Fixture& f = TheFixture();
  if (!f.complete) return state.SkipWithError("location images missing from res/bitmaps");
  Bitmap screen = f.screen;
  canvas::Paste(screen, f.images[9], {600, 400});
  const PixelView square = SubView(ViewOf(screen), {607 - 25, 407 - 25, 607 + 25, 407 + 25});
  // The first 10 queries are indexes 0 to 9, the same images as the loop in SearchStableSquare, so
  // the two timings can be compared.
  const std::vector<TemplateQuery> queries = f.Queries(10);
  for (auto _ : state) benchmark::DoNotOptimize(SearchTemplates(square, queries));
}

BENCHMARK_CAPTURE(SearchAllAbsent, plain, &SearchTemplatePlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAllAbsent, fast, &SearchTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchFoundNearTheEnd, plain, &SearchTemplatePlain)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchFoundNearTheEnd, fast, &SearchTemplate)->Unit(benchmark::kMillisecond);
// The square has 2601 pixels against the quarter's 518400, about 200 times fewer, hence the
// smaller unit.
BENCHMARK_CAPTURE(SearchStableSquare, plain, &SearchTemplatePlain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchStableSquare, fast, &SearchTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchAllAbsentInOnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchFoundNearTheEndInOnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchStableSquareInOnePass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
