// "Scale" as the effect base sets it with the common parameters:
// {aspect / pattern scale, 1 / pattern scale, pattern scale / aspect, pattern scale}, in
// c31. An effect includes this header or brush_scale2.fxh, not both.
#ifndef BRUSH_SCALE_FXH
#define BRUSH_SCALE_FXH

float4 Scale : register(c31) < string UIName = "Aspect over scale, 1 over scale, scale over aspect, scale"; > = {1.0, 1.0, 1.0, 1.0};

#endif
