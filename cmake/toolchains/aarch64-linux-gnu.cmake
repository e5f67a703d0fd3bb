# 64-bit ARM (phones, tablets, most TV boxes).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZALVORA_CROSS_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
