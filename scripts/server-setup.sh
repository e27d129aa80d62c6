#!/usr/bin/env bash
# Sets up the office's server for Quillmere, once, as root, on Debian:
#   - installs PostgreSQL when it is missing (the system's main cluster);
#   - creates the program's database login with a random password, and an empty database that
#     only that login may connect to;
#   - creates the schema (quillmere-cli init);
#   - lets the office network in (--allow 192.168.1.0/24: password-checked, scram-sha-256;
#     without --allow only this machine may connect);
#   - installs the daily backup (a systemd timer, or a cron entry where systemd does not run):
#     quillmere-cli backup --keep-daily 30 --keep-monthly 12 into dated folders, each checked by
#     restoring it into a scratch database;
#   - prints what each workstation needs: the URL and a password-file line.
# Run again, it changes nothing that exists and says so. See docs/office-server.md.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: scripts/server-setup.sh [options]
  --allow CIDR          let this network in (repeatable), e.g. --allow 192.168.1.0/24
  --database NAME       the database (default quill)
  --login NAME          the program's database login (default quill)
  --server-name NAME    the address workstations reach this server by
                        (default: this machine's first address)
  --new-password        give the existing login a new random password
  --no-timer            do not install the daily backup
  --backup-dir DIR      where the daily backups go (default /var/backups/quillmere)
  --state-dir DIR       home of the backup user, with the server's password file
                        (default /var/lib/quillmere)
  --backup-user NAME    the system user that runs the daily backup (default quillmere)
  --cli PATH            the quillmere-cli to use (default: this checkout's build, built when
                        missing)
The cluster (default: the system's main cluster, installed when missing):
  --pg-socket DIR       socket folder of a running server to set up instead
  --pg-port N           its port
  --pg-superuser NAME   its superuser (default postgres)
EOF
}

fail() {
    echo "server-setup: $*" >&2
    exit 1
}

ALLOW=()
DB=quill
LOGIN=quill
SERVER_NAME=""
NEW_PASSWORD=0
TIMER=1
BACKUP_DIR=/var/backups/quillmere
STATE_DIR=/var/lib/quillmere
BACKUP_USER=quillmere
CLI=""
PG_SOCKET=""
PG_PORT=""
PG_SUPERUSER=postgres

while [ $# -gt 0 ]; do
    opt=$1
    case "$opt" in
        --new-password) NEW_PASSWORD=1; shift; continue ;;
        --no-timer) TIMER=0; shift; continue ;;
        -h|--help) usage; exit 0 ;;
    esac
    [ $# -ge 2 ] || { usage >&2; fail "the option $opt needs a value"; }
    case "$opt" in
        --allow) ALLOW+=("$2") ;;
        --database) DB=$2 ;;
        --login) LOGIN=$2 ;;
        --server-name) SERVER_NAME=$2 ;;
        --backup-dir) BACKUP_DIR=$2 ;;
        --state-dir) STATE_DIR=$2 ;;
        --backup-user) BACKUP_USER=$2 ;;
        --cli) CLI=$2 ;;
        --pg-socket) PG_SOCKET=$2 ;;
        --pg-port) PG_PORT=$2 ;;
        --pg-superuser) PG_SUPERUSER=$2 ;;
        *) usage >&2; fail "unknown option $opt" ;;
    esac
    shift 2
done

