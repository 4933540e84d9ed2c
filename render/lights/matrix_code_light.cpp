/*
 * Draws falling glyph columns over a picture or over a cleared target, one textured quad per
 * visible glyph. Restoring the device objects loads the glyph strip, sizes the grid and its vertex
 * blocks to the fitted picture, and samples the picture's brightness if the mode needs it. Each
 * drawn frame then steps the grid, writes the visible glyphs into the blocks and draws just that
 * many quads. The grid, the size it was built for and the blocks have to agree, so a changed fit,
 * view mode or picture goes through Rebuild.
 */
#include "render/lights/matrix_code_light.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstring>

#include "document/abobj_constructor.h"
#include "render/document_resources.h"
#include "render/engine_context.h"
#include "render/picture_view.h"

namespace zv {

using namespace matrix_code;

namespace {

// The blocks are created with one vertex type and written through a pointer to the other. This
// checks the size only: the order of the fields has to match as well.
static_assert(sizeof(GlyphVertex) == sizeof(DX_V::PCT), "glyph quads are the coloured quads' vertices");

PictureView* CurrentView() { return Engine().pictureView; }

// The fitted picture on the screen, as the renderer last published it.
void FittedPictureSize(float* width, float* height) {
  // Corners 0 and 1 differ in height, corners 0 and 3 in width, with y growing from corner 1 to
  // corner 0. Corner 0 at (100, 700), corner 1 at y 100 and corner 3 at x 900 give 800 x 600.
  const ScreenQuad& q = ScreenViewport::Get().pictureQuad();
  *width = q.c[3].x - q.c[0].x;
  *height = q.c[0].y - q.c[1].y;
}

}  // namespace

// The glyph quads in blocks of at most kBlockQuads (16-bit indices), all with the glyph
// texture; only the quads of visible glyphs are written and drawn (the others would be
// fully transparent).
class KL_MatrixCodeLight::Batch {
 public:
  void Resize(uint32_t quads) {
    const std::vector<uint32_t> sizes = BlockSizes(quads);
    // Equal sizes alone are not enough to keep the blocks: if a buffer could not be created
    // earlier, the next call makes them all again.
    if (sizes == sizes_ && Complete()) return;
    sizes_ = sizes;
    blocks_.clear();
    blocks_.resize(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) blocks_[i].CreateQuadBuffers(sizes[i]);
  }
  uint32_t Capacity() const {
    uint32_t n = 0;
    for (const auto& b : blocks_) n += b.quadCapacity();
    return n;
  }
  // The vertices of quad e while Lock holds the blocks; null beyond the blocks.
  GlyphVertex* Quad(uint32_t e) {
    // Quads are numbered through all blocks. Quad kBlockQuads + 2 is the third quad of block 1, so
    // its vertices start at index 8 there.
    const size_t block = e / kBlockQuads;
    if (block >= locked_.size() || !locked_[block]) return nullptr;
    return locked_[block] + 4 * (e % kBlockQuads);
  }
  // Locks just the blocks that the first quads reach: none for 0, one for kBlockQuads, two for
  // kBlockQuads + 1. A block that fails to lock stays null, and Quad then returns null for its
  // quads.
  void Lock(uint32_t quads) {
    locked_.assign(blocks_.size(), nullptr);
    for (size_t i = 0; i < blocks_.size() && quads > kBlockQuads * i; ++i) {
      void* data = nullptr;
      if (blocks_[i].vertexBuffer && SUCCEEDED(blocks_[i].vertexBuffer->Lock(0, 0, &data, 0)) && data)
        locked_[i] = static_cast<GlyphVertex*>(data);
    }
  }
  void Unlock() {
    for (size_t i = 0; i < blocks_.size() && i < locked_.size(); ++i)
      if (locked_[i]) blocks_[i].vertexBuffer->Unlock();
    // Cleared so that Quad can't hand out pointers into buffers that are no longer locked.
    std::fill(locked_.begin(), locked_.end(), nullptr);
  }
  void Draw(IDirect3DDevice9* device, IDirect3DTexture9* texture, uint32_t quads) const {
    for (size_t i = 0; i < blocks_.size(); ++i) {
      const auto& b = blocks_[i];
      const uint32_t first = static_cast<uint32_t>(kBlockQuads * i);
      if (quads <= first) break;
      // A full block draws its capacity and the last one the remainder: with kBlockQuads + 10
      // quads, block 1 draws 10, which is 40 vertices and 20 triangles.
      const uint32_t n = std::min(quads - first, b.quadCapacity());
      if (!b.vertexBuffer || !b.indexBuffer || n == 0) continue;
      device->SetTexture(0, texture);
      device->SetIndices(b.indexBuffer.Get());
      device->SetFVF(DX_V::PCT::kFvf);
      device->SetStreamSource(0, b.vertexBuffer.Get(), 0, sizeof(DX_V::PCT));
      device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4 * n, 0, 2 * n);
    }
  }

