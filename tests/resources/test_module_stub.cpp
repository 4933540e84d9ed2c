// The test resource module carries only resources; the loader maps it as a data file.
