// The waves: parallel waves running across the scene ("Background"). The phase grows by
// "frequency" per pattern unit against "direction" (so the crests travel along the
// object's direction) and with "time"; each wave bends the lookup by "amplitude" (texture
// units) along "direction_n" and shades its slopes a little, so the crests catch light.
// "Scale" makes the pattern units square and sizes them. Shown where "Mask" lets it.

float2 direction : register(c0) < string UIName = "Against the waves' travel"; > = {-1.0, 0.0};
float2 direction_n : register(c1) < string UIName = "Along which the waves bend"; > = {0.0, 1.0};
float frequency : register(c2) < string UIName = "Phase per pattern unit"; > = 38.46;
float amplitude : register(c3) < string UIName = "Bend in texture units"; > = 0.0125;
float time : register(c4) < string UIName = "Phase of the clock"; > = 0.0;
#include "brush_scale2.fxh"
#include "brush_textures.fxh"

pixelshader WavesPS = asm
{
    ps_2_0
    def c5, 0.159154943, 0.5, 6.28318531, -3.14159265
    def c6, -1.5500992e-006, -2.1701389e-005, 0.0026041667, 0.00026041668
    def c7, -0.020833334, -0.12500000, 1.0, 0.50000000
    def c8, 6.0, 1.0, 0.0, 0.0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    mul r0.xy, t0, c31
    mul r0.xy, r0, c0
    add r0.x, r0.x, r0.y
    mad r0.x, r0.x, c2.x, c4.x
    mad r0.x, r0.x, c5.x, c5.y
    frc r0.x, r0.x
    mad r0.x, r0.x, c5.z, c5.w
    sincos r1.xy, r0.x, c6, c7
    mul r2.x, r1.y, c3.x
    mad r2.xy, c1, r2.x, t0
    texld r3, r2, s0
    texld r4, t0, s1
    mul r5.x, c3.x, c8.x
    mad r5.x, r1.x, r5.x, c8.y
    mul r3.rgb, r3, r5.x
    mov r3.a, r4.a
    mov oC0, r3
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <WavesPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <WavesPS>;
    }
}
