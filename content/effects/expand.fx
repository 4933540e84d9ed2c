// The expand effect: the scene ("Background") zoomed about "Center" (texture units), in by
// "amplitude".x or out by "amplitude".y (the object sets one of them, the other is 0), laid
// over the picture where "Mask" lets it. Zoomed out, the scene continues mirrored past its
// edges instead of smearing them. "Main" and "MainFX" run the same pass.

float2 Center : register(c0) < string UIName = "Centre of the zoom"; > = {0.5, 0.5};
float2 amplitude : register(c1) < string UIName = "Zoom in, zoom out"; > = {0.0, 0.0};
#include "brush_scale4.fxh"
#define BRUSH_BACKGROUND_MIRROR
#include "brush_textures.fxh"

// The scene at Center + (uv - Center) x (1 - in + out).
pixelshader ZoomedScenePS = asm
{
    ps_2_0
    def c2, 1.0, 0.0, 0.0, 0.0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    add r0.x, c2.x, -c1.x
    add r0.x, r0.x, c1.y
    add r1.xy, t0, -c0
    mad r1.xy, r1, r0.x, c0
    texld r2, r1, s0
    texld r3, t0, s1
    mov r2.a, r3.a
    mov oC0, r2
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <ZoomedScenePS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <ZoomedScenePS>;
    }
}
