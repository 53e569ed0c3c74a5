# The Windows build: Debian's 32-bit mingw-w64 compiler with the posix thread
# model (the win32 model lacks std::thread and std::mutex). The runtime is
# linked statically, so the module and the programs import system DLLs only.
# Programs built here run under Wine for discovery and tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZYRA_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZYRA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZYRA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZYRA_MINGW_PREFIX}-windres)

# SSE2 arithmetic, as on x86-64: x87 excess precision would round some
# decimal results differently (0.1235 to 3 places). The frame copy's SSE2
# code needs its stack locals aligned, which Windows does not promise to a
# 32-bit callback or thread entry.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")

set(CMAKE_FIND_ROOT_PATH /usr/${ZYRA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/wine-run.sh)
