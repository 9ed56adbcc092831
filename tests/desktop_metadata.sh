#!/usr/bin/env bash
# The menu entry, the software centre's description and the data file type,
# checked by the desktop's own tools (desktop-file-utils, appstream,
# shared-mime-info); skips (77) when they are not installed.
#   desktop_metadata.sh RESOURCES_DIR METAINFO_FILE
set -u
resources=$1 metainfo=$2
for tool in desktop-file-validate appstreamcli update-mime-database; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { local what=$1; shift; if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; failures=$((failures + 1)); fi; }

check "desktop-file-validate tsubasa.desktop" desktop-file-validate "$resources/tsubasa.desktop"
check "the entry opens a file (%f)" grep -qx 'Exec=tsubasa %f' "$resources/tsubasa.desktop"
check "the entry declares the data file type" grep -qx 'MimeType=application/x-tsubasa-meb;' "$resources/tsubasa.desktop"
check "appstreamcli validate $(basename "$metainfo")" appstreamcli validate --no-net "$metainfo"
check "the metainfo names the menu entry" grep -q '<launchable type="desktop-id">tsubasa.desktop</launchable>' "$metainfo"

# The type as the desktop's database holds it once installed.
mkdir -p "$work/mime/packages"
cp "$resources/tsubasa-mime.xml" "$work/mime/packages/tsubasa.xml"
# (It notes that the scratch folder is not one the desktop searches.)
check "update-mime-database takes the type" eval 'update-mime-database "$work/mime" 2>/dev/null'
check "*.meb is the data file type" grep -qx '50:application/x-tsubasa-meb:\*\.meb' "$work/mime/globs2"
check "its icon" grep -qx 'application/x-tsubasa-meb:x-office-document' "$work/mime/generic-icons"
check "a kind of text" grep -qx 'application/x-tsubasa-meb text/plain' "$work/mime/subclasses"
check "known by name alone: no magic rule" bash -c "! grep -q 'x-tsubasa-meb' '$work/mime/magic'"
echo "$failures failure(s)"
test "$failures" -eq 0
