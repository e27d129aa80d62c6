#!/usr/bin/env bash
# Sets up, builds, checks the sources (scripts/check_sources.sh: formatting, no SQL in the
# windows) and runs every test: the core on SQLite and on a throw-away PostgreSQL server
# started here (skipped, and reported so, when none can be started), the command-line tool,
# and the windows offscreen.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh || exit 1
if ! scripts/check_sources.sh; then
    echo "Source checks failed; the tests were not run."
    exit 1
fi

PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
PGROOT=""
stop_postgres() {
    if [ -n "$PGROOT" ] && [ -f "$PGROOT/data/postmaster.pid" ]; then
        run_pg "$PGBIN/pg_ctl" -D "$PGROOT/data" -m immediate stop >/dev/null 2>&1
    fi
    [ -n "$PGROOT" ] && rm -rf "$PGROOT"
}
run_pg() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}
trap stop_postgres EXIT

if [ -n "$PGBIN" ] && [ -z "${QUILL_TEST_PG_URL:-}" ]; then
    PGROOT=$(mktemp -d /tmp/quill-pg.XXXXXX)
    chmod 755 "$PGROOT"
    [ "$(id -u)" -eq 0 ] && chown postgres "$PGROOT"
    PORT=$(( 20000 + RANDOM % 20000 ))
    if run_pg "$PGBIN/initdb" -D "$PGROOT/data" -U quill --auth=trust >"$PGROOT/initdb.log" 2>&1 &&
       run_pg "$PGBIN/pg_ctl" -D "$PGROOT/data" -l "$PGROOT/server.log" -w \
           -o "-k $PGROOT -p $PORT -c listen_addresses='' -c fsync=off" start >/dev/null 2>&1 &&
       run_pg "$PGBIN/createdb" -h "$PGROOT" -p "$PORT" -U quill quill_test >/dev/null 2>&1; then
        export QUILL_TEST_PG_URL="postgresql://quill@localhost:$PORT/quill_test?host=$PGROOT"
        echo "PostgreSQL test server on $PGROOT port $PORT"
    else
        echo "PostgreSQL could not be started; its tests will be reported as skipped"
        cat "$PGROOT/initdb.log" "$PGROOT/server.log" 2>/dev/null | tail -n 20
    fi
fi

export QT_QPA_PLATFORM=offscreen
# Every test runs once: one that fails is a fault to find, not to retry.
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 900
