#!/usr/bin/env bash
# Times the program's start-up beside the bare Win32 program under Wine
# (bench/startup_bench: 2 ms polls, the median of STARTS starts each, taken
# in turns), optionally beside an earlier build of the program as well.
#   bench/startup.sh [WIN64_BUILD_DIR [STARTS [EARLIER_TESSARO_EXE]]]
# The build folder (default build/win64) must hold app/tessaro.exe,
# bench/bare_window.exe and bench/startup_bench.exe (cmake --build ...
# --target startup_bench). Wine runs in the build's prefix with German
# settings, on $DISPLAY or a private Xvfb screen (tools/wine-run.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/win64}" && pwd)
starts=${2:-21}
winpath() { printf 'Z:%s' "${1//\//\\}"; }

args=("$(winpath "$build/app/tessaro.exe")" "$(winpath "$build/bench/bare_window.exe")" "$starts")
if [ -n "${3:-}" ]; then
    args+=("$(winpath "$(cd "$(dirname "$3")" && pwd)/$(basename "$3")")")
fi
exec "$root/tools/wine-run.sh" --prefix "$build/wineprefix" "$build/bench/startup_bench.exe" "${args[@]}"
