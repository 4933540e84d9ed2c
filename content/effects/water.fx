// The water: the scene ("Background") seen through a rippled water surface. Two copies of
// the bump map ("BumpMap": slopes in red and green around 0.5) drift along the wave
// direction ("Direction2" per unit of "Time") and add to a long swell ("Direction1": its
// phase per pattern unit); the sum, turned and sized by the 2 × 2 "BampTrans", bends the
// lookup. Slopes that face the light ("Vhalf") catch it: a highlight where the lit slope
// comes within a of 1, a = P1.x − P1.y, of strength "P2".y; slopes turned away darken by
// "Shadows". "Color" tints the water; "Scale" sizes the pattern. Shown where
// "Mask" lets it.

float4 BampTrans : register(c0) < string UIName = "Turn and size of the bumps (2 x 2)"; > = {0.02, 0.0, 0.0, 0.02};
float3 P1 : register(c1) < string UIName = "a - 1, -1, a - 1 (a: highlight width)"; > = {-0.998, -1.0, -0.998};
float3 P2 : register(c2) < string UIName = "1, highlight strength, 1"; > = {1.0, 1.0327, 1.0};
float Time : register(c3) < string UIName = "Clock of the waves"; > = 0.0;
float2 Direction1 : register(c4) < string UIName = "Swell phase per pattern unit"; > = {-34.8, -29.2};
float2 Direction2 : register(c5) < string UIName = "Drift of the ripples"; > = {-0.0019, -0.0016};
float Shadows : register(c6) < string UIName = "Darkening of the slopes turned away"; > = 0.0;
float3 Vhalf : register(c7) < string UIName = "Towards the light"; > = {0.4472, 0.8944, 0.0};
float3 Color : register(c8) < string UIName = "Tint of the water"; > = {1.0, 1.0, 1.0};
#include "brush_scale2.fxh"
#include "brush_textures.fxh"

texture BumpMap;

sampler2D BumpSampler : register(s2) = sampler_state
{
    Texture = <BumpMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};

// b = the ripples' slope: the mean of the two drifting bump samples (each centred on 0)
// plus the swell's slope cos(phase) x 0.3 along Direction1; the lookup moves by
// BampTrans x b. The lit slope s = 2 (b . Vhalf.xy) + Vhalf.z shades the water by
// 1 + 0.1 s, darkens it by Shadows where s < 0, and sparkles where s comes within a of 1.
pixelshader WaterPS = asm
{
    ps_2_0
    def c9, 20.0, -13.0, 1.37, 0.3
    def c10, 0.159154943, 0.5, 6.28318531, -3.14159265
    def c11, -1.5500992e-006, -2.1701389e-005, 0.0026041667, 0.00026041668
    def c12, -0.020833334, -0.12500000, 1.0, 0.50000000
    def c13, 1.0, 0.0, 2.0, 0.1
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    dcl_2d s2
    mul r0.xy, t0, c31
    mul r1.xy, c5, c3.x
    mad r2.xy, r1, c9.x, r0
    mul r3.xy, r0, c9.z
    mad r3.xy, r1, c9.y, r3
    texld r2, r2, s2
    texld r3, r3, s2
    add r4.x, r2.x, r3.y
    add r4.y, r2.y, r3.x
    add r4.xy, r4, -c13.x
    mul r4.xy, r4, c12.w
    mul r5.xy, r0, c4
    add r5.x, r5.x, r5.y
    add r5.x, r5.x, c3.x
    mad r5.x, r5.x, c10.x, c10.y
    frc r5.x, r5.x
    mad r5.x, r5.x, c10.z, c10.w
    sincos r6.xy, r5.x, c11, c12
    dp2add r7.x, c4, c4, c13.y
    rsq r7.x, r7.x
    mul r7.xy, c4, r7.x
    mul r7.xy, r7, r6.x
    mad r4.xy, r7, c9.w, r4
    mul r8.x, r4.x, c0.x
    mad r8.x, r4.y, c0.z, r8.x
    mul r8.y, r4.x, c0.y
    mad r8.y, r4.y, c0.w, r8.y
    add r8.xy, r8, t0
    texld r9, r8, s0
    texld r10, t0, s1
    mul r4.xy, r4, c13.z
    dp2add r11.x, r4, c7, c7.z
    add r11.y, c1.x, -c1.y
    rcp r11.y, r11.y
    add r11.z, r11.x, c1.x
    mul_sat r11.z, r11.z, r11.y
    mul r11.z, r11.z, c2.y
    mul_sat r11.w, -r11.x, c6.x
    add r11.w, c13.x, -r11.w
    mad r11.w, r11.x, c13.w, r11.w
    mad r9.rgb, r9, r11.w, r11.z
    mul r9.rgb, r9, c8
    mov r9.a, r10.a
    mov oC0, r9
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <WaterPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <WaterPS>;
    }
}
