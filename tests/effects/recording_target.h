// A drawing target that records what an object asks for, one line per call.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "effects/core/fx_draw_target.h"

namespace zv::test {

// Turns each drawing call into a line of text, so a test can compare a whole drawing, order
// included, with a list of strings. The picture size is fixed at 800 x 400, an aspect of 2.
class RecordingFxTarget final : public FxDrawTarget {
 public:
  float PictureWidth() const override { return 800; }
  float PictureHeight() const override { return 400; }
  void SetTechnique(const char* name) override { calls.push_back(std::string("technique ") + name); }
  void SetFloatArray(const char* name, const float* values, int count) override {
    std::string line = std::string(name) + " =";
    for (int i = 0; i < count; ++i) line += " " + Number(values[i]);
    calls.push_back(line);
  }
  void SetFloat(const char* name, float value) override { calls.push_back(std::string(name) + " = " + Number(value)); }
  void SetTexture(const char* name, FxTexture texture) override {
    // Indexed by the value of the enum, so the names must stand in its order, and a new texture
    // needs a name here.
    static const char* const kNames[] = {"mask", "background", "noise"};
    calls.push_back(std::string(name) + " = " + kNames[static_cast<int>(texture)]);
  }
  void DrawPictureQuad() override { calls.push_back("draw picture"); }
  void DrawGrid() override { calls.push_back("draw grid"); }

  // Four significant digits; rounding noise below 1e-6 (sin 360 degrees) reads as 0.
  static std::string Number(float v) {
    char text[32];
    // This also turns -0 into 0, so a negated zero does not print as "-0".
    const double d = v > -1e-6f && v < 1e-6f ? 0.0 : static_cast<double>(v);
    std::snprintf(text, sizeof text, "%.4g", d);
    return text;
  }

  // Public so that a test can compare it and clear it between two drawings.
  std::vector<std::string> calls;
};

}  // namespace zv::test
