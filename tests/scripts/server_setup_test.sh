#!/usr/bin/env bash
# Runs scripts/server-setup.sh against a throw-away PostgreSQL cluster of its own (initdb in a
# temporary folder, a port of its own, listening on 127.0.0.1 only; owned by the postgres user
# when run as root, as scripts/test.sh does) and checks: the login and the database exist, the
# password is not the built-in one, a second run changes nothing, and
# `quillmere-cli --database URL status` works with the password file and fails without it.
# Usage: server_setup_test.sh PATH/TO/quillmere-cli. Exit 77 (skipped) without PostgreSQL.
set -uo pipefail
CLI=${1:?usage: server_setup_test.sh QUILLMERE_CLI}
SCRIPT="$(cd "$(dirname "$0")/../.." && pwd)/scripts/server-setup.sh"

PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$PGBIN" ] || [ ! -x "$PGBIN/initdb" ]; then
    echo "SKIPPED: PostgreSQL is not installed"
    exit 77
fi
ROOT=0
[ "$(id -u)" -eq 0 ] && ROOT=1
if [ "$ROOT" -eq 1 ] && ! id postgres >/dev/null 2>&1; then
    echo "SKIPPED: running as root, but there is no postgres user to own the cluster"
    exit 77
fi
run_pg() {
    if [ "$ROOT" -eq 1 ]; then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}

TMP=$(mktemp -d /tmp/quill-setup-test.XXXXXX)
chmod 755 "$TMP"
[ "$ROOT" -eq 1 ] && chown postgres "$TMP"
stop() {
    [ -f "$TMP/data/postmaster.pid" ] &&
        run_pg "$PGBIN/pg_ctl" -D "$TMP/data" -m immediate stop >/dev/null 2>&1
    rm -rf "$TMP"
}
trap stop EXIT

failures=0
check() {  # description, then a command that must succeed
    local what=$1
    shift
    if "$@"; then
        echo "ok   $what"
    else
        echo "FAIL $what"
        failures=$((failures + 1))
    fi
}

if ! run_pg "$PGBIN/initdb" -D "$TMP/data" -U postgres --auth=trust >"$TMP/initdb.log" 2>&1; then
    cat "$TMP/initdb.log"
    echo "SKIPPED: initdb failed"
    exit 77
fi
# Only the superuser on the socket; every other way in is what the setup script adds.
run_pg sh -c "echo 'local all postgres trust' > '$TMP/data/pg_hba.conf'"
PORT=""
for _ in 1 2 3 4 5; do
    try=$((26000 + RANDOM % 1000))
    if run_pg "$PGBIN/pg_ctl" -D "$TMP/data" -l "$TMP/data/server.log" -w -o \
        "-k $TMP -p $try -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null 2>&1; then
        PORT=$try
        break
    fi
done
if [ -z "$PORT" ]; then
    tail -n 20 "$TMP/data/server.log" 2>/dev/null
    echo "SKIPPED: the throw-away cluster did not start"
    exit 77
fi
echo "Throw-away cluster: socket $TMP, port $PORT"

super() { run_pg "$PGBIN/psql" -X -q -tA -h "$TMP" -p "$PORT" -U postgres -d postgres "$@"; }
snapshot() {
    super -c "SELECT rolname, rolpassword FROM pg_authid WHERE rolname = 'quill'"
    super -c "SELECT datname, datacl FROM pg_database WHERE datname = 'quill'"
    md5sum <"$TMP/data/pg_hba.conf"
    md5sum <"$TMP/state/.pgpass"
    super -d quill -c "SELECT MAX(Version) FROM Schema_Info"
}
setup() {
    "$SCRIPT" --pg-socket "$TMP" --pg-port "$PORT" --no-timer --state-dir "$TMP/state" \
        --cli "$CLI" --server-name 127.0.0.1 --allow 10.11.12.0/24 "$@"
}

# --- The first run -------------------------------------------------------------------------
first=$(setup 2>&1)
rc=$?
echo "$first"
check "the first run succeeds" [ "$rc" -eq 0 ]
check "it creates the login" grep -q "Created the login quill" <<<"$first"
check "it creates the database" grep -q "Created the database quill" <<<"$first"
check "it creates the schema" grep -q "Created the Quillmere database" <<<"$first"
check "the login exists and may sign in" \
    [ "$(super -c "SELECT rolcanlogin FROM pg_roles WHERE rolname = 'quill'")" = t ]
check "its password is kept as scram" \
    grep -q '^SCRAM-SHA-256' <<<"$(super -c "SELECT rolpassword FROM pg_authid WHERE rolname = 'quill'")"
check "the database exists, owned by the login" \
    [ "$(super -c "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = 'quill'")" = quill ]
check "others may not connect to it" \
    [ "$(super -c "SELECT has_database_privilege('public', 'quill', 'CONNECT')")" = f ]
check "the office network may sign in with a password" \
    grep -Eq '^host +quill +quill +10\.11\.12\.0/24 +scram-sha-256$' "$TMP/data/pg_hba.conf"
check "no wider network is let in" \
    bash -c "! grep -Eq '^host.*(0\.0\.0\.0/0|::/0|\ball\b.*\ball\b)' '$TMP/data/pg_hba.conf'"
check "the server's password file is its owner's only" \
    [ "$(stat -c %a "$TMP/state/.pgpass")" = 600 ]

