// The flame light's heat shimmer: the finished scene ("SceneTex") drawn again through a
// moving bump map ("Bumpmap", its red and green around mid-grey bending u and v). The map
// is read twice, tiled by "bump_scale" and scrolled by "Offset" one way and the other, so
// the two layers drift across each other like rising air; their sum, times "stenght" (a
// fraction of the picture), shifts the scene. The shimmer is strongest at the foot of the
// picture, over the flames, and a quarter as strong at the top. The scene replaces what
// lies under the quad.

float stenght : register(c0) < string UIName = "Bend in texture units"; > = 0.0025;
float2 Offset : register(c1) < string UIName = "Scroll of the bump map"; > = {0.0, 0.0};
float2 bump_scale : register(c2) < string UIName = "Tiling of the bump map"; > = {0.208, 0.208};

texture SceneTex;
texture Bumpmap;

sampler2D SceneSampler : register(s0) = sampler_state
{
    Texture = <SceneTex>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

sampler2D BumpSampler : register(s1) = sampler_state
{
    Texture = <Bumpmap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};

// r0: the first layer's place (uv x bump_scale + Offset), r1: the second's (its tiling
// 1.37 times finer, scrolled by Offset turned round); r4: the two bends summed about 0,
// weighted by 0.25 + 0.75 v, times stenght.
pixelshader DistortPS = asm
{
    ps_2_0
    def c3, 1.37, -1.0, 0.25, 0.75
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    mul r0.xy, t0, c2
    add r0.xy, r0, c1
    mul r1.xy, t0, c2
    mul r1.xy, r1, c3.x
    add r1.xy, r1, c1.yx
    texld r2, r0, s1
    texld r3, r1, s1
    add r4.xy, r2, r3
    add r4.xy, r4, c3.y
    mad r5.x, t0.y, c3.w, c3.z
    mul r5.x, r5.x, c0.x
    mad r4.xy, r4, r5.x, t0
    texld r6, r4, s0
    mov r6.a, -c3.y
    mov oC0, r6
};

technique BumpmapDistortLow2
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = false;
        PixelShader = <DistortPS>;
    }
}
