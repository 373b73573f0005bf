/*
 * Lays out the letterhead of a report and fills it from the professional's row. Armar creates the
 * bands and their labels once, with placeholder texts, and CargarMembrete later finds four of
 * those labels by name and writes their real texts. The professional's name takes another path:
 * its label holds a function that reads the dataset when called. Armar therefore has to run first,
 * and the label names in both functions must match.
 */
#include "Membrete.h"

#include "DataSet.h"
#include "LetrasDeReporte.h"
#include "Reporte.h"

namespace {

// Band heights in millimetres. They leave room for the lowest labels: 13.2 + 5.0 = 18.2 in the
// header and 9.5 + 5.0 = 14.5 in the footer.
constexpr double AltoDelEncabezado = 18.5;
constexpr double AltoDelPie = 15.6;
constexpr double GrosorDeRegla = 0.2;

QString valor(const TDataSet& d, QLatin1StringView campo)
{
    // A closed dataset or one without a row gives an empty string, so the field is read only when
    // there is a current row.
    if (!d.Activo() || !d.TieneFila()) return {};
    return d.Campo(campo).ComoTexto();
}

QString recortado(const TDataSet& d, QLatin1StringView campo)
{
    return valor(d, campo).trimmed();
}

QFont letra(double puntos)
{
    return LetrasDeReporte::Arial(puntos, LetrasDeReporte::Estilo::NegritaCursiva);
}

} // namespace

void Membrete::Armar(TReporte& reporte, const TDataSet& profesional)
{
    // Every label spans the printable width, its text centred.
    const double AnchoImprimible = reporte.Formato.AreaImprimibleMm().width();
    TBanda& encabezado = reporte.EncabezadoDePagina;
    encabezado.Habilitada = true;
    encabezado.AltoMm = AltoDelEncabezado;
    encabezado.AgregarEtiqueta(QStringLiteral("lConsultorio"), {0, 1.1, AnchoImprimible, 5.8},
                               QStringLiteral("Consultorio Odontológico"), letra(10),
                               Qt::AlignHCenter);
    TEtiqueta& nombre =
        encabezado.AgregarEtiqueta(QStringLiteral("dbProfesional"), {0, 5.3, AnchoImprimible, 8.7},
                                   QString(), letra(20), Qt::AlignHCenter);
    // The lambda keeps a reference, not a copy, so the dataset must outlive the label. Each call
    // reads the row that is current at that moment.
    nombre.Dato = [&profesional] { return valor(profesional, Campos::Profesional::Profesional); };
    // Design-time texts, never printed: every preview fills these first.
    encabezado.AgregarEtiqueta(QStringLiteral("QRMatricula"), {0, 13.2, AnchoImprimible, 5.0},
                               QStringLiteral("Matricula"), letra(10), Qt::AlignHCenter);
    encabezado.AgregarLineaInferior(2 * GrosorDeRegla);

    TBanda& pie = reporte.PieDePagina;
    pie.Habilitada = true;
    pie.AltoMm = AltoDelPie;
    pie.AgregarLineaSuperior(GrosorDeRegla);
    const struct
    {
        const char* nombre;
        double arriba;
        double puntos;
    } lineas[] = {{"QRDireccion", 0.8, 11}, {"QRComunicar", 5.6, 8}, {"QRLocalidad", 9.5, 8}};
    for (const auto& l : lineas) {
        // The placeholder is the label's name without its first two letters: "QRDireccion" gives
        // "Direccion".
        TEtiqueta& e = pie.AgregarEtiqueta(
            QString::fromLatin1(l.nombre), {0, l.arriba, AnchoImprimible, 5.0},
            QString::fromLatin1(l.nombre).mid(2), letra(l.puntos), Qt::AlignHCenter);
        e.Fondo = Qt::white;
    }
}

void CargarMembrete(TReporte& reporte, const TDataSet& profesional)
{
    auto poner = [&reporte](const char* etiqueta, const QString& texto) {
        // A report without a label of that name is passed over, so a renamed label would keep its
        // placeholder with no error.
        if (TEtiqueta* e = reporte.BuscarEtiqueta(QString::fromLatin1(etiqueta))) e->Texto = texto;
    };
    const TDataSet& p = profesional;
    poner("QRMatricula",
          QStringLiteral("Matricula nro.: ") + valor(p, Campos::Profesional::Matricula));
    // The fixed words stay even when the fields are empty: with no row this line reads " nro. ".
    poner("QRDireccion", recortado(p, Campos::Profesional::Calle) + QStringLiteral(" nro. ") +
                             recortado(p, Campos::Profesional::Nro));
    poner("QRComunicar", QStringLiteral("Tel.: ") + recortado(p, Campos::Profesional::Telefono) +
                             QStringLiteral(" - Fax: ") + recortado(p, Campos::Profesional::Fax) +
                             QStringLiteral(" - Email: ") +
                             recortado(p, Campos::Profesional::Email));
    poner("QRLocalidad", recortado(p, Campos::Profesional::CP) + QStringLiteral(" - ") +
                             recortado(p, Campos::Profesional::Localidad));
}
