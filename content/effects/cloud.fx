// The clouds: a tiling cloud image ("Background", its grey level the cloud's thickness)
// laid on the grid over the covered area, whose texture coordinates run from 0 to 1 across
// it. A row is seen in perspective: with ty the row (mirrored by "tex_shift".y and .w) and
// d = 1 - "PX_Transform" x ty, a point samples the image at ((u - 0.5) / d,
// (ty x "PY_TransformH" - "PY_TransformZ") / d + "tex_shift".z), tiled by "Scale" and
// drifted by "Velocity". Two octaves of the image make the cloud; it shows where its
// thickness passes the "Threshold" (cover = saturate(n x T - T + 1)) times "Density",
// coloured from "ColorK2" (thin) to "ColorK1" (thick), where "Mask" lets it (the mask read
// through "mask_tex_shift": the covered area's width, left, height and top in the picture).
// "Main" and "MainFX" run the same pass, blended over the scene.

float Threshold : register(c0) < string UIName = "Thickness cut"; > = 1.0;
float Density : register(c1) < string UIName = "Opacity of the clouds"; > = 1.0;
float3 ColorK1 : register(c2) < string UIName = "Colour of thick cloud"; > = {1.0, 1.0, 1.0};
float3 ColorK2 : register(c3) < string UIName = "Colour of thin cloud"; > = {0.6, 0.65, 0.75};
float2 Velocity : register(c4) < string UIName = "Drift so far"; > = {0.0, 0.0};
float4 mask_tex_shift : register(c5) < string UIName = "Covered width, left, height, top"; > = {1.0, 0.0, 1.0, 0.0};
float PX_Transform : register(c6) < string UIName = "Narrowing towards the horizon"; > = 0.0;
float PY_TransformH : register(c7) < string UIName = "Rows per row"; > = 1.0;
float PY_TransformZ : register(c8) < string UIName = "Height of the layer"; > = 0.0;
float4 tex_shift : register(c9) < string UIName = "1, row sign, offset, row start"; > = {1.0, 1.0, 0.0, 0.0};
#include "brush_scale2.fxh"
#define BRUSH_BACKGROUND_WRAP
#include "brush_textures.fxh"

pixelshader CloudsPS = asm
{
    ps_2_0
    // c10: 1, 0.5, the second octave's scale and weight; c11: the second octave's drift, 1 / 1.5.
    def c10, 1.0, 0.5, 2.37, 0.5
    def c11, 1.7, 1.3, 0.6666667, 0.0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    // The row and its perspective divisor.
    mad r0.y, t0.y, c9.y, c9.w
    mad r0.z, -c6.x, r0.y, c10.x
    rcp r0.z, r0.z
    add r1.x, t0.x, -c10.y
    mul r1.x, r1.x, r0.z
    mul r1.y, r0.y, c7.x
    add r1.y, r1.y, -c8.x
    mad r1.y, r1.y, r0.z, c9.z
    // Tiled and drifted, two octaves.
    mul r1.xy, r1, c31
    add r2.xy, r1, c4
    mul r3.xy, r1, c10.z
    mad r3.xy, c4, c11, r3
    texld r4, r2, s0
    texld r5, r3, s0
    mad r4.x, r5.x, c10.w, r4.x
    mul r4.x, r4.x, c11.z
    // The mask under this point of the covered area.
    mad r6.x, t0.x, c5.x, c5.y
    mad r6.y, t0.y, c5.z, c5.w
    texld r6, r6, s1
    // Cover and colour.
    add r7.x, c10.x, -c0.x
    mad_sat r7.x, r4.x, c0.x, r7.x
    mul r7.x, r7.x, c1.x
    mul r7.x, r7.x, r6.a
    lrp r8.rgb, r4.x, c2, c3
    mov r8.a, r7.x
    mov oC0, r8
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <CloudsPS>;
    }
}

technique MainFX
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <CloudsPS>;
    }
}
