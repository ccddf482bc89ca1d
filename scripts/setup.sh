#!/usr/bin/env bash
# Installs the Debian packages that VOST needs to build, test and run, but only those that
# are missing. Safe to run again; works as root and through sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev
    clang libclang-rt-14-dev
    qt6-qpa-plugins
    xvfb xauth fonts-noto-cjk fonts-dejavu-core
    qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
    pybind11-dev python3-dev python3-numpy python3-pytest python3-distributed
    python3-pandas python3-matplotlib mypy jupyter-nbconvert python3-ipykernel
    python3-vtk9 python3-ezdxf python3-shapely gdal-bin librsvg2-bin librecad
    desktop-file-utils shared-mime-info dpkg-dev file
    lintian help2man man-db
    libsuitesparse-dev libopenblas-dev libhypre-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: every package is installed"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
