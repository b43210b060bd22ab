#!/usr/bin/env bash
# What an install gives a desktop, checked three ways:
#
#   install_check.sh BUILD_DIR INSTALLED_HOME_PAGE_FILE
#       installs the build into a scratch folder and checks the installed
#       tree (below);
#   install_check.sh --package SOURCE_DIR BUILD_DIR [CMAKE_OPTION...]
#       configures a build for /usr beside BUILD_DIR (BUILD_DIR-deb, with the
#       given options), makes the Debian package with cpack, checks it with
#       dpkg-deb and lintian and checks its unpacked tree; leaves the package
#       in BUILD_DIR for --system;
#   install_check.sh --system BUILD_DIR
#       installs that package into this system with apt (root only, and only
#       in CI or with VERMILION_INSTALL_TEST=1), uses it as a desktop would
#       (the programs from the PATH, the thumbnailer's Exec line as a file
#       manager runs it, man, the file type), removes it and checks that
#       nothing is left.
#
# The installed tree: the desktop entry and the AppStream metainfo pass their
# validators; the user guide and its pictures, the man pages, the copyright,
# the changelog and the bash completion are there; the template file type
# builds into a MIME database that knows templates by name and by content;
# the thumbnailer's Exec line makes a thumbnail. Exit 77: skipped (the
# message says why).
set -euo pipefail

# Scratch space, removed on exit; a package installed by --system is purged.
scratch=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vermilion >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

skip() {
  echo "SKIP: $*"
  exit 77
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup-deps installs it)"
  done
}

# A template: the default seal as vermilion-render saves it.
make_template() { # RENDER PATH
  "$1" --save-template "$2" >/dev/null || fail "$1 could not save a template"
}

