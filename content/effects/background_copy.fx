// The background copy: the scene ("Background") drawn again, moved by "offset" (texture
// units; the content moves right and down by it). The lookup mirrors at the edges, so an
// offset of one whole unit added to an axis shows the copy mirrored along that axis.
// Shown where "Mask" lets it.

float2 offset : register(c0) < string UIName = "Shift in texture units"; > = {0.0, 0.0};
#include "brush_scale2.fxh"

texture Background;
texture Mask;

sampler2D MirroredBackgroundSampler : register(s0) = sampler_state
{
    Texture = <Background>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Mirror;
    AddressV = Mirror;
};

sampler2D MaskSampler : register(s1) = sampler_state
{
    Texture = <Mask>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

pixelshader CopyPS = asm
{
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    add r0.xy, t0, -c0
    texld r1, r0, s0
    texld r2, t0, s1
    mov r1.a, r2.a
    mov oC0, r1
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <CopyPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <CopyPS>;
    }
}
