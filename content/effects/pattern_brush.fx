// The pattern brush: the tiled "Pattern" laid over the picture. A picture point (u, v)
// becomes ((u · a, v) × M) / (a, 1) + "offset" in pattern tiles, with M the 2 × 2
// "coord_transf" (tiles across the picture, mirroring and turn) and a = "scale".x the
// pattern's width over its height, so that a turn keeps the tiles' shape. The pattern's
// colour is tinted by "mix_color", whose alpha fades it with the object's time line, and
// shown where "Mask" lets it.

float4 mix_color : register(c0) < string UIName = "Tint and fade of the pattern"; > = {1.0, 1.0, 1.0, 1.0};
float2 scale : register(c1) < string UIName = "Pattern width over height, 1"; > = {1.0, 1.0};
float2 offset : register(c2) < string UIName = "Shift in pattern tiles"; > = {0.0, 0.0};
float4 coord_transf : register(c3) < string UIName = "M11, M12, M21, M22"; > = {1.0, 0.0, 0.0, 1.0};
#include "brush_scale2.fxh"
#include "brush_textures.fxh"

texture Pattern;

sampler2D PatternSampler : register(s2) = sampler_state
{
    Texture = <Pattern>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};

pixelshader PatternPS = asm
{
    ps_2_0
    dcl t0.xy
    dcl_2d s1
    dcl_2d s2
    mul r0.xy, t0, c1
    mul r1.x, r0.x, c3.x
    mad r1.x, r0.y, c3.z, r1.x
    mul r1.y, r0.x, c3.y
    mad r1.y, r0.y, c3.w, r1.y
    rcp r2.x, c1.x
    mul r1.x, r1.x, r2.x
    add r1.xy, r1, c2
    texld r3, r1, s2
    texld r4, t0, s1
    mul r3, r3, c0
    mul r3.a, r3.a, r4.a
    mov oC0, r3
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <PatternPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <PatternPS>;
    }
}
