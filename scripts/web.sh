#!/usr/bin/env bash
# Builds the browser build into build/web/: the page (index.html, its script and wasm, the packed
# content, manifest, service worker, icons) and, beside it, shatterbox-headless.js, the headless runner
# for node (`node build/web/shatterbox-headless.js simulate ...`).
#
#   scripts/web.sh                              build
#   scripts/web.sh --serve [--host H] [--port P]  build, then serve build/web (default 127.0.0.1:8080;
#                                               give --host 0.0.0.0 to let a phone on your network in)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

serve=0
host=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --host) host=${2:?--host needs a value}; shift ;;
    --port) port=${2:?--port needs a value}; shift ;;
    *) echo "web.sh: unknown argument $1 (try --serve, --host H, --port P)" >&2; exit 2 ;;
  esac
  shift
done

scripts/bootstrap.sh --web

# Debian's Emscripten finds its node modules (acorn and friends) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's python3, whatever else is first on the PATH.
export EMSDK_PYTHON=/usr/bin/python3

# Bullet from Debian's source package of the version the desktop links, fetched through a private
# sources list and apt state of our own: the system's apt configuration is left as it is.
bullet_version=$(dpkg-query -W -f='${Version}' libbullet-dev)
deps=$root/build/web-deps
bullet_src=$deps/bullet-$bullet_version
if [ ! -f "$bullet_src/src/btBulletDynamicsAll.cpp" ]; then
  apt_dir=$deps/apt
  rm -rf "$apt_dir" && mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
    >"$apt_dir/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1
            -o APT::Sandbox::User=root -qq)
  echo "web.sh: fetching Debian's source of bullet $bullet_version"
  apt-get "${apt_opts[@]}" update
  (cd "$apt_dir" && apt-get "${apt_opts[@]}" source --download-only "bullet=$bullet_version")
  rm -rf "$bullet_src"
  dpkg-source --no-check -x "$apt_dir"/bullet_*.dsc "$bullet_src" >/dev/null
fi

build=$root/build/web-cmake
out=$root/build/web
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSB_BULLET_SOURCE="$bullet_src" \
  -DSB_WEB_OUT="$out" \
  -DCMAKE_CXX_FLAGS="-fwasm-exceptions" -DCMAKE_EXE_LINKER_FLAGS="-fwasm-exceptions" \
  >/dev/null
cmake --build "$build" -j "${SB_JOBS:-$(nproc)}"

mkdir -p "$out"
cp "$build/app/web/shatterbox-headless.js" "$build/app/web/shatterbox-headless.wasm" "$out/"
cp "$build/app/web/shatterbox.js" "$build/app/web/shatterbox.wasm" "$build/app/web/shatterbox.data" "$out/"
cp web/index.html web/page.js web/manifest.webmanifest "$out/"

# The icon is the game's own title screen, drawn offscreen by the desktop build.
if [ ! -x build/default/app/shatterbox ] || [ ! -f "$out/icon-512.png" ] || [ "$out/icon-512.png" -ot content ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j "${SB_JOBS:-$(nproc)}" --target shatterbox >/dev/null
  icon_data=$(mktemp -d)
  for size in 192 512; do
    build/default/app/shatterbox --screenshot "$out/icon-$size.png" --at 1.5 --width "$size" --height "$size" \
      --data-dir "$icon_data" --log-level error
  done
  rm -rf "$icon_data"
fi

# The service worker keeps exactly these files, under a version that changes with any of them.
site_files=(index.html page.js manifest.webmanifest shatterbox.js shatterbox.wasm shatterbox.data icon-192.png icon-512.png)
version=$(cd "$out" && cat "${site_files[@]}" | sha256sum | cut -c1-16)
files_json=$(printf '"./",'; printf '"%s",' "${site_files[@]}" | sed 's/,$//')
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[$files_json]|" web/sw.js >"$out/sw.js"
download=$(cd "$out" && cat shatterbox.js shatterbox.wasm shatterbox.data | wc -c)
echo "web.sh: built $out (download: $download bytes of script, wasm and content)"

if [ "$serve" = 1 ]; then
  echo "web.sh: serving $out on http://$host:$port/ (Ctrl-C stops)"
  exec python3 scripts/web_serve.py --host "$host" --port "$port" --directory "$out"
fi
