#!/usr/bin/env bash
# Builds Prelvo (Release), installs it into the program folder and starts it.
# The program folder defaults to ~/Prelvo; PRELVO_CARPETA chooses another.
# Installing only puts the executable there: Datos/, Imagenes/, Videos/ and the
# INI files beside it are never touched by a rebuild.
set -euo pipefail

raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$raiz"

export PRELVO_CARPETA="${PRELVO_CARPETA:-$HOME/Prelvo}"

bash scripts/instalar-dependencias.sh

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRELVO_BENCH=OFF
cmake --build build-release --target Prelvo --parallel 2

mkdir -p "$PRELVO_CARPETA"
cmake --install build-release --prefix "$PRELVO_CARPETA"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "Prelvo quedó instalado en $PRELVO_CARPETA, pero no hay pantalla gráfica" >&2
    echo "(ni DISPLAY ni WAYLAND_DISPLAY). Sin pantalla puede iniciarse con:" >&2
    echo "  xvfb-run -a -s \"-screen 0 1280x800x24\" \"$PRELVO_CARPETA/Prelvo\"" >&2
    exit 1
fi

echo "Iniciando $PRELVO_CARPETA/Prelvo"
exec "$PRELVO_CARPETA/Prelvo"
