// The every-class document's description (tests/gallery/every_class.scene): it names one
// object of every scene-object and sound class the player registers and a slide of every
// picture light, and it composes. A class registered later and not added there fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "document/class_registry.h"
#include "document/class_table.h"
#include "runtime/show_core/scene_classes.h"
#include "sound/core/sound_records.h"
#include "tools/compose/scene_composer.h"

namespace zv::compose {
namespace {

std::string DescriptionText() {
  std::ifstream in(ZV_EVERY_CLASS_SCENE);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The tags the description names after `keyword` ("object", "sound" or "light").
std::set<std::string> Named(const std::string& text, const std::string& keyword) {
  std::set<std::string> tags;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first, tag;
    if (words >> first >> tag && first == keyword) tags.insert(tag);
  }
  return tags;
}

std::string Narrow(std::u16string_view tag) { return {tag.begin(), tag.end()}; }

void RegisterPlayerClasses() {
  RegisterSceneClasses();
  static constexpr AreaRegistrar kSound[] = {RegisterSoundRecordClasses};
  RegisterDocumentClasses(kSound);
}

TEST(EveryClassDocument, NamesEveryRegisteredClass) {
  RegisterPlayerClasses();
  const std::string text = DescriptionText();
  ASSERT_FALSE(text.empty()) << ZV_EVERY_CLASS_SCENE;
  std::set<std::string> objects = Named(text, "object");
  for (const std::string& sound : Named(text, "sound")) objects.insert(sound);
  std::set<std::string> lights = Named(text, "light");
  lights.insert("KL_2D_Light");  // the plain renderer of a slide that names no light
  size_t registered = 0;
  for (const ClassTableEntry& entry : kClassTable) {
    const std::string tag = Narrow(entry.tag);
    if (entry.registry == RegistryKind::Main && MainClassRegistry().Find(entry.tag)) {
      ++registered;
      EXPECT_TRUE(objects.count(tag)) << tag << " is registered: add 'object " << tag << "' to every_class.scene";
    } else if (entry.registry == RegistryKind::Lights && LightsClassRegistry().Find(entry.tag)) {
      ++registered;
      EXPECT_TRUE(lights.count(tag)) << tag << " is registered: add a slide with 'light " << tag
                                     << "' to every_class.scene";
    }
  }
  EXPECT_GT(registered, 60u);
}

TEST(EveryClassDocument, Composes) {
  // The description as it is; every file it embeds stands in as a small picture.
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 7, 128, 0, 0, 4, 56};  // 1920 x 1080
  SceneComposer composer({{"made", "/made"}}, [&](const std::string& path) -> std::optional<std::vector<uint8_t>> {
    if (path.ends_with(".scene")) return ReadDiskFile(path);
    if (path.ends_with("_regions.txt")) {
      const std::string regions = "sky 0 0 1920 300\n";
      return std::vector<uint8_t>(regions.begin(), regions.end());
    }
    return png;
  });
  ASSERT_TRUE(composer.Add(ZV_EVERY_CLASS_SCENE)) << composer.Error();
  ASSERT_TRUE(composer.Finish()) << composer.Error();
  EXPECT_EQ(composer.Summaries().size(), 7u);
}

}  // namespace
}  // namespace zv::compose
