#!/usr/bin/env bash
# The installed program, as a user would meet it. The desktop entry and the
# AppStream data validate without a remark. `cmake --install` into a
# temporary prefix, made read-only, runs as an ordinary user (made here, with
# a home folder whose path holds a blank and Chinese characters): a level
# chosen through the real menu comes back after a restart, the user's
# settings file holds the eight CR LF lines, a run lands in the user's
# history in ~/.local/share/Kelvane, and nothing below the prefix changed. Then the Debian package: lintian reports nothing, apt-get installs
# it, the desktop entry's command starts the program from the PATH as that
# user, the entry and the icons are where a desktop looks, and apt-get purge
# leaves none of its files behind. Needs root (as CI runs); skipped otherwise.
if [ "$(id -u)" != 0 ]; then
    echo "[test_install] skipped: making a user and installing a package need root" >&2
    exit 77 # SKIP_RETURN_CODE in tests/CMakeLists.txt
fi
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys.sh"
source "$(dirname "$0")/drive.sh"

BUILD="$(dirname "$(dirname "$E2E_EXE")")"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
APP_ID=org.kelvane.kelvane
USER_NAME="kelvane-t$$"
PREFIX="$E2E_WORK/安装 prefix"
USER_HOME="$E2E_WORK/用户 家/$USER_NAME"
USER_SETTINGS="$USER_HOME/.config/Kelvane/数据库/Kelvane"
ICON_SIZES=(16 22 24 32 48 64 128 256)
PACKAGE_INSTALLED=0

