#!/usr/bin/env bash
# End-to-end checks of ostrel-cli: runs the program and compares what it prints.
set -uo pipefail
cli=${1:?path of ostrel-cli}
failures=0

fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}

# expect_screen NAME EXPECTED ARGS...: the six printed lines, compared exactly.
expect_screen() {
    local name=$1 expected=$2
    shift 2
    local actual
    actual=$("$cli" "$@")
    [ "$actual" == "$expected" ] || fail "$name: got
$actual
expected
$expected"
}

# expect_json NAME PATTERN ARGS...: the JSON output contains the fixed text PATTERN.
expect_json() {
    local name=$1 pattern=$2
    shift 2
    local actual
    actual=$("$cli" --json "$@")
    grep -qF -- "$pattern" <<<"$actual" || fail "$name: no '$pattern' in
$actual"
}

# expect_usage_error NAME ARGS...: exit status 2, a message, nothing on standard output.
expect_usage_error() {
    local name=$1
    shift
    local out err status
    out=$("$cli" "$@" 2>/tmp/ostrel-cli-err.$$)
    status=$?
    err=$(cat /tmp/ostrel-cli-err.$$)
    rm -f /tmp/ostrel-cli-err.$$
    [ "$status" -eq 2 ] || fail "$name: exit status $status, expected 2"
    [ -z "$out" ] || fail "$name: printed '$out' on standard output"
    [ -n "$err" ] || fail "$name: no message on standard error"
}

blank='                      '
expect_screen "addition" "$blank
$blank
$blank
$blank
                    17
      +    ...addition" --fill 0 --engineering 0 '5
12+'

expect_screen "defaults fill and engineering" "$blank
$blank
$blank
$blank
  1.500000000000000E+3
                     1" '1500
1'

expect_screen "hexadecimal shows one ampersand" "$blank
$blank
$blank
                   &FF
                    &1
                    &2" '&ff
&1
&2'

expect_screen "timer tick clears the message" "$blank
$blank
$blank
$blank
                     7
$blank" --fill 0 --engineering 0 '3<Enter>4+<Tick>'

expect_screen "overflow of a long number" "$blank
$blank
$blank
$blank
$blank
              OVERFLOW" "$(printf '9%.0s' $(seq 310))
"

expect_screen "standard input and comma separator" "$blank
$blank
$blank
$blank
                  0,25
$blank" --separator , --fill 0 --engineering 0 < <(printf '1\n4/<Tick>')

expect_screen "long entry zone is wider" "$blank
$blank
$blank
$blank
$blank
123456789012345678901234" --clipboard 123456789012345678901234 '<Ctrl-V>'

expect_json "json items" '{"kind": 1, "value": 0.1, "text": "0.1"}' --fill 0 --engineering 0 '.1
'
expect_json "json value reads back" '"value": 0.30000000000000004' --fill 0 '.1
.2+'
expect_json "json stack zone keeps CR LF and &&" '"stack_zone": " \r\n \r\n \r\n \r\n&&1F\r\n"' '&1f
'
expect_json "json mode" '"mode": "HexEntry"' '&1'
expect_json "json function row" '"functions_row_selected": 31' ';;a'
expect_json "json degrees" '"angle_zone": "deg"' --degrees
expect_json "json decimals" '"decimal_zone": ".3"' --decimals 3
expect_json "json clipboard paste" '"input_line": "3.5"' --clipboard ' 3,5 ' '<Ctrl-V>'
expect_json "json copy" '"clipboard": "&&FF"' '&ff
<Ctrl-C>'
expect_json "json shift ctrl c does nothing" '"clipboard": ""' '5
<Shift-Ctrl-C>'
expect_json "json large stack visible" '"large_stack_window_shown": true' --large-stack-visible
expect_json "json rows" '"large_stack_selected": 2' '1
2
3
'
expect_json "json move" '{"kind": 1, "value": 1, "text": "1.000000000000000"}
  ]' '1
2
3
<Move 1>'
expect_json "json list row" '"count": 1' '5
3<Row 1>'
expect_json "json lt is a key that ends a message" '"entry_zone": "",' '5
0/<lt>'
expect_json "json CR LF is one Enter" '"count": 2,' $'1\r\n2\r\n'
expect_json "json undo" '"undo_available": true' '1
d'
expect_json "json F4" '"decimals": 0' '<F4>'
expect_json "json escape" '"mode": "Idle"' '12<Esc>'
expect_json "json unicode clipboard kept" '"clipboard": "π"' --clipboard 'π'
expect_json "json control bytes escaped" '"clipboard": "a\u0001b"' --clipboard $'a\x01b'

expect_usage_error "unknown key" '<Foo>'
expect_usage_error "unterminated key" '<Enter'
expect_usage_error "row out of range" '<Row 40>'
expect_usage_error "row zero" '<Row 0>'
expect_usage_error "move without number" '<Move >'
expect_usage_error "bad decimals" --decimals 16
expect_usage_error "bad check value" --fill 3
expect_usage_error "missing value" --engineering
expect_usage_error "bad separator" --separator 12
expect_usage_error "unknown option" --frobnicate
expect_usage_error "two key arguments" 1 2

"$cli" '5
0/' >/dev/null || fail "a calculator error must still exit with status 0"

if [ "$failures" -gt 0 ]; then
    echo "$failures end-to-end check(s) failed" >&2
    exit 1
fi
echo "All ostrel-cli end-to-end checks passed."
