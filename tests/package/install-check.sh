#!/usr/bin/env bash
# Proves the Debian package on this machine, as root on Debian 12 or 13:
#
#   bash tests/package/install-check.sh [--without-build-packages]
#
# from the top of a clone (tools/install-deps.sh play installs what the
# build needs). It builds the package (build/default/package) and a second
# one of a higher revision, then
#   - installs the first with apt-get and its dependencies alone, shows
#     what that pulled in and checks that every one of those is named by the
#     package's Depends, or by theirs;
#   - plays it headless, as a user who is not root, from another folder,
#     through the command sky-gallery found on a player's PATH;
#   - upgrades to the second package and plays again;
#   - purges the package and the packages it pulled in, and compares the
#     files under /usr, /etc and /var/lib/dpkg/info with those before the
#     install: nothing of the package may be left;
#   - installs it once more as a player would (with the packages its
#     dependencies recommend, which apt installs by default), checks those
#     the same way, plays, and purges it and them (but for those apt keeps).
# --without-build-packages first purges the build's packages (those of
# tools/install-deps.sh play, with what they pulled in), so that the install
# starts from a machine that has none of the game's libraries: for a fresh
# machine only.
#
# Leaves the machine's packages as they were (but for those that option
# purges) and build/default/package holding the first package.
set -euo pipefail

without_build_packages=0
for argument in "$@"; do
  case "$argument" in
    --without-build-packages) without_build_packages=1 ;;
    *) echo "usage: $0 [--without-build-packages]" >&2; exit 2 ;;
  esac
done
if [ "$(id -u)" -ne 0 ]; then
  echo "install-check: run as root (it installs and purges the package)" >&2
  exit 2
fi
cd "$(dirname "$0")/../.."
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
chmod 755 "$work"  # the game plays as a user who is not root, in folders in here
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
section() { echo; echo "== $*"; }

jobs=$(nproc); [ "$jobs" -gt 6 ] && jobs=6

section "Building the package and one of a higher revision"
cmake --preset default -DGALLERY_DEB_REVISION=2 >"$work/configure.log"
cmake --build --preset default -j"$jobs" --target package >"$work/build.log" || {
  tail -n 30 "$work/build.log"; exit 1; }
cp build/default/package/sky-gallery_*-2_*.deb "$work/"
cmake --preset default -DGALLERY_DEB_REVISION=1 >>"$work/configure.log"
cmake --build --preset default -j"$jobs" --target package >>"$work/build.log" || {
  tail -n 30 "$work/build.log"; exit 1; }
rm -f build/default/package/sky-gallery_*-2_*.deb
first=$(ls build/default/package/sky-gallery_*-1_*.deb)
second=$(ls "$work"/sky-gallery_*-2_*.deb)
echo "$first"; echo "$(basename "$second") (the upgrade)"
dpkg-deb -f "$first" Package Version Architecture Depends

