#pragma once
#include <string>

// The renderer that draws the simulator's frames, as the GL driver under
// Wine's Direct3D names it (GL_RENDERER and GL_VERSION: Mesa's llvmpipe on a
// virtual display), not the card Wine's Direct3D pretends to be. Empty when
// no GL context can be made.
std::string GlRenderer();
