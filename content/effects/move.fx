// The move effect: the scene drawn so far ("Background"), shifted by "Direction" (texture
// units, recomputed each frame by the object), laid over the picture where "Mask" lets it
// (the mask's alpha; the whole picture when no mask is bound). "Main" and "MainFX" run the
// same pass: the object picks "MainFX" when it reads the scene as its background.

float2 Direction : register(c0) < string UIName = "Shift in texture units"; > = {0.0, 0.0};
#include "brush_scale2.fxh"
#include "brush_textures.fxh"

// The shifted scene, with the mask's alpha.
pixelshader ShiftedScenePS = asm
{
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    add r0.xy, t0, c0
    texld r1, r0, s0
    texld r2, t0, s1
    mov r1.a, r2.a
    mov oC0, r1
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <ShiftedScenePS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <ShiftedScenePS>;
    }
}
