#pragma once
// OpenGL 3.3 core declarations. The system's libGL exports every core entry point, so the prototypes are
// used directly, with no loader.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
