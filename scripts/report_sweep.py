#!/usr/bin/env python3
"""Runs every report of the catalogue once as a whole process and prints its times and memory.

    scripts/report_sweep.py --database BOOKS.db|URL --out DIR [CODE ...]
    scripts/report_sweep.py --database URL --out DIR --floors bench/pg_floors [CODE ...]

Each report is `quillmere-cli --database D report CODE ... --company 1 --year 24-25 --format csv
--out DIR/CODE.csv` with the year's dates and, where it asks for one, a range covering everything.
A line per report: wall time, CPU time of the process (user + system; on PostgreSQL the server's
work is in neither), peak resident memory, the lines written, and the first line of what the
command said when it failed. The files of two sweeps (SQLite and PostgreSQL books of the same
data) can then be compared byte for byte (`cmp`). Some reports write: BLSHT its profit
transfer, TRBL with the stock valued keeps the valuation; sweep a copy of the books.

With --floors (PostgreSQL), each report that has a floor (DIR/TAG.sql: the statements of the
same figures, values in place) runs in turn with `psql -f` of it, one of each not counted and
then --pairs pairs; a line per report gives the medians of both and of the pairs' ratios.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

YEAR = ["--company", "1", "--year", "24-25", "--report-date", "01-04-2025"]
DATES = ["--from", "01-04-2024", "--to", "31-03-2025"]
ALL_CODES = ["--code-from", "1", "--code-to", "99999"]
ALL_LOTS = ["--item-from", "A", "--item-to", "ZZZZ"]
TEXT = ["--format", "text"]


def requests(party, cash, bank):
    """(tag, arguments after `report`) of every report the command line writes to a file."""
    r = []
    for code in ["GARDEN", "GRADE"]:
        r.append((code, [code, "--code-from", "A", "--code-to", "ZZZZ"] + DATES))
    for code in ["PARTY", "GROUP", "CRNT"]:
        r.append((code, [code] + ALL_CODES + DATES))
    # Consignment codes are texts ("0001"): the range is compared as text.
    for code in ["ARRIVAL", "CONSIGNPEN", "PTOS", "CTOS", "CONSIGN"]:
        r.append((code, [code, "--code-from", "0", "--code-to", "ZZZZ"] + DATES))
    for code in ["ITEM", "STDEMAGE", "LOTTRACE"]:
        r.append((code, [code] + ALL_LOTS + ALL_CODES + DATES))
    for code in ["SALE", "PURCHASE", "SALERTN", "PURCHASERTN", "STKS", "STKL", "STKAGE",
                 "GENERAL", "IDAILY", "IMONTHLY", "IYEARLY", "CONFIRM", "JVBK",
                 "BOOKLIST1", "BOOKLIST2", "BOOKLIST3", "BOOKLIST4", "COCLBAL", "LIMIT",
                 "COVDTWISE", "CODTWISE", "CODUEDWISE", "COBKWISE", "CODUEBKWISE", "COCACLBAL",
                 "COBACLBAL", "DEPRICIATION", "EDITLOG"]:
        r.append((code, [code] + DATES))
    # No CSV form: as text.
    r.append(("DBNT", ["DBNT"] + ALL_CODES + DATES + TEXT))
    r.append(("ACSALE", ["ACSALE"] + ALL_CODES + DATES + TEXT))
    r.append(("INTCAL", ["INTCAL"] + DATES + TEXT))
    r.append(("SCHED", ["SCHED", "--as-on", "31-03-2025", "--schedule-from", "1",
                        "--schedule-to", "99999"]))
    r += [
        ("OUTSTAND", ["OUTSTAND", "--variant", "receivable", "--choice", "agening", "--as-on",
                      "31-03-2025", "--due-days", "30,60,90,120,150", "--date-on", "D"]),
        ("OUTSTAND-payable", ["OUTSTAND", "--variant", "payable", "--as-on", "31-03-2025"]),
        ("LEDR", ["LEDR", "--variant", "main", "--account", str(party)] + DATES),
        ("CSBK", ["CSBK", "--account", str(cash)] + DATES),
        ("BNBK", ["BNBK", "--account", str(bank)] + DATES),
        ("BRS", ["BRS", "--account", str(bank)] + DATES),
        ("GARDWISESUM", ["GARDWISESUM", "--all-gardens", "--variant", "purchase"] + DATES),
        ("GARDWISESUM-consignment",
         ["GARDWISESUM", "--all-gardens", "--variant", "consignment"] + DATES),
        ("PGWISESUM", ["PGWISESUM", "--all-gardens"] + ALL_CODES + DATES),
        ("GSTR3B", ["GSTR3B", "--month", "04-2024"]),
        ("GSTR1", ["GSTR1", "--month", "04-2024"]),
        ("TRBL", ["TRBL", "--as-on", "31-03-2025"]),
        ("TRBL-typed", ["TRBL", "--as-on", "31-03-2025", "--closing-stock", "1000.00"]),
        ("BLSHT-typed", ["BLSHT", "--as-on", "31-03-2025", "--shares", "5:100",
                         "--closing-stock", "1000.00"]),
        ("TRAD", ["TRAD", "--as-on", "31-03-2025"]),
        ("PANDL", ["PANDL", "--as-on", "31-03-2025"]),
        # Last: it writes the profit transfer into the books (JVBK would show it).
        ("BLSHT", ["BLSHT", "--as-on", "31-03-2025", "--shares", "5:100"]),
    ]
    return r


def timed(command):
    """(wall, CPU of the process, peak MB, exit code, what it said)."""
    started = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    said = child.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(child.pid, 0)
    return (time.monotonic() - started, usage.ru_utime + usage.ru_stime,
            usage.ru_maxrss // 1024, os.waitstatus_to_exitcode(status), said)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--database", required=True)
    parser.add_argument("--out", required=True, help="folder for the files written")
    parser.add_argument("--cli", default=os.path.join(here, "..", "build", "quillmere-cli"))
    parser.add_argument("--party", type=int, default=113, help="LEDR's account")
    parser.add_argument("--cash", type=int, default=1, help="CSBK's account")
    parser.add_argument("--bank", type=int, default=111, help="BNBK's and BRS's account")
    parser.add_argument("--floors", help="folder of floors (TAG.sql) to run beside the reports")
    parser.add_argument("--pairs", type=int, default=3, help="pairs of runs with --floors")
    parser.add_argument("codes", nargs="*", help="only these tags (default: every report)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    if args.floors:
        print("report | wall; CPU; peak | floor: wall; CPU | wall ratio | CPU ratio | load")
    else:
        print("report | wall | CPU | peak | lines | load | note")
    for tag, report in requests(args.party, args.cash, args.bank):
        if args.codes and tag not in args.codes:
            continue
        floor = os.path.join(args.floors, tag + ".sql") if args.floors else None
        if args.floors and not os.path.isfile(floor):
            continue
        text = report[-2:] == TEXT
        if text:
            report = report[:-2]
        target = os.path.join(args.out, tag + (".txt" if text else ".csv"))
        if os.path.exists(target):
            os.remove(target)
        command = [args.cli, "--database", args.database, "report"] + report + YEAR + [
            "--format", "text" if text else "csv", "--out", target]
        load = open("/proc/loadavg").read().split()[0]
        if floor:
            bare = ["psql", "--no-psqlrc", "-X", "-q", "-d", args.database, "-f", floor, "-o",
                    os.devnull]
            timed(command), timed(bare)
            pairs = [(timed(command), timed(bare)) for _ in range(args.pairs)]
            med = lambda f: statistics.median(f(a, b) for a, b in pairs)
            print(f"{tag} | {med(lambda a, b: a[0]):.2f} s; {med(lambda a, b: a[1]):.2f} s; "
                  f"{max(a[2] for a, _ in pairs)} MB | {med(lambda a, b: b[0]):.2f} s; "
                  f"{med(lambda a, b: b[1]):.2f} s | {med(lambda a, b: a[0] / b[0]):.2f}x | "
                  f"{med(lambda a, b: a[1] / max(b[1], 0.001)):.2f}x | {load}", flush=True)
            continue
        wall, cpu, peak, code, said = timed(command)
        lines = sum(1 for _ in open(target, "rb")) if os.path.exists(target) else 0
        note = "" if code == 0 else f"exit {code}: " + (said.strip().splitlines() or [""])[-1]
        print(f"{tag} | {wall:.2f} s | {cpu:.2f} s | {peak} MB | {lines} | {load} | {note}",
              flush=True)


if __name__ == "__main__":
    sys.exit(main())
