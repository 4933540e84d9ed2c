/*
 * Draws objects that are one quad rather than a list of particles, so their updates replace the
 * base one and neither step nor emit. The static object's corners are written once at attachment;
 * afterwards each frame changes only the vertex colours and the part's transform. The object on a
 * path has its whole quad rewritten each frame from the walker's position and last step. Both need
 * an attached run-time object, and vertices are written only between Lock and Unlock.
 */
#include "particles/systems/core/single_sprite.h"

#include "particles/systems/core/point_list_text.h"
#include "render/core/transform_node.h"

namespace zv {
namespace {

void SetColor(QuadVertex* quad, uint32_t color) {
  for (int k = 0; k < 4; ++k) quad[k].color = color;
}

void SetPosition(QuadVertex& v, Vec3 p) {
  v.x = p.x;
  v.y = p.y;
  v.z = p.z;
}

void SetTexCoords(QuadVertex* quad, const ParticleProps& look) {
  float uv[8];
  look.BaseTexCoords(uv);
  for (int k = 0; k < 4; ++k) {
    quad[k].u = uv[2 * k];
    quad[k].v = uv[2 * k + 1];
  }
}

}  // namespace

void MRV_SingleParticle::AttachMech(ParticleMech* m) {
  MRV_ParticleSystemCtrl::AttachMech(m);
  if (!mech) return;
  UseParts(1);
  // Must follow UseParts, which sets the count to zero.
  mech->Parts().SetQuadCount(0, 1);
  InitParticle();
}

void MRV_SingleParticle::InitParticle() {
  if (!mech) return;
  QuadVertex* quad = mech->Parts().Lock(0);
  if (!quad) return;
  // Left bottom, left top, right bottom, right top.
  SetPosition(quad[0], corners.corners[1].Get());
  SetPosition(quad[1], corners.corners[0].Get());
  SetPosition(quad[2], corners.corners[3].Get());
  SetPosition(quad[3], corners.corners[2].Get());
  SetTexCoords(quad, properties);
  mech->Parts().Unlock(0);
}

MRV_StaticObject::MRV_StaticObject() { turn_speed.SetScale(0.4f, 0.0f); }

void MRV_StaticObject::Update(float t) {
  properties.Advance(t);
  if (!mech) return;
  ParticleParts& parts = mech->Parts();
  if (QuadVertex* quad = parts.Lock(0)) {
    // The time line's value fades the sprite: 0.5 halves the alpha factor, and without a time line
    // it stays at 1.
    SetColor(quad, properties.PackColor(Progress()));
    parts.Unlock(0);
  }
  if (turn_speed.Get() != 0) {
    const float step = turn_speed.Advance(t);
    angle += turn_direction.Get() != 0 ? -step : step;
  } else {
    angle = 0;
  }
  // Opposite corners give the centre to turn about: (0, 0) and (100, 50) give (50, 25). The
  // transform is made anew from the summed angle, so the stored vertices stay unturned.
  const Vec3 c0 = corners.corners[0].Get(), c3 = corners.corners[3].Get();
  if (parts.PartCount() > 0) parts.Transform(0) = RotateAboutPoint({(c0.x + c3.x) / 2, (c0.y + c3.y) / 2, 0}, angle, {0, 0, 1});
}

void MRV_ParticlePathCtrl::AttachMech(ParticleMech* m) {
  MRV_ParticleSystemCtrl::AttachMech(m);
  // Rebuilt first, so that the walk restarts on samples of the current points.
  path.Rebuild();
  RestartWalk();
}

bool MRV_ParticlePathCtrl::SetField(std::string_view name, std::string_view text) {
  if (name != "points") return StoredLevel::SetField(name, text);
  return SetPathPoints(path, text);
}

std::optional<std::string> MRV_ParticlePathCtrl::FieldText(std::string_view name) const {
  if (name != "points") return StoredLevel::FieldText(name);
  return PathPointsText(path);
}

void MRV_ParticlePathCtrl::ReadPoints(ReadContext& ctx, int32_t) { ReadSmartPnts(ctx, &path); }

void MRV_ParticlePathCtrl::WritePoints(WriteContext& ctx) const { WriteSmartPnts(ctx, path); }

MRV_SigleObjectPath::MRV_SigleObjectPath() { path_speed.SetScale(0.1f, 0.0f); }

void MRV_SigleObjectPath::AttachMech(ParticleMech* m) {
  MRV_ParticlePathCtrl::AttachMech(m);
  if (!mech) return;
  UseParts(1);
  mech->Parts().SetQuadCount(0, 1);
}

void MRV_SigleObjectPath::Update(float t) {
  properties.Advance(t);
  if (!mech) return;
  ParticleParts& parts = mech->Parts();
  QuadVertex* quad = parts.Lock(0);
  // Leaves before the walker is moved, so a frame whose part cannot be locked costs the sprite no
  // distance.
  if (!quad) return;
  // A distance per frame, not per second: the sprite moves faster at a higher frame rate.
  walker.remaining += path_speed.Factor();
  const Vec3 at = walker.NextPosition(path.Samples());
  const Vec3 d = walker.step;
  Vec3 u{1, 0, 0}, v{0, 1, 0};
  switch (orientation.Get()) {
    case 1:
      // The width axis follows the step and the height axis lies at right angles to it in the
      // plane: a step along (0, 1) gives the height axis (1, 0).
      u = d;
      v = {d.y, -d.x, 0};
      break;
    case 2:
      // A negated axis swaps the quad's left and right vertices, which mirrors the image while it
      // moves left; a step with no x part leaves it as it is.
      if (d.x < 0) u = {-1, 0, 0};
      break;
    case 3:
      if (d.y > 0) v = {0, -1, 0};
      break;
    default:
      break;
  }
  // The size is a percentage of the image here.
  const SpriteFrames* sprite = properties.FirstSprite();
  const float size = static_cast<float>(properties.size.Get());
  // A size of 50 on an image 200 pixels wide gives 100. Without an image both sides are 0 and the
  // quad shrinks to a point.
  const float w = sprite ? size * static_cast<float>(sprite->width) * 0.01f : 0.0f;
  const float h = sprite ? size * static_cast<float>(sprite->height) * 0.01f : 0.0f;
  const Vec3 hu = u * (w / 2), hv = v * (h / 2);
  SetPosition(quad[0], at - hu + hv);
  SetPosition(quad[1], at - hu - hv);
  SetPosition(quad[2], at + hu + hv);
  SetPosition(quad[3], at + hu - hv);
  SetColor(quad, properties.PackColor(1.0f));
  SetTexCoords(quad, properties);
  parts.Unlock(0);
}

}  // namespace zv