line=$(grep -E "^ +127\.0\.0\.1:$PORT:quill:quill:" <<<"$first" | tr -d ' ')
password=${line##*:}
url=$(grep -Eo 'postgresql://quill@127\.0\.0\.1:[0-9]+/quill' <<<"$first" | head -n 1)
check "a password-file line is printed" [ -n "$line" ]
check "the URL is printed" [ "$url" = "postgresql://quill@127.0.0.1:$PORT/quill" ]
check "the password is not the built-in one" [ -n "$password" ] && [ "$password" != PLOVERS ]
check "the password is long" [ "${#password}" -ge 20 ]
check "the URL carries no password" bash -c "! grep -q '$password' <<<'$url'"

# --- The second run changes nothing --------------------------------------------------------
before=$(snapshot)
second=$(setup 2>&1)
rc=$?
echo "$second"
check "the second run succeeds" [ "$rc" -eq 0 ]
check "it says nothing was changed" grep -q "nothing was changed" <<<"$second"
check "it says the login exists" grep -q "The login quill exists: left as it is" <<<"$second"
check "it says the database exists" grep -q "The database quill exists: left as it is" <<<"$second"
check "it changes nothing" [ "$before" = "$(snapshot)" ]
check "it prints the same line" grep -qF "$line" <<<"$(tr -d ' ' <<<"$second")"

# --- A workstation -------------------------------------------------------------------------
ws="$TMP/workstation"
mkdir -p "$ws/home" "$ws/books"
(umask 077 && echo "$line" >"$ws/pgpass")
workstation() {
    env -u PGPASSWORD HOME="$ws/home" QUILL_HOME="$ws/books" "$@" "$CLI" --database "$url" status
}
with=$(workstation env PGPASSFILE="$ws/pgpass" 2>&1)
rc=$?
echo "$with"
check "status works with the password file" [ "$rc" -eq 0 ]
check "status reads the books" grep -q "^Schema version: " <<<"$with"
without=$(workstation env PGPASSFILE="$ws/none" 2>&1)
rc=$?
echo "$without"
check "status fails without it" [ "$rc" -ne 0 ]
check "the refusal is the server's" grep -qi "password" <<<"$without"
byenv=$(workstation env PGPASSFILE="$ws/none" PGPASSWORD="$password" 2>&1)
check "PGPASSWORD serves as well" grep -q "^Schema version: " <<<"$byenv"
chmod 644 "$ws/pgpass"
workstation env PGPASSFILE="$ws/pgpass" >/dev/null 2>&1
rc=$?
check "a password file others may read is not used" [ "$rc" -ne 0 ]

# --- A read-only login for report clerks, as docs/data-folder.md gives it --------------------
super -d quill >/dev/null <<'SQL'
CREATE ROLE reports LOGIN PASSWORD 'reports-only-password';
GRANT CONNECT ON DATABASE quill TO reports;
GRANT USAGE ON SCHEMA public TO reports;
GRANT SELECT ON ALL TABLES IN SCHEMA public TO reports;
GRANT INSERT, UPDATE, DELETE ON OutStd, Form_Rpt, Temp_Sal TO reports;
ALTER DEFAULT PRIVILEGES FOR ROLE quill IN SCHEMA public GRANT SELECT ON TABLES TO reports;
SQL
run_pg sh -c "echo 'host quill reports 127.0.0.1/32 scram-sha-256' >> '$TMP/data/pg_hba.conf'"
super -c 'SELECT pg_reload_conf()' >/dev/null
(umask 077 && echo "127.0.0.1:$PORT:quill:reports:reports-only-password" >"$ws/reports.pgpass")
reports_url="postgresql://reports@127.0.0.1:$PORT/quill"
reader() {
    env -u PGPASSWORD HOME="$ws/home" QUILL_HOME="$ws/books" PGPASSFILE="$ws/reports.pgpass" "$@"
}
readonly_status=$(reader "$CLI" --database "$reports_url" status 2>&1)
echo "$readonly_status"
check "the read-only login reads the books" grep -q "^Schema version: " <<<"$readonly_status"
refused=$(reader "$PGBIN/psql" -X -q -tA "$reports_url" \
    -c "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (99, 'ZZ', 'Z')" 2>&1)
check "the read-only login may not write the books" grep -q "permission denied" <<<"$refused"
super -d quill -c "REASSIGN OWNED BY reports TO postgres; DROP OWNED BY reports" >/dev/null
super -c "DROP ROLE reports" >/dev/null

# --- Refusals ------------------------------------------------------------------------------
before=$(snapshot)
bad=$(setup --login 'x"; DROP ROLE quill; --' 2>&1)
rc=$?
check "a login name that is not a plain name is refused" [ "$rc" -ne 0 ]
check "it says why" grep -q "must be lower-case letters" <<<"$bad"
setup --allow "0.0.0.0/0" >/dev/null 2>&1
rc=$?
check "a network wider than an office is refused" [ "$rc" -ne 0 ]
setup --allow "10.0.0.0/24 all" >/dev/null 2>&1
rc=$?
check "an address with more in it is refused" [ "$rc" -ne 0 ]
check "the refusals change nothing" [ "$before" = "$(snapshot)" ]

# --- A new password on request -------------------------------------------------------------
third=$(setup --new-password 2>&1)
newline=$(grep -E "^ +127\.0\.0\.1:$PORT:quill:quill:" <<<"$third" | tr -d ' ')
check "--new-password gives the login another password" [ -n "$newline" ] && [ "$newline" != "$line" ]
rm -f "$ws/pgpass"
(umask 077 && echo "$newline" >"$ws/pgpass")
again=$(workstation env PGPASSFILE="$ws/pgpass" 2>&1)
check "the new line opens the books" grep -q "^Schema version: " <<<"$again"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    tail -n 20 "$TMP/data/server.log"
    exit 1
fi
echo "All checks passed"
