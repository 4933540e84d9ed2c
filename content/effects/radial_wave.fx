// The radial wave: rings running out from "center" (or in towards it), each bending the
// scene ("Background") along its radius and lighting it along its crest. Distances are
// measured in picture widths: "bg_scale_factor" scales the texture offsets to them (x 1,
// y height over width, corrected by the stretch). A ring's phase is distance x "frequency"
// + "time"; its height is "amplitude" (texture units), fading with the distance. Laid over
// the picture where "Mask" lets it; "Main" and "MainFX" run the same pass.

float2 bg_scale_factor : register(c0) < string UIName = "Texture units to picture widths"; > = {1.0, 1.0};
float2 center : register(c1) < string UIName = "Centre of the rings"; > = {0.5, 0.5};
float frequency : register(c2) < string UIName = "Radians per picture width"; > = 166.0;
float amplitude : register(c3) < string UIName = "Height of the rings"; > = 0.0125;
float time : register(c4) < string UIName = "Phase of the rings"; > = 0.0;
#include "brush_scale2.fxh"
#define BRUSH_BACKGROUND_MIRROR
#include "brush_textures.fxh"

pixelshader RingsPS = asm
{
    ps_2_0
    // c5: 1 / 2 pi, 0.5, 2 pi, -pi; c6: fading, light, a tiny length; c7, c8: sincos.
    def c5, 0.15915494, 0.5, 6.2831855, -3.1415927
    def c6, 3.0, 14.0, 0.000001, 1.0
    def c7, -1.5500992e-006, -2.1701389e-005, 0.0026041667, 0.00026041668
    def c8, -0.020833334, -0.125, 1.0, 0.5
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    // d: the offset from the centre in picture widths; r its length; u its direction.
    add r0.xy, t0, -c1
    mul r0.xy, r0, c0
    mul r1.x, r0.x, r0.x
    mad r1.x, r0.y, r0.y, r1.x
    add r1.x, r1.x, c6.z
    rsq r1.y, r1.x
    mul r1.z, r1.x, r1.y
    mul r0.xy, r0, r1.y
    // The phase wrapped into -pi .. pi for sincos.
    mad r2.x, r1.z, c2.x, c4.x
    mad r2.x, r2.x, c5.x, c5.y
    frc r2.x, r2.x
    mad r2.x, r2.x, c5.z, c5.w
    sincos r3.xy, r2.x, c7, c8
    // The ring's height fades as 1 / (1 + 3 r).
    mad r1.w, r1.z, c6.x, c6.w
    rcp r1.w, r1.w
    mul r1.w, r1.w, c3.x
    // Bent along the radius, back in texture units.
    mul r4.xy, r0, r3.y
    mul r4.xy, r4, r1.w
    rcp r5.x, c0.x
    rcp r5.y, c0.y
    mad r4.xy, r4, r5, t0
    texld r6, r4, s0
    texld r7, t0, s1
    // The crest lit, the trough shaded.
    mul r1.w, r1.w, r3.x
    mad r1.w, r1.w, c6.y, c6.w
    mul r6.rgb, r6, r1.w
    mov r6.a, r7.a
    mov oC0, r6
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <RingsPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <RingsPS>;
    }
}
