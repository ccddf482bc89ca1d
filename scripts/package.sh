#!/usr/bin/env bash
# Builds the Debian package in build/ (cpack -G DEB) and checks it: its dependencies are run
# time packages only (no -dev), and unpacked into a clean folder its vost-batch runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VOST_BUILD_DIR:-$root/build}
[ -f "$build/CPackConfig.cmake" ] || "$root/scripts/build.sh"
cmake --build "$build" --parallel "${VOST_JOBS:-$(nproc)}"

cd "$build"
rm -f vost_*.deb
cpack -G DEB >/dev/null
package=$(ls vost_*.deb)
depends=$(dpkg-deb -f "$package" Depends)
echo "package: $package"
echo "depends: $depends"
if grep -q -- '-dev\b' <<<"$depends"; then
    echo "package: a development package among the dependencies" >&2
    exit 1
fi
for needed in libqt6widgets6 qt6-qpa-plugins; do
    grep -q "$needed" <<<"$depends" || { echo "package: $needed missing" >&2; exit 1; }
done

clean=$(mktemp -d)
trap 'rm -rf "$clean"' EXIT
dpkg-deb -x "$package" "$clean"
for file in usr/bin/vost usr/bin/vost-batch usr/share/applications/vost.desktop \
    usr/share/icons/hicolor/scalable/apps/vost.svg usr/share/mime/packages/vost.xml; do
    [ -e "$clean/$file" ] || { echo "package: $file missing" >&2; exit 1; }
done
(cd "$clean" && ./usr/bin/vost-batch "$root/examples/cantilever.model" --steps 1 >/dev/null)
echo "package: unpacked into a clean folder, vost-batch runs"
