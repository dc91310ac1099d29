#!/usr/bin/env bash
# Runs the real program in a window on a virtual X display: a scripted click and key presses
# on the engine demo, a screenshot, sound through SDL's disk audio driver. Passes when the
# program exits 0, the screenshot is not blank and the recorded audio is not silence; and when
# a second run, asked to stop by SIGTERM as a desktop does at log-out, quits cleanly (exit 0).
#   sdl_smoke.sh HYMNAL_BINARY WORK_DIR
set -euo pipefail

binary=${1:?usage: sdl_smoke.sh HYMNAL_BINARY WORK_DIR}
work=${2:?usage: sdl_smoke.sh HYMNAL_BINARY WORK_DIR}
for tool in xvfb-run sox python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "sdl_smoke: $tool is not installed; skipped" >&2
    exit 77
  fi
done

# In sanitizer builds: the system's D-Bus and GL libraries keep a few allocations to the end,
# which is not ours to fix; memory errors still fail the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# xvfb-run -a looks for a free display from the number given; start from one of our own so
# that runs started at the same moment (parallel tests) do not race for the same one.
display=$((200 + $$ % 700))

rm -rf "$work"
mkdir -p "$work/data"
cat > "$work/input.txt" <<'SCRIPT'
0.3 pointer down 0 -470
0.35 pointer up 0 -470
0.5 click Canvas/btnPlay
0.7 key tap A
0.9 key tap D
1.1 key down W
1.3 key up W
SCRIPT

status=0
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
  timeout 60 xvfb-run -a -n "$display" -s "-screen 0 1280x1080x24" \
  "$binary" --scene Demo --script "$work/input.txt" --screenshot "$work/shot.png" --seconds 1.6 \
  --data-dir "$work/data" >"$work/run.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/run.log" >&2
  echo "sdl_smoke: the program exited with $status" >&2
  exit 1
fi
grep -q "window" "$work/run.log" || { cat "$work/run.log" >&2; echo "sdl_smoke: no window was opened" >&2; exit 1; }

# The screenshot: decode the PNG (zlib and the row filters) and look at its colours.
python3 - "$work/shot.png" <<'PY'
import struct, sys, zlib
from collections import Counter

path = sys.argv[1]
data = open(path, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, width = 8, b"", 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        assert depth == 8 and colour in (2, 6), f"unexpected PNG format {depth}/{colour}"
        bpp = 4 if colour == 6 else 3
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
stride = width * bpp
prev = bytearray(stride)
colours = Counter()
for y in range(height):
    f = raw[y * (stride + 1)]
    row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if f == 1: row[i] = (row[i] + a) & 255
        elif f == 2: row[i] = (row[i] + b) & 255
        elif f == 3: row[i] = (row[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    if y % 4 == 0:
        for x in range(0, stride, bpp * 4):
            colours[bytes(row[x:x + 3])] += 1
    prev = row
total = sum(colours.values())
top = colours.most_common(1)[0][1]
print(f"screenshot {width}x{height}: {len(colours)} colours, the commonest on {100 * top / total:.0f}% of samples")
if len(colours) < 8 or top > 0.95 * total:
    sys.exit("sdl_smoke: the screenshot is blank")
PY

# The audio the device took: float stereo at 48 kHz.
if [ ! -s "$work/audio.raw" ]; then
  echo "sdl_smoke: no audio was written" >&2
  exit 1
fi
stat=$(sox -t raw -r 48000 -e float -b 32 -c 2 "$work/audio.raw" -n stat 2>&1)
echo "$stat" | grep -E "Length|Maximum amplitude|RMS +amplitude"
peak=$(echo "$stat" | awk '/Maximum amplitude/ {print $3}')
if ! python3 -c "import sys; sys.exit(0 if float('$peak') > 0.05 else 1)"; then
  echo "sdl_smoke: the audio is silence (peak $peak)" >&2
  exit 1
fi
# Asked to stop from outside: the quit goes through the event queue and the frame loop ends.
mkdir -p "$work/data2"
status=0
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -n "$display" -s "-screen 0 1280x1080x24" bash -c '
  "$1" --scene Demo --data-dir "$2" & pid=$!
  sleep 1.5
  kill -TERM "$pid"
  wait "$pid"' _ "$binary" "$work/data2" >"$work/quit.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/quit.log" >&2
  echo "sdl_smoke: after SIGTERM the program exited with $status instead of quitting cleanly" >&2
  exit 1
fi
# The 540x960 window fits the screen and opens at its size; a taller one shrinks and says so on
# one line with both sizes.
if grep -q "does not fit" "$work/run.log"; then
  cat "$work/run.log" >&2
  echo "sdl_smoke: the default window was shrunk on a 1280x1080 screen" >&2
  exit 1
fi
mkdir -p "$work/data3"
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -n "$display" -s "-screen 0 1280x1080x24" \
  "$binary" --scene Demo --window 1080x2400 --frames 3 --data-dir "$work/data3" >"$work/fit.log" 2>&1 || true
if ! grep -Eq "a 1080x2400 window does not fit the [0-9]+x[0-9]+ screen: opened at [0-9]+x[0-9]+" "$work/fit.log"; then
  cat "$work/fit.log" >&2
  echo "sdl_smoke: a window too tall for the screen was shrunk without a word" >&2
  exit 1
fi
# A recording from the window, ended as a desktop ends the program: the file has its pictures
# at the asked size and the sound the device played.
if command -v ffprobe >/dev/null 2>&1; then
  mkdir -p "$work/data4"
  status=0
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio4.raw" \
    timeout 60 xvfb-run -a -n "$display" -s "-screen 0 1280x1080x24" bash -c '
    "$1" --scene Demo --script "$2" --data-dir "$3" --record "$4" --record-size 540x960 & pid=$!
    sleep 2.5
    kill -TERM "$pid"
    wait "$pid"' _ "$binary" "$work/input.txt" "$work/data4" "$work/window.mp4" >"$work/record.log" 2>&1 || status=$?
  frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames,width,height \
    -of csv=p=0 "$work/window.mp4" 2>/dev/null || true)
  audio=$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "$work/window.mp4" \
    2>/dev/null || true)
  if [ "$status" -ne 0 ] || [ "${frames%%,*}" != 540 ] || [ "${frames##*,}" -lt 30 ] || [ "$audio" != aac ]; then
    cat "$work/record.log" >&2
    echo "sdl_smoke: the window's recording is wrong (exit $status, video '$frames', audio '$audio')" >&2
    exit 1
  fi
fi
echo "sdl_smoke: passed"
