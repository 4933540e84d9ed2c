// KL_2D_Light: the picture renderer of a slide. It draws the slide's background picture
// through its camera, and is the drawing interface (KL_ABRender) through which the
// slide's run-time objects draw: it sets the transforms of the current picture view,
// binds the part's buffers and runs the passes of the effect the caller configured.
//
// It owns its stored record (picture link and camera, picture_light_record.h; a light's
// record derives from it) and adds the device side: the picture quad, the off-screen pair
// (the device's pairs, shared by every slide's renderer: offscreen_targets.h), the screen
// rectangle and the target-view stack. A picture light derives from it and
// takes over the frame through the virtual steps (RenderPicture, DrawObjects,
// FinishFrame, the off-screen pass, the restore and invalidate steps), calling the base's
// steps and the protected helpers below for what it keeps; the lights' makers are
// installed in render/lights.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>
#include <vector>

#include <memory>

#include "document/io_item.h"
#include "document/runtime_factory.h"
#include "render/core/picture_light_record.h"
#include "render/core/screen_quad.h"
#include "render/ab_render.h"
#include "render/mesh_parts.h"
#include "render/offscreen_targets.h"
#include "render/render_target_pair.h"
#include "render/texture_set.h"

namespace zv {

class PictureView;
class MRV_RenderObj;

// The four vertices covering a picture in picture pixels (triangle strip).
class PictureMesh : public KL_SimpleMesh<PictureVertex> {
 public:
  bool Create();
  // Positions (0, h), (0, 0), (w, h), (w, 0) with texture coordinates (0,1) (0,0) (1,1) (1,0).
  void SetSize(float width, float height);
};

class KL_2D_Light : public KL_ABRender {
 public:
  // With a record of the defaults.
  KL_2D_Light();
  // Takes over a record read from the document (a light's own record included).
  explicit KL_2D_Light(std::unique_ptr<PictureLightRecord> record);
  ~KL_2D_Light() override;

  bool Read(ReadContext& ctx, int32_t version) { return record_->Read(ctx, version) && !ctx.Failed(); }
  // The record's whole chain.
  void Write(WriteContext& ctx) const { record_->Write(ctx); }

  // KL_ABRender.
  void PushTargetView(uint32_t width, uint32_t height, int mode) override;
  void PopTargetView() override;
  void DrawIndexed(const KL_IndexedMesh<PictureVertex>& part, ID3DXEffect* effect) override;
  void DrawPrimitives(const KL_SimpleMesh<PictureVertex>& part, ID3DXEffect* effect) override;
  void DrawQuadRange(const KL_IndexedMesh<DX_V::PCT>& part, ID3DXEffect* effect, uint32_t first,
                     uint32_t count) override;
  void DrawIndexedColored(const KL_IndexedMesh<DX_V::PCT>& part, ID3DXEffect* effect) override;
  void DrawMeshInstances(const MeshInstance& instance) override;
  void DrawSpriteArray(const SpriteArraySource& array) override;
  void DrawFrameTree(const MeshInstance& mesh) override;
  void DrawMeshPart(TexturedMeshPart& part, float value) override;
  IDirect3DTexture9* GetBackgroundTexture() const override { return background_.Get(); }
  const KL_SimpleMesh<PictureVertex>& GetPictureQuad() const override { return quad_; }
  uint32_t GetPictureWidth() const override { return picture_.width; }
  uint32_t GetPictureHeight() const override { return picture_.height; }
  int32_t ReservedQuery1() const final { return 0; }
  int32_t ReservedQuery2() const final { return 0; }
  bool ReservedQuery3() const final { return false; }
  bool ReservedQuery4() const final { return true; }
  void DrawColorBatch(const ColorQuad* part) override;
  void DrawBlendBatch(const TexturedQuad* part) override;
  // The plain renderer covers nothing beyond the picture the objects are placed on.
  bool CollectCoveredRect(std::vector<CoveredRect>*) const override { return false; }

  // Device objects.
  virtual void RestoreDeviceObjects();
  virtual void SetRenderStates();
  virtual void InvalidateDeviceObjects();

