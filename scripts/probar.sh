#!/usr/bin/env bash
# Builds Prelvo and runs every test twice: once in build-release/ (Release, the
# tree the start command builds the program in, with the benchmarks compiled)
# and once in build-san/ under AddressSanitizer and UndefinedBehaviorSanitizer;
# the tests of threaded code also run in build-hilos/ under ThreadSanitizer. A
# private PostgreSQL server runs for the engine tests. Sources must
# be formatted by the root .clang-format and build
# without warnings. Exits non-zero when any step fails.
# Extra arguments go to both ctest runs (for example: -R store).
set -uo pipefail

raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$raiz" || exit 1

bash scripts/instalar-dependencias.sh || exit 1

# The engine tests run against SQLite and against a private PostgreSQL server.
source scripts/servidor-de-pruebas.sh
iniciar_servidor_postgresql() {
    servidor_de_pruebas_iniciar || return 1
    trap servidor_de_pruebas_detener EXIT
}

fallas=()

# compilar_y_probar <folder> <env for ctest...> -- <cmake options...>
# `objetivos` (targets to build; all when empty) and `filtro` (arguments that
# choose the tests) apply to the next call.
objetivos=()
filtro=()
compilar_y_probar() {
    local carpeta=$1
    shift
    local entorno=()
    while (($# > 0)) && [[ $1 != "--" ]]; do
        entorno+=("$1")
        shift
    done
    shift
    local construir=()
    ((${#objetivos[@]} > 0)) && construir=(--target "${objetivos[@]}")
    local elegir=("${filtro[@]}")
    objetivos=()
    filtro=()
    echo "=== $carpeta: configurando"
    if ! preparar_arbol "$carpeta" "$@"; then
        fallas+=("$carpeta: configuración")
        return
    fi
    echo "=== $carpeta: compilando"
    if ! cmake --build "$carpeta" --parallel 2 "${construir[@]}"; then
        fallas+=("$carpeta: compilación")
        return
    fi
    echo "=== $carpeta: probando"
    if ! env "${entorno[@]}" ctest --test-dir "$carpeta" --output-on-failure -j2 "${elegir[@]}" \
        "${argumentos_ctest[@]}"; then
        fallas+=("$carpeta: pruebas")
    fi
}

argumentos_ctest=("$@")

# Every source as the root .clang-format writes it.
echo "=== formato (clang-format)"
fuentes_del_proyecto() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z '*.cpp' '*.h'
    else
        find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
    fi
}
if ! fuentes_del_proyecto | xargs -0 clang-format --dry-run -Werror; then
    fallas+=("formato: clang-format -i con el .clang-format de la raíz")
fi

if ! iniciar_servidor_postgresql; then
    fallas+=("servidor PostgreSQL")
fi

source scripts/arboles.sh
compilar_y_probar build-release -- "${opciones_build_release[@]}"

objetivos=(pruebas_de_hilos)
filtro=(-L hilos)
compilar_y_probar build-hilos -- \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRELVO_HILOS=ON -DPRELVO_BENCH=OFF -DPRELVO_WERROR=ON

compilar_y_probar build-san \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 -- \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRELVO_SANITIZERS=ON -DPRELVO_BENCH=OFF -DPRELVO_WERROR=ON

if ((${#fallas[@]} > 0)); then
    echo "=== FALLÓ:"
    printf '  %s\n' "${fallas[@]}"
    exit 1
fi
echo "=== Todo bien: compilación y pruebas en build-release/, build-hilos/ y build-san/."
