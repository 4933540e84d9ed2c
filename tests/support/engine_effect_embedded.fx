// The effect a test document embeds for a link; used unless the module overrides it.
float EmbeddedMarker = 2.0;

technique Embedded
{
    pass P0
    {
        ZEnable = false;
        Lighting = false;
    }
}
