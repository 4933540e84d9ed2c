// The pass states every effect drawn over the picture starts from: no depth test or
// write, no alpha test, both faces, and the fixed-function vertex stage so the renderer's
// transforms place the quad. Included inside a pass block, once per pass (so no guard);
// the pass adds its blending and its pixel shader.
        ZEnable = false;
        ZWriteEnable = false;
        AlphaTestEnable = false;
        CullMode = None;
        Lighting = false;
        VertexShader = NULL;
