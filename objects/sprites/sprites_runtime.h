// The sprite objects' run-time side: the family's maker, installed with
// RuntimeFactory<KL_BaseSpriteProp>::Install (document/runtime_factory.h). It turns the
// frames of older documents into links of the resource manager, then makes the sprite
// array, or for the glow and effect levels the object that draws through their effect.
#pragma once

namespace zv {

// Installs the family's makers (program start-up and tests).
void InstallSpriteRuntime();

}  // namespace zv
