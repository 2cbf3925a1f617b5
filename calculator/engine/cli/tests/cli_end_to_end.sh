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

# Standard input is read in blocks of 64 KiB: a named key, a CR LF or a number split between
# two blocks must read as when it is whole. Blanks in front move the split through each.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ending in '12<Enter>' $'12\r\n'; do
    for ((split = 1; split < ${#ending}; split++)); do
        {
            head -c $((65536 - split)) /dev/zero | tr '\0' ' '
            printf '%s' "$ending"
        } >"$work/split.txt"
        for pattern in '"entry_zone": "",' '"stack_zone": " \r\n \r\n \r\n \r\n12\r\n",'; do
            expect_json "$(printf '%q' "$ending") split after $split byte(s): $pattern" "$pattern" \
                --fill 0 --engineering 0 <"$work/split.txt"
        done
    done
done

# A long input line: every key costs the same, and the line is read back whole.
{
    head -c 300000 /dev/zero | tr '\0' '0'
    printf '25<BS>.5\n'
} >"$work/long.txt"
expect_json "long input line" '{"kind": 1, "value": 2.5, "text": "2.5"}' --fill 0 --engineering 0 \
    <"$work/long.txt"

# A line that never ends: the zones show its first 1,024 characters as the window does, and the
# JSON gives the line cut the same way with its full length beside it.
{
    printf '1'
    head -c 300000 /dev/zero | tr '\0' '7'
} >"$work/endless.txt"
shown="1$(head -c 1023 /dev/zero | tr '\0' '7')"
screen=$("$cli" <"$work/endless.txt")
[ "$(tail -n 1 <<<"$screen")" == "$shown" ] ||
    fail "endless line: the entry zone line is ${#screen} characters, not the first 1,024"
[ "$(wc -l <<<"$screen")" -eq 6 ] || fail "endless line: not six lines"
for pattern in "\"entry_zone\": \"$shown\"," "\"input_line\": \"$shown\"," \
    '"input_line_length": 300001,'; do
    expect_json "endless line: ${pattern:0:30}" "$pattern" <"$work/endless.txt"
done
json=$("$cli" --json <"$work/endless.txt")
[ "${#json}" -lt 4000 ] || fail "endless line: the JSON holds ${#json} characters"

# expect_io_error NAME MESSAGE COMMAND...: exit status 3 and the one-line message MESSAGE.
expect_io_error() {
    local name=$1 message=$2
    shift 2
    local err status
    err=$("$@" 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 3 ] || fail "$name: exit status $status, expected 3"
    [ "$err" == "$message" ] || fail "$name: message '$err', expected '$message'"
}
expect_io_error "folder as standard input" \
    "ostrel-cli: cannot read standard input: Is a directory" sh -c '"$0" <"$1"' "$cli" "$work"
expect_io_error "closed standard input" \
    "ostrel-cli: cannot read standard input: Bad file descriptor" sh -c '"$0" <&-' "$cli"
if [ -w /dev/full ]; then
    expect_io_error "full disk" "ostrel-cli: cannot write standard output: No space left on device" \
        sh -c '"$0" 1 >/dev/full' "$cli"
    expect_io_error "full disk for the help" \
        "ostrel-cli: cannot write standard output: No space left on device" \
        sh -c '"$0" --help >/dev/full' "$cli"
fi
expect_io_error "closed standard output" \
    "ostrel-cli: cannot write standard output: Bad file descriptor" sh -c '"$0" 1 >&-' "$cli"

# An unknown name is quoted only in part, however long it is.
{
    printf '<'
    head -c 1000000 /dev/zero | tr '\0' 'x'
    printf '>'
} >"$work/name.txt"
err=$("$cli" <"$work/name.txt" 2>&1 >/dev/null)
[ "$err" == "ostrel-cli: unknown key name <$(printf 'x%.0s' $(seq 40))...>
Try 'ostrel-cli --help'." ] || fail "long unknown key name: message '${err:0:200}'"
err=$("$cli" --separator "$(printf 'y%.0s' $(seq 5000))" 2>&1 >/dev/null)
[ "${#err}" -lt 300 ] || fail "long option value echoed whole (${#err} characters)"
{
    head -c 100000 /dev/zero | tr '\0' ' '
    printf '<Ent'
} >"$work/open.txt"
err=$("$cli" <"$work/open.txt" 2>&1 >/dev/null)
[[ "$err" == "ostrel-cli: unterminated key name at character 100001 "* ]] ||
    fail "unterminated key name: message '$err'"

# Names and values echoed in messages reach the terminal escaped: a title-setting or
# screen-clearing sequence is shown, not run, and random bytes stay printable UTF-8 text.
err=$(printf '<\e]0;TITLE\a\e[2J>' | "$cli" 2>&1 >/dev/null)
[ "$err" == 'ostrel-cli: unknown key name <\x1b]0;TITLE\x07\x1b[2J>
Try '"'ostrel-cli --help'." ] || fail "escape sequence in a key name: message '$err'"
err=$("$cli" --separator $'\e[2J' 2>&1 >/dev/null)
[[ "$err" == *'not "\x1b[2J"'* ]] || fail "escape sequence in an option value: message '$err'"
for ((i = 0; i < 20; i++)); do
    head -c 60 /dev/urandom >"$work/random.bin"
    for args in "--$(tr -d '\0' <"$work/random.bin")" "<$(tr -d '\0>' <"$work/random.bin")>"; do
        "$cli" "$args" 2>"$work/err.txt" >/dev/null
        if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/err.txt" ||
            ! iconv -f UTF-8 -t UTF-8 <"$work/err.txt" >/dev/null 2>&1; then
            fail "random bytes echoed raw: $(od -An -c "$work/err.txt" | head -3)"
        fi
    done
done

if [ "$failures" -gt 0 ]; then
    echo "$failures end-to-end check(s) failed" >&2
    exit 1
fi
echo "All ostrel-cli end-to-end checks passed."
