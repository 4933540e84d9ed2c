// Parameters of every kind a scene object's drawing sets by name, for the tests of the
// device drawing target: each is read back from the effect after the target set it.
row_major float4x4 WorldViewProj;
row_major float4x4 ViewProj;
row_major float4x4 Turn;
float4 Tint = {0.0, 0.0, 0.0, 0.0};
float2 bg_scale_factor = {0.0, 0.0};
float Level = 0.0;
int Count = 0;
bool Flag = false;
texture Background;
texture Mask;
texture NoiseMap;
texture Texture1;

technique Main
{
    pass P0
    {
        ZEnable = false;
        AlphaBlendEnable = false;
    }
}
