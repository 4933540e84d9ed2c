// The light: the scene ("Background") brightened by "multiplier" (0: as it is, 1: twice
// as bright), which the object pulses, blinks or flickers. Shown where "Mask" lets it.

float multiplier : register(c0) < string UIName = "Added share of the scene's own light"; > = 0.0;
#include "brush_scale2.fxh"
#include "brush_textures.fxh"

pixelshader LightPS = asm
{
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    texld r1, t0, s1
    mad r0.rgb, r0, c0.x, r0
    mov r0.a, r1.a
    mov oC0, r0
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <LightPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <LightPS>;
    }
}
