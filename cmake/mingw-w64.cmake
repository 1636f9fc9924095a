# Cross-compiles KPX for 64-bit Windows with MinGW-w64 (posix thread model) and runs
# the programs the build itself needs (the default book) under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KPX_MINGW x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${KPX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KPX_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KPX_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
