#!/usr/bin/env bash
# Time and memory to show the calculator's window with the hardest skin pictures the size rules
# accept (4096 by 4096 pixels, a one-pixel checkerboard and random noise, half of the pixels of
# the key colour, as 8-bit and 32-bit BMP files), against a shipped skin; and with a small PNG
# whose text chunk claims 2 GB, named as a skin's bitmap (refused: the built-in skin shows).
# Each is the time from starting the program until its window is mapped on an X server, its
# resident memory a second later and the CPU time used until the window showed; median of the
# runs.
#
#   bench/desktop/hostile_skin_bench.sh [runs]
#
# Environment: BUILD_DIR (default build), OSTREL_BENCH_DISPLAY (default :12; an Xvfb is started
# there when no server answers).
set -euo pipefail
# shellcheck source=window_bench_setup.sh
source "$(dirname "$0")/window_bench_setup.sh"
runs=${1:-5}
bench_require "$timer" "$program"
bench_start_display "${OSTREL_BENCH_DISPLAY:-:12}"
bench_private_calculator

python3 - "$work/ostrel/skins" <<'PYTHON'
import os, re, struct, sys, zlib
folder = sys.argv[1]
shipped = open(os.path.join(folder, "lagoon.osk"), encoding="latin-1").read()
KEY, INK = (255, 0, 255), (40, 90, 160)

def describe(name, bitmap):
    with open(os.path.join(folder, name + ".osk"), "w", encoding="latin-1", newline="") as out:
        out.write(re.sub(r"^bitmap_file=.*$", "bitmap_file=" + bitmap, shipped, flags=re.M))

def bmp(name, side, bits, indices):
    if bits == 8:
        palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in (KEY, INK))
        pixels = indices
    else:
        palette = b""
        pixels = bytearray(len(indices) * 4)
        for channel, (k, i) in enumerate(zip(KEY[::-1], INK[::-1])):
            pixels[channel::4] = indices.translate(bytes([k, i]) + bytes(254))
    offset = 54 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, side, -side, 1, bits, 0, len(pixels), 2835, 2835,
                       len(palette) // 4, 0)
    with open(os.path.join(folder, name + ".bmp"), "wb") as out:
        out.write(header + info + palette + pixels)
    describe(name, name + ".bmp")

side = 4096
door = (b"\x00\x01" * (side // 2) + b"\x01\x00" * (side // 2)) * (side // 2)
noise = bytearray(os.urandom(side * side).translate(bytes(0 if i < 128 else 1 for i in range(256))))
noise[0] = 0
for bits in (8, 32):
    bmp(f"door-4096-{bits}bit", side, bits, door)
    bmp(f"noise-4096-{bits}bit", side, bits, bytes(noise))

# A PNG with a text chunk that claims 2 GB, named as a bitmap.
def chunk(kind, data, length=None):
    length = len(data) if length is None else length
    return struct.pack(">I", length) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
raw = b"".join(b"\x00" + b"\x80\x80\x80" * 8 for _ in range(8))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0)) +
       chunk(b"tEXt", b"Comment\x00" + b"x" * 800, 0x7FFFFF00) +
       chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
open(os.path.join(folder, "claims-2gb.bmp"), "wb").write(png)
describe("claims-2gb", "claims-2gb.bmp")
PYTHON

printf '%-22s %12s %10s %10s %8s\n' skin "file MB" "shown ms" "CPU ms" "RSS MB"
for skin in lagoon door-4096-8bit noise-4096-8bit door-4096-32bit noise-4096-32bit claims-2gb; do
    printf 'ConfirmQuit= 0\r\nWindowPositionX= 0\r\nWindowPositionY= 0\r\nSkinFile=%s\r\n' \
        "$work/ostrel/skins/$skin.osk" >"$work/ostrel/ostrel.ini"
    bitmap=$(sed -n 's/^bitmap_file=//p' "$work/ostrel/skins/$skin.osk" | tr -d '\r')
    times= rss= cpu=
    for ((run = 0; run < runs; run++)); do
        read -r ms kb cpums < <(bench_measure "$work/ostrel/Ostrel")
        times+="$ms " rss+="$kb " cpu+="$cpums "
    done
    awk -v n="$skin" -v f="$(stat -c %s "$work/ostrel/skins/$bitmap")" \
        -v m="$(echo "$times" | median)" -v c="$(echo "$cpu" | median)" \
        -v r="$(echo "$rss" | median)" \
        'BEGIN { printf "%-22s %12.1f %10.1f %10.1f %8.1f\n", n, f / 1048576, m, c, r / 1024 }'
done
echo "($runs runs each, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg))"
