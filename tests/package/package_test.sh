#!/usr/bin/env bash
# Makes the Debian package of the build, unpacks it with `dpkg-deb -x` into
# a scratch root and checks:
#   - the file name vantor_<version>_<arch>.deb and the control fields
#     (dependencies of the linked libraries, the fonts, the sound font);
#   - the tree: program folder, launcher, desktop entry, file types, icon,
#     the user's guide with its pictures; no desktop caches of its own;
#   - the unpacked program starts offscreen and opens a project.
# A package already made (VANTOR_DEB) is taken as it is.
# Exit 77 (skipped) where dpkg's tools are missing.
set -euo pipefail

build=$1
data=$2
readonly START_SECONDS=60

. "$(dirname "$0")/../shell-test.sh"
need_tools dpkg dpkg-deb dpkg-shlibdeps cpack
[ -x "$build/vantor/vantor" ] || skip "the program is not built"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---- the package ---------------------------------------------------------
deb=${VANTOR_DEB:-}
if [ -z "$deb" ]; then
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/out/vantor_*.deb 2>/dev/null | head -n 1)
  [ -n "$deb" ] || { cat "$work/cpack.log"; fail "cpack made no vantor_*.deb"; }
fi
arch=$(dpkg --print-architecture)
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "vantor_${version}_${arch}.deb" ] || fail "file name $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = vantor ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "architecture"
echo "ok: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for need in 'libqt6widgets6' 'libqt6multimedia6' 'libfluidsynth3' 'libmpg123-0' 'libavcodec' 'libc6' \
            'fonts-ipafont-gothic' 'fonts-ipafont-mincho' 'fonts-liberation2' \
            'timgm6mb-soundfont | fluid-soundfont-gm'; do
  case ", $depends," in
    *"$need"*) ;;
    *) fail "Depends lacks $need: $depends" ;;
  esac
done
echo "ok: Depends: $depends"

# ---- the tree ------------------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/vantor usr/lib/vantor/vantor usr/lib/vantor/load/load.swf usr/lib/vantor/version/version.swf \
         usr/lib/vantor/icons/commandicons.bmp usr/lib/vantor/keyword/default/keyword1.txt \
         usr/lib/vantor/shortcut/default/shortCutKey.ini usr/lib/vantor/help/index.html \
         usr/lib/vantor/help/images/frmMain.png \
         usr/share/applications/vantor.desktop usr/share/mime/packages/vantor.xml \
         usr/share/icons/hicolor/scalable/apps/vantor.svg; do
  [ -e "$root/$f" ] || fail "missing $f"
done
[ -L "$root/usr/bin/vantor" ] || fail "usr/bin/vantor is not a link"
[ "$(readlink "$root/usr/bin/vantor")" = ../lib/vantor/vantor ] || fail "usr/bin/vantor leads to $(readlink "$root/usr/bin/vantor")"
[ -x "$root/usr/lib/vantor/vantor" ] || fail "the program is not executable"
[ ! -e "$root/usr/lib/vantor/desktop" ] || fail "the desktop files are in the program folder"
[ ! -e "$root/usr/share/mime/mime.cache" ] || fail "the package carries the desktop's file type cache"
[ ! -e "$root/usr/share/applications/mimeinfo.cache" ] || fail "the package carries the desktop's program cache"
# Every picture the guide shows is in the package.
for page in "$root"/usr/lib/vantor/help/*.html; do
  for img in $(grep -o 'src="[^"]*"' "$page" | sed 's/^src="//; s/"$//'); do
    [ -f "$root/usr/lib/vantor/help/$img" ] || fail "$(basename "$page") shows $img, which is not in the package"
  done
done
# Owned by root, as dpkg installs them.
owner=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[ "$owner" = root/root ] || fail "files owned by $owner"
echo "ok: tree"

# ---- the unpacked program ------------------------------------------------
mkdir -p "$work/home" "$work/config" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
cp "$data/project/small.vpj" "$work/first.vpj"
set +e
HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime \
  QT_QPA_PLATFORM=offscreen timeout "$START_SECONDS" "$root/usr/bin/vantor" --check "$work/first.vpj" \
  >"$work/start.out" 2>"$work/start.err"
rc=$?
set -e
[ "$rc" -eq 0 ] || { cat "$work/start.out" "$work/start.err"; fail "the unpacked program ended with $rc"; }
grep -qF "first.vpj" "$work/start.out" || { cat "$work/start.out" "$work/start.err"; fail "the window does not name the project"; }
echo "ok: the unpacked program started and opened first.vpj: $(tail -n 1 "$work/start.out")"
echo "PASS"
