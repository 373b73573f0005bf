#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Copies one file whole or not at all: written under a temporary name beside
// `destino`, put on the disk, then renamed over whatever was there. Called
// with the bytes copied so far; false stops the copy. Empty when done, else
// why not (the file at `destino` then stays as it was).
QString CopiarArchivo(const QString& origen, const QString& destino,
                      const std::function<bool(qint64 copiados)>& avance = {});
