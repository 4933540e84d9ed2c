// The coloured light of the document-linked light effects: five blends of "BlendColor"
// with the scene (light_blends.fxh), one technique each.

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

technique Linear_Dodge
{
    pass P0
    {
#include "pass_over.fxh"
        PixelShader = <LinearDodgePS>;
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
