#!/usr/bin/env bash
# Installs every Debian 12 package Prelvo needs to build, test and run.
# Quick when everything is present: apt-get is only called for what is missing.
set -euo pipefail

paquetes=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
    qt6-multimedia-dev libqt6multimediawidgets6 gstreamer1.0-plugins-base
    gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-tools
    libsqlite3-dev sqlite3 libpq-dev postgresql postgresql-client
    libbenchmark-dev libgtest-dev
    xvfb xauth fonts-liberation2 fonts-dejavu-core adwaita-icon-theme qt6-translations-l10n
    clang-format poppler-utils
    pxlib-dev
)

faltantes=()
for paquete in "${paquetes[@]}"; do
    estado=$(dpkg-query -W -f='${db:Status-Status}' "$paquete" 2>/dev/null || true)
    if [[ "$estado" != "installed" ]]; then
        faltantes+=("$paquete")
    fi
done

if ((${#faltantes[@]} == 0)); then
    echo "Dependencias: todo instalado."
    exit 0
fi

echo "Dependencias: instalando ${faltantes[*]}"

if ((EUID == 0)); then
    como_root=()
elif command -v sudo >/dev/null 2>&1; then
    como_root=(sudo)
else
    echo "Hace falta ser root (o tener sudo) para instalar: ${faltantes[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${como_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${como_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${faltantes[@]}"
