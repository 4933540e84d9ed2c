// Separable Gaussian blur over 9 taps (sigma 2), one direction per pass. The blur
// surface runs "GaussianBlurVFirst" on the scene, then "GaussianBlurH", then any number
// of "GaussianBlurV" / "GaussianBlurH" pairs; source and target have the same size.
// The weights sum to 1, so blurring keeps the total brightness.

float TexW : register(c0) < string UIName = "Target width in pixels"; > = 512.0;
float TexH : register(c1) < string UIName = "Target height in pixels"; > = 512.0;

texture Texture;

sampler2D TextureSampler : register(s0) = sampler_state
{
    Texture = <Texture>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

// The kernel runs along d, the size of one texel in its direction (from TexW or TexH):
// c2 holds the weights of taps 0..3, c3.x that of tap 4, c3.yzw and c4.x the distances.
pixelshader VerticalPS = asm
{
    ps_2_0
    def c2, 0.2042, 0.1802, 0.1238, 0.0663
    def c3, 0.0276, 1.0, 2.0, 3.0
    def c4, 4.0, 0.0, 0.0, 0.0
    dcl t0.xy
    dcl_2d s0
    rcp r0.y, c1.x
    mov r0.x, c4.y
    texld r1, t0, s0
    mul r2, r1, c2.x
    add r3.xy, t0, r0
    add r4.xy, t0, -r0
    texld r5, r3, s0
    texld r6, r4, s0
    add r5, r5, r6
    mad r2, r5, c2.y, r2
    mad r3.xy, r0, c3.z, t0
    mad r4.xy, r0, -c3.z, t0
    texld r5, r3, s0
    texld r6, r4, s0
    add r5, r5, r6
    mad r2, r5, c2.z, r2
    mad r3.xy, r0, c3.w, t0
    mad r4.xy, r0, -c3.w, t0
    texld r5, r3, s0
    texld r6, r4, s0
    add r5, r5, r6
    mad r2, r5, c2.w, r2
    mad r3.xy, r0, c4.x, t0
    mad r4.xy, r0, -c4.x, t0
    texld r5, r3, s0
    texld r6, r4, s0
    add r5, r5, r6
    mad r2, r5, c3.x, r2
    mov oC0, r2
};

pixelshader HorizontalPS = asm
{
    ps_2_0
    def c2, 0.2042, 0.1802, 0.1238, 0.0663
    def c3, 0.0276, 1.0, 2.0, 3.0
    def c4, 4.0, 0.0, 0.0, 0.0
    dcl t0.xy
    dcl_2d s0
    rcp r0.x, c0.x
    mov r0.y, c4.y
    texld r1, t0, s0
    mul r2, r1, c2.x
    add r3.xy, t0, r0
    add r4.xy, t0, -r0
    texld r5, r3, s0
    texld r6, r4, s0
    add r5, r5, r6
    mad r2, r5, c2.y, r2
    mad r3.xy, r0, c3.z, t0
    mad r4.xy, r0, -c3.z, t0
    texld r5, r3, s0
    texld r6, r4, s0
    add r5, r5, r6
    mad r2, r5, c2.z, r2
    mad r3.xy, r0, c3.w, t0
    mad r4.xy, r0, -c3.w, t0
    texld r5, r3, s0
    texld r6, r4, s0
    add r5, r5, r6
    mad r2, r5, c2.w, r2
    mad r3.xy, r0, c4.x, t0
    mad r4.xy, r0, -c4.x, t0
    texld r5, r3, s0
    texld r6, r4, s0
    add r5, r5, r6
    mad r2, r5, c3.x, r2
    mov oC0, r2
};

// The passes replace the target's contents: no blending.
technique GaussianBlurVFirst
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = false;
        PixelShader = <VerticalPS>;
    }
}

technique GaussianBlurH
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = false;
        PixelShader = <HorizontalPS>;
    }
}

technique GaussianBlurV
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = false;
        PixelShader = <VerticalPS>;
    }
}
