#!/usr/bin/env bash
# Sets up, builds and starts Quillmere on the embedded database in the default data folder.
# Extra arguments go to the program (for example --data-dir DIR or --database URL).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/quillmere "$@"
