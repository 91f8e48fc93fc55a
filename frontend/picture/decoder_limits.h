/* Bounds compiled into the picture decoder (stb_image_impl.c) that the checks
   in front of it (picture_limits.cpp) must know as well; plain C, for both. */
#ifndef RASTER_DECODER_LIMITS_H
#define RASTER_DECODER_LIMITS_H

/* The longest side the decoder accepts: max_image_side of image.h. */
#define DECODER_MAX_SIDE (1 << 24)

#endif
