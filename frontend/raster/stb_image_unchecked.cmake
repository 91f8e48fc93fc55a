# Undefined behaviour that Debian's stb_image 2.27 shows on corrupt files, in
# arithmetic that never reaches memory: the sanitizer builds leave these checks
# out for the decoder's source alone, and keep every other check there.
# - pointer-overflow, nonnull-attribute: for an empty first IDAT chunk
#   (stbi__parse_png_file) the PNG decoder adds a zero offset to a null
#   pointer and copies zero bytes to it.
# - shift-exponent: a progressive JPEG whose scan ends early drives the bit
#   reader's count below zero (stbi__grow_buffer_unsafe), and the next refill
#   shifts a byte by 32. The count only sizes shifts of the bit buffer, never
#   an index, so the rest of that scan decodes from wrong bits; AddressSanitizer
#   still watches every access.
set(stb_image_unchecked pointer-overflow,nonnull-attribute,shift-exponent)
