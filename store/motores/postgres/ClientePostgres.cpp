/*
 * Loads the libpq client library at run time and fills a single table of function pointers that
 * the rest of the program calls through. The first call to ClientePostgres opens the library and
 * resolves each entry by name; later calls hand out the same table. If the library or one of its
 * functions is missing, the outcome is remembered as a text and thrown as an ErrorDeBaseDeDatos,
 * so callers never receive a half-filled table.
 */
#include "ClientePostgres.h"

#include "ErrorDeBaseDeDatos.h"

#include <dlfcn.h>

namespace {

// The library's name as Debian installs it (package libpq5).
constexpr const char* Biblioteca = "libpq.so.5";

// F is deduced from the field, whose type comes from libpq-fe.h, so the cast gives the pointer the
// signature the header declares.
template <typename F> bool tomar(void* biblioteca, F& funcion, const char* nombre)
{
    funcion = reinterpret_cast<F>(::dlsym(biblioteca, nombre));
    return funcion != nullptr;
}

QString cargar(TClientePostgres& c)
{
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, instead of at some
    // later call.
    void* b = ::dlopen(Biblioteca, RTLD_NOW | RTLD_LOCAL);
    if (!b) return QString::fromLocal8Bit(::dlerror());
    // Never unloaded: the driver and the open connections use it to the end.
    const bool completa =
        tomar(b, c.PQconninfoParse, "PQconninfoParse") &&
        tomar(b, c.PQconninfoFree, "PQconninfoFree") && tomar(b, c.PQfreemem, "PQfreemem") &&
        tomar(b, c.PQstatus, "PQstatus") && tomar(b, c.PQerrorMessage, "PQerrorMessage") &&
        tomar(b, c.PQtransactionStatus, "PQtransactionStatus") && tomar(b, c.PQexec, "PQexec") &&
        tomar(b, c.PQprepare, "PQprepare") && tomar(b, c.PQexecPrepared, "PQexecPrepared") &&
        tomar(b, c.PQresultStatus, "PQresultStatus") &&
        tomar(b, c.PQresultErrorField, "PQresultErrorField") &&
        tomar(b, c.PQntuples, "PQntuples") && tomar(b, c.PQgetisnull, "PQgetisnull") &&
        tomar(b, c.PQgetvalue, "PQgetvalue") && tomar(b, c.PQgetlength, "PQgetlength") &&
        tomar(b, c.PQclear, "PQclear") && tomar(b, c.PQconnectStart, "PQconnectStart") &&
        tomar(b, c.PQconnectPoll, "PQconnectPoll") && tomar(b, c.PQfinish, "PQfinish") &&
        tomar(b, c.PQsocket, "PQsocket") && tomar(b, c.PQsendQuery, "PQsendQuery") &&
        tomar(b, c.PQconsumeInput, "PQconsumeInput") && tomar(b, c.PQisBusy, "PQisBusy") &&
        tomar(b, c.PQgetResult, "PQgetResult") && tomar(b, c.PQnotifies, "PQnotifies") &&
        tomar(b, c.PQbackendPID, "PQbackendPID");
    // The chain of && stops at the first name not found, so dlerror still describes that one.
    return completa ? QString() : QString::fromLocal8Bit(::dlerror());
}

} // namespace

const TClientePostgres& ClientePostgres()
{
    static TClientePostgres cliente;
    // Must follow cliente, which it fills. Being static, it runs once, and a failure is kept:
    // later calls throw again without another attempt to load.
    static const QString error = cargar(cliente);
    if (!error.isEmpty())
        throw ErrorDeBaseDeDatos(
            QStringLiteral("No se puede usar el servidor PostgreSQL: falta su biblioteca cliente "
                           "(%1, del paquete libpq5). %2")
                .arg(QString::fromLatin1(Biblioteca), error));
    return cliente;
}
