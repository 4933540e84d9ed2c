// "Scale" as the effect base sets it for effects drawn over the whole picture:
// {aspect / pattern scale, 1 / pattern scale}, in c31. An effect includes this header or
// brush_scale4.fxh, not both.
#ifndef BRUSH_SCALE_FXH
#define BRUSH_SCALE_FXH

float2 Scale : register(c31) < string UIName = "Aspect over pattern scale, 1 over pattern scale"; > = {1.0, 1.0};

#endif
