/*
 * Lets the base draw the picture, then covers part of it with a two-triangle mesh that samples a
 * square copy of that picture through a bump map, and finally draws two quads in the water colour.
 * RestoreDeviceObjects creates the buffers and the normal map, and ReloadPicture makes the copy
 * and lays out the geometry from the picture's size. FrameMove computes bump_ from the clock, and
 * BumpStage hands it to the device during RenderPicture. Stage and sampler states persist between
 * draws, so RenderPicture puts back those BumpStage changed.
 */
#include "render/lights/lake_light.h"

#include <d3dx9.h>

#include <cstring>

#include "document/abobj_constructor.h"
#include "render/document_resources.h"
#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/show/textured_mesh_part.h"

namespace zv {

using namespace lake;

namespace {

PictureView* CurrentView() { return Engine().pictureView; }

// Has to match LakeVertex: a position, then one texture pair for the normal map and one for the
// picture copy.
constexpr DWORD kLakeFvf = D3DFVF_XYZ | D3DFVF_TEX2;

DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, sizeof d);
  return d;
}

// Swaps red and blue, since a COLORREF keeps red in the low byte and Direct3D wants it in the
// third: 0x00FF8040 becomes 0x004080FF. The top byte is dropped.
uint32_t RgbOf(uint32_t colorRef) {
  return ((colorRef & 0xFFu) << 16) | (colorRef & 0xFF00u) | ((colorRef >> 16) & 0xFFu);
}

// The program's own "KLR" image `id` decoded into four-byte texels the processor can read
// (blue, green, red, alpha); null when the program has none.
ComPtr<IDirect3DTexture9> ProgramImage(int id) {
  IDirect3DDevice9* device = Engine().device;
  HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(id), L"KLR");
  if (!device || !info) return nullptr;
  const DWORD size = SizeofResource(nullptr, info);
  HGLOBAL loaded = LoadResource(nullptr, info);
  // LockResource returns memory that belongs to the loaded module, so nothing here frees it.
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  ComPtr<IDirect3DTexture9> texture;
  if (!bytes || size == 0 ||
      FAILED(D3DXCreateTextureFromFileInMemoryEx(device, bytes, size, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                                 D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, D3DX_FILTER_NONE, D3DX_DEFAULT, 0,
                                                 nullptr, nullptr, &texture)))
    return nullptr;
  return texture;
}

// A managed signed two-channel texture of the given (du, dv) words; a device without
// V8U8 gets them in the low half of Q8W8V8U8.
ComPtr<IDirect3DTexture9> NormalMapTexture(const std::vector<uint16_t>& texels, UINT w, UINT h) {
  IDirect3DDevice9* device = Engine().device;
  // The product is taken in size_t so that it cannot wrap in 32 bits; a mismatch, including an
  // empty vector, gives null instead of a read past the end.
  if (!device || texels.size() != size_t(w) * h) return nullptr;
  for (D3DFORMAT format : {D3DFMT_V8U8, D3DFMT_Q8W8V8U8}) {
    ComPtr<IDirect3DTexture9> texture;
    if (FAILED(device->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr))) continue;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) continue;
    for (UINT y = 0; y < h; ++y) {
      uint8_t* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
      for (UINT x = 0; x < w; ++x) {
        const uint16_t t = texels[size_t(y) * w + x];
        if (format == D3DFMT_V8U8)
          std::memcpy(row + 2 * x, &t, 2);
        else
          reinterpret_cast<uint32_t*>(row)[x] = t;
      }
    }
    texture->UnlockRect(0);
    return texture;
  }
  return nullptr;
}

}  // namespace

FakeLake2D::FakeLake2D(std::unique_ptr<Record> record) : KL_2D_Light(std::move(record)) {}
FakeLake2D::~FakeLake2D() = default;

