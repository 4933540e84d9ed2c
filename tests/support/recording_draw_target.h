// A DrawTarget that records what an object asks for, one line per call, so that a family's
// drawing sequence is checked without a device. Built from the description it records, it
// knows what that description declared: a declared image is named by its index ("Mask =
// image 0"), and binding a name nothing declares is recorded as such.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "render/core/declared_resources.h"
#include "render/core/draw_target.h"

namespace zv::test {

// Setters and draws append to `calls` in the order they arrive, so a test can compare the whole
// list. Queries such as HasEffect and TextureCount leave no line; they answer with constants or
// with public fields that a test sets before drawing.
class RecordingDrawTarget final : public DrawTarget {
 public:
  RecordingDrawTarget() = default;
  // Records for an object whose DeclareResources is called here.
  template <class Description>
  explicit RecordingDrawTarget(Description& description) {
    // The description is not kept, so `declared` stays as it was filled here even if the
    // description changes later.
    description.DeclareResources(declared);
  }

  // Width and height differ, so mixing them up shows in the numbers an object derives from them.
  float PictureWidth() const override { return 800; }
  float PictureHeight() const override { return 400; }
  void GetOutputScale(float out[2]) const override {
    out[0] = output_scale[0];
    out[1] = output_scale[1];
  }

  bool HasEffect() const override { return has_effect; }
  void SetTechnique(const char* name) override { calls.push_back(std::string("technique ") + name); }
  void SetFloat(const char* name, float value) override { calls.push_back(std::string(name) + " = " + Number(value)); }
  void SetFloatArray(const char* name, const float* values, int count) override {
    // Values 1, 0.5 and 2 give "name = 1 0.5 2"; a count of 0 leaves just "name =".
    std::string line = std::string(name) + " =";
    for (int i = 0; i < count; ++i) line += " " + Number(values[i]);
    calls.push_back(line);
  }
  void SetVector(const char* name, const Vec4& v) override {
    calls.push_back(std::string(name) + " = vector " + Number(v.x) + " " + Number(v.y) + " " + Number(v.z) + " " +
                    Number(v.w));
  }
  void SetInt(const char* name, int32_t value) override {
    // The word "int" keeps the types apart: SetFloat with 1 records "A = 1", SetInt records "A =
    // int 1".
    calls.push_back(std::string(name) + " = int " + std::to_string(value));
  }
  void SetBool(const char* name, bool value) override {
    calls.push_back(std::string(name) + " = " + (value ? "true" : "false"));
  }
  void SetMatrix(const char* name, const Matrix& m) override { calls.push_back(std::string(name) + " = " + Text(m)); }
  void SetWorldViewProj(const char* name, const Matrix& world) override {
    // There is no camera here, so only the world matrix is written and nothing is multiplied.
    calls.push_back(std::string(name) + " = world view projection of " + Text(world));
  }
  void SetViewProj(const char* name) override { calls.push_back(std::string(name) + " = view projection"); }

  void SetTexture(const char* name, TextureRef t) override { calls.push_back(std::string(name) + " = " + Name(t)); }
  void BindImage(const char* name) override {
    const size_t i = declared.Find(name);
    // An index outside the declared images is recorded as undeclared, so a misspelt name shows up
    // in the comparison.
    calls.push_back(std::string(name) + " = " +
                    (i < declared.images().size() ? Name(TextureRef::Image(i)) : std::string("undeclared")));
  }
  size_t TextureCount() const override { return textures; }
  void SetStageTexture(TextureRef t) override { calls.push_back("stage 0 = " + Name(t)); }

  void DrawPictureQuad() override { calls.push_back("draw picture"); }
  void DrawGrid() override { calls.push_back("draw grid"); }
  void DrawLayer(size_t layer, bool withEffect, uint32_t first, uint32_t count) override {
    char text[64];
    // The range is written as first+count: layer 1 with an effect, from 6 for 12, gives "draw
    // layer 1 effect 6+12". The longest possible line is 60 characters and fits the buffer.
    std::snprintf(text, sizeof text, "draw layer %zu %s %u+%u", layer, withEffect ? "effect" : "fixed",
                  static_cast<unsigned>(first), static_cast<unsigned>(count));
    calls.push_back(text);
  }
  void BeginTarget(uint32_t argb) override {
    char text[32];
    // Eight hex digits with leading zeros, alpha first: a clear to transparent black reads "begin
    // target 00000000".
    std::snprintf(text, sizeof text, "begin target %08X", argb);
    calls.push_back(text);
  }
  void EndTarget() override { calls.push_back("end target"); }
  void FlipTarget(uint32_t argb) override {
    char text[32];
    std::snprintf(text, sizeof text, "flip target %08X", argb);
    calls.push_back(text);
  }

  static std::string Name(TextureRef t) {
    switch (t.kind) {
      case TextureRef::kImage: return "image " + std::to_string(t.index);
      case TextureRef::kFrame: return "frame " + std::to_string(t.frame) + " of image " + std::to_string(t.index);
      case TextureRef::kBackground: return "background";
      case TextureRef::kTarget: return "target";
      case TextureRef::kFlippedTarget: return "flipped target";
    }
    // Reached only when the kind is none of the enumerators above.
    return "?";
  }
  // Four significant digits; rounding noise below 1e-6 (sin 360 degrees) reads as 0.
  static std::string Number(float v) {
    char text[32];
    // The range test also catches negative zero, which would otherwise print as "-0".
    const double d = v > -1e-6f && v < 1e-6f ? 0.0 : static_cast<double>(v);
    // Values that agree to four digits record the same text: 800.01 reads "800", and 123456 reads
    // "1.235e+05".
    std::snprintf(text, sizeof text, "%.4g", d);
    return text;
  }
  static std::string Text(const Matrix& m) {
    std::string text = "matrix";
    // Elements are listed row by row, so an identity starts "matrix 1 0 0 0 0 1".
    for (const auto& row : m.m)
      for (float v : row) text += " " + Number(v);
    return text;
  }

  ResourceList declared;
  // Set to false to record what an object draws when no effect is available.
  bool has_effect = true;
  // What TextureCount returns; it is independent of `declared`, so a test that needs the two to
  // agree sets it itself.
  size_t textures = 2;
  float output_scale[2] = {1, 1};
  // Grows until the test clears it, which is needed between frames that are checked separately.
  std::vector<std::string> calls;
};

}  // namespace zv::test
