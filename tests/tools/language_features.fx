// Constructs of the effect language whose pixels show what D3DX makes of them: one pixel
// shader shared by two techniques through a shader parameter, integer and boolean
// constants that drive a vertex shader's loop and branch, and a row-major matrix that a
// vertex shader moves the geometry by. The scene texture and its
// sampler come from the shared header of content/effects.
#include "brush_textures.fxh"

float4 Tint : register(c0) = {1.0, 1.0, 1.0, 1.0};
float4 StepColor : register(c1) = {0.25, 1.0, 0.0, 0.0};
int Steps : register(i0) = 0;
bool Green : register(b0) = false;
row_major float4x4 Move : register(c4);

// The scene times "Tint", written once and run by both techniques.
pixelshader TintedScenePS = asm
{
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0    // the scene }
    mul r0, r0, c0      ; tinted }
    mov oC0, r0
};

technique Main
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = false;
        PixelShader = <TintedScenePS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_basic.fxh"
        AlphaBlendEnable = false;
        PixelShader = <TintedScenePS>;
    }
}

// Red = "Steps" x 0.25 by a loop over i0; green 1 when "Green" (b0) holds.
technique Count
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
        CullMode = None;
        VertexShader = asm
        {
            vs_2_0
            def c2, 0.0, 0.0, 0.0, 1.0
            dcl_position v0
            mov r0, c2
            rep i0
                add r0.x, r0.x, c1.x
            endrep
            if b0
                mov r0.y, c1.y
            endif
            mov oD0, r0
            mov oPos, v0
        };
        PixelShader = asm
        {
            ps_2_0
            dcl v0
            mov oC0, v0
        };
    }
}

// The quad moved by "Move" (row-major: c4 to c7 hold its rows, so p x Move is a sum of
// rows weighted by p's components), drawn in the vertex colour white.
technique Moved
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
        CullMode = None;
        VertexShader = asm
        {
            vs_2_0
            def c2, 1.0, 1.0, 1.0, 1.0
            dcl_position v0
            mul r0, v0.x, c4
            mad r0, v0.y, c5, r0
            mad r0, v0.z, c6, r0
            mad r0, v0.w, c7, r0
            mov oPos, r0
            mov oD0, c2
        };
        PixelShader = asm
        {
            ps_2_0
            dcl v0
            mov oC0, v0
        };
    }
}