void FakeLake2D::RestoreDeviceObjects() {
  KL_2D_Light::RestoreDeviceObjects();
  lake_.Reset();
  if (IDirect3DDevice9* device = Engine().device)
    if (FAILED(device->CreateVertexBuffer(6 * sizeof(LakeVertex), D3DUSAGE_WRITEONLY, kLakeFvf, D3DPOOL_MANAGED, &lake_,
                                          nullptr)))
      lake_.Reset();
  // Every restore derives the normal map from the wave image, so that a document that
  // stores none still ripples; a stored one replaces it below.
  DeriveNormalMap();
  // Both quads and lake_ must exist before ReloadPicture, whose last step, LayOutLake, writes into
  // them.
  tint_.Create();
  haze_.Create();
  ReloadPicture();
  normalMapFromDocument_ = false;
  if (DocumentResources* manager = Engine().resourceManager) {
    GuidKey key;
    key.guid = light().normal_key.guid.Bytes();
    key.name = light().normal_key.name;
    key.flag = light().normal_key.flag;
    if (IDirect3DTexture9* stored = manager->GuidTexture(key)) {
      normalMap_ = stored;
      normalMapFromDocument_ = true;
    }
  }
}

void FakeLake2D::DeriveNormalMap() {
  // Dropping the old map first means that any early return leaves none, and BumpStage then draws a
  // flat reflection.
  normalMap_.Reset();
  ComPtr<IDirect3DTexture9> waves = ProgramImage(kLakeWaveImage);
  if (!waves) return;
  D3DSURFACE_DESC desc{};
  waves->GetLevelDesc(0, &desc);
  D3DLOCKED_RECT locked{};
  if (FAILED(waves->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return;
  const std::vector<uint16_t> texels =
      lake::DeriveNormalMap(static_cast<const uint8_t*>(locked.pBits), size_t(locked.Pitch), desc.Width, desc.Height,
                            light().build_shade.Result(), float(light().build_amplitude.Get()));
  waves->UnlockRect(0);
  normalMap_ = NormalMapTexture(texels, desc.Width, desc.Height);
}

// LoadPicture comes first because the camera, the copy and the layout all depend on the picture it
// loads.
void FakeLake2D::ReloadPicture() {
  LoadPicture();
  light().camera.SetViewSize(picture_.width, picture_.height);
  FitPicture(screenRect_);
  MakePictureCopy();
  FitPicture(screenRect_);
  LayOutLake();
}

void FakeLake2D::MakePictureCopy() {
  copy_.Reset();
  // The side is recorded even if the copy then fails, so copySide() alone does not show that a
  // copy exists.
  copySide_ = light().CopySide();
  IDirect3DDevice9* device = Engine().device;
  ComPtr<IDirect3DSurface9> source = SurfaceOf(PictureTexture());
  if (!device || !source) return;
  if (FAILED(device->CreateTexture(copySide_, copySide_, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &copy_, nullptr))) {
    copy_.Reset();
    return;
  }
  ComPtr<IDirect3DSurface9> target = SurfaceOf(copy_.Get());
  // The picture is squeezed into the square, hence a resampling filter. Texture coordinates run
  // from 0 to 1 whatever the shape, so the mesh can stretch it back.
  if (!target || FAILED(D3DXLoadSurfaceFromSurface(target.Get(), nullptr, nullptr, source.Get(), nullptr, nullptr,
                                                   D3DX_FILTER_TRIANGLE, 0)))
    copy_.Reset();
}

void FakeLake2D::LayOutLake() {
  const LakeLayout layout = LayOut(light(), float(picture_.width), float(picture_.height));
  void* data = nullptr;
  if (lake_ && SUCCEEDED(lake_->Lock(0, 0, &data, 0)) && data) {
    std::memcpy(data, layout.mesh, sizeof layout.mesh);
    lake_->Unlock();
  }
  const uint32_t rgb = RgbOf(light().water_color.Get());
  for (auto [quad, shade] : {std::pair{&tint_, &layout.tint}, std::pair{&haze_, &layout.haze}}) {
    quad->Set(shade->rect, D3DCOLOR(0xFF000000u | rgb));
    // The middle two corners change places on the way in: layout alphas 10, 20, 30, 40 are passed
    // as 10, 30, 20, 40. They replace the opaque alpha given to Set.
    quad->SetAlphas(shade->alpha[0], shade->alpha[2], shade->alpha[1], shade->alpha[3]);
  }
}

void FakeLake2D::BumpStage(IDirect3DDevice9* d) const {
  if (!normalMap_) {
    // No ripples: the mirrored copy as it is.
    d->SetTexture(0, copy_.Get());
    // Stage 0 now holds the copy instead of the normal map, so it has to read the second texture
    // pair, which belongs to the copy.
    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 1);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    return;
  }
  d->SetTexture(0, normalMap_.Get());
  d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  // The matrix turns and scales each normal map texel into an offset for stage 1's coordinates;
  // bump_ changes with the clock, which makes the ripples move.
  d->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, FloatBits(bump_.m00));
  d->SetTextureStageState(0, D3DTSS_BUMPENVMAT01, FloatBits(bump_.m01));
  d->SetTextureStageState(0, D3DTSS_BUMPENVMAT10, FloatBits(bump_.m10));
  d->SetTextureStageState(0, D3DTSS_BUMPENVMAT11, FloatBits(bump_.m11));
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // Stage 1 keeps the mirror addressing from SetRenderStates, so a ripple that pushes a coordinate
  // past the edge folds back into the picture instead of jumping to the opposite side.
  d->SetTexture(1, copy_.Get());
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  d->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}

