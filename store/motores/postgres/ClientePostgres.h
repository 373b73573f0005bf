#pragma once

#include <libpq-fe.h>

// The PostgreSQL client library, loaded the first time a practice on a
// server is opened: a practice on the embedded engine never loads it, nor
// the two dozen libraries it brings with it (TLS, Kerberos, LDAP, ...). The
// server's driver for Qt loads the same library, so a connection handle
// taken from the driver is one this library knows.
struct TClientePostgres
{
    decltype(&::PQconninfoParse) PQconninfoParse;
    decltype(&::PQconninfoFree) PQconninfoFree;
    decltype(&::PQfreemem) PQfreemem;
    decltype(&::PQstatus) PQstatus;
    decltype(&::PQerrorMessage) PQerrorMessage;
    decltype(&::PQtransactionStatus) PQtransactionStatus;
    decltype(&::PQexec) PQexec;
    decltype(&::PQprepare) PQprepare;
    decltype(&::PQexecPrepared) PQexecPrepared;
    decltype(&::PQresultStatus) PQresultStatus;
    decltype(&::PQresultErrorField) PQresultErrorField;
    decltype(&::PQntuples) PQntuples;
    decltype(&::PQgetisnull) PQgetisnull;
    decltype(&::PQgetvalue) PQgetvalue;
    decltype(&::PQgetlength) PQgetlength;
    decltype(&::PQclear) PQclear;
    // What the session that listens for the other copies' changes needs.
    decltype(&::PQconnectStart) PQconnectStart;
    decltype(&::PQconnectPoll) PQconnectPoll;
    decltype(&::PQfinish) PQfinish;
    decltype(&::PQsocket) PQsocket;
    decltype(&::PQsendQuery) PQsendQuery;
    decltype(&::PQconsumeInput) PQconsumeInput;
    decltype(&::PQisBusy) PQisBusy;
    decltype(&::PQgetResult) PQgetResult;
    decltype(&::PQnotifies) PQnotifies;
    decltype(&::PQbackendPID) PQbackendPID;
};

// The library, loaded on first use; an ErrorDeBaseDeDatos with a message for
// the user when it is not installed.
const TClientePostgres& ClientePostgres();
