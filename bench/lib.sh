# Shared by the bench scripts that start programs on a display of their own:
# a work folder, the processes started, both gone at the end; a private
# Xvfb display with the environment each measured program gets.
#
# Usage in a script:
#   source "$(dirname "$0")/../lib.sh"
#   bench_display            # DISPLAY and the rest exported
#   work="$bench_work"       # files of the script's own, removed at the end
#   bench_pids+=("$pid")     # killed at the end

bench_work="$(mktemp -d)"
bench_pids=()
bench_cleanup()
{
    local pid
    for pid in "${bench_pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$bench_work"
}
trap bench_cleanup EXIT

# Starts Xvfb on a free display number and waits until it answers; exports
# DISPLAY, SDL's dummy audio driver and configuration and runtime folders
# inside the work folder (never the user's own), and lets Qt choose X.
# -noreset: the server would otherwise reset when its last client leaves and
# refuse connections for a moment.
bench_display()
{
    local number
    mkfifo "$bench_work/displayfd"
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp \
        3>"$bench_work/displayfd" >/dev/null 2>&1 &
    bench_pids+=($!)
    read -r -t 20 number <"$bench_work/displayfd"
    export DISPLAY=":$number" SDL_AUDIODRIVER=dummy
    export XDG_CONFIG_HOME="$bench_work/config" XDG_RUNTIME_DIR="$bench_work/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.05
    done
    bench_session_bus
}

# A session bus of the scripts' own, as a desktop has one, that starts no
# service by itself (the end-to-end tests' session_bus.conf): without an
# address the first library to ask would have dbus-launch start a bus that
# outlives the script.
bench_session_bus()
{
    local socket="$bench_work/session_bus"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$socket"
    command -v dbus-daemon >/dev/null || return 0
    dbus-daemon --config-file="$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/session_bus.conf" \
        --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >/dev/null 2>&1 &
    bench_pids+=($!)
    for _ in $(seq 250); do
        [ -S "$socket" ] && break
        sleep 0.02
    done
}
