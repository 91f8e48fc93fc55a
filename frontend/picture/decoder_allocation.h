/* The decoders' allocations, in plain C for stb_image and libspng alike.
   picture.cpp defines them: while a picture decodes they refuse any request
   beyond what its declared size can need, so a tiny picture whose compressed
   data inflates without end fails instead of growing a buffer to gigabytes. */
#ifndef PICTURE_DECODER_ALLOCATION_H
#define PICTURE_DECODER_ALLOCATION_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Zeroed, like calloc. */
void* picture_decoder_malloc(size_t n);
void* picture_decoder_realloc(void* p, size_t n);
void picture_decoder_free(void* p);

#ifdef __cplusplus
}
#endif

#endif
