#!/usr/bin/env bash
# tools/setup names the Debian package of what the build cannot find: each
# case hides one of this machine's packages from its check (a scratch
# configure). And every package the build's CMake files ask for is known to
# it and comes with a package of its list.
set -u
root=$1
setup="$root/tools/setup"
arch=$(cc -print-multiarch)
failures=0

# The check must fail and name the package.
expect_named() {
  local what=$1 package=$2
  shift 2
  local out status
  out=$("$@" 2>&1)
  status=$?
  if [ $status -ne 0 ] && grep -q "Debian package $package\$" <<<"$out"; then
    echo "ok: $what names $package"
  else
    echo "FAILED: $what: exit $status, expected the package $package in:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

hidden() {
  echo "-DCMAKE_IGNORE_PATH=/usr/lib/$arch/cmake/$1;/lib/$arch/cmake/$1"
}

expect_named "Qt's OpenGL module missing" libqt6opengl6-dev "$setup" --check "$(hidden Qt6OpenGL)"
expect_named "Google Benchmark missing" libbenchmark-dev "$setup" --check "$(hidden benchmark)"
modules=$(mktemp -d)
trap 'rm -rf "$modules"' EXIT
for folder in $(pkg-config --variable pc_path pkg-config | tr ':' ' '); do
  cp "$folder"/*.pc "$modules"/ 2>/dev/null || true
done
rm -f "$modules/epoxy.pc"
expect_named "the pkg-config module epoxy missing" libepoxy-dev env PKG_CONFIG_LIBDIR="$modules" "$setup" --check

# What the CMake files ask for: find_package names (and Qt's components),
# pkg-config modules.
listed=$("$setup" --list)
names=$(cat $(find "$root" -name CMakeLists.txt -not -path "$root/build/*") |
  sed -nE -e 's/^\s*find_package\(([A-Za-z0-9_]+).*/\1/p' \
          -e 's/^\s*pkg_check_modules\([A-Za-z0-9_]+ .*IMPORTED_TARGET ([A-Za-z0-9_.+-]+)\).*/\1/p')
components=$(cat $(find "$root" -name CMakeLists.txt -not -path "$root/build/*") |
  sed -nE 's/^\s*find_package\(Qt6 .*COMPONENTS ([A-Za-z0-9_ ]+)\).*/\1/p' | tr ' ' '\n' | sed 's/^/Qt6/')
for name in $names $components; do
  package=$("$setup" --package-of "$name" 2>&1)
  if [ $? -ne 0 ] || [ -z "$package" ]; then
    echo "FAILED: the build asks for $name, whose package tools/setup does not know"
    failures=$((failures + 1))
  elif ! grep -qx "$package" <<<"$listed"; then
    echo "FAILED: $name comes with $package, which the list of tools/setup lacks"
    failures=$((failures + 1))
  else
    echo "ok: $name comes with $package"
  fi
done

echo "$failures failed"
[ $failures -eq 0 ]
