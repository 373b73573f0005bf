// The daily appointments report on a real store through the day book: the
// rows it prints, the shading of the working hours, the title and the
// letterhead on its pages, long names, full and empty days.
#include "LibroDePrueba.h"
#include "PaginasImpresas.h"
#include "ReporteTurnos.h"
#include "Tabla.h"
#include "VisorDePaginas.h"
#include "VistaPrevia.h"

#include <QCheckBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace PaginasImpresas;

namespace {

const QDate Lunes(2004, 1, 5);

// Where things are on the sheet, in millimetres: the letterhead's header
// ends at 28.5, the title band at 40.4; detail lines are 4.8 high; the
// footer starts at 271.4.
constexpr double InicioDelTitulo = 28.5;
constexpr double InicioDeLineas = 40.4;
constexpr double AltoDeLinea = 4.8;
constexpr double InicioDelPie = 271.4;
// Between the time and the rule after it: nothing but the line's background.
constexpr double XDelFondo = 26.0;

QPointF fondoDeLinea(int linea, double inicio = InicioDeLineas)
{
    return {XDelFondo, inicio + linea * AltoDeLinea + AltoDeLinea / 2};
}

void reservar(TLibroDePrueba& l, const QTime& hora, const QString& paciente1,
              const QString& telefono1, const QString& paciente2 = {},
              const QString& telefono2 = {}, const QString& estado1 = {})
{
    TTabla& t = *l.modulo->tTurnos;
    QVERIFY(t.BuscarClave({l.panel->FechaActiva(), hora}));
    t.Editar();
    t.Campo("Paciente1").AsignarTexto(paciente1);
    t.Campo("TelefonoPaciente1").AsignarTexto(telefono1);
    t.Campo("Paciente2").AsignarTexto(paciente2);
    t.Campo("TelefonoPaciente2").AsignarTexto(telefono2);
    t.Campo("EstadoPaciente1").AsignarTexto(estado1);
    t.Grabar();
}

// The times printed on one page of a PDF file, in order.
QStringList horasDelPdf(const QString& archivo, int pagina)
{
    QStringList horas;
    auto it = QRegularExpression(QStringLiteral("\\b\\d\\d:\\d\\d\\b"))
                  .globalMatch(TextoDelPdf(archivo, pagina));
    while (it.hasNext())
        horas << it.next().captured();
    return horas;
}

// A day book with its report and the preview window, as the program makes them.
struct TImpresionDelLibro
{
    TLibroDePrueba libro;
    TVistaPrevia vista;
    TReporteTurnos reporte{*libro.modulo, vista};
    QTemporaryDir carpeta;

    ~TImpresionDelLibro() { vista.CerrarClick(); }

    // "Imprimir": the preview, with every page produced.
    TProduccion& Previsualizar()
    {
        reporte.Previsualizar(*libro.panel);
        TProduccion* p = reporte.QuickRep.Produccion();
        if (!p) qFatal("sin páginas");
        p->Completar();
        return *p;
    }

    QString ImprimirEnPdf(const QString& nombre)
    {
        const QString archivo = carpeta.filePath(nombre);
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(archivo);
        if (!vista.ImprimirEn(impresora)) return {};
        return archivo;
    }
};

} // namespace