if [ "$without_build_packages" = 1 ]; then
  section "Purging the build's packages"
  # The names tools/install-deps.sh play installs, read from the script.
  mapfile -t build_packages < <(bash -c 'source <(sed -n "/^play_packages=(/,/^)/p" tools/install-deps.sh)
    printf "%s\n" "${play_packages[@]}"')
  apt-get purge -y -qq --autoremove "${build_packages[@]}" >"$work/purge-build.log" 2>&1 || {
    tail -n 20 "$work/purge-build.log"; exit 1; }
  echo "purged: ${build_packages[*]} (and what they pulled in)"
fi

installed_packages() { dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }' | sort -u; }
# Every file and folder the package could leave behind, and those of the
# packages it pulls in (/var/lib/dpkg/info holds each package's lists and
# scripts).
file_list() { find /usr /etc /var/lib/dpkg/info -xdev 2>/dev/null | sort; }

depends=$(dpkg-deb -f "$first" Depends)
mapfile -t named < <(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:any//; s/[[:space:]]//g' | grep -v '^$')
cp "$first" "$work/"
first="$work/$(basename "$first")"

# install_package WHAT [apt-get options]: installs the first package, shows what it
# pulled in (into $work/pulled-in) and checks that each of those is named
# by the package's Depends or, in turn, by theirs, as apt follows them with
# those options (with recommended packages unless --no-install-recommends).
install_package() {
  local what="$1" closure_options=()
  shift
  [ "${1:-}" = --no-install-recommends ] && closure_options=(--no-recommends)
  section "apt-get install${*:+ $*} ./$(basename "$first") ($what)"
  installed_packages >"$work/packages-before"
  apt-get install -y -q "$@" "$first" >"$work/install.log" 2>&1 || {
    tail -n 30 "$work/install.log"; exit 1; }
  installed_packages >"$work/packages-after"
  comm -13 "$work/packages-before" "$work/packages-after" >"$work/pulled-in"
  echo "newly installed ($(wc -l <"$work/pulled-in")):"
  tr '\n' ' ' <"$work/pulled-in"; echo
  apt-cache depends --recurse "${closure_options[@]}" --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${named[@]}" 2>/dev/null |
    grep -v '^ ' | tr -d '<>' | sed 's/:.*//' | sort -u >"$work/closure"
  local outside
  outside=$(comm -23 <(grep -vx sky-gallery "$work/pulled-in") "$work/closure" | tr '\n' ' ')
  if [ -z "$outside" ]; then
    pass "every package pulled in is named by the package's Depends or by theirs"
  else
    fail "pulled in, but named by no dependency: $outside"
  fi
  local missing="" alternatives package found
  while IFS= read -r alternatives; do
    found=0
    for package in $(tr '|' ' ' <<<"$alternatives" | sed 's/([^)]*)//g'); do
      grep -qx "${package%%:*}" "$work/packages-after" && found=1
    done
    [ "$found" = 1 ] || missing="$missing $alternatives"
  done < <(tr ',' '\n' <<<"$depends")
  if [ -z "$missing" ]; then
    pass "every dependency is installed"
  else
    fail "dependencies not installed:$missing"
  fi
  if [ "$(dpkg-query -W -f='${db:Status-Status} ${Version}' sky-gallery)" = "installed $(dpkg-deb -f "$first" Version)" ]; then
    pass "sky-gallery $(dpkg-query -W -f='${Version}' sky-gallery) installed"
  else
    fail "sky-gallery is not installed"
  fi
}

# play WHAT PLAYER RUN: a headless game of 300 frames (five seconds of game
# time), started as a user who is not root with the home of PLAYER, from a
# folder of its own (one for each RUN), with the PATH a player's login gives
# on Debian (/usr/games is on it).
play() {
  local what="$1" home="$work/home-$2" folder="$work/elsewhere-$3"
  mkdir -p "$home" "$folder"
  chown nobody:nogroup "$home" "$folder"
  local status=0
  (cd "$folder" && unshare --pid --fork --mount-proc setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VELMORINE_HEADLESS=1 VELMORINE_FIXED_STEP=1 \
      VELMORINE_QUIT_AFTER_FRAMES=300 VELMORINE_STATS="$folder/stats.txt" \
      sky-gallery >"$work/play.out" 2>"$work/play.err") || status=$?
  local stats
  stats=$(cat "$folder/stats.txt" 2>/dev/null || true)
  echo "sky-gallery in $folder: exit code $status, statistics: ${stats:-none}"
  [ -s "$work/play.err" ] && { echo "standard error:"; sed 's/^/  /' "$work/play.err"; }
  if [ "$status" = 0 ] && grep -q ' frames=300 ' <<<"$stats"; then
    pass "$what plays 300 frames headless from another folder"
  else
    fail "$what did not play (exit code $status)"
  fi
}

# purge_package: purges sky-gallery and checks that none of its files and
# folders is left (but folders other packages hold too, such as the icon
# theme's), nor its entry in dpkg's database.
purge_package() {
  dpkg-query -L sky-gallery | grep -vx "/\." | sort >"$work/package-files"
  apt-get purge -y -q sky-gallery >"$work/purge.log" 2>&1 || { tail -n 30 "$work/purge.log"; exit 1; }
  local left
  left=$(while IFS= read -r path; do
           [ -e "$path" ] && ! grep -qxF -- "$path" "$work/files-before" &&
             ! dpkg-query -S "$path" >/dev/null 2>&1 && echo "$path"
         done <"$work/package-files"; ls /var/lib/dpkg/info/sky-gallery.* 2>/dev/null || true)
  if dpkg-query -W sky-gallery >/dev/null 2>&1; then
    fail "dpkg still knows sky-gallery after the purge"
  elif [ -n "$left" ]; then
    fail "the purge left files of the package: $(tr '\n' ' ' <<<"$left")"
  else
    pass "apt-get purge sky-gallery removes each of its $(wc -l <"$work/package-files") files and folders and dpkg's record of it"
  fi
}

file_list >"$work/files-before"

# First with the dependencies alone, which are then purged with it: the
# machine must be as it was.
install_package "its dependencies alone" --no-install-recommends
cp "$work/pulled-in" "$work/pulled-in-strict"
section "Playing the installed game"
play "the installed game" 1 1

section "Upgrading: apt-get install ./$(basename "$second")"
apt-get install -y -q --no-install-recommends "$second" >"$work/upgrade.log" 2>&1 || {
  tail -n 30 "$work/upgrade.log"; exit 1; }
grep -E "Unpacking|Setting up" "$work/upgrade.log" | grep sky-gallery || true
if [ "$(dpkg-query -W -f='${Version}' sky-gallery)" = "$(dpkg-deb -f "$second" Version)" ] &&
   dpkg -V sky-gallery; then
  pass "upgraded to $(dpkg-query -W -f='${Version}' sky-gallery), every file as packed"
else
  fail "the upgrade did not leave $(dpkg-deb -f "$second" Version) installed whole"
fi
# The same player again: their own folder, made by the first start, plays
# the new version.
play "the upgraded game" 1 2

section "apt-get purge sky-gallery, then what it pulled in"
purge_package
mapfile -t pulled < <(grep -vx sky-gallery "$work/pulled-in-strict")
if [ ${#pulled[@]} -gt 0 ]; then
  apt-get purge -y -q "${pulled[@]}" >"$work/purge.log" 2>&1 || { tail -n 30 "$work/purge.log"; exit 1; }
fi
file_list >"$work/files-after"
comm -13 "$work/files-before" "$work/files-after" >"$work/left"
comm -23 "$work/files-before" "$work/files-after" >"$work/gone"
echo "paths under /usr, /etc and /var/lib/dpkg/info against those before the install:"
echo "left behind: $(wc -l <"$work/left"); gone that were there before: $(wc -l <"$work/gone")"
sed 's/^/  left: /' "$work/left" | head -n 40
sed 's/^/  gone: /' "$work/gone" | head -n 40
if grep -E '/sky-gallery([./]|$)' "$work/left"; then
  fail "paths of the game are left"
elif [ -s "$work/left" ] || [ -s "$work/gone" ]; then
  # Not the package's paths: what the other packages' scripts changed
  # (listed above).
  pass "nothing of the package is left; the other differences above are not its paths"
else
  pass "the machine holds the same paths as before the install"
fi

# Then as a player installs it, with what the dependencies recommend.
install_package "as a player installs it"
cp "$work/pulled-in" "$work/pulled-in-player"
section "Playing the installed game"
play "the game installed as a player installs it" 2 3
section "apt-get purge sky-gallery"
purge_package
# What it pulled in goes too, but for the packages apt keeps whatever
# happens (Essential or Protected: on Debian 13 the recommended packages
# bring systemd) and those they need.
mapfile -t kept_roots < <(grep -vx sky-gallery "$work/pulled-in-player" |
  xargs -r dpkg-query -W -f='${Package} ${Essential}${Protected}\n' | awk '$2 ~ /yes/ { print $1 }')
: >"$work/kept"
if [ ${#kept_roots[@]} -gt 0 ]; then
  apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${kept_roots[@]}" 2>/dev/null |
    grep -v '^ ' | tr -d '<>' | sed 's/:.*//' | sort -u >"$work/kept"
fi
mapfile -t pulled < <(grep -vx sky-gallery "$work/pulled-in-player" | comm -23 - "$work/kept")
if [ ${#pulled[@]} -gt 0 ]; then
  apt-get purge -y -q "${pulled[@]}" >"$work/purge.log" 2>&1 || { tail -n 30 "$work/purge.log"; exit 1; }
fi
kept=$(grep -vx sky-gallery "$work/pulled-in-player" | comm -12 - "$work/kept" | tr '\n' ' ' || true)
echo "purged what it pulled in${kept:+, but what apt keeps: $kept}"

echo
if [ "$failures" -gt 0 ]; then
  echo "install-check: $failures check(s) failed"
  exit 1
fi
echo "install-check: the package installs, plays, upgrades and purges cleanly"
