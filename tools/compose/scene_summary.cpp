/*
 * Builds the JSON text in one string, walking slides, then each slide's objects, then each
 * object's areas. Names, paths and tags go through Quoted and floats through Number, while
 * integers are written directly. Commas follow each slide but the last, and in the inner lists
 * stand before each item but the first, so empty lists stay valid JSON.
 */
#include "tools/compose/scene_summary.h"

#include <cstdio>

#include "document/stored_fields.h"

namespace zv::compose {
namespace {

// The cast to unsigned char keeps bytes from 0x80 up out of the control branch where char is
// signed. They pass through unchanged, so the output is UTF-8 only if the input is.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Number(float v) { return stored_text::FloatText(v); }

}  // namespace

std::string SummaryJson(const std::vector<SlideSummary>& slides) {
  std::string out = "{\"slides\": [\n";
  for (size_t i = 0; i < slides.size(); ++i) {
    const SlideSummary& s = slides[i];
    out += "  {\"index\": " + std::to_string(i) + ", \"name\": " + Quoted(s.name) +
           ", \"picture\": " + Quoted(s.picture) + ", \"picture_file\": " + Quoted(s.pictureFile) +
           ", \"picture_size\": [" + std::to_string(s.pictureWidth) + ", " + std::to_string(s.pictureHeight) +
           "], \"fade_in\": " + Number(s.timing.fadeIn) + ", \"show\": " + Number(s.timing.showTime) +
           ", \"fade_out\": " + Number(s.timing.fadeOut) + ", \"mode\": " + std::to_string(s.timing.mode) +
           ", \"camera\": " + (s.cameraStill ? "\"still\"" : "\"path\"") + ", \"light\": " + Quoted(s.light) +
           ",\n   \"objects\": [";
    for (size_t j = 0; j < s.objects.size(); ++j) {
      const SlideSummary::Object& o = s.objects[j];
      out += std::string(j ? ", " : "") + "{\"tag\": " + Quoted(o.tag) + ", \"areas\": [";
      for (size_t k = 0; k < o.areas.size(); ++k) {
        const Area& a = o.areas[k];
        out += std::string(k ? ", " : "") + "[" + Number(a.left) + ", " + Number(a.top) + ", " + Number(a.right) +
               ", " + Number(a.bottom) + "]";
      }
      out += "]}";
    }
    out += std::string("]}") + (i + 1 < slides.size() ? "," : "") + "\n";
  }
  return out + "]}\n";
}

}  // namespace zv::compose
