/*
 * Gives each setting a typed reader and writer over two INI files, with the section, key name,
 * default and permitted range fixed here. Reads of Sistema.Ini go through sistema(), which uses
 * the reading held in sistemaLeido_ if there is one and the file otherwise; its writes go through
 * escribirSistema, which discards that reading. Kovrel.Ini is opened on every call, also in an
 * object made by Instantanea. Ranges are applied when reading, while writers store the number they
 * are given.
 */
#include "Configuracion.h"

#include "ArchivoIni.h"
#include "Carpetas.h"
#include "ListaDeOpciones.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString kTurnos = QStringLiteral("Turnos");
const QString kTurnosHoras = QStringLiteral("TurnosHoras");
const QString kTurnosMinutos = QStringLiteral("TurnosMinutos");
const QString kImagenes = QStringLiteral("PrelvoImagenes");
const QString kVideos = QStringLiteral("PrelvoVideos");
const QString kPrelvo = QStringLiteral("Prelvo");

constexpr int kDuracionInicial = 2;
constexpr int kCopiaInicial = 1;

// The parts are joined without a separator: "Lunes" and 1 give "Lunes1". The same key name serves
// for the hour and the minute, which lie in different sections.
QString ClaveDeHorario(const QString& dia, int limite)
{
    return dia + QString::number(limite);
}

QString ClaveDeCarpeta(int numero)
{
    return QStringLiteral("Path") + QString::number(numero);
}

// Both ends belong to the range. A value outside gives the default and is not moved to the nearest
// end: hour 24 reads as 0, not 23.
int EnRango(int valor, int minimo, int maximo, int defecto)
{
    return valor >= minimo && valor <= maximo ? valor : defecto;
}

// Pads to two digits, 8 to "08"; a longer number is not cut.
QString DosCifras(int valor)
{
    return QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0'));
}

} // namespace

QString CarpetaWindows()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Prelvo");
}

QString DiaDeHorario(const QDate& fecha)
{
    // dayOfWeek gives 1 for Monday to 7 for Sunday, but 0 for an invalid date, which would index
    // before the start of the array.
    if (!fecha.isValid()) return QString();
    return QString::fromUtf8(DiasDeHorario[fecha.dayOfWeek() - 1]);
}

TConfiguracion::TConfiguracion(const QString& carpetaDelSistema, const QString& carpetaWindows)
    : carpetaDelSistema_(carpetaDelSistema), carpetaWindows_(carpetaWindows)
{
}

// The copy keeps its reading until something is written to Sistema.Ini through it; this object
// goes on reading the file.
TConfiguracion TConfiguracion::Instantanea() const
{
    TConfiguracion copia(carpetaDelSistema_, carpetaWindows_);
    copia.sistemaLeido_ = TArchivoIni::Leido(RutaSistemaIni());
    return copia;
}

TArchivoIni TConfiguracion::sistema() const
{
    // The returned copy shares the lines already read, so a call on a snapshot does not open the
    // file.
    return sistemaLeido_ ? *sistemaLeido_ : TArchivoIni(RutaSistemaIni());
}

void TConfiguracion::escribirSistema(const QString& seccion, const QString& clave, int valor)
{
    // Without this the object would go on returning the values from before its own write.
    // Snapshots held by others keep theirs.
    sistemaLeido_.reset();
    TArchivoIni(RutaSistemaIni()).EscribirEntero(seccion, clave, valor);
}

QString TConfiguracion::RutaSistemaIni() const
{
    // No separator is added here, unlike in RutaKovrelIni: the system folder already ends in one.
    return carpetaDelSistema_ + QStringLiteral("Sistema.Ini");
}

QString TConfiguracion::RutaKovrelIni() const
{
    return carpetaWindows_ + QStringLiteral("/Kovrel.Ini");
}

QString TConfiguracion::RutaLista(int indice) const
{
    // Checked before the array is indexed, so an unknown index gives an empty path.
    if (indice < 0 || indice >= static_cast<int>(ListasDeOpciones.size())) return QString();
    return carpetaDelSistema_ + QString::fromUtf8(ListasDeOpciones[indice].archivo);
}

int TConfiguracion::Duracion() const
{
    // A stored 7 reads as 2 here, while CodigoDeDuracion returns the 7.
    return EnRango(CodigoDeDuracion(), 0, 3, kDuracionInicial);
}

