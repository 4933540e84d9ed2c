// The blends of the coloured light: "BlendColor" (its colour, and in alpha its strength)
// blended with the scene ("Background") the way each technique names, where "Mask" lets
// it. Each shader gives the blended colour with alpha = strength x mask, laid over the
// scene; "Blend_Sum" adds the light at its strength and keeps the mask's alpha. Declared
// once, for the effects that choose among them.
#ifndef LIGHT_BLENDS_FXH
#define LIGHT_BLENDS_FXH

float4 BlendColor : register(c0) < string UIName = "Light colour, strength in alpha"; > = {0.0, 0.0, 0.0, 0.0};
#include "brush_textures.fxh"

// The light's colour itself.
pixelshader NormalPS = asm
{
    ps_2_0
    dcl t0.xy
    dcl_2d s1
    texld r1, t0, s1
    mov r0.rgb, c0
    mul r0.a, c0.a, r1.a
    mov oC0, r0
};

// 1 - (1 - scene) (1 - light) = scene + light - scene x light.
pixelshader ScreenPS = asm
{
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    texld r1, t0, s1
    mul r2.rgb, r0, c0
    add r3.rgb, r0, c0
    add r0.rgb, r3, -r2
    mul r0.a, c0.a, r1.a
    mov oC0, r0
};

// scene / (1 - light), the divisor kept at 1/255 or more.
pixelshader ColorDodgePS = asm
{
    ps_2_0
    def c1, 1.0, 0.00392157, 0.0, 0.0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    texld r1, t0, s1
    add r2.rgb, c1.x, -c0
    max r2.rgb, r2, c1.y
    rcp r3.r, r2.r
    rcp r3.g, r2.g
    rcp r3.b, r2.b
    mul_sat r0.rgb, r0, r3
    mul r0.a, c0.a, r1.a
    mov oC0, r0
};

// scene + light, saturated, then faded in by the strength.
pixelshader LinearDodgePS = asm
{
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    texld r1, t0, s1
    add_sat r0.rgb, r0, c0
    mul r0.a, c0.a, r1.a
    mov oC0, r0
};

// scene + light x strength.
pixelshader SumPS = asm
{
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    texld r1, t0, s1
    mad_sat r0.rgb, c0, c0.a, r0
    mov r0.a, r1.a
    mov oC0, r0
};

#endif
