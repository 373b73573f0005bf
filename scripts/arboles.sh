#!/usr/bin/env bash
# The build trees of the README's commands, sourced by iniciar.sh and
# probar.sh. build-release/ is one tree for both: the start command builds the
# program in it and the test command builds the tests beside it, so the
# program's code is compiled once. Both pass the same options, so neither
# makes the other configure or compile again.
opciones_build_release=(-DCMAKE_BUILD_TYPE=Release -DPRELVO_WERROR=ON -DPRELVO_BENCH=ON
    -DPRELVO_SANITIZERS=OFF)

# preparar_arbol <folder> <cmake options...>: configures the tree; one left by
# another generator or by a copy of the sources in another folder cannot be
# configured again in place, and is started afresh.
preparar_arbol() {
    local carpeta=$1
    shift
    if [[ -f $carpeta/CMakeCache.txt ]] &&
        { ! grep -qx "CMAKE_GENERATOR:INTERNAL=Ninja" "$carpeta/CMakeCache.txt" ||
            ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$carpeta/CMakeCache.txt"; }; then
        rm -rf "$carpeta"
    fi
    cmake -S . -B "$carpeta" -G Ninja "$@"
}
