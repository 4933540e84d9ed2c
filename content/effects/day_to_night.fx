// The day-to-night grade: the scene ("Background") desaturated by "Disaturate", multiplied
// by "mul_color", soft-lit by "soft_light_color" (result (1 - 2s) c^2 + 2 s c), and laid
// over the scene with opacity "Fade" x the alpha of "Mask". Drawn on the grid over the
// covered area; "Main" and "MainFX" run the same pass.

float4 mul_color : register(c0) < string UIName = "Colour the scene is multiplied by"; > = {1.0, 1.0, 1.0, 1.0};
float4 soft_light_color : register(c1) < string UIName = "Colour of the soft light"; > = {0.5, 0.5, 0.5, 1.0};
float Fade : register(c2) < string UIName = "How far the night has fallen"; > = 0.0;
float Disaturate : register(c3) < string UIName = "Share of grey"; > = 0.0;
#include "brush_scale4.fxh"
#include "brush_textures.fxh"

pixelshader NightPS = asm
{
    ps_2_0
    // c4: the luminance weights; c5: 1, 2.
    def c4, 0.299, 0.587, 0.114, 0.0
    def c5, 1.0, 2.0, 0.0, 0.0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    texld r1, t0, s1
    // Towards grey.
    dp3 r2.x, r0, c4
    lrp r3.rgb, c3.x, r2.x, r0
    // Multiplied.
    mul r3.rgb, r3, c0
    // Soft light: c^2 + 2 s c (1 - c) = (1 - 2s) c^2 + 2 s c.
    add r4.rgb, c5.x, -r3
    mul r4.rgb, r4, r3
    mul r4.rgb, r4, c1
    mul r5.rgb, r3, r3
    mad r3.rgb, r4, c5.y, r5
    mul r3.a, r1.a, c2.x
    mov oC0, r3
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <NightPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <NightPS>;
    }
}
