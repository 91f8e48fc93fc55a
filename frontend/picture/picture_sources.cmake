# The picture layer's sources and its decoders' settings, said once for the
# program's build (CMakeLists.txt here) and the fuzz build (fuzz/), which
# compiles them into its target under its own sanitizers.
#   add_picture_sources(TARGET [SANITIZED])
# SANITIZED: the target is built with UndefinedBehaviorSanitizer, whose checks
# stb_image's source keeps but for those listed below.

# JPEG and PNG go to the fastest decoders Debian packages (bench/picture/decoders_bench):
# libjpeg-turbo and libspng; BMP and JPEG sides beyond libjpeg's stay with stb_image.
set(picture_sources
  picture.cpp picture_decoding.cpp picture_layout.cpp picture_limits.cpp memory_need.cpp file_bytes.cpp
  jpeg_walk.cpp jpeg_tables.cpp jpeg_decoder.cpp png_decoder.cpp png_row_handoff.cpp png_scanlines.cpp
  stb_image_impl.c)
list(TRANSFORM picture_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# Undefined behaviour that Debian's stb_image 2.27 shows on corrupt files, in
# arithmetic that never reaches memory: sanitized builds leave this check out
# for the decoder's source alone, and keep every other check there.
# - shift-exponent: a progressive JPEG whose scan ends early drives the bit
#   reader's count below zero (stbi__grow_buffer_unsafe), and the next refill
#   shifts a byte by 32. The count only sizes shifts of the bit buffer, never
#   an index, so the rest of that scan decodes from wrong bits; AddressSanitizer
#   still watches every access.
# (Its PNG decoder, whose empty first IDAT chunk adds a zero offset to a null
# pointer, decodes nothing for the program: PNG goes to libspng.)
set(stb_image_unchecked shift-exponent)

function(add_picture_sources target)
  target_sources(${target} PRIVATE ${picture_sources})
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(PICTURE_DECODERS REQUIRED IMPORTED_TARGET libturbojpeg spng)
  # zlib, libspng's own inflate, inflates the rows of the common PNG kinds on
  # the decoding thread while the writing thread unfilters them.
  find_package(ZLIB REQUIRED)
  # Pictures are decoded on a thread of their own while the window opens.
  find_package(Threads REQUIRED)
  target_link_libraries(${target} PRIVATE PkgConfig::PICTURE_DECODERS ZLIB::ZLIB PUBLIC Threads::Threads)
  # Third-party decoder source: its warnings are not ours to fix.
  set(stb_image_options -w)
  if("SANITIZED" IN_LIST ARGN)
    list(APPEND stb_image_options -fno-sanitize=${stb_image_unchecked})
  endif()
  set_source_files_properties(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/stb_image_impl.c PROPERTIES
    COMPILE_OPTIONS "${stb_image_options}")
endfunction()
