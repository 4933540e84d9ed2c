// "Background" (the scene drawn before the effect) and "Mask" (where the effect shows,
// by its alpha), which the effect base sets on every effect it draws, and their samplers:
// BackgroundSampler in s0 and MaskSampler in s1, linear and clamped. An effect that reads
// its background past the picture's edges defines BRUSH_BACKGROUND_MIRROR (mirrored) or
// BRUSH_BACKGROUND_WRAP (tiled, for an image that repeats) before including this header.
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
#ifdef BRUSH_BACKGROUND_MIRROR
    AddressU = Mirror;
    AddressV = Mirror;
#else
#ifdef BRUSH_BACKGROUND_WRAP
    AddressU = Wrap;
    AddressV = Wrap;
#else
    AddressU = Clamp;
    AddressV = Clamp;
#endif
#endif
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