 private:
  bool Complete() const {
    for (const auto& b : blocks_)
      if (!b.vertexBuffer || !b.indexBuffer) return false;
    return true;
  }
  std::vector<uint32_t> sizes_;
  std::vector<KL_IndexedMesh<DX_V::PCT>> blocks_;
  std::vector<GlyphVertex*> locked_;
};

KL_MatrixCodeLight::KL_MatrixCodeLight(std::unique_ptr<Record> record)
    : KL_2D_Light(std::move(record)), batch_(std::make_unique<Batch>()) {}

KL_MatrixCodeLight::~KL_MatrixCodeLight() = default;

// The order matters: the fit gives the grid its size, the strip gives the glyph count that Rebuild
// passes to the grid, and the brightness map reads the picture the base has restored.
void KL_MatrixCodeLight::RestoreDeviceObjects() {
  KL_2D_Light::RestoreDeviceObjects();
  FitPicture(ScreenQuad::FromRect(0, 0, 1, 1));
  LoadGlyphs();
  Rebuild();
  BuildLuminanceMap();
}

void KL_MatrixCodeLight::LoadGlyphs() {
  glyphs_.Reset();
  // One glyph is the count when there is no resource manager, so the grid can still be built;
  // RenderPicture then skips the glyphs because the texture is null.
  glyphCount_ = 1;
  DocumentResources* manager = Engine().resourceManager;
  if (!manager) return;
  const TextureRecord first = manager->GetTextureSet(light().glyph_image).FirstFrame();
  glyphs_ = first.texture;
  glyphCount_ = GlyphCountOf(first.width, first.height);
}

// The size is stored along with the grid because FitPicture compares against it and RenderPicture
// scales by it.
void KL_MatrixCodeLight::Rebuild() {
  FittedPictureSize(&gridWidth_, &gridHeight_);
  grid_.Build(SettingsFrom(light(), glyphCount_), gridWidth_, gridHeight_);
  batch_->Resize(grid_.QuadCount());
}

void KL_MatrixCodeLight::BuildLuminanceMap() {
  if (light().picture_mode.Get() != kMatrixLuminance) {
    // Swapping with an empty vector frees the memory, which clear() would keep. WriteGlyphs passes
    // null to the look when the map is empty.
    std::vector<float>().swap(luminance_);
    return;
  }
  // Full brightness is the starting value, so each early return below leaves a uniform map rather
  // than an empty one.
  luminance_.assign(static_cast<size_t>(kLuminanceSize) * kLuminanceSize, 1.0f);
  IDirect3DDevice9* device = Engine().device;
  ComPtr<IDirect3DSurface9> source = SurfaceOf(PictureTexture());
  if (!device || !source) return;
  // The copy is made in the 4-byte layout it is read in (blue, green, red, unused).
  ComPtr<IDirect3DSurface9> copy;
  if (FAILED(device->CreateOffscreenPlainSurface(kLuminanceSize, kLuminanceSize, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                 &copy, nullptr)))
    return;
  // The triangle filter shrinks or stretches the whole picture to the map's square, whatever its
  // shape, and converts the pixel format on the way.
  if (FAILED(D3DXLoadSurfaceFromSurface(copy.Get(), nullptr, nullptr, source.Get(), nullptr, nullptr,
                                        D3DX_FILTER_TRIANGLE, 0)))
    return;
  D3DSURFACE_DESC desc{};
  copy->GetDesc(&desc);
  if (desc.Format != D3DFMT_X8R8G8B8 && desc.Format != D3DFMT_A8R8G8B8) return;
  D3DLOCKED_RECT locked{};
  if (FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return;
  // The pitch is handed over because rows of a locked surface may be padded beyond their pixels.
  BuildLuminance(static_cast<const uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch), &luminance_);
  copy->UnlockRect();
}

void KL_MatrixCodeLight::SetRenderStates() {
  KL_2D_Light::SetRenderStates();
  if (IDirect3DDevice9* device = Engine().device) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }
}