install_cleanup()
{
    if [ "$PACKAGE_INSTALLED" = 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kelvane >/dev/null 2>&1 || true
    fi
    # The program first, so that userdel finds no process of the user.
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    userdel "$USER_NAME" 2>/dev/null || true
    chmod -R u+w "$E2E_WORK" 2>/dev/null || true
    e2e_cleanup
}
trap install_cleanup EXIT

# The user and its home; the work folder becomes readable to it, and the
# commands run as the user start there (the checkout may be closed to it).
chmod 755 "$E2E_WORK"
cd "$E2E_WORK"
mkdir -p "$(dirname "$USER_HOME")"
useradd -M -d "$USER_HOME" -s /usr/sbin/nologin "$USER_NAME" || fail "useradd"
mkdir -m 700 "$USER_HOME"
chown "$USER_NAME:" "$USER_HOME"
USER_ID="$(id -u "$USER_NAME")"
USER_RUNTIME="$E2E_WORK/runtime-$USER_ID"
mkdir -m 700 "$USER_RUNTIME"
chown "$USER_NAME:" "$USER_RUNTIME"

# Runs a command as the user with the user's own surroundings: no
# XDG_CONFIG_HOME nor XDG_DATA_HOME, so the program uses ~/.config and
# ~/.local/share. setpriv and env replace themselves with the command, so
# E2E_PID is the program's own process.
AS_USER=(setpriv --reuid="$USER_ID" --regid="$(id -g "$USER_NAME")" --init-groups
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$USER_HOME" USER="$USER_NAME" LOGNAME="$USER_NAME"
    XDG_RUNTIME_DIR="$USER_RUNTIME" PATH="$E2E_WORK/bin:/usr/local/bin:/usr/bin:/bin")

# The desktop's opener, replaced by one that notes what it is given.
OPENED="$USER_HOME/opened.txt"
mkdir -p "$E2E_WORK/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$OPENED" >"$E2E_WORK/bin/xdg-open"
chmod 755 "$E2E_WORK/bin" "$E2E_WORK/bin/xdg-open"

# Every file and folder below $1 with type, size, mode and time.
listing() { find "$1" -printf '%P %y %s %m %T@\n' | sort; }

# The level value of the panel (Label3(0)), cropped from a fresh screenshot.
level_crop()
{
    local shot="$E2E_WORK/$1.png"
    e2e_shot "$shot"
    read -r ox oy < <(e2e_origin)
    convert "$shot" -crop "61x17+$((ox + 120))+$((oy + 144))" +repage "$E2E_WORK/$1-level.png"
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

wait_file()
{
    for _ in $(seq 60); do
        [ "$(settings_lines "$1")" = "$2" ] && return 0
        sleep 0.05
    done
    fail "$1 reads '$(settings_lines "$1")', expected '$2'"
}

choose_level_7()
{
    e2e_bar_menu 75 # Options, then 练习级别(&J)
    xdotool key j
    e2e_await_menus 2
    for _ in 1 2 3 4 5 6; do
        xdotool key Down
    done
    xdotool key Return
    e2e_await_menus 0
}

DEFAULTS=" 0| 1| 2| 4|-1|-1|0|0"
LEVEL_7=" 0| 1| 6| 4|-1|-1|0|0"
LEVEL_7_BYTES=$' 0\r\n 1\r\n 6\r\n 4\r\n-1\r\n-1\r\n0\r\n0\r\n'

e2e_log "the desktop entry and the AppStream data"
got="$(desktop-file-validate "$ROOT/dist/linux/$APP_ID.desktop" 2>&1)" || fail "desktop-file-validate: $got"
[ -z "$got" ] || fail "desktop-file-validate: $got"
got="$(appstreamcli validate --no-net --pedantic "$ROOT/dist/linux/$APP_ID.metainfo.xml" 2>&1)" ||
    fail "appstreamcli: $got"
# Summaries a software centre shows whole: 35 characters at most.
python3 - "$ROOT/dist/linux/$APP_ID.metainfo.xml" <<'PYTHON' || fail "a summary is longer than 35 characters"
import sys, xml.etree.ElementTree as tree
sys.exit(any(len(summary.text) > 35 for summary in tree.parse(sys.argv[1]).iter("summary")))
PYTHON
# Only the two remarks docs/packaging.md explains: the developer element,
# newer than this appstreamcli, and the keyboard as a required control.
remarks="$(grep -E '^[EWIP]:' <<<"$got" | sed -E 's/^([EWIP]): [^ ]+:[0-9]+: /\1 /' | sort | paste -sd '|')"
[ "$remarks" = "I relation-control-in-requires|I unknown-tag developer" ] || fail "appstreamcli: $got"

e2e_log "an installed tree, read-only, as an ordinary user"
# Installed under one name and moved: the program finds its data from its
# own folder, not from the prefix it was installed for.
cmake --install "$BUILD" --prefix "$E2E_WORK/staging" >/dev/null || fail "cmake --install"
mv "$E2E_WORK/staging" "$PREFIX"
[ -x "$PREFIX/bin/kelvane" ] || fail "no bin/kelvane below the prefix"
chmod -R a-w "$PREFIX"
before="$(listing "$PREFIX")"
E2E_PROGRAM="$PREFIX/bin/kelvane"

e2e_start "${AS_USER[@]}"
wait_file "$USER_SETTINGS" "$DEFAULTS" # the first start writes the defaults
level_crop first
choose_level_7
wait_file "$USER_SETTINGS" "$LEVEL_7"
level_crop chosen
[ "$(differing "$E2E_WORK/first-level.png" "$E2E_WORK/chosen-level.png")" != 0 ] ||
    fail "the panel did not change with the level"
# The window icon carries every size of the icon theme.
# (Width, height, then the pixels, for each size; the format keeps xprop from
# drawing them.)
icon_sizes="$(xprop -id "$WID" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON |
    sed 's/^[^=]*=//' | tr -d ',' | awk '{
        for (i = 1; i <= NF; i += 2 + $i * $(i + 1)) printf "%s ", $i }')"
[ "$icon_sizes" = "${ICON_SIZES[*]} " ] || fail "window icon sizes: '$icon_sizes'"
exit_program

e2e_start "${AS_USER[@]}"
level_crop restarted
[ "$(differing "$E2E_WORK/chosen-level.png" "$E2E_WORK/restarted-level.png")" = 0 ] ||
    fail "level 7 did not come back after the restart"
# The feature description comes from the moved tree's data folder.
help_item n
for _ in $(seq 100); do
    [ -s "$OPENED" ] && break
    sleep 0.05
done
url="$(tail -n 1 "$OPENED" 2>/dev/null || true)"
[ "$(printf '%b' "${url//%/\\x}")" = "file://$PREFIX/share/kelvane/《Kelvane》功能介绍.txt" ] ||
    fail "the feature description opened as '$url'"
# A run ended by Exit: its history is the user's, in the user's data folder.
start_run
await_target
xdotool key "$(key_name "$LIT")"
exit_program
USER_HISTORY="$USER_HOME/.local/share/Kelvane/history.sqlite"
[ -f "$USER_HISTORY" ] || fail "no history in ~/.local/share/Kelvane: $(find "$USER_HOME" -name 'history*')"
[ "$(stat -c %U "$USER_HISTORY")" = "$USER_NAME" ] || fail "the history is not the user's"
[ "$("${AS_USER[@]}" sqlite3 -readonly "$USER_HISTORY" 'SELECT COUNT(*) FROM runs')" = 1 ] ||
    fail "the history holds $("${AS_USER[@]}" sqlite3 -readonly "$USER_HISTORY" 'SELECT COUNT(*) FROM runs') runs"
cmp -s "$USER_SETTINGS" <(printf '%s' "$LEVEL_7_BYTES") ||
    fail "the settings file: $(od -An -c "$USER_SETTINGS")"
[ "$(stat -c %U "$USER_SETTINGS")" = "$USER_NAME" ] || fail "the settings file is not the user's"
[ "$(listing "$PREFIX")" = "$before" ] ||
    fail "below the prefix: $(diff <(echo "$before") <(listing "$PREFIX"))"

e2e_log "the Debian package"
if dpkg-query -W -f='${Status}' kelvane 2>/dev/null | grep -q "install ok installed"; then
    e2e_log "kelvane is installed on this machine: the package steps are left out"
    e2e_done
    exit 0
fi
# Built twice, in two trees, as a distribution rebuilds it: the same bytes.
debs=()
for tree in 1 2; do
    deb="$(KELVANE_BUILD_DIR="$E2E_WORK/package-$tree" "$ROOT/scripts/package" \
        2>"$E2E_WORK/package-$tree.log")" || fail "scripts/package: $(tail -n 5 "$E2E_WORK/package-$tree.log")"
    debs+=("$deb")
done
cmp "${debs[0]}" "${debs[1]}" || fail "two builds of one commit differ"
cp "${debs[0]}" "$E2E_WORK/"
deb="$E2E_WORK/$(basename "${debs[0]}")"
chmod 644 "$deb"
got="$("${AS_USER[@]}" lintian --info --pedantic "$deb" 2>&1)" || fail "lintian: $got"
[ -z "$got" ] || fail "lintian: $got"
# The sound module is stripped as the executable is.
dpkg-deb -x "$deb" "$E2E_WORK/unpacked"
for object in "$E2E_WORK/unpacked/usr/bin/kelvane" "$E2E_WORK"/unpacked/usr/lib/*/kelvane/*.so; do
    sections="$(readelf -SW "$object")" || fail "readelf $object"
    ! grep -qE '\.(comment|symtab|debug_[a-z]+) ' <<<"$sections" || fail "$object is not stripped"
done
# What the program cannot run without is all it depends on: the faces it
# draws with are its own (字体), and the Qt texts its dialogs show are
# built in; the installed CJK faces and Qt's translations are recommended,
# and so is the data of the Chinese drills, which say what to install.
depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
! grep -qE 'fonts-|translations|rime-data|fortunes' <<<"$depends" || fail "Depends: $depends"
[ "$recommends" = "qt6-translations-l10n, fonts-noto-cjk | fonts-arphic-uming, rime-data-wubi, fortunes-zh" ] ||
    fail "Recommends: $recommends"

PACKAGE_INSTALLED=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" \
    >"$E2E_WORK/apt.log" 2>&1 || fail "apt-get install: $(tail -n 5 "$E2E_WORK/apt.log")"
desktop="/usr/share/applications/$APP_ID.desktop"
[ -f "$desktop" ] || fail "no desktop entry in /usr/share/applications"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$APP_ID" ] || fail "the entry names another icon"
for size in "${ICON_SIZES[@]}"; do
    [ -f "/usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png" ] || fail "no $size px icon"
done
[ -f "/usr/share/icons/hicolor/scalable/apps/$APP_ID.svg" ] || fail "no scalable icon"
[ -f "/usr/share/metainfo/$APP_ID.metainfo.xml" ] || fail "no AppStream data"
[ "$("${AS_USER[@]}" sh -c 'command -v kelvane')" = /usr/bin/kelvane ] || fail "kelvane is not on the PATH"

# The menu's command, as the desktop runs it: Exec holds the program alone.
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[ "$exec_line" = kelvane ] || fail "Exec=$exec_line"
E2E_PROGRAM="$exec_line"
cp -p "$USER_SETTINGS" "$E2E_WORK/settings-before"
e2e_start "${AS_USER[@]}"
level_crop package
[ "$(differing "$E2E_WORK/chosen-level.png" "$E2E_WORK/package-level.png")" = 0 ] ||
    fail "the package's program did not find the user's level 7"
shoot_menu_and_dialog "$E2E_WORK/installed" "$USER_SETTINGS"
steady_shot "$E2E_WORK/installed-window.png"
grep -q '/qtbase_zh_CN\.qm$' "/proc/$E2E_PID/maps" || fail "Qt's Chinese translation is not in use"
exit_program

e2e_log "the package's Depends alone: the recommended packages' faces and translations hidden"
# In a mount namespace of its own, the folders holding the recommended
# packages' faces and translations are empty, and so is the system's font
# cache; the program, started from the same settings, draws the same pixels.
hidden=(/var/cache/fontconfig)
for package in $(tr ',|' '  ' <<<"$recommends"); do
    while IFS= read -r folder; do
        hidden+=("$folder")
    done < <(dpkg -L "$package" 2>/dev/null | grep -E '\.(ttc|otf|ttf|qm)$' | xargs -r -n 1 dirname | sort -u)
done
[ ${#hidden[@]} -ge 3 ] || fail "the recommended packages' folders were not found: ${hidden[*]}"
printf '#!/bin/sh\nwhile [ "$1" != -- ]; do mount -t tmpfs -o ro none "$1" || exit 1; shift; done\nshift\nexec "$@"\n' \
    >"$E2E_WORK/bin/hide"
chmod 755 "$E2E_WORK/bin/hide"
cp -p "$E2E_WORK/settings-before" "$USER_SETTINGS"
e2e_start unshare -m "$E2E_WORK/bin/hide" "${hidden[@]}" -- "${AS_USER[@]}" \
    XDG_CACHE_HOME="$USER_HOME/.cache-depends-only"
shoot_menu_and_dialog "$E2E_WORK/depends-only" "$USER_SETTINGS"
steady_shot "$E2E_WORK/depends-only-window.png"
! grep -q '/qtbase_zh_CN\.qm$' "/proc/$E2E_PID/maps" || fail "Qt's translations were not hidden"
for shot in window menu dialog; do
    got="$(differing "$E2E_WORK/installed-$shot.png" "$E2E_WORK/depends-only-$shot.png")"
    [ "$got" = 0 ] || fail "with the Depends alone the $shot differs in $got pixels"
done
exit_program

files="$(dpkg -L kelvane)"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kelvane >>"$E2E_WORK/apt.log" 2>&1 ||
    fail "apt-get purge: $(tail -n 5 "$E2E_WORK/apt.log")"
PACKAGE_INSTALLED=0
! dpkg-query -W -f='${Status}' kelvane 2>/dev/null | grep -q installed || fail "still installed"
left=""
while IFS= read -r path; do
    [ -e "$path" ] && [ ! -d "$path" ] && left+="$path "
done <<<"$files"
[ -z "$left" ] || fail "left behind by the purge: $left"
[ ! -e /usr/share/kelvane ] || fail "/usr/share/kelvane is left behind"
e2e_done
