#!/usr/bin/env bash
# Checks the sources before the tests run:
#  1. every C++ file under src/, tests/ and bench/ is formatted as .clang-format says;
#  2. no file under src/ui holds SQL text: a window asks the core for its lists and saves.
# Exits non-zero, naming the files, when either check fails.
set -uo pipefail
cd "$(dirname "$0")/.."

failed=0

mapfile -d '' sources < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
                          sort -z)
if ! command -v clang-format >/dev/null 2>&1; then
    echo "check_sources: clang-format is not installed (scripts/setup.sh installs it)"
    failed=1
elif ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "check_sources: the files above are not formatted; run clang-format -i on them"
    failed=1
fi

# SQL in a window: a string literal (adjacent literals joined, as the compiler joins them)
# that starts with an SQL statement. A statement is recognised by its shape, not by its first
# word alone, so captions such as "Select Type", "Delete Company" or "Create Year" pass.
mapfile -d '' windows < <(find src/ui -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if ! perl - "${windows[@]}" <<'PERL'; then
use strict;
use warnings;

my @statements = (
    qr/^SELECT\s+(?:DISTINCT\s+)?(?:\*|\w+\s*\(|\w+\.\w+)/is,    # *, a call, table.column
    # columns (a list, one name, or a name AS another) FROM a table
    qr/^SELECT\s+(?:DISTINCT\s+)?(?:[^,]*,.*?|\w+|\w+\s+AS\s+\w+)\s+FROM\s+[\w"\[(]/is,
    qr/^SELECT\s+$/is,                                          # the rest spliced on
    qr/^INSERT\s+(?:OR\s+\w+\s+)?INTO\b/is,
    qr/^UPDATE\s+[\w."\[\]]+\s+SET\b/is,
    qr/^DELETE\s+(?:\*\s+)?FROM\b/is,
    qr/^CREATE\s+(?:OR\s+REPLACE\s+)?(?:(?:GLOBAL|LOCAL)\s+)?
        (?:TEMP|TEMPORARY|UNIQUE|TABLE|VIEW|INDEX|TRIGGER|SCHEMA|SEQUENCE)\b/isx,
    qr/^DROP\s+(?:TABLE|VIEW|INDEX|TRIGGER|SCHEMA|SEQUENCE)\b/is,
    qr/^ALTER\s+(?:TABLE|VIEW|INDEX|SEQUENCE)\b/is,
    qr/^WITH\s+(?:RECURSIVE\s+)?\w+\s*(?:\([^)]*\)\s*)?AS\s*\(/is,
);

my $found = 0;
for my $file (@ARGV) {
    open(my $fh, '<', $file) or die "$file: $!\n";
    local $/;
    my $src = <$fh>;
    close $fh;

    my @groups;          # [line, text] of each run of adjacent literals
    my $open = 0;        # the last token was a literal
    my $line = 1;
    pos($src) = 0;
    while (pos($src) < length $src) {
        my $start = pos($src);
        if ($src =~ /\G(?:\/\/[^\n]*|\/\*.*?\*\/|\s+)/gcs) {
            # whitespace and comments keep adjacent literals together
        } elsif ($src =~ /\G(?:u8|[uUL])?R"([^()\\\s]{0,16})\((.*?)\)\1"/gcs) {
            $open ? ($groups[-1][1] .= $2) : push(@groups, [$line, $2]);
            $open = 1;
        } elsif ($src =~ /\G(?:u8|[uUL])?"((?:[^"\\\n]|\\.)*)"/gcs) {
            $open ? ($groups[-1][1] .= $1) : push(@groups, [$line, $1]);
            $open = 1;
        } elsif ($src =~ /\G(?:[A-Za-z_]\w*|[0-9][\w.']*|'(?:[^'\\\n]|\\.)*'|.)/gcs) {
            $open = 0;    # a name, a number (digit separators too), a character, an operator
        }
        $line += (substr($src, $start, pos($src) - $start) =~ tr/\n//);
    }
    for my $g (@groups) {
        (my $text = $g->[1]) =~ s/^\s+//;
        next unless grep { $text =~ $_ } @statements;
        my $shown = length($text) > 70 ? substr($text, 0, 70) . '...' : $text;
        print "$file:$g->[0]: SQL text in a window: \"$shown\"\n";
        $found = 1;
    }
}
exit $found;
PERL
    echo "check_sources: windows hold no SQL; move these queries into src/core"
    failed=1
fi

exit "$failed"
