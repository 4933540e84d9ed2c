/*
 * Brings up a Direct3D 9 device on a window that is not shown and moves pixels between it and the
 * tests. Create fills the presentation parameters, which Reset reuses. MakeTarget leaves its
 * texture bound as render target 0, so later draws such as DrawColorRect land there, and Read
 * copies a surface back through system memory. Targets live in the default pool and must be
 * released before Reset, while textures from MakeTexture are managed and outlive it.
 */
#include "d3d_test_device.h"

#include <cstring>

namespace zv::test {

namespace {

const wchar_t kWindowClass[] = L"ZvTestDeviceWindow";

HWND MakeHiddenWindow(UINT width, UINT height) {
  static bool registered = false;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // A window class name can be registered once per process, so later devices reuse it. The flag is
  // set only on success, which lets the next call try again.
  if (!registered) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = kWindowClass;
    registered = RegisterClassW(&wc) != 0;
  }
  return CreateWindowW(kWindowClass, L"test device", WS_OVERLAPPEDWINDOW, 0, 0, int(width),
                       int(height), nullptr, nullptr, instance, nullptr);
}

std::string Hex(HRESULT hr) {
  char text[16];
  snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

}  // namespace

std::unique_ptr<TestDevice> TestDevice::Create(UINT width, UINT height, std::string* error) {
  // The object owns each piece as soon as it is made, so an early return below releases what
  // exists so far through the destructor.
  std::unique_ptr<TestDevice> result(new TestDevice);
  result->window_ = MakeHiddenWindow(width, height);
  if (!result->window_) {
    *error = "the test window could not be created";
    return nullptr;
  }
  // Attach takes over the reference that Direct3DCreate9 returns; a plain assignment would add a
  // second one and leak the interface.
  result->d3d_.Attach(Direct3DCreate9(D3D_SDK_VERSION));
  if (!result->d3d_) {
    *error = "Direct3DCreate9 failed";
    return nullptr;
  }
  // This is a reference to the stored parameters, so values that CreateDevice fills in are kept
  // for Reset.
  D3DPRESENT_PARAMETERS& pp = result->params_;
  pp.Windowed = TRUE;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.BackBufferWidth = width;
  pp.BackBufferHeight = height;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.hDeviceWindow = result->window_;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  HRESULT hr = result->d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, result->window_,
                                          D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                          result->device_.GetAddressOf());
  if (FAILED(hr)) {
    *error = "CreateDevice failed with " + Hex(hr);
    return nullptr;
  }
  return result;
}

TestDevice::~TestDevice() {
  // The device goes before its window. Left to the members' own destruction, it would be released
  // only after DestroyWindow.
  device_.Reset();
  d3d_.Reset();
  if (window_) DestroyWindow(window_);
}

ComPtr<IDirect3DTexture9> TestDevice::MakeTarget(UINT width, UINT height, D3DFORMAT format,
                                                 ComPtr<IDirect3DSurface9>* surface) {
  ComPtr<IDirect3DTexture9> texture;
  // Direct3D 9 allows render targets in the default pool only. On failure the bindings and
  // `surface` stay as they were.
  if (FAILED(device_->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format,
                                    D3DPOOL_DEFAULT, texture.GetAddressOf(), nullptr))) {
    return nullptr;
  }
  ComPtr<IDirect3DSurface9> level;
  texture->GetSurfaceLevel(0, level.GetAddressOf());
  device_->SetRenderTarget(0, level.Get());
  // The auto depth buffer may be smaller than the target: draw without depth.
  device_->SetDepthStencilSurface(nullptr);
  D3DVIEWPORT9 vp{0, 0, width, height, 0.0f, 1.0f};
  device_->SetViewport(&vp);
  if (surface) *surface = level;
  return texture;
}

ComPtr<IDirect3DTexture9> TestDevice::MakeTexture(UINT width, UINT height, D3DFORMAT format,
                                                  const std::vector<uint32_t>& texels) {
  // Widening to size_t before multiplying keeps a large width x height from wrapping in 32 bits
  // and passing the check.
  if (texels.size() < size_t(width) * height) return nullptr;
  ComPtr<IDirect3DTexture9> texture;
  if (FAILED(device_->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED,
                                    texture.GetAddressOf(), nullptr))) {
    return nullptr;
  }
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return nullptr;
  // Pitch is the distance between rows in bytes and may exceed width x 4, so rows are copied one
  // at a time.
  for (UINT y = 0; y < height; ++y) {
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch,
                &texels[size_t(y) * width], size_t(width) * sizeof(uint32_t));
  }
  texture->UnlockRect(0);
  return texture;
}

PixelImage TestDevice::Read(IDirect3DSurface9* target) const {
  PixelImage image;
  D3DSURFACE_DESC desc;
  if (!target || FAILED(target->GetDesc(&desc))) return image;
  ComPtr<IDirect3DSurface9> copy;
  // GetRenderTargetData needs a system-memory surface of the same size and format as the target.
  if (FAILED(device_->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                  D3DPOOL_SYSTEMMEM, copy.GetAddressOf(),
                                                  nullptr)) ||
      FAILED(device_->GetRenderTargetData(target, copy.Get()))) {
    return image;
  }
  D3DLOCKED_RECT locked;
  if (FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return image;
  // The size is set only once the lock has succeeded, so any failure returns an image of 0 x 0
  // without pixels, on which At must not be called.
  image.width = desc.Width;
  image.height = desc.Height;
  image.pixels.resize(size_t(desc.Width) * desc.Height);
  for (UINT y = 0; y < desc.Height; ++y) {
    std::memcpy(&image.pixels[size_t(y) * desc.Width],
                static_cast<const char*>(locked.pBits) + size_t(y) * locked.Pitch,
                desc.Width * sizeof(uint32_t));
  }
  copy->UnlockRect();
  return image;
}

HRESULT TestDevice::Reset() {
  // Direct3D may write to the parameters it is given, so it gets a copy. The call fails while a
  // default-pool resource, such as a target from MakeTarget, is still held.
  D3DPRESENT_PARAMETERS pp = params_;
  return device_->Reset(&pp);
}

void DrawColorRect(IDirect3DDevice9* device, float left, float top, float right, float bottom,
                   D3DCOLOR color) {
  // Pixel centres sit at integer + 0.5 in Direct3D 9: shift by half a pixel so the
  // rectangle covers exactly the pixels [left, right) x [top, bottom).
  const float l = left - 0.5f, t = top - 0.5f, r = right - 0.5f, b = bottom - 0.5f;
  // The corners are in strip order, two triangles sharing the diagonal. With left 10 and right 12
  // the edges lie at 9.5 and 11.5, which fills columns 10 and 11.
  const ColorVertex quad[4] = {
      {l, t, 0.0f, 1.0f, color}, {r, t, 0.0f, 1.0f, color},
      {l, b, 0.0f, 1.0f, color}, {r, b, 0.0f, 1.0f, color}};
  // These states are not put back afterwards, and others, such as blending and shaders, apply as
  // the caller left them.
  device->SetFVF(ColorVertex::kFvf);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetTexture(0, nullptr);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColorVertex));
}

}  // namespace zv::test
