# Sourced by the Windows scripts: the MinGW-w64 cross compiler with the posix
# thread model, which Qt needs for std::thread and friends.
#
# Debian's unsuffixed x86_64-w64-mingw32-gcc is an alternative that may point
# at the win32 thread model; Qt's mkspec calls the unsuffixed names, so a
# folder of our own puts the -posix variants under them.
mingw_bin=$brantel_cache/mingw-posix-bin

ensure_mingw_toolchain() {
    ensure_packages g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mkdir -p "$mingw_bin"
    local tool
    for tool in gcc g++ c++ cpp; do
        ln -sfn "/usr/bin/x86_64-w64-mingw32-$tool-posix" "$mingw_bin/x86_64-w64-mingw32-$tool"
    done
}
