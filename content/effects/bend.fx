// The bend: the scene ("Background") swayed about "Center" on the grid over the covered
// area. Above the centre it leans by "Angle" (radians) times the height above it, and
// curves further by "Bend" times that height squared; below, it leans the other way.
// Heights are in picture heights, the lean in picture heights too (x divided by the aspect
// from "Scale"). Laid over the scene where "Mask" lets it; "Main" and "MainFX" run the same
// pass.

float2 Center : register(c0) < string UIName = "Root of the sway"; > = {0.5, 0.5};
float Angle : register(c1) < string UIName = "Lean in radians"; > = 0.0;
float Bend : register(c2) < string UIName = "Curve of the lean"; > = 0.0;
#include "brush_scale4.fxh"
#define BRUSH_BACKGROUND_MIRROR
#include "brush_textures.fxh"

pixelshader SwayedScenePS = asm
{
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    // h: the height above the centre (y grows downwards).
    add r0.x, c0.y, -t0.y
    // The lean: Angle x (h + Bend x h x |h|).
    abs r0.y, r0.x
    mul r0.y, r0.y, r0.x
    mad r0.y, r0.y, c2.x, r0.x
    mul r0.y, r0.y, c1.x
    // In texture units across: divided by the aspect (Scale.z = scale / aspect, Scale.w = scale).
    rcp r0.z, c31.w
    mul r0.z, r0.z, c31.z
    mul r0.y, r0.y, r0.z
    mov r1.xy, t0
    add r1.x, r1.x, -r0.y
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
        PixelShader = <SwayedScenePS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <SwayedScenePS>;
    }
}
