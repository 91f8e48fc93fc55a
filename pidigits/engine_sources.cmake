# Sources of the cell-array engines, shared by the program and its tests.
# The vector engines carry their instruction sets as function attributes and
# are chosen at run time, so no source needs special compile flags.
# Every target built from them defines OSTRAVEL_TABLE_DIGITS, set below.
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

# Flags that leave the engines no vector register above the eighth, so that an
# x86-64 build allocates and spills as the 32-bit build does and can stand in
# for it in tests and benchmarks; the definition makes the engines choose the
# code they choose for the 32-bit build.
set(OSTRAVEL_EIGHT_REGISTER_FLAGS -DOSTRAVEL_EIGHT_VECTOR_REGISTERS)
foreach(register RANGE 8 31)
  list(APPEND OSTRAVEL_EIGHT_REGISTER_FLAGS -ffixed-xmm${register})
endforeach()

# The engines' tables cover the OSTRAVEL_DIGITS run, and at least the
# 1,000,000-digit one that the tests and benchmarks drive them with; table
# pages a run does not reach cost nothing.
if(OSTRAVEL_DIGITS GREATER 1000000)
  set(OSTRAVEL_TABLE_DIGITS ${OSTRAVEL_DIGITS})
else()
  set(OSTRAVEL_TABLE_DIGITS 1000000)
endif()
