#pragma once

#include <QtGlobal>
#include <pwd.h>
#include <unistd.h>

// Permission checks do not apply to root, so as root a refused write is made
// as "nobody", with the permission bits for others deciding. The saved user
// id stays root so the test can come back.
class SinPrivilegios
{
public:
    SinPrivilegios()
    {
        if (geteuid() != 0) return;
        const passwd* nadie = getpwnam("nobody");
        if (nadie && setresuid(nadie->pw_uid, nadie->pw_uid, 0) == 0) activo_ = true;
    }
    ~SinPrivilegios()
    {
        if (activo_ && setresuid(0, 0, 0) != 0) qFatal("no se pudo volver al usuario original");
    }
    SinPrivilegios(const SinPrivilegios&) = delete;
    SinPrivilegios& operator=(const SinPrivilegios&) = delete;

private:
    bool activo_ = false;
};
