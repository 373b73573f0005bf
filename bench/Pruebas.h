#pragma once

#include <QString>

// Every measurement is registered twice, side by side: "<operación>/Prelvo"
// through the store and "<operación>/SQLite" with the engine's C interface on
// the same file, in the same order and with the same index; with a server,
// again as "<operación>/PrelvoPG" and "<operación>/PostgreSQL" (libpq).
void RegistrarPruebasDePacientes();
void RegistrarPruebasDeTurnos();
void RegistrarPruebasDeCaja();
// The cash book's closing, totals, a new movement and the panel's opening.
void RegistrarPruebasDelCierre();
// The day book's screens, on SQLite only, beside a plain Qt program: a date
// shown for the first time, a date shown again, and a key typed into the
// patient picker's search box.
void RegistrarPruebasDelLibro();
// Closes the screens before the stores go.
void TerminarPruebasDelLibro();
// The patient records screen, on SQLite only: a key typed into its search
// box beside a plain Qt program; beside the engine's own queries, the
// appointment history of the patient with the most bookings and a row down
// the patient list with the addresses, communications and clinical history
// following.
void RegistrarPruebasDeFicha();
void TerminarPruebasDeFicha();
// The daily appointments report of a 144-slot day, from "Imprimir" to its
// first page on screen and to its last page produced, on SQLite only,
// beside the same pages painted straight onto images ("<operación>/QImage").
void RegistrarPruebasDeImpresion();
void TerminarPruebasDeImpresion();
// The daily cash report of a day of 2,000 movements, from "Imprimir" to its
// first page on screen and to its last page produced, and the report of a
// year's closings, on SQLite only, beside the same pages painted straight
// onto images.
void RegistrarPruebasDeReporteDeCaja();
void TerminarPruebasDeReporteDeCaja();
// The pictures panel, on SQLite only: a row down its list while
// 40-megapixel pictures are read, beside the same step with no picture.
void RegistrarPruebasDeImagenes();
void TerminarPruebasDeImagenes();
// From launching the program to the first paint of the day book's grid, on
// practices of ten years and of one year, beside a plain Qt program.
void RegistrarPruebasDeInicio();
// The backup on leaving the program, of the ten years' practice with 1 GB of
// media, beside cp -r, and its database part beside the engine's own backup
// command (sqlite3 .backup; pg_dump with a server).
void RegistrarPruebasDeCopia();
// A search in a directory of 10,000 entries, on SQLite only, beside the
// engine's own seek on the same index.
void RegistrarPruebasDeDirectorios();

// The day totals walked through the table, summed by the engine and kept by
// the closing agree on a few dates (on the engine the measures are on then);
// empty when they do, else what differs.
QString VerificarTotalesDeCaja();
