// "Imprimir" under "Turnos" in the whole program: the preview of the day
// the book shows, captioned and titled with its day header, printable to a
// PDF file; closing it leaves the main window as it was. The closing
// dialog's "Imprimir caja": the closed day's report over the dialog.
#include "AlAbrirse.h"
#include "BarraDeNavegacion.h"
#include "CajaDiaria.h"
#include "CerrarCaja.h"
#include "Formatos.h"
#include "PaginasImpresas.h"
#include "PanelTurnos.h"
#include "ProgramaDePrueba.h"
#include "ReporteTurnos.h"
#include "VisorDePaginas.h"
#include "VistaPrevia.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

class PruebaImprimir : public QObject
{
    Q_OBJECT

private slots:
    void turnosDelDiaMostrado()
    {
        TProgramaDePrueba p;
        TFormaPrincipal& f = p.Forma();
        p.Mostrar();
        TVistaPrevia& vista = *p.Programa->Dialogos.VistaPrevia;
        QVERIFY(!vista.isVisible());
        f.pTurnos->TurnoActivo->setSelectedDate(QDate(2004, 1, 5));
        QCOMPARE(f.SeleccionActiva->text(), QString(" Lunes 5 de Enero del 2004"));

        QTest::mouseClick(f.sbImprimir, Qt::LeftButton);
        QVERIFY(vista.isVisible());
        QCOMPARE(vista.windowTitle(), QString("Turnos - Lunes 5 de Enero del 2004"));
        QCOMPARE(p.Programa->Dialogos.ReporteTurnos->lTitulo->Texto,
                 QString(" Lunes 5 de Enero del 2004"));
        QTRY_COMPARE(vista.PanelDePagina->text(), QString("Página: 1 de 1"));

        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath("turnos.pdf");
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(archivo);
        QVERIFY(vista.ImprimirEn(impresora));
        const QString texto = PaginasImpresas::TextoDelPdf(archivo, 1);
        QVERIFY(texto.contains("Lunes 5 de Enero del 2004"));
        QVERIFY(texto.contains("Dra. Prueba"));
        QVERIFY(texto.contains("Matricula nro.: MP 1"));

        QTest::mouseClick(vista.Cerrar, Qt::LeftButton);
        QVERIFY(!vista.isVisible());
        QVERIFY(!p.Programa->Dialogos.ReporteTurnos->QuickRep.Produccion());
        QVERIFY(f.isVisible());
        QCOMPARE(f.SeleccionActiva->text(), QString(" Lunes 5 de Enero del 2004"));
        QVERIFY(p.Operador.mostrados.isEmpty());
        QVERIFY(p.Operador.errores.isEmpty());
    }

    // "Imprimir caja" in the closing dialog of a closed day: the day's
    // report shows over the dialog, which stays open beneath it and takes
    // no input while the preview is up.
    void cajaDesdeElCierre()
    {
        TProgramaDePrueba p;
        TFormaPrincipal& f = p.Forma();
        p.Mostrar();
        TModulo& m = *p.Programa->Modulo;
        const QDate hoy = QDate::currentDate();
        CajaDiaria::GrabarCierre(m.Base(), CajaDiaria::CalcularCierre(m.Base(), hoy));
        TVistaPrevia& vista = *p.Programa->Dialogos.VistaPrevia;
        QStringList visto;
        TAlAbrirse cerrador([&](QDialog* d) {
            auto* cierre = qobject_cast<TCerrarCaja*>(d);
            if (!cierre) return;
            QTest::mouseClick(cierre->ImprimirCaja, Qt::LeftButton);
            if (vista.isVisible() && cierre->isVisible()) visto << vista.windowTitle();
            if (QApplication::activeModalWidget() == &vista) visto << "modal";
            QTest::mouseClick(vista.Cerrar, Qt::LeftButton);
        });
        if (!f.mxOutlookBar1->EstaAbierta(f.Header3)) QTest::mouseClick(f.Header3, Qt::LeftButton);
        QTest::mouseClick(f.findChild<QToolButton*>("Button5"), Qt::LeftButton);
        QCOMPARE(cerrador.Abiertos, QStringList{"TCerrarCaja"});
        QCOMPARE(visto,
                 QStringList(
                     {"Reporte diario de Caja del día: " + Formatos::TextoDeFecha(hoy), "modal"}));
        QVERIFY(!vista.isVisible());
        QVERIFY(p.Operador.errores.isEmpty());
    }

    // The preview does not keep the program alive: closing the main window
    // while it shows ends the program's event loop.
    void cerrarConLaVistaPreviaAbierta()
    {
        TProgramaDePrueba p;
        TFormaPrincipal& f = p.Forma();
        p.Mostrar();
        QTest::mouseClick(f.sbImprimir, Qt::LeftButton);
        QVERIFY(p.Programa->Dialogos.VistaPrevia->isVisible());
        p.Operador.respuestas.push_back(true); // "¿Esta seguro que desea cerrar el sistema?"
        QSignalSpy ultima(qApp, &QGuiApplication::lastWindowClosed);
        bool aTiempo = true;
        QTimer::singleShot(0, &f, [&f] { f.close(); });
        QTimer limite; // gone with the test, fired or not
        limite.setSingleShot(true);
        connect(&limite, &QTimer::timeout, [&aTiempo] {
            aTiempo = false;
            QCoreApplication::quit();
        });
        limite.start(10000);
        QApplication::exec();
        QVERIFY(aTiempo);
        QCOMPARE(ultima.size(), 1);
    }
};

QTEST_MAIN(PruebaImprimir)
#include "test_imprimir.moc"