uint32_t KL_MatrixCodeLight::WriteGlyphs() {
  // Limited by the blocks as well as by the grid, since the two counts come from different places.
  const uint32_t quads = std::min(grid_.QuadCount(), batch_->Capacity());
  const GlyphLook look = LookOf(light(), luminance_.empty() ? nullptr : luminance_.data());
  batch_->Lock(quads);
  GlyphRecord glyph;
  uint32_t written = 0;
  while (written < quads && grid_.NextGlyph(&glyph)) {
    GlyphVertex* quad = batch_->Quad(written);
    // A block that could not be locked ends the writing here. The quads before it stay valid, and
    // the returned count covers only those.
    if (!quad) break;
    WriteGlyphQuad(glyph, look, grid_, quad);
    ++written;
  }
  batch_->Unlock();
  return written;
}

// The grid advances and its quads are written before the device and view are checked, so the rain
// keeps moving on a frame that can't be drawn.
void KL_MatrixCodeLight::RenderPicture(bool keep) {
  KL_2D_Light::FrameMove(time_);
  grid_.BeginWalk();
  // The flag tells the grid whether its reported visible count fills every cell: with 500 quads,
  // 499 gives false and 500 true.
  grid_.Step(grid_.previousVisible() >= static_cast<int>(grid_.QuadCount()));
  const uint32_t visible = WriteGlyphs();

  IDirect3DDevice9* device = Engine().device;
  PictureView* view = CurrentView();
  if (!device || !view) return;
  const int32_t mode = light().picture_mode.Get();
  if (mode == kMatrixOverPicture) {
    KL_2D_Light::RenderPicture(keep);
  } else {
    view->SetDepthOffset(Matrix::Translation(0, 0, 0));
    // The brightness mode always clears, to opaque black, even when asked to keep the target.
    // Otherwise the target is cleared to transparent black, and only if it need not be kept.
    if (mode == kMatrixLuminance || !keep) ClearTarget(D3DCOLOR_ARGB(mode == kMatrixLuminance ? 255 : 0, 0, 0, 0));
  }
  // Without a glyph strip there is nothing to draw the glyphs with: the picture alone.
  if (!glyphs_ || visible == 0) return;
  // Multiplying by the diffuse colour lets each quad's vertices tint its glyph, and their alpha
  // fade it through the blending set below.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // The grid is laid out in screen pixels over the fitted picture: scaled into picture
  // pixels it covers the picture whatever its size, and moves with the camera.
  const float sx = gridWidth_ > 0 ? static_cast<float>(GetPictureWidth()) / gridWidth_ : 1.0f;
  const float sy = gridHeight_ > 0 ? static_cast<float>(GetPictureHeight()) / gridHeight_ : 1.0f;
  // The scale comes first, then the picture's placement. A picture 1600 pixels wide, shown 800
  // wide, gives sx = 2, so a glyph at grid x 400 lands at picture x 800.
  view->SetTransforms(Matrix::Scaling(sx, sy, 1) * quad_.world);
  batch_->Draw(device, glyphs_.Get(), visible);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void KL_MatrixCodeLight::FitPicture(const ScreenQuad& rect) {
  KL_2D_Light::FitPicture(rect);
  float w = 0, h = 0;
  FittedPictureSize(&w, &h);
  // Rebuilding starts the grid's layout anew, so a picture that merely moves keeps its grid.
  if (w != gridWidth_ || h != gridHeight_) Rebuild();
}

void KL_MatrixCodeLight::SetViewMode(int mode) {
  KL_2D_Light::SetViewMode(mode);
  Rebuild();
}

void KL_MatrixCodeLight::ReloadPicture() {
  KL_2D_Light::ReloadPicture();
  // Has to follow the base's reload, because the map is sampled from the picture texture.
  BuildLuminanceMap();
  Rebuild();
}

void KL_MatrixCodeLight::DrawBlendBatch(const TexturedQuad* part) {
  KL_2D_Light::DrawBlendBatch(part);
  // Set after the base's batch, so that the alpha of later draws is again multiplied whatever the
  // batch left in the stage.
  if (IDirect3DDevice9* device = Engine().device) device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

bool KL_MatrixCodeLight::CollectCoveredRect(std::vector<CoveredRect>* list) const {
  const PictureView* view = CurrentView();
  // The glyph renderer claims the whole window, not just the fitted picture; the answer is true
  // even without a list to fill.
  if (list && view) list->push_back({0, 0, view->math().windowWidth, view->math().windowHeight});
  return true;
}

}  // namespace zv