class PruebaReporteTurnos : public QObject
{
    Q_OBJECT

private slots:
    // A Monday with working hours 08:00-12:00 and 14:00-20:00, half-hour
    // slots: one page, its lines in time order with names and phones, white
    // inside the working hours and grey outside, the day as its title.
    void unDiaConHorario()
    {
        TImpresionDelLibro i;
        TLibroDePrueba& l = i.libro;
        for (auto [limite, hora] : {std::pair{1, 8}, {2, 12}, {3, 14}, {4, 20}})
            l.EscribirHorario("Lunes", limite, hora, 0);
        l.Mostrar(Lunes);
        reservar(l, QTime(8, 30), "Pérez, Juan", "4555-1234", "Gómez, Ana", "155-987");
        reservar(l, QTime(9, 0), "López, Marta", "4777-0000", {}, {}, "Asistio");

        TProduccion& p = i.Previsualizar();
        QCOMPARE(i.vista.windowTitle(), QString("Turnos - Lunes 5 de Enero del 2004"));
        QCOMPARE(p.CantidadDePaginas(), 1);
        QCOMPARE(i.reporte.lTitulo->Texto, QString(" Lunes 5 de Enero del 2004"));

        const QImage hoja = Imagen(p, 1);
        Guardar(hoja, "turnos-lunes");
        const QColor blanco(Qt::white);
        for (int linea = 0; linea < 48; ++linea) {
            const QTime hora = QTime(0, 0).addSecs(linea * 1800);
            const bool atiende = (hora >= QTime(8, 0) && hora <= QTime(12, 0)) ||
                                 (hora >= QTime(14, 0) && hora <= QTime(20, 0));
            QCOMPARE(ColorEn(hoja, fondoDeLinea(linea)), atiende ? blanco : ColoresDeTurnos::Gris);
        }
        // The line of an attended appointment is shaded like any other.
        QCOMPARE(ColorEn(hoja, fondoDeLinea(18) + QPointF(60, 0)), blanco);

        const QString pdf = i.ImprimirEnPdf("lunes.pdf");
        QCOMPARE(PaginasDelPdf(pdf), 1);
        const QStringList horas = horasDelPdf(pdf, 1);
        QCOMPARE(horas.size(), 48);
        QCOMPARE(horas.first(), QString("00:00"));
        QCOMPARE(horas.last(), QString("23:30"));
        const QString texto = TextoDelPdf(pdf, 1);
        QVERIFY(texto.contains(QRegularExpression("08:30\\s+Pérez, Juan\\s+4555-1234\\s+Gómez, "
                                                  "Ana\\s+155-987")));
        QVERIFY(texto.contains(QRegularExpression("09:00\\s+López, Marta\\s+4777-0000")));
        QVERIFY(texto.contains(QRegularExpression("Hora\\s+Paciente\\s+Sobreturno")));
        QVERIFY(texto.contains("Lunes 5 de Enero del 2004"));
        QVERIFY(texto.contains("Consultorio Odontológico"));
        QVERIFY(texto.contains("Dra. Prueba"));
    }

    // 144 slots of ten minutes: three pages, every line once and in order;
    // the letterhead on every page, the title and column heads on the first only.
    void cientoCuarentaYCuatroTurnos()
    {
        TImpresionDelLibro i;
        TLibroDePrueba& l = i.libro;
        l.EscribirDuracion(0);
        l.Mostrar(Lunes);
        TProduccion& p = i.Previsualizar();
        QCOMPARE(p.CantidadDePaginas(), 3);

        const QString pdf = i.ImprimirEnPdf("ciento-cuarenta-y-cuatro.pdf");
        QCOMPARE(PaginasDelPdf(pdf), 3);
        QStringList todas;
        const int porPagina[] = {48, 50, 46};
        for (int pagina = 1; pagina <= 3; ++pagina) {
            const QStringList horas = horasDelPdf(pdf, pagina);
            QCOMPARE(horas.size(), porPagina[pagina - 1]);
            todas << horas;
            const QString texto = TextoDelPdf(pdf, pagina);
            QVERIFY(texto.contains("Consultorio Odontológico"));
            QVERIFY(texto.contains("Matricula nro.: MP 1"));
            QVERIFY(texto.contains("nro."));
            QCOMPARE(texto.contains("Lunes 5 de Enero del 2004"), pagina == 1);
            QCOMPARE(texto.contains("Sobreturno"), pagina == 1);
        }
        QCOMPARE(todas.size(), 144);
        for (int s = 0; s < 144; ++s)
            QCOMPARE(todas[s], QTime(0, 0).addSecs(s * 600).toString("HH:mm"));

        // The letterhead is the same picture on every page.
        const QImage primera = Imagen(p, 1);
        const QRect encabezado = Pixeles({0, 0, 210, InicioDelTitulo});
        const QRect pie = Pixeles({0, InicioDelPie, 210, 297 - InicioDelPie});
        for (int pagina = 2; pagina <= 3; ++pagina) {
            const QImage otra = Imagen(p, pagina);
            Guardar(otra, QString("ciento-cuarenta-y-cuatro-%1").arg(pagina));
            QVERIFY(Iguales(primera, otra, encabezado));
            QVERIFY(Iguales(primera, otra, pie));
        }
        // A weekday without hours: every line grey, on every page.
        for (int pagina = 1; pagina <= 3; ++pagina) {
            const QImage hoja = Imagen(p, pagina);
            const double inicio = pagina == 1 ? InicioDeLineas : InicioDelTitulo;
            for (int linea = 0; linea < porPagina[pagina - 1]; ++linea)
                QCOMPARE(ColorEn(hoja, fondoDeLinea(linea, inicio)), ColoresDeTurnos::Gris);
        }
    }

