// The line parameters the line effects share, as their objects set them: "Center" (texture
// units), "Ln" and "Lt" (the lines A u + B v + C = 0 through the centre, along the line and
// across it, (A, B) of unit length), "t" and "n" (unit directions across and along the line,
// texture units), in c0 to c4.
#ifndef LINE_PARAMS_FXH
#define LINE_PARAMS_FXH

float2 Center : register(c0) < string UIName = "Centre of the line"; > = {0.5, 0.5};
float3 Ln : register(c1) < string UIName = "The line: signed distance across it"; > = {0.0, 1.0, -0.5};
float3 Lt : register(c2) < string UIName = "The line across: distance along the line"; > = {1.0, 0.0, -0.5};
float2 t : register(c3) < string UIName = "Unit direction across the line"; > = {0.0, -1.0};
float2 n : register(c4) < string UIName = "Unit direction along the line"; > = {1.0, 0.0};

#endif
