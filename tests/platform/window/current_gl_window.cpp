/*
 * Returns the current GLX context's drawable as a plain number.
 */
#include <GL/glx.h>

unsigned long current_gl_window() { return glXGetCurrentDrawable(); }
