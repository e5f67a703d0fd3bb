# Shared by the ARM toolchain files: Debian's cross compilers for
# ZALVORA_CROSS_TRIPLE, with the libraries of that architecture installed
# through multiarch (/usr/lib/<triple>, found through CMAKE_LIBRARY_ARCHITECTURE
# and its pkg-config folder only, never the host's).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ZALVORA_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZALVORA_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ZALVORA_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${ZALVORA_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})
