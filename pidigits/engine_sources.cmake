# Sources of the cell-array engines, shared by the program and its tests.
set(OSTRAVEL_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/spigot_reference.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spigot_dispatch.cpp
)
