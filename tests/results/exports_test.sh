#!/usr/bin/env bash
# quorvist-results' exports as their readers take them: --csv through
# Python's csv module, --prometheus through promtool and through a running
# node_exporter whose textfile collector alone reads it, on a loopback port.
#   exports_test.sh QUORVIST_RESULTS FIXTURES
set -euo pipefail
. "$(dirname "$0")/../../scripts/poll.sh"
results=$1
many=$2/many
for tool in python3 promtool prometheus-node-exporter; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps test installs it)"
    exit 0
  fi
done
scratch=$(mktemp -d)
exporter=
cleanup() {
  [ -z "$exporter" ] || kill "$exporter" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A third machine whose texts a spreadsheet would run or a parser would split on.
cat >"$scratch/odd.jsonl" <<'EOF'
{"time":"2026-12-01T10:00:00Z","program":"Glenwarp.elf","measured":{"threads":2},"figure":1234.5,"unit":"FPS","machine":{"host":"=cmd|' /C calc'!A0","processor":"-P, \"model\" \\ 2","id":"0123456789abcdef"}}
EOF
files=("$many/this-vm.jsonl" "$many/other-vm.jsonl" "$scratch/odd.jsonl")

# Options in any order: the files and the table's choice come out the same.
"$results" --prometheus "$scratch/first.prom" --csv "${files[@]}" --baseline 0123456789ab >"$scratch/first.csv"
"$results" "${files[@]}" --csv --prometheus "$scratch/quorvist.prom" >"$scratch/runs.csv"
cmp "$scratch/first.csv" "$scratch/runs.csv"
cmp "$scratch/first.prom" "$scratch/quorvist.prom"

# A baseline by a name two machines share, or none has: status 2 and the machines listed.
for name in vm nosuch; do
  status=0
  "$results" "${files[@]}" --baseline "$name" >"$scratch/out" 2>"$scratch/err" || status=$?
  if [ "$status" -ne 2 ] || [ -s "$scratch/out" ] || ! grep -q "0123456789abcdef" "$scratch/err" ||
    ! grep -q "ca5800e304bce7a6" "$scratch/err"; then
    echo "FAIL: --baseline $name gave status $status:" >&2
    cat "$scratch/err" >&2
    exit 1
  fi
done

python3 - "$scratch/runs.csv" <<'EOF'
import csv, re, sys
with open(sys.argv[1], newline="") as f:
    rows = list(csv.reader(f, strict=True))
header = rows[0]
assert header == ["time", "host", "machine_id", "processor_model", "processors", "program", "version", "setting",
                  "figure", "unit", "spread", "interval", "samples", "flags", "complete", "conditions_recorded", "package_joules", "mean_watts", "work_per_joule", "energy_note",
                  "per_core_processor", "per_core_state"], header
rows = [dict(zip(header, row)) for row in rows[1:] if len(row) == len(header) or sys.exit(f"short row {row}")]
# Two machines of three runs each, a per-core run a row per processor (two), and the odd machine's run.
assert len(rows) == 2 * 4 + 1, len(rows)
for row in rows:
    assert re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", row["time"]), row
    float(row["figure"])
    assert re.fullmatch(r"[0-9.e+-]+", row["figure"]), row["figure"]
odd = [row for row in rows if row["machine_id"] == "0123456789abcdef"][0]
assert odd["host"] == "'=cmd|' /C calc'!A0", odd["host"]
assert odd["processor_model"] == "'-P, \"model\" \\ 2", odd["processor_model"]
assert odd["figure"] == "1234.5" and odd["spread"] == "" and odd["conditions_recorded"] == "false", odd
per_core = [row for row in rows if row["per_core_processor"] != ""]
assert sorted(row["per_core_processor"] for row in per_core) == ["0", "0", "1", "1"], per_core
assert {row["per_core_state"] for row in per_core} == {"measured"}
EOF

promtool check metrics <"$scratch/quorvist.prom"
if grep -Eq '(^|[{,])(instance|job)=' "$scratch/quorvist.prom"; then
  echo "FAIL: a label the server sets" >&2
  exit 1
fi

# node_exporter on a free loopback port, reading only this folder.
mkdir "$scratch/textfiles"
cp "$scratch/quorvist.prom" "$scratch/textfiles/"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
prometheus-node-exporter --collector.disable-defaults --collector.textfile \
  --collector.textfile.directory="$scratch/textfiles" --web.listen-address="127.0.0.1:$port" \
  >"$scratch/exporter.log" 2>&1 &
exporter=$!
# Served once the collector has read the file without an error.
served() {
  python3 - "$port" >"$scratch/served.txt" 2>/dev/null <<'EOF'
import sys, urllib.request
text = urllib.request.urlopen(f"http://127.0.0.1:{sys.argv[1]}/metrics", timeout=5).read().decode()
sys.stdout.write(text)
sys.exit(0 if "node_textfile_scrape_error 0" in text and "\nquorvist_" in text else 1)
EOF
}
if ! wait_for 30 served; then
  echo "FAIL: node_exporter did not serve the metrics in 30 s: $(cat "$scratch/exporter.log")"
  exit 1
fi
python3 - "$scratch/served.txt" "$scratch/quorvist.prom" <<'EOF'
import re, sys
served, written = sys.argv[1], sys.argv[2]
sample = re.compile(r'^(quorvist_\w+)(\{.*\}) (\S+)$')
def series(text):
    found = {}
    for line in text.splitlines():
        m = sample.match(line)
        if m:
            found[(m.group(1), m.group(2))] = float(m.group(3))
    return found
expected = series(open(written).read())
# Bandwidth on two machines, factorizations (all processors and per core) on two and one on the odd one, and a time for each.
assert len(expected) == 2 * (2 + 2 * 2 + 1), expected
read_back = series(open(served).read())
assert read_back == expected, (read_back, expected)
print("\n".join(f"{name}{labels} {value}" for (name, labels), value in sorted(read_back.items())))
EOF
echo "exports read back whole"
