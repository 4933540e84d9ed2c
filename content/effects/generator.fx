// The generator particles' effect: particles are drawn into an off-screen target
// ("BlendMask" for one layer, "JoinMask" for several), then the target is laid over the
// scene by blend mode: "CommonTex" (over), "Blend_ScreenTex" (screen), "Blend_ColorDodgeTex"
// (colour dodge) and "Blend_SumTex" (added). The target holds premultiplied colour.
// "Texture1" is the particle sprite, or the target for "CommonTex" and "Blend_SumTex", or
// the scene behind for the two modes that read it, whose "Texture2" is then the target.
// "TargetClear" is the target's clear colour, set by the code that clears it.
//
// The leaves that draw cores and halos (falling stars, fireworks, lightning) draw each into
// one texture of the target with "BlendMask_Max" (the brightest of the overlapping sprites
// stays), then lay both over the scene with "Main": "Texture2" the halos, "Texture3" the
// cores, screened over what is drawn so far ("Texture1", the scene, is not sampled: the
// blend reads it, so objects drawn before stay).

texture Texture1;
texture Texture2;
texture Texture3;

// The colour the off-screen target was cleared to ("BlendMask" clears to transparent black,
// "JoinMask" to transparent white). Drawing premultiplied colour over a target cleared to C
// leaves P + C (1 - a) in it, where P is the particles' own premultiplied colour, however many
// layers overlap; the composites take P back out before laying it over the scene, so that
// a white clear does not whiten the picture.
float4 TargetClear : register(c1) < string UIName = "Colour the target was cleared to"; > = {0.0, 0.0, 0.0, 0.0};

sampler2D Sampler1 : register(s0) = sampler_state
{
    Texture = <Texture1>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

sampler2D Sampler2 : register(s1) = sampler_state
{
    Texture = <Texture2>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

sampler2D Sampler3 : register(s2) = sampler_state
{
    Texture = <Texture3>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

// Sprite x vertex colour, premultiplied: "BlendMask" and "JoinMask" draw the particles
// with it into the target.
pixelshader SpritePS = asm
{
    ps_2_0
    dcl v0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mul r0, r0, v0
    mul r0.rgb, r0, r0.a
    mov oC0, r0
};

// The target's own premultiplied colour, the clear colour taken out: "CommonTex" lays it
// over the scene, "Blend_SumTex" adds it.
pixelshader TargetPS = asm
{
    ps_2_0
    def c0, 1.0, 0.0, 0.0, 0.0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    add r1.x, c0.x, -r0.w
    mad r0.rgb, -c1, r1.x, r0
    mov oC0, r0
};

// Premultiplied colour over what the target holds.
technique BlendMask
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = InvSrcAlpha;
        PixelShader = <SpritePS>;
    }
}

// The same for each layer in turn: later layers join over earlier ones.
technique JoinMask
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = InvSrcAlpha;
        PixelShader = <SpritePS>;
    }
}

// The target over the scene.
technique CommonTex
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = InvSrcAlpha;
        PixelShader = <TargetPS>;
    }
}

// 1 - (1 - scene)(1 - particles), written in place of the scene.
technique Blend_ScreenTex
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = false;
        PixelShader = asm
        {
            ps_2_0
            def c0, 1.0, 0.0, 0.0, 0.0
            dcl t0.xy
            dcl_2d s0
            dcl_2d s1
            texld r0, t0, s0
            texld r1, t0, s1
            add r4.x, c0.x, -r1.w
            mad r1.rgb, -c1, r4.x, r1
            add r2.rgb, c0.x, -r0
            add r3.rgb, c0.x, -r1
            mul r2.rgb, r2, r3
            add r0.rgb, c0.x, -r2
            mov r0.a, c0.x
            mov oC0, r0
        };
    }
}

// scene / (1 - particles), each channel saturated, written in place of the scene.
technique Blend_ColorDodgeTex
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = false;
        PixelShader = asm
        {
            ps_2_0
            def c0, 1.0, 0.0, 0.003921569, 0.0
            dcl t0.xy
            dcl_2d s0
            dcl_2d s1
            texld r0, t0, s0
            texld r1, t0, s1
            add r4.x, c0.x, -r1.w
            mad r1.rgb, -c1, r4.x, r1
            add r2.rgb, c0.x, -r1
            max r2.rgb, r2, c0.z
            rcp r3.x, r2.x
            rcp r3.y, r2.y
            rcp r3.z, r2.z
            mul_sat r0.rgb, r0, r3
            mov r0.a, c0.x
            mov oC0, r0
        };
    }
}

// The target added to the scene.
technique Blend_SumTex
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        PixelShader = <TargetPS>;
    }
}

// The brightest of the sprites at each pixel: overlapping sparks do not pile up into white.
technique BlendMask_Max
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = true;
        BlendOp = Max;
        SrcBlend = One;
        DestBlend = One;
        PixelShader = <SpritePS>;
    }
}

// Halos and cores together, screened over the scene: scene + light x (1 - scene).
technique Main
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = true;
        SrcBlend = InvDestColor;
        DestBlend = One;
        PixelShader = asm
        {
            ps_2_0
            def c0, 1.0, 0.0, 0.0, 0.0
            dcl t0.xy
            dcl_2d s1
            dcl_2d s2
            texld r0, t0, s1
            texld r1, t0, s2
            add_sat r0.rgb, r0, r1
            mov r0.a, c0.x
            mov oC0, r0
        };
    }
}
