// The frame-animated picture on a quadrilateral (common_res.dll, effect 116): technique
// "Blend_Normal" draws the current frame ("Texture") tinted by "Color" (its alpha already
// holds the object's fade), over the scene by its alpha.

texture Texture;
float4 Color : register(c0) < string UIName = "Tint and fade"; > = {1.0, 1.0, 1.0, 1.0};

sampler2D FrameSampler : register(s0) = sampler_state
{
    Texture = <Texture>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

technique Blend_Normal
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = asm
        {
            ps_2_0
            dcl t0.xy
            dcl_2d s0
            texld r0, t0, s0
            mul r0, r0, c0
            mov oC0, r0
        };
    }
}
