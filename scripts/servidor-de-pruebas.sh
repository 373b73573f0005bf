#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests, on loopback and a port of its
# own. Sourced by probar.sh; it exports PRELVO_PRUEBAS_PG, the connection
# string the engine tests use (each test makes and drops databases of its own).
# The server refuses to run as root: as root it runs as the `postgres` user,
# with its data folder outside /root.

PRELVO_PG_PUERTO=${PRELVO_PG_PUERTO:-54329}

servidor_de_pruebas_iniciar() {
    local bin
    bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [[ -z $bin || ! -x $bin/initdb ]]; then
        echo "No se encontró PostgreSQL (initdb)." >&2
        return 1
    fi
    PRELVO_PG_CARPETA=$(mktemp -d /tmp/prelvo-pg-XXXXXX)
    local como=()
    if [[ $(id -u) == 0 ]]; then
        chown postgres: "$PRELVO_PG_CARPETA"
        como=(runuser -u postgres --)
    fi
    "${como[@]}" "$bin/initdb" -D "$PRELVO_PG_CARPETA/datos" -U postgres -A trust \
        -E UTF8 --locale=C.UTF-8 >"$PRELVO_PG_CARPETA/initdb.log" 2>&1 || {
        cat "$PRELVO_PG_CARPETA/initdb.log" >&2
        return 1
    }
    "${como[@]}" "$bin/pg_ctl" -D "$PRELVO_PG_CARPETA/datos" -w -t 60 -l "$PRELVO_PG_CARPETA/servidor.log" \
        -o "-p $PRELVO_PG_PUERTO -k $PRELVO_PG_CARPETA -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" \
        start >/dev/null || {
        cat "$PRELVO_PG_CARPETA/servidor.log" >&2
        return 1
    }
    PRELVO_PG_BIN=$bin
    PRELVO_PG_COMO=("${como[@]}")
    export PRELVO_PRUEBAS_PG="host=127.0.0.1 port=$PRELVO_PG_PUERTO user=postgres dbname=postgres"
    export PRELVO_PG_BIN PRELVO_PG_CARPETA
    echo "=== servidor PostgreSQL de pruebas en 127.0.0.1:$PRELVO_PG_PUERTO ($PRELVO_PG_CARPETA)"
}

servidor_de_pruebas_detener() {
    [[ -n ${PRELVO_PG_CARPETA:-} && -d $PRELVO_PG_CARPETA/datos ]] || return 0
    "${PRELVO_PG_COMO[@]}" "$PRELVO_PG_BIN/pg_ctl" -D "$PRELVO_PG_CARPETA/datos" -m immediate stop >/dev/null 2>&1
    rm -rf "$PRELVO_PG_CARPETA"
}
