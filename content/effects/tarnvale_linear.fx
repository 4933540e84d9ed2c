// The linear warp: waves running along "Direction" (texture units: the direction times the
// push), each moving the scene ("Background") back and forth along it by up to its length.
// "Shift" is the phase of the cycle (0 to 1); three waves span a picture height at pattern
// scale 1 ("Scale".y is 1 / scale). Drawn on the grid over the covered area where "Mask"
// lets it; "Main" and "MainFX" run the same pass.

float2 Direction : register(c0) < string UIName = "Push along the direction"; > = {0.0, 0.0};
float Shift : register(c1) < string UIName = "Phase of the cycle"; > = 0.0;
#include "brush_scale4.fxh"
#define BRUSH_BACKGROUND_MIRROR
#include "brush_textures.fxh"

pixelshader WavesAlongPS = asm
{
    ps_2_0
    // c2: waves per picture height, a tiny length, 0.5, 1; c3: 2 pi, -pi; c4, c5: sincos.
    def c2, 3.0, 0.0000001, 0.5, 1.0
    def c3, 6.2831855, -3.1415927, 0.0, 0.0
    def c4, -1.5500992e-006, -2.1701389e-005, 0.0026041667, 0.00026041668
    def c5, -0.020833334, -0.125, 1.0, 0.5
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    // The unit direction (a push of 0 leaves the scene as it is).
    mul r0.x, c0.x, c0.x
    mad r0.x, c0.y, c0.y, r0.x
    add r0.x, r0.x, c2.y
    rsq r0.x, r0.x
    mul r0.xy, c0, r0.x
    // Distance along it in picture heights: x counts aspect (Scale.x / Scale.y) times more.
    rcp r1.x, c31.y
    mul r1.x, r1.x, c31.x
    mul r1.y, t0.x, r1.x
    mul r1.y, r1.y, r0.x
    mad r1.y, t0.y, r0.y, r1.y
    // Phase: waves x distance - Shift, wrapped into -pi .. pi.
    mul r1.z, c2.x, c31.y
    mad r1.y, r1.y, r1.z, -c1.x
    add r1.y, r1.y, c2.z
    frc r1.y, r1.y
    mad r1.y, r1.y, c3.x, c3.y
    sincos r2.xy, r1.y, c4, c5
    mov r3.xy, t0
    mad r3.xy, c0, r2.y, r3
    texld r4, r3, s0
    texld r5, t0, s1
    mov r4.a, r5.a
    mov oC0, r4
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <WavesAlongPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <WavesAlongPS>;
    }
}
