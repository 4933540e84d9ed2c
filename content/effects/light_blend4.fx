// The coloured light of older documents: the four blends they knew (light_blends.fxh);
// their fourth, the sum, is number 4 of the newer five.

#include "light_blends.fxh"

technique Blend_Normal
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <NormalPS>;
    }
}

technique Blend_Screen
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <ScreenPS>;
    }
}

technique Blend_ColorDodge
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <ColorDodgePS>;
    }
}

technique Blend_Sum
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <SumPS>;
    }
}
