// The text helpers: padding, age in words, dates in words and the name tables.
#include "Utilidades.h"

#include <QtTest>

// Pins the exact strings the text helpers return, including their leading and trailing blanks. Qt
// Test runs a slot once per row of the slot with the same name plus _data, and QFETCH reads that
// row's columns by name and type, so the values streamed into a row must follow the order of the
// addColumn calls. The age rows pass their own clock, so they give the same result on any day; one
// slot reads the real one.
class PruebaUtilidades : public QObject
{
    Q_OBJECT

private slots:
    void rellenarIzquierda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("relleno");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("hora con blancos") << " 7 "
                                          << "0" << 2 << "07";
        QTest::newRow("ya llega al ancho") << "12"
                                           << "0" << 2 << "12";
        QTest::newRow("más largo que el ancho") << "123"
                                                << "0" << 2 << "123";
        // Blanks are trimmed before the width is measured: six characters become three, already
        // past 2, so nothing is added or cut.
        QTest::newRow("más largo con blancos") << "  123 "
                                               << "0" << 2 << "123";
        QTest::newRow("número de solicitud") << "15"
                                             << "0" << 6 << "000015";
        QTest::newRow("vacío") << ""
                               << "0" << 2 << "00";
        QTest::newRow("sólo blancos") << "   "
                                      << "0" << 2 << "00";
        // The filler is repeated once per missing character, not until the width is met: 3 - 1 = 2
        // copies of "ab" give five characters.
        QTest::newRow("relleno de dos letras") << "7"
                                               << "ab" << 3 << "abab7";
        // Trimming happens even when no filler is needed.
        QTest::newRow("ancho cero") << " 7"
                                    << "0" << 0 << "7";
        QTest::newRow("ancho negativo") << "7"
                                        << "0" << -3 << "7";
    }
    void rellenarIzquierda()
    {
        QFETCH(QString, texto);
        QFETCH(QString, relleno);
        QFETCH(int, ancho);
        QFETCH(QString, esperado);
        QCOMPARE(RellenarIzquierda(texto, relleno, ancho), esperado);
    }

    void edadEnTexto_data()
    {
        QTest::addColumn<QDate>("nacimiento");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<QString>("esperado");
        const QDate hoy(2024, 3, 15);
        const QDateTime temprano(hoy, QTime(5, 59, 59));
        QTest::newRow("366 días") << hoy.addDays(-366) << temprano << "1 año ";
        // A year counts as 365.25 days, so the quarter day is reached at six in the morning: one
        // second earlier the age is still 11 whole months.
        QTest::newRow("365 días antes de las seis") << hoy.addDays(-365) << temprano << "11 meses";
        QTest::newRow("365 días a las seis")
            << hoy.addDays(-365) << QDateTime(hoy, QTime(6, 0)) << "1 año ";
        QTest::newRow("40 días") << hoy.addDays(-40) << temprano << "1 mes";
        // A month is a twelfth of that year, 30.4375 days, so two months are complete at 60.875
        // days.
        QTest::newRow("61 días") << hoy.addDays(-61) << temprano << "2 meses";
        QTest::newRow("hoy") << hoy << temprano << "";
        QTest::newRow("hoy a medianoche") << hoy << QDateTime(hoy, QTime(0, 0)) << "";
        QTest::newRow("41 años y 3 meses")
            << QDate(1982, 12, 1) << QDateTime(hoy, QTime(5, 0)) << "41 años 3 meses";
        // 731 days exceed two years (730.5) by half a day, so no months are written and the blank
        // after "años" stays.
        QTest::newRow("2 años justos")
            << hoy.addDays(-731) << QDateTime(hoy, QTime(0, 0)) << "2 años ";
        QTest::newRow("1 año y 1 mes") << hoy.addDays(-400) << temprano << "1 año 1 mes";
        // A birth date ahead of the clock is measured by its distance, without a sign.
        QTest::newRow("40 días en el futuro")
            << hoy.addDays(40) << QDateTime(hoy, QTime(0, 0)) << "1 mes";
        QTest::newRow("366 días en el futuro")
            << hoy.addDays(366) << QDateTime(hoy, QTime(0, 0)) << "1 año ";
        QTest::newRow("fecha no válida") << QDate() << temprano << "";
    }
    void edadEnTexto()
    {
        QFETCH(QDate, nacimiento);
        QFETCH(QDateTime, ahora);
        QFETCH(QString, esperado);
        QCOMPARE(EdadEnTexto(nacimiento, ahora), esperado);
    }

    void edadHoyConElReloj()
    {
        // Without the second argument the age counts to this moment.
        QCOMPARE(EdadEnTexto(QDate::currentDate()), QString());
        // 45 days plus any time of day is under 46, between one and two months, so the hour of the
        // run doesn't matter.
        QCOMPARE(EdadEnTexto(QDate::currentDate().addDays(-45)), QString("1 mes"));
    }

    void fechaLarga_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("lunes") << QDate(2004, 1, 5) << " Lunes 5 de Enero de 2004";
        QTest::newRow("domingo") << QDate(2023, 12, 31) << " Domingo 31 de Diciembre de 2023";
        QTest::newRow("sábado") << QDate(2022, 9, 17) << " Sábado 17 de Septiembre de 2022";
        QTest::newRow("miércoles") << QDate(2020, 6, 10) << " Miércoles 10 de Junio de 2020";
        // The year is padded with zeros to four digits, while the day of the month is not padded.
        QTest::newRow("año de menos de cuatro cifras")
            << QDate(999, 2, 1) << " Viernes 1 de Febrero de 0999";
        QTest::newRow("fecha no válida") << QDate() << "";
    }
    void fechaLarga()
    {
        QFETCH(QDate, fecha);
        QFETCH(QString, esperado);
        QCOMPARE(FechaLarga(fecha), esperado);
    }

    // Order and trailing blanks both count here. The week starts on Sunday at index 0, whereas
    // QDate::dayOfWeek() gives 1 for Monday and 7 for Sunday.
    void tablasDeNombres()
    {
        const QStringList dias = {"Domingo ", "Lunes ",   "Martes ", "Miércoles ",
                                  "Jueves ",  "Viernes ", "Sábado "};
        const QStringList meses = {"Enero ",      "Febrero ", "Marzo ",     "Abril ",
                                   "Mayo ",       "Junio ",   "Julio ",     "Agosto ",
                                   "Septiembre ", "Octubre ", "Noviembre ", "Diciembre "};
        QCOMPARE(QStringList(NombresDeDias.begin(), NombresDeDias.end()), dias);
        QCOMPARE(QStringList(NombresDeMeses.begin(), NombresDeMeses.end()), meses);
    }
};

QTEST_GUILESS_MAIN(PruebaUtilidades)
#include "test_utilidades.moc"