    // A length code that builds no slots: the page still has the letterhead
    // and the title band, and no line.
    void diaSinTurnos()
    {
        TImpresionDelLibro i;
        i.libro.EscribirDuracion(7);
        i.libro.Mostrar(Lunes);
        TProduccion& p = i.Previsualizar();
        QCOMPARE(p.CantidadDePaginas(), 1);
        const QString pdf = i.ImprimirEnPdf("sin-turnos.pdf");
        QCOMPARE(PaginasDelPdf(pdf), 1);
        const QString texto = TextoDelPdf(pdf, 1);
        QVERIFY(texto.contains("Lunes 5 de Enero del 2004"));
        QVERIFY(texto.contains(QRegularExpression("Hora\\s+Paciente\\s+Sobreturno")));
        QVERIFY(texto.contains("Consultorio Odontológico"));
        QVERIFY(horasDelPdf(pdf, 1).isEmpty());
        // Below the title band the page is blank down to the footer.
        QVERIFY(!HayTinta(Imagen(p, 1), Pixeles({10, InicioDeLineas + 0.5, 190, 200})));
    }

    // With the free-slot filter on, only free slots print; one that holds
    // only an over-appointment counts as free.
    void soloTurnosLibres()
    {
        TImpresionDelLibro i;
        TLibroDePrueba& l = i.libro;
        l.EscribirDuracion(3);
        l.Mostrar(Lunes);
        reservar(l, QTime(9, 0), "Pérez, Juan", "1");
        reservar(l, QTime(10, 0), "", "", "Gómez, Ana", "2");
        l.panel->ActivarFiltro->setChecked(true);
        i.Previsualizar();
        const QStringList horas = horasDelPdf(i.ImprimirEnPdf("libres.pdf"), 1);
        QCOMPARE(horas.size(), 23);
        QVERIFY(!horas.contains("09:00"));
        QVERIFY(horas.contains("10:00"));
    }

    // Names and phones longer than their labels are cut at the label's
    // edge and never run into the next label.
    void textosLargosRecortados()
    {
        TImpresionDelLibro i;
        TLibroDePrueba& l = i.libro;
        l.EscribirDuracion(3);
        l.Mostrar(Lunes);
        const QString largo = QString("MMMMMMMMMM").repeated(5);
        const QString telefono = QString("9").repeated(20);
        reservar(l, QTime(0, 0), largo, telefono, largo, telefono);
        TProduccion& p = i.Previsualizar();
        const QImage hoja = Imagen(p, 1);
        Guardar(hoja, "turnos-largos");
        const double arriba = InicioDeLineas + 0.5, alto = AltoDeLinea - 1;
        const QColor gris = ColoresDeTurnos::Gris; // a day without working hours
        // The name fills its label to the edge...
        QVERIFY(HayTinta(hoja, Pixeles({10 + 18.5 + 40, arriba, 4.5, alto}), gris));
        // ...and nothing is painted between it and the phone, nor between
        // the phone and the rule, nor past the last phone.
        QVERIFY(!HayTinta(hoja, Pixeles({10 + 63.5 + 0.2, arriba, 65.1 - 63.5 - 0.4, alto}), gris));
        QVERIFY(
            !HayTinta(hoja, Pixeles({10 + 102.1 + 0.2, arriba, 103.2 - 102.1 - 0.4, alto}), gris));
        QVERIFY(
            !HayTinta(hoja, Pixeles({10 + 149.0 + 0.2, arriba, 150.5 - 149.0 - 0.4, alto}), gris));
        QVERIFY(!HayTinta(hoja, Pixeles({10 + 187.5 + 0.2, arriba, 2, alto}), gris));
    }
};

QTEST_MAIN(PruebaReporteTurnos)
#include "test_reporteturnos.moc"
