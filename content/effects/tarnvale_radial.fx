// The radial warp about "Center" (texture units): "Amplitude".x breathes the whole area in
// and out about the centre, "Amplitude".y sends rings out from it, both through one cycle
// as "Shift" runs from 0 to 1. Four rings span a picture height at pattern scale 1 ("Scale".y
// is 1 / scale). Drawn on the grid over the covered area where "Mask" lets it; "Main" and
// "MainFX" run the same pass.

float2 Center : register(c0) < string UIName = "Centre of the warp"; > = {0.5, 0.5};
float2 Amplitude : register(c1) < string UIName = "Breath, rings"; > = {0.0, 0.0};
float Shift : register(c2) < string UIName = "Phase of the cycle"; > = 0.0;
#include "brush_scale4.fxh"
#define BRUSH_BACKGROUND_MIRROR
#include "brush_textures.fxh"

pixelshader RadialWarpPS = asm
{
    ps_2_0
    // c3: rings per picture height, a tiny length, 0.5, 1; c4: 2 pi, -pi; c5, c6: sincos.
    def c3, 4.0, 0.0000001, 0.5, 1.0
    def c4, 6.2831855, -3.1415927, 0.0, 0.0
    def c5, -1.5500992e-006, -2.1701389e-005, 0.0026041667, 0.00026041668
    def c6, -0.020833334, -0.125, 1.0, 0.5
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    // d: the offset from the centre, x in picture heights (aspect = Scale.x / Scale.y).
    rcp r0.w, c31.y
    mul r0.w, r0.w, c31.x
    add r0.xy, t0, -c0
    mul r1.x, r0.x, r0.w
    mul r1.x, r1.x, r1.x
    mad r1.x, r0.y, r0.y, r1.x
    add r1.x, r1.x, c3.y
    rsq r1.y, r1.x
    mul r1.z, r1.x, r1.y
    // The breath: sin(2 pi Shift), wrapped into -pi .. pi.
    add r2.x, c2.x, c3.z
    frc r2.x, r2.x
    mad r2.x, r2.x, c4.x, c4.y
    sincos r3.xy, r2.x, c5, c6
    // The rings: sin(2 pi (rings x r - Shift)).
    mul r2.y, c3.x, c31.y
    mad r2.y, r1.z, r2.y, -c2.x
    add r2.y, r2.y, c3.z
    frc r2.y, r2.y
    mad r2.y, r2.y, c4.x, c4.y
    sincos r4.xy, r2.y, c5, c6
    // Along the offset: d x (breath x Amplitude.x) + d / r x (ring x Amplitude.y).
    mul r5.x, r3.y, c1.x
    mul r5.y, r4.y, c1.y
    mul r5.y, r5.y, r1.y
    add r5.x, r5.x, r5.y
    mov r6.xy, t0
    mad r6.xy, r0, -r5.x, r6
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
        PixelShader = <RadialWarpPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <RadialWarpPS>;
    }
}
