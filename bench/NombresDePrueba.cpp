/*
 * Holds fixed word lists and the draws that turn them into patient names and search texts. Each
 * list is built on the first call of its function and then shared by reference, so callers must
 * not expect a copy of their own. Apellido, Nombre and ComoSeTipea take their choices from the
 * TAzar passed in, which advances with each draw. The result therefore depends on the seed, on the
 * order of the calls and on the content and order of the lists.
 */
#include "NombresDePrueba.h"

#include <cmath>

namespace NombresDePrueba {

namespace {

// The literals must reach this point as UTF-8 bytes, so the source has to be saved and compiled as
// UTF-8; otherwise the accented letters come out as other characters.
QStringList lista(std::initializer_list<const char*> textos)
{
    QStringList l;
    for (const char* t : textos)
        l << QString::fromUtf8(t);
    return l;
}

// Canonical decomposition splits an accented letter into its base and a combining mark, and the
// marks are then dropped: "é" becomes "e" plus U+0301 and ends as "e". The tilde of ñ is such a
// mark too, so "ñ" ends as "n"; a caller that wants to keep it must handle it first.
QString sinAcentos(const QString& texto)
{
    QString salida;
    for (QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        salida += c;
    }
    return salida;
}

} // namespace

const QStringList& Apellidos()
{
    // The size and order of this list are part of the reproducible data: Sesgado scales its draw
    // by the size and favours the front. Adding, removing or moving a surname changes which names
    // a given seed yields.
    static const QStringList l = lista({
        "González",  "Rodríguez", "Gómez",      "Fernández", "López",      "Díaz",     "Martínez",
        "Pérez",     "García",    "Sánchez",    "Romero",    "Sosa",       "Torres",   "Álvarez",
        "Ruiz",      "Ramírez",   "Flores",     "Benítez",   "Acosta",     "Medina",   "Herrera",
        "Suárez",    "Aguirre",   "Giménez",    "Gutiérrez", "Pereyra",    "Rojas",    "Molina",
        "Castro",    "Ortiz",     "Silva",      "Núñez",     "Luna",       "Juárez",   "Cabrera",
        "Ríos",      "Ferreyra",  "Godoy",      "Morales",   "Domínguez",  "Moreno",   "Peralta",
        "Vega",      "Carrizo",   "Quiroga",    "Castillo",  "Ledesma",    "Muñoz",    "Ojeda",
        "Ponce",     "Vera",      "Vázquez",    "Villalba",  "Cardozo",    "Navarro",  "Ramos",
        "Arias",     "Coronel",   "Córdoba",    "Figueroa",  "Correa",     "Cáceres",  "Vargas",
        "Maldonado", "Mansilla",  "Farías",     "Rivero",    "Paz",        "Miranda",  "Roldán",
        "Méndez",    "Lucero",    "Cruz",       "Hernández", "Agüero",     "Páez",     "Blanco",
        "Mendoza",   "Barrios",   "Escobar",    "Ávila",     "Soria",      "Acuña",    "Ibáñez",
        "Iñíguez",   "Ordóñez",   "Peñalver",   "Zúñiga",    "Montaño",    "Beltrán",  "Quiñones",
        "Treviño",   "Yáñez",     "Báez",       "Espíndola", "Echeverría", "Sáenz",    "Gaitán",
        "Rincón",    "Patiño",    "Ocaña",      "Peñaloza",  "Muñiz",      "Cañete",   "Briceño",
        "Nuñez",     "Ñañez",     "Ñáñez",      "Castañeda", "Montañez",   "Saldaña",  "Mañas",
        "Bolaños",   "Toledo",    "de la Peña", "del Río",   "Di Stéfano", "O'Connor", "Nieto",
        "Nuño",
    });
    return l;
}

const QStringList& Nombres()
{
    // Drawn evenly, unlike the surnames, by taking a random number modulo the size; one more entry
    // here shifts nearly all the picks of a given seed. Some entries are already double names,
    // which counts towards the length limit in Nombre.
    static const QStringList l = lista({
        "María",       "Juan",        "José",          "Ana",        "Lucía",      "Sofía",
        "Martina",     "Valentina",   "Camila",        "Agustín",    "Matías",     "Joaquín",
        "Tomás",       "Nicolás",     "Santiago",      "Benjamín",   "Mateo",      "Lautaro",
        "Facundo",     "Gonzalo",     "Andrés",        "Sebastián",  "Martín",     "Ramón",
        "Inés",        "Begoña",      "Iñaki",         "Íñigo",      "Ángel",      "Ángela",
        "Mónica",      "Verónica",    "Raúl",          "Rubén",      "Jesús",      "Óscar",
        "Héctor",      "Julián",      "Germán",        "Adrián",     "Fabián",     "Cristián",
        "Iván",        "Simón",       "Elías",         "Noemí",      "Belén",      "Mía",
        "Zoe",         "Abril",       "Nuria",         "Pilar",      "Carmen",     "Dolores",
        "Rocío",       "Ximena",      "Maite",         "Estefanía",  "Leonor",     "Amparo",
        "Concepción",  "Asunción",    "Jazmín",        "Azucena",    "Nahuel",     "Ayelén",
        "Candela",     "Florencia",   "Milagros",      "Agustina",   "Daniela",    "Gabriela",
        "Patricia",    "Silvia",      "Graciela",      "Norma",      "Susana",     "Alicia",
        "Jorge",       "Carlos",      "Luis",          "Miguel",     "Pablo",      "Diego",
        "Alejandro",   "Fernando",    "Ricardo",       "Roberto",    "Eduardo",    "Sergio",
        "Marcelo",     "Gustavo",     "Hernán",        "Darío",      "Mariano",    "Emiliano",
        "Toño",        "Fermín",      "Maximiliano",   "Ignacio",    "Ñuflo",      "Ana Inés",
        "María José",  "Juan Pablo",  "José Luis",     "Ana María",  "María Inés", "Juan Ignacio",
        "María Belén", "Juan Martín", "María Ángeles", "José María", "Luis Ángel", "Ana Belén",
    });
    return l;
}

const QStringList& ObrasSociales()
{
    static const QStringList l = lista({
        "Unión Personal",
        "Obra Social de Empleados de Comercio",
        "Médicos Asociados",
        "Sanidad Ferroviaria",
        "Docentes Provinciales",
        "Camioneros Unidos",
        "Bancarios del Sur",
        "Plan Odontológico Básico",
        "Mutual Señor de la Peña",
        "Prepaga Niño Sano",
        "Salud Total",
        "Luz y Fuerza",
        "Construcción Mutual",
        "Jubilados y Pensionados",
        "Policía Federal",
        "Aeronáuticos",
        "Petroleros",
        "Gastronómicos",
        "Seguros Odontológicos Andinos",
        "Círculo Médico del Oeste",
        "Mutual de Enfermería",
        "Periodistas",
        "Ejército",
        "Universitaria",
        "Escribanos",
    });
    return l;
}

const QStringList& DetallesDeEntradas()
{
    static const QStringList l = lista({
        "Consulta",
        "Limpieza",
        "Extracción",
        "Tratamiento de conducto",
        "Ortodoncia - cuota",
        "Prótesis",
        "Blanqueamiento",
        "Implante",
        "Radiografía",
        "Arreglo",
        "Corona",
        "Urgencia",
        "Seña de tratamiento",
    });
    return l;
}

const QStringList& DetallesDeSalidas()
{
    static const QStringList l = lista({
        "Laboratorio",
        "Materiales dentales",
        "Alquiler",
        "Luz",
        "Teléfono",
        "Sueldos",
        "Proveedor",
        "Limpieza del consultorio",
        "Impuestos",
        "Mantenimiento del sillón",
    });
    return l;
}

const QStringList& EstadosDeTurno()
{
    static const QStringList l = lista({
        "Confirmado",
        "Atendido",
        "A confirmar",
        "Ausente",
        "Canceló",
        "Llegó tarde",
    });
    return l;
}

std::uint64_t TAzar::Siguiente()
{
    // The state only ever grows by this constant, wrapping modulo 2^64 as unsigned arithmetic
    // does. Because the constant is odd, all 2^64 states are visited before one repeats. The
    // mixing below works on the copy z and never feeds back into the state, so a draw costs
    // exactly one step whatever its value.
    std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int TAzar::Sesgado(int n)
{
    // u^1.3: of 120 surnames the first comes out about 2.5 % of the time and
    // the last about 0.5 %, roughly as common surnames are spread.
    const double u = double(Siguiente() >> 11) * 0x1.0p-53;
    // With n = 120 and u = 0.5, u^1.3 is about 0.406, which gives index 48 where an even draw
    // would give 60. u stays below 1, and the minimum keeps the index in range should the product
    // round up to n. n must be at least 1, as 0 would give -1.
    return std::min(n - 1, int(double(n) * std::pow(u, 1.3)));
}

QString Apellido(TAzar& azar)
{
    const QStringList& l = Apellidos();
    QString a = l[azar.Sesgado(int(l.size()))];
    // The second surname is drawn before its length is checked, so it uses up a step of the
    // generator even when it is not added. The longest surnames listed have 10 characters, making
    // 10 + 1 + 10 = 21 at most; the limit of 25 matters once longer ones are added. The same
    // surname may come out twice.
    if (azar.Probabilidad(0.2)) {
        const QString segundo = l[azar.Sesgado(int(l.size()))];
        if (a.size() + 1 + segundo.size() <= 25) a += u' ' + segundo;
    }
    return a;
}

QString Nombre(TAzar& azar)
{
    const QStringList& l = Nombres();
    QString n = l[azar.Entero(int(l.size()))];
    if (azar.Probabilidad(0.15)) {
        const QString segundo = l[azar.Entero(int(l.size()))];
        // "María Ángeles" and "Maximiliano" make 13 + 1 + 11 = 25 and are joined, while "María
        // Ángeles" and "Juan Ignacio" would make 26, so the first stays alone. An identical second
        // name is dropped as well.
        if (n.size() + 1 + segundo.size() <= 25 && segundo != n) n += u' ' + segundo;
    }
    return n;
}

QString ComoSeTipea(const QString& texto, TAzar& azar)
{
    // Half of the texts come back exactly as stored. One draw is taken here whatever the text, so
    // its length does not disturb the draws that follow.
    if (azar.Probabilidad(0.5)) return texto;
    // Users without the accent keys still type ñ, but leave out the rest.
    QString salida;
    for (QChar c : texto) {
        // ñ is tested before sinAcentos, which would reduce it to n. "Núñez" becomes "nuñez",
        // "Ñáñez" becomes "ñañez" and "Agüero" becomes "aguero". The test looks at single
        // characters, so it counts on ñ being stored as one composed character.
        if (c == u'ñ' || c == u'Ñ')
            salida += u'ñ';
        else
            salida += sinAcentos(QString(c)).toLower();
    }
    return salida;
}

} // namespace NombresDePrueba
