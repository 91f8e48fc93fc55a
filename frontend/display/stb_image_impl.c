/* stb_image's decoders, compiled here with our own limits rather than taken
   from the distribution's prebuilt library: only the formats the viewer
   opens, and a bound on each side that a corrupt header cannot pass. The
   pixel budget on top of it is checked in picture.cpp before decoding. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS (1 << 15)
#include <stb/stb_image.h>
