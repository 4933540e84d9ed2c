// "Background" (the scene drawn before the effect) and "Mask" (where the effect shows,
// by its alpha), which the effect base sets on every effect it draws, and their samplers:
// BackgroundSampler in s0 and MaskSampler in s1, linear and clamped.
#ifndef BRUSH_TEXTURES_FXH
#define BRUSH_TEXTURES_FXH

texture Background;
texture Mask;

sampler2D BackgroundSampler : register(s0) = sampler_state
{
    Texture = <Background>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

sampler2D MaskSampler : register(s1) = sampler_state
{
    Texture = <Mask>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

#endif