int TConfiguracion::CodigoDeDuracion() const
{
    return sistema().LeerEntero(kTurnos, QStringLiteral("Duracion"), kDuracionInicial);
}

void TConfiguracion::EscribirDuracion(int indice)
{
    escribirSistema(kTurnos, QStringLiteral("Duracion"), indice);
}

bool TConfiguracion::PacientesNuevos() const
{
    return sistema().LeerLogico(kTurnos, QStringLiteral("PacientesNuevos"), true);
}

void TConfiguracion::EscribirPacientesNuevos(bool resaltar)
{
    escribirSistema(kTurnos, QStringLiteral("PacientesNuevos"), resaltar ? 1 : 0);
}

int TConfiguracion::Hora(const QString& dia, int limite) const
{
    // A missing limit reads as 0 and so cannot be told from midnight.
    const int hora = sistema().LeerEntero(kTurnosHoras, ClaveDeHorario(dia, limite), 0);
    return EnRango(hora, 0, 23, 0);
}

int TConfiguracion::Minuto(const QString& dia, int limite) const
{
    const int minuto = sistema().LeerEntero(kTurnosMinutos, ClaveDeHorario(dia, limite), 0);
    return EnRango(minuto, 0, 59, 0);
}

void TConfiguracion::EscribirHora(const QString& dia, int limite, int hora)
{
    escribirSistema(kTurnosHoras, ClaveDeHorario(dia, limite), hora);
}

void TConfiguracion::EscribirMinuto(const QString& dia, int limite, int minuto)
{
    escribirSistema(kTurnosMinutos, ClaveDeHorario(dia, limite), minuto);
}

QString TConfiguracion::Horario(const QString& dia, int limite) const
{
    // Hour and minute are two separate reads; on a copy made by Instantanea both come from the
    // same moment. 8 and 5 give "08:05".
    return DosCifras(Hora(dia, limite)) + QLatin1Char(':') + DosCifras(Minuto(dia, limite));
}

QString TConfiguracion::Horario(const QDate& fecha, int limite) const
{
    // An invalid date gives an empty day name, so the key looked up is then just the number of the
    // limit.
    return Horario(DiaDeHorario(fecha), limite);
}

QString TConfiguracion::CarpetaDeImagenes(int numero) const
{
    // A folder that was not configured reads as empty text. Number 1 is the key Path1.
    return TArchivoIni(RutaKovrelIni()).LeerTexto(kImagenes, ClaveDeCarpeta(numero));
}

void TConfiguracion::EscribirCarpetaDeImagenes(int numero, const QString& carpeta)
{
    EscribirKovrel(kImagenes, ClaveDeCarpeta(numero), carpeta);
}

QString TConfiguracion::CarpetaDeVideos(int numero) const
{
    return TArchivoIni(RutaKovrelIni()).LeerTexto(kVideos, ClaveDeCarpeta(numero));
}

void TConfiguracion::EscribirCarpetaDeVideos(int numero, const QString& carpeta)
{
    EscribirKovrel(kVideos, ClaveDeCarpeta(numero), carpeta);
}

QString TConfiguracion::CarpetaDeCopia() const
{
    return TArchivoIni(RutaKovrelIni()).LeerTexto(kPrelvo, QStringLiteral("CopiaPath"));
}

void TConfiguracion::EscribirCarpetaDeCopia(const QString& carpeta)
{
    EscribirKovrel(kPrelvo, QStringLiteral("CopiaPath"), carpeta);
}

int TConfiguracion::Copia() const
{
    const int valor =
        TArchivoIni(RutaKovrelIni()).LeerEntero(kPrelvo, QStringLiteral("Copia"), kCopiaInicial);
    return EnRango(valor, 0, 2, kCopiaInicial);
}

void TConfiguracion::EscribirCopia(int opcion)
{
    // Passed as decimal text because EscribirKovrel takes text; Copia reads it back as a number.
    EscribirKovrel(kPrelvo, QStringLiteral("Copia"), QString::number(opcion));
}

// Every write to Kovrel.Ini goes through here so that the folder is created first. sistemaLeido_
// is left alone, as it holds the other file.
void TConfiguracion::EscribirKovrel(const QString& seccion, const QString& clave,
                                    const QString& valor)
{
    // Unlike a Windows folder, the per-machine folder may not exist yet on a
    // new machine. A failure here shows up as the write's own error.
    Carpetas::Crear(carpetaWindows_);
    TArchivoIni(RutaKovrelIni()).EscribirTexto(seccion, clave, valor);
}
