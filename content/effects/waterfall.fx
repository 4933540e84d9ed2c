// The waterfall: drawn on the grid over the covered area, texture coordinates in picture
// units. "Noise" bends the scene ("Background") by a scrolling noise map; "ColorWaves"
// lays one translucent copy of the scene, slid by "shift", per flowing layer. The object
// sets every value each frame; names are as the object spells them.

float2 noise_shift : register(c0) < string UIName = "Scroll of the noise map"; > = {0.0, 0.0};
float2 bump_scale : register(c1) < string UIName = "Noise map repeats across the picture"; > = {1.0, 1.0};
float noise_amplitude : register(c2) < string UIName = "Bend in texture units"; > = 0.0;
float3 base_color : register(c3) < string UIName = "Colour the water tends to"; > = {0.0, 0.0, 0.0};
float treshold : register(c4) < string UIName = "Share of the scene in a layer"; > = 1.0;
float2 shift : register(c5) < string UIName = "Slide of this layer"; > = {0.0, 0.0};
float transluency : register(c6) < string UIName = "Opacity of this layer"; > = 0.0;

#include "brush_textures.fxh"

texture NoiseMap;

sampler2D NoiseSampler : register(s2) = sampler_state
{
    Texture = <NoiseMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};

// The scene at uv + (noise - 0.5) x amplitude, where the mask lets it.
technique Noise
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = asm
        {
            ps_2_0
            def c7, 0.5, 1.0, 0.0, 0.0
            dcl t0.xy
            dcl_2d s0
            dcl_2d s1
            dcl_2d s2
            mad r0.xy, t0, c1, c0
            texld r0, r0, s2
            add r0.xy, r0, -c7.x
            mad r0.xy, r0, c2.x, t0
            texld r1, r0, s0
            texld r2, t0, s1
            mov r1.a, r2.a
            mov oC0, r1
        };
    }
}

// One layer: the scene at uv + shift, drawn toward the base colour by 1 - treshold, with
// opacity transluency x mask alpha.
technique ColorWaves
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = asm
        {
            ps_2_0
            dcl t0.xy
            dcl_2d s0
            dcl_2d s1
            add r0.xy, t0, c5
            texld r1, r0, s0
            texld r2, t0, s1
            add r3.rgb, r1, -c3
            mad r1.rgb, r3, c4.x, c3
            mul r1.a, r2.a, c6.x
            mov oC0, r1
        };
    }
}
