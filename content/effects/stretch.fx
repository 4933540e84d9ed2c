// The stretch: the scene ("Background") pulled away from the line through the centre
// ("amplitude" above 0) or pushed towards it (below 0), most at the line and not at all
// half a picture away from it: a point at distance a across the line shows the scene at
// a x (1 - amplitude x w), w = (1 - 2 |a|)^2. Drawn on the grid over the covered area
// where "Mask" lets it; "Main" and "MainFX" run the same pass.

#include "line_params.fxh"
float amplitude : register(c5) < string UIName = "Stretch at the line"; > = 0.0;
#include "brush_scale4.fxh"
#define BRUSH_BACKGROUND_MIRROR
#include "brush_textures.fxh"

pixelshader StretchedScenePS = asm
{
    ps_2_0
    def c6, 1.0, -2.0, 0.0, 0.0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    // a: distance across the line.
    mad r0.x, c1.x, t0.x, c1.z
    mad r0.x, c1.y, t0.y, r0.x
    abs r0.y, r0.x
    mad_sat r0.y, r0.y, c6.y, c6.x
    mul r0.y, r0.y, r0.y
    // The shift across: a' - a = -a x amplitude x w.
    mul r0.z, r0.y, c5.x
    mul r0.z, -r0.z, r0.x
    mov r1.xy, t0
    mad r1.xy, r0.z, c1, r1
    texld r2, r1, s0
    texld r3, t0, s1
    mov r2.a, r3.a
    mov oC0, r2
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <StretchedScenePS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <StretchedScenePS>;
    }
}
