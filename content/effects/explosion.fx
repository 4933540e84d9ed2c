// The explosion: a fireball on each of the object's quads. Two samples of the scrolling
// "NoiseTex" (at "noise_shift".xy and .zw, blended over each second by "time") ruffle the
// heat of a disc, hottest at its centre; "GradientTex" turns heat into colour and
// coverage (cold at its left, white hot at its right), tinted by "color1".
//   "noise_params"  x contrast (below 1 flattens the heat), y scale of the noise across
//                   the fireball, z amount of noise in the heat;
//   "phase_1st"     2 at the start of the fade-in, down to 0: a hotter flash;
//   "phase_3rd"     x 0 to 1 over the fade-out: the fire cools and "color2" smoke shows.
texture GradientTex;
texture NoiseTex;

float4 noise_shift : register(c0) = {0.0, 0.0, 0.0, 0.0};
float3 noise_params : register(c1) = {0.79, 0.15, 0.42};
float2 time : register(c2) = {0.0, 1.0};
float2 phase_3rd : register(c3) = {0.0, 1.0};
float phase_1st : register(c4) = 0.0;
float3 color1 : register(c5) = {1.0, 1.0, 1.0};
float3 color2 : register(c6) = {0.0, 0.0, 0.0};

sampler2D GradientSampler : register(s0) = sampler_state
{
    Texture = <GradientTex>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

sampler2D NoiseSampler : register(s1) = sampler_state
{
    Texture = <NoiseTex>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Wrap;
    AddressV = Wrap;
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = asm
        {
            ps_2_0
            def c7, 0.5, 2.0, 1.0, 0.0
            def c8, 6.0, 1.3, 0.3, 0.9
            def c9, 1.0, 0.0, 4.0, 0.0
            def c10, 0.0, 1.0, 0.0, 0.0
            dcl v0
            dcl t0.xy
            dcl_2d s0
            dcl_2d s1
            // r: 0 at the quad's centre, 1 at the inscribed circle
            add r0.xy, t0, -c7.x
            mul r0.xy, r0, c7.y
            dp2add r1.x, r0, r0, c7.w
            rsq r1.y, r1.x
            rcp r1.y, r1.y
            // the two noise samples: uv x scale + offset A, + offset B
            mul r2.x, c1.y, c8.x
            mul r3.xy, t0, r2.x
            add r4.xy, r3, c0
            dp2add r5.x, r3, c9, c0.z
            dp2add r5.y, r3, c10, c0.w
            texld r6, r4, s1
            texld r7, r5, s1
            // blended over the second: A x (1 - frac) + B x frac
            mul r8.x, r6.x, c2.y
            mad r8.x, r7.y, c2.x, r8.x
            // heat = (1 - r) x 1.3 + (noise - 0.5) x amount x 2, the flash, the cooling
            add r9.x, c7.z, -r1.y
            mul r9.y, r9.x, c8.y
            add r8.y, r8.x, -c7.x
            mul r8.y, r8.y, c1.z
            mad r9.y, r8.y, c7.y, r9.y
            mul r10.x, c4.x, c8.z
            mad r9.y, r10.x, r9.x, r9.y
            mad r9.y, -c3.x, c8.w, r9.y
            // contrast about the middle heat
            add r9.y, r9.y, -c7.x
            mad_sat r9.y, r9.y, c1.x, c7.x
            // the rim fades out
            mul_sat r9.z, r9.x, c9.z
            mov r11.xy, r9.y
            mov r11.y, c7.x
            texld r12, r11, s0
            mul r12.rgb, r12, c5
            mad r12.rgb, c6, c3.x, r12
            mul r12.a, r12.a, r9.z
            mul r12.a, r12.a, v0.a
            mov oC0, r12
        };
    }
}
