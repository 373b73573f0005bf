#!/usr/bin/env bash
# Builds Prelvo (Release), installs it into the program folder and starts it.
# The program folder defaults to ~/Prelvo; PRELVO_CARPETA chooses another.
# Installing only puts the program and the move tool there: Datos/, Imagenes/,
# Videos/ and the INI files beside them are never touched by a rebuild.
# PRELVO_CAPTURA=/path/file.png ends the program after its first window has
# shown and been saved as that picture (what CI checks).
set -euo pipefail

raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$raiz"

export PRELVO_CARPETA="${PRELVO_CARPETA:-$HOME/Prelvo}"

bash scripts/instalar-dependencias.sh

source scripts/arboles.sh
preparar_arbol build-release "${opciones_build_release[@]}"
# Everything the install step puts in the program folder.
cmake --build build-release --target Prelvo PrelvoMover PrelvoRestaurar PrelvoImportar --parallel 2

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
