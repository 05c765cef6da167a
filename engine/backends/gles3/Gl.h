#pragma once

// The GL ES 3 entry points: loaded by libepoxy on the desktop, WebGL 2 through Emscripten's GLES3
// headers in the browser.
#ifdef SB_GL_WEB
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
