# Shared by scripts/run and scripts/test: system packages, the build, a program's screenshot.
# NERROW_JOBS sets how many compile jobs run at once (default: every core); NERROW_TEST_JOBS how
# many tests (default: four per compile job, at most 16). The end-to-end and screen tests spend
# most of their time waiting for windows and in deliberate idle pauses, so more tests than cores
# keep the cores busy.
# shellcheck shell=bash

set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${NERROW_JOBS:-$(nproc 2>/dev/null || echo 2)}"
TEST_JOBS="${NERROW_TEST_JOBS:-$((JOBS * 4 > 16 ? 16 : JOBS * 4))}"

export CCACHE_SLOPPINESS=time_macros
export CCACHE_BASEDIR="$ROOT"

# Everything the build, the application and the tests need on Debian 12.
PACKAGES=(
    build-essential cmake ccache pkg-config clang-format git
    juce-modules-source libcurl4-openssl-dev libexpat1-dev zlib1g-dev ca-certificates
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core libfontconfig-dev
    xvfb xauth xdotool imagemagick openbox x11-utils libx11-dev libxtst-dev libxdamage-dev zenity
    python3 openssl
    clang libclang-rt-14-dev
    util-linux procps
)

die() {
    echo "error: $*" >&2
    exit 1
}

ensure_packages() {
    command -v dpkg-query >/dev/null || die "this needs a Debian system (dpkg-query not found)"

    local missing=()
    local package
    for package in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done

    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi

    echo "Installing system packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || die "missing packages (${missing[*]}); run as root or install sudo"
        sudo=(sudo)
    fi
    command -v apt-get >/dev/null || die "apt-get not found; install by hand: ${missing[*]}"

    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q || die "apt-get update failed"
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" \
        || die "could not install: ${missing[*]}"
}

# build <preset> [target...]: configures one of the configurations in CMakePresets.json and
# builds all of it, or only the targets named and what they need (cmake finds presets in the
# current folder, hence the subshell).
build() (
    local preset="$1" target targets=()
    shift
    for target in "$@"; do
        targets+=(--target "$target")
    done
    cd "$ROOT"
    cmake --preset "$preset" >/dev/null || die "cmake could not configure the $preset preset"
    cmake --build --preset "$preset" -j "$JOBS" "${targets[@]}" ||
        die "the build of the $preset preset failed"
)

# The build folder of a preset, as CMakePresets.json names it.
build_folder() {
    case "$1" in
        default | ci) echo build ;;
        *) echo "build-$1" ;;
    esac
}

# screenshot_window <program> <picture>: on the current display, under a window manager, starts
# the program, saves a picture of its window (found by its process, whatever its title; the whole
# screen when none shows within 30 s) and makes the program quit. A failed picture is reported
# and does not stop the script.
screenshot_window() {
    local program="$1" picture="$2" app window=""
    openbox >/dev/null 2>&1 &
    "$program" &
    app=$!
    for _ in $(seq 150); do
        window="$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1)" || true
        [ -n "$window" ] && break
        sleep 0.2
    done
    sleep 1
    if [ -n "$window" ]; then
        import -frame -window "$window" "$picture" || true
    else
        echo "No window showed; the screenshot is of the whole screen."
        import -window root "$picture" || true
    fi
    # A termination signal makes the application quit as from its close button.
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}

# Keeps every core busy with one shell loop per core, as a loaded machine would be, until
# stop_busy_loops; callers set a trap on EXIT that calls it, so that no loop outlives them.
BUSY_PIDS=()
start_busy_loops() {
    local core
    for core in $(seq "$(nproc 2>/dev/null || echo 2)"); do
        (while :; do :; done) &
        BUSY_PIDS+=("$!")
    done
}

stop_busy_loops() {
    local pid
    for pid in "${BUSY_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${BUSY_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    BUSY_PIDS=()
}
