# Shared by the scripts: the project root, package installation and the build environment.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs what is missing from packages.txt, through sudo when not root.
install_packages() {
    local wanted missing=()
    wanted=$(grep -v '^[[:space:]]*#' "$root/scripts/packages.txt" | awk 'NF')
    for package in $wanted; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
}

# The build sets ccache's base folder and sloppiness itself (cmake/orvex.cmake).
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"

# configure_and_build PRESET [targets...]
configure_and_build() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    local jobs
    jobs=$(nproc)
    if [ $# -gt 0 ]; then
        cmake --build --preset "$preset" -j "$jobs" --target "$@"
    else
        cmake --build --preset "$preset" -j "$jobs"
    fi
}

# A private home, XDG folders and runtime folder under $1, for programs the scripts start.
private_home() {
    local base=$1
    mkdir -p "$base/home" "$base/runtime" "$base/tmp" "$base/home/.local/share" "$base/home/.config"
    chmod 700 "$base/runtime"
    export HOME="$base/home" XDG_DATA_HOME="$base/home/.local/share" XDG_CONFIG_HOME="$base/home/.config"
    export XDG_CACHE_HOME="$base/home/.cache" XDG_RUNTIME_DIR="$base/runtime" TMPDIR="$base/tmp"
    unset XDG_SESSION_ID DBUS_SESSION_BUS_ADDRESS
}

# Starts a virtual desktop (Xvfb, openbox and a tray) and sets DISPLAY; its processes are listed
# in desktop_pids for stop_desktop. The screen is 1600x1000 unless a size is given.
desktop_pids=()
start_desktop() {
    local size=${1:-1600x1000} fifo display
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    desktop_pids+=($!)
    read -r display <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$display"
    openbox >/dev/null 2>&1 &
    desktop_pids+=($!)
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
    trayer --edge bottom --align right --widthtype pixel --width 100 >/dev/null 2>&1 &
    desktop_pids+=($!)
    xcompmgr -n >/dev/null 2>&1 &
    desktop_pids+=($!)
    sleep 0.5
}

stop_desktop() {
    local pid
    for pid in "${desktop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${desktop_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    desktop_pids=()
}
