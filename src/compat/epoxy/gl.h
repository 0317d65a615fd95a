#pragma once
// WebGL2 is GL ES 3.0: its own header declares what the renderer calls.
#include <GLES3/gl3.h>
