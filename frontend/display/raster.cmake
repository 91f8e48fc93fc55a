# Pixels, text and picture decoding over plain images; no window, no platform.
find_package(Freetype REQUIRED)

# The built-in 8 x 16 font is baked from a system TrueType font at build time.
set(BUILTIN_FONT_TTF /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
add_executable(bake_builtin_font ${CMAKE_CURRENT_LIST_DIR}/bake_builtin_font.cpp)
set_target_properties(bake_builtin_font PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(bake_builtin_font PRIVATE Freetype::Freetype)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/builtin_font_glyphs.cpp
  COMMAND bake_builtin_font ${BUILTIN_FONT_TTF} ${CMAKE_CURRENT_BINARY_DIR}/builtin_font_glyphs.cpp
  DEPENDS bake_builtin_font ${BUILTIN_FONT_TTF}
  COMMENT "Baking the built-in 8x16 font")

add_library(display_raster STATIC
  ${CMAKE_CURRENT_LIST_DIR}/raster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_bytes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jpeg_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stb_image_impl.c
  ${CMAKE_CURRENT_BINARY_DIR}/builtin_font_glyphs.cpp)
target_include_directories(display_raster PUBLIC ${CMAKE_CURRENT_LIST_DIR}/.. ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(display_raster PRIVATE Freetype::Freetype)
# Third-party decoder source: its warnings are not ours to fix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/stb_image_impl.c PROPERTIES COMPILE_OPTIONS -w)
