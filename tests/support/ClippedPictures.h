#pragma once

// For runs of the whole program that judge play by the game's state, not by its picture:
// every draw call is still made, but GL is clipped to one pixel, so Mesa's software
// rasterizer has next to nothing to fill and a frame costs a fraction of a drawn one.
#include <GL/glew.h>

#include <cstdlib>

namespace TestSupport
{

// Before the GL context is made: with next to nothing to fill, llvmpipe's worker threads
// cost more in hand-offs than they save, and on a busy machine each frame would wait for
// all of them; draw on the calling thread instead. An LP_NUM_THREADS already set stays.
inline void DrawOnThisThread()
{
    setenv("LP_NUM_THREADS", "0", 0);
}

// Nothing in the engine scissors, so a one-pixel scissor box clips every clear, draw and
// blit, while every GL call is still made. Needs the current GL context.
inline void ClipPictures(bool clip)
{
    if (clip)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    else
    {
        glDisable(GL_SCISSOR_TEST);
    }
}

} // namespace TestSupport
