// The letterhead from the professional's row on a real practice: its texts
// with empty, padded and missing fields, and what reaches the page.
#include "PaginasImpresas.h"
#include "PracticaDeImpresion.h"

#include <QtTest>

using namespace PaginasImpresas;

namespace {

using TCampos = QHash<QString, QString>;

const QStringList CamposDelMembrete = {"Profesional", "Matricula", "Calle",     "Nro", "Telefono",
                                       "Fax",         "Email",     "Localidad", "CP"};

QString texto(TReporte& r, const char* etiqueta)
{
    return r.BuscarEtiqueta(QString::fromLatin1(etiqueta))->TextoActual();
}

// The page header (its first 18.5 mm) and the footer (its last 15.6 mm)
// within the printable area.
const QRect Encabezado = Pixeles({0, 0, 210, 10 + 18.5});
const QRect Pie = Pixeles({0, 297 - 10 - 15.6, 210, 15.6 + 10});

} // namespace

class PruebaMembrete : public QObject
{
    Q_OBJECT

private slots:
    void textos_data()
    {
        QTest::addColumn<TCampos>("campos");
        QTest::addColumn<QStringList>(
            "esperados"); // name, QRMatricula, QRDireccion, QRComunicar, QRLocalidad
        TCampos vacios;
        for (const QString& c : CamposDelMembrete)
            vacios[c] = QString();
        QTest::newRow("todos los campos vacíos")
            << vacios
            << QStringList{"", "Matricula nro.: ", " nro. ", "Tel.:  - Fax:  - Email: ", " - "};
        QTest::newRow("completos")
            << TCampos{{"Profesional", "Dra. Ana Gómez"},
                       {"Matricula", "MP 4321"},
                       {"Calle", "Av. Rivadavia"},
                       {"Nro", "1234"},
                       {"Telefono", "4555-1234"},
                       {"Fax", "4555-0000"},
                       {"Email", "consultorio@example.com"},
                       {"Localidad", "Buenos Aires"},
                       {"CP", "1406"}}
            << QStringList{"Dra. Ana Gómez", "Matricula nro.: MP 4321", "Av. Rivadavia nro. 1234",
                           "Tel.: 4555-1234 - Fax: 4555-0000 - Email: consultorio@example.com",
                           "1406 - Buenos Aires"};
        // Blanks around a value do not reach the page, blanks inside it do;
        // the registration number goes as stored.
        QTest::newRow("blancos alrededor y adentro")
            << TCampos{{"Profesional", "Dra. Ana Gómez"},
                       {"Matricula", " MP 4321 "},
                       {"Calle", "  Av.  de  Mayo  "},
                       {"Nro", " 12 "},
                       {"Telefono", "  4555 1234"},
                       {"Fax", "4555 0000  "},
                       {"Email", " a@b.com "},
                       {"Localidad", "  San  Isidro "},
                       {"CP", " 1642"}}
            << QStringList{"Dra. Ana Gómez", "Matricula nro.:  MP 4321 ", "Av.  de  Mayo nro. 12",
                           "Tel.: 4555 1234 - Fax: 4555 0000 - Email: a@b.com",
                           "1642 - San  Isidro"};
    }
    void textos()
    {
        QFETCH(TCampos, campos);
        QFETCH(QStringList, esperados);
        TPracticaDeImpresion practica;
        practica.GuardarProfesional(campos);
        TVistaPrevia vista;
        TReporteDeFilas r(*practica.modulo, vista, 1);
        r.reporte.Previsualizar();
        QCOMPARE((QStringList{texto(r.reporte, "dbProfesional"), texto(r.reporte, "QRMatricula"),
                              texto(r.reporte, "QRDireccion"), texto(r.reporte, "QRComunicar"),
                              texto(r.reporte, "QRLocalidad")}),
                 esperados);
        QCOMPARE(texto(r.reporte, "lConsultorio"), QString("Consultorio Odontológico"));
        vista.CerrarClick();
    }

    // A practice without the professional's row prints the fixed parts alone.
    void sinFilaDelProfesional()
    {
        TPracticaDeImpresion practica;
        practica.modulo->tProfesional->Eliminar();
        TVistaPrevia vista;
        TReporteDeFilas r(*practica.modulo, vista, 1);
        r.reporte.Previsualizar();
        QCOMPARE(texto(r.reporte, "dbProfesional"), QString());
        QCOMPARE(texto(r.reporte, "QRMatricula"), QString("Matricula nro.: "));
        QCOMPARE(texto(r.reporte, "QRComunicar"), QString("Tel.:  - Fax:  - Email: "));
        QCOMPARE(r.reporte.Produccion()->CantidadDePaginas(), 1);
        vista.CerrarClick();
    }

