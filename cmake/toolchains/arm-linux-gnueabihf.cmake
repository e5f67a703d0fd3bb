# 32-bit ARM with hardware floating point (many TV boxes).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(ZALVORA_CROSS_TRIPLE arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# GCC notes at every std::vector of some structs that their passing changed
# in GCC 7.1: only code built before that would care, and there is none.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
