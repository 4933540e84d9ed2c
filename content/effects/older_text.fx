// The text of older documents (effect 198 of common_res.dll): the rendered text
// ("Texture") on the object's quad, sampled at the quad's coordinates minus "Shift"
// (float2, texture units; what falls outside the texture is clear), the quad moved by
// "wvpMatrix" (row-major world x view x projection of the picture view).
//   "Main"    the texture times the vertex colour, over the scene by its alpha;
//   "Shadow"  the text's shape in "Color" (float4: rgb, and alpha times the text's),
//             faded with the vertex colour's alpha.

row_major float4x4 wvpMatrix : register(c0);
float2 Shift : register(c4) = {0.0, 0.0};
float4 Color : register(c5) = {0.0, 0.0, 0.0, 1.0};

texture Texture;

sampler2D TextSampler : register(s0) = sampler_state
{
    Texture = <Texture>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

// p x wvpMatrix (its rows in c0 to c3); colour and texture coordinates pass through.
vertexshader TextVS = asm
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

pixelshader MainPS = asm
{
    ps_2_0
    def c6, 1.0, 0.0, 0.0, 0.0
    dcl v0
    dcl t0.xy
    dcl_2d s0
    mov r4, c6
    add r0.xy, t0, -c4
    texld r1, r0, s0
    mul r1, r1, v0
    // 1 inside the texture (0 <= u, v <= 1), else 0
    cmp r2.xy, r0, r4.x, r4.y
    add r3.xy, r4.x, -r0
    cmp r3.xy, r3, r4.x, r4.y
    mul r2.x, r2.x, r2.y
    mul r2.x, r2.x, r3.x
    mul r2.x, r2.x, r3.y
    mul r1.a, r1.a, r2.x
    mov oC0, r1
};

pixelshader ShadowPS = asm
{
    ps_2_0
    def c6, 1.0, 0.0, 0.0, 0.0
    dcl v0
    dcl t0.xy
    dcl_2d s0
    mov r4, c6
    add r0.xy, t0, -c4
    texld r1, r0, s0
    cmp r2.xy, r0, r4.x, r4.y
    add r3.xy, r4.x, -r0
    cmp r3.xy, r3, r4.x, r4.y
    mul r2.x, r2.x, r2.y
    mul r2.x, r2.x, r3.x
    mul r2.x, r2.x, r3.y
    mul r5.a, r1.a, c5.a
    mul r5.a, r5.a, v0.a
    mul r5.a, r5.a, r2.x
    mov r5.rgb, c5
    mov oC0, r5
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
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        VertexShader = <TextVS>;
        PixelShader = <MainPS>;
    }
}

technique Shadow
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
        VertexShader = <TextVS>;
        PixelShader = <ShadowPS>;
    }
}