# Everything from the command line is checked before it goes near SQL, a file or a unit.
name_re='^[a-z_][a-z0-9_]{0,62}$'
path_re='^/[A-Za-z0-9._/-]*$'
for pair in "database:$DB" "login:$LOGIN" "superuser:$PG_SUPERUSER" "backup user:$BACKUP_USER"; do
    [[ ${pair#*:} =~ $name_re ]] ||
        fail "the ${pair%%:*} name '${pair#*:}' must be lower-case letters, digits and _"
done
for pair in "backup folder:$BACKUP_DIR" "state folder:$STATE_DIR"; do
    [[ ${pair#*:} =~ $path_re ]] ||
        fail "the ${pair%%:*} must be an absolute path of letters, digits, . _ - and /"
done
[ -z "$PG_SOCKET" ] || [[ $PG_SOCKET =~ $path_re ]] ||
    fail "--pg-socket must be an absolute folder path"
[ -z "$PG_PORT" ] || [[ $PG_PORT =~ ^[0-9]{1,5}$ ]] || fail "--pg-port must be a number"
[ -z "$SERVER_NAME" ] || [[ $SERVER_NAME =~ ^[A-Za-z0-9.:-]+$ ]] ||
    fail "--server-name must be a host name or an address"
for cidr in "${ALLOW[@]}"; do
    if [[ $cidr =~ ^([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})/([0-9]{1,2})$ ]]; then
        for i in 1 2 3 4; do
            [ "${BASH_REMATCH[$i]}" -le 255 ] || fail "--allow $cidr is not a network address"
        done
        [ "${BASH_REMATCH[5]}" -ge 8 ] && [ "${BASH_REMATCH[5]}" -le 32 ] ||
            fail "--allow $cidr: give the office network (a prefix of /8 to /32)"
    elif [[ $cidr =~ ^[0-9A-Fa-f:]+/([0-9]{1,3})$ ]]; then
        [ "${BASH_REMATCH[1]}" -ge 16 ] && [ "${BASH_REMATCH[1]}" -le 128 ] ||
            fail "--allow $cidr: give the office network (a prefix of /16 to /128)"
    else
        fail "--allow $cidr is not a network such as 192.168.1.0/24"
    fi
done

ROOT=0
[ "$(id -u)" -eq 0 ] && ROOT=1
need_root() { [ "$ROOT" -eq 1 ] || fail "$1 needs root: run this script as root"; }

CHANGED=0
say() { echo "  $*"; }
changed() { CHANGED=1; say "$*"; }

# --- PostgreSQL and the cluster ------------------------------------------------------------
MAIN_CLUSTER=""
if [ -z "$PG_SOCKET" ]; then
    if ! command -v pg_lsclusters >/dev/null 2>&1 || [ -z "$(pg_lsclusters -h 2>/dev/null)" ]; then
        need_root "Installing PostgreSQL"
        echo "Installing PostgreSQL"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq postgresql >/dev/null
        CHANGED=1
    fi
    # The main cluster of the newest version: version, port, state.
    read -r PG_VERSION _ PORT_FOUND STATE _ < <(pg_lsclusters -h | awk '$2 == "main"' |
                                                 sort -V | tail -n 1) ||
        fail "no main PostgreSQL cluster; create one with pg_createcluster"
    MAIN_CLUSTER="$PG_VERSION/main"
    PG_SOCKET=/var/run/postgresql
    PG_PORT=${PG_PORT:-$PORT_FOUND}
    if [ "$STATE" != online ]; then
        need_root "Starting PostgreSQL"
        pg_ctlcluster "$PG_VERSION" main start
        changed "Started the PostgreSQL cluster $MAIN_CLUSTER"
    fi
fi
PG_PORT=${PG_PORT:-5432}

PSQL=$(command -v psql || ls /usr/lib/postgresql/*/bin/psql 2>/dev/null | sort -V | tail -n 1)
[ -n "$PSQL" ] || fail "psql is not installed"

# The admin steps run as the cluster's owner when this runs as root (peer sign-in on the socket).
as_owner() {
    if [ "$ROOT" -eq 1 ] && id postgres >/dev/null 2>&1; then
        (cd / && runuser -u postgres -- "$@")
    else
        "$@"
    fi
}
# Runs the SQL on standard input as the superuser; names reach it only as psql variables,
# quoted by psql (:'x' a literal, :"x" an identifier).
admin_sql() {
    as_owner "$PSQL" -X -q -tA -v ON_ERROR_STOP=1 -h "$PG_SOCKET" -p "$PG_PORT" \
        -U "$PG_SUPERUSER" -d postgres -v login="$LOGIN" -v db="$DB" "$@"
}

echo "PostgreSQL: socket $PG_SOCKET, port $PG_PORT${MAIN_CLUSTER:+ (cluster $MAIN_CLUSTER)}"
echo 'SELECT 1;' | admin_sql >/dev/null || fail "cannot reach the server as $PG_SUPERUSER"

# --- The login and the database ------------------------------------------------------------
PASSFILE="$STATE_DIR/.pgpass"
SERVER_URL="postgresql://$LOGIN@localhost:$PG_PORT/$DB"

pgpass_field() { printf '%s' "$1" | sed 's/[\\:]/\\&/g'; }
random_password() {
    local pw=""
    while [ ${#pw} -lt 24 ]; do
        pw+=$(head -c 64 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    done
    printf '%s' "${pw:0:24}"
}
# The password kept for localhost in the server's password file, if any.
kept_password() {
    [ -f "$PASSFILE" ] || return 0
    awk -F: -v p="localhost:$PG_PORT:$DB:$LOGIN:" 'index($0, p) == 1 { print substr($0, length(p) + 1); exit }' "$PASSFILE"
}
keep_password() {
    mkdir -p "$STATE_DIR"
    local others=""
    [ -f "$PASSFILE" ] && others=$(grep -v -F "localhost:$PG_PORT:$DB:$LOGIN:" "$PASSFILE" || true)
    (umask 077 && { [ -z "$others" ] || printf '%s\n' "$others"
                    printf 'localhost:%s:%s:%s:%s\n' "$PG_PORT" "$DB" "$LOGIN" "$1"; } \
                    >"$PASSFILE.new")
    mv "$PASSFILE.new" "$PASSFILE"
}
set_password() {  # the password goes on standard input, never on a command line
    printf '%s\n' "SET password_encryption = 'scram-sha-256';" "\\set pw '$1'" "$2" | admin_sql
}

echo "The login and the database"
PASSWORD=$(kept_password)
if [ -z "$(echo "SELECT 1 FROM pg_roles WHERE rolname = :'login';" | admin_sql)" ]; then
    PASSWORD=$(random_password)
    set_password "$PASSWORD" 'CREATE ROLE :"login" LOGIN PASSWORD :'"'"'pw'"'"';'
    keep_password "$PASSWORD"
    changed "Created the login $LOGIN with a new random password"
elif [ "$NEW_PASSWORD" -eq 1 ]; then
    PASSWORD=$(random_password)
    set_password "$PASSWORD" 'ALTER ROLE :"login" PASSWORD :'"'"'pw'"'"';'
    keep_password "$PASSWORD"
    changed "Gave the login $LOGIN a new random password: every workstation needs the new line"
else
    say "The login $LOGIN exists: left as it is"
fi
[ "$PASSWORD" != PLOVERS ] || fail "the login's kept password is the built-in one; run again with --new-password"

if [ -z "$(echo "SELECT 1 FROM pg_database WHERE datname = :'db';" | admin_sql)" ]; then
    admin_sql >/dev/null <<'SQL'
CREATE DATABASE :"db" OWNER :"login" ENCODING 'UTF8' TEMPLATE template0;
REVOKE CONNECT, TEMPORARY ON DATABASE :"db" FROM PUBLIC;
GRANT CONNECT, TEMPORARY ON DATABASE :"db" TO :"login";
SQL
    changed "Created the database $DB, open to the login $LOGIN only"
else
    say "The database $DB exists: left as it is"
fi

# --- Who may connect -----------------------------------------------------------------------
HBA=$(echo 'SHOW hba_file;' | admin_sql)
[ -f "$HBA" ] || fail "cannot find the server's pg_hba.conf ($HBA)"
hba_has() {  # type database user address, as the file spells them
    awk -v t="$1" -v d="$2" -v u="$3" -v a="$4" \
        '$1 == t && $2 == d && $3 == u && $4 == a { found = 1 } END { exit !found }' "$HBA"
}
HBA_CHANGED=0
allow() {
    local cidr=$1 why=$2
    if hba_has host "$DB" "$LOGIN" "$cidr"; then
        say "Connections from $cidr are allowed already"
    else
        printf '# Quillmere: %s\nhost    %s    %s    %s    scram-sha-256\n' \
            "$why" "$DB" "$LOGIN" "$cidr" >>"$HBA"
        HBA_CHANGED=1
        changed "Allowed $cidr to sign in as $LOGIN to $DB with its password"
    fi
}
echo "Who may connect ($HBA)"
allow 127.0.0.1/32 "this server (the daily backup)"
allow ::1/128 "this server (the daily backup)"
for cidr in "${ALLOW[@]}"; do
    allow "$(echo "SELECT CAST(:'cidr' AS cidr);" | admin_sql -v cidr="$cidr")" "the office network"
done
[ "$HBA_CHANGED" -eq 0 ] || echo 'SELECT pg_reload_conf();' | admin_sql >/dev/null

if [ ${#ALLOW[@]} -gt 0 ]; then
    LISTEN=$(echo "SELECT setting FROM pg_file_settings WHERE name = 'listen_addresses' ORDER BY seqno DESC LIMIT 1;" | admin_sql)
    if [ "$LISTEN" = "*" ]; then
        say "The server listens on every address already (pg_hba.conf says who may sign in)"
    else
        echo "ALTER SYSTEM SET listen_addresses = '*';" | admin_sql >/dev/null
        if [ -n "$MAIN_CLUSTER" ]; then
            pg_ctlcluster "${MAIN_CLUSTER%/*}" main restart
            changed "The server now listens on the network (restarted)"
        else
            changed "The server will listen on the network once it is restarted"
        fi
    fi
fi

# --- The schema ----------------------------------------------------------------------------
if [ -z "$CLI" ]; then
    HERE=$(cd "$(dirname "$0")/.." && pwd)
    CLI="$HERE/build/quillmere-cli"
    [ -x "$CLI" ] || "$HERE/scripts/setup.sh"
fi
[ -x "$CLI" ] || fail "quillmere-cli not found at $CLI"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
echo "The books"
if ! init=$(PGPASSFILE="$PASSFILE" QUILL_HOME="$WORK" "$CLI" --database "$SERVER_URL" init 2>&1); then
    echo "$init" >&2
    fail "the schema could not be created"
fi
case "$init" in
    *"up to date"*) say "$init: left as it is" ;;
    *) changed "$init" ;;
esac

# --- The daily backup ----------------------------------------------------------------------
install_file() {  # path mode content: writes a file that is missing; never changes one
    if [ ! -e "$1" ]; then
        (umask 022 && printf '%s' "$3" >"$1")
        chmod "$2" "$1"
        changed "Wrote $1"
    elif [ "$(cat "$1")" = "$(printf '%s' "$3")" ]; then
        say "$1 is in place"
    else
        say "$1 exists and differs from what this script writes: left as it is"
    fi
}

if [ "$TIMER" -eq 1 ]; then
    need_root "Installing the daily backup"
    echo "The daily backup"
    if ! id "$BACKUP_USER" >/dev/null 2>&1; then
        adduser --system --group --home "$STATE_DIR" --no-create-home "$BACKUP_USER" >/dev/null
        changed "Created the system user $BACKUP_USER"
    fi
    mkdir -p "$STATE_DIR/data"
    chown -R "$BACKUP_USER:$BACKUP_USER" "$STATE_DIR"
    chmod 700 "$STATE_DIR"
    if [ ! -d "$BACKUP_DIR" ]; then
        install -d -m 700 -o "$BACKUP_USER" -g "$BACKUP_USER" "$BACKUP_DIR"
        changed "Created $BACKUP_DIR"
    fi
    BIN=/usr/local/bin/quillmere-cli
    if [ ! -e "$BIN" ]; then
        install -m 755 "$CLI" "$BIN"
        changed "Installed $BIN"
    elif ! cmp -s "$CLI" "$BIN"; then
        install -m 755 "$CLI" "$BIN"
        changed "Replaced $BIN by this build (the backup must know the books' schema)"
    else
        say "$BIN is this build"
    fi
    RUN="$BIN --database $SERVER_URL backup --keep-daily 30 --keep-monthly 12 $BACKUP_DIR"
    if [ -d /run/systemd/system ]; then
        install_file /etc/systemd/system/quillmere-backup.service 644 "[Unit]
Description=Quillmere daily backup, checked by restoring it
After=postgresql.service

[Service]
Type=oneshot
User=$BACKUP_USER
Environment=PGPASSFILE=$PASSFILE
Environment=QUILL_HOME=$STATE_DIR/data
ExecStart=$RUN
SyslogIdentifier=quillmere-backup
PrivateTmp=yes
"
        install_file /etc/systemd/system/quillmere-backup.timer 644 "[Unit]
Description=Quillmere daily backup at 01:30

[Timer]
OnCalendar=*-*-* 01:30:00
Persistent=true

[Install]
WantedBy=timers.target
"
        systemctl daemon-reload
        if systemctl is-enabled --quiet quillmere-backup.timer; then
            say "The timer quillmere-backup.timer is enabled"
        else
            systemctl enable --now quillmere-backup.timer
            changed "Enabled the timer quillmere-backup.timer (every day at 01:30)"
        fi
    else
        install_file /etc/cron.d/quillmere-backup 644 "# Quillmere daily backup, checked by restoring it; output to syslog (quillmere-backup)
PGPASSFILE=$PASSFILE
QUILL_HOME=$STATE_DIR/data
30 1 * * * $BACKUP_USER $RUN 2>&1 | logger -t quillmere-backup
"
    fi
fi

# --- What each workstation needs -----------------------------------------------------------
if [ -z "$SERVER_NAME" ]; then
    SERVER_NAME=$(hostname -I 2>/dev/null | awk '{ print $1 }')
    [ -n "$SERVER_NAME" ] || SERVER_NAME=$(hostname)
fi
URL_HOST=$SERVER_NAME
[[ $SERVER_NAME == *:* ]] && URL_HOST="[$SERVER_NAME]"
echo
if [ "$CHANGED" -eq 0 ]; then
    echo "Everything was in place: nothing was changed."
else
    echo "The server is set up."
fi
echo
echo "Each workstation:"
if [ -n "$PASSWORD" ]; then
    echo "  1. Put this line into the password file ~/.pgpass of each user of the program, and"
    echo "     make the file readable by its owner only (chmod 600 ~/.pgpass):"
    echo "       $(pgpass_field "$SERVER_NAME"):$PG_PORT:$DB:$LOGIN:$(pgpass_field "$PASSWORD")"
else
    echo "  1. The login's password is not kept on this server ($PASSFILE); run this script"
    echo "     again with --new-password to give it a new one and see its line."
fi
echo "  2. Start the program:"
echo "       scripts/run.sh --database postgresql://$LOGIN@$URL_HOST:$PG_PORT/$DB"
