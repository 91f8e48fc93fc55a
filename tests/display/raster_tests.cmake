# Pixel, text and picture tests: plain images, no window.
add_executable(display_raster_tests
  ${CMAKE_CURRENT_LIST_DIR}/raster/blend_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster/draw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster/copy_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster/text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster/picture_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster/stb_image_write_impl.c)
target_link_libraries(display_raster_tests PRIVATE display_raster GTest::gtest_main)
target_include_directories(display_raster_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(display_raster_tests PRIVATE
  TEST_FONT="/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/raster/stb_image_write_impl.c PROPERTIES COMPILE_OPTIONS -w)
gtest_discover_tests(display_raster_tests)
