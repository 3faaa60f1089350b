#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks it as the
# desktop sees it:
#   - the layout: program folder, launcher, desktop entry, types, icon;
#   - the desktop entry with desktop-file-validate;
#   - the project file types with shared-mime-info's database and xdg-mime
#     (names, the "VPJZ" magic in either case, the default program);
#   - the launcher started as a file manager starts it (gio launch with the
#     desktop entry) under a private Xvfb: its window names the project;
#   - a second start hands its project to that window and says so on
#     standard error, and the window then names the second project.
# Exit 77 (skipped) where a tool is missing.
set -euo pipefail

build=$1
data=$2
readonly WAIT_SECONDS=40

. "$(dirname "$0")/../shell-test.sh"
need_tools cmake desktop-file-validate update-mime-database xdg-mime gio python3

work=$(mktemp -d)
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT


prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }
echo "ok: installed into a temporary prefix"

# ---- layout ----------------------------------------------------------------
for f in bin/vantor lib/vantor/vantor lib/vantor/load/load.swf lib/vantor/version/version.swf \
         lib/vantor/icons/commandicons.bmp lib/vantor/keyword/default/keyword1.txt \
         lib/vantor/help/index.html lib/vantor/help/style.css lib/vantor/help/images/frmMain.png \
         share/applications/vantor.desktop share/mime/packages/vantor.xml \
         share/icons/hicolor/scalable/apps/vantor.svg; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/vantor" ] || fail "bin/vantor is not executable"
[ "$(readlink -f "$prefix/bin/vantor")" = "$(readlink -f "$prefix/lib/vantor/vantor")" ] \
  || fail "bin/vantor does not lead to the program folder's executable"
[ ! -e "$prefix/lib/vantor/desktop" ] || fail "the desktop files are copied into the program folder"
echo "ok: layout"

# ---- desktop entry ---------------------------------------------------------
entry=$prefix/share/applications/vantor.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx 'Exec=vantor %f' "$entry" || fail "Exec line"
grep -qx 'Icon=vantor' "$entry" || fail "Icon line"
grep -q '^MimeType=.*application/x-vantor-project;' "$entry" || fail "MimeType: project"
grep -q '^MimeType=.*application/x-vantor-project-compressed;' "$entry" || fail "MimeType: compressed project"
echo "ok: desktop entry"

# ---- file types ------------------------------------------------------------
files=$work/files
mkdir -p "$files" "$work/data-home"
cp "$data/project/small.vpj" "$files/plain.vpj"
python3 - "$data/project/small.vpj" "$files/packed.vpjz" <<'PY'
import struct, sys, zlib
table = open(sys.argv[1], 'rb').read()
open(sys.argv[2], 'wb').write(b'VPJZ' + struct.pack('<I', len(table)) + zlib.compress(table))
PY
cp "$files/packed.vpjz" "$files/packed-no-extension"
cp "$data/effect/loop/spin.vpjz" "$files/lower-case-header"   # "vpjz": read in any case
export XDG_DATA_HOME=$work/data-home
export XDG_DATA_DIRS=$prefix/share:/usr/share
export XDG_CURRENT_DESKTOP=GNOME   # xdg-mime asks gio, which reads shared-mime-info
[ -f "$prefix/share/mime/mime.cache" ] || update-mime-database "$prefix/share/mime"

expect_type() {
  local got
  got=$(xdg-mime query filetype "$1")
  [ "$got" = "$2" ] || fail "$(basename "$1"): type $got, expected $2"
}
expect_type "$files/plain.vpj" application/x-vantor-project
expect_type "$files/packed.vpjz" application/x-vantor-project-compressed
expect_type "$files/packed-no-extension" application/x-vantor-project-compressed
expect_type "$files/lower-case-header" application/x-vantor-project-compressed
for type in application/x-vantor-project application/x-vantor-project-compressed; do
  got=$(xdg-mime query default "$type")
  [ "$got" = vantor.desktop ] || fail "default program of $type: '$got'"
done
echo "ok: file types"

# ---- the installed program under Xvfb ---------------------------------------
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed (the files are checked)"
command -v xwininfo >/dev/null || skip "xwininfo is not installed (the files are checked)"
command -v xprop >/dev/null || skip "xprop is not installed (the files are checked)"

mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
cat >"$work/in-x.sh" <<'INX'
#!/usr/bin/env bash
# Runs inside xvfb-run: starts the program as the file manager does, then a
# second start, and watches the window's title.
set -euo pipefail
work=$1; prefix=$2; wait_seconds=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

# The top-level window whose name shows this project path; its id.
window_naming() {
  xwininfo -root -tree 2>/dev/null | grep -F "[$1]" | awk '{print $1}' | head -n 1
}
wait_for_window() {
  local deadline=$((SECONDS + wait_seconds)) id=""
  while [ $SECONDS -lt $deadline ]; do
    id=$(window_naming "$1")
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.2
  done
  return 1
}

gio launch "$prefix/share/applications/vantor.desktop" "$work/files/plain.vpj" \
  >"$work/first.out" 2>"$work/first.err" || fail "gio launch: $(cat "$work/first.err")"
id=$(wait_for_window "$work/files/plain.vpj") || {
  xwininfo -root -tree >&2 || true; cat "$work/first.err" >&2; fail "no window names plain.vpj"; }
pid=$(xprop -id "$id" _NET_WM_PID | awk '{print $NF}')
echo "$pid" >"$work/app.pid"
echo "ok: started from the desktop entry, the window names plain.vpj"

# A second start hands its project over and ends.
(cd "$work/files" && timeout "$wait_seconds" vantor packed.vpjz) 2>"$work/second.err" \
  || fail "second start: $(cat "$work/second.err")"
grep -qxF "vantor: $work/files/packed.vpjz を起動中のウィンドウに渡しました。" "$work/second.err" \
  || fail "second start said: $(cat "$work/second.err")"
wait_for_window "$work/files/packed.vpjz" >/dev/null || {
  xwininfo -root -tree >&2 || true; fail "the running window did not open packed.vpjz"; }
echo "ok: a second start handed packed.vpjz to the window and said so"
kill "$pid" 2>/dev/null || true
INX
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export PATH=$prefix/bin:$PATH QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR
xvfb-run -a bash "$work/in-x.sh" "$work" "$prefix" "$WAIT_SECONDS" || {
  [ -f "$work/app.pid" ] && app_pid=$(cat "$work/app.pid"); fail "under Xvfb"; }
echo "PASS"
