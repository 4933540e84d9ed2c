// A plant, grass or the like on one quadrilateral, bent over time: technique "Main" sways
// the picture ("Texture") from its root at the bottom edge (v = 1), the more the higher up,
// by "BMagnitude" (of the quad's width) at "Frequency" radians per second of "Time", and
// lets a ripple of "WMagnitude" run up the stalks; "color" tints it and fades it.

texture Texture;
float Time : register(c0) < string UIName = "Clock, seconds"; > = 0.0;
float Frequency : register(c1) < string UIName = "Sway, radians per second"; > = 1.0;
float WMagnitude : register(c2) < string UIName = "Ripple, of the width"; > = 0.0;
float BMagnitude : register(c3) < string UIName = "Bend, of the width"; > = 0.0;
float4 color : register(c4) < string UIName = "Tint and fade"; > = {1.0, 1.0, 1.0, 1.0};

sampler2D PlantSampler : register(s0) = sampler_state
{
    Texture = <Texture>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

technique Main
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = asm
        {
            ps_2_0
            // 1 / 2 pi, 2 pi, -pi, 1/2
            def c10, 0.15915494, 6.2831853, -3.1415927, 0.5
            def c11, -1.5500992e-006, -2.1701389e-005, 0.0026041667, 0.00026041668
            def c12, -0.020833334, -0.125, 1.0, 0.5
            // the ripple: 2.3 times the sway's rate, 4 radians from root to tip
            def c13, 2.3, 4.0, 0.0, 0.0
            dcl v0
            dcl t0.xy
            dcl_2d s0
            add r0.x, c12.z, -t0.y          ; h: 0 at the root, 1 at the tip
            mul r0.y, r0.x, r0.x            ; h^2
            mul r1.x, c0.x, c1.x            ; the sway's phase
            mad r1.x, r1.x, c10.x, c10.w    ; into -pi .. pi
            frc r1.x, r1.x
            mad r1.x, r1.x, c10.y, c10.z
            sincos r2.xy, r1.x, c11, c12
            mul r1.y, c0.x, c1.x            ; the ripple's phase
            mul r1.y, r1.y, c13.x
            mad r1.y, r0.x, c13.y, r1.y
            mad r1.y, r1.y, c10.x, c10.w
            frc r1.y, r1.y
            mad r1.y, r1.y, c10.y, c10.z
            sincos r3.xy, r1.y, c11, c12
            mul r4.x, r2.y, c3.x            ; bend x h^2
            mul r4.x, r4.x, r0.y
            mul r4.y, r3.y, c2.x            ; ripple x h
            mad r4.x, r4.y, r0.x, r4.x
            add r5.x, t0.x, -r4.x
            mov r5.y, t0.y
            texld r6, r5, s0
            mul r6, r6, v0
            mul r6, r6, c4
            mov oC0, r6
        };
    }
}
