# 32-bit x86 Linux with the host's own gcc (g++-multilib): the decoder runs
# here as the same 32-bit code that it is inside the DLL, and links Debian's
# i386 libraries (Google Benchmark, Zydis). The DLL's code is not
# position-independent (Windows relocates it instead), so this code is not
# either: in 32-bit code, position independence costs a register.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -fno-pie")
set(CMAKE_CXX_FLAGS_INIT "-m32 -fno-pie")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -no-pie")
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
