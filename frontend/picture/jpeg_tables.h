#pragma once
#include <cstddef>

namespace picture {

// False when a JPEG file holds a Huffman table of more than 256 symbols.
// The stb_image we build on (2.27) writes such a table past the end of its
// arrays while building it, so these files must never reach its decoder.
// Bytes that are not a JPEG pass. The walk errs on the side of checking: it
// looks at every table the decoder could reach, and possibly more.
bool jpeg_huffman_tables_fit(const unsigned char* bytes, size_t size);

}  // namespace picture
