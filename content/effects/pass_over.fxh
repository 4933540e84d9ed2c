// The usual pass states: those of pass_basic.fxh, and the pixels blended over the picture
// by their alpha. Included inside a pass block, once per pass (so no guard).
#include "pass_basic.fxh"
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
