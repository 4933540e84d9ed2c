// The render states the picture renderer leaves for every draw of a slide, and its two
// screen-space batches: plain coloured geometry (the slide show's fade overlay) and
// textured geometry blended over the scene.
#pragma once

#include <d3d9.h>

namespace zv {

class ColorQuad;
class TexturedQuad;

// No depth test or write, no lighting; linear filtering with mirrored addressing on
// sampler 0; stage 0 selects the texture colour, stage 1 is off; blending, when an
// operation turns it on, is source alpha over inverse source alpha.
void ApplyPictureRenderStates(IDirect3DDevice9* device);

// Screen-space coloured geometry with its own alpha: blending on, colour and alpha from
// the vertices; stage 0 reads the texture again afterwards (blending stays on). A null
// quad draws nothing.
void DrawColorBatch(IDirect3DDevice9* device, const ColorQuad* quad);

// Screen-space textured geometry, alpha modulated by the vertices, blended over the scene.
void DrawBlendBatch(IDirect3DDevice9* device, const TexturedQuad* quad);

}  // namespace zv
