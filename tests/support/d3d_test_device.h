// A Direct3D 9 device for rendering tests: a hidden window, a windowed HAL device, render
// targets of any size, and exact read-back of their pixels.
#pragma once

#include <d3d9.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv::test {

using Microsoft::WRL::ComPtr;

// The pixels of one read-back surface, as 32-bit A8R8G8B8 or X8R8G8B8 values.
struct PixelImage {
  UINT width = 0;
  UINT height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(UINT x, UINT y) const { return pixels[size_t(y) * width + x]; }
  // Red, green and blue of a pixel, alpha dropped.
  uint32_t Rgb(UINT x, UINT y) const { return At(x, y) & 0x00FFFFFFu; }
};

class TestDevice {
 public:
  // Creates the device with a back buffer of the given size; null (with the reason in
  // `error`) when Direct3D or the device cannot be created.
  static std::unique_ptr<TestDevice> Create(UINT width, UINT height, std::string* error);
  ~TestDevice();

  IDirect3DDevice9* device() const { return device_.Get(); }
  IDirect3D9* d3d() const { return d3d_.Get(); }
  HWND window() const { return window_; }
  const D3DPRESENT_PARAMETERS& presentParameters() const { return params_; }

  // A render-target texture of the given size and format, made render target 0 with a
  // matching viewport. Returns the texture; `surface` receives its level 0.
  ComPtr<IDirect3DTexture9> MakeTarget(UINT width, UINT height, D3DFORMAT format,
                                       ComPtr<IDirect3DSurface9>* surface);

  // A managed texture of the given size and 32-bit format filled with `texels`, row by row
  // (width x height values); null when the device refuses it or the texels are too few.
  ComPtr<IDirect3DTexture9> MakeTexture(UINT width, UINT height, D3DFORMAT format,
                                        const std::vector<uint32_t>& texels);

  // Copies a render-target surface to system memory and returns its pixels.
  PixelImage Read(IDirect3DSurface9* target) const;

  // Resets the device with its own presentation parameters, as after a device loss.
  HRESULT Reset();

 private:
  TestDevice() = default;
  HWND window_ = nullptr;
  ComPtr<IDirect3D9> d3d_;
  ComPtr<IDirect3DDevice9> device_;
  D3DPRESENT_PARAMETERS params_{};
};

// Vertex with a transformed position and a colour, for drawing test geometry.
struct ColorVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  static constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
};

// Draws an axis-aligned rectangle in pixel coordinates with a flat colour.
void DrawColorRect(IDirect3DDevice9* device, float left, float top, float right, float bottom,
                   D3DCOLOR color);

}  // namespace zv::test
