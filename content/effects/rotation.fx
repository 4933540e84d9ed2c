// The rotation: the scene ("Background") turned about its centre inside a soft disc, the
// turn squeezed along a tilted ellipse. "offset" is minus the centre (texture units);
// "coord_transf" holds M11, M12, M21, M22 of the turn, applied in square units (x times the
// picture's aspect, from "Scale"); "mix_color" tints it and fades it by its alpha. Laid
// over the picture where "Mask" lets it; "Main" and "MainFX" run the same pass.

float4 coord_transf : register(c0) < string UIName = "M11, M12, M21, M22 of the turn"; > = {1.0, 0.0, 0.0, 1.0};
float2 offset : register(c1) < string UIName = "Minus the centre"; > = {-0.5, -0.5};
float4 mix_color : register(c2) < string UIName = "Tint and opacity"; > = {1.0, 1.0, 1.0, 1.0};
#include "brush_scale2.fxh"
#define BRUSH_BACKGROUND_MIRROR
#include "brush_textures.fxh"

pixelshader TurnedScenePS = asm
{
    ps_2_0
    // c3: the disc's radius (picture heights) and its soft edge.
    def c3, 0.46, 12.0, 0.0, 1.0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    // q: the point relative to the centre, x in picture heights (aspect = Scale.x / Scale.y).
    rcp r0.w, c31.y
    mul r0.w, r0.w, c31.x
    add r1.xy, t0, c1
    mul r1.x, r1.x, r0.w
    // q x M.
    mul r2.x, r1.x, c0.x
    mad r2.x, r1.y, c0.z, r2.x
    mul r2.y, r1.x, c0.y
    mad r2.y, r1.y, c0.w, r2.y
    // Back to texture units about the centre.
    rcp r3.x, r0.w
    mul r2.x, r2.x, r3.x
    add r2.xy, r2, -c1
    texld r4, r2, s0
    texld r5, t0, s1
    // Opacity: the mask, the mix alpha, and the disc fading out at its rim.
    mul r6.x, r1.x, r1.x
    mad r6.x, r1.y, r1.y, r6.x
    rsq r6.y, r6.x
    rcp r6.y, r6.y
    add r6.z, c3.x, -r6.y
    mul_sat r6.z, r6.z, c3.y
    mul r4.rgb, r4, c2
    mul r6.z, r6.z, c2.w
    mul r4.a, r5.a, r6.z
    mov oC0, r4
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <TurnedScenePS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <TurnedScenePS>;
    }
}
