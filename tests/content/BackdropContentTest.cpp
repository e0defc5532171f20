// The worlds' backdrops as shipped: each world's template holds its palette and its layers, back
// to front, every layer behind the play and nearer layers moving more with the level; every
// layer's picture is there and repeats sideways without a seam. And every picture a level
// template names is a file of the content, so a re-skinned prop never draws nothing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/render/SortingLayers.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the world templates as plain JSON, with no game booted, and judges them in three tests.
// The first two run once per world: one checks the palette count and the layers' depth and
// factors, the other decodes each layer's picture and compares its pixel columns. The last goes
// through three template folders and checks only that the pictures named there exist. All of them
// find components through one recursive walk, whose document order stands for back to front in the
// layer test.
constexpr int k_Worlds = 5;

// A missing file and malformed JSON both come back as nullopt: parsing runs with exceptions off
// and yields a discarded value instead.
std::optional<json> ReadContentJson(const std::string& relative) {
  auto text = engine::Files::ReadText(engine::Paths::ContentFile(relative));
  if (!text) return std::nullopt;
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

// The picture's content path of an authored sprite: a path, or an object with one.
std::string SpritePath(const json& sprite) {
  // Any other shape, null included, falls through to an empty path, which the seam test fails and
  // the folder sweep skips.
  if (sprite.is_string()) return sprite.get<std::string>();
  if (sprite.is_object() && sprite.contains("path") && sprite["path"].is_string()) return sprite["path"].get<std::string>();
  return {};
}

// The components of a type anywhere under a template's root, with the name of their object.
void ForEachComponent(const json& object, const std::string& type,
                      const std::function<void(const std::string&, const json&)>& visit) {
  // An object's own components are visited before its children, depth first and in array order;
  // the layer test depends on this order.
  if (object.contains("components")) {
    for (const json& c : object["components"]) {
      if (c.value("type", std::string()) == type) visit(object.value("name", std::string()), c);
    }
  }
  if (object.contains("children")) {
    for (const json& child : object["children"]) ForEachComponent(child, type, visit);
  }
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Null when either the load or the conversion fails. RGBA32 fixes the byte order as R, G, B, A on
// every platform, so callers can index channels directly and find alpha at byte 3.
Surface LoadRgba(const std::string& contentPath) {
  SDL_Surface* loaded = IMG_Load(engine::Paths::ContentFile(contentPath).c_str());
  if (!loaded) return nullptr;
  Surface rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(loaded);
  return rgba;
}

// The mean difference of two pixel columns over every channel, alpha included (0..255).
double ColumnDifference(const SDL_Surface& s, int a, int b) {
  const auto* pixels = static_cast<const unsigned char*>(s.pixels);
  double sum = 0.0;
  for (int y = 0; y < s.h; ++y) {
    // Rows are stepped by pitch, not by width * 4, since a surface may pad its rows.
    const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * s.pitch;
    for (int c = 0; c < 4; ++c) sum += std::abs(int(row[a * 4 + c]) - int(row[b * 4 + c]));
  }
  // Averaged over 4 channels and h rows: two columns 2 pixels tall that differ by 8 in a single
  // channel give 8 / (4 * 2) = 1.0.
  return sum / (4.0 * s.h);
}

std::string WorldTemplate(int world) { return "templates/Backdrops/World" + std::to_string(world) + ".json"; }

class EveryWorldBackdrop : public ::testing::TestWithParam<int> {};

TEST_P(EveryWorldBackdrop, HoldsItsPaletteAndThreeOrFourLayersBackToFrontBehindThePlay) {
  const std::string path = WorldTemplate(GetParam());
  auto doc = ReadContentJson(path);
  ASSERT_TRUE(doc && doc->contains("root")) << path << " is missing or no template";
  int palettes = 0;
  ForEachComponent((*doc)["root"], "WorldPalette", [&](const std::string&, const json&) { ++palettes; });
  EXPECT_EQ(palettes, 1) << path << ": a backdrop carries its world's palette";

  struct Layer {
    std::string name;
    int layer, order;
    double factorX;
  };
  std::vector<Layer> layers;
  ForEachComponent((*doc)["root"], "ParallaxLayer", [&](const std::string& name, const json& c) {
    // A layer that names no sorting layer counts as "Default", the play's own, and so fails the
    // check below that it lies behind the play.
    const std::string sortingLayer = c.value("sortingLayer", std::string("Default"));
    // A failed assertion here leaves only this visit: the layer is not collected and the walk goes
    // on.
    ASSERT_TRUE(engine::SortingLayers::Exists(sortingLayer)) << path << ": " << name << " names no sorting layer";
    // Layers that leave the factor out share 0.5, so two in a row fail the strict comparison
    // below. Only the horizontal part is compared.
    const json factor = c.value("factor", json::array({0.5, 0.5}));
    layers.push_back({name, engine::SortingLayers::IndexOf(sortingLayer), c.value("sortingOrder", 0),
                      factor.at(0).get<double>()});
  });
  ASSERT_GE(layers.size(), 3u) << path;
  ASSERT_LE(layers.size(), 4u) << path;
  const int play = engine::SortingLayers::IndexOf("Default");
  for (std::size_t i = 0; i < layers.size(); ++i) {
    EXPECT_LT(layers[i].layer, play) << path << ": " << layers[i].name << " is drawn over the level";
    if (i == 0) continue;
    const Layer& back = layers[i - 1];
    const Layer& front = layers[i];
    // The sorting layer decides first and the order breaks ties: (1, 5) then (2, 0) passes, while
    // (1, 5) twice fails because the drawing order would be undecided.
    EXPECT_TRUE(back.layer < front.layer || (back.layer == front.layer && back.order < front.order))
        << path << ": " << front.name << " is drawn behind " << back.name << ", which comes before it";
    // Strictly falling from back to front: 0.9, 0.6, 0.3 passes, 0.9, 0.6, 0.6 does not.
    EXPECT_LT(front.factorX, back.factorX) << path << ": " << front.name << " is nearer than " << back.name
                                           << " and must move more with the level (a smaller factor)";
  }
}

TEST_P(EveryWorldBackdrop, PicturesExistAndRepeatSidewaysWithoutASeam) {
  const std::string path = WorldTemplate(GetParam());
  auto doc = ReadContentJson(path);
  ASSERT_TRUE(doc && doc->contains("root")) << path;
  ForEachComponent((*doc)["root"], "ParallaxLayer", [&](const std::string& name, const json& c) {
    const std::string picture = SpritePath(c.value("sprite", json()));
    ASSERT_FALSE(picture.empty()) << path << ": " << name << " has no picture";
    Surface s = LoadRgba(picture);
    ASSERT_TRUE(s) << path << ": " << name << ": " << picture << " does not load: " << IMG_GetError();
    // With two columns the wrap-around pair is also the only neighbouring pair, so the seam check
    // could never fail; from three on it is a pair of its own.
    ASSERT_GE(s->w, 3);
    // Where two copies meet, the last column runs on into the first as any two neighbours do.
    double neighbours = 0.0;
    // The steepest step inside the picture sets the limit for the seam.
    for (int x = 1; x < s->w; ++x) neighbours = std::max(neighbours, ColumnDifference(*s, x - 1, x));
    // If the steepest inner step is 12.0, the wrap may differ by up to 13.0; the extra 1.0 leaves
    // a flat picture some tolerance.
    EXPECT_LE(ColumnDifference(*s, s->w - 1, 0), neighbours + 1.0) << picture << " shows a seam where copies meet";
    // A stretched bottom row must not let the clear colour through.
    const auto* bottom = static_cast<const unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(s->h - 1) * s->pitch;
    // Only layers that extend downwards need this; others may end in a transparent row.
    if (c.value("extendDown", false)) {
      for (int x = 0; x < s->w; ++x) ASSERT_EQ(bottom[x * 4 + 3], 255) << picture << ": the bottom row is see-through at " << x;
    }
  });
}

// Range leaves out its end, hence the + 1: worlds 1 to 5.
INSTANTIATE_TEST_SUITE_P(Content, EveryWorldBackdrop, ::testing::Range(1, k_Worlds + 1),
                         [](const ::testing::TestParamInfo<int>& world) { return "World" + std::to_string(world.param); });

TEST(LevelTemplatePictures, EveryPictureALevelOrBackdropTemplateNamesIsAFileOfTheContent) {
  const fs::path root = fs::path(engine::Paths::ContentPath());
  int checked = 0;
  for (const char* folder : {"templates/Level", "templates/Backdrops", "templates/Hero"}) {
    std::error_code error;
    // Looks at the folder's direct entries only. The error_code forms do not throw, so a folder
    // that can't be opened ends its loop at once.
    for (fs::directory_iterator it(root / folder, error), end; !error && it != end; it.increment(error)) {
      if (it->path().extension() != ".json") continue;
      // Forward slashes on every platform, as content paths are written.
      const std::string relative = fs::relative(it->path(), root).generic_string();
      auto doc = ReadContentJson(relative);
      ASSERT_TRUE(doc && doc->contains("root")) << relative;
      for (const char* type : {"SpriteRenderer", "ParallaxLayer", "ParticleSystem"}) {
        ForEachComponent((*doc)["root"], type, [&](const std::string& name, const json& c) {
          // Must come before c["sprite"]: indexing a const JSON object by an absent key is
          // undefined.
          if (!c.contains("sprite")) return;
          const std::string picture = SpritePath(c["sprite"]);
          if (picture.empty()) return;
          // Counted before the existence check, so the total tells how many pictures were named,
          // not how many were found.
          ++checked;
          EXPECT_TRUE(engine::Files::Exists(engine::Paths::ContentFile(picture)))
              << relative << ": " << name << " draws " << picture << ", which does not exist";
        });
      }
    }
  }
  EXPECT_GT(checked, 0) << "no template named a picture: the walk found nothing to check";
}

}  // namespace
