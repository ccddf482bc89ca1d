#!/usr/bin/env bash
# Builds the Debian package in build/ (cpack -G DEB) and checks it as Debian would:
# - its dependencies are run time packages only (no -dev);
# - lintian reports no errors (the warnings are printed);
# - as root (CI), `apt-get install ./vost_*.deb` from a clean folder installs it; the
#   programs answer --version, the manual page is found, the Python module imports; after
#   `apt-get remove` nothing of it is left under /usr. Without root this part is skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VOST_BUILD_DIR:-$root/build}
[ -f "$build/CPackConfig.cmake" ] || "$root/scripts/build.sh"
cmake --build "$build" --parallel "${VOST_JOBS:-$(nproc)}"
fail() {
    echo "package: $*" >&2
    exit 1
}

cd "$build"
rm -f vost_*.deb
cpack -G DEB >/dev/null
package=$(ls vost_*.deb)
depends=$(dpkg-deb -f "$package" Depends)
echo "package: $package"
echo "depends: $depends"
if grep -q -- '-dev\b' <<<"$depends"; then
    fail "a development package among the dependencies"
fi
for needed in libqt6widgets6 qt6-qpa-plugins python3 python3-numpy; do
    grep -q "\b$needed\b" <<<"$depends" || fail "$needed missing from the dependencies"
done

# lintian: errors fail, warnings are listed. Run as root it needs --allow-root.
lintian_out=$(lintian --allow-root --tag-display-limit 0 "$package" || true)
[ -z "$lintian_out" ] || printf '%s\n' "$lintian_out"
if grep -q '^E: ' <<<"$lintian_out"; then
    fail "lintian reports errors"
fi
echo "package: lintian reports no errors ($(grep -c '^W: ' <<<"$lintian_out" || true) warnings)"

if [ "$(id -u)" -ne 0 ]; then
    echo "package: not root, the installation check is skipped"
    exit 0
fi
if dpkg-query -W -f='${Status}' vost 2>/dev/null | grep -q "install ok installed"; then
    fail "vost is installed already; the check needs a machine without it"
fi

clean=$(mktemp -d)
trap 'rm -rf "$clean"' EXIT
cp "$package" "$clean/"
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300)
(cd "$clean" && "${apt[@]}" install "./$package" >/dev/null) || fail "apt-get install failed"
installed=$(dpkg-query -L vost)
remove() { "${apt[@]}" remove vost >/dev/null; }
# Each check runs on its own: `set -e` does not apply inside the condition of an if.
check() {
    "$@" || { echo "package: the installed package fails: $*" >&2; return 1; }
}
check_installed() {
    cd "$clean"
    check env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/vost --version &&
        check /usr/bin/vost-batch --version &&
        check man -w vost-batch &&
        check man -w vost &&
        check /usr/bin/python3 -c 'import vost' &&
        check test -f /usr/share/doc/vost/README.md &&
        check /usr/bin/vost-batch /usr/share/doc/vost/examples/cantilever.model --steps 1
}
if ! (check_installed >/dev/null); then
    remove
    fail "the installed package does not work"
fi
remove

# Left behind: any file or folder of the package that no other package owns, and compiled
# Python files beside the module.
left=()
while IFS= read -r path; do
    [[ $path == /usr/* ]] || continue
    [ -e "$path" ] || continue
    if [ -d "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then
        continue
    fi
    left+=("$path")
done <<<"$installed"
[ ${#left[@]} -eq 0 ] || fail "left under /usr after apt-get remove: ${left[*]}"
pycache=$(find /usr/lib/python3/dist-packages -path '*/vost/*' 2>/dev/null || true)
[ -z "$pycache" ] || fail "left in the module's folder: $pycache"
echo "package: installed with apt-get, vost and vost-batch answer, removed without a trace"
