/* stb_image's decoders, compiled here with our own limits rather than taken
   from the distribution's prebuilt library: BMP and the JPEGs wider or
   taller than libjpeg-turbo takes, which the viewer decodes with it, and PNG,
   which the viewer decodes with libspng and decoders_bench measures against
   this; a bound on each side as long as the viewer's positions stay exact.
   The decoder's other bounds, the pixel data a file must hold and the memory
   a picture needs are checked in front of it (picture_limits.cpp). */
#include "frontend/picture/decoder_limits.h"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS DECODER_MAX_SIDE

#include "frontend/picture/decoder_allocation.h"
#define STBI_MALLOC(n) picture_decoder_malloc(n)
#define STBI_REALLOC(p, n) picture_decoder_realloc(p, n)
#define STBI_FREE(p) picture_decoder_free(p)
#include <stb/stb_image.h>
