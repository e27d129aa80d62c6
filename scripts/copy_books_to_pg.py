#!/usr/bin/env python3
"""Copies the books of a SQLite file into a PostgreSQL database, table by table, for benchmarks.

    scripts/copy_books_to_pg.py BOOKS.db 'postgresql://USER@HOST:PORT/DB?host=SOCKETDIR'

The database must exist and hold no vouchers. The program makes the schema itself
(`quillmere-cli --database URL init`), so the tables, indexes, views and triggers are exactly the
program's; then every table of the SQLite file is copied with one `COPY` each, in one transaction,
with the triggers off (`session_replication_role = replica`: no edit-log rows, no key checks),
and the database is vacuumed and analysed. The edit log is left out (Edit_Log, Log_Seal and
Log_Who stay as `init` made them: an empty log) and so is Schema_Info. The file must be at the
program's schema version: upgrade a copy first (`quillmere-cli --database COPY.db init`).

A restore (`quillmere-cli restore`) writes and seals an edit-log row for every row it inserts;
this is for books that are only read, such as the benchmark books: 100,000 vouchers in under
half a minute instead of half an hour. Needs `sqlite3` and `psql` on the PATH; the login must be a
superuser of the server (for `session_replication_role`).
"""

import argparse
import os
import sqlite3
import subprocess
import sys
import time

LEFT_OUT = {"edit_log", "log_seal", "log_who", "schema_info"}
INTEGER_TYPES = {"integer", "bigint", "smallint"}


def fail(message):
    print(f"copy_books_to_pg: {message}", file=sys.stderr)
    sys.exit(1)


def psql(url, sql):
    """Rows of one query, fields split on tabs."""
    result = subprocess.run(
        ["psql", "--no-psqlrc", "-X", "-At", "-F", "\t", "-v", "ON_ERROR_STOP=1", "-d", url,
         "-c", sql],
        capture_output=True, text=True)
    if result.returncode != 0:
        fail(result.stderr.strip())
    return [line.split("\t") for line in result.stdout.splitlines() if line]


def quote(name):
    return '"' + name.replace('"', '""') + '"'


def main():
    parser = argparse.ArgumentParser(
        description="Copy SQLite books into a PostgreSQL database made by quillmere-cli init.")
    parser.add_argument("sqlite_file")
    parser.add_argument("pg_url")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--cli", default=os.path.join(here, "..", "build", "quillmere-cli"),
                        help="the quillmere-cli that makes the schema (default build/quillmere-cli)")
    args = parser.parse_args()

    if not os.path.isfile(args.sqlite_file):
        fail(f"no such file: {args.sqlite_file}")
    source = sqlite3.connect(f"file:{args.sqlite_file}?mode=ro", uri=True)
    file_version = int(source.execute("SELECT MAX(Version) FROM Schema_Info").fetchone()[0])

    started = time.monotonic()
    init = subprocess.run([args.cli, "--database", args.pg_url, "init"], capture_output=True,
                          text=True)
    if init.returncode != 0:
        fail(f"init failed: {init.stdout.strip()} {init.stderr.strip()}")
    print(init.stdout.strip())
    pg_version = int(psql(args.pg_url, "SELECT MAX(Version) FROM Schema_Info")[0][0])
    if pg_version != file_version:
        fail(f"{args.sqlite_file} is at schema {file_version}, the program at {pg_version}: "
             f"upgrade a copy of the file first ({args.cli} --database COPY.db init)")
    if psql(args.pg_url, "SELECT 1 FROM Ledr_Data LIMIT 1"):
        fail("the database already holds books: give a new, empty database")

    columns = {}
    for table, column, kind in psql(
            args.pg_url,
            "SELECT c.table_name, c.column_name, c.data_type FROM information_schema.columns c "
            "JOIN information_schema.tables t ON t.table_schema = c.table_schema "
            "AND t.table_name = c.table_name AND t.table_type = 'BASE TABLE' "
            "WHERE c.table_schema = current_schema() ORDER BY c.table_name, c.ordinal_position"):
        columns.setdefault(table, []).append((column, kind))
    file_tables = {}
    for (name,) in source.execute(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"):
        file_tables[name.lower()] = name

    tables = []
    for table in sorted(columns):
        if table in LEFT_OUT:
            continue
        if table not in file_tables:
            print(f"  {table}: not in the file, left as init made it")
            continue
        name = file_tables[table]
        file_columns = {row[1].lower(): row[1]
                        for row in source.execute(f"PRAGMA table_info({quote(name)})")}
        missing = [c for c, _ in columns[table] if c not in file_columns]
        if missing:
            fail(f"{name} of the file has no column {', '.join(missing)}")
        select = []
        for column, kind in columns[table]:
            c = quote(file_columns[column])
            # A whole number kept as a real would not pass an integer column's COPY.
            select.append(f"CASE WHEN typeof({c}) = 'real' THEN CAST({c} AS INTEGER) ELSE {c} END"
                          if kind in INTEGER_TYPES else c)
        tables.append((table, name, [c for c, _ in columns[table]], select))
    source.close()

    loader = subprocess.Popen(
        ["psql", "--no-psqlrc", "-X", "-q", "-v", "ON_ERROR_STOP=1", "--single-transaction",
         "-d", args.pg_url],
        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        loader.stdin.write(b"SET session_replication_role = replica;\n")
        loader.stdin.write(
            ("TRUNCATE " + ", ".join(quote(t) for t, _, _, _ in tables) + ";\n").encode())
        for table, name, names, select in tables:
            loader.stdin.write(
                f"COPY {quote(table)} ({', '.join(quote(c) for c in names)}) FROM STDIN "
                f"WITH (FORMAT csv);\n".encode())
            loader.stdin.flush()
            # NULL is written as nothing, an empty text as "": COPY's CSV reads them back so.
            reader = subprocess.Popen(
                ["sqlite3", "-readonly", "-batch", "-csv", "-newline", "\n", args.sqlite_file,
                 f"SELECT {', '.join(select)} FROM {quote(name)}"],
                stdout=subprocess.PIPE)
            while True:
                chunk = reader.stdout.read(1 << 20)
                if not chunk:
                    break
                loader.stdin.write(chunk)
            if reader.wait() != 0:
                fail(f"sqlite3 could not read {name}")
            loader.stdin.write(b"\\.\n")
        loader.stdin.close()
    except BrokenPipeError:
        pass
    err = loader.stderr.read()
    if loader.wait() != 0:
        fail(f"COPY failed, nothing was kept: {err.decode().strip()}")
    copied = time.monotonic()
    print(f"Copied {len(tables)} tables in {copied - started:.0f} s")

    vacuum = subprocess.run(
        ["psql", "--no-psqlrc", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", args.pg_url, "-c",
         "VACUUM ANALYZE"], capture_output=True, text=True)
    if vacuum.returncode != 0:
        fail(f"VACUUM ANALYZE failed: {vacuum.stderr.strip()}")
    print(f"Vacuumed and analysed in {time.monotonic() - copied:.0f} s")
    for table, rows in psql(
            args.pg_url,
            "SELECT relname, n_live_tup FROM pg_stat_user_tables WHERE n_live_tup > 0 "
            "AND relname IN ('ledr_data', 'item_mast', 'sales', 'purchase') ORDER BY relname"):
        print(f"  {table}: {rows} rows")


if __name__ == "__main__":
    main()
