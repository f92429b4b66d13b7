#!/usr/bin/env bash
# The key frames as "S" saves them, for the end-to-end tests that edit the
# outline: source after lib.sh.
#   save                        "S", checks one record was added, keeps it in last.txt
#   expect_point start|end index x y [tolerance]
#   count start|end             points of the kept record

# Prints the last Animation record as lines "start|end index x y".
last_record() {
  python3 - "$E2E_DIR/data/SavedShapes.xml" <<'EOF'
import sys, xml.etree.ElementTree as ET
text = open(sys.argv[1]).read()
root = ET.fromstring("<r>" + text + "</r>")
rec = root.findall("Animation")[-1]
for name, points in zip(("start", "end"), rec.findall("Points")):
    for i, p in enumerate(points.findall("Point")):
        print(name, i, p.findtext("x"), p.findtext("y"))
EOF
}

records() { grep -c '^<Animation>' "$E2E_DIR/data/SavedShapes.xml" 2>/dev/null || echo 0; }

# Saves with "S" and checks that one record was added.
save() {
  local before after
  before=$(records)
  e2e_key s
  after=$(records)
  [ "$after" -eq $((before + 1)) ] || e2e_fail "S left $after records (had $before)"
  last_record >"$E2E_DIR/last.txt"
}

count() { grep -c "^$1 " "$E2E_DIR/last.txt"; }

# expect_point start|end index x y [tolerance]
expect_point() {
  local got
  got=$(awk -v k="$1" -v i="$2" '$1 == k && $2 == i {print $3, $4}' "$E2E_DIR/last.txt")
  [ -n "$got" ] || e2e_fail "$1 point $2 missing"
  awk -v g="$got" -v x="$3" -v y="$4" -v t="${5:-0.0005}" 'BEGIN {
    split(g, a, " "); dx = a[1] - x; dy = a[2] - y
    exit !(dx <= t && dx >= -t && dy <= t && dy >= -t) }' ||
    e2e_fail "$1 point $2 is ($got), expected ($3, $4)"
}