    // What is on the page: the letterhead of padded fields looks exactly
    // like one made of the trimmed texts, and not like the padded ones.
    void enLaPagina()
    {
        TPracticaDeImpresion practica;
        practica.GuardarProfesional({{"Profesional", "Dr. Luis Pérez"},
                                     {"Matricula", "MN 77"},
                                     {"Calle", "   Corrientes   "},
                                     {"Nro", "  900"},
                                     {"Telefono", " 4311-0000 "},
                                     {"Fax", ""},
                                     {"Email", "  "},
                                     {"Localidad", " Rosario "},
                                     {"CP", "2000 "}});
        TVistaPrevia vista;
        TReporteDeFilas real(*practica.modulo, vista, 1);
        real.reporte.Previsualizar();
        const QImage hoja = Imagen(*real.reporte.Produccion(), 1);
        Guardar(hoja, "membrete");

        // The same letterhead with its texts set by hand.
        auto hecha = [&](const QString& calle, const QString& comunicar, const QString& localidad) {
            TReporte a_mano(QStringLiteral("A mano"));
            Membrete::Armar(a_mano, *practica.modulo->tProfesional);
            a_mano.BuscarEtiqueta("QRMatricula")->Texto = "Matricula nro.: MN 77";
            a_mano.BuscarEtiqueta("QRDireccion")->Texto = calle;
            a_mano.BuscarEtiqueta("QRComunicar")->Texto = comunicar;
            a_mano.BuscarEtiqueta("QRLocalidad")->Texto = localidad;
            TProduccion paginas(a_mano);
            paginas.Completar();
            return Imagen(paginas, 1);
        };
        const QImage recortada =
            hecha("Corrientes nro. 900", "Tel.: 4311-0000 - Fax:  - Email: ", "2000 - Rosario");
        QVERIFY(Iguales(hoja, recortada, Encabezado));
        QVERIFY(Iguales(hoja, recortada, Pie));
        const QImage sinRecortar =
            hecha("   Corrientes    nro.   900",
                  "Tel.:  4311-0000  - Fax:  - Email:   ", "2000  -  Rosario ");
        QVERIFY(!Iguales(hoja, sinRecortar, Pie));
        // The footer's labels are white over whatever lies beneath; the
        // name is on the page.
        QVERIFY(HayTinta(hoja, Pixeles({10, 15.3, 190, 8.7})));
        vista.CerrarClick();
    }

    // Fields as long as the store takes them: each line is cut at the
    // printable area's edges and shows its beginning.
    void camposLargos()
    {
        TPracticaDeImpresion practica;
        practica.GuardarProfesional({{"Profesional", QString("W").repeated(50)},
                                     {"Telefono", QString("9").repeated(30)},
                                     {"Fax", QString("8").repeated(20)},
                                     {"Email", QString("m").repeated(50)}});
        TVistaPrevia vista;
        TReporteDeFilas r(*practica.modulo, vista, 1);
        r.reporte.Previsualizar();
        const QImage hoja = Imagen(*r.reporte.Produccion(), 1);
        Guardar(hoja, "membrete-largo");
        // Nothing reaches the margins beside the name (15.3 to 24 mm down)
        // or the contact line (277 to 282 mm)...
        for (const QRectF linea : {QRectF(0, 16, 0, 7), QRectF(0, 277.5, 0, 3)}) {
            QVERIFY(!HayTinta(hoja, Pixeles({0, linea.top(), 9.9, linea.height()})));
            QVERIFY(!HayTinta(hoja, Pixeles({200.1, linea.top(), 9.9, linea.height()})));
        }
        // ...and both show their beginning: they look as set flush left.
        TReporte a_mano(QStringLiteral("A mano"));
        Membrete::Armar(a_mano, *practica.modulo->tProfesional);
        CargarMembrete(a_mano, *practica.modulo->tProfesional);
        a_mano.BuscarEtiqueta("dbProfesional")->Alineacion = Qt::AlignLeft;
        a_mano.BuscarEtiqueta("QRComunicar")->Alineacion = Qt::AlignLeft;
        TProduccion paginas(a_mano);
        paginas.Completar();
        const QImage alineada = Imagen(paginas, 1);
        QVERIFY(Iguales(hoja, alineada, Encabezado));
        QVERIFY(Iguales(hoja, alineada, Pie));
        vista.CerrarClick();
    }

    // The letterhead is filled again on every preview: a change of the
    // professional's data shows on the next one.
    void seLlenaEnCadaPrevia()
    {
        TPracticaDeImpresion practica;
        TVistaPrevia vista;
        TReporteDeFilas r(*practica.modulo, vista, 1);
        r.reporte.Previsualizar();
        QCOMPARE(texto(r.reporte, "QRMatricula"), QString("Matricula nro.: MP 1234"));
        QCOMPARE(texto(r.reporte, "dbProfesional"), QString("Dra. Prueba"));
        practica.GuardarProfesional(
            {{"Profesional", "Dra. Otra"}, {"Matricula", "MP 2"}, {"Calle", "Belgrano"}});
        r.reporte.Previsualizar();
        QCOMPARE(texto(r.reporte, "QRMatricula"), QString("Matricula nro.: MP 2"));
        QCOMPARE(texto(r.reporte, "QRDireccion"), QString("Belgrano nro. "));
        QCOMPARE(texto(r.reporte, "dbProfesional"), QString("Dra. Otra"));
        vista.CerrarClick();
    }
};

QTEST_MAIN(PruebaMembrete)
#include "test_membrete.moc"
