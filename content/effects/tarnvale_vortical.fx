// The vortical warp: the scene ("Background") swirled about "Center" (texture units), back
// and forth through one cycle as "Shift" runs from 0 to 1. The swirl turns a point by
// "Amplitude" (radians) x sin(2 pi Shift) x (1 - r / 0.5)^2, with r its distance from the
// centre in picture heights measured on an ellipse: turned into the ellipse's axes by
// "r_matrix2", its second axis stretched by 1 + "ElipsDeform", and turned back after by
// "r_matrix3". Drawn on the grid over the covered area where "Mask" lets it; "Main" and
// "MainFX" run the same pass.

float2 Center : register(c0) < string UIName = "Centre of the swirl"; > = {0.5, 0.5};
row_major float4x4 r_matrix2 : register(c1) < string UIName = "Into the ellipse's axes"; >;
row_major float4x4 r_matrix3 : register(c5) < string UIName = "Back from the ellipse's axes"; >;
float ElipsDeform : register(c9) < string UIName = "Stretch of the ellipse"; > = 0.0;
float Amplitude : register(c10) < string UIName = "Turn at the centre in radians"; > = 0.0;
float Shift : register(c11) < string UIName = "Phase of the cycle"; > = 0.0;
#include "brush_scale4.fxh"
#define BRUSH_BACKGROUND_MIRROR
#include "brush_textures.fxh"

pixelshader SwirlPS = asm
{
    ps_2_0
    // c12: 1, 1 / swirl radius, 0.5, a tiny length; c13: 2 pi, -pi, 1 / 2 pi; c14, c15: sincos.
    def c12, 1.0, 2.0, 0.5, 0.0000001
    def c13, 6.2831855, -3.1415927, 0.15915494, 0.0
    def c14, -1.5500992e-006, -2.1701389e-005, 0.0026041667, 0.00026041668
    def c15, -0.020833334, -0.125, 1.0, 0.5
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    // q: the point about the centre, x in picture heights (aspect = Scale.x / Scale.y).
    rcp r0.w, c31.y
    mul r0.w, r0.w, c31.x
    add r0.xy, t0, -c0
    mul r0.x, r0.x, r0.w
    // Into the ellipse's axes (q times the matrix, a row per register), the second axis
    // stretched.
    mul r1.xy, r0.x, c1
    mad r1.xy, r0.y, c2, r1
    add r1.z, c12.x, c9.x
    mul r1.y, r1.y, r1.z
    // The falloff (1 - 2 r)^2, 0 beyond half a picture height.
    mul r2.x, r1.x, r1.x
    mad r2.x, r1.y, r1.y, r2.x
    add r2.x, r2.x, c12.w
    rsq r2.x, r2.x
    rcp r2.x, r2.x
    mad_sat r2.x, -r2.x, c12.y, c12.x
    mul r2.x, r2.x, r2.x
    // The swing: sin(2 pi Shift).
    add r2.y, c11.x, c12.z
    frc r2.y, r2.y
    mad r2.y, r2.y, c13.x, c13.y
    sincos r3.xy, r2.y, c14, c15
    // The turn, wrapped into -pi .. pi.
    mul r2.z, r3.y, c10.x
    mul r2.z, r2.z, r2.x
    mad r2.z, r2.z, c13.z, c12.z
    frc r2.z, r2.z
    mad r2.z, r2.z, c13.x, c13.y
    sincos r4.xy, r2.z, c14, c15
    // Turned: (x cos - y sin, x sin + y cos), the stretch undone.
    mul r5.x, r1.x, r4.x
    mad r5.x, -r1.y, r4.y, r5.x
    mul r5.y, r1.x, r4.y
    mad r5.y, r1.y, r4.x, r5.y
    rcp r1.z, r1.z
    mul r5.y, r5.y, r1.z
    // Back to the picture's axes and texture units.
    mul r6.xy, r5.x, c5
    mad r6.xy, r5.y, c6, r6
    rcp r0.w, r0.w
    mul r6.x, r6.x, r0.w
    add r6.xy, r6, c0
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
        PixelShader = <SwirlPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <SwirlPS>;
    }
}
