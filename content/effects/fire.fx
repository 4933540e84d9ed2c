// The fire: flames over the covered area, drawn on the object's grid. The grid's texture
// coordinates run over the flame pattern ("Pattern": u across, wrapping, v from the top
// edge at 0 to the flames' base at 1); three copies of the noise image ("Noise", its red,
// green and blue independent noises) scroll upwards at the rates "c11", "c12" and "c13"
// and bend the pattern, more towards the tips. The flame's heat goes from "ColorK1" (the
// cool colour) by "ColorK2" to the hot one, its strength is "Brightness", and "Density"
// thins it (-1: nothing left). "Main" lets the flames show where "Mask" lets them; the
// grid's texture coordinates belong to the pattern, so the mask is looked up at the
// grid's position over "PictureSize" (the picture's width and height in pixels), in every
// view mode and under a moving camera ("bg_scale_factor", the picture view's output
// scale, is set too). "AsEffect" is the same fire on a quad of its own, without a mask.
//
// The flames glow: their colour is added to the scene while their alpha dims what lies
// behind a little (premultiplied "over" with a small alpha).

row_major float4x4 WorldViewProj : register(c0) < string UIName = "World x view x projection of the grid"; >;
float2 c11 : register(c4) < string UIName = "Scroll of the first noise"; > = {0.0, 0.0};
float2 c12 : register(c5) < string UIName = "Scroll of the second noise"; > = {0.0, 0.0};
float2 c13 : register(c6) < string UIName = "Scroll of the third noise"; > = {0.0, 0.0};
float2 PictureSize : register(c7) < string UIName = "Width and height of the picture in pixels"; > = {1.0, 1.0};
float2 bg_scale_factor < string UIName = "Output scale of the picture view"; > = {1.0, 1.0};
row_major float4x4 ViewProj < string UIName = "View x projection of the picture view"; >;
float3 ColorK1 : register(c12) < string UIName = "Colour of the coolest flame"; > = {1.0, 0.0, 0.0};
float3 ColorK2 : register(c13) < string UIName = "Hottest minus coolest colour"; > = {0.0, 1.0, 0.0};
float Brightness : register(c14) < string UIName = "Strength of the flames"; > = 0.3;
float Density : register(c15) < string UIName = "Thinning of the flames (0 full, -1 none)"; > = 0.0;

#include "brush_textures.fxh"

texture Noise;
texture Pattern;

sampler2D NoiseSampler : register(s2) = sampler_state
{
    Texture = <Noise>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};

sampler2D PatternSampler : register(s3) = sampler_state
{
    Texture = <Pattern>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Clamp;
};

// Positions through WorldViewProj (its rows in c0 to c3); t0 the pattern, t1 to t3 the
// three noises (each at its own size, scrolled), t4 the mask's place: the position in
// picture pixels over the picture's size.
vertexshader FireVS = asm
{
    vs_2_0
    def c9, 1.0, 0.7, 2.1, 1.3
    def c10, 0.6, 0.45, 0.0, 0.0
    dcl_position v0
    dcl_texcoord v1
    mul r0, v0.x, c0
    mad r0, v0.y, c1, r0
    mad r0, v0.z, c2, r0
    mad r0, v0.w, c3, r0
    mov oPos, r0
    mov oT0.xy, v1
    mad oT1.xy, v1, c9.xy, c4
    mad oT2.xy, v1, c9.zw, c5
    mad oT3.xy, v1, c10.xy, c6
    rcp r1.x, c7.x
    rcp r1.y, c7.y
    mul oT4.xy, v0, r1
};

// n = the mean of the three noises; the pattern is read at uv + (n - 0.5) x (0.14, 0.3)
// x (1.15 - v), so the tips flicker most; the heat is (pattern + Density) x (2.6 n - 0.3),
// the colour ColorK1 + ColorK2 x heat^2.
pixelshader FirePS = asm
{
    ps_2_0
    def c16, 0.5, 0.333333, 1.15, -0.3
    def c17, 0.14, 0.3, 4.5, 0.5
    def c18, 2.6, 0.0, 0.0, 0.0
    dcl t0.xy
    dcl t1.xy
    dcl t2.xy
    dcl t3.xy
    dcl_2d s2
    dcl_2d s3
    texld r1, t1, s2
    texld r2, t2, s2
    texld r3, t3, s2
    add r0.x, r1.x, r2.y
    add r0.x, r0.x, r3.z
    mul r0.x, r0.x, c16.y
    add r0.y, r0.x, -c16.x
    add r4.x, c16.z, -t0.y
    mul r4.x, r4.x, r0.y
    mad r5.xy, r4.x, c17, t0
    texld r5, r5, s3
    add r6.x, r5.x, c15.x
    mad r6.y, r0.x, c18.x, c16.w
    mul_sat r6.x, r6.x, r6.y
    mul r7.x, r6.x, r6.x
    mad r8.rgb, c13, r7.x, c12
    mul r6.z, r6.x, c14.x
    mul r6.z, r6.z, c17.z
    mul r8.rgb, r8, r6.z
    mul r8.a, r6.z, c17.w
    mov oC0, r8
};

// The same fire where the mask lets it.
pixelshader MaskedFirePS = asm
{
    ps_2_0
    def c16, 0.5, 0.333333, 1.15, -0.3
    def c17, 0.14, 0.3, 4.5, 0.5
    def c18, 2.6, 0.0, 0.0, 0.0
    dcl t0.xy
    dcl t1.xy
    dcl t2.xy
    dcl t3.xy
    dcl t4.xy
    dcl_2d s1
    dcl_2d s2
    dcl_2d s3
    texld r1, t1, s2
    texld r2, t2, s2
    texld r3, t3, s2
    texld r9, t4, s1
    add r0.x, r1.x, r2.y
    add r0.x, r0.x, r3.z
    mul r0.x, r0.x, c16.y
    add r0.y, r0.x, -c16.x
    add r4.x, c16.z, -t0.y
    mul r4.x, r4.x, r0.y
    mad r5.xy, r4.x, c17, t0
    texld r5, r5, s3
    add r6.x, r5.x, c15.x
    mad r6.y, r0.x, c18.x, c16.w
    mul_sat r6.x, r6.x, r6.y
    mul r7.x, r6.x, r6.x
    mad r8.rgb, c13, r7.x, c12
    mul r6.z, r6.x, c14.x
    mul r6.z, r6.z, c17.z
    mul r6.z, r6.z, r9.w
    mul r8.rgb, r8, r6.z
    mul r8.a, r6.z, c17.w
    mov oC0, r8
};

technique Main
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaTestEnable = false;
        CullMode = None;
        Lighting = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = InvSrcAlpha;
        VertexShader = <FireVS>;
        PixelShader = <MaskedFirePS>;
    }
}

technique AsEffect
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaTestEnable = false;
        CullMode = None;
        Lighting = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = InvSrcAlpha;
        VertexShader = <FireVS>;
        PixelShader = <FirePS>;
    }
}
