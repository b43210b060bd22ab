#!/usr/bin/env bash
# Installs the build into a scratch folder and checks what a desktop gets:
# the desktop entry and the AppStream metainfo pass their validators, and
# the home page the program opens by default (the user guide) is installed
# with its pictures.
#   install_check.sh BUILD_DIR INSTALLED_HOME_PAGE_FILE
set -euo pipefail
build=$1
home=$2
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (package desktop-file-utils / appstream)"
    exit 77
  fi
done
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" >/dev/null
prefix_share=$(find "$dest" -type d -path '*/share/applications' | head -1)
share=${prefix_share%/applications}
desktop-file-validate "$share/applications/vermilion.desktop"
appstreamcli validate --no-net "$share/metainfo/io.github.vermilion_seal.Vermilion.metainfo.xml"
test -f "$dest$home" || { echo "home page $home is not installed"; exit 1; }
guide_dir=$(dirname "$dest$home")
grep -o 'docs/[A-Za-z0-9_.-]*\.png' "$dest$home" | sort -u | while read -r picture; do
  test -f "$guide_dir/$picture" || { echo "the guide's picture $picture is not installed"; exit 1; }
done
echo "installed and valid"
