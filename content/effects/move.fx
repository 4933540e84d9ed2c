// The move effect: the scene drawn so far ("Background"), shifted by "Direction" (texture
// units, recomputed each frame by the object), laid over the picture where "Mask" lets it
// (the mask's alpha; the whole picture when no mask is bound). "Main" and "MainFX" run the
// same pass: the object picks "MainFX" when it reads the scene as its background.

float2 Direction : register(c0) < string UIName = "Shift in texture units"; > = {0.0, 0.0};
float2 Scale < string UIName = "Aspect over pattern scale, 1 over pattern scale"; > = {1.0, 1.0};

texture Background;
texture Mask;

sampler2D BackgroundSampler : register(s0) = sampler_state
{
    Texture = <Background>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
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

// The shifted copy blends over the picture by the mask's alpha; no depth, both faces, the
// fixed-function vertex stage so the renderer's transforms place the quad.
technique Main
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        AlphaTestEnable = false;
        CullMode = None;
        Lighting = false;
        VertexShader = NULL;
        PixelShader = asm
        {
            ps_2_0
            dcl t0.xy
            dcl_2d s0
            dcl_2d s1
            add r0.xy, t0, c0
            texld r1, r0, s0
            texld r2, t0, s1
            mov r1.a, r2.a
            mov oC0, r1
        };
    }
}

technique MainFX
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        AlphaTestEnable = false;
        CullMode = None;
        Lighting = false;
        VertexShader = NULL;
        PixelShader = asm
        {
            ps_2_0
            dcl t0.xy
            dcl_2d s0
            dcl_2d s1
            add r0.xy, t0, c0
            texld r1, r0, s0
            texld r2, t0, s1
            mov r1.a, r2.a
            mov oC0, r1
        };
    }
}
