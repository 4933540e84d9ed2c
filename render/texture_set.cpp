/*
 * Keeps image frames as textures, steps through them by their delays and creates textures from
 * encoded bytes or from another texture. Both playback types copy their frame and last switch time
 * into a FrameClock, let the shared clock function advance it and copy the result back. A state
 * made from a set shares its textures by reference but has its own position, so several objects
 * can play one image independently.
 */
#include "render/texture_set.h"

#include <d3dx9.h>

#include <algorithm>

#include "render/engine_context.h"

namespace zv {

void TextureRecord::Assign(IDirect3DTexture9* t, uint32_t w, uint32_t h) {
  texture = t;
  width = w;
  height = h;
  // Height over width: 200 x 100 gives 0.5. A zero width falls back to 1 to avoid the division.
  aspect = w ? float(h) / float(w) : 1.0f;
}

TextureRecord TextureSet::FirstFrame() const {
  TextureRecord r;
  if (!textures.empty()) r.texture = textures.front();
  r.width = width;
  r.height = height;
  r.aspect = aspect;
  return r;
}

// The frame index is not reset; Current falls back to the first texture when the index is past the
// end.
void TextureSet::SetSingle(const TextureRecord& record) {
  textures.clear();
  textures.push_back(record.texture);
  width = record.width;
  height = record.height;
  aspect = record.aspect;
  lastSwitch = 0;
}

void TextureSet::AdvanceFrame(float t) {
  FrameClock clock{frame, lastSwitch};
  AdvanceFrameClock(clock, delays, textures.size(), t, false);
  frame = clock.frame;
  lastSwitch = clock.lastSwitch;
}

IDirect3DTexture9* TextureSet::Current() const {
  if (textures.empty()) return nullptr;
  return textures[frame < textures.size() ? frame : 0].Get();
}

AnimatedTextureState AnimatedTextureState::FromTextureSet(const TextureSet& set) {
  AnimatedTextureState s;
  s.textures = set.textures;
  s.delays = set.delays;
  // Image and texture sizes are taken as equal here, which matches the u and v scales staying at
  // their default of 1.
  s.imageWidth = s.textureWidth = set.width;
  s.imageHeight = s.textureHeight = set.height;
  s.aspect = set.aspect;
  return s;
}

void AnimatedTextureState::AdvanceForward(float t) {
  FrameClock clock{frame, lastSwitch};
  AdvanceFrameClock(clock, delays, textures.size(), t, false);
  frame = clock.frame;
  lastSwitch = clock.lastSwitch;
}

void AnimatedTextureState::AdvanceBackward(float t) {
  FrameClock clock{frame, lastSwitch};
  // The last argument selects the direction; true steps backward.
  AdvanceFrameClock(clock, delays, textures.size(), t, true);
  frame = clock.frame;
  lastSwitch = clock.lastSwitch;
}

IDirect3DTexture9* AnimatedTextureState::Current() const {
  if (textures.empty()) return nullptr;
  return textures[frame < textures.size() ? frame : 0].Get();
}

void BuildTextures(AnimatedTextureState& state, const std::vector<FrameRecord>& frames,
                   bool dxt1) {
  IDirect3DDevice9* device = Engine().device;
  if (frames.empty() || !device) return;
  // Both lists get one entry per frame up front, so a frame that fails to decode keeps its index
  // and its delay.
  state.textures.assign(frames.size(), nullptr);
  state.delays.assign(frames.size(), 0.0f);
  for (size_t i = 0; i < frames.size(); ++i) {
    const FrameRecord& f = frames[i];
    state.delays[i] = f.delay;
    if (!f.bytes || f.bytes->empty()) continue;
    // The stored size limits the read but never exceeds the buffer: with 800 bytes, a size of 500
    // reads 500, while 900, 0 or a negative size reads 800.
    const UINT size = UINT(std::min<size_t>(f.bytes->size(), f.size > 0 ? size_t(f.size)
                                                                           : f.bytes->size()));
    D3DXIMAGE_INFO info{};
    ComPtr<IDirect3DTexture9> texture;
    // Default dimensions round up to powers of two and no filter means no stretching, so a 300 x
    // 200 image sits in the corner of a 512 x 256 texture. The extent computed below accounts for
    // that padding.
    if (SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(
            device, f.bytes->data(), size, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
            dxt1 ? D3DFMT_DXT1 : D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
            D3DX_FILTER_NONE, 0, &info, nullptr, &texture))) {
      state.textures[i] = texture;
      state.imageWidth = info.Width;
      state.imageHeight = info.Height;
    }
  }
  D3DSURFACE_DESC desc{};
  // The texture size comes from the first frame and the image size from the last one decoded, so
  // the scales assume frames of equal size. Without a first texture the previous extent stays.
  if (state.textures[0] && SUCCEEDED(state.textures[0]->GetLevelDesc(0, &desc))) {
    state.textureWidth = desc.Width;
    state.textureHeight = desc.Height;
    const ImageExtent e =
        ExtentOfImage(state.imageWidth, state.imageHeight, desc.Width, desc.Height);
    state.uScale = e.u;
    state.vScale = e.v;
    state.aspect = e.aspect;
  }
}

ComPtr<IDirect3DTexture9> CloneTexture(IDirect3DTexture9* source, uint32_t width,
                                       uint32_t height, D3DFORMAT format) {
  IDirect3DDevice9* device = Engine().device;
  if (!source || !device) return nullptr;
  ComPtr<IDirect3DTexture9> copy;
  if (FAILED(D3DXCreateTexture(device, width, height, D3DX_DEFAULT, 0, format, D3DPOOL_MANAGED,
                               &copy)))
    return nullptr;
  const ComPtr<IDirect3DSurface9> from = SurfaceOf(source);
  const ComPtr<IDirect3DSurface9> to = SurfaceOf(copy.Get());
  // Null rectangles select both surfaces whole, so a target of other proportions stretches the
  // picture.
  if (!from || !to ||
      FAILED(D3DXLoadSurfaceFromSurface(to.Get(), nullptr, nullptr, from.Get(), nullptr, nullptr,
                                        D3DX_FILTER_TRIANGLE, 0)))
    return nullptr;
  return copy;
}

}  // namespace zv
