/* stb_image's decoders, compiled here with our own limits rather than taken
   from the distribution's prebuilt library: only the formats the viewer
   opens, and a bound on each side as long as the viewer's positions stay
   exact. The decoder's other bounds, the pixel data a file must hold and the
   memory a picture needs are checked in front of it (picture_limits.cpp). */
#include "frontend/raster/decoder_limits.h"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS DECODER_MAX_SIDE

/* Every allocation of the decoders goes through picture.cpp, which refuses
   requests far beyond what the declared picture size can need: a tiny
   picture whose compressed data inflates without end fails instead of
   growing its buffer to gigabytes. */
#include <stddef.h>
void* picture_decoder_malloc(size_t n);
void* picture_decoder_realloc(void* p, size_t n);
void picture_decoder_free(void* p);
#define STBI_MALLOC(n) picture_decoder_malloc(n)
#define STBI_REALLOC(p, n) picture_decoder_realloc(p, n)
#define STBI_FREE(p) picture_decoder_free(p)
#include <stb/stb_image.h>
