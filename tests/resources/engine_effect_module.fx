// The effect that the test module holds as RCDATA: it must win over embedded bytes.
float FromModuleMarker = 1.0;

technique FromModule
{
    pass P0
    {
        ZEnable = false;
        Lighting = false;
    }
}