  // The frame.
  virtual void FrameMove(float time);
  virtual void RenderPicture(bool keep);
  virtual void FinishFrame(bool keep);
  virtual void FitPicture(const ScreenQuad& rect);
  virtual void SetViewMode(int mode);
  virtual bool SetCameraEnabled(bool enabled);
  bool IsCameraEnabled() const { return record_->camera.IsEnabled(); }
  virtual bool NeedsOffscreenPass() const { return false; }
  // The multiple of the back buffer the off-screen pair is made at (then smaller ones down
  // to 1 when the device cannot): the engine's, so that objects read a sharper scene. A
  // light that asks for 1 draws through the device's pair at the screen's size.
  virtual uint32_t OffscreenMultiple() const;

  // The off-screen pass: objects that read the scene drawn so far draw from one texture of
  // the pair into the other. Without a pair (no size could be created) the pass is skipped
  // and everything draws on the back buffer.
  virtual void BeginOffscreenPass();
  virtual IDirect3DTexture9* FlipOffscreenTarget();
  virtual IDirect3DTexture9* EndOffscreenPass(bool clear);

  // The slide's run-time objects from the last to the first; `n` counts the objects that
  // read the background (plus one when this renderer needs the pass itself). Before each
  // such object the off-screen pair flips, or for the last one the pass ends, and the
  // object reads the scene drawn so far. Null objects are skipped.
  virtual void DrawObjects(const std::vector<KL_SafePtr<MRV_RenderObj>>& objects, int n);

  // The picture texture and its size (the first frame of the picture link's set).
  void SetPicture(IDirect3DTexture9* texture, uint32_t width, uint32_t height);
  // The picture from the current resource manager (nothing without one).
  void LoadPicture();
  // After the picture link changed: the new picture, the camera's default window, the fit.
  virtual void ReloadPicture();

  PictureLightRecord& record() { return *record_; }
  const PictureLightRecord& record() const { return *record_; }
  // The shared pair (an empty one before CreateRenderTargets found a device).
  const RenderTargetPair& offscreenPair() const;
  const ScreenQuad& screenRect() const { return screenRect_; }
  bool inTargetView() const { return inTargetView_; }
  bool inOffscreenPass() const { return offscreenActive_; }
  int viewMode() const { return viewMode_; }

 protected:
  // The camera's window of the picture, laid out in `rect` by the current picture view.
  void ApplyCamera(const ScreenQuad& rect, int mode, bool inTargetView);
  void PublishFittedPicture(const ScreenQuad& rect);
  // Takes the device's shared pair and, unless it is already made for this back buffer,
  // makes it at the largest multiple of the back buffer the device can (3, 2, then 1). A
  // light calls it from its own SetRenderStates and draws through offscreenPair() and the
  // off-screen pass like the plain renderer.
  void CreateRenderTargets();
  void SetPictureTransforms(const Matrix& world) const;
  // The picture quad textured with `texture` through the current view; `replace` turns
  // blending off so that the quad overwrites the target.
  void DrawPictureWith(IDirect3DTexture9* texture, bool replace);
  // One object's turn in DrawObjects: its depth offset, then its Render when it is active.
  void DrawObject(MRV_RenderObj& object);
  // The picture view's depth offset for the object's depth percentage.
  void SetDepthOffsetOf(const MRV_RenderObj& object);
  // Clears the render target (and the depth buffer when there is one) to `colour`.
  void ClearTarget(D3DCOLOR colour);
  // What GetBackgroundTexture hands the objects (a light's own pass may set it).
  void SetBackground(IDirect3DTexture9* texture) { background_ = texture; }
  IDirect3DTexture9* PictureTexture() const { return picture_.texture.Get(); }

  std::unique_ptr<PictureLightRecord> record_;
  PictureMesh quad_;
  TextureRecord picture_;
  ComPtr<IDirect3DTexture9> background_;
  int viewMode_ = 1;
  int savedViewMode_ = 1;
  std::shared_ptr<OffscreenTargets> targets_;
  OffscreenTargets::Sized* sized_ = nullptr;  // the pair of targets_ this renderer draws through
  ScreenQuad screenRect_;
  bool inTargetView_ = false;
  bool offscreenActive_ = false;
};

// The plain renderer around a record: the picture lights' maker for a record that has no
// renderer of its own (it draws the picture and the objects).
KL_2D_Light* MakePictureRenderer(std::unique_ptr<PictureLightRecord> record);

}  // namespace zv
