// The text objects' effect: the text the authoring tool rendered ("Texture1") on the
// object's quad, times the vertex colour (the tint and the time line's fade), over the
// scene by its alpha.
//   "CommonVretexColor"  the texture as the quad's coordinates give it;
//   "ScrollText"         the texture moved through the quad by "ScrollShift" (float2,
//                        texture units: it is sampled at the coordinates minus the shift);
//                        what falls outside the texture is clear, so the text slides in at
//                        one side of the quad and out at the other.

texture Texture1;

float2 ScrollShift : register(c0) = {0.0, 0.0};

sampler2D TextSampler : register(s0) = sampler_state
{
    Texture = <Texture1>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

pixelshader TextPS = asm
{
    ps_2_0
    dcl v0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mul r0, r0, v0
    mov oC0, r0
};

pixelshader ScrollPS = asm
{
    ps_2_0
    def c1, 1.0, 0.0, 0.0, 0.0
    dcl v0
    dcl t0.xy
    dcl_2d s0
    mov r4, c1
    add r0.xy, t0, -c0
    texld r1, r0, s0
    mul r1, r1, v0
    // 1 inside the texture (0 <= u, v <= 1), else 0
    cmp r2.xy, r0, r4.x, r4.y
    add r3.xy, r4.x, -r0
    cmp r3.xy, r3, r4.x, r4.y
    mul r2.x, r2.x, r2.y
    mul r2.x, r2.x, r3.x
    mul r2.x, r2.x, r3.y
    mul r1.a, r1.a, r2.x
    mov oC0, r1
};

technique CommonVretexColor
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <TextPS>;
    }
}

technique ScrollText
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <ScrollPS>;
    }
}
