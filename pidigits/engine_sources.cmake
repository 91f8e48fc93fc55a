# Sources of the cell-array engines, shared by the program and its tests.
# The vector engines carry their instruction sets as function attributes and
# are chosen at run time, so no source needs special compile flags.
set(OSTRAVEL_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/spigot_reference.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spigot_dispatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vector_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spigot_fast_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spigot_fast_portable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spigot_fast_sse2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spigot_fast_avx2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spigot_fast_avx512.cpp
)
