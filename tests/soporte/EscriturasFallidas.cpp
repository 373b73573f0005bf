/*
 * Registers a SQLite VFS in front of the default one, so that file writes can be made to fail on
 * demand. Instalar copies the system's VFS and replaces its open; abrir then gives each file the
 * table `metodos`, whose calls reach the system's file through real(). The failure is looked up at
 * each write, so a change also reaches files that are already open, provided they were opened
 * through the layer.
 */
#include "EscriturasFallidas.h"

#include <QtGlobal>
#include <atomic>
#include <sqlite3.h>

namespace {

// Atomic, so a test may change it while another thread is writing.
std::atomic<EscriturasFallidas::TFalla> falla{EscriturasFallidas::TFalla::Ninguna};
sqlite3_vfs* sistema = nullptr;
// Static because SQLite keeps the pointer it is given, not a copy.
sqlite3_vfs capa;

// The layer's file: the system's own file follows it in the same block.
struct TArchivo
{
    // Must stay first: SQLite handles the file as a sqlite3_file*, and real() casts that same
    // address back to TArchivo.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<TArchivo*>(f)->real;
}

int escribir(sqlite3_file* f, const void* datos, int cantidad, sqlite3_int64 desde)
{
    // A set failure returns before the system's file is touched, so none of the bytes are written.
    switch (falla.load()) {
    case EscriturasFallidas::TFalla::DiscoLleno:
        return SQLITE_FULL;
    case EscriturasFallidas::TFalla::ErrorDelDisco:
        return SQLITE_IOERR_WRITE;
    case EscriturasFallidas::TFalla::Ninguna:
        break;
    }
    return real(f)->pMethods->xWrite(real(f), datos, cantidad, desde);
}

int cerrar(sqlite3_file* f)
{
    return real(f)->pMethods->xClose(real(f));
}

// Everything else is the system's.
const sqlite3_io_methods metodos = {
    3,
    cerrar,
    [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xRead(real(f), d, n, o);
    },
    escribir,
    [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); },
    [](sqlite3_file* f, int o) { return real(f)->pMethods->xSync(real(f), o); },
    [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); },
    [](sqlite3_file* f, int n) { return real(f)->pMethods->xLock(real(f), n); },
    [](sqlite3_file* f, int n) { return real(f)->pMethods->xUnlock(real(f), n); },
    [](sqlite3_file* f, int* n) { return real(f)->pMethods->xCheckReservedLock(real(f), n); },
    [](sqlite3_file* f, int o, void* a) { return real(f)->pMethods->xFileControl(real(f), o, a); },
    [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int i, int n, int e, void volatile** p) {
        return real(f)->pMethods->xShmMap(real(f), i, n, e, p);
    },
    [](sqlite3_file* f, int o, int n, int b) {
        return real(f)->pMethods->xShmLock(real(f), o, n, b);
    },
    [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
    [](sqlite3_file* f, int b) { return real(f)->pMethods->xShmUnmap(real(f), b); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return real(f)->pMethods->xFetch(real(f), o, n, p);
    },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return real(f)->pMethods->xUnfetch(real(f), o, p);
    },
};

int abrir(sqlite3_vfs*, sqlite3_filename nombre, sqlite3_file* f, int banderas, int* salida)
{
    auto* archivo = reinterpret_cast<TArchivo*>(f);
    // Just past the layer's own part, in the room that szOsFile reserved: if TArchivo takes 16
    // bytes, the system's file starts at byte 16.
    archivo->real = reinterpret_cast<sqlite3_file*>(archivo + 1);
    // The system's open gets its own VFS, not the layer. SQLite calls xClose after a failed open
    // too if methods are set, hence the check below.
    const int rc = sistema->xOpen(sistema, nombre, archivo->real, banderas, salida);
    // The system's file always has methods or none; the layer's follows it.
    archivo->base.pMethods = archivo->real->pMethods ? &metodos : nullptr;
    return rc;
}

} // namespace

void EscriturasFallidas::Instalar()
{
    // Also keeps a second call from finding the layer as the default and making it forward to
    // itself without end.
    if (sistema) return;
    sistema = sqlite3_vfs_find(nullptr);
    if (!sistema || sistema->iVersion < 3) qFatal("Sin el sistema de archivos del motor");
    // The calls not replaced below, such as deleting a file, remain the system's.
    capa = *sistema;
    // SQLite allocates this many bytes per file, enough for both parts.
    capa.szOsFile = int(sizeof(TArchivo)) + sistema->szOsFile;
    capa.zName = "prelvo_escrituras_fallidas";
    capa.pNext = nullptr;
    capa.xOpen = abrir;
    if (sqlite3_vfs_register(&capa, 1) != SQLITE_OK) qFatal("No se pudo instalar la capa");
}

void EscriturasFallidas::Establecer(TFalla f)
{
    falla.store(f);
}
