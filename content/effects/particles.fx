// The engine-family particle systems' effect. Their quads (position, colour, one texture
// coordinate pair) are moved by "wvpMatrix" (world x view x projection of the picture
// view) and drawn with the sprite "Texture0" times the vertex colour: "BlendNormal" over
// the scene by its alpha, "BlendSum" added to it. A glowing system first draws its quads
// into a blur target with whichever of the two is current; the blurred target then comes
// back as "Texture0" and lights the picture quad in "GlowColor" times its coverage times
// "GlowBrightness": added by "DrawGlowNormal", screened over the scene drawn so far
// ("Background") by "DrawGlowScreen".

row_major float4x4 wvpMatrix : register(c0);
float3 GlowColor : register(c4) < string UIName = "Glow colour"; > = {1.0, 1.0, 0.0};
float GlowBrightness : register(c5) < string UIName = "Glow brightness"; > = 2.0;

texture Texture0;
texture Background;

sampler2D Sampler0 : register(s0) = sampler_state
{
    Texture = <Texture0>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

sampler2D BackgroundSampler : register(s1) = sampler_state
{
    Texture = <Background>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

// p x wvpMatrix (its rows in c0 to c3); colour and texture coordinates pass through.
vertexshader ParticleVS = asm
{
    vs_2_0
    dcl_position v0
    dcl_color v1
    dcl_texcoord v2
    mul r0, v0.x, c0
    mad r0, v0.y, c1, r0
    mad r0, v0.z, c2, r0
    add r0, r0, c3
    mov oPos, r0
    mov oD0, v1
    mov oT0.xy, v2
};

// The sprite times the vertex colour.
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

technique BlendNormal
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaTestEnable = false;
        CullMode = None;
        Lighting = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        VertexShader = <ParticleVS>;
        PixelShader = <SpritePS>;
    }
}

technique BlendSum
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaTestEnable = false;
        CullMode = None;
        Lighting = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = One;
        VertexShader = <ParticleVS>;
        PixelShader = <SpritePS>;
    }
}

// The glow's light: the glow colour times the blurred coverage times the brightness.
technique DrawGlowNormal
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        PixelShader = asm
        {
            ps_2_0
            def c6, 1.0, 0.0, 0.0, 0.0
            dcl t0.xy
            dcl_2d s0
            texld r0, t0, s0
            mul r1.rgb, c4, r0.a
            mul r1.rgb, r1, c5.x
            mov r1.a, c6.x
            mov oC0, r1
        };
    }
}

// 1 - (1 - scene)(1 - light), the light at most 1, written in place of the scene.
technique DrawGlowScreen
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = false;
        PixelShader = asm
        {
            ps_2_0
            def c6, 1.0, 0.0, 0.0, 0.0
            dcl t0.xy
            dcl_2d s0
            dcl_2d s1
            texld r0, t0, s0
            texld r1, t0, s1
            mul r2.rgb, c4, r0.a
            mul_sat r2.rgb, r2, c5.x
            add r3.rgb, c6.x, -r1
            add r4.rgb, c6.x, -r2
            mul r3.rgb, r3, r4
            add r1.rgb, c6.x, -r3
            mov r1.a, c6.x
            mov oC0, r1
        };
    }
}