# Runs the thumbnailer's Exec line as a file manager does: the line split into
# words, then %s (size), %i (input path), %o (output path), %u (input URI)
# and %% replaced in each word. PATH decides which vermilion-render runs.
run_thumbnailer() { # THUMBNAILER_FILE SIZE INPUT OUTPUT
  local exec_line word
  local -a words=() argv=()
  exec_line=$(sed -n 's/^Exec=//p' "$1")
  [ -n "$exec_line" ] || fail "$1 has no Exec line"
  read -ra words <<<"$exec_line"
  for word in "${words[@]}"; do
    word=${word//%s/$2}
    word=${word//%i/$3}
    word=${word//%o/$4}
    word=${word//%u/file://$3}
    word=${word//%%/%}
    argv+=("$word")
  done
  timeout 30 "${argv[@]}"
}

# A PNG's width and height ("W H").
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

# Checks an installed tree. ROOT is the folder the prefix PREFIX (/usr or
# /usr/local) is in (empty for the system); DOC_DIR the user guide's folder.
check_tree() { # ROOT PREFIX DOC_DIR
  local root=$1 prefix=$2 doc=$3
  local share=$root$prefix/share bin=$root$prefix/bin
  local work
  work=$(mktemp -d -p "$scratch")

  desktop-file-validate "$share/applications/vermilion.desktop"
  grep -qx 'MimeType=application/x-vermilion-template;application/x-vermilion-template+json;' \
    "$share/applications/vermilion.desktop" \
    || fail "the desktop entry does not name the template file type"
  grep -q '^Exec=vermilion %f$' "$share/applications/vermilion.desktop" \
    || fail "the desktop entry does not pass the file to open"
  appstreamcli validate --no-net "$share/metainfo/io.github.vermilion_seal.Vermilion.metainfo.xml"

  # The user guide with its pictures, the copyright and the changelog.
  test -f "$root$doc/README.md" || fail "the user guide $doc/README.md is not installed"
  grep -o 'docs/[A-Za-z0-9_.-]*\.png' "$root$doc/README.md" | sort -u | while read -r picture; do
    test -f "$root$doc/$picture" || fail "the guide's picture $picture is not installed"
  done
  grep -q '^License: GPL-3+' "$root$doc/copyright" || fail "no copyright file in $doc"
  gzip -dc "$root$doc/changelog.gz" | sed -n 1p | grep '^vermilion (' >/dev/null || fail "no changelog in $doc"

  # Man pages that render without complaint.
  local page
  for page in vermilion vermilion-render; do
    test -f "$share/man/man1/$page.1.gz" || fail "the man page $page(1) is not installed"
    if command -v man >/dev/null; then
      local warnings
      warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "man $page: $warnings"
    fi
  done
  zcat "$share/man/man1/vermilion-render.1.gz" | grep -- '--thumbnail' >/dev/null \
    || fail "the man page of vermilion-render does not list its options"

  # The JSON Schema of JSON templates.
  test -f "$share/vermilion/schema/seal.schema.json" || fail "the JSON Schema of templates is not installed"

  # Bash completion that bash reads.
  for page in vermilion vermilion-render; do
    bash -n "$share/bash-completion/completions/$page" || fail "the bash completion of $page does not parse"
  done

  # The file type, by name and by content, in a MIME database of its own.
  if command -v update-mime-database >/dev/null; then
    mkdir -p "$work/mime/packages"
    cp "$share/mime/packages/vermilion.xml" "$work/mime/packages/"
    update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database refused the template type"
    test -f "$work/mime/application/x-vermilion-template.xml" || fail "the MIME database did not take the template type"
    grep -q ':application/x-vermilion-template:\*\.cst' "$work/mime/globs2" || fail "the template type has no *.cst glob"
    grep -aq 'application/x-vermilion-template' "$work/mime/magic" || fail "the template type has no content check"
    test -f "$work/mime/application/x-vermilion-template+json.xml" || fail "the MIME database did not take the JSON template type"
    grep -aq 'application/x-vermilion-template+json' "$work/mime/magic" || fail "the JSON template type has no content check"
  fi

  # The thumbnailer as a file manager runs it, on a template whose name has a
  # space and Chinese in it.
  local thumbnailer=$share/thumbnailers/vermilion.thumbnailer
  grep -qx 'MimeType=application/x-vermilion-template;application/x-vermilion-template+json;' "$thumbnailer" \
    || fail "the thumbnailer does not name the template file types"
  make_template "$bin/vermilion-render" "$work/印章 模版.cst"
  PATH="$bin:$PATH" run_thumbnailer "$thumbnailer" 128 "$work/印章 模版.cst" "$work/thumbnail.png" \
    || fail "the thumbnailer's Exec line failed"
  [ "$(png_size "$work/thumbnail.png")" = "128 128" ] || fail "the thumbnail is not 128 x 128"
  # A JSON template too.
  "$bin/vermilion-render" "$work/印章 模版.cst" --save-template "$work/印章 模版.json" >/dev/null || fail "no JSON template written"
  PATH="$bin:$PATH" run_thumbnailer "$thumbnailer" 128 "$work/印章 模版.json" "$work/thumbnail-json.png" \
    || fail "the thumbnailer's Exec line failed on a JSON template"
  [ "$(png_size "$work/thumbnail-json.png")" = "128 128" ] || fail "the JSON template's thumbnail is not 128 x 128"
  # A file that is not a template: refused, nothing written.
  head -c 6000 /dev/urandom >"$work/noise.cst"
  if PATH="$bin:$PATH" run_thumbnailer "$thumbnailer" 128 "$work/noise.cst" "$work/noise.png" 2>/dev/null; then
    fail "the thumbnailer took a file that is not a template"
  fi
  test ! -e "$work/noise.png" || fail "the thumbnailer wrote a thumbnail of a file it refused"
}

# The installed tree of a build, in a scratch folder.
check_build_install() { # BUILD_DIR HOME_PAGE_FILE
  need desktop-file-validate appstreamcli
  local build=$1 home=$2
  local dest prefix
  dest=$(mktemp -d -p "$scratch")
  DESTDIR=$dest cmake --install "$build" >/dev/null
  prefix=$(dirname "$(dirname "$(find "$dest" -path '*/share/applications' -type d | head -1)")")
  prefix=${prefix#"$dest"}
  check_tree "$dest" "$prefix" "$(dirname "$home")"
  echo "installed and valid"
}

# The Debian package: made, inspected, linted.
check_package() { # SOURCE_DIR BUILD_DIR CMAKE_OPTION...
  need cpack dpkg-deb dpkg-shlibdeps lintian help2man scdoc readelf desktop-file-validate appstreamcli
  local source=$1 build=$2
  shift 2
  local pkg=${build%/}-deb
  cmake -S "$source" -B "$pkg" -DCMAKE_INSTALL_PREFIX=/usr -DVERMILION_BUILD_TESTS=OFF \
    -DVERMILION_BUILD_BENCH=OFF "$@" >/dev/null
  cmake --build "$pkg"
  rm -f "$pkg"/vermilion_*.deb
  (cd "$pkg" && cpack -G DEB >/dev/null)
  local deb
  deb=$(ls "$pkg"/vermilion_*_amd64.deb)
  echo "package: $deb"

  # The control fields.
  local field
  [ "$(dpkg-deb -f "$deb" Package)" = vermilion ] || fail "the package is not named vermilion"
  [ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "the package is not for amd64"
  [ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "the package's section is not graphics"
  for field in libqt6core6 libqt6gui6 libqt6widgets6 libqpdf libtesseract5; do
    dpkg-deb -f "$deb" Depends | grep "$field" >/dev/null || fail "the package does not depend on $field"
  done
  # Scanned pages are read with the Chinese data (--ocr): recommended.
  dpkg-deb -f "$deb" Recommends | grep tesseract-ocr-chi-sim >/dev/null \
    || fail "the package does not recommend tesseract-ocr-chi-sim"
  [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 5 ] || fail "the package has no long description"
  dpkg-deb -f "$deb" Depends Description | sed 's/^/  /'

  # The files: everything below /usr, owned by root, nothing missing.
  local listing
  listing=$(dpkg-deb -c "$deb")
  if awk '$2 != "root/root" { exit 1 }' <<<"$listing"; then :; else fail "files not owned by root"; fi
  if awk '{ print $6 }' <<<"$listing" | grep -v '^\./usr/' | grep -vx '\./'; then
    fail "files outside /usr"
  fi
  for field in usr/bin/vermilion usr/bin/vermilion-render usr/libexec/vermilion/vermilion-render-jobs \
    usr/share/applications/vermilion.desktop usr/share/metainfo/io.github.vermilion_seal.Vermilion.metainfo.xml \
    usr/share/icons/hicolor/16x16/apps/vermilion.png usr/share/icons/hicolor/256x256/apps/vermilion.png \
    usr/share/doc/vermilion/README.md usr/share/doc/vermilion/copyright usr/share/doc/vermilion/changelog.gz \
    usr/share/man/man1/vermilion.1.gz usr/share/man/man1/vermilion-render.1.gz \
    usr/share/bash-completion/completions/vermilion-render usr/share/mime/packages/vermilion.xml \
    usr/share/thumbnailers/vermilion.thumbnailer; do
    grep -q " \./$field\$" <<<"$listing" || fail "the package lacks /$field"
  done

  local tree
  tree=$(mktemp -d -p "$scratch")
  dpkg-deb -x "$deb" "$tree"
  for field in bin/vermilion bin/vermilion-render libexec/vermilion/vermilion-render-jobs; do
    if readelf -S "$tree/usr/$field" | grep -E '\.symtab|\.debug_' >/dev/null; then
      fail "/usr/$field is not stripped"
    fi
  done
  check_tree "$tree" /usr /usr/share/doc/vermilion

  # Lintian: no error and no warning that is not explained by an override.
  local lint status=0
  lint=$(lintian --fail-on error,warning --display-info --show-overrides "$deb" 2>&1 | { grep -v 'running with root privileges' || true; }) \
    || status=$?
  echo "lintian:"
  if [ -n "$lint" ]; then sed 's/^/  /' <<<"$lint"; else echo "  (nothing)"; fi
  [ "$status" -eq 0 ] || fail "lintian found errors or warnings"

  cp "$deb" "$build/"
  echo "package made and valid"
}

# The package installed into this system and removed again.
check_system_install() { # BUILD_DIR
  [ "$(id -u)" -eq 0 ] || skip "installing the package needs root (CI runs this as root)"
  if [ -z "${VERMILION_INSTALL_TEST:-}" ] && { [ -z "${CI:-}" ] || [ "${CI}" = false ]; }; then
    skip "this installs the package into the system: it runs in CI, or with VERMILION_INSTALL_TEST=1"
  fi
  need apt-get dpkg desktop-file-validate appstreamcli
  if dpkg-query -W -f='${Status}' vermilion 2>/dev/null | grep 'install ok installed' >/dev/null; then
    skip "a vermilion package is installed already; this test does not replace or remove it"
  fi
  local build=$1 deb
  deb=$(ls "$(cd "$build" && pwd)"/vermilion_*_amd64.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || fail "no package in $build (the package_check test makes it)"

  local work
  work=$(mktemp -d -p "$scratch")
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb"
  installed=1

  check_tree "" /usr /usr/share/doc/vermilion

  # The programs from the PATH.
  local version
  version=$(dpkg-deb -f "$deb" Version)
  [ "$(command -v vermilion-render)" = /usr/bin/vermilion-render ] || fail "vermilion-render is not on the PATH"
  [ "$(vermilion-render --version)" = "vermilion-render $version" ] || fail "vermilion-render --version"
  LANG=zh_CN.UTF-8 LC_ALL='' VERMILION_LANG='' vermilion-render --help | sed -n 1p | grep '^用法：' >/dev/null \
    || fail "vermilion-render --help is not Chinese under a Chinese locale"
  LANG=C.UTF-8 LC_ALL='' VERMILION_LANG='' vermilion-render --help | sed -n 1p | grep '^Usage:' >/dev/null \
    || fail "vermilion-render --help is not English under the C locale"
  (cd "$work" && vermilion-render --builtin 401 -o seal.png) || fail "vermilion-render could not draw"
  # The one-shot picture job runs in the front program; a PDF goes to the
  # whole tool in libexec.
  (cd "$work" && vermilion-render -o quick.png && vermilion-render -o seal.pdf) \
    || fail "vermilion-render could not draw through both of its programs"
  make_template /usr/bin/vermilion-render "$work/合同 章.cst"
  HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen VERMILION_FIRST_PAINT=exit \
    timeout 60 vermilion "$work/合同 章.cst" 2>"$work/desktop.err" \
    || { cat "$work/desktop.err"; fail "the desktop program did not start and draw"; }
  run_thumbnailer /usr/share/thumbnailers/vermilion.thumbnailer 256 "$work/合同 章.cst" "$work/thumb.png" \
    || fail "the installed thumbnailer failed"
  [ "$(png_size "$work/thumb.png")" = "256 256" ] || fail "the installed thumbnailer's picture is not 256 x 256"

  # man finds both pages.
  if command -v man >/dev/null; then
    [ "$(man -w vermilion-render)" = /usr/share/man/man1/vermilion-render.1.gz ] || fail "man -w vermilion-render"
    [ "$(man -w vermilion)" = /usr/share/man/man1/vermilion.1.gz ] || fail "man -w vermilion"
  else
    echo "note: man is not installed; the pages were checked as files"
  fi

  # The system's MIME database knows a template by its name and, under
  # another name, by its content; the desktop entry opens it.
  test -f /usr/share/mime/application/x-vermilion-template.xml \
    || fail "the system's MIME database does not know the template type (shared-mime-info)"
  cp "$work/合同 章.cst" "$work/no-extension"
  if command -v gio >/dev/null; then
    local file
    for file in "$work/合同 章.cst" "$work/no-extension"; do
      gio info -a standard::content-type "$file" | grep 'standard::content-type: application/x-vermilion-template' >/dev/null \
        || fail "gio does not see $file as a template"
    done
  fi
  if command -v xdg-mime >/dev/null; then
    [ "$(xdg-mime query filetype "$work/合同 章.cst")" = application/x-vermilion-template ] || fail "xdg-mime query filetype"
  fi
  if command -v update-desktop-database >/dev/null; then
    grep -q '^application/x-vermilion-template=.*vermilion\.desktop' /usr/share/applications/mimeinfo.cache \
      || fail "the desktop entry is not registered for templates"
  fi

  # Removed, nothing is left.
  local files
  files=$(dpkg -L vermilion | while read -r path; do [ -d "$path" ] || echo "$path"; done)
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vermilion
  installed=0
  ! dpkg-query -W -f='${Status}' vermilion 2>/dev/null | grep 'install ok installed' >/dev/null || fail "still installed"
  local path left=""
  while read -r path; do
    [ ! -e "$path" ] || left="$left $path"
  done <<<"$files"
  [ -z "$left" ] || fail "left behind after removal:$left"
  for path in /usr/share/mime/application/x-vermilion-template.xml /usr/share/doc/vermilion; do
    [ ! -e "$path" ] || fail "left behind after removal: $path"
  done
  if [ -f /usr/share/applications/mimeinfo.cache ] && grep -q 'vermilion\.desktop' /usr/share/applications/mimeinfo.cache; then
    fail "the desktop entry is still registered after removal"
  fi
  echo "installed, used and removed cleanly"
}

case ${1:-} in
  --package) shift; check_package "$@" ;;
  --system) shift; check_system_install "$@" ;;
  *) check_build_install "$@" ;;
esac
