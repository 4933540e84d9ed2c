// The underwater wobble: the scene ("Background") seen through moving water. Two crossed
// waves bend the lookup: their phases run along the picture by "frequency" (per texture
// unit, the first scaled by the aspect so the waves are round) and along the clock by
// "time"; "amplitude" is the bend in texture units. Shown where "Mask" lets it.

float2 frequency : register(c0) < string UIName = "Waves per texture unit (x by the aspect)"; > = {10.0, 10.0};
float amplitude : register(c1) < string UIName = "Bend in texture units"; > = 0.00625;
float time : register(c2) < string UIName = "Phase of the waves"; > = 0.0;
#include "brush_scale2.fxh"
#include "brush_textures.fxh"

// sin of the phases in r2.x (first wave, along v) and r3.x (second, along u), each
// reduced to -pi..pi for sincos; a slower cross wave adds to each.
pixelshader UnderwaterPS = asm
{
    ps_2_0
    def c3, 0.159154943, 0.5, 6.28318531, -3.14159265
    def c4, 0.8, 1.31, 0.5, 0.0
    def c5, -1.5500992e-006, -2.1701389e-005, 0.0026041667, 0.00026041668
    def c6, -0.020833334, -0.12500000, 1.0, 0.50000000
    def c7, 0.55, 0.45, -1.7, 2.3
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    mul r0.xy, t0, c0
    add r1.x, r0.y, c2.x
    mad r1.y, c2.x, c4.x, r0.x
    mad r1.z, r0.x, c7.x, r0.y
    mad r1.z, c2.x, c7.z, r1.z
    mad r1.w, r0.y, c7.y, -r0.x
    mad r1.w, c2.x, c7.w, r1.w
    mad r1, r1, c3.x, c3.y
    frc r1, r1
    mad r1, r1, c3.z, c3.w
    sincos r2.xy, r1.x, c5, c6
    sincos r3.xy, r1.y, c5, c6
    sincos r4.xy, r1.z, c5, c6
    sincos r5.xy, r1.w, c5, c6
    mad r6.x, r4.y, c4.z, r2.y
    mad r6.y, r5.y, c4.z, r3.x
    mad r6.xy, r6, c1.x, t0
    texld r7, r6, s0
    texld r8, t0, s1
    mov r7.a, r8.a
    mov oC0, r7
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <UnderwaterPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <UnderwaterPS>;
    }
}
