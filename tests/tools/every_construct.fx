// Every construct the effect compiler offers, for its tests (natively and under Wine).
// comment
/* block
   comment */
float Alpha : register(c0) < string UIName = "Alpha"; float UIMin = 0.0; int Steps = 4; > = 0.5f;
float2 Scale : register(c1) = {2.0, -1.5};
float4 Tint : COLOR0 : register(c2) = float4(1, 0.5, 0.25, 1);
float4x4 Transform : register(c4);
float Weights[3] : register(c8) = {0.25, 0.5, 0.25};
int Count = -3;
int2 Pair = {7, 0x10};
bool Enabled = true;
shared float Shared = 1e-2;
string Label = "hello world";
texture Picture < string ResourceName = "pic.png"; >;
texture2D Mask;
sampler2D PictureSampler : register(s0) = sampler_state {
  Texture = <Picture>;
  MinFilter = Linear; MagFilter = Point; MipFilter = None;
  AddressU = Clamp; AddressV = Mirror; MipMapLodBias = -0.5; BorderColor = 0xFF00FF00;
};
sampler MaskSampler : register(s1) = sampler_state { Texture = (Mask); AddressU = Wrap; };
pixelshader Shared_PS = asm {
  ps_2_0
  dcl t0.xy
  dcl_2d s0
  texld r0, t0, s0
  mul r0, r0, c2
  mov oC0, r0
};

technique Main < string Group = "tests"; >
{
  pass First < int Order = 1; >
  {
    ZEnable = false;
    AlphaBlendEnable = TRUE;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
    BlendOp = RevSubtract;
    TextureFactor = 0x80FFFFFF;
    FogDensity = 0.25;
    ColorWriteEnable = Red | Green | Blue;
    FVF = XYZ | Diffuse | Tex1;
    ColorOp[0] = Modulate;
    ColorArg1[0] = Texture;
    ColorArg2[0] = Diffuse | Complement;
    AlphaOp[1] = Disable;
    Texture[1] = <Mask>;
    AddressU[1] = Border;
    VertexShader = asm {
      vs_2_0
      dcl_position v0
      dcl_texcoord v1
      m4x4 oPos, v0, c4
      mov oT0, v1
    };
    PixelShader = asm {
      ps_2_0
      def c5, 1.0, 0.0, 0.0, 0.0
      dcl t0.xy
      dcl_2d s0
      dcl_2d s1
      texld r0, t0, s0
      texld r1, t0, s1
      mul r0, r0, r1
      mul r0, r0, c0.x
      mad r0, r0, c8, c5
      add r0.xy, r0, c1
      mov oC0, r0
    };
  }
  pass
  {
    VertexShader = NULL;
    PixelShader = <Shared_PS>;
  }
}

technique Fixed
{
  pass P0
  {
    Lighting = false;
    ColorOp[0] = SelectArg1;
    VertexShader = NULL;
    PixelShader = NULL;
  }
}
