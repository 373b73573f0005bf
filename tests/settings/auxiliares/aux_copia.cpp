// A second copy of the program for the backup tests, as a real process:
//   aux_copia escribir <program folder> <first record number>
//     adds patients, one transaction each, and writes the count after each
//     commit, until it is killed;
//   aux_copia copiar <program folder> <backup folder> <program file>
//     makes a backup as the exit does and writes "bien" or the error;
//   aux_copia abrir <program folder> <Windows folder>
//     opens the practice as the program does, writes "abierta" and holds it
//     until a line comes on its input.
#include "CopiaDeSeguridad.h"
#include "ErrorDePrelvo.h"
#include "Modulo.h"
#include "Practica.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() < 4) return 2;
    const QString orden = args[1];
    const QString programa = args[2];
    try {
        if (orden == QLatin1String("escribir")) {
            auto base = Practica::AbrirBase(programa);
            TTabla pacientes(*base, QStringLiteral("Pacientes.DB"));
            pacientes.Abrir();
            for (int n = 1;; ++n) {
                const int control = args[3].toInt() + n;
                TTransaccion t(*base);
                pacientes.AgregarConValores(
                    {control, QStringLiteral("Escrito %1").arg(control), QString(200, u'x')});
                t.Confirmar();
                std::printf("%d\n", n);
                std::fflush(stdout);
            }
        }
        if (orden == QLatin1String("copiar") && args.size() == 5) {
            const TResultadoDeCopia r = TCopiaDeSeguridad(programa, args[4], args[3]).Ejecutar();
            std::printf("%s\n",
                        r.error.isEmpty() && r.noCopiados.isEmpty()
                            ? "bien"
                            : qPrintable((r.error + u' ' + r.TextoDeNoCopiados()).simplified()));
            return 0;
        }
        if (orden == QLatin1String("abrir")) {
            TModulo modulo(Practica::AbrirBase(programa), programa, args[3]);
            std::printf("abierta\n");
            std::fflush(stdout);
            std::string linea;
            std::getline(std::cin, linea);
            return 0;
        }
    } catch (const ErrorDePrelvo& e) {
        std::printf("error %s\n", qPrintable(e.mensaje()));
        return 1;
    }
    return 2;
}
