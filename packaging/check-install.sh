#!/usr/bin/env bash
# Installs the build into a fresh DESTDIR under /usr and checks what landed there: the
# programs, the desktop entry (desktop-file-validate), the icon (it must render), the MIME
# type (update-mime-database must accept it and map "*.model" to it), the documentation,
# the manual pages, nothing a developer package would carry, and an installed vost-batch
# that runs on an example.
# Usage: check-install.sh BUILD_DIR EXAMPLE_MODEL PROGRAM...
set -euo pipefail
build=$1
example=$2
shift 2
programs=("$@")

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "check-install: $*" >&2
    exit 1
}

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"

for program in "${programs[@]}"; do
    [ -x "$root/bin/$program" ] || fail "bin/$program missing or not executable"
done
desktop="$root/share/applications/vost.desktop"
icon="$root/share/icons/hicolor/scalable/apps/vost.svg"
mime="$root/share/mime/packages/vost.xml"
for file in "$desktop" "$icon" "$mime"; do
    [ -f "$file" ] || fail "${file#"$stage"} missing"
done

doc="$root/share/doc/vost"
for file in "$doc/README.md" "$doc/copyright" "$doc/changelog.Debian.gz" \
    "$doc/examples/cantilever.model"; do
    [ -f "$file" ] || fail "${file#"$stage"} missing"
done
for program in "${programs[@]}"; do
    page="$root/share/man/man1/$program.1.gz"
    [ -f "$page" ] || fail "${page#"$stage"} missing"
    zcat "$page" | grep -q '^\.SH DESCRIPTION' || fail "${page#"$stage"} has no description"
done

desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx 'MimeType=application/x-vost-model;' "$desktop" || fail "the entry lacks the model type"
rsvg-convert -w 48 -h 48 "$icon" -o "$stage/icon.png" || fail "the icon does not render"
update-mime-database "$root/share/mime" || fail "update-mime-database refused the type"
grep -qx 'application/x-vost-model:\*\.model' "$root/share/mime/globs" ||
    fail "*.model is not mapped to application/x-vost-model"

leftovers=$(find "$root" \( -name '*.a' -o -name '*.h' -o -name '*.cmake' -o -name '*.pc' \) -print)
[ -z "$leftovers" ] || fail "development files installed: $leftovers"

if [[ " ${programs[*]} " == *" vost-batch "* ]]; then
    (cd "$stage" && "$root/bin/vost-batch" "$example" --steps 1 >/dev/null) ||
        fail "the installed vost-batch did not run"
fi
module=$(find "$root/lib" -path '*/dist-packages/vost/_core*.so' -print -quit 2>/dev/null || true)
if [ -n "$module" ]; then
    site=$(dirname "$(dirname "$module")")
    /usr/bin/python3 -c 'import sys; sys.exit(sys.argv[1] not in sys.path)' \
        "${site#"$stage"}" || fail "${site#"$stage"} is not on the path of /usr/bin/python3"
    # VOST_PYTHON_ENV: assignments the interpreter needs for an instrumented module.
    # shellcheck disable=SC2086
    (cd "$stage" && env PYTHONPATH="$site" ${VOST_PYTHON_ENV:-} /usr/bin/python3 -c \
        'import sys, vost; sys.exit(not vost.Model.read(sys.argv[1]).analyse().completed)' \
        "$example") || fail "the installed Python module did not run"
fi
echo "check-install: ${programs[*]} and the desktop files install under $root"
