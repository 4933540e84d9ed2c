// The perspective: the scene ("Background") tilted about the line through the centre, as a
// card turning on a hinge. Across the line it is foreshortened by "amplitude" (|cos| - 1 of
// the tilt, 0 or less); along it, the side turning away narrows by "p_amplitude" (the
// tilt's sine scaled) / 100 per texture unit of distance from the line, and darkens a
// little. Drawn on the grid over the covered area where "Mask" lets it; "Main" and
// "MainFX" run the same pass.

#include "line_params.fxh"
float amplitude : register(c5) < string UIName = "Foreshortening across the line"; > = 0.0;
float p_amplitude : register(c6) < string UIName = "Perspective along the line"; > = 0.0;
#include "brush_scale4.fxh"
#define BRUSH_BACKGROUND_MIRROR
#include "brush_textures.fxh"

pixelshader TiltedScenePS = asm
{
    ps_2_0
    // c7: the least foreshortening kept, 1, the perspective's scale, the shading.
    def c7, 0.05, 1.0, 0.01, 0.35
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    // a: distance across the line, b: along it.
    mad r0.x, c1.x, t0.x, c1.z
    mad r0.x, c1.y, t0.y, r0.x
    mad r0.y, c2.x, t0.x, c2.z
    mad r0.y, c2.y, t0.y, r0.y
    // Across: a / (1 + amplitude), the divisor kept above 0.05.
    add r1.x, c7.y, c5.x
    max r1.x, r1.x, c7.x
    rcp r1.x, r1.x
    mul r1.x, r0.x, r1.x
    // Along: b x (1 + p / 100 x a').
    mul r1.z, c6.x, c7.z
    mul r1.z, r1.z, r1.x
    add r1.w, r1.z, c7.y
    mul r1.y, r0.y, r1.w
    // uv + (a' - a) Ln.xy + (b' - b) Lt.xy.
    add r2.xy, r1, -r0
    mov r3.xy, t0
    mad r3.xy, r2.x, c1, r3
    mad r3.xy, r2.y, c2, r3
    texld r4, r3, s0
    texld r5, t0, s1
    // The far side a little darker: 1 - 0.35 x the perspective term, no brighter than 1.
    mad_sat r1.z, -r1.z, c7.w, c7.y
    mul r4.rgb, r4, r1.z
    mov r4.a, r5.a
    mov oC0, r4
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <TiltedScenePS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <TiltedScenePS>;
    }
}
