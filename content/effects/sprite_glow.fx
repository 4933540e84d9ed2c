// The glow of the effect-drawn sprites (effect 97 of common_res.dll; the electric
// discharge). The object draws in three steps:
//   "Blend_Max"     its sprites, "Texture1" (the glow image) x the vertex colour, into its
//                   own cleared target, each pixel keeping the brightest sprite;
//   "Blend_Normal"  the picture quad: the scene behind ("Texture1") with the glow of the
//   "Blend_Screen"  target ("Texture2") laid over it, tinted by "BlendColor".rgb and as
//                   strong as "BlendColor".a; normal mixes toward the glow, screen lightens;
//   "Common"        its sprites, "Texture1" (the sprite image) x the vertex colour, over it.

texture Texture1;
texture Texture2;

// The glow's tint (rgb) and strength (a: the time line's value x the glow strength).
float4 BlendColor : register(c0) = {0.0, 0.0, 0.0, 0.0};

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

// The image x the vertex colour: the glow into the target, and the sprites themselves.
pixelshader SpritePS = asm
{
    ps_2_0
    dcl v0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mul r0, r0, v0
    mov oC0, r0
};

technique Blend_Max
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        BlendOp = Max;
        PixelShader = <SpritePS>;
    }
}

// The scene mixed toward the tinted glow by the glow's coverage x strength.
technique Blend_Normal
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = false;
        PixelShader = asm
        {
            ps_2_0
            def c1, 1.0, 0.0, 0.0, 0.0
            dcl t0.xy
            dcl_2d s0
            dcl_2d s1
            texld r0, t0, s0
            texld r1, t0, s1
            mul r2.rgb, r1, c0
            mul r2.a, r1.a, c0.a
            lrp r3.rgb, r2.a, r2, r0
            mov r3.a, c1.x
            mov oC0, r3
        };
    }
}

// 1 - (1 - scene)(1 - glow x strength): the glow only lightens.
technique Blend_Screen
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = false;
        PixelShader = asm
        {
            ps_2_0
            def c1, 1.0, 0.0, 0.0, 0.0
            dcl t0.xy
            dcl_2d s0
            dcl_2d s1
            texld r0, t0, s0
            texld r1, t0, s1
            mul r2.rgb, r1, c0
            mul r2.a, r1.a, c0.a
            mul r2.rgb, r2, r2.a
            add r4.rgb, c1.x, -r0
            add r5.rgb, c1.x, -r2
            mul r4.rgb, r4, r5
            add r3.rgb, c1.x, -r4
            mov r3.a, c1.x
            mov oC0, r3
        };
    }
}

technique Common
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <SpritePS>;
    }
}