// Sets the full state itself without calling the base version. Depth testing is off, so what is
// drawn later lies on top.
void FakeLake2D::SetRenderStates() {
  IDirect3DDevice9* d = Engine().device;
  if (d) {
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetTransform(d, D3DTS_WORLD, Matrix::Identity());
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
    d->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    d->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    for (DWORD s = 0; s < 2; ++s) {
      d->SetSamplerState(s, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
      d->SetSamplerState(s, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
      d->SetSamplerState(s, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
      d->SetSamplerState(s, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
    }
    d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // COLORARG2 is written three times in this function and this last value is the one that stays,
    // so the order of these lines matters.
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    // The picture itself is drawn with the texture's colour.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  }
  if (DocumentResources* manager = Engine().resourceManager) manager->RestoreDeviceObjects();
  CreateRenderTargets();
}

void FakeLake2D::FrameMove(float time) {
  KL_2D_Light::FrameMove(time);
  light().speed.Advance(time);
  // The clock advances first, so the matrix belongs to the frame about to be drawn.
  bump_ = BumpMatrixAt(light().speed.time);
}

void FakeLake2D::RenderPicture(bool keep) {
  IDirect3DDevice9* d = Engine().device;
  PictureView* view = CurrentView();
  if (!d || !view) return;
  KL_2D_Light::RenderPicture(keep);
  // Without the vertex buffer the plain picture remains, and the tint and haze are left out too.
  if (!lake_) return;
  view->SetTransforms(Matrix::Identity());
  // The reflection replaces the picture beneath it outright; the tint and haze come later, on top
  // of it.
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  d->SetVertexShader(nullptr);
  d->SetPixelShader(nullptr);
  BumpStage(d);
  d->SetFVF(kLakeFvf);
  d->SetStreamSource(0, lake_.Get(), 0, sizeof(LakeVertex));
  d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
  // Back to the picture's plain stage.
  d->SetTexture(1, nullptr);
  // BumpStage may have pointed stage 0 at the second pair, and it may have clamped the sampler;
  // both are put back before the quads are drawn.
  d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
  d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
  DrawSolidQuad(tint_);
  DrawSolidQuad(haze_);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

// Wrapping lets coordinates beyond 0 to 1 repeat the part's texture. The base call is made even
// without a device; only the sampler changes depend on one.
void FakeLake2D::DrawMeshPart(TexturedMeshPart& part, float value) {
  IDirect3DDevice9* d = Engine().device;
  if (d) {
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  }
  KL_2D_Light::DrawMeshPart(part, value);
  if (d) {
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  }
}

bool FakeLake2D::CollectCoveredRect(std::vector<CoveredRect>* list) const {
  const PictureView* view = CurrentView();
  if (list && view) list->push_back({0, 0, view->math().windowWidth, view->math().windowHeight});
  return true;
}

}  // namespace zv
